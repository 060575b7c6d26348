// The player's input turned into aim and shots: touches aim the launcher at a point (with a
// correction for the ball's fall), the dial turns it by small steps, a press fires the loaded
// ball after the cocking delay. Recorded presses of a replay come back through the same calls.
#include "framework/util/MathUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/Ball.h"
#include "game/board/Gun.h"
#include "game/data/GamePosition.h"
#include "game/data/LevelProgress.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ScreenFlow.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// Degrees to either side of straight up that SetGunAngle shuts off: from 90 - 85.5 = 4.5 to 90 +
// 85.5 = 175.5.
constexpr float kAngleConstraint = 85.5f;
constexpr float kDegToRad = 3.1415927f / 180.0f;

// Both axes are scaled by the height, which keeps the proportions. Multiplying before the integer
// division saves precision: 301 on a display 1200 high gives 150.
int ToBoard(int screen)
{
    return screen * 600 / gPhysicalDisplayHeight;
}

// Whether a ribbon or the badge of the level's end has come into view (its delay is over).
bool AnyRewardShown(EffectMgr& effects)
{
    std::vector<Effect*> rewards;
    effects.GetEffectsByType(rewards, EffectType::Ribbon);
    effects.GetEffectsByType(rewards, EffectType::MasterBadge);
    // With no reward in the list the answer is false, which DismissEndReward treats like a reward
    // not yet seen.
    return std::any_of(rewards.begin(), rewards.end(),
                       [](const Effect* reward) { return reward->mUpdateCnt >= 0; });
}

} // namespace

// In degrees: MouseWheel converts the step to radians when it adds it to the aim.
float GetBaseMouseWheelMove()
{
    return 0.1f;
}

// Only notes the point and raises mAimChanged; UpdateGun works out the angle later, so several
// moves between two updates cost one calculation. The high mHitDirChange keeps the next wheel step
// from using the fine setting.
bool LogicMgr::MouseMove(int x, int y)
{
    if (mState != LOGIC_NONE && mWheelHoldOff == 0 && !IsComputerTurn())
    {
        mAimX = ToBoard(x);
        mAimY = ToBoard(y);
        mWheelStep = GetBaseMouseWheelMove();
        mBoard->mGun->mHitDirChange = 1000.0f;
        mAimChanged = true;
    }
    return true;
}

// Unlike MouseMove it ignores a drag that stays on the same board point, so a resting finger
// doesn't replace an angle set by the wheel with one worked out afresh.
bool LogicMgr::MouseDrag(int x, int y)
{
    const int bx = ToBoard(x);
    const int by = ToBoard(y);
    if (mWheelHoldOff == 0 && !IsComputerTurn() && (bx != mAimX || by != mAimY))
    {
        mAimX = bx;
        mAimY = by;
        mWheelStep = GetBaseMouseWheelMove();
        mBoard->mGun->mHitDirChange = 1000.0f;
        mAimChanged = true;
    }
    return true;
}

