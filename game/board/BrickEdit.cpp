// Brick editing: attaching an end to a segment, anchored bricks stretched from their free end,
// and the editor's drag and mirror hooks, all keeping the generated outline consistent.
#include "framework/util/MathUtil.h"
#include "game/board/Brick.h"

#include <cmath>

namespace Veze
{

namespace
{

constexpr double kRadToDeg = 180.0 / 3.141592653589793;
constexpr float kDegToRad = 3.1415927f / 180.0f;

// Snaps an angle in degrees to a whole degree when it lies within 0.01 of one.
float SnapDegrees(float theta)
{
    const float f = theta - std::trunc(theta);
    if ((f > 0 && f <= 0.01f) || (f > -1 && f <= -0.99f))
        return std::floor(theta);
    if ((f >= 0.99f && f < 1) || (f >= -0.01f && f <= 0))
        return std::ceil(theta);
    return theta;
}

} // namespace

void Brick::CommonAttach(const VezeVector2& p, const VezeVector2& q, bool secondEnd)
{
    EditSetPos(0, 0);
    const VezeVector2 d = q - p;
    // Screen y grows downward, so d.y is negated to get a counterclockwise angle.
    const float theta = SnapDegrees(static_cast<float>(std::atan2(-d.y, d.x) * kRadToDeg));
    // mAngle points at the middle of a curved brick's sweep, so the attached end lies half a sweep
    // from it: with a sweep of 30 and theta 90, the first end gives 105 and the second 75.
    float h = mSweepAngle / 2;
    if (mBrickType == BRICK_PARALLEL_INNER || mBrickType == BRICK_PARALLEL_OUTER)
        h = 0;
    else if (mBrickType == BRICK_STRAIGHT)
        h = secondEnd ? mEndSkew1 : -mEndSkew0;
    mWidth = d.Magnitude();
    mAngle = secondEnd ? theta - h : theta + h;
    InitFromParams();
    const int j = mCornerIdx[secondEnd ? 2 : 0];
    if (j < 0 || j >= static_cast<int>(mPoints.size()))
        return;
    // The outline points are relative to the centre. The offset to P can only be measured after
    // the rebuild, because the corner's place depends on the new width and angle.
    const VezeVector2 corner = mPoints[j] + VezeVector2(mCenterX, mCenterY);
    const VezeVector2 o = p - corner;
    EditTranslate(o.x, o.y);
}

bool Brick::AnchoredInit()
{
    if (mAnchor0 && mAnchor1)
        return false;
    // The anchored edge is read before CommonAttach regenerates the outline it comes from.
    VezeVector2 corners[4];
    if (!GetCorners(corners))
        return false;
    if (mAnchor0)
        CommonAttach(corners[0], corners[1], false);
    else if (mAnchor1)
        CommonAttach(corners[2], corners[3], true);
    else
        InitFromParams();
    return true;
}

bool Brick::AnchoredStretch(int x, int y, bool changeSweep, bool changeLength)
{
    // Exactly one end must be anchored: it stays put while the other follows the point.
    if (mAnchor0 == mAnchor1)
        return false;
    const VezeVector2 point(static_cast<float>(x), static_cast<float>(y));
    if (changeLength)
    {
        VezeVector2 corners[4];
        if (!GetCorners(corners))
            return false;
        const VezeVector2 m = mAnchor0 ? (corners[0] + corners[1]) / 2 : (corners[2] + corners[3]) / 2;
        mRadius = std::max(5.0f, (m - point).Magnitude());
    }
    if (changeSweep)
    {
        const float a = (mAngle + 180) * kDegToRad;
        const float reach = mRadius + mWidth / 2;
        // The centre of the arc, opposite mAngle from the brick's centre at the mid-width radius.
        const VezeVector2 z(mCenterX + reach * std::cos(a), mCenterY - reach * std::sin(a));
        const float phi = static_cast<float>(std::atan2(z.y - point.y, point.x - z.x) * kRadToDeg);
        // The fixed end's angle is subtracted from the point's: mAngle -90 and sweep 30 put the
        // first end at -105, so phi -60 gives a sweep of 45. AnchoredInit then recentres mAngle.
        if (mAnchor0)
            mSweepAngle = phi - (mAngle - mSweepAngle / 2);
        else
            mSweepAngle = (mAngle + mSweepAngle / 2) - phi;
        mSweepAngle = GetCanonicalAngleDeg(mSweepAngle);
    }
    return AnchoredInit();
}

void Brick::EditGetDragMode(float x, float y)
{
    VezeVector2 corners[4];
    if (!GetCorners(corners) || (mAnchor0 && mAnchor1))
        return;
    if (mAnchor0 || mAnchor1)
    {
        mEditDragMode = -2;
        return;
    }
    const float dx = x - mCenterX;
    const float dy = y - mCenterY;
    // A grab within 10 units of the centre gives -1, anything farther 0.
    mEditDragMode = dx * dx + dy * dy <= 100 ? -1 : 0;
}

void Brick::EditDoPointDrag(float x, float y)
{
    if (mEditDragMode == -2)
    {
        AnchoredStretch(static_cast<int>(x), static_cast<int>(y), mBrickType != BRICK_STRAIGHT,
                        mBrickType == BRICK_STRAIGHT);
        return;
    }
    const float oldX = mCenterX;
    const float oldY = mCenterY;
    Poly::EditDoPointDrag(x, y);
    // The pivot offset accumulates however far the base drag moved the centre.
    mPivotOffsetX += mCenterX - oldX;
    mPivotOffsetY += mCenterY - oldY;
}

void Brick::EditReflect(float x, float y, bool horizontal, bool mirrorShape)
{
    PhysObj::EditReflect(x, y, horizontal, mirrorShape);
    if (!mirrorShape)
        return;
    // A horizontal mirror turns 30 into 150, a vertical one into 330; the outline is then
    // regenerated from the parameters.
    mAngle = horizontal ? GetCanonicalAngleDeg(180 - mAngle) : 360 - mAngle;
    InitFromParams();
}

} // namespace Veze
