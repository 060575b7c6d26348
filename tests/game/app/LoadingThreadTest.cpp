// The loading thread over a bundle, run by the end-to-end driver: the groups it loads for each
// edition's look, its progress count, the fever stars, a group that fails and missing content
// properties.
#include "framework/resources/ResourceManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/kit/ResourceIds.h"
#include "tests/game/app/AppFixture.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Test::GameDriver;

class LoadingThreadTest : public testing::Test
{
protected:
    // The test body's driver is already gone when this runs, but the handles are program-wide.
    // They still hold addresses that point to no image, so they go back to null before another
    // test can take them for pictures.
    ~LoadingThreadTest() override
    {
        for (int i = 0; i < DaraduvovApp::kNumFeverStars; ++i)
            StarHandle(i) = nullptr;
    }

    // gResources keeps the address of each image variable, not the image. The cast and dereference
    // give a reference to that variable, so an assignment through it changes what a lookup of the
    // same id finds. i must lie from 0 to kNumFeverStars - 1.
    static Image*& StarHandle(int i)
    {
        return *static_cast<Image**>(gResources[DaraduvovApp::kFirstFeverStarId + i]);
    }

    // Starts over a stand-in bundle and waits for the loading thread; its output is returned.
    std::string StartAndLoad(GameDriver& game)
    {
        // The capture opens before Start so that what the loading thread prints from its first
        // moment on is in the text.
        testing::internal::CaptureStdout();
        const bool started = game.Start();
        if (started)
        {
            game.WaitForLoadingThread();
            game.Ticks(1);
        }
        // The capture is closed whether or not the game started, and before the check below, whose
        // failure message would otherwise be swallowed with the output.
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(started) << "no headless display";
        return output;
    }

    // Only the hour varies between callers; day and minute are fixed, so the look a test gets does
    // not depend on when it is run.
    Veze::Test::GameDriverOptions Options(const Veze::Test::StandInBundleOptions& bundle, int hour = 12)
    {
        Veze::Test::WriteStandInBundle(mBundle.Path(), bundle);
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle.Path();
        options.mWallClock = Veze::Test::LocalTime(2026, 6, 10, hour, 30);
        return options;
    }

    // As a member it outlives the driver each test makes in its body, so the bundle folder stays
    // there for as long as the game may read it.
    Veze::Test::TempDir mBundle{"loading-bundle"};
};

TEST_F(LoadingThreadTest, LoadsTheGroupsOfTheEditionsLookAndCountsOnlyItsOwn)
{
    const struct
    {
        int mHour;
        const char* mStartGroup;
        const char* mOtherStartGroup;
        const char* mMenuGroup;
    } cases[] = {{10, "Load", "LoadVovoze", "MainMenuGorvel"}, {19, "LoadVovoze", "Load", "MainMenuVovoze"}};
    for (const auto& c : cases)
    {
        // The bound stars are whatever the handles hold when the thread ends.
        static int markers[DaraduvovApp::kNumFeverStars];
        // The markers go in before the game starts, since the thread copies the handles at its
        // end. They are static so that the addresses stay valid until the destructor clears them.
        for (int i = 0; i < DaraduvovApp::kNumFeverStars; ++i)
            StarHandle(i) = reinterpret_cast<Image*>(&markers[i]);
        GameDriver game(Options({}, c.mHour));
        StartAndLoad(game);
        DaraduvovApp& app = game.App();
        ResourceManager& resources = *app.mResourceManager;
        EXPECT_TRUE(resources.IsGroupLoaded(c.mStartGroup)) << c.mHour;
        EXPECT_FALSE(resources.IsGroupLoaded(c.mOtherStartGroup)) << c.mHour;
        EXPECT_TRUE(resources.IsGroupLoaded(c.mMenuGroup)) << c.mHour;
        EXPECT_FALSE(resources.IsGroupLoaded("Game")) << "loaded on demand";

        int expected = 0;
        for (const char* group :
             {"Dialog", c.mMenuGroup, "Fever", "MainMenuCommon", "LoadingThread", "Character"})
            expected += resources.GetNumResources(group);
        EXPECT_EQ(app.mLoadingTaskCount, expected);
        EXPECT_EQ(app.mLoadingTasksDone, expected);
        // Were "Game" empty, a count that wrongly took it in would still equal the sum above.
        EXPECT_GT(resources.GetNumResources("Game"), 0) << "a group the count leaves out";
        EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
        EXPECT_FALSE(app.mLoadingFailed);
        for (int i = 0; i < DaraduvovApp::kNumFeverStars; ++i)
            EXPECT_EQ(app.mFeverStars[i], reinterpret_cast<Image*>(&markers[i])) << i;
    }
}

TEST_F(LoadingThreadTest, AFailingGroupIsShownAndEndsTheLoading)
{
    // Any address that is not null will do: with the handles filled, null stars below show that
    // the binding was never reached, not that there was nothing to bind.
    for (int i = 0; i < DaraduvovApp::kNumFeverStars; ++i)
        StarHandle(i) = reinterpret_cast<Image*>(this);
    Veze::Test::StandInBundleOptions bundle;
    bundle.mBrokenGroup = "Dialog";
    GameDriver game(Options(bundle));
    const std::string output = StartAndLoad(game);
    DaraduvovApp& app = game.App();
    EXPECT_NE(output.find("Failed to load image: images/missing.png"), std::string::npos) << output;
    EXPECT_TRUE(app.mLoadingFailed);
    EXPECT_FALSE(app.mResourceManager->IsGroupLoaded("Fever")) << "nothing after the failure";
    for (Image* star : app.mFeverStars)
        EXPECT_EQ(star, nullptr);
    // Progress alone does not tell a failed loading from a good one; mLoadingFailed does.
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0) << "completion is reported all the same";
    EXPECT_NE(output.find("Content Update: URL=http://localhost/content/"), std::string::npos) << output;
}

TEST_F(LoadingThreadTest, MissingContentPropertiesAreOnlyLogged)
{
    Veze::Test::StandInBundleOptions bundle;
    bundle.mContentProperties = false;
    GameDriver game(Options(bundle));
    const std::string output = StartAndLoad(game);
    EXPECT_NE(output.find("Content Update: Failed to parse properties file: "), std::string::npos) << output;
    EXPECT_EQ(output.find("Content Update: URL="), std::string::npos);
    EXPECT_FALSE(game.App().mLoadingFailed);
}

} // namespace
} // namespace Veze
