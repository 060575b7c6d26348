// A high-resolution stopwatch over the machine's monotonic clock.
#pragma once

#include <cstdint>

namespace Veze
{

class PerfTimer
{
public:
    PerfTimer();

    void Start();
    // Takes the duration when running; otherwise nothing.
    void Stop();
    void CalcDuration();
    // Seconds between the last Start and Stop (or CalcDuration).
    double GetDuration() const { return mDuration; }

private:
    struct TimeBase
    {
        uint32_t numer = 0;
        uint32_t denom = 0;
    };
    static TimeBase mTimeBase;

    uint64_t mStart = 0;
    double mDuration = 0.0;
    bool mRunning = false;
};

} // namespace Veze