// The aim from the aim point: the straight angle, corrected for the fall of the ball, then
// refined by trying 20 nearby angles against the ballistic path from the muzzle.
void LogicMgr::CalcGunAngle(bool apply)
{
    // From the press until the ball is away the aim is frozen, so moving during the cocking delay
    // can't turn the shot.
    if (mState == LOGIC_ZENSHOT || mFiring)
        return;
    mAimChanged = false;
    Gun* gun = mBoard->mGun.get();
    if (gun == nullptr)
    {
        mAimAngle = 0;
        return;
    }
    const float gx = gun->mCenterX;
    const float gy = gun->mCenterY;
    const float tx = static_cast<float>(mAimX - mBoard->mPlayRect.mX);
    const float ty = static_cast<float>(mAimY - mBoard->mPlayRect.mY);
    // Screen y grows downwards, so gy - ty makes angles above the launcher positive: right is 0
    // and straight down is -90 degrees.
    float a = std::atan2(gy - ty, tx - gx);
    const float dx = tx - gx;
    const float dy = ty - gy;
    // Grows with the squared distance and with the angle away from straight down, where it is 0. A
    // target 300 to the right and 400 below gives 0.64 * 250000 * 1.3e-6, about 0.21 radians. The
    // sign is turned for the left side, so the aim is raised on both sides.
    float c = std::fabs(std::atan2(dx, dy)) * (dx * dx + dy * dy) * 1.3e-6f;
    c = std::min(c, 1.0f);
    if (dx < 0)
        c = -c;
    a += c;

    // The muzzle as it lies at angle 0. Each candidate turns this point about the launcher's
    // centre, since the ball starts from a different place at every angle.
    const float reach = gun->mBallOffset + gun->mBarrelOffset + Ball::mDefRadius;
    const float mx = gx + reach;
    const float my = gy + 1;
    if (std::hypot(tx - mx, ty - my) >= reach + 10)
    {
        const float v = gun->mSpeed;
        const float g = PhysObj::mGravity;
        float best = a;
        float bestErr = 1e6f;
        // Tries from 0.10 radians below the estimate to 0.09 above it.
        for (int k = -10; k <= 9; ++k)
        {
            const float theta = a + 0.01f * static_cast<float>(k);
            float rx = mx;
            float ry = my;
            RotateXY(rx, ry, gx, gy, theta);
            const float ex = tx - rx;
            const float ey = ty - ry;
            float err = 0;
            // Close to vertical the flight time can't be found from the horizontal distance, as
            // the divisor nears 0. Such an angle counts only for a target exactly in line.
            if (std::fabs(std::cos(theta)) < 0.001f)
            {
                err = ex == 0 ? 0 : 1e6f;
            }
            else
            {
                // t is the time to reach the target's column and err is the vertical miss at that
                // moment. A negative t means the ball flies the other way, so the angle gets the
                // error that rules it out. For example, 200 across at 5 per tick takes 40 ticks,
                // in which a gravity of 0.05 adds a fall of 40.
                const float t = ex / (v * std::cos(theta));
                err = t < 0 ? 1e6f : std::fabs((-v * t * std::sin(theta) + g * t * t / 2) - ey);
            }
            if (err < bestErr)
            {
                bestErr = err;
                best = theta;
            }
        }
        // If no candidate reaches the target's column, the corrected estimate stands.
        if (bestErr < 1e6f)
            a = best;
    }
    SetGunAngle(a);
    // Without apply only mAimAngle changes. UpdateGun calls it that way because it turns the gun
    // itself a few steps later.
    if (apply)
        gun->SetAngle(mAimAngle, false);
}

// Keeps the launcher from pointing upwards. An angle inside the blocked arc goes to the edge on
// its own side: 60 degrees becomes 4.5 and 120 becomes 175.5.
void LogicMgr::SetGunAngle(float radians)
{
    mAimAngle = GetCanonicalAngleRad(radians);
    const float low = (90.0f - kAngleConstraint) * kDegToRad;
    const float high = (90.0f + kAngleConstraint) * kDegToRad;
    if (mAimAngle > low && mAimAngle < high)
        mAimAngle = mAimAngle <= 90.0f * kDegToRad ? low : high;
}

bool LogicMgr::KeyChar(wchar_t)
{
    return false;
}

bool LogicMgr::KeyDown(KeyCode)
{
    return false;
}

