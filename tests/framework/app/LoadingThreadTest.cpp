/*
 * Checks the loading thread from its start to the handling of its completion. Start runs
 * LoadingThreadProc on a thread of its own, WaitForLoadingThread blocks until that has ended, and
 * the next UpdateFrames calls LoadingThreadCompleted on the main thread. Promises serve as gates
 * that hold the loading procedure in place, so the tests can fix the order of events without
 * sleeping.
 */
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace Veze
{
namespace
{

// An application whose loading procedure waits until the test lets it finish.
class GatedApp : public Veze::Test::TestApp
{
public:
    using TestApp::TestApp;

    // The id is stored before the wait, and the tests read it only after WaitForLoadingThread. A
    // promise hands out its future once, so a second run would throw here.
    void LoadingThreadProc() override
    {
        ++mRuns;
        mLoadingThread = std::this_thread::get_id();
        mGate.get_future().wait();
    }

    std::promise<void> mGate;
    std::atomic<int> mRuns{0};
    std::thread::id mLoadingThread;
};

class LoadingThreadTest : public testing::Test
{
protected:
    LoadingThreadTest() { Veze::Test::ResetHost(); }
    // Runs again afterwards because one test installs host callbacks that refer to its own locals.
    ~LoadingThreadTest() override { Veze::Test::ResetHost(); }

    Veze::Test::TempDir mDir{"loading"};
};

TEST_F(LoadingThreadTest, ProgressFollowsTheCountsUntilCompletionIsHandled)
{
    struct Case
    {
        // 10 of 40 gives 0.25. With nothing planned the progress is 0 instead of a division by
        // zero, and 50 of 40 is capped at 1.
        int planned, done;
        double progress;
    } cases[] = {{40, 10, 0.25}, {0, 0, 0.0}, {0, 5, 0.0}, {40, 50, 1.0}, {40, 40, 1.0}};
    Veze::Test::TestApp app(mDir.File("prefs"));
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0) << "before Start";
    app.mLoadingTaskCount = 40;
    app.mLoadingTasksDone = 40;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0) << "counts mean nothing before Start";
    app.Start();
    app.WaitForLoadingThread();
    for (const Case& c : cases)
    {
        app.mLoadingTaskCount = c.planned;
        app.mLoadingTasksDone = c.done;
        EXPECT_EQ(app.GetLoadingThreadProgress(), c.progress) << c.done << " of " << c.planned;
    }
    // By the counts this would be 0, so the 1.0 below shows that handled completion overrides
    // them.
    app.mLoadingTaskCount = 40;
    app.mLoadingTasksDone = 0;
    app.UpdateFrames();
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0) << "after LoadingThreadCompleted";
}

TEST_F(LoadingThreadTest, CompletionIsHandledOnceOnTheMainThreadInTheNextTick)
{
    GatedApp app(mDir.File("prefs"));
    app.Start();
    app.Start();
    app.UpdateFrames();
    EXPECT_TRUE(app.mCalls.empty()) << "still loading";
    app.mGate.set_value();
    app.WaitForLoadingThread();
    EXPECT_TRUE(app.mCalls.empty()) << "only a tick hands completion over";
    // One tick would do; the others show that completion is not handed over again.
    for (int i = 0; i < 5; ++i)
        app.UpdateFrames();
    EXPECT_EQ(app.mCalls, std::vector<std::string>{"LoadingThreadCompleted"});
    EXPECT_EQ(app.mCompletedOnThread, std::this_thread::get_id());
    EXPECT_NE(app.mLoadingThread, std::this_thread::get_id());
    EXPECT_EQ(app.mRuns, 1) << "a second Start starts no second thread";
}

TEST_F(LoadingThreadTest, NeverStartedMeansNoCompletionAndNoWait)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    app.WaitForLoadingThread();
    for (int i = 0; i < 3; ++i)
        app.UpdateFrames();
    EXPECT_TRUE(app.mCalls.empty());
}

TEST_F(LoadingThreadTest, DestructorWaitsForTheLoadingThreadBeforeReleasingAnything)
{
    // The gate and the flag live outside the application: the game's own members are gone by
    // the time the framework's destructor runs.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::promise<void> entered;
    std::atomic<bool> managersAliveAtEnd{false};
    class SlowApp : public Veze::Test::TestApp
    {
    public:
        SlowApp(const std::string& path, std::shared_future<void> opened, std::atomic<bool>* flag,
                std::promise<void>* entered)
            : TestApp(path), mOpened(std::move(opened)), mFlag(flag), mEntered(entered)
        {
        }
        void LoadingThreadProc() override
        {
            // Deleting the application destroys these members before the framework's destructor
            // waits for the thread, so they are copied first; set_value then tells the test that
            // the deletion may begin.
            std::shared_future<void> opened = mOpened;
            std::atomic<bool>* flag = mFlag;
            mEntered->set_value();
            opened.wait();
            *flag = gVezeAppBase->mWidgetManager != nullptr && gVezeAppBase->mResourceManager != nullptr;
        }
        std::shared_future<void> mOpened;
        std::atomic<bool>* mFlag;
        std::promise<void>* mEntered;
    };
    auto* app = new SlowApp(mDir.File("prefs"), opened, &managersAliveAtEnd, &entered);
    app->Start();
    entered.get_future().wait();
    // The destructor blocks until the loading thread ends, so it runs on another thread while this
    // one opens the gate.
    auto destroyed = std::async(std::launch::async, [app] { delete app; });
    gate.set_value();
    destroyed.wait();
    EXPECT_TRUE(managersAliveAtEnd);
}

TEST_F(LoadingThreadTest, TheSharedContextIsMadeAndGivenBackOnTheLoadingThread)
{
    struct Record
    {
        std::thread::id created, destroyed;
        void* handed = nullptr;
    } record;
    // Only its address matters, as a handle to recognise when it comes back.
    int context = 0;
    GetHostServices().mThreadGLContext.mCreateShared = [&]
    {
        // Written on the loading thread and read by the test only after WaitForLoadingThread,
        // hence without a lock.
        record.created = std::this_thread::get_id();
        return static_cast<void*>(&context);
    };
    GetHostServices().mThreadGLContext.mFinishAndDestroy = [&](void* handle)
    {
        record.destroyed = std::this_thread::get_id();
        record.handed = handle;
    };
    GatedApp app(mDir.File("prefs"));
    app.Start();
    app.mGate.set_value();
    app.WaitForLoadingThread();
    EXPECT_EQ(record.created, app.mLoadingThread);
    EXPECT_EQ(record.destroyed, app.mLoadingThread);
    EXPECT_EQ(record.handed, &context);
}

} // namespace
} // namespace Veze
