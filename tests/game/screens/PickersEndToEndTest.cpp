// End to end on the headless host over the generated bundle, with the test's own stage and
// challenge catalogues and a player written by the test: the main menu's quick play opens the
// level picker, a tapped thumbnail turns over into the details panel (read back in pixels) and
// "PLAY" asks for a board on that level; the challenge picker does the same for a one-level
// challenge, and a "pick" challenge leads through the level picker in its challenge mode.
#include "framework/app/PictureReadAhead.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/AppBoard.h"
#include "game/kit/GameButton.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/LevelDetailsDialog.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/TrophyDetailsDialog.h"
#include "game/screens/TrophyScreen.h"
#include "tests/support/ConfigFile.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include "tests/support/SourceRoot.h"
#include <cstdlib>

namespace Veze
{
namespace
{

using Veze::Test::Coords;
using Veze::Test::GameDriver;

class PickersEndToEndTest : public testing::Test
{
protected:
    PickersEndToEndTest()
    {
        setenv("DARADUVOV_TEST_BUNDLE", Veze::Test::BundleDir().c_str(), 1);
        mBundle = Veze::Test::EndToEndBundle(mFallback.Path());
    }
    ~PickersEndToEndTest() override
    {
        DaraduvovApp::mGameLevelPack = 0;
        unsetenv("DARADUVOV_TEST_BUNDLE");
    }

    // Starts the game, reads the test's catalogues, makes Ann the current player with the first
    // two stages of each edition open and the first adventure won, and goes to the menu.
    MainMenu* StartAtMenu(GameDriver& game)
    {
        EXPECT_TRUE(game.Start()) << "no headless display";
        if (!game.IsRunning())
            return nullptr;
        game.WaitForLoadingThread();
        auto* loading = dynamic_cast<LoadingScreen*>(game.App().mLoadingScreen);
        if (loading == nullptr || !game.RunUntil([&] { return loading->mPlayButton->mVisible; }, 200))
            return nullptr;
        DaraduvovApp& app = game.App();
        ReadCatalogues(app);
        PlayerInfo* ann = app.Profiles().AddProfile("Ann");
        ann->mMaxStage[0] = 1;
        ann->mMaxLevel[0] = 3;
        ann->mMaxStage[1] = 12;
        ann->mMaxLevel[1] = 0;
        ann->mAdventureWinCount[0] = 1;
        ann->SaveDetails();
        app.mCurPlayer = ann;
        game.Tap(Coords::Landscape, 40, 40);
        game.Ticks(100);
        return dynamic_cast<MainMenu*>(app.mMainMenu);
    }

    // The catalogues name levels the bundle does not hold: they are read without the bundle's
    // check of level files, then the bundle goes back.
    void ReadCatalogues(DaraduvovApp& app)
    {
        std::wstring stages;
        for (int stage = 0; stage < 23; ++stage)
        {
            stages += L"Stage S" + std::to_wstring(stage) + L" {\n";
            for (int level = 0; level < 5; ++level)
                stages += L"  Level: s" + std::to_wstring(stage) + L"l" + std::to_wstring(level) +
                          L", \"Level " + std::to_wstring(stage) + L"-" + std::to_wstring(level) + L"\"\n";
            stages += L"}\n";
        }
        const std::wstring trophies = L"Page \"Warm Up\" {\n"
                                      L" Trophy \"One Level\" {\n  Id: 1\n  Levels: s1l1\n }\n"
                                      L" Trophy \"Your Choice\" {\n  Id: 2\n  Levels: pick\n }\n"
                                      L"}\n";
        Veze::Test::WriteConfigFile(mCatalogues.File("stages.cfg"), stages);
        Veze::Test::WriteConfigFile(mCatalogues.File("trophy.cfg"), trophies);
        const CatalogueBundle* bundle = GetCatalogueBundle();
        SetCatalogueBundle(nullptr);
        app.Stages().ReadConfig(mCatalogues.File("stages.cfg"));
        app.Trophies().ReadConfig(mCatalogues.File("trophy.cfg"));
        SetCatalogueBundle(bundle);
        ASSERT_EQ(app.Stages().GetNumLevels(), 115);
        ASSERT_EQ(app.Trophies().GetNumTrophies(), 2);
    }

