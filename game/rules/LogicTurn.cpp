// The turn and shot cycle: the start of a turn and of each shot, aiming, the balls in flight and
// their stuck check, the end of the shot with its score settlement, the total-miss coin flip,
// the next turn and the level-done state.
#include "framework/util/MTRand.h"
#include "framework/util/StringUtil.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/data/GamePosition.h"
#include "game/data/LevelProgress.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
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

// UpdateShotBalls stores one entry per ball per tick, so three balls fill the record after 20000
// ticks. Further positions are dropped while the shot itself plays on.
constexpr size_t kMaxBallPositions = 60000;

// Converts character by character without an encoding step, so it suits the digits and separators
// of formatted scores, not localized text.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

// Settles everything left over from the last shot, picks the player, then hands over to BeginTurn2
// for the aiming state. The order matters: several fields still describe the previous shot until
// they are copied or cleared here.
void LogicMgr::BeginTurn(bool nextPlayer)
{
    CharacterMgr* characters = mBoard->mCharacterMgr;
    if (characters != nullptr)
        characters->SetYinYangEye(false);
    // A replay covers a finished shot, so the turn that would follow it becomes the level-done
    // state, where UpdateReplayDone takes over.
    if (mReplayRunning)
    {
        SetState(LOGIC_LEVELDONE);
        return;
    }
    // A duel goes on while either player still has a ball; a solo game looks at the first count
    // alone.
    const bool outOfBalls = mDuel ? (mBallsLeft[0] < 1 && mBallsLeft[1] < 1) : mBallsLeft[0] < 1;
    if (outOfBalls)
    {
        DoLevelDone();
        return;
    }
    // A press still held from the last shot is released here, while mFireHeld still tells of it;
    // the line after clears the flag.
    if (mFireHeld && CurPowerCount(POWERUP_FLIPPERS) > 0)
        FlipperClick(false);
    mFireHeld = false;

    Gun& gun = *mBoard->mGun.get();
    if (mDuel)
    {
        // Read before the gun's present angle overwrites it below, so the two players' angles can
        // change places.
        const float a = mOtherPlayerAngle;
        if (nextPlayer)
        {
            mOtherPlayerAngle = gun.mAngle;
            mCurPlayer = 1 - mCurPlayer;
            // A player without balls is skipped and the turn goes back. The check above has
            // already ruled out that both are empty, so one switch back is enough.
            if (mBallsLeft[mCurPlayer] < 1)
                mCurPlayer = 1 - mCurPlayer;
        }
        SetGunAngle(a);
        gun.SetAngle(a, false);
        mBoard->mInterfaceMgr->SetNumBalls(mBallsLeft[mCurPlayer]);
    }
    // The interface's colours are the character's on turn, so it is made current first.
    if (characters != nullptr)
        characters->SetCurCharacter(mCharacter[mCurPlayer]);
    if (mDuel && nextPlayer)
        mBoard->mInterfaceMgr->UpdateInterfaceColor();
    DoBeginTurnText();
    mTurnTipPending = true;
    // The sign marks a streak carried over from an earlier turn. A streak of 2 becomes -2 here; if
    // it is still -2 at the next BeginTurn, it drops to 0. In a duel it is reset each turn.
    if (!mDuel && mCatchStreak >= 0)
        mCatchStreak = -mCatchStreak;
    else
        mCatchStreak = 0;

    mGunLoadState = 0;
    mShotScore = mShotZidScore = mShotStyleScore = 0;
    mZidTextId = 0;
    mRemovePegsTimer = mRemovePegsPending = mRemovePegsStep = 0;
    mShotPowerHits = 0;
    // The tip chosen once the board is quiet speaks of the shot that just ended.
    mTipFreeBall = mFreeBallThisShot;
    // Both tip flags must be copied before the next line clears their sources.
    mTipExtraBall = mExtraBallThisShot;
    mGoalHitThisShot = mFreeBallThisShot = mExtraBallThisShot = false;
    mShotExtenderPending = mFlipperTipPending = false;
    mTriplerPending = mHatThisTurn = false;
    mFeverSlowMo = false;
    mZenShotPending = false;
    gun.mZenShot = false;
    mLastRemovedZidPos = VezeVector2(320, 240);
    mShotEndTextPos = VezeVector2(320, 240);
    // Runs once the player is chosen and the per-shot flags are cleared, so whatever it sets
    // belongs to the new turn and is there for CalcCornerDisplay to read below.
    ActivatePowerups();

    // mShotPegsHit still holds the last shot's count here. A score zid is made anew only if that
    // shot hit something; after a miss the count is already 0 and nothing is made.
    if (mShotPegsHit > 0)
    {
        mShotPegsHit = 0;
        MakeScoreZid();
    }
    // A power zid that was hit is replaced while mPowerPegsToMake lasts. The flag is cleared even
    // when that budget is used up.
    if (mPowerZidHit)
    {
        mPowerZidHit = false;
        if (mPowerPegsToMake > 0)
        {
            --mPowerPegsToMake;
            MakePowerupZid();
        }
    }
    // Has to follow the clearing of mZenShotPending above, or the charge would be lost for this
    // turn.
    if (CurPowerCount(POWERUP_ZENBALL) > 0)
        mZenShotPending = true;
    CalcCornerDisplay();
    BeginTurn2();
}

