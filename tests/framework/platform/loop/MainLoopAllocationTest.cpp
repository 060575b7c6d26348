// The main loop allocates nothing per frame once it runs: every allocation of the calling thread
// is counted (this executable replaces the global allocation functions for that), while the shell
// runs passes with and without a frame of a started application on the headless host.
#include "tests/framework/platform/ShellFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{

// Counted only on the thread that sets it, so other threads' work does not show.
thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void* Allocate(std::size_t size, std::size_t alignment = 0)
{
    if (tCounting)
        ++tAllocations;
    if (size == 0)
        size = 1;
    if (alignment > alignof(std::max_align_t))
        size = (size + alignment - 1) / alignment * alignment;
    return alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, size) : std::malloc(size);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0)
{
    if (void* p = Allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Every form of the global allocation functions, so that libraries' allocations and frees pair up.
void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace Veze
{
namespace
{

Test::TestApp* gLoopApp = nullptr;
std::string gLoopPreferences;

class MainLoopAllocationTest : public Test::ShellFixture<Test::TestApp>
{
protected:
    MainLoopAllocationTest() : ShellFixture(gLoopApp, AppEntryPoints{&Main, &Exit})
    {
        gLoopPreferences = mDir.File("prefs");
    }

    static void Main()
    {
        gLoopApp = new ::Veze::Test::TestApp(gLoopPreferences);
        gLoopApp->Init();
        gLoopApp->Start();
    }
    static void Exit()
    {
        gLoopApp->Shutdown();
        delete gLoopApp;
        gLoopApp = nullptr;
    }

    // Allocations of the main thread over passes of the loop, each a thirtieth of a second (a
    // frame) or a hundredth (none) later.
    long CountPasses(int passes, double step)
    {
        tAllocations = 0;
        tCounting = true;
        for (int i = 0; i < passes; ++i)
        {
            mHost.Advance(step);
            mShell.RunOnce();
        }
        tCounting = false;
        return tAllocations;
    }

    ::Veze::Test::TempDir mDir{"loop"};
};

TEST_F(MainLoopAllocationTest, PassesAndFramesAllocateNothingOnceRunning)
{
    Start();
    // The loading thread's end is handled on the first tick after it: before the count.
    mApp->WaitForLoadingThread();
    // The first frames may size what the loop and the renderer keep.
    CountPasses(10, 1.0 / 30.0);
    const int framesBefore = mShell.mFrameCount;
    EXPECT_EQ(CountPasses(30, 1.0 / 30.0), 0);
    EXPECT_EQ(mShell.mFrameCount - framesBefore, 30);
    EXPECT_EQ(CountPasses(30, 0.001), 0);
}

} // namespace
} // namespace Veze
