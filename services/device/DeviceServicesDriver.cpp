// The framework's device services, answered by the tracker, the score service and the device.
#include "services/device/DeviceServicesDriver.h"

#include "framework/platform/DeviceServices.h"
#include "services/device/VezeGameCenter.h"
#include "services/device/VezeTracker.h"

namespace Veze
{
namespace
{

// Passes each question or event from the framework on to VezeTracker, VezeGameCenter or VezeDevice
// and keeps no state of its own. RegisterDeviceServices hands the settings over first and installs
// the one static driver last, so a call coming through the bridge already finds the store page and
// the probe page set.
class DeviceServicesDriver final : public DeviceServices
{
public:
    void AppLaunched() override { VezeTracker::appLaunched(); }
    // Reads the counter in memory, not the store: it is 0 until a launch count has run in this
    // process.
    int GetAppLaunchCount() override { return VezeTracker::sharedInstance().launchCount(); }
    bool IsAppReadyToRate() override { return VezeTracker::isAppReadyToRate(); }
    void ResetAppLaunchCount() override { VezeTracker::resetLaunchCount(); }
    void AppDidRate() override { VezeTracker::appDidRate(); }
    void AppDidDeclineToRate() override { VezeTracker::appDidDeclineToRate(); }
    bool IsGameCenterAchievementsLoaded() override { return VezeTracker::isGameCenterAchievementsLoaded(); }
    void AppDidSyncWithGameCenterAchievements() override
    {
        VezeTracker::appDidSyncWithGameCenterAchievements();
    }

    bool IsGameCenterAvailable() override { return VezeGameCenter::isGameCenterAvailable(); }
    void AuthenticateLocalPlayer() override { VezeGameCenter::sharedInstance().authenticateLocalPlayer(); }
    void ReportAchievementIdentifier(const std::string& identifier) override
    {
        VezeGameCenter::sharedInstance().reportAchievementWithIdentifier(identifier);
    }

    bool IsConnectedToNetwork() override { return VezeDevice::connectedToNetwork(); }
    int GetDeviceModel() override { return VezeDevice::getDeviceModel(); }
    int GetSystemVersion() override { return VezeDevice::getSystemVersion(); }
};

DeviceServicesDriver gDriver;

} // namespace

void RegisterDeviceServices(const DeviceServicesSettings& settings)
{
    VezeTracker::setStorePageAddress(settings.mStorePageAddress);
    VezeDevice::SetProbeSettings(settings.mProbe);
    // The bridge gets a plain pointer to the static object, so there is nothing to free.
    SetDeviceServices(&gDriver);
}

// Clears only the bridge pointer; the store page address and the probe settings stay as last set.
void UnregisterDeviceServices()
{
    SetDeviceServices(nullptr);
}

} // namespace Veze
