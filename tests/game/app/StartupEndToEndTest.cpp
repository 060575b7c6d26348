// End to end on the headless host: the program starts the game over a bundle, loads it while the
// loading page shows progress, slides the main menu in after the continue button, plays the menu
// music through the mixer, and keeps its settings across a quit and a second start.
#include "framework/app/VezeAppBase.h"
#include "framework/platform/host/PreferencesStore.h"
#include "framework/sound/MusicInterface.h"
#include "game/app/AppMain.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/ProfileMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/screens/LoadingScreen.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Veze
{
namespace
{

using Test::Coords;
using Test::GameDriver;

// Gives a test a bundle folder and a home folder of its own. Options() names the same home at
// every call, so two drivers started in one test share their preferences, while tests share none.
class StartupEndToEndTest : public testing::Test
{
protected:
    // mBundleDir is declared before mBundle, so the folder exists when EndToEndBundle is given its
    // path; swapping the two members would read an unbuilt object.
    StartupEndToEndTest() : mBundle(Veze::Test::EndToEndBundle(mBundleDir.Path())) {}

    Veze::Test::GameDriverOptions Options() const
    {
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle;
        options.mHome = mHome.Path();
        return options;
    }

    // Starts the game and runs it until the loading has completed and the page shows it.
    static void StartAndLoad(GameDriver& game)
    {
        // ASSERT macros return from the function they stand in, so this helper must be void, and a
        // failure here ends only the helper, not the calling test.
        ASSERT_TRUE(game.Start()) << "no headless display";
        game.WaitForLoadingThread();
        ASSERT_TRUE(game.RunUntil([&] { return game.App().GetLoadingThreadProgress() >= 1.0; }, 5));
        game.Ticks(1);
        // The loading screen's bar then fills at its own pace.
        auto* loading = dynamic_cast<LoadingScreen*>(game.App().mLoadingScreen);
        // The cast gives null both for no screen and for a screen of another type; the lambda
        // below dereferences the pointer, so it is checked first.
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(game.RunUntil([&] { return loading->mPlayButton->mVisible; }, 100));
    }

    // Gives the largest absolute sample, so a swing below zero counts too: -0.3 and 0.2 give 0.3.
    // An empty or silent block gives 0.
    static float Peak(const std::vector<float>& samples)
    {
        float peak = 0.0f;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }

    Veze::Test::TempDir mBundleDir{"e2e-bundle"};
    Veze::Test::TempDir mHome{"e2e-home"};
    std::string mBundle;
};

TEST_F(StartupEndToEndTest, LoadsThenSlidesTheMenuInAndPlaysItsMusic)
{
    GameDriver game(Options());
    StartAndLoad(game);
    DaraduvovApp& app = game.App();
    EXPECT_FALSE(app.mLoadingFailed);
    EXPECT_EQ(app.mResoultionType, 1);
    EXPECT_EQ(app.mResPathPrefix, "1024x768/");
    EXPECT_EQ(app.mLayoutScaleFactor, 1);
    EXPECT_EQ(gPhysicalDisplayHeight, 768);
    EXPECT_NE(FONT_BUTTON, nullptr) << "the loading thread bound its groups";
    auto* loading = dynamic_cast<LoadingScreen*>(app.mLoadingScreen);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->mPlayButton->mVisible) << "the bar is full";
    app.mCurPlayer = app.Profiles().AddProfile("Tester");

    game.Tap(Coords::Landscape, 20, 20);
    ASSERT_NE(app.mMainMenu, nullptr);
    EXPECT_EQ(app.mLoadingScreen, nullptr) << "left to the mover";
    game.Ticks(1);
    // One tick in, the menu is still right of its resting place; 66 ticks later, 6 and then 60, it
    // must stand at exactly 0.
    EXPECT_GT(app.mMainMenu->mX, 0) << "the menu pushes in from the right";
    const int before = app.mUpdateCount;
    game.Ticks(6);
    EXPECT_EQ(app.mUpdateCount - before, 6) << "the driver runs exactly the ticks asked for";
    game.Ticks(60);
    EXPECT_EQ(app.mMainMenu->mX, 0);

    EXPECT_EQ(app.mCurMusicTrack, DaraduvovApp::kTrackMenu);
    EXPECT_TRUE(app.mMenuMusicOn);
    float peak = 0.0f;
    // Renders at most 20 blocks with a tick after each and stops at the first that is not pure
    // silence. The 0.05 limit below therefore applies to that first sounding block, not to the
    // loudest of the run.
    for (int i = 0; i < 20 && peak == 0.0f; ++i)
    {
        peak = Peak(game.RenderAudio(1024));
        game.Ticks(1);
    }
    EXPECT_GT(peak, 0.05f) << "the menu track is heard";
    EXPECT_TRUE(app.mMusicInterface->IsPlaying(DaraduvovApp::kTrackMenu));
}

TEST_F(StartupEndToEndTest, QuitWritesTheSettingsThatTheNextStartReads)
{
    {
        GameDriver game(Options());
        StartAndLoad(game);
        game.App().mNextReplayId = 1234;
        // As the system ends a program: it resigns active first; the exit writes the settings again.
        game.LoseFocus();
        // Changed only after the focus was lost, so the 50 found in the file below must come from
        // the write at the exit.
        game.App().mFeverVolume = 0.5;
        game.Quit();
        EXPECT_EQ(GetAppObject(), nullptr);
        const std::string settings = game.ReadHomeFile("config/preferences");
        for (const char* key : {"FeverVolume", "MaxStage", "MaxLevel", "NextReplayId", "FirstLaunchTimeHour",
                                "FirstLaunchTimeDay", "FirstLaunchTimeMonth", "FirstLaunchTimeYear",
                                "RestoreLocation", "RestoreGameLevelPack", "mTwoPlayerWinStreak"})
            EXPECT_NE(settings.find(key), std::string::npos) << key;
        // The volume is stored as a whole number of hundredths: 0.5 becomes 50, and the next start
        // must turn it back into 0.5.
        EXPECT_NE(settings.find("i\tFeverVolume\t50\n"), std::string::npos) << "written by the exit";
    }
    GameDriver game(Options());
    ASSERT_TRUE(game.Start());
    EXPECT_DOUBLE_EQ(game.App().mFeverVolume, 0.5);
    EXPECT_EQ(game.App().mNextReplayId, 1234);
}

TEST_F(StartupEndToEndTest, AWideDisplayRunsTheLargeLayoutAtItsOwnSize)
{
    Veze::Test::GameDriverOptions options = Options();
    // The display is given upright, 1536 wide and 2048 high, and the game lies across it: 2048 / 2
    // = 1024 and 1536 / 2 = 768 are the sizes expected below.
    options.mDisplayWidth = 1536;
    options.mDisplayHeight = 2048;
    GameDriver game(options);
    ASSERT_TRUE(game.Start());
    const DaraduvovApp& app = game.App();
    EXPECT_EQ(app.mResoultionType, 1);
    EXPECT_EQ(app.mResPathPrefix, "1024x768/");
    EXPECT_EQ(app.mLayoutScaleFactor, 1);
    EXPECT_EQ(gPhysicalDisplayHeight, 768);
    EXPECT_EQ(app.mWidth, 1024);
    EXPECT_EQ(app.mHeight, 768);
    EXPECT_EQ(SCREEN_WIDTH, 1024);
    game.Ticks(1);
    ASSERT_NE(game.App().mLoadingScreen, nullptr);
    EXPECT_EQ(game.App().mLoadingScreen->mWidth, 1024) << "the screen fills the display";
    EXPECT_EQ(game.App().mLoadingScreen->mHeight, 768);
}

} // namespace
} // namespace Veze
