// The pegs of a level: choosing the goal, score and power pegs at set-up, the rules' standard
// floating text, turning the contacts of a tick into zid hits with their points and sounds, and
// clearing the lit pegs after the shot.
#include "framework/util/MTRand.h"
#include "framework/util/StringUtil.h"
#include "game/board/Ball.h"
#include "game/board/CollisionMgr.h"
#include "game/board/Emitter.h"
#include "game/board/Gun.h"
#include "game/board/Hole.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/LevelProgress.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// Cuts each wide character to a single char, so only plain ASCII survives. The callers pass digits
// with separators.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The board is 600 units high whatever the display: on a 1200 pixel screen, 40 pixels become 20
// units.
float ToBoardUnits(int screen)
{
    return static_cast<float>(screen) * 600.0f / static_cast<float>(gPhysicalDisplayHeight);
}

// The progress gate of the score and power pegs: a player in the pack's first stage sees them
// only from a given level on.
bool PassesProgressGate(const GamePosition& position, int minLevelFirstPack, int minLevelSecondPack)
{
    const PlayerInfo* player = position.mCurPlayer;
    if (player == nullptr)
        return true;
    const int stagesPassed = player->GetmMaxStage() - player->mFirstStage;
    const int minLevel = gGameLevelPack != 1 ? minLevelFirstPack : minLevelSecondPack;
    // The gate closes only when both tests fail the player. With a minimum level of 3, a player
    // still in the first stage is refused at level 2 and let through at level 3, while a later
    // stage passes at any level.
    return !(stagesPassed <= 0 && player->GetmMaxLevel() < minLevel);
}

} // namespace

// The result is still to be multiplied by mult. A score peg gives 5000 at x10, but at x100 its
// base drops to 100, so it gives 10000, the same as a goal peg.
int ZidBasePoints(ZidType type, int mult)
{
    switch (type)
    {
    case ZID_GOAL:
        return 100;
    case ZID_SCORE:
        return mult >= 100 ? 100 : 500;
    default:
        return 10;
    }
}

void ShufflePegs(std::vector<PhysObj*>& pegs)
{
    // Also keeps an empty list away from the modulo below, which would divide by zero.
    if (pegs.size() <= 1)
        return;
    const int size = static_cast<int>(pegs.size());
    // Swaps random pairs a fixed 1000 times, so a list of two or more takes 2000 random draws
    // whatever its size.
    for (int n = 0; n < 1000; ++n)
    {
        const int i = Rand() % size;
        const int j = Rand() % size;
        std::swap(pegs[static_cast<size_t>(i)], pegs[static_cast<size_t>(j)]);
    }
}

// ---- set-up