// Enters aiming and loads the gun. UpdateShotExtender calls it directly, without BeginTurn, so the
// player on turn and the running shot score carry over into the extra shot; only what belongs to a
// single launch is reset here.
void LogicMgr::BeginTurn2()
{
    if (mReplayRunning)
    {
        SetState(LOGIC_NONE);
        return;
    }
    mBoard->mAIMgr->Clear();
    SetState(LOGIC_AIMING);
    ActivateFreeBall(true);
    mTriplerTicks = 0;
    mShotTotalTextId = mStyleTextId = mFreeBallTextId = 0;
    mShotTicks = 0;
    mShotFlipperTouches = mShotGoalHits = 0;
    // -1 matches no state tick, so UpdateShot makes no click for the computer until a real tick is
    // stored.
    mAIClickTick = -1;
    mForceBallStop = false;
    mAimChanged = false;
    mFireHeld = false;
    mFeverCheckArmed = true;
    mGunLoadState = 1;
    mBoard->Reload();
    mBoard->mInterfaceMgr->LoadGun();
    // The gun's powers are applied after Reload and LoadGun, so the reload comes first and the
    // powers stay on top of it.
    if (CurPowerCount(POWERUP_CHAINLIGHTNING) > 0)
        mBoard->mGun->SetElectrified(true);
    if (CurPowerCount(POWERUP_FIREBALL) > 0)
        mBoard->mGun->SetFireball(true);
    if (mWearHat)
        SetWearHat(true);
}

// Runs each tick of aiming: hint blinks on the pegs, the end of the gun's loading and the start of
// the computer's thinking. The hints test for one exact state tick, so they fire at that tick
// instead of repeating.
void LogicMgr::UpdatePreShot()
{
    LevelProgress& progress = mBoard->mProgress;
    const int m = progress.GetMaxLevel();
    const int s = mStats[0].mNumShots;
    if ((mStateTicks == 50 && s == 0) || (mStateTicks == 140 && s >= 1))
    {
        int hinted = ZID_GOAL;
        int blinks = 2;
        // On the player's furthest level the first shot gets a stronger hint. Levels 0 and 1 blink
        // the goal pegs five times, level 2 and levels 5, 10, 15, 20 and 25 the power zids, level
        // 3 the score zid. Level 7, for instance, keeps the default: goal pegs, two blinks.
        if (progress.OnMaxLevel() && s == 0)
        {
            if (m == 0 || m == 1)
                blinks = 5;
            else if (m == 2 || (m % 5 == 0 && m > 0 && m < 26))
                hinted = ZID_POWERUP, blinks = 5;
            else if (m == 3)
                hinted = ZID_SCORE, blinks = 5;
        }
        else if (m == 0 || m == 1)
        {
            blinks = 5;
        }
        // With more than 10 goal pegs the goal hint is dropped, except for the first shot on
        // levels 0 and 1. So 11 goal pegs on level 7 get no goal hint, while 10 do.
        if (hinted == ZID_GOAL && mGoalPegs.size() > 10 && ((m != 0 && m != 1) || s > 0))
            hinted = ZID_NONE;
        for (const SmartPtr<PhysObj>& peg : mPegs)
            if (peg->mZidInfo->mType == hinted && peg->mVisible)
                peg->mZidInfo->DoFlashBlink(blinks);
    }
    if (mStateTicks == 75 && mGoalPegs.size() < 7)
        for (const SmartPtr<PhysObj>& peg : mGoalPegs)
            peg->mZidInfo->DoFlash(1);
    // BeginTurn2 sets the state to 1, which does not count by itself. Once it has been raised to
    // 2, it takes 28 ticks to reach 30; then the replay button is enabled and 0 stops the count.
    if (mGunLoadState > 1 && ++mGunLoadState >= 30)
    {
        mGunLoadState = 0;
        mBoard->mReplayButtonState = 1;
    }
    AIMgr& ai = *mBoard->mAIMgr;
    const int wait = mBoard->mSyncPoints.empty() ? 100 : 150;
    // mThinking keeps the search from being started again on each later tick of the same aim.
    if (IsComputerTurn() && mStateTicks >= wait && !ai.mThinking)
    {
        ai.mTurnDelay = 100;
        ai.mFramesPerUpdate = 1;
        ai.mSkillLevel = mSkillLevel[mCurPlayer];
        ai.BeginThinking(false, 0.0f, 0, -1);
    }
}

