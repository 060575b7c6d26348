// Tap counts of a touch screen's fingers.
#include "framework/platform/host/TapCounter.h"

namespace Veze
{

// Compares squares, which spares the root; a distance of exactly kMaxDistance is still near.
bool TapCounter::Near(float x0, float y0, float x1, float y1)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    return dx * dx + dy * dy <= kMaxDistance * kMaxDistance;
}

// After a first tap that ended at 10.0 s, a touch 20 pixels away at 10.4 s gets count 2, one at
// 10.6 s starts again at 1.
int TapCounter::Began(long finger, float x, float y, double time)
{
    Touch touch;
    touch.mStartX = x;
    touch.mStartY = y;
    if (mLastCount > 0 && time >= mLastTime && time - mLastTime <= kMaxInterval && Near(mLastX, mLastY, x, y))
        touch.mCount = mLastCount + 1;
    mTouches[finger] = touch;
    return touch.mCount;
}

int TapCounter::Moved(long finger, float x, float y)
{
    const auto found = mTouches.find(finger);
    if (found == mTouches.end())
        return 1;
    Touch& touch = found->second;
    // Once cleared, mTap stays so, even if the finger comes back to its start.
    if (!Near(touch.mStartX, touch.mStartY, x, y))
        touch.mTap = false;
    return touch.mCount;
}

int TapCounter::Ended(long finger, float x, float y, double time)
{
    const auto found = mTouches.find(finger);
    if (found == mTouches.end())
        return 1;
    const Touch touch = found->second;
    mTouches.erase(found);
    const bool tap = touch.mTap && Near(touch.mStartX, touch.mStartY, x, y);
    // A drag leaves 0, so the next touch starts a new run.
    mLastCount = tap ? touch.mCount : 0;
    mLastX = x;
    mLastY = y;
    mLastTime = time;
    return touch.mCount;
}

} // namespace Veze
