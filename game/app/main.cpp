// The program's entry: "--version" prints the version; otherwise the platform shell opens the
// window and runs the application until the window closes ("--frames N" stops after N frames).
#include "framework/platform/AppController.h"
#include "framework/platform/host/Host.h"
#include "framework/platform/host/HostServices.h"
#include "game/app/AppMain.h"
#include "services/content/ContentUpdateDriver.h"
#include "services/device/BackgroundRuns.h"
#include "services/device/DeviceServicesDriver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    int frames = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("daraduvov %s\n", DARADUVOV_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
        {
            frames = std::atoi(argv[++i]);
            if (frames < 0)
                frames = 0;
            continue;
        }
        std::fprintf(stderr, "usage: daraduvov [--version] [--frames N]\n");
        return 2;
    }
    DynamicContent::RegisterContentUpdateDriver();
    Veze::RegisterDeviceServices();
    // The version the launch counts and the version display belong to.
    Veze::GetHostServices().mBundleVersion = DARADUVOV_VERSION;
    std::unique_ptr<Veze::Host> host = Veze::CreateDesktopHost();
    if (!host)
    {
        std::fprintf(stderr, "daraduvov: no window could be opened\n");
        return 1;
    }
    Veze::AppController controller(*host, Veze::AppEntryPoints{&Veze::AppMain, &Veze::AppExit});
    const int status = controller.Run(frames);
    // Launch counts still being written finish before the preferences store goes away.
    Veze::WaitForBackgroundRuns();
    return status;
}
