// End to end on the headless host: the services SDK follows the game through launch, minimise,
// restore and quit; the launch tracker counts the activations into the preferences file, and an
// earned achievement reaches the achievements file.
#include "framework/platform/DeviceServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "game/app/DaraduvovApp.h"
#include "sdk/core/DudezaBase.h"
#include "services/device/BackgroundRuns.h"
#include "services/device/VezeGameCenter.h"
#include "services/device/VezeTracker.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

using Test::GameDriver;

// A component that writes down the stages it is driven through.
class StageRecorder : public Dudeza::DudezaComponent
{
public:
    std::string getComponentId() const override { return "com.daraduvov.test.stages"; }
    void setup() override { mStages.push_back("setup"); }
    void restore() override { mStages.push_back("restore"); }
    void suspend() override { mStages.push_back("suspend"); }
    void resume() override { mStages.push_back("resume"); }
    void cleanup() override { mStages.push_back("cleanup"); }
    void teardown() override { mStages.push_back("teardown"); }

    std::vector<std::string> mStages;
};

class ServicesEndToEndTest : public testing::Test
{
protected:
    ServicesEndToEndTest() : mBundle(Veze::Test::EndToEndBundle(mBundleDir.Path()))
    {
        // A core of the test's own, created before the launch as the program's is before main.
        Dudeza::DudezaBaseCore::injectMock(Dudeza::DudezaBaseCore::create());
        Dudeza::DudezaBase::registerComponent(mRecorder, mRecorder->getComponentId());
        VezeGameCenter::sharedInstance().Reset();
    }
    ~ServicesEndToEndTest() override
    {
        // A fresh core, as a process holds one from before `main`, for what runs next.
        Dudeza::DudezaBaseCore::injectMock(Dudeza::DudezaBaseCore::create());
        VezeGameCenter::sharedInstance().Reset();
    }

    Veze::Test::GameDriverOptions Options() const
    {
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle;
        options.mHome = mHome.Path();
        return options;
    }

    int StoredLaunchCount() const
    {
        const PreferencesStore stored(mHome.File("config/preferences"));
        const auto count = stored.Get(kVezeAppLaunchCount);
        return count ? count->mInteger : -1;
    }

    Veze::Test::TempDir mBundleDir{"bundle"};
    Veze::Test::TempDir mHome{"home"};
    std::string mBundle;
    std::shared_ptr<StageRecorder> mRecorder = std::make_shared<StageRecorder>();
};

TEST_F(ServicesEndToEndTest, TheSdkFollowsTheGameAndTheTrackerCountsItsActivations)
{
    GameDriver game(Options());
    ASSERT_TRUE(game.Start()) << "no headless display";
    game.WaitForLoadingThread();
    ASSERT_TRUE(game.RunUntil([&] { return game.App().GetLoadingThreadProgress() >= 1.0; }, 5));
    // The activation that follows the loading counts the first launch.
    game.Ticks(1);
    ASSERT_NE(Dudeza::DudezaBaseCore::getInstance(), nullptr);
    EXPECT_EQ(Dudeza::DudezaBaseCore::getInstance()->state(), Dudeza::BaseCoreState::AppLaunched);
    EXPECT_EQ(mRecorder->mStages, (std::vector<std::string>{"setup", "restore"}));

    game.Minimise();
    game.Restore();
    game.Ticks(1);
    EXPECT_EQ(mRecorder->mStages, (std::vector<std::string>{"setup", "restore", "suspend", "resume"}));

    // The player earned an achievement while signed out; the sync after sign-in reports it.
    GameCenter_ReportAchievementIdentifier("first.win");
    GameCenter_AuthenticateLocalPlayer();
    ASSERT_TRUE(IsGameCenterAchievementsLoaded());
    GameCenter_ReportAchievementIdentifier("first.win");
    AppDidSyncWithGameCenterAchievements();

    game.Quit();
    EXPECT_EQ(mRecorder->mStages.back(), "teardown");
    EXPECT_EQ(mRecorder->mStages[mRecorder->mStages.size() - 2], "cleanup");
    EXPECT_EQ(Dudeza::DudezaBaseCore::getInstance(), nullptr);

    // The return from the background counted two more: the foreground and its activation.
    WaitForBackgroundRuns();
    EXPECT_EQ(StoredLaunchCount(), 3);
    EXPECT_EQ(GetAppLaunchCount(), 3);
    EXPECT_EQ(Veze::Test::ReadFile(mHome.File("documents/achievements.txt")), "first.win 100.0\n");
}

} // namespace
} // namespace Veze
