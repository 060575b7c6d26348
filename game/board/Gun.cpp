// The launcher: its triangle outline and muzzle point, turning toward the aim at most 0.2
// radians per tick, the steady angle that keeps a lifted finger's jitter out of the shot,
// loading and firing, and its record.
#include "game/board/Gun.h"

#include "framework/app/AppServices.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/util/MathUtil.h"
#include "game/board/BoardObjectHost.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"

#include <cmath>

namespace Veze
{

namespace
{

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// In radians per Update: a half turn takes 16 ticks, as 3.1416 / 0.2 is about 15.7.
constexpr float kTurnStep = 0.2f;

// The comma expression registers the factory while the program's static objects are initialised
// and yields true for the variable. The factory asks for the current board when it runs, not when
// it is registered.
const bool gGunRegistered =
    (PhysObj::RegisterClass(CLASS_GUN, [] { return static_cast<PhysObj*>(new Gun(GetBoard())); }), true);

// A finite angle as it is while it lies within a few hundred turns, else brought within a turn
// (the same direction).
float NearAngle(float angle)
{
    // About 159 turns. Angles up to here keep their exact bits; beyond it std::remainder gives a
    // value from -pi to pi.
    constexpr float kFar = 1000.0f;
    return std::fabs(angle) > kFar ? std::remainder(angle, kTwoPi) : angle;
}

} // namespace

// Static because FIndCollisionZidNotify is a plain callback with no Gun to store into. It holds a
// result only while TryFindCollisionZid runs.
PhysObj* Gun::mTryFindCollisionZid = nullptr;

float CalcAngleDiff(float from, float to)
{
    // Angles from a damaged saved game may be anything: no difference to infinity or NaN, and
    // far-off angles brought near first, so that the steps below stay few (a step of 2 pi does
    // not move a float near 1e30 at all).
    if (!std::isfinite(from) || !std::isfinite(to))
        return 0.0f;
    from = NearAngle(from);
    to = NearAngle(to);
    while (to > kTwoPi)
        to -= kTwoPi;
    // Once from is not above to, the difference is not negative, and one subtraction brings it to
    // the short way. From 6.0 to 0.5, from drops to -0.283 and the turn is 0.783; from 0.5 to 6.0
    // the difference 5.5 becomes -0.783.
    while (from > to)
        from -= kTwoPi;
    float d = to - from;
    if (d > kPi)
        d -= kTwoPi;
    return d;
}

// Zero and NaN both give 0.
int sign(float x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

Gun::Gun(BoardObjectHost* board) : mBoard(board)
{
    (void)gGunRegistered;
    // UpdateBouncyGuide reuses this one ball for each prediction and relies on its being there.
    mGuideBall = new Ball(false);
    CalcPoints();
}

Gun::~Gun() = default;

void Gun::DropHeldObjects(HeldObjects& held)
{
    held.Take(mBall);
    held.Take(mGuideBall);
    Poly::DropHeldObjects(held);
}

int Gun::GetClass() const
{
    return CLASS_GUN;
}

// Rebuilds the outline, muzzle point and bounding box from the centre, mAngle and mBall. It has to
// run after a change to one of these, or the drawn triangle, the held ball and the launch point
// disagree.
void Gun::CalcPoints()
{
    mConvex = true;
    mClosed = true;
    // The three lines are created once and then moved in place by Init, so the Line objects stay
    // the same while the launcher turns.
    if (mLines.size() != 3)
    {
        mLines.clear();
        mRotatedPoints.clear();
        for (int i = 0; i < 3; ++i)
        {
            SmartPtr<Line> line(new Line(0, 0, 0, 0));
            line->mOneSided = true;
            mLines.push_back(line);
            mRotatedPoints.emplace_back(0, 0);
        }
    }

    const float cx = mCenterX;
    const float cy = mCenterY;
    // The triangle is laid out for angle 0 and then turned about the centre. With the default
    // sizes the base stands 60 from the centre, 10 to either side, and the tip at 60 + 30 = 90.
    float xs[3] = {mTipLength, 0, 0};
    float ys[3] = {0, -mHalfWidth, mHalfWidth};
    for (int i = 0; i < 3; ++i)
    {
        xs[i] += mBarrelOffset + cx;
        ys[i] += cy;
        RotateXY(xs[i], ys[i], cx, cy, mAngle);
    }
    for (int i = 0; i < 3; ++i)
    {
        const int j = (i + 1) % 3;
        mLines[i]->Init(xs[i], ys[i], xs[j], ys[j]);
        mRotatedPoints[i] = VezeVector2(xs[i] - cx, ys[i] - cy);
    }
    const VezeVector2 ball = BallPoint(mAngle);
    mBallX = ball.x;
    mBallY = ball.y;
    if (mBall != nullptr)
        mBall->SetAbsPos(mBallX, mBallY);
    CalcBoundingBox();
}

VezeVector2 Gun::BallPoint(float angle) const
{
    // The radius takes part in the distance, so a ball of another size sits at another muzzle
    // point. An empty launcher uses the default radius.
    const float r = mBall != nullptr ? mBall->mRadius : Ball::mDefRadius;
    const float cx = mCenterX;
    const float cy = mCenterY;
    // The sums in this order: the live ball and the computer's search start bit for bit alike.
    float x = r + mBallOffset + static_cast<float>(GUN_BALL_PADDING);
    float y = 2;
    x += mBarrelOffset + cx;
    y += cy;
    RotateXY(x, y, cx, cy, angle);
    return VezeVector2(x, y);
}

bool Gun::SetAngle(float angle, bool immediate)
{
    if (angle == mAngle)
        return false;
    if (immediate)
    {
        mTurnHistory.clear();
        // Puts the steady angle 1000 ticks into the past, so that Fire's ten-tick test cannot
        // bring back the aim from before the jump.
        mSteadyTick = mUpdateCnt - 1000;
        mAngle = mTargetAngle = angle;
        CalcPoints();
        return true;
    }
    if (angle == mTargetAngle)
        return true;
    const float diff = CalcAngleDiff(mAngle, angle);
    // A turn in the same direction as the last one replaces the history, while turns that
    // alternate pile up and cancel: +0.1 followed by -0.1 sums to 0, so jitter adds little angular
    // velocity.
    if (!mTurnHistory.empty() && sign(mTurnHistory.back().first) == sign(diff))
        mTurnHistory.clear();
    mTurnHistory.emplace_back(diff, mUpdateCnt);
    mTargetAngle = angle;
    return true;
}

float Gun::CalcAngularVelocity()
{
    while (!mTurnHistory.empty() && mUpdateCnt - mTurnHistory.front().second > 20)
        mTurnHistory.pop_front();
    if (mTurnHistory.empty())
        return 0;
    float sum = 0;
    for (const std::pair<float, int>& entry : mTurnHistory)
        sum += entry.first;
    return sum / static_cast<float>(std::max(1, mUpdateCnt - mTurnHistory.front().second));
}

void Gun::UpdateCommon()
{
    if (mAngle == mLastAngle)
    {
        // The angle counts as steady from the 30th unchanged call on. The tick is then renewed
        // while the aim rests and stays behind once it moves, which lets Fire measure how long ago
        // the rest ended.
        if (++mSteadyCnt > 29)
        {
            mSteadyAngle = mAngle;
            mSteadyTick = mUpdateCnt;
        }
    }
    else
    {
        mLastAngle = mAngle;
        mSteadyCnt = 0;
    }
}

void Gun::Update()
{
    Poly::Update();
    if (mBall != nullptr)
        mBall->UpdateEffects();
    ++mUpdateCnt;

    const float ex = mLines.empty() ? 0 : mLines[0]->mVelX;
    const float ey = mLines.empty() ? 0 : mLines[0]->mVelY;
    const float omega = CalcAngularVelocity();
    // The turning adds a velocity at right angles to the barrel. The sine is subtracted because y
    // grows downward, as in Fire.
    if (mBall != nullptr)
        mBall->SetVelocity(ex + omega * 10 * std::cos(mAngle + kPi / 2),
                           ey - omega * 10 * std::sin(mAngle + kPi / 2));
    mAngularVel = omega;
    // While mSlowMoPending is set, the steady count is left to UpdateSlowMo.
    if (!mSlowMoPending)
        UpdateCommon();

    if (mAngle != mTargetAngle)
    {
        // Compared on [pi/2, 5pi/2): the downward half of the circle is continuous there.
        float t = mTargetAngle;
        // Example: from 6.2 to a target of 0.1, t becomes 6.383 and the gap is 0.183, not 6.1. The
        // step takes c to 6.4, which passes t, so the angle lands exactly on the target and does
        // not swing around it.
        float c = mAngle;
        if (t < kPi / 2)
            t += kTwoPi;
        if (c < kPi / 2)
            c += kTwoPi;
        if (c < t)
        {
            mAngle += kTurnStep;
            c += kTurnStep;
            if (c >= t)
                mAngle = mTargetAngle = GetCanonicalAngleRad(mTargetAngle);
        }
        else
        {
            mAngle -= kTurnStep;
            c -= kTurnStep;
            if (c <= t)
                mAngle = mTargetAngle = GetCanonicalAngleRad(mTargetAngle);
        }
        CalcPoints();
    }

    // The guide runs after the turn above, so it starts from this tick's muzzle point.
    const int state = mBoard != nullptr ? mBoard->GetLogicState() : 0;
    if (state == 1)
        UpdateBouncyGuide();
    const int timer = mBoard != nullptr ? mBoard->GetLogicStateTimer() : 0;
    // A nonzero mShotSpeed marks a shot whose guide may still be drawn. It ends when state 2 is
    // left or its timer passes 150.
    if (mShotSpeed != 0 && (state != 2 || timer > 150))
        mShotSpeed = 0;
}

void Gun::UpdateSlowMo(float fraction)
{
    Poly::UpdateSlowMo(fraction);
    UpdateCommon();
}

void Gun::Draw(Graphics* g)
{
    Poly::Draw(g);
}

void Gun::Reload(Ball* ball)
{
    mBall = ball;
    if (ball != nullptr)
        ball->mHeld = true;
    mFireball = false;
    // The new ball's radius can move the muzzle point, and this also puts the ball there.
    CalcPoints();
}

SmartPtr<Ball> Gun::Fire(bool useSteady)
{
    if (mBall == nullptr)
        return SmartPtr<Ball>();
    const float a0 = mAngle;
    const int sinceSteady = mUpdateCnt - mSteadyTick;
    // If the aim rested at 1.50 until tick 500 and a lifting finger moved it by tick 503, the
    // difference 3 is under 10 and the shot leaves at 1.50. The difference can be negative,
    // because Clear and a read set mUpdateCnt back but not mSteadyTick; the steady angle is then
    // not used.
    if (useSteady && sinceSteady >= 0 && sinceSteady < 10)
    {
        mAngle = mSteadyAngle;
        CalcPoints();
        // The guide is computed again so that it shows the path of the angle really fired.
        if (mDoBouncyGuide)
            UpdateBouncyGuide();
    }
    // The local pointer keeps the ball alive while the launcher lets go of it. mBall has to be
    // null before the CalcPoints below, which would otherwise move the fired ball back with the
    // barrel.
    SmartPtr<Ball> ball = mBall;
    mBall = nullptr;
    mShotAngle = mAngle;
    mShotX = mBallX;
    mShotY = mBallY;
    mShotSpeed = mSpeed;
    ball->mHeld = false;
    ball->SetVelocity(mSpeed * std::cos(mAngle), -mSpeed * std::sin(mAngle));
    // The steady angle served the shot alone; the barrel returns to where it was aimed.
    // mShotAngle, mShotX and mShotY keep the launch values for the guide.
    if (mAngle != a0)
    {
        mAngle = a0;
        CalcPoints();
    }
    return ball;
}

void Gun::SetElectrified(bool on)
{
    if (mBall == nullptr)
        return;
    if (AppServices* app = mBoard != nullptr ? mBoard->GetAppServices() : nullptr)
        app->PlaySample(SOUND_LIGHTNING_START);
    mBall->SetElectrified(on, 40);
}

void Gun::SetFireball(bool on)
{
    if (mBall == nullptr)
        return;
    mBall->SetFireball(on);
    mFireball = on;
    CalcPoints();
}

void Gun::Clear()
{
    mBall = nullptr;
    mGuidePath.clear();
    mTurnHistory.clear();
    mUpdateCnt = 0;
    mDoBouncyGuide = false;
    mFireball = false;
    mZenShot = false;
    // The value 1000 means that no hit direction has been measured yet; UpdateBouncyGuide tests
    // for it.
    mHitDirChange = 1000.0f;
    mMeasureHitDir = true;
}

void Gun::SyncState(DataSync& sync)
{
    SyncCommon(sync, false);
    const bool reading = sync.GetReader() != nullptr;
    // A zero count is not written, so it has to be zero before a read that finds its flag cleared.
    if (reading)
        mUpdateCnt = 0;
    bool hasUpdateCnt = mUpdateCnt != 0;
    bool hasShot = mShotSpeed != 0;
    sync.SyncBoolBit(hasUpdateCnt);
    sync.SyncBoolBit(mDoBouncyGuide);
    sync.SyncBoolBit(hasShot);
    sync.SyncBoolBit(mGuideNoHoleOut);
    sync.SyncBoolBit(mFireball);
    sync.SyncBoolBit(mZenShot);
    sync.EndBit();
    if (hasUpdateCnt)
        sync.SyncLong(mUpdateCnt);
    if (hasShot)
    {
        sync.SyncFloat(mShotAngle);
        sync.SyncFloat(mShotX);
        sync.SyncFloat(mShotY);
        sync.SyncFloat(mShotSpeed);
    }
    sync.SyncFloat(mAngle);
    DataSync_SyncSmartPtr(sync, mBall);
    if (reading)
    {
        // An angle from a damaged record: none for a value that is no number, and far-off ones
        // brought within a turn.
        for (float* angle : {&mAngle, &mShotAngle})
            *angle = std::isfinite(*angle) ? NearAngle(*angle) : 0.0f;
        // This needs both the angle and the ball, whose radius sets the muzzle point. The target
        // then follows the angle, so the next Update does not start a turn.
        CalcPoints();
        mTargetAngle = mAngle;
    }
}

} // namespace Veze