// Turns the aim into a shot: takes the ball from the count, clears the per-shot records and draws
// the shot's random numbers. The replay point comes last so that it is taken with all of this in
// place.
void LogicMgr::BeginShot(bool recordSyncPoint)
{
    mCollisionThisShot = mTapMiss = mPelkoShown = mForceBallStop = false;
    mLastStyleShotTick = -1000;
    SetState(LOGIC_SHOT);
    mZidHits.clear();
    mBoard->BeginShot();
    ++mStats[mCurPlayer].mNumShots;
    // Ends the hint blinks that UpdatePreShot may have started on goal pegs; flashes of another
    // kind run on.
    for (const SmartPtr<PhysObj>& peg : mGoalPegs)
        if (peg->mZidInfo->mFlashKind == ZidInfo::kBlinkKind)
        {
            peg->mZidInfo->mFlashCount = 0;
            peg->mZidInfo->mFlashKind = 0;
        }
    if (mTurnTextId != 0)
    {
        mBoard->mFloatingTextMgr->EraseText(mTurnTextId);
        mTurnTextId = 0;
    }
    IncNumBalls(-1, 0, true);
    mAIFlipperTick = -1000;
    // A negative value means no release is due; FinishShot lets go of the computer's flippers only
    // from 0 upwards.
    mAIFlipperRelease = -1;
    mSlotResult1 = mSlotResult2 = -1;
    // Drawn in this order: a replay of the shot restores them with the rules state.
    mShotRand1 = Rand();
    mShotRand2 = Rand();
    mBoard->mInterfaceMgr->BeginShot();
    mClicks.clear();
    mBallPositions.clear();
    if (recordSyncPoint)
        mBoard->GetReplayPoint();
}

// One tick of the flight. The shot ends when UpdateShotBalls finds no ball at the start of a tick
// and no peg removal is still being timed.
void LogicMgr::UpdateShot()
{
    ++mShotTicks;
    // The computer works flippers through CheckDoFlippers; without them it makes a single click at
    // the tick stored in mAIClickTick. Neither happens in a replay.
    if (!mReplayRunning && IsComputerTurn() && CurPowerCount(POWERUP_FLIPPERS) > 0)
        CheckDoFlippers();
    if (!mReplayRunning && IsComputerTurn() && CurPowerCount(POWERUP_FLIPPERS) == 0 &&
        mStateTicks == mAIClickTick)
        MouseDown(0, 0, 1, false, true);
    // mNudgeTicks is the budget of the nudge: each tick with the press held spends one and takes
    // twice the gravity off every ball's vertical speed. At 0, holding on has no further effect.
    if (mFireHeld && mNudgeTicks >= 1)
    {
        --mNudgeTicks;
        for (const SmartPtr<Ball>& ball : mBoard->mBalls)
            ball->mVelY -= 2 * PhysObj::mGravity;
    }
    // Guards against a shot that does not end. From KILLBALL_TIME1 on, at steps of 700,
    // CheckBallStop is told to act even though balls are moving. Setting the counter to
    // KILLBALL_TIME3 decides how long it takes until the test holds again.
    if (mShotTicks >= KILLBALL_TIME1 && (mShotTicks - KILLBALL_TIME1) % 700 == 0)
    {
        mForceBallStop = true;
        mShotTicks = KILLBALL_TIME3;
    }
    if (!UpdateShotBalls() && mRemovePegsTimer == 0)
        FinishShot();
}