void LogicMgr::InitLevel(bool resetPlayers, bool pickFirstPlayer, bool restored)
{
    // Read now because mCurPlayer is set to 0 further down. A duel that does not pick a starter
    // afresh gets this player back; values other than 1 count as player 0.
    const int rememberedPlayer = mCurPlayer == 1 ? 1 : 0;
    mBoard->mAIMgr->Clear();
    Clear(false, restored);
    const PlayerInfo* profile = mBoard->mPosition.mCurPlayer;
    if (profile != nullptr)
    {
        mMaxStageAtStart = profile->GetmMaxStage();
        mAdventurePlays = profile->GetmAdventureLevelReplay();
    }
    if (resetPlayers)
        for (int player = 0; player < 2; ++player)
        {
            mBallsLeft[player] = mDuel ? 6 : 10;
            mScore[player] = 0;
            mScoreAtLevelStart[player] = 0;
        }
    mBucketTargetRadius = 0;

    if (!restored)
    {
        // The flippers are gathered first because removing and adding objects while walking
        // mObjects would upset the loop. The smart pointers keep each flipper alive between its
        // removal and its return.
        std::vector<SmartPtr<PhysObj>> flippers;
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
            if (obj->mId == "flipper")
                flippers.push_back(obj);
        for (const SmartPtr<PhysObj>& flipper : flippers)
        {
            mBoard->RemoveObj(flipper.get());
            mBoard->AddObj(flipper.get());
        }
    }
    else
    {
        // A restored level keeps its goal, score and power pegs, so each peg's state is reset and
        // the choosing below is skipped.
        for (const SmartPtr<PhysObj>& peg : mPegs)
            peg->mZidInfo->Reset();
    }
    CalcGunAngle(true);
    if (!restored)
    {
        // The order matters. MakeGoalPegs fills mOtherPegs, from which the other two choose, and a
        // peg taken as score peg is no longer normal and so cannot also become a power peg.
        MakeGoalPegs();
        MakeScoreZid();
        MakePowerupZid();
    }
    // Counted after the choice, so that the multiplier and the music start from the real number of
    // goal pegs.
    const int goals = static_cast<int>(mGoalPegs.size());
    mScoreMult = CalcScoreMult(goals);
    mMusicIntensity = CalcMusicIntensity(goals);
    mPowerPegsToMake = mDuel ? 1 : 0;
    mFever = false;
    mForceBallStop = false;

    mCurPlayer = 0;
    if (mDuel)
    {
        if (!pickFirstPlayer)
        {
            mCurPlayer = rememberedPlayer;
        }
        else
        {
            int pick = Rand() % 2;
            if (pick == mLastCurPlayer)
            {
                // Both ways out of a repeat or a change leave the count at 1, so from then on the
                // starters alternate. With player 0 last and a count of 1, drawing 0 again raises
                // the count to 2 and hands the start to player 1.
                if (++mLastCurPlayerCount > 1)
                {
                    pick = 1 - pick;
                    mLastCurPlayerCount = 1;
                    mLastCurPlayer = pick;
                }
            }
            else
            {
                mLastCurPlayerCount = 1;
                mLastCurPlayer = pick;
            }
            mCurPlayer = pick;
        }
    }
    ActivateFreeBallCover(mBoard->mTrophy != nullptr && mBoard->mTrophy->mFreeballCovered);
    mBoard->mInterfaceMgr->SettleDown();
    if (mBoard->mCharacterMgr != nullptr)
        mBoard->mCharacterMgr->SetCurCharacter(mCharacter[mCurPlayer]);

    InterfaceMgr& ui = *mBoard->mInterfaceMgr;
    if (!mPegs.empty())
    {
        // On a further attempt that keeps the players' state the ball count is set outright.
        // Otherwise the display starts at 0 and the balls are added to it. A board without pegs
        // leaves the display alone.
        if (!resetPlayers && mBoard->mLevelAttempts > 1)
        {
            ui.SetNumBalls(mBallsLeft[mCurPlayer]);
        }
        else
        {
            ui.SetNumBalls(0);
            ui.AddTopBalls(mBallsLeft[mCurPlayer]);
        }
    }
    // The score is halved in place, so 10000 becomes 5000 and another pass over the same holes
    // would halve it again.
    if (mDuel && pickFirstPlayer)
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
            if (obj->mKind == KIND_HOLE && obj->mId == "fever")
                static_cast<Hole*>(obj.get())->mScore /= 2;

    const TrophyInfo* trophy = mBoard->mTrophy;
    if (trophy != nullptr && !mReplayRunning)
    {
        // The power counts go to both players, but the hat and tripler charges only to the one who
        // starts, so this has to come after mCurPlayer is chosen.
        for (int type = 0; type < NUM_POWERUPS; ++type)
            for (int player = 0; player < 2; ++player)
                mPowerCount[type][player] += trophy->mPowerupCounts[type];
        mBoard->ApplyChallengePhysics();
        mHatCharges[mCurPlayer] += trophy->mMagicHatCount;
        mTriplerCharges[mCurPlayer] += trophy->mTripleScoreCount;
        // Must follow MakePowerupZid, whose green pegs it turns back into normal ones. They stay
        // in mOtherPegs, so the sets need no change.
        if (trophy->mNoGreens)
            for (const SmartPtr<PhysObj>& peg : mPegs)
                if (peg->mZidInfo->mType == ZID_POWERUP)
                    peg->SetZidType(ZID_NORMAL);
    }
    BeginInitLevel();
}

// Sorts the pegs into mGoalPegs and mOtherPegs. Pegs that are not variable go by the type they
// came with; variable ones are made normal and drawn at random until the target is met. Each peg
// ends up in exactly one of the two sets, which the scoring and the level-cleared test rely on.
void LogicMgr::MakeGoalPegs()
{
    std::vector<PhysObj*> candidates;
    for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
    {
        if (obj->mZidInfo == nullptr)
            continue;
        ZidInfo& zid = *obj->mZidInfo.get();
        zid.mCrumbleCount = 0;
        zid.SetHit(false);
        obj->SetActive(true);
        mPegs.push_back(obj);
        if (!zid.mVariable)
        {
            if (zid.mType == ZID_GOAL)
                mGoalPegs.insert(obj);
            else
                mOtherPegs.insert(obj);
        }
        else
        {
            obj->SetZidType(ZID_NORMAL);
            candidates.push_back(obj.get());
        }
    }
    ShufflePegs(candidates);
    const size_t target = static_cast<size_t>(mNumGoalPegs != 0 ? mNumGoalPegs : kGoalPegsPerLevel);
    // Fixed goal pegs count towards the target: with a target of 25 and 3 fixed ones, 22 are
    // drawn. If the candidates run out, the level has fewer goal pegs.
    while (mGoalPegs.size() < target && !candidates.empty())
    {
        mGoalPegs.insert(candidates.back());
        candidates.pop_back();
    }
    for (PhysObj* peg : candidates)
        mOtherPegs.insert(peg);
    const bool onMaxLevel = mBoard->mProgress.OnMaxLevel();
    // Except on the max level, types preset on the remaining pegs are wiped, so the score and
    // power pegs are chosen afresh. On the max level preset ones stay, and the next two steps
    // count them.
    if (!onMaxLevel)
        for (const SmartPtr<PhysObj>& peg : mOtherPegs)
            if (peg->mZidInfo->mType != ZID_NORMAL)
                peg->SetZidType(ZID_NORMAL);
    // Drawn pegs were still normal up to here; membership in the set decides, and the type is
    // brought into line with it.
    for (const SmartPtr<PhysObj>& peg : mGoalPegs)
        peg->SetZidType(ZID_GOAL);
}