bool LogicMgr::MouseWheel(float amount)
{
    if (mState != LOGIC_AIMING || IsComputerTurn())
        return true;
    Gun& gun = *mBoard->mGun.get();
    float step = GetBaseMouseWheelMove();
    // With the guide on, single notches adapt to how far the last turn swung the direction after
    // the hit. A previous step of 0.1 and a change of 0.1 give 0.02 degrees; a change of 0.01
    // would give 0.2 and is held to 0.1.
    if (gun.mDoBouncyGuide && gun.mHitDirChange <= 1 && std::fabs(amount) <= 1)
        step = ClampRange(mWheelStep * 0.02f / gun.mHitDirChange, 0.01f, 0.1f);
    mWheelStep = step;
    SetGunAngle(mAimAngle + amount * step * 0.017453292f);
    // While this is above 0, MouseMove and MouseDrag ignore the pointer, so a slight movement
    // can't undo the aim just set by the wheel.
    mWheelHoldOff = 30;
    gun.mMeasureHitDir = true;
    return true;
}

bool LogicMgr::WantTapsAnywhere() const
{
    if (mEndRewardShowing)
        return true;
    // During a shot a tap does something wherever it lands if it raises the flippers or cuts the
    // slow motion short.
    if (mState == LOGIC_SHOT)
        return CurPowerCount(POWERUP_FLIPPERS) > 0 || (mBoard->mSlowMo && !mBoard->mZoomedIn);
    return false;
}

// Records only during a shot, and not while a replay runs, which would add its own presses to the
// list. Calls from the rules are booked one tick earlier, so tick 41 is stored as 40. Callers
// compare the list's size before and after to learn whether an entry was made.
void LogicMgr::RecordClick(bool release, int clickCount, bool fromRules)
{
    if (mState == LOGIC_SHOT && !mReplayRunning)
        mClicks.push_back({mStateTicks - (fromRules ? 1 : 0), release, clickCount < 0});
}

// The press is recorded before it is decided whether it counts, and the entry is taken back where
// it is refused. Firing is only requested here; UpdateGun carries it out.
bool LogicMgr::MouseDown(int x, int y, int clickCount, bool fromReplay, bool fromRules)
{
    mAimX = ToBoard(x);
    mAimY = ToBoard(y);
    // Comes before the recording, so these presses refresh the corner display and leave no entry.
    if (clickCount < 0 && mState != LOGIC_INITLEVEL)
    {
        CalcCornerDisplay();
        return false;
    }
    // A replay swallows the player's own presses. The recorded ones count as coming from the
    // rules, which lets them through on the computer's turn.
    if (mReplayRunning)
    {
        if (!fromReplay)
            return true;
        fromRules = true;
    }
    // DismissEndReward sets the clock to 100, so a second tap no longer passes this test.
    if (mState == LOGIC_LEVELDONE && mEndRewardShowing && mStateTicks <= 99)
    {
        DismissEndReward();
        return true;
    }
    const size_t before = mClicks.size();
    RecordClick(false, clickCount, fromRules);
    const bool recorded = mClicks.size() != before;
    // Takes back only an entry made by this call; popping without the check could remove an
    // earlier press that did count.
    auto dropClick = [&]
    {
        if (recorded)
            mClicks.pop_back();
    };
    if (clickCount > 0)
    {
        if (mState == LOGIC_AIMING && !IsComputerTurn())
        {
            // A press while the launcher is still loading is used up without effect, not saved for
            // later.
            if (mGunLoadState == 0)
            {
                mFireRequest = true;
                mBoard->mReplayButtonState = 0;
            }
            return true;
        }
        if (mState == LOGIC_SHOT && mBoard->mSlowMo)
        {
            // Shortens the rest of the slow motion to one tick, where a hold of 0 stays 0, and
            // disarms the long slow motion that DoFever would start. A replayed press changes
            // neither.
            if (!mReplayRunning)
            {
                mFeverCheckArmed = false;
                if (mBoard->mSlowMoHoldTicks != 0)
                    mBoard->mSlowMoHoldTicks = 1;
            }
        }
        else if (mState == LOGIC_SHOT)
        {
            // The player can't act on the computer's turn, so the entry just made is withdrawn as
            // well.
            if (IsComputerTurn() && !fromRules)
            {
                dropClick();
                return true;
            }
        }
        else
        {
            dropClick();
            SpeedTransition();
            return true;
        }
        if (mFlipperTipPending)
        {
            mFlipperTipPending = false;
            PlayerInfo* player = mBoard->mPosition.mCurPlayer;
            // The counter stops at 100 and a replayed press doesn't add to it.
            if (!mReplayRunning && player != nullptr && player->mFlipperHintCount < 100)
            {
                ++player->mFlipperHintCount;
                player->mDirty = true;
            }
        }
        // Remembered so that MouseUp lowers the flippers only after a press that got this far. The
        // powers are then tried in order: with flippers and a time bomb both in hand, the press
        // raises the flippers and leaves the bomb.
        mFireHeld = true;
        if (CurPowerCount(POWERUP_FLIPPERS) > 0)
            FlipperClick(true);
        else if (mState == LOGIC_SHOT && CurPowerCount(POWERUP_TIMEBOMB) > 0)
            DoTimeBomb();
        else if (mState == LOGIC_SHOT && mBoard->mProgress.GetMaxLevel() == 0 && !mFever && !mBoard->mSlowMo)
        {
            // A new player pressing again during the shot: every press is refused aloud, the
            // hint shows unless the turn's text still does.
            if (mBoard->mFloatingTextMgr->GetTextById(mTurnTextId) == nullptr)
            {
                const Gun& gun = *mBoard->mGun.get();
                FloatingText* t =
                    AddStandardText(LocText(GetAppServices(), 554,
                                            "You can only fire ^00FF00^one ball^oldclr^ at a time!^oldclr^"),
                                    gun.mCenterX, gun.mCenterY + 130, -1);
                t->mColor = 0xFFFFFF;
                t->mVelY = 0;
                t->mDuration = 200;
                t->mFadeInTicks = 10;
                t->mFadeOutTicks = 30;
                t->mBackShade = true;
                // Keeping the id lets the next press find the hint still showing, so a second one
                // isn't laid over it.
                mTurnTextId = t->mId;
            }
            mBoard->mSoundMgr->AddSound(SOUND_COINSPIN_NO, 5);
        }
    }
    return true;
}