// Records or replays the ball positions, draws the trails and checks for stuck balls. It returns
// true even when CheckBallStop has just killed the balls, so FinishShot comes in a later tick at
// the earliest.
bool LogicMgr::UpdateShotBalls()
{
    auto& balls = mBoard->mBalls;
    if (balls.empty())
        return false;
    for (const SmartPtr<Ball>& ball : balls)
    {
        if (!mReplayRunning)
        {
            if (mBallPositions.size() < kMaxBallPositions)
                mBallPositions.push_back({mStateTicks, ball->mBallId, ball->mX, ball->mY});
        }
        else
        {
            // The record is consumed from its back, so in a replay the earliest frames must stand
            // last. Frames before the present tick are discarded first; the reverse scan then
            // stops at the first frame still to come.
            while (!mBallPositions.empty() && mBallPositions.back().mFrame < mStateTicks)
                mBallPositions.pop_back();
            for (auto it = mBallPositions.rbegin(); it != mBallPositions.rend() && it->mFrame <= mStateTicks;
                 ++it)
            {
                if (it->mBallId != ball->mBallId)
                    continue;
                // The velocity is the recorded step from where the ball stood before its last
                // move, as the shot had it.
                ball->SetPos(it->mX, it->mY);
                // The first sample only places the ball, since its last position need not belong
                // to the recorded track. In a tick with a collision the velocity is left to the
                // physics.
                if (!ball->mReplaySynced)
                    ball->mReplaySynced = true;
                else if (!ball->mCollidedThisTick)
                    ball->SetVelocity(it->mX - ball->mLastX, it->mY - ball->mLastY);
                break;
            }
        }
        if (ball->mHoleOutTicks == 0)
        {
            // Keeps the smallest y the ball has reached since mBucketTick was set.
            if (ball->mBucketTick > 0 && ball->mY < static_cast<float>(ball->mBucketMinY))
                ball->mBucketMinY = static_cast<int>(ball->mY);
            AddBallTrail(ball.get());
        }
    }
    UpdateWrapAroundBall();
    const Ball& first = *balls.front().get();
    // Positions outside these bounds are ignored, so the end-of-shot text keeps the last place
    // where the ball was in view. With none, the 320, 240 set by BeginTurn remains.
    if (first.mX > 0 && first.mX < 640 && first.mY > 0 && first.mY < 520)
        mShotEndTextPos = VezeVector2(first.mX, first.mY);
    CheckBallStop();
    return true;
}

// The fire trail of a fireball and the streaks of a sliding ball; the effects draw from Rand()
// only for their looks.
void LogicMgr::AddBallTrail(Ball* ball)
{
    EffectMgr& effects = *mBoard->mEffectMgr;
    if (ball->mFireball)
    {
        Effect* e = effects.AddEffect(EffectType::FireballFire, ball->mX, ball->mY, 0, false);
        e->mDuration = 60;
        e->mSize = Rand() % 360;
        return;
    }
    if (mFever || mFeverSlowMo || mZenShotPending)
    {
        // The last argument is true when the pending zen shot is the only reason for the sparks.
        AddFeverSparks(ball, !mFever && !mFeverSlowMo);
        return;
    }
    if (ball->mStreakTicks != 0 && ball->mStreakCount > 1 && ball->mCollidedThisTick)
    {
        // Longer streaks draw more often: a count of 2 or 3 gives every third tick, 4 to 7 every
        // second, and from 8 on every tick. The clamp keeps the divisor of the modulo below from
        // reaching 0, as a count of 12 otherwise would.
        const int q = ClampRange(3 - ball->mStreakCount / 4, 1, 3);
        if (mStateTicks % q != 0)
            return;
        Effect* e = effects.AddEffect(EffectType::Streak, ball->mX, ball->mY, 0, false);
        e->mDuration = 25;
        e->mGravity = PhysObj::mGravity * 0.25f;
        const float vx = ball->mVelX;
        const float vy = ball->mVelY;
        const float speed = std::sqrt(vx * vx + vy * vy);
        const float r = static_cast<float>(Rand() % 1000) / 1000.0f * 0.55f;
        const VezeVector2 n = ball->mLastNormal;
        const float jx = 0.3f * (1 - static_cast<float>(Rand() % 1000) / 500.0f);
        const float jy = 0.3f * (1 - static_cast<float>(Rand() % 1000) / 500.0f);
        // The streak flies against the ball's motion at a quarter of its speed, with a small
        // jitter and a random push of up to 0.55 of the speed along the last contact normal.
        e->mVelX = (-vx + jx + n.x * speed * r) * 0.25f;
        e->mVelY = (-vy + jy + n.y * speed * r) * 0.25f;
        const float m = e->mVelX * e->mVelX + e->mVelY * e->mVelY;
        if (m > 3)
        {
            e->mVelX *= 3 / m;
            e->mVelY *= 3 / m;
        }
        e->mX += 2 * e->mVelX - 4.5f * n.x;
        e->mY += 2 * e->mVelY - 4.5f * n.y;
    }
}

