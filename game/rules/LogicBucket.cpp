// Holes and the free-ball bucket: what a ball falling into a hole does (an exit hole sends it
// on, the bucket gives a free ball and may award style shots, a fever bucket pays its bonus with
// fireworks, any other hole swallows it), the wrap-around of a spooky ball from the bottom to the
// top along the most promising of a few simulated paths, and switching and resizing the bucket's
// companions.
#include "framework/util/MTRand.h"
#include "game/board/Ball.h"
#include "game/board/CollisionMgr.h"
#include "game/board/Hole.h"
#include "game/board/Mover.h"
#include "game/board/Poly.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <cmath>
#include <cstdlib>

namespace Veze
{

// Routes each ball that reaches a hole or drops below the play field. HoleHit pays the hole's
// score, then picks the outcome from its exit object or id; a freeball hole leads to FreeBallHit,
// which judges the catch from the shot's counters and the ball's own record. DoWrapAround is
// reached from a fever hole or from UpdateWrapAroundBall, and spends one of the current player's
// spooky balls each time. The remaining methods find the bucket parts by id among the board's
// objects, so those ids tie the level data to these rules.
void LogicMgr::HoleHit(Hole* hole, Ball* ball)
{
    IncShotScore(hole->mScore);
    if (hole->mExitObj != nullptr)
    {
        Effect* e = mBoard->mEffectMgr->AddEffect(EffectType::BallHole, ball->mX, ball->mY, 0, false);
        e->mObj1 = ball;
        e->mObj2 = hole;
        e->mVelX = ball->mVelX;
        e->mVelY = ball->mVelY;
        e->mDuration = 10;
        ball->SetHoleOut(hole->mExitObj.get(), hole->mOutDelay);
        return;
    }
    // Holds a reference for the rest of the call, since RemoveObj may drop the board's own.
    const SmartPtr<Ball> keep = ball;
    if (hole->mId == "freeball")
    {
        // Must come before RemoveObj: the catch is judged from the ball's position and flags.
        FreeBallHit(hole, ball);
        mBoard->RemoveObj(ball);
    }
    else if (hole->mId == "fever")
    {
        // The doubling only picks the show, as the score was already paid above. A 30000 hole
        // gives level 1, but in a duel 60000 gives level 2 and the second sound.
        const int score = mDuel ? 2 * hole->mScore : hole->mScore;
        const int level = score <= 10000 ? 0 : (score <= 50000 ? 1 : 2);
        mBoard->mSoundMgr->AddSound(level < 2 ? SOUND_FIREWORKS1 : SOUND_FIREWORKS2, 1);
        mBoard->mEffectMgr->AddFeverHoleEffect(hole->mX, hole->mY, level);
        if (ball->mSpooky)
            DoWrapAround(ball);
        else
            mBoard->RemoveObj(ball);
    }
    else
    {
        mBoard->RemoveObj(ball);
    }
}

// Only a duel catch without a peg hit, where free balls are allowed, is refused as a total miss;
// all others go through the style shots first and the free ball after.
void LogicMgr::FreeBallHit(Hole*, Ball* ball)
{
    const float x = ball->mX;
    float textY = ball->mY - 10;
    const float styleY = ball->mY - 100;
    PhysObj* refObj = ball;
    // Ticks that must pass after the bucket touch for a lucky bounce: 50 or 150, cut to 20 or 60
    // when the ball rose more than 125 above the bottom.
    int luckyDelay = ball->mBucketCount >= 1 ? 50 : 150;
    if (mBoard->mPlayRect.mHeight - ball->mBucketMinY > 125)
        luckyDelay = static_cast<int>(static_cast<float>(luckyDelay) * 0.4f);
    const TrophyInfo* trophy = mBoard->mTrophy;
    const bool noFreeBalls = trophy != nullptr && trophy->mNoFreeballs;
    const bool anyHit = mShotPegsHit >= 1;

    FloatingText* text = nullptr;
    if (!noFreeBalls && !anyHit && mDuel)
    {
        textY -= 20;
        text = AddStandardText(LocText(GetAppServices(), 550, "Total Miss\nNo Free Ball"), x, textY, -1);
        refObj = nullptr;
    }
    else
    {
        EffectMgr& effects = *mBoard->mEffectMgr;
        int delay = 10;
        // A glow still running is replaced at once, and the new texts are then not tied to the
        // ball.
        if (effects.EraseAllOfType(EffectType::CatcherGlow) > 0)
        {
            delay = 0;
            refObj = nullptr;
        }
        effects.AddCatcherGlow(delay, ball->mHitBumperHole);
        if (mFreeBallTextId != 0)
        {
            mBoard->mFloatingTextMgr->EraseText(mFreeBallTextId);
            mFreeBallTextId = 0;
        }

        const bool first = ball->mSlotId == 0;
        // Either a single peg, or two hits close together and a quick catch: hits at ticks 100 and
        // 115 with the catch at 160 qualify, as 15 < 20 and 45 < 50.
        const bool skill = (mShotPegsHit == 1 && first) ||
                           (mZidHits.size() == 2 && first && mZidHits[1].mTick - mZidHits[0].mTick < 20 &&
                            mStateTicks - mZidHits[1].mTick < 50);
        const bool counts = skill || (first && anyHit);
        // A negative streak continues by its size, so -2 becomes 3.
        if (counts)
            mCatchStreak = std::abs(mCatchStreak) + 1;

        bool awarded = true;
        // The first match wins, so the order is the priority. Testing counts first matters: a
        // streak of 0 would also pass the modulo.
        if (counts && mCatchStreak % kCrazyMadSkillzCatches == 0)
            DoStyleShot(STYLESHOT_CRAZYMADSKILLS, x, styleY, refObj);
        else if (ball->mHatBall != nullptr && anyHit)
            DoStyleShot(STYLESHOT_HATTRICK, x, styleY, refObj);
        else if (ball->mHitFreeBallCover && CurPowerCount(POWERUP_FIREBALL) > 0)
            DoStyleShot(STYLESHOT_HOTSTUFF, x, styleY, refObj);
        else if (mFreeBallThisShot)
            DoStyleShot(STYLESHOT_FREEBALLFRENZY, x, styleY, refObj);
        else if (ball->mBucketTick > 0 && anyHit && mStateTicks - ball->mBucketTick > luckyDelay)
            DoStyleShot(STYLESHOT_LUCKYBOUNCE, x, styleY, refObj);
        else if (counts && mCatchStreak == kMadSkillzCatches)
            DoStyleShot(STYLESHOT_MADSKILLS, x, styleY, refObj);
        else if (skill)
            DoStyleShot(STYLESHOT_SKILLSHOT, x, styleY, refObj);
        else
            awarded = false;
        // Comes on top of the chain's award and suppresses the plain free-ball text.
        if (mDuel)
        {
            DoStyleShot(STYLESHOT_DUELSHOT, x, styleY, refObj);
            awarded = true;
        }
        // Leaves awarded alone, so a pyramid shot can appear together with the free-ball text.
        if (ball->mHitBumperHole)
            DoStyleShot(STYLESHOT_PYRAMIDSHOT, x, styleY, refObj);
        else if (CurPowerCount(POWERUP_PYRAMID) > 0 && anyHit)
            DoStyleShot(STYLESHOT_PYRAMIDEYESHOT, x, styleY, refObj);

        // Style shots still count under this trophy rule, but the free ball, its statistic and the
        // new shot-end text position are skipped.
        if (noFreeBalls)
            return;
        if (!awarded)
        {
            mBoard->mSoundMgr->AddSound(SOUND_FREEBALL, 1);
            text = AddStandardText(LocText(GetAppServices(), 551, "Free Ball!"), x, textY, 6);
            mFreeBallTextId = text->mId;
        }
        // Set after the chain, so the first catch of a shot is no frenzy but a later one can be.
        mFreeBallThisShot = true;
        ++mStats[mCurPlayer].mNumFreeBalls;
        if (!mDuel)
            IncNumBalls(1, 0, false);
    }

    if (text != nullptr)
    {
        text->mLayer = -1;
        text->mVelY = -1;
        text->mFadeOutTicks = 10;
        text->AddScale(0.2f, 0);
        text->AddScale(1.0f, 10);
        text->mDuration = 100;
        text->SetRefObj(refObj);
    }
    mShotEndTextPos = VezeVector2(x, textY - 40);
}

void LogicMgr::DoWrapAround(Ball* ball)
{
    Board& board = *mBoard;
    // A reference, so the decrement below changes the player's stored count.
    int& spooky = mPowerCount[POWERUP_SPOOKYBALL][mCurPlayer];
    // Chosen before mWrapped and the count change, as it depends on both old values.
    const int sound =
        ball->mWrapped ? SOUND_SPOOKYBALL4 : (spooky == 2 ? SOUND_SPOOKYBALL3 : SOUND_SPOOKYBALL2);
    board.mSoundMgr->AddSound(sound, 1);
    ball->mWrapped = true;
    if (--spooky <= 0)
    {
        spooky = 0;
        ball->mSpooky = false;
        ActivateFreeBallCover(board.mTrophy != nullptr && board.mTrophy->mFreeballCovered);
    }

    const float speed = std::sqrt(ball->mVelX * ball->mVelX + ball->mVelY * ball->mVelY);
    // Raises a slow ball to speed 3 in the same direction: (0.6, 0.8) becomes (1.8, 2.4). A
    // resting ball has no direction and is sent straight down, which also avoids dividing by zero.
    if (speed < 3)
    {
        if (speed > 0)
            ball->SetVelocity(ball->mVelX * 3 / speed, ball->mVelY * 3 / speed);
        else
            ball->SetVelocity(0, 3);
    }

    // The re-entry that touches the most unlit pegs, out of nine simulated ones.
    CollisionMgr& collisions = *board.mCollisionMgr;
    const float floor = static_cast<float>(board.mPlayRect.mHeight + 20);
    const float baseVelX = ball->mVelX;
    const float baseVelY = ball->mVelY;
    int best = 0;
    // Trial 0 keeps the ball's own velocity. Only a strictly higher count replaces the best, so
    // ties keep the earlier trial and nine empty trials leave the ball unchanged.
    for (int trial = 0; trial < 9; ++trial)
    {
        mSpookyCollisions = 0;
        mSpookyIgnoreList.clear();
        // Shifts only the sideways speed: a draw of 500 adds 0.5, one of 1999 takes off 0.999.
        const float velX = trial == 0 ? baseVelX : baseVelX + 1 - static_cast<float>(Rand() % 2000) / 1000.0f;
        SmartPtr<Ball> probe = new Ball(false);
        probe->SetPos(ball->mX, 10);
        probe->SetRadius(ball->mRadius);
        probe->SetVelocity(velX, baseVelY);
        probe->mRealBall = false;
        // The probe must meet pegs as the real ball will; the flag sits on the shared collision
        // manager and is therefore cleared after the trials.
        collisions.mIgnorePegs = ball->mFireball;
        PhysObj::mNotifyCollisionFunc = &LogicMgr::NotifySpookyCollision;
        collisions.BeginUpdateOneBall(probe.get());
        // Bounds the simulation for a probe that never reaches the floor.
        const int steps = trial == 0 ? 400 : 350;
        for (int step = 0; step < steps; ++step)
        {
            probe->Update();
            collisions.UpdateOneBall(probe.get(), nullptr);
            if (probe->mY >= floor)
                break;
        }
        if (mSpookyCollisions > best)
        {
            ball->mVelX = velX;
            ball->mVelY = baseVelY;
            best = mSpookyCollisions;
        }
    }
    collisions.mIgnorePegs = false;

    // Saved before the move, because the wrap effect needs both ends.
    const float oldX = ball->mX;
    const float oldY = ball->mY;
    ball->SetAbsPos(ball->mX, 10);
    // Forgets earlier bucket touches, so they cannot earn a lucky bounce after the re-entry.
    ball->mBucketTick = 0;
    ball->mBucketCount = 0;
    board.mEffectMgr->AddSpookyBallWrap(ball->mX, ball->mY, oldX, oldY);
    board.ClearZoom();
}

void LogicMgr::UpdateWrapAroundBall()
{
    auto& balls = mBoard->mBalls;
    const float height = static_cast<float>(mBoard->mPlayRect.mHeight);
    for (auto it = balls.begin(); it != balls.end();)
    {
        const SmartPtr<Ball> ball = *it;
        ++it;
        // Waits until the whole ball is below the field: with height 600 and radius 6, from y 606
        // on.
        if (ball->mSpooky && ball->mY - ball->mRadius >= height)
            DoWrapAround(ball.get());
    }
}

// Switching on is ignored during fever, while switching off always goes through. The pyramid parts
// also need the pyramid power.
void LogicMgr::ActivateFreeBall(bool on)
{
    if (mFever && on)
        return;
    const bool pyramidOn = on && CurPowerCount(POWERUP_PYRAMID) > 0;
    for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
    {
        if (obj->mId == "bumperhole")
        {
            obj->SetActiveWithGrowAnim(pyramidOn);
            if (obj->mKind == KIND_POLY && obj->mSubId == 1 && mState == LOGIC_SHOT)
                static_cast<Poly*>(obj.get())->mFlashCount = 300;
            // Picture and collision shape are separate objects: sub-id 1 gives up collision, the
            // others give up visibility.
            if (obj->mSubId == 1)
                obj->mCollidable = false;
            else
                obj->mVisible = false;
        }
        else if (obj->mId == "freeball")
        {
            obj->SetActive(on);
            // The same split for the bucket, decided by the foreground flag; the hole itself keeps
            // both flags as SetActive left them.
            if (obj->mKind != KIND_HOLE)
            {
                if (obj->mForeground)
                    obj->mCollidable = false;
                else
                    obj->mVisible = false;
            }
        }
    }
}

void LogicMgr::ActivateFreeBallCover(bool on)
{
    if (mFever && on)
        return;
    for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
        if (obj->mId == "freeballcover")
            obj->SetActiveWithGrowAnim(on);
}

void LogicMgr::UpdateFreeBallRadius()
{
    // Works on odd frames only, so a radius changes by 1 every two frames.
    if (mBoard->mFrameCount % 2 == 0)
        return;
    bool moved = false;
    for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
    {
        if (obj->mMover == nullptr ||
            (obj->mId != "freeballcover" && obj->mId != "freeball" && obj->mId != "bumperhole"))
            continue;
        Mover& mover = *obj->mMover.get();
        // Movers whose time is not above 0 are left out and do not keep the resize going.
        if (mover.mRadius == mBucketTargetRadius || mover.mTime <= 0)
            continue;
        mover.mRadius += mover.mRadius < mBucketTargetRadius ? 1 : -1;
        moved = true;
    }
    // A pass without a step ends the resize by clearing the target.
    if (!moved)
        mBucketTargetRadius = 0;
}

} // namespace Veze