    static void TapCentre(GameDriver& game, Widget* widget)
    {
        const TPoint<int> at = widget->GetAbsPos();
        game.Tap(Coords::Landscape, at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2);
    }

    // Taps the point (X, Y) of a grid, given in the grid's coordinates.
    static void TapGrid(GameDriver& game, Widget* grid, int x, int y)
    {
        const TPoint<int> at = grid->GetAbsPos();
        game.Tap(Coords::Landscape, at.mX + x, at.mY + y);
    }

    // The panel's dark blue interior, read back right of the picture below its caption.
    static bool PanelShown(GameDriver& game, const ThumbnailDialog& panel)
    {
        const TRect<int>& c = panel.mContentRect;
        const uint32_t p = game.Pixel(Coords::Landscape, c.mX + c.mWidth - 12, c.mY + c.mHeight - 8);
        const int r = static_cast<int>(p & 0xFF);
        const int g = static_cast<int>((p >> 8) & 0xFF);
        const int b = static_cast<int>((p >> 16) & 0xFF);
        return std::abs(r - 20) <= 4 && std::abs(g - 24) <= 4 && std::abs(b - 50) <= 4;
    }

    // Taps "PLAY" and returns what the game wrote meanwhile.
    // Presses PLAY; answers the board it started (null when none).
    static AppBoard* PressPlay(GameDriver& game, ThumbnailDialog& panel)
    {
        AppBoard* before = game.App().mBoard;
        TapCentre(game, panel.mPlayButton);
        AppBoard* board = game.App().mBoard;
        return board != before ? board : nullptr;
    }

    static void ExpectBoard(GameDriver& game, AppBoard* board, int mode, int stage, int level)
    {
        DaraduvovApp& app = game.App();
        EXPECT_NE(board, nullptr);
        EXPECT_EQ(app.mGameMode, mode);
        EXPECT_EQ(app.mCurStage, stage);
        EXPECT_EQ(app.mCurLevel, level);
    }

    Veze::Test::TempDir mFallback{"pickers-bundle"};
    Veze::Test::TempDir mHome{"pickers-home"};
    Veze::Test::TempDir mCatalogues{"pickers-catalogues"};
    std::string mBundle;
};

TEST_F(PickersEndToEndTest, QuickPlayFromTheMenuToALevel)
{
    GameDriver game({.mBundleDir = mBundle, .mHome = mHome.Path()});
    MainMenu* menu = StartAtMenu(game);
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = game.App();
    TapCentre(game, menu->mQuickPlayButton);
    // The picker comes in the frame after a worker has read its thumbnails.
    app.mPictureReadAhead->Wait();
    game.Ticks(1);
    auto* picker = dynamic_cast<LevelScreen*>(app.mLevelScreen);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return picker->mX == 0 && !app.Mover().WillRemove(picker); }, 300));
    game.Ticks(10);
    EXPECT_EQ(picker->mThumbnails->mX, 0) << "the first edition's column at the top";
    EXPECT_EQ(picker->mThumbnails->mY, 0);

    LevelDetailsDialog& panel = *picker->mDetailsDialog;
    EXPECT_FALSE(picker->IsPanelShown());
    TapGrid(game, picker->mThumbnails, 100, 250);
    EXPECT_EQ(picker->mThumbnails->mSelectedIndex, 5);
    ASSERT_TRUE(picker->IsPanelShown());
    EXPECT_FALSE(PanelShown(game, panel)) << "still turning";
    game.Ticks(30);
    EXPECT_FALSE(panel.IsAnimating());
    EXPECT_TRUE(PanelShown(game, panel));
    EXPECT_TRUE(panel.mPlayButton->mVisible);
    // The panel's picture is a thumbnail at full size: room for a challenge's three level
    // pictures without overlap, the ace score under it above the buttons, the top five beside it
    // inside the frame.
    const TRect<int>& shown = panel.mPictureRect;
    EXPECT_GE(shown.mWidth, 2 * TROPHY_DETAILS_W + 6);
    EXPECT_GE(shown.mHeight, 2 * TROPHY_DETAILS_H + 6);
    Font* ace = FONT_OVERLOAD12OUTLINE;
    ASSERT_NE(ace, nullptr);
    EXPECT_LT(shown.mY + shown.mHeight + ace->GetLineSpacing() + ace->GetMaxCharHeight() + ace->GetDescent(),
              panel.mPlayButton->mY);
    EXPECT_LE(panel.mContentRect.mX + LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_NAME_OFFSET_X +
                  LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_SCORE_OFFSET_X,
              panel.mFrameRect.mX + panel.mFrameRect.mWidth - 20);
    // The big picture is one render target on Mesa, 16-bit where it can be rendered into.
    MemoryImage* picture = picker->mThumbnails->mSelectedPicture;
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->mPixelFormat == PixelFormat_RGB565 || picture->mPixelFormat == PixelFormat_RGBA8888);
    EXPECT_FALSE(picker->mThumbnails->mPictureStale);

    ExpectBoard(game, PressPlay(game, panel), 2, 1, 0);
    EXPECT_FALSE(picker->IsPanelShown());
    EXPECT_EQ(app.mLevelScreenPosY, 0);
    game.Ticks(5);

    TapCentre(game, picker->mYesButton.get());
    EXPECT_EQ(app.mLevelScreen, nullptr);
    ASSERT_NE(app.mMainMenu, nullptr) << "\"Main Menu\" goes back to the menu";
    game.Ticks(100);
}

