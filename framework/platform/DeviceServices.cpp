// The device-services bridge: forwards to the installed services.
#include "framework/platform/DeviceServices.h"

#include <atomic>

namespace Veze
{
namespace
{

// Free functions that pass each call to the one installed DeviceServices object, held in an atomic
// pointer that starts null. Each of them loads the pointer once into a local, then tests and uses
// that local, so a change made by another thread cannot slip in between the null test and the
// call. With nothing installed, commands do nothing, yes/no questions answer false and numbers
// fall back to fixed values.
std::atomic<DeviceServices*> gServices{nullptr};

// The model and system version codes for a device that no table lists.
constexpr int kUnknownDeviceModel = 12;
constexpr int kUnknownSystemVersion = 11;

} // namespace

// Does not wait for calls in progress: a thread that loaded the old pointer may still be inside
// that object after this returns, so it must outlive such calls.
void SetDeviceServices(DeviceServices* services)
{
    gServices.store(services);
}

void AppLaunched()
{
    if (DeviceServices* services = gServices.load())
        services->AppLaunched();
}

void GameCenter_AuthenticateLocalPlayer()
{
    DeviceServices* services = gServices.load();
    if (services != nullptr && services->IsGameCenterAvailable())
        services->AuthenticateLocalPlayer();
}

void GameCenter_ReportAchievementIdentifier(const std::string& identifier)
{
    DeviceServices* services = gServices.load();
    // Availability is asked anew on every call. A report made while the service is unavailable is
    // dropped, not queued, and the caller is not told.
    if (services != nullptr && services->IsGameCenterAvailable())
        services->ReportAchievementIdentifier(identifier);
}

bool GameCenter_IsGameCenterAvailable()
{
    DeviceServices* services = gServices.load();
    return services != nullptr && services->IsGameCenterAvailable();
}

int GetAppLaunchCount()
{
    DeviceServices* services = gServices.load();
    // Without services the result is 0, which a caller cannot tell from a real count of zero.
    return services != nullptr ? services->GetAppLaunchCount() : 0;
}

bool IsAppReadyToRate()
{
    DeviceServices* services = gServices.load();
    return services != nullptr && services->IsAppReadyToRate();
}

void ResetAppLaunchCount()
{
    if (DeviceServices* services = gServices.load())
        services->ResetAppLaunchCount();
}

void AppDidRate()
{
    if (DeviceServices* services = gServices.load())
        services->AppDidRate();
}

void AppDidDeclineToRate()
{
    if (DeviceServices* services = gServices.load())
        services->AppDidDeclineToRate();
}

bool IsGameCenterAchievementsLoaded()
{
    DeviceServices* services = gServices.load();
    return services != nullptr && services->IsGameCenterAchievementsLoaded();
}

void AppDidSyncWithGameCenterAchievements()
{
    if (DeviceServices* services = gServices.load())
        services->AppDidSyncWithGameCenterAchievements();
}

bool IsConnectedToNetwork()
{
    DeviceServices* services = gServices.load();
    return services != nullptr && services->IsConnectedToNetwork();
}

int GetDeviceModel()
{
    DeviceServices* services = gServices.load();
    return services != nullptr ? services->GetDeviceModel() : kUnknownDeviceModel;
}

int GetSystemVersion()
{
    DeviceServices* services = gServices.load();
    return services != nullptr ? services->GetSystemVersion() : kUnknownSystemVersion;
}

} // namespace Veze