// Serves both set-up and play. When called during play it moves the score peg: the old one turns
// normal and a new one is drawn from the unlit normal pegs.
void LogicMgr::MakeScoreZid()
{
    if (!PassesProgressGate(mBoard->mPosition, kScorePegFirstLevel[0], kScorePegFirstLevel[1]))
        return;
    std::vector<PhysObj*> candidates;
    for (const SmartPtr<PhysObj>& peg : mOtherPegs)
    {
        const ZidType type = peg->mZidInfo->mType;
        // A score peg other than the remembered one is adopted as it stands, and nothing is drawn.
        if (type == ZID_SCORE && peg.get() != mScoreZid.get())
        {
            mScoreZid = peg;
            return;
        }
        if (type == ZID_NORMAL)
            candidates.push_back(peg.get());
    }
    // The candidates were gathered while the old peg was still a score peg, so it cannot be drawn
    // again at once. With no candidates it simply stays where it is.
    if (mScoreZid != nullptr && !candidates.empty())
    {
        const ZidInfo& old = *mScoreZid->mZidInfo.get();
        // A peg that has been lit or has become a goal peg keeps its type; only an unlit one is
        // turned back.
        if (old.mType != ZID_GOAL && !old.mHit)
            mScoreZid->SetZidType(ZID_NORMAL);
        mScoreZid = nullptr;
    }
    if (!candidates.empty())
    {
        mScoreZid = candidates[static_cast<size_t>(Rand()) % candidates.size()];
        mScoreZid->SetZidType(ZID_SCORE);
        // During set-up the state is LOGIC_NONE and the choice is made without a flash.
        if (mState != LOGIC_NONE)
            mScoreZid->mZidInfo->DoFlash(2);
    }
}

// Tops the green pegs up to the wanted number, counting those still unlit, so it may be called
// again after some were hit. It prefers pegs in the upper part of the board that lie well apart.
void LogicMgr::MakePowerupZid()
{
    if (!PassesProgressGate(mBoard->mPosition, kPowerPegsFirstLevel[0], kPowerPegsFirstLevel[1]))
        return;
    int wanted = mDuel ? kDuelGreenPegsAtOnce : kGreenPegsAtOnce;
    // Far outside the board, so the first pick passes the distance test when no green peg exists
    // yet.
    VezeVector2 last(-1000, -1000);
    std::vector<PhysObj*> candidates;
    int made = 0;
    for (const SmartPtr<PhysObj>& peg : mOtherPegs)
    {
        const ZidType type = peg->mZidInfo->mType;
        if (type == ZID_POWERUP)
        {
            ++made;
            last = VezeVector2(peg->GetXPos(), peg->GetYPos());
        }
        else if (type == ZID_NORMAL && peg->GetYPos() < 350)
        {
            candidates.push_back(peg.get());
        }
    }
    wanted -= made;
    if (wanted < 1)
        return;
    // With no normal peg above y 350, any variable normal peg on the board will do.
    if (candidates.empty())
        for (const SmartPtr<PhysObj>& peg : mOtherPegs)
            if (peg->mZidInfo->mType == ZID_NORMAL && peg->mZidInfo->mVariable)
                candidates.push_back(peg.get());
    if (candidates.empty())
        return;
    ShufflePegs(candidates);
    // The first pass keeps 150 units between picks, the second drops that rule so the number is
    // reached on crowded boards. If the candidates run out, fewer are made.
    for (int pass = 0; pass < 2 && wanted > 0; ++pass)
    {
        for (PhysObj* peg : candidates)
        {
            if (wanted == 0)
                break;
            if (peg->mZidInfo->mType == ZID_POWERUP)
                continue;
            const float dx = peg->GetXPos() - last.x;
            const float dy = peg->GetYPos() - last.y;
            // 22500 is 150 squared: a peg 90 across and 120 down is just far enough. The distance
            // is measured only to the latest green peg, so earlier ones may lie closer.
            if (pass == 0 && dx * dx + dy * dy < 22500)
                continue;
            last = VezeVector2(peg->GetXPos(), peg->GetYPos());
            peg->SetZidType(ZID_POWERUP);
            if (mState != LOGIC_NONE)
                peg->mZidInfo->DoFlash(2);
            --wanted;
        }
    }
}

// Gives the text the common look, and callers then change single fields through the returned
// pointer. A negative fontId selects font 6. The negative mVelY lets the text drift slowly
// upwards.
FloatingText* LogicMgr::AddStandardText(const std::string& text, float x, float y, int fontId)
{
    FloatingText* t = mBoard->mFloatingTextMgr->AddText();
    t->mFontId = fontId < 0 ? 6 : fontId;
    t->mHAlign = 0;
    t->mVAlign = 0;
    t->mX = x;
    t->mY = y;
    t->mVelY = -0.1f;
    t->mColor = 0xFFFF00;
    t->mShadowColor = 0;
    t->mDuration = 100;
    t->mLayer = 1;
    t->SetText(text);
    return t;
}