// Frees a stuck shot. Unless a stop is forced, one unheld ball that has been still for fewer than
// 50 ticks is enough to wait on. Then hit pegs are removed first, which may let the balls move
// again; only with no hit pegs left are the balls killed.
void LogicMgr::CheckBallStop()
{
    if (mRemovePegsTimer != 0)
        return;
    auto& balls = mBoard->mBalls;
    if (!mForceBallStop)
    {
        for (const SmartPtr<Ball>& ball : balls)
            if (!ball->mHeld && ball->mStillTicks < 50)
                return;
    }
    mForceBallStop = false;
    // Without this the balls would count as stuck again at once; now they need another 50 still
    // ticks after the pegs are gone.
    for (const SmartPtr<Ball>& ball : balls)
        ball->mStillTicks = 0;
    if (!mHitPegs.empty())
    {
        // Starts from the number of pegs already removed: 12 hit with 5 still listed gives 7.
        mRemovePegsStep = mShotPegsHit - static_cast<int>(mHitPegs.size());
        mRemovePegsPending = 0;
        RemoveHitPegs();
    }
    else
    {
        mBoard->KillAllBalls();
    }
}

// Closes the flight and chooses between an extra shot and the settlement in UpdatePostShot.
void LogicMgr::FinishShot()
{
    if (mBoard->mCharacterMgr != nullptr)
        mBoard->mCharacterMgr->SetYinYangEye(false);
    if (IsComputerTurn() && CurPowerCount(POWERUP_FLIPPERS) > 0 && mAIFlipperRelease >= 0)
        FlipperClick(false);
    mBoard->SetSlowMo(false, 250);
    // The shot's presses, lucky-spin results and ball tracks follow its start in the replay record.
    WriteClickTimes();
    FloatingTextMgr& texts = *mBoard->mFloatingTextMgr;
    // The extender leaves before any settlement, so the shot score stays open and grows with the
    // next shot. During fever it is passed over.
    if (mShotExtenderPending && !mFever)
    {
        texts.EraseText(mZidTextId);
        mZidTextId = 0;
        const Gun& gun = *mBoard->mGun.get();
        FloatingText* t = AddStandardText(LocText(GetAppServices(), 555, "Shot Extender!"), gun.mCenterX,
                                          gun.mCenterY + 60, -1);
        t->mDuration = 200;
        t->mBlinkTicks = 120;
        t->mVelY = 0;
        mShotExtenderPending = false;
        // A player at 0 gets a ball, because BeginShot will take one again. In a solo game a shot
        // score of 25000 or more earns one too.
        if (mBallsLeft[mCurPlayer] < 1 || (!mDuel && mShotScore >= 25000))
            IncNumBalls(1, 0, false);
        mCornerText = "ShotExtender";
        SetState(LOGIC_SHOTEXTENDER);
        return;
    }
    mBoard->mInterfaceMgr->DoFeverBlink();
    SetState(LOGIC_POSTSHOT);
    texts.EraseText(mZidTextId);
    mZidTextId = 0;
    texts.EraseText(mTurnTextId);
    mTurnTextId = 0;
    // A solo shot without zid points shows no lines. A duel shows them regardless, as a missed
    // goal has to announce its penalty.
    if ((mShotZidScore != 0 || mDuel) && !mFever)
        AddShotScoreTexts();

    mPegsGone = 0;
    for (const SmartPtr<PhysObj>& peg : mPegs)
        if (peg->mZidInfo->mHit || !peg->mVisible)
            ++mPegsGone;
    // Once the level is cleared, the remaining other pegs join the hit list and are removed
    // together with it.
    if (ClearedLevel(false))
    {
        for (const SmartPtr<PhysObj>& peg : mOtherPegs)
            mHitPegs.push_back(peg);
        mOtherPegs.clear();
    }
    if (mShotPegsHit > 0)
    {
        const int cleared = mShotPegsHit - static_cast<int>(mHitPegs.size());
        mRemovePegsStep = 0;
        if (!IsShotScorePenalty())
        {
            // The pegs moved over above can make the hit list longer than the shot's count: 10
            // hit, 4 still listed and 8 added give 10 - 12 = -2, which is raised to 0.
            mRemovePegsPending = std::max(cleared, 0);
            mRemovePegsTimer = 50;
        }
        else
        {
            mRemovePegsTimer = 25;
            mRemovePegsStep = cleared;
        }
    }
}

