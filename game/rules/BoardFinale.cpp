// The play field's side of the finale: slow motion with its time accumulator and glide, the
// look-ahead that spots the deciding hit a few steps early, and the zoom onto the ball (also the
// player's own double-tap zoom while aiming).
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/VezeMatrix3.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/board/Ball.h"
#include "game/board/CollisionMgr.h"
#include "game/board/ZidInfo.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/GameUtil.h"
#include "game/kit/MarqueeWidget.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <vector>

namespace Veze
{

// Times the end of a shot by skipping ticks, running a probe ball ahead of the real one and
// driving a zoom factor kept between 0 and 1. UpdateSlowMo decides per tick whether the game
// advances, and CheckForFever tells whether a deciding peg is about to be touched. UpdateZoom
// reads the slow-motion state to grow, hold or shrink the factor. DoZoom turns that factor into a
// drawing transform.
void Board::UpdateSlowMo()
{
    if (!mSlowMo)
    {
        mSlowMoSkipTick = false;
        return;
    }
    // Speeds are thousandths of normal. At 250 three ticks are skipped and the fourth runs; at 300
    // the fourth reaches 1200 and carries 200 over, so no time is lost.
    mSlowMoAccum += mSlowMoSpeed;
    mSlowMoSkipTick = mSlowMoAccum < 1000;
    if (!mSlowMoSkipTick)
        mSlowMoAccum %= 1000;

    // The speed-up begins in the very tick the hold runs out.
    if (!mSlowMoEnding && mSlowMoHoldTicks > 0 && --mSlowMoHoldTicks == 0)
        mSlowMoEnding = true;
    if (mSlowMoEnding)
    {
        mSlowMoSpeed += 20;
        // The window is as wide as the step of 20, so a ramp from below passes through it in one
        // tick, for example at 910 when starting from 250. That keeps the miss from being declared
        // twice.
        if (mSlowMoSpeed >= 900 && mSlowMoSpeed <= 919 && mLogicMgr->mFeverCheckArmed)
            mLogicMgr->DoFeverMissed();
        if (mSlowMoSpeed >= 1000)
        {
            SetSlowMo(false, 250);
            // Slow motion has just been ended, so the glide below must not alter the speed in the
            // same tick.
            return;
        }
    }

    // A target of 0 means no glide. Each branch clamps to the target when a step overshoots it,
    // then clears it.
    if (mSlowMoTargetSpeed != 0)
    {
        if (mSlowMoSpeed > mSlowMoTargetSpeed)
        {
            mSlowMoSpeed -= mSlowMoSpeedStep;
            if (mSlowMoSpeed <= mSlowMoTargetSpeed)
            {
                mSlowMoSpeed = mSlowMoTargetSpeed;
                mSlowMoTargetSpeed = 0;
            }
        }
        else
        {
            mSlowMoSpeed += mSlowMoSpeedStep;
            if (mSlowMoSpeed >= mSlowMoTargetSpeed)
            {
                mSlowMoSpeed = mSlowMoTargetSpeed;
                mSlowMoTargetSpeed = 0;
            }
            if (mSlowMoSpeed >= 1000)
                SetSlowMo(false, 250);
        }
    }
}

// ---- the look-ahead

bool Board::IsFeverCheckArmed() const
{
    const LogicMgr& logic = *mLogicMgr;
    if (!logic.mFeverCheckArmed)
        return false;
    const PowerupType power = logic.mPowerType[logic.mCurPlayer];
    // For the space blast this only counts pegs; whether they lie close enough is measured in
    // CheckExploderForFever.
    return logic.GetGoalPegsLeft() == 1 ||
           (power == POWERUP_FLOWERPOWER && logic.mClearAllPegs && logic.mGoalPegs.size() == 1 &&
            logic.mOtherPegs.size() == 1) ||
           (power == POWERUP_SPACEBLAST && logic.GetGoalPegsLeft() < 6);
}

bool Board::CheckForFever(Ball* ball)
{
    const LogicMgr& logic = *mLogicMgr;
    // Stays null while several goal pegs remain, as then no single one decides.
    PhysObj* deciding = logic.GetGoalPegsLeft() == 1 ? logic.GetRemainingGoalZid() : nullptr;

    std::vector<PhysObj*> powers;
    const PowerupType power = logic.mPowerType[logic.mCurPlayer];
    const bool flowerDecides =
        power == POWERUP_FLOWERPOWER &&
        (logic.mClearAllPegs ? logic.mGoalPegs.size() == 1 && logic.mOtherPegs.size() < 2
                             : logic.GetGoalPegsLeft() == 1);
    if (power == POWERUP_SPACEBLAST || flowerDecides)
    {
        for (const SmartPtr<PhysObj>& peg : logic.mOtherPegs)
        {
            if (powers.size() >= 2)
                break;
            ZidInfo* zid = peg->mZidInfo.get();
            if (zid == nullptr || zid->mType != ZID_POWERUP || zid->mHit)
                continue;
            // A blast peg counts only if its explosion would reach what is left.
            if (power == POWERUP_SPACEBLAST && !CheckExploderForFever(peg.get()))
                continue;
            powers.push_back(peg.get());
        }
    }
    if (deciding == nullptr && powers.empty())
        return false;

    // The probe copies the ball's place, size and speed, so looking ahead never moves the real
    // ball.
    SmartPtr<Ball> probe = new Ball(false);
    probe->mRealBall = false;
    probe->SetPos(ball->mX, ball->mY);
    probe->SetRadius(ball->mRadius);
    probe->SetVelocity(ball->mVelX, ball->mVelY);
    PhysObj::mNotifyCollisionFunc = nullptr;
    mCollisionMgr->mIgnorePegs = ball->mFireball;
    mCollisionMgr->BeginUpdateOneBall(probe.get());
    const float floor = static_cast<float>(mPlayRect.mHeight + 20);
    bool hit = false;
    for (int step = 0; step < 4 && !hit; ++step)
    {
        probe->Update();
        mCollisionMgr->UpdateOneBall(probe.get(), nullptr);
        // A break and not a return, so that the peg flag set on the shared collision manager is
        // still reset below.
        if (probe->mY > floor)
            break;
        if (deciding != nullptr && probe->CheckCollision(deciding, 1.0f, 10.0f))
            hit = true;
        for (size_t i = 0; i < powers.size() && !hit; ++i)
            hit = probe->CheckCollision(powers[i], 1.0f, 10.0f);
    }
    mCollisionMgr->mIgnorePegs = false;
    PhysObj::mNotifyCollisionFunc = nullptr;
    return hit;
}

// True when every peg that still matters lies within reach of a blast at this peg; an empty list
// also gives true.
bool Board::CheckExploderForFever(PhysObj* zid)
{
    const LogicMgr& logic = *mLogicMgr;
    const float x = zid->GetXPos();
    const float y = zid->GetYPos();
    const auto inReach = [&](const SmartPtr<PhysObj>& peg)
    {
        // Pegs already hit or invisible cannot hold the blast back.
        if (peg->mZidInfo == nullptr || peg->mZidInfo->mHit || !peg->mVisible)
            return true;
        const float dx = peg->GetXPos() - x;
        const float dy = peg->GetYPos() - y;
        // Squared distance against a radius of 100: offsets of 60 and 80 give exactly 10000 and
        // still count.
        return dx * dx + dy * dy <= 10000.0f;
    };
    if (logic.mClearAllPegs)
        return std::all_of(logic.mPegs.begin(), logic.mPegs.end(), inReach);
    return std::all_of(logic.mGoalPegs.begin(), logic.mGoalPegs.end(), inReach);
}

// ---- the zoom

void Board::BeginGorvelZoom()
{
    if (mZoomedIn)
        return;
    mZoomedIn = true;
    // Touches arrive in display pixels, while the centre is kept in 600-high units.
    mZoomX = static_cast<float>(mZoomTouchX) * 600.0f / static_cast<float>(gPhysicalDisplayHeight);
    mZoomY = static_cast<float>(mZoomTouchY) * 600.0f / static_cast<float>(gPhysicalDisplayHeight);
    // A centre low on the board is pushed down once here, not again on every tick.
    if (mZoomY > 400)
        mZoomY = std::min(mZoomY + (mZoomY - 400), 610.0f);
    mZoomSlow = false;
    mZoomAwaitsUpdate = true;
    PlayerInfo* player = mPosition.mCurPlayer;
    mZoomTipShown = player != nullptr && player->SetTip(12);
}

void Board::EndGorvelZoom()
{
    // From the next UpdateZoom on, the centre follows the first ball again, if there is one.
    mZoomedIn = false;
}

void Board::UpdateZoom()
{
    if (!mZoomedIn && !mBalls.empty())
    {
        const Ball& first = *mBalls.front().get();
        // Ball positions are relative to the play field, so its offset is added. The centre is
        // computed afresh each tick, which keeps the push below from adding up.
        mZoomX = first.mX + static_cast<float>(mPlayRect.mX);
        mZoomY = first.mY + static_cast<float>(mPlayRect.mY);
        if (mZoomY > 400)
            mZoomY = std::min(mZoomY + (mZoomY - 400), 610.0f);
    }

    if (mSlowMo && mFeverZoom)
    {
        if (mBalls.size() > 1)
        {
            // With several balls there is no single one to follow, so the zoom-in is given up and
            // the factor shrinks from the next tick.
            mFeverZoom = false;
        }
        else
        {
            // The fast step fills the zoom in 17 ticks, the slow one in about 50.
            mZoom += mZoomSlow ? 0.02f : 0.06f;
            if (mZoom >= 1.0f)
            {
                mZoom = 1.0f;
                mZoomHoldTicks = 10;
                mFeverZoom = false;
            }
        }
    }
    else if (mZoom > 0)
    {
        if (!mSlowMo)
        {
            mZoomHoldTicks = 0;
            mZoom -= 0.01f;
        }
        else if (mZoomHoldTicks >= 0)
        {
            --mZoomHoldTicks;
        }
        else
        {
            // During the fever the zoom fades slowest, taking over 300 ticks from full.
            mZoom -= mLogicMgr->mFever ? 0.003f : (mZoomSlow ? 0.01f : 0.06f);
        }
        mZoom = std::max(mZoom, 0.0f);
    }

    const int before = mZoomUiTicks;
    // While zooming in any magnification counts, but on the way out the counter already falls from
    // 0.1 downwards.
    if (mZoomEnabled && (mZoom > 0.1f || (mZoom > 0 && mFeverZoom)))
    {
        mOptionsButton->mMouseVisible = false;
        mZoomUiTicks = std::min(mZoomUiTicks + 1, 20);
    }
    else
    {
        mZoomUiTicks = std::max(mZoomUiTicks - 1, 0);
        // Also after a zoom dropped at once (a wrap-around), which leaves the counter at 0.
        if (mZoomUiTicks == 0)
            mOptionsButton->mMouseVisible = true;
    }
    // The replay bar is placed again only on ticks where the counter moved.
    if (mZoomUiTicks != before && IsReplayBarVisible())
        PositionReplayDialog();
    mZoomAwaitsUpdate = false;
}

// The score pods stay where they are while the field and the frames around it are magnified:
// they are hidden for as long as the board draws zoomed.
void Board::ShowScorePods(bool shown)
{
    for (MarqueeWidget* pod : {mLeftMarquee, mRightMarquee})
        if (pod != nullptr)
            pod->SetVisible(shown);
}

bool Board::DoZoom(Graphics*)
{
    if (mZoom <= 0 || !mZoomEnabled)
    {
        ZidInfo::mFullSized = false;
        ShowScorePods(true);
        return false;
    }
    ShowScorePods(false);
    // Back from 600-high units to display pixels, with the board's own horizontal offset.
    const float cx = mZoomX * static_cast<float>(gPhysicalDisplayHeight) / 600.0f + static_cast<float>(mX);
    const float cy = mZoomY * static_cast<float>(gPhysicalDisplayHeight) / 600.0f;
    VezeTransform2D m;
    // Shifting the centre to the origin and back keeps it fixed on screen: at full zoom a point 10
    // pixels away is drawn 20 away.
    m.Translate(-cx, -cy);
    m.Scale(1 + mZoom, 1 + mZoom);
    m.Translate(cx, cy);
    Graphics::PushTransform(m, true);
    ZidInfo::mFullSized = true;
    // True tells the caller that a transform was left on the stack and has to be popped.
    return true;
}

void Board::ClearZoom()
{
    mZoom = 0;
    mZoomHoldTicks = 0;
    mZoomUiTicks = 0;
    // Needed here because UpdateZoom moves the bar only when it sees the counter change, and this
    // reset happens outside it.
    PositionReplayDialog();
}

} // namespace Veze