// The counterpart of MouseDown: the release is recorded first, and taken back if it came from the
// player during the computer's turn.
bool LogicMgr::MouseUp(int, int, int clickCount, bool fromRules)
{
    if (mReplayRunning)
        fromRules = true;
    const size_t before = mClicks.size();
    RecordClick(true, clickCount, fromRules);
    // Saved before the flag is cleared, or the flipper test below could not tell that a press came
    // before.
    const bool wasHeld = mFireHeld;
    if (clickCount > 0)
        mFireHeld = false;
    if (!IsComputerTurn() || fromRules)
    {
        if (CurPowerCount(POWERUP_FLIPPERS) > 0 && clickCount > 0 && wasHeld)
            FlipperClick(false);
        CalcCornerDisplay();
    }
    else if (mClicks.size() != before)
    {
        mClicks.pop_back();
    }
    return true;
}

// Brings the level's opening straight to its final state; in any other state a call does nothing,
// so MouseDown can call it freely.
void LogicMgr::SpeedTransition()
{
    if (mState != LOGIC_INITLEVEL)
        return;
    mIntroSkipped = true;
    mBoard->mInterfaceMgr->SettleDown();
    mBoard->mInterfaceMgr->SetNumBalls(mBallsLeft[mCurPlayer]);
    // A peg without collision stays as it is, since showing it would put a peg on the board that
    // balls pass through.
    for (const SmartPtr<PhysObj>& peg : mPegs)
        if (peg->mCollidable)
        {
            peg->mVisible = true;
            peg->mZidInfo->mFlashKind = 0;
        }
    FloatingTextMgr& texts = *mBoard->mFloatingTextMgr;
    // The ids are set to 0 along with the erasing, as 0 stands for "no text" where they are looked
    // up later.
    for (int* id : {&mTurnTextId, &mShotTotalTextId, &mStyleTextId, &mZidTextId})
    {
        texts.EraseText(*id);
        *id = 0;
    }
}

