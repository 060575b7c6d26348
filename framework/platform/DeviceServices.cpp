// The device-services bridge and its local stand-ins.
#include "framework/platform/DeviceServices.h"

#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"

namespace Veze
{
namespace
{

constexpr const char* kVezeAppLaunchCount = "kVezeAppLaunchCount";
constexpr const char* kVezeAppRated = "kVezeAppRated";
constexpr const char* kVezeAppDeclinedToRate = "kVezeAppDeclinedToRate";
constexpr const char* kGameCenterAchievementsLoaded = "kGameCenterAchievementsLoaded";

int ReadInteger(const char* key)
{
    const auto value = GetPreferences().Get(key);
    return value && value->mKind == PreferencesStore::Kind::Integer ? value->mInteger : 0;
}

void WriteInteger(const char* key, int value)
{
    PreferencesStore& store = GetPreferences();
    store.SetInteger(key, value);
    store.Synchronize();
}

} // namespace

VezeTracker& VezeTracker::sharedInstance()
{
    static VezeTracker tracker;
    return tracker;
}

void VezeTracker::appLaunched()
{
    const int count = ReadInteger(kVezeAppLaunchCount) + 1;
    WriteInteger(kVezeAppLaunchCount, count);
    sharedInstance().mLaunchCount = count;
}

bool VezeTracker::isAppReadyToRate()
{
    return ReadInteger(kVezeAppRated) == 0 && ReadInteger(kVezeAppDeclinedToRate) == 0;
}

void VezeTracker::resetLaunchCount()
{
    WriteInteger(kVezeAppLaunchCount, 0);
    sharedInstance().mLaunchCount = 0;
}

void VezeTracker::appDidRate()
{
    // There is no store page to open on this host.
    WriteInteger(kVezeAppRated, 1);
}

void VezeTracker::appDidDeclineToRate()
{
    WriteInteger(kVezeAppDeclinedToRate, 1);
}

bool VezeTracker::isGameCenterAchievementsLoaded()
{
    if (!GetPreferences().Get(kGameCenterAchievementsLoaded))
        WriteInteger(kGameCenterAchievementsLoaded, 0);
    return ReadInteger(kGameCenterAchievementsLoaded) != 0;
}

void VezeTracker::appDidSyncWithGameCenterAchievements()
{
    WriteInteger(kGameCenterAchievementsLoaded, 0);
}

VezeGameCenter& VezeGameCenter::sharedInstance()
{
    static VezeGameCenter service;
    return service;
}

void GameCenter_AuthenticateLocalPlayer()
{
    if (VezeGameCenter::isGameCenterAvailable())
        VezeGameCenter::sharedInstance().authenticateLocalPlayer();
}

void GameCenter_ReportAchievementIdentifier(const std::string& identifier)
{
    if (VezeGameCenter::isGameCenterAvailable())
        VezeGameCenter::sharedInstance().reportAchievementWithIdentifier(identifier);
}

bool GameCenter_IsGameCenterAvailable()
{
    const bool first = VezeGameCenter::isGameCenterAvailable();
    const bool second = VezeGameCenter::isGameCenterAvailable();
    return first && second;
}

int GetAppLaunchCount()
{
    return VezeTracker::sharedInstance().launchCount();
}

bool IsAppReadyToRate()
{
    return VezeTracker::isAppReadyToRate();
}

void ResetAppLaunchCount()
{
    VezeTracker::resetLaunchCount();
}

void AppDidRate()
{
    VezeTracker::appDidRate();
}

void AppDidDeclineToRate()
{
    VezeTracker::appDidDeclineToRate();
}

bool IsGameCenterAchievementsLoaded()
{
    return VezeTracker::isGameCenterAchievementsLoaded();
}

void AppDidSyncWithGameCenterAchievements()
{
    VezeTracker::appDidSyncWithGameCenterAchievements();
}

bool IsConnectedToNetwork()
{
    return VezeDevice::connectedToNetwork();
}

} // namespace Veze
