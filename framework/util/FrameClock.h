// The clock that drives the fixed-step frame loop: seconds as a double from a monotonic source.
// The shell's loop uses the machine's steady clock; tests and headless runs install a clock they
// advance themselves.
#pragma once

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

// A clock that moves only when told to.
class ManualFrameClock : public FrameClock
{
public:
    explicit ManualFrameClock(double start = 1000.0) : mNow(start) {}

    double Now() override { return mNow; }
    void Advance(double seconds) { mNow += seconds; }

private:
    double mNow;
};

} // namespace Veze