// Keeps the text's x between its width plus 10 and 700 less the same: a width of 80 gives 90 to
// 610. For widths above 340 the limits cross, and the right one, applied last, wins.
void LogicMgr::AvoidSides(FloatingText* text)
{
    const float m = static_cast<float>(text->mTextWidth + 10);
    if (text->mX < m)
        text->mX = m;
    if (text->mX > 700 - m)
        text->mX = 700 - m;
}

// ---- contacts

void LogicMgr::CheckCollisions()
{
    // The finale's slow motion speeds up again once every ball has fallen low and slowed down.
    Board& board = *mBoard;
    if (mFever && board.mSlowMo && board.mSlowMoTargetSpeed == 0)
    {
        // Stays true when no ball is left, so the speed-up then starts at once. The speed test
        // compares squares: 9 means at most 3 units per tick.
        bool settled = true;
        for (const SmartPtr<Ball>& ball : board.mBalls)
            settled =
                settled && ball->mY >= 400 && ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY <= 9;
        if (settled)
        {
            board.mSlowMoTargetSpeed = 1000;
            board.mSlowMoSpeedStep = 1;
        }
    }
    std::vector<CollisionInfo>& contacts = mBoard->mCollisionMgr->mCollisions;
    // The size is read again on each round, so contacts added by a handler are processed in the
    // same pass.
    for (size_t i = 0; i < contacts.size(); ++i)
    {
        // Copies: the handlers may remove the ball or the object from the board.
        const SmartPtr<Ball> ball = contacts[i].mBall;
        const SmartPtr<PhysObj> obj = contacts[i].mObj;
        if (!obj->mLogic.empty())
            obj->NotifyCollision(ball.get());
        // A reference into the object; the copied smart pointer keeps it valid even if a handler
        // takes the object off the board.
        const std::string& id = obj->mId;
        if (id == "flipper")
        {
            ball->mHitFlipper = true;
            // Winds the shot timer back to KILLBALL_TIME3 if it has gone past it; a smaller value
            // stays.
            mShotTicks = std::min(mShotTicks, KILLBALL_TIME3);
        }
        else if (id == "wall")
        {
            // mWallTick holds the first touch and is not moved on. With a first touch at tick 100,
            // a contact at 109 is still the same bounce, while from 110 on each contact adds to
            // the count.
            if (ball->mWallTick <= 0)
                ball->mWallTick = mStateTicks;
            else if (mStateTicks - ball->mWallTick > 9)
                ++ball->mWallCount;
        }
        else if (id == "freeballcover")
        {
            if (ball->mFireball)
            {
                ball->mHitFreeBallCover = true;
                // When the trophy itself demands the cover, a fireball is marked as having hit it
                // but does not open it.
                if (mBoard->mTrophy == nullptr || !mBoard->mTrophy->mFreeballCovered)
                    obj->SetActiveWithGrowAnim(false);
                mBoard->mSoundMgr->AddSound(SOUND_FIREBALLBOUNCE, 1);
            }
        }
        else if (id == "lbump")
        {
            mBoard->mEffectMgr->AddLevelBumper(obj.get());
        }

        // The kind is tested before the zid info, so a hole is handled as a hole even if it
        // carries both.
        if (obj->mKind == KIND_HOLE)
        {
            HoleHit(static_cast<Hole*>(obj.get()), ball.get());
        }
        else if (obj->mZidInfo != nullptr)
        {
            ZidHit(ball.get(), obj.get(), false);
        }
        else if (id == "bumperhole")
        {
            ball->mHitBumperHole = true;
        }
        else if (id == "freeball")
        {
            if (ball->mFireball)
                mBoard->mSoundMgr->AddSound(SOUND_FIREBALLBOUNCE, 1);
            // Contacts within 15 units of either side of the play area are left out. The rest are
            // counted as for the wall: the first tick is kept, and contacts more than 9 ticks
            // later add up.
            if (ball->mX > 15 && ball->mX < static_cast<float>(mBoard->mPlayRect.mWidth - 15))
            {
                if (ball->mBucketTick <= 0)
                    ball->mBucketTick = mStateTicks;
                else if (mStateTicks - ball->mBucketTick > 9)
                    ++ball->mBucketCount;
            }
        }
        // A rolling ball touches its surface again and again, so the bounce sound needs more than
        // 4 ticks since the last roll. Holes are exempt from that wait.
        if (obj->mSound != 0 && (ball->mTicksSinceRoll > 4 || obj->mKind == KIND_HOLE) && obj->mSound == 4)
            mBoard->mSoundMgr->AddSound(ball->mFireball ? SOUND_FIREBALLBOUNCE : SOUND_RICHOCHET, 1);
        // Set only after the handlers have run, so ZidHit can still tell the shot's first contact
        // by finding it false.
        mCollisionThisShot = true;
    }
    // Emptied here so that the next call does not handle the same contacts twice.
    contacts.clear();
}