// The two score lines of the shot: the points per peg and the shot total (or the penalty).
void LogicMgr::AddShotScoreTexts()
{
    std::string line1;
    std::string line2;
    int delay = 0;
    if (IsShotScorePenalty())
    {
        line1 = LocText(GetAppServices(), 557, "No Orange");
        line2 = LocFormat(GetAppServices(), 558, "-25%");
        const TrophyInfo* trophy = mBoard->mTrophy;
        if (trophy != nullptr && trophy->mScorePenaltyForNoOrange != 0)
            line2 = StrFormat("%d%%", trophy->mScorePenaltyForNoOrange);
        // A negative update count holds the text back. SettleShotPenalty later replaces it with
        // -30 or 0, which lets the penalty lines appear.
        delay = -1000;
    }
    else
    {
        line1 = StrFormat(LocFormat(GetAppServices(), 556, "%s x Pegs\n").c_str(),
                          Narrow(CommaSeperate(mShotZidScore)).c_str());
    }
    const float x = static_cast<float>(BOARD_FLOATING_TEXT_POS_X);
    // The layout constants are in display pixels, while the board is 600 units high: on a display
    // 1200 high, pixel 200 becomes 100.
    const float y1 =
        static_cast<float>(BOARD_FLOATING_TEXT_POS_Y) * 600.0f / static_cast<float>(gPhysicalDisplayHeight);
    const float y2 = static_cast<float>(BOARD_FLOATING_TEXT_POS_Y + BOARD_FLOATING_TEXT_SCORE_OFFSET_Y) *
                     600.0f / static_cast<float>(gPhysicalDisplayHeight);
    FloatingText* t1 = AddStandardText(line1, x, y1, 8);
    FloatingText* t2 = AddStandardText(line2, x, y2, 16);
    for (FloatingText* t : {t1, t2})
    {
        t->mVelY = 0;
        t->mVAlign = -1;
        // Long enough to outlast the counting; FlyScoreTexts sets the real end.
        t->mDuration = 100000;
        t->mFadeInTicks = 20;
        t->mUpdateCnt = delay;
    }
    // Ids are kept instead of pointers, since a text may be gone by the time UpdatePostShot looks
    // it up and gets null.
    mZidTextId = t1->mId;
    mShotTotalTextId = t2->mId;
    AddStyleScoreText(
        static_cast<int>(x),
        static_cast<int>(static_cast<float>(BOARD_FLOATING_TEXT_POS_Y + BOARD_FLOATING_TEXT_SCORE_OFFSET_Y +
                                            BOARD_FLOATING_TEXT_STYLE_SCORE_OFFSET_Y) *
                         600.0f / static_cast<float>(gPhysicalDisplayHeight)));
}

// Decides whether a missed goal costs anything. One goal hit clears the shot; otherwise a duel
// applies the rule every time, and a solo game only in a challenge whose trophy sets a nonzero
// rate.
bool LogicMgr::IsShotScorePenalty() const
{
    if (mGoalHitThisShot)
        return false;
    if (mDuel)
        return true;
    const TrophyInfo* trophy = mBoard->mTrophy;
    return trophy != nullptr && mBoard->mGameMode == GAMEMODE_CHALLENGE &&
           trophy->mScorePenaltyForNoOrange != 0;
}

// Waits in turn for the fever text, the peg removal and the tripler, then settles the shot in one
// tick and leaves the state, so the score is added once.
void LogicMgr::UpdatePostShot()
{
    if (mFever && UpdateFeverScoreText())
        return;
    if (mRemovePegsTimer != 0)
        return;
    FloatingTextMgr& texts = *mBoard->mFloatingTextMgr;
    FloatingText* t1 = texts.GetTextById(mZidTextId);
    FloatingText* t2 = texts.GetTextById(mShotTotalTextId);
    FloatingText* t3 = texts.GetTextById(mStyleTextId);

    // In a duel the tripler needs a goal hit, so a penalized shot is not tripled.
    if (mTriplerPending && mTriplerTicks == 0 && (!mDuel || mGoalHitThisShot))
        mTriplerTicks = 1;
    // The count runs up to 125 and stays there, which keeps it from starting again. At 75 twice
    // the score is added on top: 1000 plus 2000 makes 3000. This needs the first score line to be
    // present.
    if (mTriplerTicks >= 1 && mTriplerTicks <= 124)
    {
        if (++mTriplerTicks == 75 && t1 != nullptr)
        {
            mBoard->mSoundMgr->AddSound(SOUND_AAH, 1);
            IncShotScore(2 * mShotScore);
            t1->SetText(LocText(GetAppServices(), 560, "Score Tripled!"));
            mBonusDisplayed = mShotScore;
            if (t2 != nullptr)
                t2->SetText(Narrow(CommaSeperate(mShotScore)));
        }
        return;
    }

    const bool penalty = IsShotScorePenalty();
    if (!penalty)
    {
        const TrophyInfo* trophy = mBoard->mTrophy;
        const bool noFreeBalls = trophy != nullptr && trophy->mNoFreeballs;
        // A solo shot that hit and scored nothing goes to the coin flip instead of being settled,
        // unless it already won a free ball or the trophy forbids them.
        if (mShotScore < 1 && mShotPegsHit == 0 && !mDuel && !mFreeBallThisShot && !noFreeBalls)
        {
            mBoard->mSoundMgr->AddSound(SOUND_COINSPIN, 1);
            mBoard->EndShot();
            mBoard->mInterfaceMgr->EndShot();
            mBoard->mEffectMgr->AddCoinFlip(325, 280, GetTotalMissIsFreeBall());
            mTotalMiss = true;
            SetState(LOGIC_TOTALMISS);
            return;
        }
    }
    else
    {
        SettleShotPenalty(t1, t2);
    }

    // Follows the penalty, so a penalized shot enters the statistics with 0.
    if (!mFever)
        mStats[mCurPlayer].CheckBestShot(mShotScore);
    else
        mStats[mCurPlayer].mBestFever = mShotScore;
    mLevelStyleScore += mShotStyleScore;
    IncScore(mShotScore + mShotStyleScore, false);
    if (mFever)
        mBoard->mEffectMgr->FinishFeverRainbow();
    FlyScoreTexts(t1, t2, t3);
    mBoard->EndShot();
    mBoard->mInterfaceMgr->EndShot();
    SetState(LOGIC_NEXTTURN);
}

