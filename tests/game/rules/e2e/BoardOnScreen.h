// Shared set-up of the play field's end-to-end checks: the running game over the generated
// bundle with the pictures a game needs, and a board on its screen.
#pragma once

#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/ResourceBinding.h"
#include "game/app/ResourceIds.h"
#include "game/board/PhysicsClasses.h"
#include "game/rules/Board.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Veze::Test
{

// Starts the game on HOME, waits for its loading and loads the game's, the interface's and the
// dialogs' pictures as the screen that starts a game does. Without a headless display the
// returned driver does not run (IsRunning).
inline std::unique_ptr<GameDriver> StartGameForBoard(const std::string& home)
{
    GameDriverOptions options;
    options.mBundleDir = DARADUVOV_BUNDLE_DIR;
    options.mHome = home;
    options.mWallClock = 1700000000;
    auto game = std::make_unique<GameDriver>(options);
    EXPECT_TRUE(game->Start()) << "no headless display";
    if (!game->IsRunning())
        return game;
    game->WaitForLoadingThread();
    EXPECT_TRUE(game->RunUntil([&] { return game->App().GetLoadingThreadProgress() >= 1.0; }, 5));
    game->Ticks(1);
    EXPECT_FALSE(game->App().mLoadingFailed);

    RegisterPhysicsClasses();
    DaraduvovApp& app = game->App();
    for (const char* group : {"Game", "IP", "Dialog"})
    {
        EXPECT_TRUE(app.mResourceManager->LoadResources(group)) << group;
        // The loading screen has unpacked the dialog pictures already: unpacking again would
        // make a second set.
        const bool unpacked = std::string(group) == "Dialog" && IMAGE_DLG_RIGHT_ARROW_BUTTON != nullptr;
        EXPECT_TRUE(ExtractResourcesByName(app.mResourceManager.get(), group, !unpacked)) << group;
    }
    return game;
}

// A board on the game's screen; it leaves the screen before it goes.
struct BoardOnScreen
{
    BoardOnScreen(WidgetManager& manager, DaraduvovApp& app) : mManager(manager), mBoard(new Board(&app))
    {
        mManager.AddWidget(mBoard.get());
    }
    ~BoardOnScreen() { mManager.RemoveWidget(mBoard.get()); }
    BoardOnScreen(const BoardOnScreen&) = delete;
    BoardOnScreen& operator=(const BoardOnScreen&) = delete;
    WidgetManager& mManager;
    std::unique_ptr<Board> mBoard;
};

} // namespace Veze::Test