// A contact with a lit peg ends early, after the slide and crumble steps; an unlit one goes on to
// ScoreZidHit. With simulated set, the style shots, the slide count and the tap check are skipped,
// but the score and the peg sets still change.
void LogicMgr::ZidHit(Ball* ball, PhysObj* zid, bool simulated)
{
    ZidInfo& info = *zid->mZidInfo.get();
    // Detects sliding along polygon pegs. This comes before the lit check because a ball still
    // rolls over a peg it has just lit; pegs hit less than 20 ticks ago therefore keep the slide
    // going.
    if (!simulated && ball->mTicksSinceRoll == 0 && (!info.mHit || info.mHitTimer < 20) &&
        zid->mKind == KIND_POLY)
    {
        const float speed2 = ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY;
        // Two rolling contacts less than 20 ticks apart at sufficient speed renew the slide for 20
        // ticks. A ball that creeps along does not count.
        if (mStateTicks - ball->mLastHitTick < 20 && speed2 > 2.5f)
            ball->mStreakTicks = 20;
        ball->mLastHitTick = mStateTicks;
    }
    // Counts every contact, including those with a peg that is already lit.
    info.IncCrumble();
    if (info.mHit)
        return;
    // A fireball takes the peg out of play at once, unless the ball is in pass mode; the scoring
    // below still happens.
    if (ball->mFireball && !ball->mPassMode)
        zid->SetActive(false);
    ++mPegsGone;
    if (!simulated)
    {
        if (ball->mSlotId == 0)
        {
            if (!mCollisionThisShot && mTapHint)
            {
                const float dx = static_cast<float>(mFireTouchX - mBoard->mPlayRect.mX) - zid->GetXPos();
                const float dy = static_cast<float>(mFireTouchY - mBoard->mPlayRect.mY) - zid->GetYPos();
                // 3600 is 60 squared: a first peg more than 60 units from the touch that fired the
                // ball counts as a missed tap.
                if (dx * dx + dy * dy > 3600)
                    mTapMiss = true;
            }
            CheckZidHitSkillShot(ball, zid);
        }
        if (ball->mHitFlipper)
        {
            ball->mHitFlipper = false;
            // A flipper touch counts once the ball lights a peg after it, however many flipper
            // contacts came before. The test is for equality, so going past the number does not
            // award the shot again.
            if (++mShotFlipperTouches == kFlipperManiacTouches)
                DoStyleShot(STYLESHOT_FLIPPERMANIAC, ball->mX, ball->mY, zid);
        }
        // A long slide makes character 2 comment: sometimes at the 16th zid, always at the 20th.
        if (ball->mStreakTicks > 0)
        {
            const int slides = ++ball->mStreakCount;
            if (slides == kExtremeSlidePegs)
                DoStyleShot(STYLESHOT_EXTREMESLIDE, ball->mX, ball->mY, zid);
            else if ((slides == 16 && mShotRand1 % 100 < 20) || slides == 20)
                DoPelko(false);
        }
    }
    // A newly lit peg winds the shot timer back, giving the ball more time.
    if (mShotTicks >= KILLBALL_TIME2)
        mShotTicks = KILLBALL_TIME2;
    ScoreZidHit(ball, zid, simulated);
}

