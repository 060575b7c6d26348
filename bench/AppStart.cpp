// The game's start on headless Mesa: construction, Init (maps, first groups, music, catalogues,
// loading page) and the loading thread over the generated bundle, up to the moment the loading
// thread has ended, then the quit; and a returning player's whole start, the program's own loop
// on the free-running headless clock, up to the main menu standing still on the screen. The
// bundle is DARADUVOV_BUNDLE, else build/bundle beside the benchmark's build folder; the first
// starts from an empty home folder each time, the second from a home that knows its player.
#include "framework/app/VezeAppBase.h"
#include "framework/platform/AppController.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "game/app/AppMain.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/ProfileMgr.h"
#include "game/screens/LoadingScreen.h"
#include "game/app/ZozuvaButton.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Veze
{
namespace
{

std::string BundleDir()
{
    if (const char* bundle = std::getenv("DARADUVOV_BUNDLE"))
        return bundle;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (exe.parent_path().parent_path() / "build" / "bundle").string();
}

// Launches the program and waits for its start-up and loading threads (waited for, not spun on);
// false without a headless display.
bool LaunchAndLoad(AppController& shell, HeadlessHost& host)
{
    shell.applicationDidFinishLaunching();
    if (!shell.mWindow)
        return false;
    host.PushEvent(HostEvent::BecameActive);
    shell.RunOnce();
    shell.WaitForMainThreadCall();
    shell.RunOnce();
    if (DaraduvovApp* app = GetAppObject())
        app->WaitForLoadingThread();
    return true;
}

void BM_StartAndLoad(benchmark::State& state)
{
    const std::string bundle = BundleDir();
    std::error_code ec;
    if (bundle.empty() || !std::filesystem::is_directory(bundle, ec))
    {
        state.SkipWithError("no generated bundle (set DARADUVOV_BUNDLE)");
        return;
    }
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "daraduvov-bench-start";
    setenv("DARADUVOV_HOME", home.c_str(), 1);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove_all(home, ec);
        HeadlessHost host;
        host.SetBundleDir(bundle);
        AppController shell(host, AppEntryPoints{&AppMain, &AppExit});
        state.ResumeTiming();

        if (!LaunchAndLoad(shell, host))
        {
            state.SkipWithError("no headless EGL display");
            return;
        }

        state.PauseTiming();
        shell.applicationWillTerminate();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(home, ec);
}
// No target of its own: the loading is a part of the start-up that BM_StartToMainMenu below holds
// to under 1 s of CPU.
BENCHMARK(BM_StartAndLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Runs the shell's loop as the program does, the clock jumping to each frame, until done() holds
// (false after maxFrames frames).
template <typename Done>
bool RunShellUntil(AppController& shell, HeadlessHost& host, Done done, int maxFrames)
{
    const int last = shell.mFrameCount + maxFrames;
    while (!done())
    {
        if (shell.mFrameCount > last)
            return false;
        shell.RunOnce();
        host.WaitForEvent(shell.mIsAnimating ? shell.mTimer : host.Uptime() + 0.01);
    }
    return true;
}

// Target: under 1 s of CPU (every thread of the process) from launch to the main menu.
void BM_StartToMainMenu(benchmark::State& state)
{
    const std::string bundle = BundleDir();
    std::error_code ec;
    if (bundle.empty() || !std::filesystem::is_directory(bundle, ec))
    {
        state.SkipWithError("no generated bundle (set DARADUVOV_BUNDLE)");
        return;
    }
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "daraduvov-bench-menu";
    std::filesystem::remove_all(home, ec);
    setenv("DARADUVOV_HOME", home.c_str(), 1);
    bool first = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        HeadlessHost host;
        host.SetBundleDir(bundle);
        host.SetFreeRunning(true);
        AppController shell(host, AppEntryPoints{&AppMain, &AppExit});
        state.ResumeTiming();

        if (!LaunchAndLoad(shell, host))
        {
            state.SkipWithError("no headless EGL display");
            return;
        }
        LoadingScreen* loading = nullptr;
        const bool ready = RunShellUntil(
            shell, host,
            [&] {
                DaraduvovApp* app = GetAppObject();
                loading = app != nullptr ? dynamic_cast<LoadingScreen*>(app->mLoadingScreen) : nullptr;
                return loading != nullptr && loading->mPlayButton != nullptr && loading->mPlayButton->mVisible;
            },
            3000);
        DaraduvovApp* app = GetAppObject();
        if (!ready || app == nullptr)
        {
            state.SkipWithError("the loading did not end");
            return;
        }
        if (first)
        {
            // Untimed: the player the later starts find, so that no name is asked.
            state.PauseTiming();
            if (app->mCurPlayer == nullptr)
                app->mCurPlayer = app->mProfileMgr->AddProfile("Bench");
            app->mProfileMgr->Save();
            first = false;
            state.ResumeTiming();
        }
        host.Tap(20, 20);
        if (!RunShellUntil(
                shell, host, [&] { return app->mMainMenu != nullptr && app->mMainMenu->mX == 0; }, 300))
        {
            state.SkipWithError("the main menu did not come");
            return;
        }

        state.PauseTiming();
        shell.applicationWillTerminate();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(home, ec);
}
BENCHMARK(BM_StartToMainMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

} // namespace
} // namespace Veze
