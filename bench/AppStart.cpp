// The game's start on headless Mesa: construction, Init (maps, first groups, music, catalogues,
// loading page) and the loading thread over the generated bundle, up to the moment the loading
// thread has ended, then the quit; a returning player's whole start, the program's own loop on
// the free-running headless clock, up to the main menu standing still on the screen; and the
// same start as a fresh process of the program (loading the libraries, the GL driver's set-up),
// up to the main menu. The bundle is DARADUVOV_BUNDLE, else build/bundle beside the benchmark's
// build folder; the first starts from an empty home folder each time, the others from a home that
// knows its player.
#include "framework/app/VezeAppBase.h"
#include "framework/platform/AppController.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "game/app/AppMain.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/ProfileMgr.h"
#include "game/kit/ZozuvaButton.h"
#include "game/screens/LoadingScreen.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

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
            [&]
            {
                DaraduvovApp* app = GetAppObject();
                loading = app != nullptr ? dynamic_cast<LoadingScreen*>(app->mLoadingScreen) : nullptr;
                return loading != nullptr && loading->mPlayButton != nullptr &&
                       loading->mPlayButton->mVisible;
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
                app->mCurPlayer = app->Profiles().AddProfile("Bench");
            app->Profiles().Save();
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

// Runs the program headless over a script, its output in outPath; the CPU seconds of the
// process (user and system, every thread), or a negative value when it could not run or failed.
double RunProgram(const std::filesystem::path& program, const std::filesystem::path& script,
                  const std::filesystem::path& outPath)
{
    std::vector<std::string> args = {program.string(), "--headless", "--script", script.string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool FileHasLine(const std::filesystem::path& path, const std::string& start)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, start.size(), start) == 0)
            return true;
    return false;
}

// Target: under 1 s of CPU (every thread) for a fresh process from launch to the main menu: the
// program itself, started by a returning player who taps PLAY NOW as soon as it shows.
void BM_FreshProcessToMainMenu(benchmark::State& state)
{
    const std::string bundle = BundleDir();
    std::error_code ec;
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "daraduvov";
    if (bundle.empty() || !std::filesystem::is_directory(bundle, ec) || !std::filesystem::exists(program, ec))
    {
        state.SkipWithError("no program or generated bundle beside the benchmark");
        return;
    }
    // A folder of its own: two runs at once (two checkouts on one machine) never share a home.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "daraduvov-bench-process-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        state.SkipWithError("no temporary folder for the program's home");
        return;
    }
    const std::filesystem::path work = pattern;
    struct RemovedAtEnd
    {
        std::filesystem::path mPath;
        ~RemovedAtEnd()
        {
            std::error_code error;
            std::filesystem::remove_all(mPath, error);
        }
    } removed{work};
    std::filesystem::create_directories(work / "home", ec);
    setenv("DARADUVOV_HOME", (work / "home").c_str(), 1);
    setenv("DARADUVOV_BUNDLE", bundle.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path out = work / "out.txt";
    const auto write = [&](const char* name, const char* text)
    {
        std::ofstream(work / name) << text;
        return work / name;
    };
    // Untimed: the first start names the player, so that the timed starts find one.
    const std::filesystem::path first = write("first.txt", "until LoadingScreen\nrepeat 100\n  wait 0.1\n"
                                                           "  if LoadingScreen\n    tap 440 596\n  end\n"
                                                           "  if NewUserDialog\n    type Bench\n    return\n"
                                                           "  end\n  if MainMenu\n    report menu\n    quit\n"
                                                           "  end\nend\nquit\n");
    const std::filesystem::path next =
        write("next.txt", "until LoadingScreen\nrepeat 100\n  wait 0.1\n"
                          "  if MainMenu\n    report menu\n    quit\n  end\n"
                          "  if LoadingScreen\n    tap 440 596\n  end\nend\nquit\n");
    if (RunProgram(program, first, out) < 0 || !FileHasLine(out, "report menu"))
    {
        state.SkipWithError("the first start did not reach the main menu");
        return;
    }
    for (auto _ : state)
    {
        const double cpu = RunProgram(program, next, out);
        if (cpu < 0 || !FileHasLine(out, "report menu"))
        {
            state.SkipWithError("the start did not reach the main menu");
            return;
        }
        state.SetIterationTime(cpu);
    }
}
BENCHMARK(BM_FreshProcessToMainMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
} // namespace Veze