// A shot that missed every goal zid where that costs: a quarter of the shooter's score (or the
// challenge's rate), rounded down to a multiple of 5; the shot itself scores nothing.
void LogicMgr::SettleShotPenalty(FloatingText* t1, FloatingText* t2)
{
    float rate = -static_cast<float>(kMissedGoalPenaltyPercent) / 100.0f;
    const TrophyInfo* trophy = mBoard->mTrophy;
    // The trophy's rate keeps its sign: a positive one adds to the score instead of taking from
    // it, with a different sound.
    if (trophy != nullptr && trophy->mScorePenaltyForNoOrange != 0)
        rate = static_cast<float>(trophy->mScorePenaltyForNoOrange) / 100.0f;
    if (t1 != nullptr)
    {
        const int delay = mShotPegsHit > 0 ? 30 : 0;
        t1->mUpdateCnt = -delay;
        if (t2 != nullptr)
            t2->mUpdateCnt = -delay;
        mBoard->mSoundMgr->AddSoundDelay(rate >= 0 ? SOUND_RAINBOW : SOUND_PENALTY, delay, 1);
    }
    mShotScore = 0;
    mShotStyleScore = 0;
    const double magnitude = static_cast<double>(mScore[mCurPlayer]) * std::fabs(static_cast<double>(rate));
    // Rounding works on the magnitude and the sign comes after, so a loss is rounded towards zero.
    // A score of 1234 at a rate of -0.25 gives 308.5, then 305, and so a change of -305.
    int change = 5 * static_cast<int>(std::floor(magnitude / 5.0));
    if (rate < 0)
        change = -change;
    if (change != 0)
        IncScore(change, false);
}

// Holds the texts, then sends them off the top on the player's side while they shrink. Without the
// total line nothing moves.
void LogicMgr::FlyScoreTexts(FloatingText* t1, FloatingText* t2, FloatingText* t3)
{
    if (t2 == nullptr)
        return;
    const int d1 = t1 != nullptr && t1->mUpdateCnt >= 1 ? t1->mUpdateCnt : 0;
    const int d2 = t2->mUpdateCnt >= 1 ? t2->mUpdateCnt : 0;
    const int hold = t3 != nullptr ? 130 : 100;
    const float toX = mCurPlayer == 0 ? 170.0f : 530.0f;
    t2->HoldPos(hold);
    t2->MoveTo(toX, -60, 10);
    t2->AddScale(1.0f, d2 + hold);
    t2->AddScale(0.5f, d2 + hold + 10);
    t2->mDuration = d2 + hold + 10;
    // Times the interface's score to the text's arrival. With no style line and an update count of
    // 40, the text ends at 150, so the delay is 110.
    mBoard->mInterfaceMgr->AddScoreUpdateDelay(t2->mDuration - t2->mUpdateCnt);
    if (t1 != nullptr)
        t1->mDuration = d1 + hold;
    if (t3 != nullptr)
    {
        t3->HoldPos(hold - 20);
        // The 20 ticks of lead-in make up for the shorter hold: 20 + 120 equals the 140 that the
        // total line gets when a style line is present, so both leave together.
        t3->mUpdateCnt = -20;
        t3->MoveTo(toX, -60, 10);
        t3->AddScale(1.0f, hold - 20);
        t3->AddScale(0.5f, hold - 10);
        t3->mDuration = hold - 10;
    }
}

