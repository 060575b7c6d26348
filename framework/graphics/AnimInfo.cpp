// Cel animation timing.
#include "framework/graphics/AnimInfo.h"

#include <algorithm>
#include <numeric>

namespace Veze
{

// Negative frames are ignored. Zeros left in a gap are placeholders that Compute later turns into
// mFrameDelay.
void AnimInfo::SetPerFrameDelay(int frame, int delay)
{
    if (frame < 0)
        return;
    if (static_cast<int>(mPerFrameDelay.size()) <= frame)
        mPerFrameDelay.resize(frame + 1, 0);
    mPerFrameDelay[frame] = delay;
}

void AnimInfo::Compute(int numCels, int beginDelay, int endDelay)
{
    mNumCels = std::max(numCels, 1);
    mFrameDelay = std::max(mFrameDelay, 1);
    if (mAnimType == AnimType_PingPong && mNumCels > 1)
    {
        // Four cels give the map 0, 1, 2, 3, 2, 1: the way back skips both end cels so that
        // neither shows twice in a row, and mNumCels below becomes 6 steps.
        mFrameMap.clear();
        for (int i = 0; i < mNumCels; ++i)
            mFrameMap.push_back(i);
        for (int i = mNumCels - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mNumCels = static_cast<int>(mFrameMap.size());
    if (beginDelay > 0)
        SetPerFrameDelay(0, beginDelay);
    if (endDelay > 0)
        SetPerFrameDelay(mNumCels - 1, endDelay);
    if (mPerFrameDelay.empty())
    {
        mTotalAnimTime = mNumCels * mFrameDelay;
        return;
    }
    // One frame time is enough to switch the cycle to per-frame times, so the table is fitted to
    // the step count and entries below 1 get mFrameDelay.
    mPerFrameDelay.resize(mNumCels, 0);
    for (int& d : mPerFrameDelay)
        if (d < 1)
            d = mFrameDelay;
    mTotalAnimTime = std::accumulate(mPerFrameDelay.begin(), mPerFrameDelay.end(), 0);
}

// Subtracts the frame times in turn until the rest goes negative. With delays 5 and 10, time 7
// leaves 2, then -8, which picks frame 1.
int AnimInfo::GetPerFrameCel(int time) const
{
    const int frames = static_cast<int>(mPerFrameDelay.size());
    for (int i = 0; i < frames; ++i)
    {
        time -= mPerFrameDelay[i];
        if (time < 0)
            return i;
    }
    return frames - 1;
}

int AnimInfo::GetCel(int time) const
{
    // A finished one-shot stays on its last cel instead of wrapping.
    if (mAnimType == AnimType_Once && time >= mTotalAnimTime)
        return mFrameMap.empty() ? mNumCels - 1 : mFrameMap.back();
    // A cycle of length 0 only comes from an AnimInfo that was never computed.
    const int t = mTotalAnimTime > 0 ? time % mTotalAnimTime : 0;
    const int frame = mPerFrameDelay.empty() ? (t / mFrameDelay) % mNumCels : GetPerFrameCel(t);
    if (!mFrameMap.empty() && frame >= 0 && frame < static_cast<int>(mFrameMap.size()))
        return mFrameMap[frame];
    return frame;
}

} // namespace Veze
