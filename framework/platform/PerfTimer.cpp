// The stopwatch in nanoseconds of the monotonic clock.
#include "framework/platform/PerfTimer.h"

#include <ctime>

namespace Veze
{
namespace
{

uint64_t AbsoluteNanoseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace

PerfTimer::TimeBase PerfTimer::mTimeBase;

PerfTimer::PerfTimer()
{
    // The monotonic clock counts nanoseconds: a time base of 1/1.
    if (mTimeBase.denom == 0)
        mTimeBase = TimeBase{1, 1};
}

void PerfTimer::Start()
{
    mRunning = true;
    mStart = AbsoluteNanoseconds();
}

void PerfTimer::Stop()
{
    if (!mRunning)
        return;
    CalcDuration();
    mRunning = false;
}

void PerfTimer::CalcDuration()
{
    const auto elapsed = static_cast<int64_t>(AbsoluteNanoseconds() - mStart);
    mDuration = static_cast<double>(elapsed * int64_t(mTimeBase.numer) / int64_t(mTimeBase.denom)) / 1e9;
}

} // namespace Veze
