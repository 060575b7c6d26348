// The ball tube: the balls left as a stack in a glass tube, resting on a spring. Balls drop in at
// the top or slide in at the bottom; reloading the launcher presses a plunger under the stack and
// shoots the top ball up and out.
//
// Ball i reacts only to ball i-1 as it was already moved in the same tick, from the bottom up, so
// a falling ball stops on the stack in one tick and hands part of its speed down.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// Positions are in board units on a screen 600 high, with y growing downward. 410 is the bottom
// ball's rest height with no spring, drop offset or dip; a spring level of 3 lowers it to 419.
constexpr int kBaseBottom = 410;
constexpr int kSpringPerBall = 3;
constexpr float kGravity = 0.15f;
constexpr float kBounce = -0.35f;
constexpr float kTransfer = 0.375f;
constexpr int kLaunchTick = 20;
constexpr int kLatestRelease = 60;
constexpr float kReleaseY = 130;
constexpr float kEntryY = 100;

} // namespace

// Converts board units to physical pixels and truncates: at a display height of 1200, 113 becomes
// 226.
int InterfaceMgr::Scale(double boardUnits)
{
    return static_cast<int>(boardUnits * gPhysicalDisplayHeight / 600.0);
}

int InterfaceMgr::GetBallSpacing() const
{
    return BALL_SPACING;
}

// The plunger presses the stack down 2 units a tick for 20 ticks and returns in 10.
int InterfaceMgr::GetBallBottom() const
{
    // LoadGun starts the timer at 1 and UpdateBalls advances it. The dip is 20 at tick 10, peaks
    // at 40 on tick 20, is 18 at tick 21 and 0 from tick 30 on.
    const int t = mGunLoadTimer;
    int dip = 0;
    if (t >= 1 && t <= 20)
        dip = 2 * t;
    else if (t >= 21 && t <= 29)
        dip = 2 * (30 - t);
    return kBaseBottom + mBallDropOffset + kSpringPerBall * mSpringLevel + dip;
}

int InterfaceMgr::GetTopBallY() const
{
    // Balls above kMaxVisibleBalls are not moved by UpdateBalls, so the last ball's mY says
    // nothing useful there; -1 stands for no top ball.
    if (mBalls.empty() || static_cast<int>(mBalls.size()) > kMaxVisibleBalls)
        return -1;
    return static_cast<int>(mBalls.back().mY);
}

int InterfaceMgr::GetBallX() const
{
    return INTERFACE_MGR_GETBALL_X;
}

int InterfaceMgr::GetNumVisibleBalls() const
{
    return std::min(kMaxVisibleBalls, static_cast<int>(mBalls.size()));
}

void InterfaceMgr::SetNumBalls(int n)
{
    n = std::max(0, n);
    mBalls.resize(static_cast<size_t>(n));
    // The spring level and drop offset must be set before GetBallBottom, which adds both. Level
    // and target start equal, so the stack stands at rest without the spring creeping.
    mSpringTarget = mSpringLevel = std::min(n, kMaxSpringBalls);
    mBallDropOffset = 0;
    const int bottom = GetBallBottom();
    for (int i = 0; i < n; ++i)
        mBalls[static_cast<size_t>(i)] = BallInfo{static_cast<float>(bottom - i * GetBallSpacing()), 0};
    mBallsSettled = true;
}

// The landing sound is timed to the fall: later for a shorter stack and for more balls at once.
void InterfaceMgr::AddTopBalls(int n)
{
    mBallsSettled = false;
    const int before = static_cast<int>(mBalls.size());
    // With 4 balls in the tube and 1 added, the delay is ((9 - 4) + 1) * 4 + 20 = 44. A tall
    // enough stack makes it negative, and then no sound is queued.
    const int delay = ((9 - before) + n) * 4 + 20;
    if (delay >= 0 && n < 3 && mBoard->mSoundMgr != nullptr)
        mBoard->mSoundMgr->AddSoundDelay(SOUND_ADD_BALL, delay, 1);
    for (int i = 0; i < n; ++i)
        mBalls.push_back(BallInfo{kEntryY - static_cast<float>(i * GetBallSpacing()), 0});
}