// The order matters: take over a new aim, turn the gun, look for the lightning's target from the
// new angle, then run the cocking delay and fire.
void LogicMgr::UpdateGun()
{
    Gun* gun = mBoard->mGun.get();
    if (gun == nullptr)
        return;
    // The flag is cleared even while a dialog is up, so a movement made then is dropped and
    // doesn't turn the launcher once the dialog closes.
    if (mAimChanged && !mReplayRunning)
    {
        mAimChanged = false;
        if (!mBoard->mEndLevelDialogShown && !mBoard->mDialogUp)
            CalcGunAngle(false);
    }
    const float before = gun->mAngle;
    const bool turned = gun->SetAngle(mAimAngle, false);
    if (turned && gun->mBall != nullptr && CurPowerCount(POWERUP_FIREBALL) > 0 && mState == LOGIC_AIMING)
    {
        // A turn of less than 3 degrees in one update leaves an ember on every 10th tick, a faster
        // one on every 5th.
        const int every = std::fabs(CalcAngleDiff(before, mAimAngle)) < DegToRad(3) ? 10 : 5;
        if (mStateTicks % every == 0)
        {
            Effect* ember = mBoard->mEffectMgr->AddEffect(EffectType::FireballEmber, gun->mBall->mX,
                                                          gun->mBall->mY, -1, false);
            ember->mDuration = 100;
            ember->mGravity = PhysObj::mGravity / 2;
        }
    }
    mLightningTarget =
        gun->mBall != nullptr && gun->mBall->mElectrified ? gun->TryFindCollisionZid() : nullptr;

    // Presses during the delay are thrown away, so hammering the button doesn't queue up a second
    // shot.
    if (mCockTicks > 0)
    {
        --mCockTicks;
        mFireRequest = false;
    }
    else if (mFireRequest)
    {
        mFireRequest = false;
        // From here CalcGunAngle leaves the aim alone until FireLoadedBall clears the flag.
        mFiring = true;
        WidgetManager* manager = mBoard->mWidgetManager;
        mFireTouchX = manager != nullptr ? manager->mLastMouseX : 0;
        mFireTouchY = manager != nullptr ? manager->mLastMouseY : 0;
        mBoard->mSoundMgr->AddSound(SOUND_CANNONCOCK, 1);
        // The return starts the delay: the next eight updates count it down, and the eighth
        // reaches 0 and may fire at once. A zen ball skips this and can go on in the same update.
        if (CurPowerCount(POWERUP_ZENBALL) == 0)
        {
            mCockTicks = 8;
            mStealthHelperShot = CheckDoStealthHelperShot();
            return;
        }
    }
    // If the gun can't fire yet or the tick is skipped, mFiring stays set and the next update
    // tries again.
    if (mCockTicks == 0 && mFiring && gun->CanFire() && !mBoard->mSlowMoSkipTick && mState != LOGIC_ZENSHOT)
        FireLoadedBall();
}

void LogicMgr::FireLoadedBall()
{
    Gun& gun = *mBoard->mGun.get();
    mTapHint = gun.NeedDrawMouseClick();
    // With a zen ball no ball leaves yet: the state changes, the guide is switched on and brought
    // to the current aim, and mFiring stays set. UpdateGun doesn't call this again while that
    // state lasts.
    if (CurPowerCount(POWERUP_ZENBALL) > 0)
    {
        SetState(LOGIC_ZENSHOT);
        gun.SetDoBouncyGuide(true);
        gun.mZenShot = true;
        gun.SetAngle(mAimAngle, true);
        gun.UpdateBouncyGuide();
        return;
    }
    mFiring = false;
    mFireRequest = false;
    mCockTicks = 0;
    // The ball joins the board before BeginShot, so the shot starts with it already in play.
    const SmartPtr<Ball> ball = gun.Fire(true);
    mBoard->AddObj(ball.get());
    BeginShot(true);
    if (mStealthHelperShot)
        gun.SetAngle(mAimAngle, true);
    mZenAngle = 0;
    mBoard->mSoundMgr->AddSound(ball->mFireball || ball->mElectrified ? SOUND_FIREBALLSHOT : SOUND_CANNONSHOT,
                                1);
    mBoard->mEffectMgr->AddCannonBlast(ball->mX, ball->mY, mAimAngle);
}

