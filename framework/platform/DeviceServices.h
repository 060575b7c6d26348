// The device-services bridge: the game and the platform shell reach the launch tracker, the score
// service and the device facts only through these functions. The services themselves live above
// the framework and make themselves known by installing a DeviceServices object before the
// application starts; until one is installed, nothing is counted, the score service is not
// available, there is no network and the device is of no known model or system version.
#pragma once

#include <string>

namespace Veze
{

class DeviceServices
{
public:
    virtual ~DeviceServices() = default;

    // Launch tracker and rating prompt state.
    virtual void AppLaunched() = 0;
    virtual int GetAppLaunchCount() = 0;
    virtual bool IsAppReadyToRate() = 0;
    virtual void ResetAppLaunchCount() = 0;
    virtual void AppDidRate() = 0;
    virtual void AppDidDeclineToRate() = 0;
    virtual bool IsGameCenterAchievementsLoaded() = 0;
    virtual void AppDidSyncWithGameCenterAchievements() = 0;

    // Score service.
    virtual bool IsGameCenterAvailable() = 0;
    virtual void AuthenticateLocalPlayer() = 0;
    virtual void ReportAchievementIdentifier(const std::string& identifier) = 0;

    // Device facts.
    virtual bool IsConnectedToNetwork() = 0;
    virtual int GetDeviceModel() = 0;
    virtual int GetSystemVersion() = 0;
};

// Installs the services (kept, not owned; null removes them).
void SetDeviceServices(DeviceServices* services);

// Counts one activation of the application (the platform shell calls it).
void AppLaunched();
void GameCenter_AuthenticateLocalPlayer();
void GameCenter_ReportAchievementIdentifier(const std::string& identifier);
bool GameCenter_IsGameCenterAvailable();
int GetAppLaunchCount();
bool IsAppReadyToRate();
void ResetAppLaunchCount();
void AppDidRate();
void AppDidDeclineToRate();
bool IsGameCenterAchievementsLoaded();
void AppDidSyncWithGameCenterAchievements();
bool IsConnectedToNetwork();
// The device's model and system version codes (12 and 11: none the services know).
int GetDeviceModel();
int GetSystemVersion();

} // namespace Veze