TEST_F(PickersEndToEndTest, ChallengesStartTheirLevelOrLetThePlayerPickIt)
{
    GameDriver game({.mBundleDir = mBundle, .mHome = mHome.Path()});
    MainMenu* menu = StartAtMenu(game);
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = game.App();
    app.SetLevelPack(0);
    app.mGameMode = GAMEMODE_CHALLENGE;
    menu->StartGame();
    auto* challenges = dynamic_cast<TrophyScreen*>(app.mTrophyScreen);
    ASSERT_NE(challenges, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return challenges->mX == 0; }, 300));
    game.Ticks(10);

    const int firstThumbX = TROPHY_SCR_THUMB_INSET_W + 20;
    const int secondThumbX = firstThumbX + TROPHY_SCR_THUMB_W + TROPHY_SCR_THUMB_GAP_W;
    const int thumbY = TROPHY_SCR_CAPTION_H + 20;
    TapGrid(game, challenges->mThumbnails, firstThumbX, thumbY);
    TrophyDetailsDialog& panel = *challenges->mDetailsDialog;
    ASSERT_TRUE(challenges->IsPanelShown());
    game.Ticks(30);
    EXPECT_TRUE(PanelShown(game, panel));
    AppBoard* board = PressPlay(game, panel);
    EXPECT_NE(board, nullptr);
    EXPECT_EQ(app.mGameMode, GAMEMODE_CHALLENGE);
    EXPECT_EQ(app.mCurTrophyId, 1);
    game.Ticks(5);

    // Back to the challenges for a "pick" challenge.
    app.ShowTrophyScreen(false);
    challenges = dynamic_cast<TrophyScreen*>(app.mTrophyScreen);
    ASSERT_NE(challenges, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return challenges->mX == 0; }, 300));
    game.Ticks(10);
    TapGrid(game, challenges->mThumbnails, secondThumbX, thumbY);
    ASSERT_TRUE(challenges->IsPanelShown());
    game.Ticks(30);
    EXPECT_TRUE(PanelShown(game, *challenges->mDetailsDialog));
    EXPECT_EQ(PressPlay(game, *challenges->mDetailsDialog), nullptr) << "a pick opens the level picker";
    EXPECT_EQ(app.mCurTrophyId, 2);
    auto* picker = dynamic_cast<LevelScreen*>(app.mLevelScreen);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->mPickForChallenge);
    EXPECT_EQ(picker->mHeader, L"Your Choice");
    ASSERT_TRUE(game.RunUntil([&] { return picker->mX == 0 && !app.Mover().WillRemove(picker); }, 300));
    game.Ticks(10);
    EXPECT_FALSE(picker->mGorvelButton->mVisible || picker->mVovozeButton->mVisible);

    TapGrid(game, picker->mThumbnails, 250, 250);
    ASSERT_TRUE(picker->IsPanelShown());
    game.Ticks(30);
    EXPECT_TRUE(PanelShown(game, *picker->mDetailsDialog));
    ExpectBoard(game, PressPlay(game, *picker->mDetailsDialog), GAMEMODE_CHALLENGE, 1, 1);
    EXPECT_EQ(app.mCurTrophyId, 2);
    game.Ticks(5);
}

} // namespace
} // namespace Veze
