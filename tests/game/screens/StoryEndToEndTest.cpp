// End to end on the headless host with the test's own stage catalogue: the adventure starts on
// its story page, the text is typed and "NEXT" starts the first level's board; the ending page
// runs its fireworks over the credits box (read back in pixels); the dream snapshot renders the
// screen into a render target; the statistics pages are swiped with drags.
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/ScrollWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/GameMode.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/kit/AppBoard.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/WidgetMover.h"
#include "game/kit/ZozuvaButton.h"
#include "game/screens/AdventureScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/TypingTextWidget.h"
#include "tests/support/ConfigFile.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include "tests/support/SourceRoot.h"

namespace Veze
{
namespace
{

using Veze::Test::Coords;
using Veze::Test::GameDriver;

// Prepares a bundle, a home and a catalogue directory for a real game run. The directories are
// members while the driver is a local of the test body, so they outlive the game that reads from
// them.
class StoryEndToEndTest : public testing::Test
{
protected:
    StoryEndToEndTest()
    {
        // The level pack is a static of the application and outlives a single game, so it is set
        // to the first edition here and again on the way out.
        DaraduvovApp::mGameLevelPack = 0;
        // The last argument makes setenv replace a value that the environment already holds, so
        // the run does not depend on the caller's shell.
        setenv("DARADUVOV_TEST_BUNDLE", Veze::Test::BundleDir().c_str(), 1);
        mBundle = Veze::Test::EndToEndBundle(mFallback.Path());
    }
    ~StoryEndToEndTest() override
    {
        DaraduvovApp::mGameLevelPack = 0;
        unsetenv("DARADUVOV_TEST_BUNDLE");
    }

    // Starts the game with Ann as the current player and the test's stage catalogue, whose
    // stages carry a story and credits; false when the game could not start.
    bool Start(GameDriver& game)
    {
        if (!game.Start())
            return false;
        // The loading thread has to be finished before the test reaches into the application and
        // replaces its stages.
        game.WaitForLoadingThread();
        DaraduvovApp& app = game.App();
        auto* loading = dynamic_cast<LoadingScreen*>(app.mLoadingScreen);
        // The visible play button is the sign that loading is over. The wait is bounded, so a game
        // that gets stuck gives false here and the test stops at its ASSERT.
        if (loading == nullptr || !game.RunUntil([&] { return loading->mPlayButton->mVisible; }, 200))
            return false;
        // Builds the catalogue as text: 23 stages of five levels, named s0l0 to s22l4. Dialogue 1
        // is the title and dialogue 2 the text that the typing test expects word for word.
        std::wstring stages;
        for (int stage = 0; stage < 23; ++stage)
        {
            stages += L"Stage S" + std::to_wstring(stage) + L" {\n";
            for (int level = 0; level < 5; ++level)
                stages += L"  Level: s" + std::to_wstring(stage) + L"l" + std::to_wstring(level) + L"\n";
            stages += L"  StageDialog: 1, \"Stage title\"\n  StageDialog: 2, \"Once upon a time.\"\n";
            stages += L"  Credit: 1, \"Thanks\"\n  Credit: 1, \"Made by us\", 1\n  Credit: 1, \"@\"\n";
            stages += L"}\n";
        }
        Veze::Test::WriteConfigFile(mCatalogues.File("stages.cfg"), stages);
        const CatalogueBundle* bundle = GetCatalogueBundle();
        // The bundle is taken away just for the length of ReadConfig, so that the stages come from
        // the file written above, and put back afterwards for whatever the game looks up later.
        SetCatalogueBundle(nullptr);
        app.Stages().ReadConfig(mCatalogues.File("stages.cfg"));
        SetCatalogueBundle(bundle);
        app.mCurPlayer = app.Profiles().AddProfile("Ann");
        // 23 stages times 5 levels make 115, so a catalogue that was read in part, or not at all,
        // is noticed here and not in the middle of a test.
        return app.mCurPlayer != nullptr && app.Stages().GetNumLevels() == 115;
    }

    // The home is a directory of this test alone, so player profiles from other runs, among them
    // another Ann, cannot get in the way.
    Veze::Test::GameDriverOptions Options()
    {
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle;
        options.mHome = mHome.Path();
        return options;
    }

