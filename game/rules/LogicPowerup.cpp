// The characters' powers: the per-turn switching of the powers held as counts, the start of a
// power by a lit power zid or the lucky spin, and the powers that act at once (a second ball, the
// space blast, the time bomb, the flower power) with character 2's appearance and the hat.
#include "framework/util/MTRand.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/board/Poly.h"
#include "game/board/ZidInfo.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingText.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <algorithm>
#include <vector>

namespace Veze
{

namespace
{

// Nesting depth of DoExploder: raised on entry and lowered on exit, because a peg lit by one blast
// can set off another before the first has returned.
int aDoExploderCount = 0;

// The announcement of a power started by the lucky spin, by type.
const char* const kSpinTexts[NUM_POWERUPS] = {
    "",           "SuperGuide!",   "Flippers!",    "Multiball!", "Pyramid!",  "SpaceBlast!", "SpookyBall!",
    "ZenShot!",   "ShotExtender!", "FlowerPower!", "Nudge!",     "TimeBomb!", "Fireball!",   "",
    "Vazododarod"};

// A power held as turns: the turns a first zid and a later one add, its notice (counted from the
// next turn or from this one), its sound and how long the music fades.
struct TurnPower
{
    PowerupType mType;
    int mFirstTurns;
    // Added instead of mFirstTurns when the current player's count for this power is still above
    // zero.
    int mMoreTurns;
    int mTextId;
    const char* mName;
    // Set for powers that start with the next turn; the notice then leaves out the running turn,
    // which the count includes.
    bool mFromNextTurn;
    // A pointer, so the sound id is read when the power starts and not when this table is built.
    const int* mSound;
    // 0 leaves the music alone.
    int mFade;
};

// Spooky ball, nudge and time bomb are absent although DoPowerup gives them a count too: theirs is
// a fixed single turn, set in its switch.
const TurnPower kTurnPowers[] = {
    {POWERUP_GUIDE, 4, 3, 714, "Super Guide", true, &SOUND_POWERUP_00_GUIDE, 0},
    {POWERUP_FLIPPERS, 3, 3, 715, "Flippers", false, &SOUND_POWERUP_04_FLIPPERS, 0},
    {POWERUP_PYRAMID, 5, 5, 716, "Pyramid", false, &SOUND_POWERUP_02_PYRAMID, 70},
    {POWERUP_ZENBALL, 2, 1, 711, "ZenBall", true, &SOUND_POWERUP_09_ZEN, 100},
    {POWERUP_FIREBALL, 2, 1, 712, "Fireball", true, &SOUND_POWERUP_08_FIREBALL, 200},
    {POWERUP_CHAINLIGHTNING, 2, 1, 713, "Vazododarod", true, &SOUND_POWERUP_10_LIGHTNING, 0},
};

// Squared distance, so callers compare with a squared radius: 10000 stands for 100 units, 6400 for
// 80.
float Dist2(const PhysObj* a, float x, float y)
{
    const float dx = a->GetXPos() - x;
    const float dy = a->GetYPos() - y;
    return dx * dx + dy * dy;
}

} // namespace

// True just for the types in kTurnPowers; a one-turn power such as the spooky ball gives false
// even while its count is above zero.
bool PowerHeldAsTurns(int type)
{
    return std::any_of(std::begin(kTurnPowers), std::end(kTurnPowers),
                       [type](const TurnPower& power) { return power.mType == type; });
}

// Guards the indexing of mPowerCount and kSpinTexts. POWERUP_NONE is a separate question, which
// the callers here test themselves.
bool IsValidPowerupType(int type)
{
    return type >= 0 && type < NUM_POWERUPS;
}

int LogicMgr::ExploderDepth()
{
    return aDoExploderCount;
}

// Each count drops before its power is switched, so a count of 1 means the power ends now.
// Flippers lit in a shot add 3: they work for the rest of that shot, then for two turns at counts
// 2 and 1, and go off at 0. The guide adds 4 because the running shot gets no use of it, which
// leaves three turns.
void LogicMgr::ActivatePowerups()
{
    const int p = mCurPlayer;
    // Refilled at every call, so the chosen power never runs out for this player.
    if (IsValidPowerupType(mCheatPowerType[p]) && mCheatPowerType[p] != POWERUP_NONE)
        mPowerCount[mCheatPowerType[p]][p] = 1000;
    for (int t = 0; t < NUM_POWERUPS; ++t)
    {
        int& count = mPowerCount[t][p];
        if (count > 0)
            --count;
        // Called for powers at zero too, since that call is what takes their effect off the board.
        ActivatePowerup(static_cast<PowerupType>(t), count != 0);
    }
    // One charge is spent per turn and becomes a flag for that turn; several charges therefore
    // last several turns.
    if (mTriplerCharges[p] != 0)
    {
        mTriplerPending = true;
        --mTriplerCharges[p];
    }
    if (mHatCharges[p] != 0)
    {
        mHatThisTurn = true;
        --mHatCharges[p];
    }
}

// Applies a power to the board, either at a turn start or from DoPowerup in mid-shot. The guide,
// the Zen eye and the fireball's cover are left alone during a shot and wait for the next turn
// start. Types without a case live in their count alone.
void LogicMgr::ActivatePowerup(PowerupType type, bool on)
{
    Board& board = *mBoard;
    const bool inShot = mState == LOGIC_SHOT;
    switch (type)
    {
    case POWERUP_GUIDE:
        if (!inShot && board.mGun != nullptr)
            board.mGun->SetDoBouncyGuide(on);
        break;
    case POWERUP_FLIPPERS:
    {
        if (!on)
        {
            FlipperClick(false);
        }
        else
        {
            ClearFlipperSpace();
            const PlayerInfo* player = board.mPosition.mCurPlayer;
            // The tip is for a human at live play whose profile counts fewer than two flipper
            // hints; computer turns and replays must not raise it.
            if (!mComputer[mCurPlayer] && !mReplayRunning && player != nullptr &&
                player->mFlipperHintCount < 2)
                mFlipperTipPending = true;
        }
        for (const SmartPtr<PhysObj>& obj : board.mObjects)
        {
            if (obj->mId != "flipper")
                continue;
            obj->SetActiveWithGrowAnim(on);
            if (on && inShot && obj->mKind == KIND_POLY)
                static_cast<Poly*>(obj.get())->mFlashCount = 180;
            // Must follow the activation above, so that a flipper without a mover is shown but
            // stops no ball.
            if (obj->mMover == nullptr)
                obj->mCollidable = false;
        }
        break;
    }
    case POWERUP_PYRAMID:
        // The pyramid picture is made in DoPowerup, so a turn start with the power still on has
        // nothing to do here.
        if (on && inShot)
            ActivateFreeBall(true);
        else if (!on)
            board.mEffectMgr->EraseAllOfType(EffectType::Pyramid);
        break;
    case POWERUP_ZENBALL:
        if (on && !inShot && board.mCharacterMgr != nullptr)
            board.mCharacterMgr->SetYinYangEye(true);
        break;
    case POWERUP_NUDGE:
        mNudgeTicks = on ? 100 : 0;
        break;
    case POWERUP_FIREBALL:
        // Runs at each turn start even without a fireball, which also resets the cover that a
        // spooky ball switched on in mid-shot. A trophy that demands a covered bucket keeps it on.
        if (!inShot)
            ActivateFreeBallCover((board.mTrophy != nullptr && board.mTrophy->mFreeballCovered) || on);
        break;
    default:
        break;
    }
    // Decided from the counts and not from the on argument, so callers must update mPowerCount
    // first. Flippers win over the pyramid when both are held. At a turn start the later of the
    // two calls sees both counts lowered and settles the radius.
    if (type == POWERUP_FLIPPERS || type == POWERUP_PYRAMID)
    {
        if (CurPowerCount(POWERUP_FLIPPERS) != 0)
            mBucketTargetRadius = 130;
        else if (CurPowerCount(POWERUP_PYRAMID) != 0)
            mBucketTargetRadius = 200;
        else
            mBucketTargetRadius = 260;
    }
}

// The flag changes even when the gun holds no ball; only the dressing of the loaded ball is
// skipped then.
void LogicMgr::SetWearHat(bool on)
{
    mWearHat = on;
    Ball* ball = mBoard->mGun != nullptr ? mBoard->mGun->mBall.get() : nullptr;
    if (ball == nullptr)
        return;
    ball->SetHat(on, false);
    if (on)
        ball->SetAbsPos(ball->mX, ball->mY);
}

// Starts a power at the zid's place. POWERUP_NONE asks for the current player's own power, and if
// that is none as well nothing happens. The switch runs the powers that act at once, while turns,
// sound and text are collected and applied at the end.
void LogicMgr::DoPowerup(Ball* ball, PhysObj* zid, PowerupType type, bool fromSpin)
{
    Board& board = *mBoard;
    if (type == POWERUP_NONE)
        type = mPowerType[mCurPlayer];
    if (!IsValidPowerupType(type) || type == POWERUP_NONE)
        return;
    std::string text = fromSpin ? kSpinTexts[type] : "";
    float x = zid->GetXPos();
    float y = zid->GetYPos();
    // Read before any turns are added: zero means the power is new to this player, which selects
    // the longer grant and the first-time effects.
    const int c = CurPowerCount(type);
    int turns = 0;
    int sound = -1;
    int fade = 0;
    if (board.mCharacterMgr != nullptr)
        board.mCharacterMgr->DoPowerupBlink(type == POWERUP_MULTIBALL || type == POWERUP_SPOOKYBALL ? 4 : 2);

    for (const TurnPower& power : kTurnPowers)
    {
        if (power.mType != type)
            continue;
        // Example: a guide zid lit with 2 turns on the count adds 3, making 5, and the notice
        // names 2 + 3 - 1 = 4 next turns. Flippers from zero add 3 and the notice names 3.
        turns = c == 0 ? power.mFirstTurns : power.mMoreTurns;
        text = MakeNextTurnString(GetAppServices(), LocText(GetAppServices(), power.mTextId, power.mName),
                                  c + turns - (power.mFromNextTurn ? 1 : 0), power.mFromNextTurn);
        sound = *power.mSound;
        fade = power.mFade;
    }
    switch (type)
    {
    case POWERUP_MULTIBALL:
        text = fromSpin ? LocText(GetAppServices(), 768, "Multiball!") : "";
        DoMultiball(ball, zid);
        break;
    case POWERUP_PYRAMID:
        if (!mFever)
            board.mEffectMgr->AddPyramid(x, y, c < 1);
        break;
    case POWERUP_SPACEBLAST:
        text = fromSpin ? LocText(GetAppServices(), 769, "SpaceBlast!") : "";
        DoExploder(ball, zid);
        break;
    case POWERUP_SPOOKYBALL:
        // A single turn, so the next turn start brings the count back to zero.
        turns = 1;
        text = LocText(GetAppServices(), 710, "SpookyBall!");
        if (c < 1)
            sound = ball->mWrapped ? SOUND_SPOOKYBALL3 : SOUND_POWERUP_05_SPOOKYBALL;
        else
            sound = SOUND_SPOOKYBALL2;
        fade = 100;
        board.mEffectMgr->AddSpookyBall(x, y, !ball->mSpooky && !ball->mWrapped);
        ball->mSpooky = true;
        ActivateFreeBallCover(true);
        zid->mZidInfo->mFlashCount = 0;
        break;
    case POWERUP_SHOTEXTENDER:
        // Played here because sound stays -1 for this power, which skips the common call below.
        board.mSoundMgr->AddSound(SOUND_POWERUP, 1);
        mShotExtenderPending = true;
        break;
    case POWERUP_FLOWERPOWER:
        text = fromSpin ? LocText(GetAppServices(), 770, "FlowerPower!") : "";
        DoFeverTron(ball, zid);
        break;
    // Only the count and its activation: a nudge gets its ticks from ActivatePowerup, and the time
    // bomb does not go off here but in DoTimeBomb.
    case POWERUP_NUDGE:
    case POWERUP_TIMEBOMB:
        turns = 1;
        break;
    case POWERUP_LUCKYSPIN:
        DoSlotMachine(ball, zid);
        break;
    default:
        break;
    }

    bool doubled = false;
    // Equality keeps a third power hit from earning the award again, and a power from the spin
    // does not qualify.
    if (mShotPowerHits == 2 && !fromSpin)
    {
        DoStyleShot(STYLESHOT_DOUBLEPOWERUP, x, y, zid);
        doubled = true;
    }
    if (!text.empty() && (!mFever || fromSpin))
    {
        // Lifts the notice clear of the style shot's texts, which were placed at the same point.
        if (doubled)
            y -= 40;
        FloatingText* t = AddStandardText(text, x, y, -1);
        AvoidSides(t);
        t->mColor = 0x88FF88;
        t->mUpdateCnt = -35;
        t->mVelY = -0.5f;
        t->mFadeOutTicks = 10;
        t->mDuration = 150;
    }
    if (sound >= 0)
    {
        board.mSoundMgr->AddSound(sound, 1);
        if (fade != 0)
            board.mSoundMgr->FadeMusic(fade);
    }
    if (turns > 0)
    {
        // The count goes first, because ActivatePowerup reads it for the bucket's radius.
        mPowerCount[type][mCurPlayer] += turns;
        ActivatePowerup(type, true);
    }
}

void LogicMgr::DoMultiball(Ball* ball, PhysObj* zid)
{
    Board& board = *mBoard;
    const float zx = zid->GetXPos();
    const float zy = zid->GetYPos();
    const float dx = zx - ball->mX;
    // Sends the new ball away from the old one: with the ball left of the zid, dx is positive and
    // vx is 0.5. Straight above or below, the shot's own random number decides, so a replay sends
    // it the same way.
    const float vx = (dx < 0 || (dx == 0 && mShotRand1 % 2 == 0)) ? -0.5f : 0.5f;
    SmartPtr<Ball> extra(new Ball(false));
    extra->SetPos(zx, zy);
    extra->SetVelocity(vx, -3.0f);
    board.AddObj(extra.get());
    if (ball->mWearsHat || ball->mPassMode)
        extra->SetHat(true, true);
    // The new ball starts at the zid's centre, so the zid has to be out of play.
    zid->SetActive(false);
    if (mFever && board.mBalls.size() == 2)
        DoStyleShot(STYLESHOT_MULTIBALLMADNESS, zx, zy, zid);
    else
        board.mSoundMgr->AddSound(SOUND_POWERUP_01_MULTIBALL, 1);
}

// Lights the visible unlit pegs within 100 units. A power zid among them may call this again
// through ZidHit, so the whole nested blast finishes before the outer loop goes on.
void LogicMgr::DoExploder(Ball* ball, PhysObj* zid)
{
    Board& board = *mBoard;
    const int depth = ++aDoExploderCount;
    const float x = zid->GetXPos();
    const float y = zid->GetYPos();
    zid->mZidInfo->mFlashCount = 0;
    // Extra size by depth: 0 for the first blast, 30 for the second, and 50 from the third on,
    // where 60 is cut to the limit.
    board.mEffectMgr->AddSpaceBlast(x, y, std::clamp((depth - 1) * 30, 0, 50));
    // The list may grow or shrink under nested blasts: walk a copy.
    const std::vector<SmartPtr<PhysObj>> pegs(mPegs.begin(), mPegs.end());
    for (const SmartPtr<PhysObj>& peg : pegs)
        if (!peg->mZidInfo->mHit && peg->mVisible && Dist2(peg.get(), x, y) <= 10000)
            ZidHit(ball, peg.get(), true);
    // A nested blast gets here first and sets 50; the maximum keeps the outer blast's 20 from
    // shortening it.
    board.mShakeTicks = std::max(board.mShakeTicks, depth == 1 ? 20 : 50);
    if (depth == 1)
        board.mSoundMgr->AddSound(SOUND_POWERUP_03_SPACEBLAST, 1);
    else
        board.mSoundMgr->AddSoundPitch(SOUND_EXPLODE, -24, 1);
    --aDoExploderCount;
}

// Blows up the first ball alone; others stay in play. The smart pointer keeps that ball alive
// through the hits, and it leaves the board only afterwards because ZidHit still needs it.
void LogicMgr::DoTimeBomb()
{
    Board& board = *mBoard;
    if (board.mBalls.empty())
        return;
    SmartPtr<Ball> ball = board.mBalls.front();
    Effect* blast = board.mEffectMgr->AddEffect(EffectType::Explosion, ball->mX, ball->mY, 2, false);
    blast->mSize = 80;
    const std::vector<SmartPtr<PhysObj>> pegs(mPegs.begin(), mPegs.end());
    for (const SmartPtr<PhysObj>& peg : pegs)
    {
        if (peg->mZidInfo->mHit || !peg->mVisible || Dist2(peg.get(), ball->mX, ball->mY) > 6400)
            continue;
        board.mSoundMgr->AddSoundPitchDelay(SOUND_PEGHIT, static_cast<float>(mShotPegsHit - 12), 2, 1);
        ZidHit(ball.get(), peg.get(), true);
    }
    board.RemoveObj(ball.get());
    board.mSoundMgr->AddSound(SOUND_EXPLODE, 1);
}

// Lights the goal pegs nearest to the zid, a fifth of mGoalPegs rounded up and at least two if
// there are two: 25 give 5, 6 give 2, 5 give 1 raised to 2. Fewer are lit if fewer are unlit and
// visible.
void LogicMgr::DoFeverTron(Ball* ball, PhysObj* zid)
{
    Board& board = *mBoard;
    const float x = zid->GetXPos();
    const float y = zid->GetYPos();
    std::vector<PhysObj*> goals;
    for (const SmartPtr<PhysObj>& peg : mPegs)
        if (peg->mZidInfo->mType == ZID_GOAL && !peg->mZidInfo->mHit && peg->mVisible)
            goals.push_back(peg.get());
    // Stable, so pegs at equal distance keep their list order and a replay lights the same ones.
    std::stable_sort(goals.begin(), goals.end(),
                     [x, y](PhysObj* a, PhysObj* b) { return Dist2(a, x, y) < Dist2(b, x, y); });
    const int total = static_cast<int>(mGoalPegs.size());
    int k = (total + 4) / 5;
    if (k < 2 && total > 1)
        k = 2;
    const int n = std::min(k, static_cast<int>(goals.size()));
    for (int i = 0; i < n; ++i)
    {
        PhysObj* peg = goals[static_cast<size_t>(i)];
        // Delays of 2, 4, 6 and so on make the hits sound one after another, though all are lit in
        // this call.
        board.mSoundMgr->AddSoundPitchDelay(SOUND_PEGHIT, static_cast<float>(mShotPegsHit - 12), 2 * (i + 1),
                                            1);
        ZidHit(ball, peg, true);
        peg->mZidInfo->mFlower = true;
        board.mEffectMgr->AddFlowerSparkles(peg->GetXPos(), peg->GetYPos());
    }
    board.mSoundMgr->AddSound(SOUND_POWERUP_06_FLOWERPOWER, 1);
}

// Unforced, the effect gets one chance until mPelkoShown is cleared; a forced call ignores that
// flag and leaves it as it was.
void LogicMgr::DoPelko(bool force)
{
    Board& board = *mBoard;
    if (mFever || board.mZoom > 0 || (mPelkoShown && !force))
        return;
    float minX = 100000;
    float maxX = -100000;
    for (const SmartPtr<Ball>& b : board.mBalls)
    {
        minX = std::min(minX, b->mX);
        maxX = std::max(maxX, b->mX);
    }
    // Fails on position only when balls are spread over both sides, such as x 150 and 500; a lone
    // ball passes wherever it is. With no balls the start values pass too, and the side test then
    // yields false.
    if ((minX >= 200 || maxX <= 400) && board.mEffectMgr->GetEffectByType(EffectType::Pelko) == nullptr)
        board.mEffectMgr->AddPelko(minX < static_cast<float>(board.mPlayRect.mWidth) / 2, mShotRand2, 30);
    if (!force)
        mPelkoShown = true;
}

} // namespace Veze
