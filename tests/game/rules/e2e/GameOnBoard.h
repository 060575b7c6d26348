// Shared set-up of the play-field end-to-end checks: the running game with the pictures of the
// game and its dialogs loaded (as the screen that starts a game loads them), a board on the
// screen, and where a board object shows in the landscape frame.
#pragma once

#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempDir.h"

#include "framework/resources/ResourceManager.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/PhysicsClasses.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "tests/support/SourceRoot.h"

namespace Veze::Test
{

// Waits for the loading to end and loads the game's and the dialogs' pictures (the interface
// loads its skin itself).
inline void LoadGamePictures(GameDriver& game)
{
    game.WaitForLoadingThread();
    EXPECT_TRUE(game.RunUntil([&] { return game.App().GetLoadingThreadProgress() >= 1.0; }, 5));
    game.Ticks(1);
    EXPECT_FALSE(game.App().mLoadingFailed);
    RegisterPhysicsClasses();
    DaraduvovApp& app = game.App();
    for (const char* group : {"Game", "Dialog"})
    {
        EXPECT_TRUE(app.mResourceManager->LoadResources(group)) << group;
        // The loading screen has unpacked the dialog pictures already: unpacking again would
        // make a second set.
        const bool unpacked = std::string(group) == "Dialog" && IMAGE_DLG_RIGHT_ARROW_BUTTON != nullptr;
        EXPECT_TRUE(ExtractResourcesByName(app.mResourceManager.get(), group, !unpacked)) << group;
    }
    EXPECT_NE(IMAGE_BALLPEG1, nullptr);
    EXPECT_NE(IMAGE_INT_FIRE, nullptr);
}

// Starts the game on HOME over the generated bundle and loads the pictures a game needs
// (LoadGamePictures). Without a headless display the returned driver does not run (IsRunning).
inline std::unique_ptr<GameDriver> StartGameForBoard(const std::string& home)
{
    GameDriverOptions options;
    options.mBundleDir = Veze::Test::BundleDir();
    options.mHome = home;
    options.mWallClock = 1700000000;
    auto game = std::make_unique<GameDriver>(options);
    EXPECT_TRUE(game->Start()) << "no headless display";
    if (game->IsRunning())
        LoadGamePictures(*game);
    return game;
}

// A board in the application's widget manager for the life of the object.
struct BoardOnScreen
{
    BoardOnScreen(WidgetManager& manager, DaraduvovApp& app)
        : mManager(manager), mBoard(new Board(BoardRoles::Of(app)))
    {
        mManager.AddWidget(mBoard.get());
    }
    ~BoardOnScreen() { mManager.RemoveWidget(mBoard.get()); }
    BoardOnScreen(const BoardOnScreen&) = delete;
    BoardOnScreen& operator=(const BoardOnScreen&) = delete;
    WidgetManager& mManager;
    std::unique_ptr<Board> mBoard;
};

// A test with the running game and a board on its screen (the game and the board start the shared
// state afresh); the board goes before the game.
class GameOnBoardTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        mScreen.reset();
        mGame.reset();
    }

    // Starts the game in a fresh home, puts a board on its screen, seeds the game's generator
    // (the level's set-up and the shots draw from it) and loads the level at PATH; null without a
    // headless display.
    Board* StartWithLevel(const std::string& path)
    {
        mHome = std::make_unique<TempDir>("e2e-home");
        mGame = StartGameForBoard(mHome->Path());
        if (!mGame->IsRunning())
            return nullptr;
        DaraduvovApp& app = mGame->App();
        mScreen = std::make_unique<BoardOnScreen>(*app.mWidgetManager, app);
        Board* board = mScreen->mBoard.get();
        gCommonMTRand.SRand(20261214);
        EXPECT_TRUE(board->LoadLevel(path));
        return board;
    }

    TempDir mLevels{"e2e-levels"};
    std::unique_ptr<TempDir> mHome;
    std::unique_ptr<GameDriver> mGame;
    std::unique_ptr<BoardOnScreen> mScreen;
};

// Ready to aim: the turn has begun and the launcher holds its ball.
inline bool ReadyToAim(const LogicMgr& logic)
{
    return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0;
}

// A tap on the board's fire button.
inline void TapFire(GameDriver& game, const Board& board)
{
    game.Tap(Coords::Landscape, board.mX + BOARD_FIRE_BUTTON_X + 20, board.mY + BOARD_FIRE_BUTTON_Y + 20);
}

// The landscape pixel of the centre of a board object.
inline uint32_t ObjectPixel(GameDriver& game, const Board& board, const PhysObj& obj)
{
    const TRect<int> play = board.GetScreenPlayRect();
    const int x = board.mX + play.mX + static_cast<int>(BoardToScreen(obj.GetXPos()));
    const int y = board.mY + play.mY + 1 + static_cast<int>(BoardToScreen(obj.GetYPos()));
    return game.Pixel(Coords::Landscape, x, y);
}

} // namespace Veze::Test