// Steps 9 to 20 of a zid hit: the zid is lit, leaves its unlit set and scores.
void LogicMgr::ScoreZidHit(Ball* ball, PhysObj* zid, bool simulated)
{
    ZidInfo& info = *zid->mZidInfo.get();
    const int goalsBefore = static_cast<int>(mGoalPegs.size());
    // Taken from the goal count before this peg leaves the set, so the peg that reaches the next
    // multiplier step is still scored at the old one.
    mScoreMult = CalcScoreMult(goalsBefore);
    info.SetHit(true);
    info.DoFlash(0);
    // An empty id is left out because it would match the emitters that have no trigger object.
    if (!zid->mId.empty())
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
            if (obj->mKind == KIND_EMITTER && static_cast<Emitter*>(obj.get())->mTriggerObj == zid->mId)
                static_cast<Emitter*>(obj.get())->Trigger();

    // Holds a reference of its own, so the peg outlives its removal from the set; it is handed on
    // to mHitPegs below.
    const SmartPtr<PhysObj> keep = zid;
    if (info.mType == ZID_GOAL)
    {
        mGoalHitThisShot = true;
        mGoalPegs.erase(keep);
        // The multiplier after this peg, used only to decide on the blink. mScoreMult itself
        // follows at the next hit.
        const int newMult = CalcScoreMult(static_cast<int>(mGoalPegs.size()));
        if (newMult != mScoreMult && newMult < 100)
            mBoard->mInterfaceMgr->DoFeverMultBlink();
        ++mShotGoalHits;
        CheckOrangeAttack(ball);
        const int intensity = CalcMusicIntensity(static_cast<int>(mGoalPegs.size()));
        if (intensity > mMusicIntensity)
            mBoard->mMusic.SetMusicIntensityIncreasePending(intensity);
        mMusicIntensity = intensity;
    }
    else
    {
        mOtherPegs.erase(keep);
    }
    // Both sets lose pegs only as they are lit, so two empty sets mean that every peg has been
    // hit. The erase above must come first or the last peg would be missed.
    if (mGoalPegs.empty() && mOtherPegs.empty() && !mDuel)
    {
        mLevelCleared = true;
        if (mFever || mZidHits.size() >= 2)
        {
            bool goalRecord = false;
            for (const ZidHitInfo& hit : mZidHits)
                goalRecord = goalRecord || hit.mType == ZID_GOAL;
            // A cool clear needs at least two recorded hits in the shot, one of them a goal peg.
            const bool coolClear = mZidHits.size() >= 2 && goalRecord;
            if (coolClear)
                DoStyleShot(STYLESHOT_COOLCLEAR, ball->mX, ball->mY, zid);
            // The finale's banner is spelt again, now with its all-clear line.
            if (mFever)
                AddExtremeFeverEffect(coolClear ? 30 : 10);
        }
    }

    const int points = mScoreMult * ZidBasePoints(info.mType, mScoreMult);
    mShotZidScore += points;
    // Adds just what lifts the total from old sum times old count to new sum times new count.
    // After two pegs of 100 the total is 400; a third adds 100 * 2 + 300 = 500, making 900, or 300
    // * 3. So mShotZidScore must be raised before this line and mShotPegsHit after it.
    IncShotScore(points * mShotPegsHit + mShotZidScore);
    mHitPegs.push_back(keep);
    ++mShotPegsHit;
    AddZidPointsText(zid, points);

    if (info.mType == ZID_GOAL)
    {
        const int left = GetGoalPegsLeft();
        // Records the balls in hand as the goal pegs left reach 3, 2, 1 and 0.
        if (left >= 0 && left <= 3)
            mLevelStats.mBallsLeftAtGoals[left] = mBallsLeft[0];
    }
    if (info.mType == ZID_SCORE)
    {
        const VezeVector2 c = zid->GetCenter();
        FloatingText* t = AddStandardText(LocText(GetAppServices(), 549, "Point Boost!"), c.x,
                                          c.y + ToBoardUnits(LOGICMGR_ZID_HIT_TEXT_OFFSET_Y), -1);
        AvoidSides(t);
        t->mColor = 0xFF88FF;
        t->mUpdateCnt = -35;
        t->mVelY = -0.5f;
        t->mFadeOutTicks = 10;
        mBoard->mSoundMgr->AddSound(SOUND_POINTBOOST, 1);
    }
    if (!simulated)
        PlayZidHitSound();
    // With fever still off, the last needed goal peg starts the finale here. The style shots are
    // awarded before DoFever is called.
    if (!mFever && ClearedLevel(true))
    {
        const VezeVector2 c = zid->GetCenter();
        mBoard->mEffectMgr->AddFeverBlast(c.x, c.y);
        mBoard->mSoundMgr->AddSound(SOUND_CYMBAL, 1);
        // Eight sparkles fly out from the last goal zid; their speeds are looks only.
        for (int i = 0; i < 8; ++i)
        {
            const float a = DegToRad(static_cast<float>(i * 45));
            const float dx = std::cos(a);
            const float dy = std::sin(a);
            Effect* spark =
                mBoard->mEffectMgr->AddEffect(EffectType::SparkleFever, c.x + 4 * dx, c.y + 4 * dy, 2, false);
            // Gives 3.0 to 4.8, as the random part runs from 0 to 0.45 on top of 0.75.
            const float speed = 4 * (0.75f + static_cast<float>(Rand() % 10) / 20.0f);
            spark->mVelX = dx * speed;
            spark->mVelY = dy * speed;
            spark->mGravity = PhysObj::mGravity;
            spark->mDuration = 1000;
            spark->mVariant = i;
        }
        // Only one of the two is awarded, and two balls in play take precedence over a bucket
        // bounce.
        if (mBoard->mBalls.size() == 2)
            DoStyleShot(STYLESHOT_MULTIBALLMADNESS, ball->mX, ball->mY, zid);
        else if (ball->mBucketTick > 0)
            DoStyleShot(STYLESHOT_BUCKETFEVER, ball->mX, ball->mY, zid);
        DoFever();
    }
    // Placed after DoFever, so the fever holes on the board by then are raised to the all-clear
    // score.
    if (mGoalPegs.empty() && mOtherPegs.empty() && !mDuel)
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
            if (obj->mKind == KIND_HOLE && obj->mId == "fever")
                static_cast<Hole*>(obj.get())->mScore = 100000;
    if (info.mType == ZID_POWERUP)
    {
        mPowerZidHit = true;
        mPowerZidLitThisLevel = true;
        ++mShotPowerHits;
        DoPowerup(ball, zid, POWERUP_NONE, false);
    }
    if (ball->mElectrified)
    {
        // Switched off before the lightning runs, so a peg scored for this ball during the chain
        // cannot start another chain.
        ball->SetElectrified(false, 0);
        DoChainLightning(ball, zid);
    }
}

