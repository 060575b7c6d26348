// The device-services bridge: the game reaches the score service, the launch tracker and the
// device facts only through these functions. On this host the services are local stand-ins: the
// score service is not available, the tracker counts launches and keeps the rating answers in
// the preferences store, and the device reports a desktop without a known network.
#pragma once

#include <string>

namespace Veze
{

// The launch and rating tracker.
class VezeTracker
{
public:
    static VezeTracker& sharedInstance();
    // Counts one launch.
    static void appLaunched();
    static bool isAppReadyToRate();
    static void resetLaunchCount();
    static void appDidRate();
    static void appDidDeclineToRate();
    static bool isGameCenterAchievementsLoaded();
    static void appDidSyncWithGameCenterAchievements();

    int launchCount() const { return mLaunchCount; }

private:
    int mLaunchCount = 0;
};

// The score service: not available on this host, so nothing is ever reported.
class VezeGameCenter
{
public:
    static bool isGameCenterAvailable() { return false; }
    static VezeGameCenter& sharedInstance();
    void authenticateLocalPlayer() {}
    void reportAchievementWithIdentifier(const std::string& identifier) {}
};

class VezeDevice
{
public:
    // No reachability service here: the answer is that a connection cannot be assumed.
    static bool connectedToNetwork() { return false; }
    // Neither a known device model nor a known OS version.
    static int getDeviceModel() { return 0; }
    static int getSystemVersion() { return 11; }
};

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

} // namespace Veze