void LogicMgr::UpdateTotalMiss()
{
    const Effect* coin = mBoard->mEffectMgr->GetEffectByType(EffectType::CoinFlip);
    // The coin counts as spinning while its size is 0 or more; a negative size or a missing effect
    // lets the result through.
    if (coin != nullptr && coin->mSize >= 0)
        return;
    if (GetTotalMissIsFreeBall())
    {
        mBoard->mSoundMgr->AddSound(SOUND_FREEBALL, 1);
        IncNumBalls(1, 0, false);
        SetState(LOGIC_NEXTTURN);
    }
    else
    {
        mBoard->mSoundMgr->AddSound(SOUND_COINSPIN_NO, 1);
        BeginTurn(true);
    }
}

// Gives the same answer to the coin animation and to UpdateTotalMiss, because the number was drawn
// in BeginShot and the ball count is changed only after the second call.
bool LogicMgr::GetTotalMissIsFreeBall() const
{
    const PlayerInfo* player = mBoard->mPosition.mCurPlayer;
    // A solo player who has not yet been shown the coin flip tip wins the flip without regard to
    // the drawn number.
    if (!mDuel && !mComputer[0] && player != nullptr && !player->IsTipSet(2))
        return true;
    // The limit is included: 0 to 60 wins, 61 of 100 values, and 0 to 80 when no ball is left.
    const int limit = mBallsLeft[mCurPlayer] < 1 ? 80 : 60;
    return mShotRand2 % 100 <= limit;
}

// Holds the next turn back until the interface's balls have settled, and in a duel for at least
// 150 ticks.
void LogicMgr::UpdatePostPostShot()
{
    if (mDuel && mStateTicks < 150)
        return;
    if (!mBoard->mInterfaceMgr->mBallsSettled)
        return;
    if (ClearedLevel(false))
        DoLevelDone();
    else
        BeginTurn(true);
}

void LogicMgr::UpdateShotExtender()
{
    if (mBoard->mInterfaceMgr->mBallsSettled)
        BeginTurn2();
}

// The replayed shot is over. An instant replay says so and blinks the bar's done button; a saved
// replay of one shot played from the replay list goes back to the list by itself, once the score
// has counted up and the level's ribbon has shown for a second.
void LogicMgr::UpdateReplayDone()
{
    Board& board = *mBoard;
    if (!board.mReplayMode)
    {
        if (mStateTicks != 140)
            return;
        FloatingText* text =
            AddStandardText(LocText(GetAppServices(), 717,
                                    "Instant Replay Finished!\nHit ^FF0101^Stop Button^oldclr^ to Return to "
                                    "Game.\nHit ^4B69EF^Play Button^oldclr^ to Watch Again."),
                            325, 160, 6);
        text->mVelY = 0;
        text->mColor = 0xFFFFFF;
        text->mFadeInTicks = 20;
        text->mDuration = 0;
        text->mLayer = 2;
        board.mReplayDialog->BlinkDoneButton();
        return;
    }
    if (mStateTicks != 100 || board.mSyncPoints.size() >= 2 || board.mPlayingReplayFile)
        return;
    const Effect* ribbon = board.mEffectMgr->GetEffectByType(EffectType::Ribbon);
    if (board.mInterfaceMgr->IsScoreAccurate() && (ribbon == nullptr || ribbon->mUpdateCnt >= 100))
        board.ShowReplayBrowser();
    else
        --mStateTicks;
}

void LogicMgr::UpdateLevelDone()
{
    if (mReplayRunning)
    {
        UpdateReplayDone();
        return;
    }
    InterfaceMgr& ui = *mBoard->mInterfaceMgr;
    if (mBoard->mGameMode == GAMEMODE_SCREENSAVER)
    {
        // The counter is held at 0 until the shown score has caught up, so the pause of 100 ticks
        // before the reset starts from there.
        if (!ui.IsScoreAccurate())
            mStateTicks = 0;
        else if (mStateTicks > 100)
            mBoard->Reset();
        return;
    }
    // A reward still on show keeps the counter at 0 and with it the dialog below.
    if (mEndRewardShowing && mStateTicks < 100)
        mStateTicks = 0;
    // The shown flag keeps the dialog and its sound from coming again on later ticks.
    if (mStateTicks > 100 && !mBoard->mEndLevelDialogShown && ui.IsScoreAccurate())
    {
        mBoard->ShowEndLevelDialog();
        int sound = SOUND_LEVELLOST;
        if (mDuel)
            sound = SOUND_LEVELDONE;
        else if (ClearedLevel(false))
            sound = SOUND_LEVELWON;
        else if (BeatLevel())
            sound = SOUND_LEVELDONE;
        mBoard->mSoundMgr->AddSound(sound, 1);
    }
}

} // namespace Veze