void LogicMgr::AddZidPointsText(PhysObj* zid, int points)
{
    VezeVector2 c = zid->GetCenter();
    // Round pegs get their points at the lower edge instead of the centre; the cast relies on
    // KIND_ZID objects being balls.
    if (zid->mKind == KIND_ZID)
        c.y += static_cast<Ball*>(zid)->mRadius;
    FloatingText* t = AddStandardText(std::to_string(points), c.x, c.y, 6);
    if (!mFever)
    {
        t->mFontHeightInBoardUnits = true;
    }
    else
    {
        // During fever the number pops: it grows from 0.2 to 1.6 in ten ticks and settles at 1.3
        // two ticks later.
        t->AddScale(0.2f, 0);
        t->AddScale(1.6f, 10);
        t->AddScale(1.3f, 12);
        mBoard->mEffectMgr->AddFeverPointsBlast(c.x, c.y);
    }
    t->mDuration = 50;
    t->mVAlign = -1;
    t->mVelY = 0;
    t->mFadeOutTicks = 10;
    // Kept as an id, not a pointer, because the text may be gone by the time RemoveHitPegs looks
    // it up.
    mZidTextId = t->mId;
}

// The hit sound rises a step with every peg of the shot; from the 12th peg on the high sound
// takes over, and from 75000 shot points the top sound plays unpitched.
void LogicMgr::PlayZidHitSound()
{
    SoundMgr& sounds = *mBoard->mSoundMgr;
    if (mShotScore >= 75000)
    {
        sounds.AddSound(SOUND_PEGHIT3, 1);
        return;
    }
    int sound = mShotScore >= 25000 ? SOUND_PEGHIT2 : SOUND_PEGHIT;
    // mShotPegsHit already includes this peg. The first sounds at -11 and the 11th at -1; the 12th
    // switches to the high sound at -12, which reaches 0 at the 24th.
    int pitch = mShotPegsHit - 12;
    if (pitch >= 0)
    {
        sound = SOUND_PEGHIT_HIGH;
        pitch = mShotPegsHit - 24;
    }
    sounds.AddSoundPitch(sound, static_cast<float>(pitch), 1);
}

void LogicMgr::CheckOrangeAttack(Ball* ball)
{
    const int g = mShotGoalHits;
    // Adding back the goal pegs hit gives the number at the start of the shot, so the target stays
    // the same throughout it.
    const int t = static_cast<int>(mGoalPegs.size()) + g;
    int needed = -1;
    // The fewer goal pegs the shot began with, the larger the share needed: 10 of 25, 6 of 8, 4 of
    // 5. Below 5 there is no award. Testing for the exact number keeps further hits from repeating
    // it.
    if (t > 30)
        needed = 15;
    else if (t >= 21)
        needed = 10;
    else if (t >= 16)
        needed = 9;
    else if (t >= 11)
        needed = 8;
    else if (t >= 7)
        needed = t - 2;
    else if (t >= 5)
        needed = t - 1;
    // At the ball, as the other style shots of a zid hit.
    if (needed > 0 && g == needed)
        DoStyleShot(STYLESHOT_ORANGEATTACK, ball->mX, ball->mY, nullptr);
}

void LogicMgr::CheckZidHitSkillShot(Ball* ball, PhysObj* zid)
{
    const ZidType type = zid->mZidInfo->mType;
    // Recorded before the early return, so the hit still counts in the numbering that selects the
    // cases below.
    mZidHits.push_back({mStateTicks, type, ball->mX, ball->mY});
    if (mFever && type == ZID_POWERUP && mPowerType[mCurPlayer] == POWERUP_MULTIBALL)
        return;
    auto d2 = [this](size_t a, size_t b)
    {
        const float dx = mZidHits[a].mX - mZidHits[b].mX;
        const float dy = mZidHits[a].mY - mZidHits[b].mY;
        return dx * dx + dy * dy;
    };
    auto blue = [this](size_t i) { return mZidHits[i].mType == ZID_NORMAL; };
    const size_t n = mZidHits.size();
    if (n == 1)
    {
        // The first peg must be other than a normal one and be hit more than 40 ticks after the
        // ball first touched a wall.
        if (!blue(0) && ball->mWallTick > 0 && mStateTicks - ball->mWallTick > 40)
            DoStyleShot(STYLESHOT_WALLSHOT, ball->mX, ball->mY, zid);
    }
    else if (n == 2)
    {
        if (!blue(0) && !blue(1))
        {
            // The limits are squares of 450 and 200 units, measured between the ball's positions
            // at the two hits. The larger is tested first, since it also satisfies the smaller.
            if (d2(0, 1) > 202500)
                DoStyleShot(STYLESHOT_EXTRALONGSHOT, ball->mX, ball->mY, zid);
            else if (d2(0, 1) > 40000)
                DoStyleShot(STYLESHOT_LONGSHOT, ball->mX, ball->mY, zid);
        }
    }
    else if (n == 3)
    {
        // Allows for one normal peg brushed less than 10 ticks before the target. The length is
        // taken from the first hit to that brush, not to the target itself.
        if (!blue(0) && blue(1) && !blue(2) && mZidHits[2].mTick - mZidHits[1].mTick < 10)
        {
            if (d2(0, 1) > 202500)
                DoStyleShot(STYLESHOT_EXTRALONGSHOT, ball->mX, ball->mY, zid);
            else if (d2(0, 1) > 40000)
                DoStyleShot(STYLESHOT_LONGSHOT, ball->mX, ball->mY, zid);
        }
        else if (!blue(0) && !blue(1) && !blue(2) && d2(0, 1) > 40000 && d2(2, 1) > 40000)
        {
            DoStyleShot(STYLESHOT_DOUBLELONGSHOT, ball->mX, ball->mY, zid);
        }
    }
}

