// Run loops: timers and queued calls served on one thread.
#include "framework/platform/RunLoop.h"

#include <chrono>
#include <limits>

namespace Veze
{

namespace
{

// Serves timers and queued calls on whichever thread calls RunDue, with time read from a
// replaceable clock whose default never goes backwards. A timer is filed in mTimers under its fire
// time and id, and mFireTimeById keeps the fire time so that an id alone is enough to rebuild that
// key. Both maps change together under mMutex. Callbacks and the clock run with the mutex
// released, so they may call back into the loop.
double MonotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

RunLoop::RunLoop(Clock clock) : mClock(clock ? std::move(clock) : Clock(MonotonicSeconds)) {}

RunLoop& RunLoop::Main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::SetClock(Clock clock)
{
    std::lock_guard lock(mMutex);
    mClock = clock ? std::move(clock) : Clock(MonotonicSeconds);
}

double RunLoop::Now() const
{
    Clock clock;
    {
        std::lock_guard lock(mMutex);
        clock = mClock;
    }
    return clock();
}

uint64_t RunLoop::ScheduleTimer(double interval, bool repeats, Call fire)
{
    const double now = Now();
    std::lock_guard lock(mMutex);
    const uint64_t id = mNextId++;
    Timer timer;
    timer.mFireTime = now + (interval > 0.0 ? interval : 0.0);
    timer.mInterval = interval;
    // A repeating timer without a positive interval would be due again at the same instant and
    // keep RunDue in its loop for ever, so it fires once instead.
    timer.mRepeats = repeats && interval > 0.0;
    timer.mFire = std::move(fire);
    mFireTimeById[id] = timer.mFireTime;
    mTimers.emplace(Key(timer.mFireTime, id), std::move(timer));
    return id;
}

void RunLoop::InvalidateTimer(uint64_t id)
{
    std::lock_guard lock(mMutex);
    const auto found = mFireTimeById.find(id);
    if (found == mFireTimeById.end())
        return;
    mTimers.erase(Key(found->second, id));
    mFireTimeById.erase(found);
}

bool RunLoop::IsTimerValid(uint64_t id) const
{
    std::lock_guard lock(mMutex);
    return mFireTimeById.count(id) != 0;
}

void RunLoop::Perform(Call call)
{
    std::lock_guard lock(mMutex);
    mCalls.push_back(std::move(call));
}

int RunLoop::RunDue()
{
    std::vector<Call> calls;
    {
        std::lock_guard lock(mMutex);
        // Calls queued while this batch runs land in the emptied mCalls and wait for the next
        // pass.
        calls.swap(mCalls);
    }
    int ran = 0;
    for (Call& call : calls)
    {
        call();
        ++ran;
    }

    const double now = Now();
    // Timers are taken one at a time, so a timer fired here may invalidate or schedule others.
    for (;;)
    {
        Call fire;
        {
            std::lock_guard lock(mMutex);
            if (mTimers.empty() || mTimers.begin()->first.first > now)
                break;
            auto first = mTimers.begin();
            const uint64_t id = first->first.second;
            Timer timer = std::move(first->second);
            mTimers.erase(first);
            if (timer.mRepeats)
            {
                double next = timer.mFireTime + timer.mInterval;
                // A late timer skips what it missed: due at 10 with interval 1 and served at 13.5,
                // it fires once and is next due at 14.5. Served at 10.2, it keeps its beat and is
                // next due at 11.
                if (next <= now)
                    next = now + timer.mInterval;
                fire = timer.mFire;
                timer.mFireTime = next;
                // Filed again before it fires, so its own callback can invalidate it.
                mFireTimeById[id] = next;
                mTimers.emplace(Key(next, id), std::move(timer));
            }
            else
            {
                mFireTimeById.erase(id);
                fire = std::move(timer.mFire);
            }
        }
        if (fire)
            fire();
        ++ran;
    }
    return ran;
}

double RunLoop::NextFireTime() const
{
    std::lock_guard lock(mMutex);
    return mTimers.empty() ? std::numeric_limits<double>::max() : mTimers.begin()->first.first;
}

} // namespace Veze
