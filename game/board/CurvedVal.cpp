// Constants and kept curve strings of the curved values, and the stepping of their in-value.
#include "game/board/CurvedVal.h"

#include <cmath>

namespace Veze
{

void CurvedVal::SetConstant(double constant)
{
    mIsConstant = true;
    mConstant = constant;
    mCurve.clear();
}

void CurvedVal::SetCurve(const std::string& curve, CurvedVal*)
{
    mIsConstant = false;
    mConstant = 0;
    mCurve = curve;
}

void CurvedVal::IncInVal()
{
    mInVal += mIncRate;
    const double span = mInMax - mInMin;
    // An empty or reversed range has no span to wrap by, and fmod by zero gives NaN, so the value
    // is pinned to the low end.
    if (span <= 0)
    {
        mInVal = mInMin;
        return;
    }
    if (mInVal >= mInMin && mInVal <= mInMax)
        return;
    switch (mMode)
    {
    case MODE_REPEAT:
        // The inner fmod keeps the sign of its input; adding the span makes it positive. In the
        // range 0 to 1, -0.25 becomes 0.75.
        mInVal = mInMin + std::fmod(std::fmod(mInVal - mInMin, span) + span, span);
        break;
    case MODE_PING_PONG:
        // Reflects the overshoot, 1.2 to 0.8 in the range 0 to 1; the clamp catches steps longer
        // than the range.
        mInVal = mInVal > mInMax ? 2 * mInMax - mInVal : 2 * mInMin - mInVal;
        mInVal = std::fmax(mInMin, std::fmin(mInMax, mInVal));
        mIncRate = -mIncRate;
        break;
    default:
        mInVal = std::fmax(mInMin, std::fmin(mInMax, mInVal));
        break;
    }
}

double CurvedVal::GetOutVal(double) const
{
    return mIsConstant ? mConstant : mOutMin;
}

} // namespace Veze
