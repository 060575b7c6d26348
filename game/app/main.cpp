// The program's entry: "--help" prints the usage, "--version" the version; otherwise the platform
// shell opens the window (or, with "--headless", the headless host whose clock runs as fast as
// frames are made) and runs the application until the window closes. "--frames N" stops after N
// frames, "--script FILE" feeds scripted input, "--screenshot-dir DIR" writes a picture of each
// screen the run passes and "--checks FILE" checks the screens of the script's "check" steps
// (game/app/ScriptedRun.h, game/app/ScreenChecks.h).
#include "framework/platform/AppController.h"
#include "framework/platform/host/Host.h"
#include "framework/platform/host/HostFolders.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/InstanceLock.h"
#include "framework/platform/host/ProcessHeap.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "framework/util/Log.h"
#include "game/app/AppMain.h"
#include "game/app/RunOptions.h"
#include "game/app/ScriptedRun.h"
#include "services/content/ContentUpdateDriver.h"
#include "services/device/BackgroundRuns.h"
#include "services/device/DeviceServicesDriver.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

int main(int argc, char** argv)
{
    // First, before any thread: the start's textures land in memory that faults in 2 MB at a time.
    Veze::PrepareProcessHeap();
    Veze::RunOptions options;
    std::string error;
    if (!Veze::ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error))
    {
        std::fprintf(stderr, "daraduvov: %s\n%s\n", error.c_str(), Veze::kRunUsage);
        return 2;
    }
    if (options.mHelp)
    {
        std::printf("%s\n", Veze::kRunUsage);
        return 0;
    }
    if (options.mVersion)
    {
        std::printf("daraduvov %s\n", DARADUVOV_VERSION);
        return 0;
    }
    // Reads and parses one of the run's files; false (with the fault printed) when it cannot.
    const auto readAndParse = [&error](const std::string& path, const auto& parse)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
        {
            std::fprintf(stderr, "daraduvov: cannot read %s\n", path.c_str());
            return false;
        }
        if (!parse(text))
        {
            std::fprintf(stderr, "daraduvov: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        return true;
    };
    std::vector<Veze::ScriptStep> steps;
    if (!options.mScript.empty() && !readAndParse(options.mScript, [&](const std::string& text)
                                                  { return Veze::ParseRunScript(text, &steps, &error); }))
        return 2;
    std::unique_ptr<Veze::ScreenChecker> checker;
    if (!options.mChecks.empty())
    {
        std::vector<Veze::ScreenAllowance> allowances;
        if (!readAndParse(options.mChecks, [&](const std::string& text)
                          { return Veze::ParseScreenAllowances(text, &allowances, &error); }))
            return 2;
        checker = std::make_unique<Veze::ScreenChecker>(std::move(allowances));
    }
    if (!options.mScreenshotDir.empty())
    {
        std::error_code ec;
        std::filesystem::create_directories(options.mScreenshotDir, ec);
        if (!std::filesystem::is_directory(options.mScreenshotDir, ec))
        {
            std::fprintf(stderr, "daraduvov: cannot make %s\n", options.mScreenshotDir.c_str());
            return 2;
        }
    }
    // Two copies on one home would write the same files.
    Veze::InstanceLock lock;
    std::string lockNote;
    const Veze::InstanceLock::Result locked = lock.AcquireForFolder(Veze::GetHostDocumentsDir(), &lockNote);
    if (!lockNote.empty())
        Veze::Log(Veze::LogLevel::Error, "daraduvov", lockNote);
    if (locked == Veze::InstanceLock::Result::HeldElsewhere)
    {
        Veze::Log(Veze::LogLevel::Error, "daraduvov", "the game is already running");
        return 1;
    }
    DynamicContent::RegisterContentUpdateDriver();
    Veze::RegisterDeviceServices();
    // The version the launch counts and the version display belong to.
    Veze::GetHostServices().mBundleVersion = DARADUVOV_VERSION;
    Veze::GetHostServices().mBundleBuild = DARADUVOV_BUILD_NUMBER;
    std::unique_ptr<Veze::Host> host;
    if (options.mHeadless)
    {
        auto headless = std::make_unique<Veze::HeadlessHost>();
        headless->SetFreeRunning(true);
        // A window system would report the focus; the headless run has it from the start.
        headless->PushEvent(Veze::HostEvent::BecameActive);
        host = std::move(headless);
    }
    else
        host = Veze::CreateDesktopHost();
    if (!host)
    {
        std::fprintf(stderr, "daraduvov: no window could be opened\n");
        return 1;
    }
    Veze::AppController controller(*host, Veze::AppEntryPoints{&Veze::AppMain, &Veze::AppExit});
    std::optional<Veze::ScriptedRun> run;
    if (!steps.empty() || !options.mScreenshotDir.empty())
        run.emplace(controller, std::move(steps), options.mScreenshotDir, options.mHeadless,
                    std::move(checker));
    int status = controller.Run(options.mFrames);
    if (status == 0 && run)
        status = run->Status();
    run.reset();
    // Launch counts still being written finish before the preferences store goes away.
    Veze::WaitForBackgroundRuns();
    return status;
}