int LogicMgr::mSpookyCollisions = 0;
// Holds bare pointers, used here only to compare identity. List and counter are static and only
// grow in the function below, so both must be reset before a new trial or pegs from the last one
// go uncounted.
std::list<ZidInfo*> LogicMgr::mSpookyIgnoreList;

// Counts the unlit pegs a trial ball touches, each once.
void LogicMgr::NotifySpookyCollision(PhysObj* a, PhysObj* b)
{
    if (a == nullptr || b == nullptr || (b->GetClass() != CLASS_ZID && b->GetClass() != CLASS_BRICK))
        return;
    ZidInfo* zid = b->mZidInfo.get();
    if (zid == nullptr || zid->mHit)
        return;
    for (const ZidInfo* seen : mSpookyIgnoreList)
        if (seen == zid)
            return;
    mSpookyIgnoreList.push_back(zid);
    ++mSpookyCollisions;
}

// ---- clearing the lit pegs

void LogicMgr::RemoveHitPegs()
{
    // Each call clears one step: a pending removal if there is one, otherwise the oldest lit peg,
    // which flashes and is switched off through mDeactivateCnt. An invisible peg skips the flash
    // but still takes its step.
    if (mHitPegs.empty() && mRemovePegsPending <= 0)
        return;
    int n = 0;
    if (mRemovePegsPending <= 0)
    {
        const SmartPtr<PhysObj> peg = mHitPegs.front();
        mLastRemovedZidPos = peg->GetCenter();
        if (peg->mVisible)
        {
            peg->mZidInfo->DoFlash(1);
            peg->mDeactivateCnt = 4;
        }
        mHitPegs.pop_front();
        n = static_cast<int>(mHitPegs.size());
    }
    else
    {
        n = mRemovePegsPending + static_cast<int>(mHitPegs.size());
        --mRemovePegsPending;
    }
    if (n > 0)
        mRemovePegsTimer = ClampRange(8 - n / 10, 1, 5);
    mBoard->mSoundMgr->AddSound(SOUND_PEGPOP, 3);
    ++mRemovePegsStep;

    FloatingTextMgr& texts = *mBoard->mFloatingTextMgr;
    FloatingText* total = mShotTotalTextId != 0 ? texts.GetTextById(mShotTotalTextId) : nullptr;
    if (total != nullptr)
    {
        // The number of pegs cleared so far, which makes the total count up: of 10 hits with 9
        // left, 1 is counted. After a goal hit the removal steps are counted instead, capped at
        // the pegs hit.
        int c = mShotPegsHit - static_cast<int>(mHitPegs.size()) - mRemovePegsPending;
        if (mGoalHitThisShot)
            c = std::min(mRemovePegsStep, mShotPegsHit);
        c = std::max(c, 1);
        FloatingText* zidText = texts.GetTextById(mZidTextId);
        if (mDuel && !mGoalHitThisShot)
        {
            total->mUpdateCnt = -1000;
            if (zidText != nullptr)
                zidText->mUpdateCnt = -1000;
            if (FloatingText* style = texts.GetTextById(mStyleTextId))
                style->mUpdateCnt = -1000;
        }
        else if (!mFever)
        {
            // The part of the score that does not come from pegs stays constant while the pegs
            // count up. With 300 for 3 pegs and a shot score of 1400 it is 500, so the text runs
            // 800, 1100, 1400.
            const int extra = std::max(0, mShotScore - mShotZidScore * mShotPegsHit);
            total->SetText(Narrow(CommaSeperate(mShotZidScore * c + extra)));
            if (zidText != nullptr)
            {
                const std::string format = c == 1 ? LocFormat(GetAppServices(), 552, "%s x %d Ziv")
                                                  : LocFormat(GetAppServices(), 553, "%s x %d Pegs");
                zidText->SetText(StrFormat(format.c_str(), Narrow(CommaSeperate(mShotZidScore)).c_str(), c));
            }
        }
    }
    // Clearing pegs also winds back the shot timer and each ball's still count, so time spent
    // before the removal does not count fully against balls still in play.
    if (mShotTicks > KILLBALL_TIME3)
        mShotTicks = KILLBALL_TIME3;
    for (const SmartPtr<Ball>& ball : mBoard->mBalls)
        ball->mStillTicks = 0;
}

} // namespace Veze
