// The shell's frame on headless Mesa (llvmpipe): the present pass alone (the 768 x 1024 portrait
// framebuffer turned into the 1024 x 768 window) and one whole empty frame (update, draw of an
// empty widget tree, present). Each iteration waits until the window's pixels are complete, so
// the times are wall time per frame including the rasteriser.
//
// Target: the present pass needs no glFinish and no second context per frame. Argument 0 presents
// with the frame's own context (the way the hosts take where the window surface allows it);
// argument 1 with a context of its own after a glFinish (the way before, and the fallback), so one
// run shows the frame cost before and after side by side.
#include "framework/app/VezeAppBase.h"
#include "framework/platform/AppController.h"
#include "framework/platform/host/headless/HeadlessHost.h"

#include <benchmark/benchmark.h>

namespace Veze
{
namespace
{

VezeAppBase* gBenchApp = nullptr;

void BenchAppMain()
{
    gBenchApp = new VezeAppBase();
    gBenchApp->Init();
}

void BenchAppExit()
{
    gBenchApp->Shutdown();
    delete gBenchApp;
    gBenchApp = nullptr;
}

// A started shell on the headless host, its frame loop running.
struct StartedShell
{
    StartedShell() : mShell(mHost, AppEntryPoints{&BenchAppMain, &BenchAppExit})
    {
        mShell.applicationDidFinishLaunching();
        mHost.PushEvent(HostEvent::BecameActive);
        mShell.RunOnce();
        mShell.WaitForMainThreadCall();
        mShell.RunOnce();
    }
    ~StartedShell() { mShell.applicationWillTerminate(); }

    bool Ready() { return mShell.mWindow && gBenchApp != nullptr; }

    HeadlessHost mHost;
    AppController mShell;
};

void BM_PresentPass(benchmark::State& state)
{
    StartedShell shell;
    if (!shell.Ready())
    {
        state.SkipWithError("no headless EGL display");
        return;
    }
    shell.mHost.SetPresentFromOwnContext(state.range(0) != 0);
    for (auto _ : state)
    {
        shell.mShell.eaglView()->swapBuffers();
        benchmark::DoNotOptimize(shell.mHost.ReadWindowPixels(0, 0, 1, 1));
    }
}
// Target: a small part of the 33 ms frame at 30 frames per second (under 5 ms on llvmpipe).
BENCHMARK(BM_PresentPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyFrame(benchmark::State& state)
{
    StartedShell shell;
    if (!shell.Ready())
    {
        state.SkipWithError("no headless EGL display");
        return;
    }
    shell.mHost.SetPresentFromOwnContext(state.range(0) != 0);
    for (auto _ : state)
    {
        shell.mHost.Advance(1.0 / 30.0);
        shell.mShell.renderGLScene();
        benchmark::DoNotOptimize(shell.mHost.ReadWindowPixels(0, 0, 1, 1));
    }
}
// Target: well inside the 33 ms frame at 30 frames per second (under 10 ms on llvmpipe).
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Veze