    Veze::Test::TempDir mFallback{"story-bundle"};
    std::string mBundle;
    Veze::Test::TempDir mHome{"story-home"};
    Veze::Test::TempDir mCatalogues{"story-catalogues"};
};

TEST_F(StoryEndToEndTest, TheAdventureTypesItsStoryAndNextStartsTheFirstLevel)
{
    GameDriver game(Options());
    ASSERT_TRUE(Start(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    app.StartAdventureGame(GAMEMODE_ADVENTURE);
    auto* story = dynamic_cast<StoryScreen*>(app.mStoryScreen);
    ASSERT_NE(story, nullptr);
    ASSERT_NE(story->mTypingText, nullptr);
    EXPECT_EQ(story->mTypingText->mText, L"Once upon a time.");
    // Five ticks are enough for the first characters but far too few for all 17, as the first
    // edition takes about three ticks per character.
    game.Ticks(5);
    EXPECT_GT(story->mTypingText->mTypedChars, 0);
    EXPECT_FALSE(story->mTypingText->IsDone());
    EXPECT_FALSE(story->mNextButton->mVisible);

    // Visibility alone is not enough: the button slides in, and a tap aimed while it moves could
    // miss. The wait therefore ends when it also stands at its final x.
    ASSERT_TRUE(game.RunUntil(
        [&] { return story->mNextButton->mVisible && story->mNextButton->mX == STORY_OK_BT_X; }, 600));
    // The button's own x and y are relative to its parent, while the tap needs a place on the
    // screen; half the width and height are added to hit its middle.
    const TPoint<int> at = story->mNextButton->GetAbsPos();
    game.Tap(Coords::Landscape, at.mX + story->mNextButton->mWidth / 2,
             at.mY + story->mNextButton->mHeight / 2);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_TRUE(app.mResourceManager->IsGroupLoaded("CharInGame")) << "the board keeps the characters";
    EXPECT_EQ(app.mCurStage, 0);
    EXPECT_EQ(app.mCurLevel, 0);
    // Nothing is checked after these ticks; they let the new board update and draw, so that a
    // failure there ends the test.
    game.Ticks(20);
}

TEST_F(StoryEndToEndTest, TheEndingPageRunsItsFireworksOverTheCredits)
{
    GameDriver game(Options());
    ASSERT_TRUE(Start(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    app.SetLevelPack(0);
    app.ShowStoryScreen(StoryOpening::Ending);
    auto* ending = dynamic_cast<StoryScreen*>(app.mStoryScreen);
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(ending->mEnding);
    // The credits move a quarter of a pixel per update, so 350 ticks bring them to about 87, past
    // the 80 expected below. The first rocket's two seconds are over by then as well.
    game.Ticks(350);
    EXPECT_TRUE(ending->mFireworksOn);
    EXPECT_GT(ending->mCreditsScroll, 80.0f);
    EXPECT_TRUE(ending->mRocketLife >= 0) << "the first rocket went up after two seconds";
    // The credits box darkens the ending picture under it towards blue.
    const uint32_t inside = game.Pixel(Coords::Landscape, STORY_CONTENTS_X + 3, STORY_CONTENTS_Y + 3);
    const uint32_t outside = game.Pixel(Coords::Landscape, STORY_CONTENTS_X - 3, STORY_CONTENTS_Y + 3);
    // The margin of 60 out of 255 keeps small differences within the picture from passing for the
    // box's darkening.
    EXPECT_LT(static_cast<int>(inside & 0xFF) + 60, static_cast<int>(outside & 0xFF));
    EXPECT_LT(static_cast<int>((inside >> 8) & 0xFF) + 60, static_cast<int>((outside >> 8) & 0xFF));
}

TEST_F(StoryEndToEndTest, TheDreamSnapshotRendersTheScreenIntoATarget)
{
    GameDriver game(Options());
    ASSERT_TRUE(Start(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    app.StartAdventureGame(GAMEMODE_ADVENTURE_VOVOZE);
    auto* story = dynamic_cast<StoryScreen*>(app.mStoryScreen);
    ASSERT_NE(story, nullptr);
    game.Ticks(30);
    story->StartDreamTransition();
    ASSERT_NE(story->mDreamImage, nullptr);
    // The target has the widget manager's size, so the snapshot covers the whole screen and not
    // just the page's own widgets.
    EXPECT_EQ(story->mDreamImage->GetWidth(), app.mWidgetManager->mWidth);
    EXPECT_EQ(story->mDreamImage->GetHeight(), app.mWidgetManager->mHeight);
    EXPECT_TRUE(story->mDreamMode);
    EXPECT_FALSE(story->mNextButton->mVisible);
    // The pointer is kept to compare with later: a second start that took a new snapshot would
    // catch the screen in the middle of the transition.
    MemoryImage* snapshot = story->mDreamImage;
    game.Ticks(50);
    story->StartDreamTransition(); // a second start keeps the snapshot
    EXPECT_EQ(story->mDreamImage, snapshot);
    // The transition has to go on after the repeated start; these ticks run it further without a
    // check of their own.
    game.Ticks(80);
}

TEST_F(StoryEndToEndTest, StatisticsPagesAreSwiped)
{
    GameDriver game(Options());
    ASSERT_TRUE(Start(game)) << "no headless display";
    DaraduvovApp& app = game.App();
    app.ShowAdventureScreen(Edition::First);
    auto* stats = dynamic_cast<AdventureScreen*>(app.mAdventureScreen);
    ASSERT_NE(stats, nullptr);
    // The screen slides in from the side. The drag is given in screen coordinates, so it waits
    // until the screen rests at x = 0.
    ASSERT_TRUE(game.RunUntil([&] { return stats->mX == 0; }, 300));
    // 200 below the top of the scroll area, so that the finger lands on the pages and not on the
    // header.
    const int y = ADVERNTURE_SCREEN_SCROLL_TOP_Y + 200;
    game.Drag(Coords::Landscape, 800, y, 300, y, 10);
    // Gives the page time to settle after the finger is lifted; checked at once, the widget could
    // still be between two pages.
    game.Ticks(100);
    EXPECT_EQ(stats->CurrentPage(), 1);
    // The strip of pages moves left under a fixed window, so page 1 shows when its x is minus one
    // page width.
    EXPECT_EQ(stats->mStatsWidget->mX, -DIALOG_STATS_PAGE_WIDTH);
    // The same path backwards leads to page 0 again.
    game.Drag(Coords::Landscape, 300, y, 800, y, 10);
    game.Ticks(100);
    EXPECT_EQ(stats->CurrentPage(), 0);
}

} // namespace
} // namespace Veze