void InterfaceMgr::AddBottomBall(int delay)
{
    mBallsSettled = false;
    // A ball still waiting is inserted at once, before the new one. The pending delay is zeroed
    // first, so the nested call cannot come back into this branch.
    if (mPendingBottomBallDelay != 0)
    {
        mPendingBottomBallDelay = 0;
        AddBottomBall(0);
    }
    if (delay > 0)
    {
        mPendingBottomBallDelay = delay;
        return;
    }
    mBalls.insert(mBalls.begin(), BallInfo{});
    // The rest height drops by one spacing, which puts the new ball under the old stack without
    // moving the others. UpdateBalls then shrinks the offset, and the rising bottom lifts the
    // stack.
    mBallDropOffset += GetBallSpacing();
    mBalls.front().mY = static_cast<float>(GetBallBottom());
    const int n = GetNumVisibleBalls();
    for (int i = 0; i < n; ++i)
        mBalls[static_cast<size_t>(i)].mVelY = -1;
}

void InterfaceMgr::LoadGun()
{
    // With nothing to shoot the load finishes at once, in the same state UpdateBalls sets after a
    // ball has left.
    if (mBalls.empty())
    {
        Logic().mGunLoadState = 2;
        return;
    }
    mBallsSettled = false;
    mGunLoadTimer = 1;
}

void InterfaceMgr::SettleBottomBall(int bottom, bool& falling)
{
    BallInfo& ball = mBalls.front();
    ball.mY += ball.mVelY;
    // A ball below the rest height is put back on it. An impact at speed 4 rebounds at -1.4, while
    // speeds under 1 become 0 so that the bouncing ends.
    if (ball.mY > static_cast<float>(bottom))
    {
        ball.mY = static_cast<float>(bottom);
        ball.mVelY = std::fabs(ball.mVelY) < 1 ? 0 : ball.mVelY * kBounce;
        mSpringTarget = std::max(mSpringTarget, 1);
    }
    else if (ball.mY < static_cast<float>(bottom))
    {
        ball.mVelY += kGravity;
        falling = true;
    }
}

void InterfaceMgr::SettleStack(int n, int spacing, bool falling)
{
    for (int i = 1; i < n; ++i)
    {
        BallInfo& ball = mBalls[static_cast<size_t>(i)];
        BallInfo& below = mBalls[static_cast<size_t>(i - 1)];
        // The gap is measured at the height the ball would reach this tick. With a spacing of 20,
        // the ball below at 400 and this one at 375 moving at 8, it is 400 - 383 - 20 = -3:
        // contact, and the ball is set to 380.
        const float gap = below.mY - (ball.mY + ball.mVelY) - static_cast<float>(spacing);
        if (gap < 0)
        {
            ball.mY = below.mY - static_cast<float>(spacing);
            // Speeds 8 and 0 give t = 3: the upper ball rebounds at -3 and the lower one gets +3,
            // which it uses in the next tick. Dropping values under 1 lets the stack come to rest.
            float t = kTransfer * (std::fabs(ball.mVelY) + std::fabs(below.mVelY));
            if (t < 1)
                t = 0;
            if (ball.mVelY > 0)
                ball.mVelY = 0;
            if (below.mVelY < 0)
                below.mVelY = 0;
            ball.mVelY -= t;
            below.mVelY += t;
            // i + 1 balls press on the spring only if nothing beneath this one is in the air.
            if (!falling)
                mSpringTarget = std::max(mSpringTarget, i + 1);
        }
        else
        {
            if (gap > 5)
                falling = true;
            // A ball resting at a gap of exactly 0 also comes here and gains 0.15; the contact in
            // the next tick zeroes it again.
            ball.mVelY += kGravity;
            ball.mY += ball.mVelY;
        }
    }
}

