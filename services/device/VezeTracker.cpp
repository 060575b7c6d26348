// The launch tracker: counting runs, rating answers and the achievements flag.
#include "services/device/VezeTracker.h"

#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "services/device/BackgroundRuns.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace Veze
{
namespace
{

// One count (or reset) at a time: each is a read, an increment and a write of the store.
std::mutex gCountMutex;
// Guards the two settings below. It is separate from gCountMutex because Now() takes it while a
// count holds that one, and a std::mutex must not be locked twice by the same thread.
std::mutex gSettingsMutex;
std::string gStorePageAddress;
std::function<double()> gClock;

// Seconds since 1970.
double Now()
{
    // Copied out so that the clock runs without the lock and may take its time or call setClock.
    std::function<double()> clock;
    {
        const std::lock_guard<std::mutex> lock(gSettingsMutex);
        clock = gClock;
    }
    return clock ? clock() : static_cast<double>(std::time(nullptr));
}

// Keys without a value read as 0, 0.0, NO or "".
int ReadInteger(const char* key)
{
    const auto value = GetPreferences().Get(key);
    // A value of another kind also reads as 0, not only a missing one.
    return value && value->mKind == PreferencesStore::Kind::Integer ? value->mInteger : 0;
}

bool ReadBool(const char* key)
{
    return ReadInteger(key) != 0;
}

// Times are kept as decimal text: the store holds no floating-point values.
double ReadDouble(const char* key)
{
    const auto value = GetPreferences().Get(key);
    return value && value->mKind == PreferencesStore::Kind::String
               ? std::strtod(value->mText.c_str(), nullptr)
               : 0.0;
}

void WriteDouble(const char* key, double seconds)
{
    char text[32];
    // Three decimals keep milliseconds: 12.5 is stored as "12.500", and ReadDouble gets 12.5 back.
    std::snprintf(text, sizeof(text), "%.3f", seconds);
    GetPreferences().SetString(key, text);
}

void WriteBool(const char* key, bool value)
{
    GetPreferences().SetInteger(key, value ? 1 : 0);
}

// Steps shared by both counts: the stored version (the bundle's when none is stored yet) and
// both rating flags given a value. Answers whether the stored version is the bundle's.
bool PrepareCount(std::string* bundleVersion)
{
    // Call with gCountMutex held. With "1.0" stored and "1.1" in the bundle the answer is false
    // and the stored version is left alone; the caller then has StartVersionOver replace it.
    PreferencesStore& store = GetPreferences();
    *bundleVersion = GetHostServices().mBundleVersion;
    const auto stored = store.Get(kVezeAppCurrentVersion);
    std::string trackingVersion;
    if (stored && stored->mKind == PreferencesStore::Kind::String)
        trackingVersion = stored->mText;
    else
    {
        // On the very first run this makes the versions equal, so the count takes the ordinary
        // path and goes from 0 to 1.
        store.SetString(kVezeAppCurrentVersion, *bundleVersion);
        trackingVersion = *bundleVersion;
    }
    // Only a missing flag is written, so an answer already given outlasts further counts of the
    // same version.
    if (!store.Get(kVezeAppRated))
        WriteBool(kVezeAppRated, false);
    if (!store.Get(kVezeAppDeclinedToRate))
        WriteBool(kVezeAppDeclinedToRate, false);
    return trackingVersion == *bundleVersion;
}

void StoreFirstLaunchDateIfUnset()
{
    // 0.0 stands for "not set yet": a missing key reads as that, and so does the date an event
    // count stores when it starts a version over.
    if (ReadDouble(kVezeAppFirstLaunchDate) == 0.0)
        WriteDouble(kVezeAppFirstLaunchDate, Now());
}

// What a count of a new version stores: the counters start over and both answers are cleared.
struct VersionStart
{
    double mFirstLaunchDate;
    int mLaunches;
    int mEvents;
    int mExecutions;
};

// Writes the store only. The caller holds gCountMutex, sets the counters in memory and
// synchronises.
void StartVersionOver(const std::string& bundleVersion, const VersionStart& start)
{
    PreferencesStore& store = GetPreferences();
    store.SetString(kVezeAppCurrentVersion, bundleVersion);
    WriteDouble(kVezeAppFirstLaunchDate, start.mFirstLaunchDate);
    store.SetInteger(kVezeAppLaunchCount, start.mLaunches);
    store.SetInteger(kVezeAppEventCount, start.mEvents);
    WriteBool(kVezeAppRated, false);
    WriteBool(kVezeAppDeclinedToRate, false);
    store.SetInteger(kVezeAppExecutionsNoReset, start.mExecutions);
}

// Taking the method as a pointer lets launches and events share one way of starting.
void StartCount(void (VezeTracker::*count)())
{
    StartBackgroundRun([count] { (VezeTracker::sharedInstance().*count)(); });
}

} // namespace

VezeTracker& VezeTracker::sharedInstance()
{
    static VezeTracker tracker;
    return tracker;
}

void VezeTracker::appLaunched()
{
    StartCount(&VezeTracker::increaseLaunchCount);
}

void VezeTracker::eventTriggered()
{
    StartCount(&VezeTracker::increaseEventCount);
}

void VezeTracker::increaseLaunchCount()
{
    // Held until the counters in memory are set too, so that those follow the same order as the
    // stored values.
    const std::lock_guard<std::mutex> lock(gCountMutex);
    PreferencesStore& store = GetPreferences();
    std::string bundleVersion;
    if (PrepareCount(&bundleVersion))
    {
        StoreFirstLaunchDateIfUnset();
        // With 4 launches stored, this gives 5, which goes to the store and to the counter that
        // launchCount() reads.
        const int launches = ReadInteger(kVezeAppLaunchCount) + 1;
        const int executions = ReadInteger(kVezeAppExecutionsNoReset) + 1;
        store.SetInteger(kVezeAppLaunchCount, launches);
        store.SetInteger(kVezeAppExecutionsNoReset, executions);
        setLaunchCount(launches);
        setExecutionCount(executions);
    }
    else
    {
        // This launch is itself the first of the new version, hence 1 launch, 0 events and 1
        // execution, dated now.
        StartVersionOver(bundleVersion, VersionStart{Now(), 1, 0, 1});
        setLaunchCount(1);
        setExecutionCount(1);
    }
    store.Synchronize();
}

void VezeTracker::increaseEventCount()
{
    const std::lock_guard<std::mutex> lock(gCountMutex);
    PreferencesStore& store = GetPreferences();
    std::string bundleVersion;
    if (PrepareCount(&bundleVersion))
    {
        StoreFirstLaunchDateIfUnset();
        const int events = ReadInteger(kVezeAppEventCount) + 1;
        store.SetInteger(kVezeAppEventCount, events);
        setEventCount(events);
    }
    else
    {
        // An event is not a launch, so both launch figures start at 0 and the date stays unset;
        // the next count of this version fills it in.
        StartVersionOver(bundleVersion, VersionStart{0.0, 0, 1, 0});
        setEventCount(1);
    }
    store.Synchronize();
}

void VezeTracker::resetLaunchCount()
{
    // Without this lock a reset could fall between a count's read and its write: a count that had
    // read 7 would then store 8 over the 0. The execution count is not touched.
    const std::lock_guard<std::mutex> lock(gCountMutex);
    GetPreferences().SetInteger(kVezeAppLaunchCount, 0);
    sharedInstance().setLaunchCount(0);
    GetPreferences().Synchronize();
}

bool VezeTracker::isAppReadyToRate()
{
    // Missing flags read as false, so the answer is true even before a first count has written
    // them.
    return !ReadBool(kVezeAppRated) && !ReadBool(kVezeAppDeclinedToRate);
}

void VezeTracker::appDidRate()
{
    WriteBool(kVezeAppRated, true);
    // Synchronised before the page is opened, so that the answer does not depend on what opening
    // it leads to.
    GetPreferences().Synchronize();
    std::string address;
    {
        const std::lock_guard<std::mutex> lock(gSettingsMutex);
        // Copied so that openURL is called without the lock held.
        address = gStorePageAddress;
    }
    const auto& openURL = GetHostServices().mOpenURL;
    if (!address.empty() && openURL)
        openURL(address);
}

void VezeTracker::appDidDeclineToRate()
{
    // Keeps isAppReadyToRate() false until a count under a new bundle version clears the flag.
    WriteBool(kVezeAppDeclinedToRate, true);
    GetPreferences().Synchronize();
}

bool VezeTracker::isGameCenterAchievementsLoaded()
{
    // The first question also creates the key, with the value false; later ones only read it.
    if (!GetPreferences().Get(kGameCenterAchievementsLoaded))
    {
        WriteBool(kGameCenterAchievementsLoaded, false);
        GetPreferences().Synchronize();
        return false;
    }
    return ReadBool(kGameCenterAchievementsLoaded);
}

void VezeTracker::appDidLoadGameCenterAchievements()
{
    // Raised by each VezeGameCenter::loadAchievements() and lowered by
    // appDidSyncWithGameCenterAchievements(). Being in the store, it is not bound to one tracker
    // object.
    WriteBool(kGameCenterAchievementsLoaded, true);
    GetPreferences().Synchronize();
}

void VezeTracker::appDidSyncWithGameCenterAchievements()
{
    WriteBool(kGameCenterAchievementsLoaded, false);
    GetPreferences().Synchronize();
}

void VezeTracker::setStorePageAddress(const std::string& address)
{
    const std::lock_guard<std::mutex> lock(gSettingsMutex);
    gStorePageAddress = address;
}

void VezeTracker::setClock(std::function<double()> clock)
{
    // An empty function brings back the system clock, as Now() tests for one on each call.
    const std::lock_guard<std::mutex> lock(gSettingsMutex);
    gClock = std::move(clock);
}

} // namespace Veze
