// The clock that drives the fixed-step frame loop: seconds as a double from a monotonic source.
// The shell's loop uses the machine's steady clock; tests and headless runs install a clock they
// advance themselves.
#pragma once

#include <atomic>

namespace Veze
{

class FrameClock
{
public:
    virtual ~FrameClock() = default;
    // Seconds since an arbitrary origin; never goes back.
    virtual double Now() = 0;
};

// The machine's monotonic clock.
class SteadyFrameClock : public FrameClock
{
public:
    double Now() override;
};

// A clock that moves only when told to. The frame loop advances it while other threads (the
// start-up thread, the SDK's) read it through the main run loop.
class ManualFrameClock : public FrameClock
{
public:
    explicit ManualFrameClock(double start = 1000.0) : mNow(start) {}

    double Now() override { return mNow.load(); }
    void Advance(double seconds) { mNow.fetch_add(seconds); }

private:
    std::atomic<double> mNow;
};

} // namespace Veze