void InterfaceMgr::UpdateBalls()
{
    if (mBalls.empty() || mBallsSettled)
    {
        // A load can still be running here, for example when SetNumBalls has settled the stack
        // meanwhile. It is finished without taking a ball, so the launcher does not keep waiting.
        if (mGunLoadTimer != 0)
        {
            Logic().mGunLoadState = 2;
            mGunLoadTimer = 0;
        }
        return;
    }
    mBallDropOffset = std::max(0, mBallDropOffset - 3);
    const int n = GetNumVisibleBalls();
    if (mGunLoadTimer != 0 && ++mGunLoadTimer == kLaunchTick)
        for (int i = 0; i < n; ++i)
            mBalls[static_cast<size_t>(i)].mVelY = i == n - 1 ? -15.0f : -1.5f;

    const int bottom = GetBallBottom();
    const int spacing = GetBallSpacing();
    // From the launch tick on, the ball being shot no longer weighs on the spring.
    int m = std::min(static_cast<int>(mBalls.size()), kMaxSpringBalls);
    if (mGunLoadTimer >= kLaunchTick && m > 0)
        --m;
    if (m == 0)
        mSpringTarget = 0;

    bool falling = false;
    SettleBottomBall(bottom, falling);
    SettleStack(n, spacing, falling);

    if (mSpringTarget > m || (mSpringTarget > 0 && m - mSpringTarget > 3))
        mSpringTarget = m;

    // The load ends when the ball is above kReleaseY, or at tick 61 at the latest, so a ball that
    // never gets that high cannot block the launcher.
    if ((mGunLoadTimer > kLaunchTick && mBalls.back().mY < kReleaseY) || mGunLoadTimer > kLatestRelease)
    {
        mGunLoadTimer = 0;
        mBalls.pop_back();
        // If the tube is still full after the pop, a ball that was out of sight takes the top
        // visible place and falls in from kReleaseY.
        if (static_cast<int>(mBalls.size()) >= kMaxVisibleBalls)
            mBalls[kMaxVisibleBalls - 1] = BallInfo{kReleaseY, 0};
        Logic().mGunLoadState = 2;
    }

    if (mBallDropOffset == 0 && mGunLoadTimer == 0 && mPendingBottomBallDelay == 0)
    {
        const int visible = GetNumVisibleBalls();
        bool moving = false;
        for (int i = 0; i < visible; ++i)
            moving = moving || mBalls[static_cast<size_t>(i)].mVelY != 0;
        if (!moving)
            mBallsSettled = true;
    }

    // The spring moves one level a tick. This must follow the settled test above, because it
    // clears the flag again to keep the updates running until the level reaches its target.
    if (mSpringLevel != mSpringTarget)
    {
        if (mSpringLevel < mSpringTarget)
        {
            ++mSpringLevel;
            if (mSpringLevel == mSpringTarget && mSpringLevel > m)
                mSpringTarget = m;
        }
        else
        {
            --mSpringLevel;
        }
        mBallsSettled = false;
    }
}

void InterfaceMgr::DrawBalls(Graphics* g)
{
    Graphics clipped(*g);
    clipped.ClipRect(INTERFACE_MGR_BALLS_CLIP_X, INTERFACE_MGR_BALLS_CLIP_Y, INTERFACE_MGR_BALLS_CLIP_W,
                     INTERFACE_MGR_BALLS_CLIP_H);
    const int ballX = GetBallX();
    if (IMAGE_INT_PLUNGER != nullptr)
        clipped.DrawImage(IMAGE_INT_PLUNGER, Scale(ballX - 2), Scale(GetBallBottom() + 17));
    if (IMAGE_INT_BALL != nullptr)
    {
        const int n = GetNumVisibleBalls();
        for (int i = 0; i < n; ++i)
        {
            // The height stays a float until the last step: 400.5 on a display 1200 high is drawn
            // at 801, not 800.
            const float y = mBalls[static_cast<size_t>(i)].mY * static_cast<float>(gPhysicalDisplayHeight);
            clipped.DrawImage(IMAGE_INT_BALL, Scale(ballX), static_cast<int>(static_cast<double>(y) / 600.0));
        }
    }
    if (IMAGE_INT_BALLGLASS != nullptr)
        clipped.DrawImage(IMAGE_INT_BALLGLASS, Scale(INTERFACE_MGR_DRAWBALLS_X),
                          Scale(INTERFACE_MGR_DRAWBALLS_Y));
}

} // namespace Veze
