/*
 * Checks the conversion of a relative scale to a pthread priority, a detached thread that outlives
 * its object, a lock that its owner may take again, and a wait for a thread that never started.
 * The priority tests overwrite static fields that threads share, so they go through a fixture that
 * saves the three values first and puts them back afterwards.
 */
#include "framework/app/Thread.h"
#include "framework/util/CritSect.h"
#include "framework/util/SimpleThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace Veze
{
namespace
{

// Sets the class-wide priorities for one test and restores them afterwards.
class PriorityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSaved[0] = CSimpleThread::sInitialPriority;
        mSaved[1] = CSimpleThread::sMinPriority;
        mSaved[2] = CSimpleThread::sMaxPriority;
    }
    void TearDown() override
    {
        CSimpleThread::sInitialPriority = mSaved[0];
        CSimpleThread::sMinPriority = mSaved[1];
        CSimpleThread::sMaxPriority = mSaved[2];
    }
    int mSaved[3] = {};
};

TEST_F(PriorityTest, ScaleRunsFromLowestThroughInitialToHighest)
{
    // Scale 0 means the minimum, 1 the initial and 2 the maximum priority, with a straight line
    // between: 0.5 gives 15 + 0.5 * 16 = 23. 0.99 gives 30.84 and is cut to 30, not rounded; -1
    // and 3 are clamped to the ends.
    CSimpleThread::sInitialPriority = 31;
    CSimpleThread::sMinPriority = 15;
    CSimpleThread::sMaxPriority = 47;
    const struct
    {
        float scale;
        int priority;
    } cases[] = {{0.0f, 15}, {0.5f, 23}, {1.0f, 31},  {1.5f, 39},
                 {2.0f, 47}, {3.0f, 47}, {-1.0f, 15}, {0.99f, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(CSimpleThread::PriorityConvert(c.scale), c.priority) << c.scale;
}

TEST_F(PriorityTest, StaticInitDescribesTheFirstThreadThatAsked)
{
    // -1 makes StaticInit fill the three fields again, even if something earlier in the process
    // has filled them.
    CSimpleThread::sInitialPriority = -1;
    CSimpleThread::StaticInit();
    int policy = 0;
    sched_param param = {};
    pthread_getschedparam(pthread_self(), &policy, &param);
    EXPECT_EQ(CSimpleThread::sInitialPriority, param.sched_priority);
    EXPECT_EQ(CSimpleThread::sMinPriority, sched_get_priority_min(policy));
    EXPECT_EQ(CSimpleThread::sMaxPriority, sched_get_priority_max(policy));

    CSimpleThread::sMaxPriority = 99;
    CSimpleThread::StaticInit(); // filled already: nothing changes
    EXPECT_EQ(CSimpleThread::sMaxPriority, 99);
    CSimpleThread::SetPriority(1.0f); // the thread keeps running at its own priority
    pthread_getschedparam(pthread_self(), &policy, &param);
    EXPECT_EQ(param.sched_priority, CSimpleThread::sInitialPriority);
}

TEST(DetachedThreadTest, RunsItsFunctionAfterTheObjectIsGone)
{
    struct Job
    {
        std::promise<int> done;
        static void Run(void* data) { static_cast<Job*>(data)->done.set_value(42); }
    } job;
    std::future<int> result = job.done.get_future();
    // The object is gone at once, so the thread can rely only on the function and the data pointer
    // it was given. The job itself stays on this stack frame, where get() blocks until Run has set
    // the value.
    delete new CDetachedThread(&Job::Run, &job, 1.0f);
    EXPECT_EQ(result.get(), 42);
}

TEST(CritSectTest, OwnerLocksAgainAndOthersWaitForTheLastUnlock)
{
    CritSect crit;
    std::atomic<bool> otherHadIt{false};
    crit.Lock();
    // Would hang here if the owner could not lock again. Each Lock then needs an Unlock of its own
    // before another thread gets in.
    crit.Lock();
    std::thread other(
        [&]
        {
            AutoCrit guard(crit);
            otherHadIt = true;
        });
    crit.Unlock();
    // The yields give the other thread a chance to reach the lock, so that a lock released too
    // early would show.
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(otherHadIt); // still held once
    crit.Unlock();
    other.join();
    EXPECT_TRUE(otherHadIt);
    // Blocks forever if the guard in the other thread did not unlock at the end of its scope.
    AutoCrit again(crit);
}

TEST(ThreadTest, WaitingForAThreadThatNeverRanReturnsAtOnce)
{
    Thread thread;
    thread.WaitFor();
    EXPECT_FALSE(thread.IsRunning());
}

} // namespace
} // namespace Veze
