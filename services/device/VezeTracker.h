// The launch tracker behind the rating prompt: how often this version of the game was launched,
// how many significant events happened, whether the player rated or declined, and when this
// version was first launched, all kept in the preferences store. Every counter starts over when
// the bundle version changes, so each new version may ask again. It also keeps the flag that
// tells the game the score service's achievements were loaded and wait to be synced.
//
// Each activation counts on its own detached thread. Counts are serialised: one read, increment
// and write of the store runs at a time, so overlapping counts lose nothing; the counters below
// are published atomically for the main thread, which may still see the previous count right
// after an activation.
#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace Veze
{

// Preferences keys.
inline constexpr const char* kVezeAppCurrentVersion = "kVezeAppCurrentVersion";
inline constexpr const char* kVezeAppFirstLaunchDate = "kVezeAppFirstLaunchDate";
inline constexpr const char* kVezeAppLaunchCount = "kVezeAppLaunchCount";
inline constexpr const char* kVezeAppEventCount = "kVezeAppEventCount";
inline constexpr const char* kVezeAppRated = "kVezeAppRated";
inline constexpr const char* kVezeAppDeclinedToRate = "kVezeAppDeclinedToRate";
inline constexpr const char* kVezeAppExecutionsNoReset = "kVezeAppExecutionsNoReset";
inline constexpr const char* kGameCenterAchievementsLoaded = "kGameCenterAchievementsLoaded";

class VezeTracker
{
public:
    static VezeTracker& sharedInstance();

    // Counts a launch (an event) on a new detached thread.
    static void appLaunched();
    static void eventTriggered();
    static void resetLaunchCount();
    static bool isAppReadyToRate();
    // Records the answer, then opens the store page when one is set (setStorePageAddress).
    static void appDidRate();
    static void appDidDeclineToRate();
    static bool isGameCenterAchievementsLoaded();
    static void appDidLoadGameCenterAchievements();
    static void appDidSyncWithGameCenterAchievements();
    // The store page of the game; empty: there is none to open.
    static void setStorePageAddress(const std::string& address);
    // The current time in seconds since 1970; empty: the system clock.
    static void setClock(std::function<double()> clock);

    void increaseLaunchCount();
    void increaseEventCount();

    int launchCount() const { return mLaunchCount.load(); }
    int eventCount() const { return mEventCount.load(); }
    int executionCount() const { return mExecutionCount.load(); }
    void setLaunchCount(int count) { mLaunchCount.store(count); }
    void setEventCount(int count) { mEventCount.store(count); }
    void setExecutionCount(int count) { mExecutionCount.store(count); }

private:
    VezeTracker() = default;

    std::atomic<int> mLaunchCount{0};
    std::atomic<int> mEventCount{0};
    std::atomic<int> mExecutionCount{0};
};

} // namespace Veze