// The tap on the level's ribbons or badge: they fly off (a ribbon leaves its small ribbons in the
// interface), the prompt goes with them, and the page the reward leads to opens: the story of new
// trophies or of a new rank, or after a won challenge the challenges. A reward the player has seen
// keeps the chimes still to come; one sent off before it showed takes them with it.
void LogicMgr::DismissEndReward()
{
    // Moves past the 99 ticks in which MouseDown accepts the tap, so the same reward can't be sent
    // off twice.
    mStateTicks = 100;
    mBoard->mFloatingTextMgr->EraseText(mTurnTextId);
    mTurnTextId = 0;
    EffectMgr& effects = *mBoard->mEffectMgr;
    if (!AnyRewardShown(effects))
    {
        mBoard->mSoundMgr->DropPendingSound(SOUND_TING);
        mBoard->mSoundMgr->DropPendingSound(SOUND_APPLAUSE);
    }
    ScreenFlow& flow = mBoard->mFlow;
    const PlayerInfo* player = mBoard->mPosition.mCurPlayer;
    // The edition's adventure won for the first time: its ending follows the results instead.
    const bool firstAdventureWin =
        player != nullptr && player->JustBeatAdventure() && player->GetmAdventureWinCount() == 1;
    // The results dialog may not exist yet; then no story is taken to follow.
    const bool storyFollows = mBoard->mEndLevelDialog != nullptr && mBoard->mEndLevelDialog->StoryFollows();
    // Every ribbon goes, in both editions: beside a cleared ribbon, the aced one flies off from its
    // corner. The results wait for the score to finish counting, so the field can still show for
    // a while after the tap, and a ribbon left behind would rest on it until they come. True when
    // there was one.
    auto sendOffRibbons = [&effects]
    {
        std::vector<Effect*> ribbons;
        effects.GetEffectsByType(ribbons, EffectType::Ribbon);
        // The aced ribbon gets the different flight only beside a second one; alone it goes like
        // any other.
        for (Effect* ribbon : ribbons)
            effects.SendOffReward(ribbon, ribbons.size() == 2 && ribbon->mVariant == 1);
        return !ribbons.empty();
    };

    if (gGameLevelPack == 1)
    {
        // sendOffRibbons stands first in the condition because it does the work: placed after a
        // test that fails, it would be skipped and the ribbons would stay.
        if (sendOffRibbons() && !(mBoard->mGameMode == GAMEMODE_ADVENTURE_VOVOZE && firstAdventureWin) &&
            storyFollows)
            flow.ShowStoryScreen(StoryOpening::Ending);
        if (Effect* badge = effects.GetEffectByType(EffectType::MasterBadge))
        {
            effects.SendOffReward(badge, false);
            if (storyFollows)
                flow.ShowStoryScreen(StoryOpening::Ending);
            else
                flow.ShowTrophyScreen(false);
        }
        return;
    }

    // On the first adventure win the condition stops before TryShowNewTrophy is called, so no
    // trophy page opens ahead of the ending.
    if (!(mBoard->mGameMode == GAMEMODE_ADVENTURE && firstAdventureWin) && flow.TryShowNewTrophy())
        return;
    // The result isn't needed here: in this branch only the badge opens a page.
    sendOffRibbons();
    if (Effect* badge = effects.GetEffectByType(EffectType::MasterBadge))
    {
        effects.SendOffReward(badge, false);
        flow.ShowTrophyScreen(false);
    }
}

} // namespace Veze
