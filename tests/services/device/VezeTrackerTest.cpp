// The launch tracker: counts per version, the rating answers and the achievements flag.
#include "services/device/VezeTracker.h"
#include "framework/platform/DeviceServices.h"
#include "tests/services/device/DeviceFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze::Test
{
namespace
{

using TrackerTest = DeviceFixture;

// Stored asks the fixture's own store, while FileInt opens the file again, so the counts checked
// with FileInt have really reached the disk. Both rating answers are stored as 0 from the start
// rather than left out.
TEST_F(TrackerTest, TheFirstLaunchStoresTheVersionATimeAndCountOne)
{
    Launch();
    ASSERT_TRUE(Stored(kVezeAppCurrentVersion));
    EXPECT_EQ(Stored(kVezeAppCurrentVersion)->mText, "1.0");
    ASSERT_TRUE(Stored(kVezeAppFirstLaunchDate));
    // The time is the fixture's clock value, written as text with three decimals.
    EXPECT_EQ(Stored(kVezeAppFirstLaunchDate)->mText, "1400000000.000");
    EXPECT_EQ(FileInt(kVezeAppLaunchCount), 1);
    EXPECT_EQ(FileInt(kVezeAppExecutionsNoReset), 1);
    EXPECT_EQ(StoredInt(kVezeAppRated), 0);
    EXPECT_EQ(StoredInt(kVezeAppDeclinedToRate), 0);
    EXPECT_EQ(GetAppLaunchCount(), 1);
    EXPECT_TRUE(IsAppReadyToRate());

    // A later launch of the same version keeps the first time.
    mNow += 3600;
    Launch();
    EXPECT_EQ(Stored(kVezeAppFirstLaunchDate)->mText, "1400000000.000");
    EXPECT_EQ(GetAppLaunchCount(), 2);
    EXPECT_EQ(VezeTracker::sharedInstance().executionCount(), 2);
}

TEST_F(TrackerTest, ANewVersionStartsEveryCounterAndBothAnswersOver)
{
    Launch();
    Launch();
    // The event and both answers are set only so that the zeros checked later prove a reset.
    // Without them those values would be zero anyway.
    VezeTracker::sharedInstance().increaseEventCount();
    AppDidRate();
    AppDidDeclineToRate();
    ASSERT_FALSE(IsAppReadyToRate());

    GetHostServices().mBundleVersion = "1.1";
    mNow += 86400;
    // The launch finds "1.0" stored against "1.1", starts everything over and then counts itself,
    // so the launch count is 1 and not 3 or 0. The first launch time becomes 1400000000 + 86400 =
    // 1400086400.
    Launch();
    EXPECT_EQ(Stored(kVezeAppCurrentVersion)->mText, "1.1");
    EXPECT_EQ(Stored(kVezeAppFirstLaunchDate)->mText, "1400086400.000");
    EXPECT_EQ(FileInt(kVezeAppLaunchCount), 1);
    EXPECT_EQ(FileInt(kVezeAppEventCount), 0);
    EXPECT_EQ(FileInt(kVezeAppExecutionsNoReset), 1);
    EXPECT_EQ(FileInt(kVezeAppRated), 0);
    EXPECT_EQ(FileInt(kVezeAppDeclinedToRate), 0);
    EXPECT_TRUE(IsAppReadyToRate());
}

// An event can be the first thing a new version does. It resets the counters just as a launch
// would, then adds 1 to the event count only. The first launch time stays at zero, since this
// version has not been launched yet.
TEST_F(TrackerTest, AnEventOfANewVersionCountsOneEventAndNoLaunch)
{
    Launch();
    GetHostServices().mBundleVersion = "2.0";
    VezeTracker::eventTriggered();
    WaitForBackgroundRuns();
    EXPECT_EQ(FileInt(kVezeAppEventCount), 1);
    EXPECT_EQ(FileInt(kVezeAppLaunchCount), 0);
    EXPECT_EQ(FileInt(kVezeAppExecutionsNoReset), 0);
    EXPECT_EQ(Stored(kVezeAppFirstLaunchDate)->mText, "0.000");
    EXPECT_EQ(VezeTracker::sharedInstance().eventCount(), 1);
}

TEST_F(TrackerTest, RateLaterStartsTheCountAgainAndNoThanksHoldsUntilTheVersionChanges)
{
    Launch();
    Launch();
    ResetAppLaunchCount();
    EXPECT_EQ(FileInt(kVezeAppLaunchCount), 0);
    EXPECT_EQ(GetAppLaunchCount(), 0);
    // Only the launch count goes back to 0. The executions keep both launches, so the two counters
    // differ from here on.
    EXPECT_EQ(FileInt(kVezeAppExecutionsNoReset), 2);
    Launch();
    EXPECT_EQ(GetAppLaunchCount(), 1);
    EXPECT_TRUE(IsAppReadyToRate());

    AppDidDeclineToRate();
    // More launches do not wear the refusal off. Only the version change below lifts it.
    for (int i = 0; i < 3; ++i)
        Launch();
    EXPECT_FALSE(IsAppReadyToRate());
    GetHostServices().mBundleVersion = "1.1";
    Launch();
    EXPECT_TRUE(IsAppReadyToRate());
}

// Rating without a page address still records the answer, so the player is not asked again, but
// opens nothing. With an address set, the same call passes it to the host once.
TEST_F(TrackerTest, RateNowOpensTheStorePageOnlyWhenOneIsSet)
{
    std::vector<std::string> opened;
    GetHostServices().mOpenURL = [&opened](const std::string& url)
    {
        opened.push_back(url);
        return true;
    };
    AppDidRate();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(IsAppReadyToRate());

    RegisterDeviceServices({.mStorePageAddress = "https://127.0.0.1/store", .mProbe = {}});
    AppDidRate();
    EXPECT_EQ(opened, std::vector<std::string>{"https://127.0.0.1/store"});
    RegisterDeviceServices();
}

// The launches start without waiting for each other. If two of them read the same count before
// either wrote it back, one would be lost and the total would stay below 40. The total is checked
// in memory and in the file.
TEST_F(TrackerTest, OverlappingCountsLoseNothing)
{
    constexpr int kActivations = 40;
    for (int i = 0; i < kActivations; ++i)
        VezeTracker::appLaunched();
    WaitForBackgroundRuns();
    EXPECT_EQ(GetAppLaunchCount(), kActivations);
    EXPECT_EQ(FileInt(kVezeAppLaunchCount), kActivations);
    EXPECT_EQ(FileInt(kVezeAppExecutionsNoReset), kActivations);
}

TEST_F(TrackerTest, TheAchievementsFlagIsStoredAsNoOnAFreshInstallAndCycles)
{
    // The order matters here: asking for the flag is itself what stores the 0, so its absence has
    // to be checked before the first question.
    EXPECT_FALSE(Stored(kGameCenterAchievementsLoaded));
    EXPECT_FALSE(IsGameCenterAchievementsLoaded());
    ASSERT_TRUE(Stored(kGameCenterAchievementsLoaded));
    EXPECT_EQ(FileInt(kGameCenterAchievementsLoaded), 0);

    VezeTracker::appDidLoadGameCenterAchievements();
    EXPECT_TRUE(IsGameCenterAchievementsLoaded());
    AppDidSyncWithGameCenterAchievements();
    EXPECT_FALSE(IsGameCenterAchievementsLoaded());
}

// With nothing installed the bridge answers with fixed values: 0, false, and the same 12 and 11
// that stand for an unlisted model and version. The missing stored count shows that the launch
// never reached the tracker.
TEST_F(TrackerTest, WithoutServicesTheBridgeCountsNothingAndKnowsNoDevice)
{
    UnregisterDeviceServices();
    AppLaunched();
    WaitForBackgroundRuns();
    EXPECT_EQ(GetAppLaunchCount(), 0);
    EXPECT_FALSE(Stored(kVezeAppLaunchCount));
    EXPECT_FALSE(IsAppReadyToRate());
    EXPECT_FALSE(GameCenter_IsGameCenterAvailable());
    EXPECT_FALSE(IsConnectedToNetwork());
    EXPECT_EQ(GetDeviceModel(), 12);
    EXPECT_EQ(GetSystemVersion(), 11);
}

} // namespace
} // namespace Veze::Test
