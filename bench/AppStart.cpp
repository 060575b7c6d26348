// The game's start on headless Mesa: construction, Init (maps, first groups, music, catalogues,
// loading page) and the loading thread over the generated bundle, up to the moment the loading
// thread has ended, then the quit. The bundle is DARADUVOV_BUNDLE, else build/bundle beside the
// benchmark's build folder; each iteration starts from an empty home folder.
#include "framework/app/VezeAppBase.h"
#include "framework/platform/AppController.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "game/app/AppMain.h"
#include "game/app/DaraduvovApp.h"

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

        shell.applicationDidFinishLaunching();
        if (!shell.mWindow)
        {
            state.SkipWithError("no headless EGL display");
            return;
        }
        host.PushEvent(HostEvent::BecameActive);
        shell.RunOnce();
        shell.WaitForMainThreadCall();
        shell.RunOnce();
        if (DaraduvovApp* app = GetAppObject())
            app->WaitForLoadingThread();

        state.PauseTiming();
        shell.applicationWillTerminate();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(home, ec);
}
BENCHMARK(BM_StartAndLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
} // namespace Veze
