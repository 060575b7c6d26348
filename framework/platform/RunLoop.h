// Run loops: timers and queued calls served on one thread. The main run loop is pumped by the
// frame loop once a pass; a worker thread can serve a run loop of its own. Time comes from an
// injectable clock in seconds, so tests step it instead of waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Veze
{

class RunLoop
{
public:
    using Clock = std::function<double()>;
    using Call = std::function<void()>;

    // A monotonic clock in seconds when none is given.
    explicit RunLoop(Clock clock = {});
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main thread's run loop.
    static RunLoop& Main();

    void SetClock(Clock clock);
    double Now() const;

    // Schedules a timer that fires `interval` seconds from now, again every `interval` seconds
    // when it repeats (a late timer is not made up for). Returns its id, never 0.
    uint64_t ScheduleTimer(double interval, bool repeats, Call fire);
    // Stops a timer; an unknown or finished id is ignored.
    void InvalidateTimer(uint64_t id);
    bool IsTimerValid(uint64_t id) const;

    // Queues a call for the next pass; safe from any thread.
    void Perform(Call call);

    // Runs the queued calls, then every timer that is due, in order of fire time (timers due at
    // the same time in the order they were scheduled). Returns how many calls and timers ran.
    int RunDue();
    // The earliest time at which a timer is due; a very large value when none is scheduled.
    double NextFireTime() const;

private:
    struct Timer
    {
        double mFireTime = 0.0;
        double mInterval = 0.0;
        bool mRepeats = false;
        Call mFire;
    };
    // Ordered by fire time, then by id, which keeps timers of one time in scheduling order.
    using Key = std::pair<double, uint64_t>;

    Clock mClock;
    mutable std::mutex mMutex;
    std::map<Key, Timer> mTimers;
    std::map<uint64_t, double> mFireTimeById;
    std::vector<Call> mCalls;
    uint64_t mNextId = 1;
};

} // namespace Veze
