// End to end on the headless host over the generated bundle: one board at a time. The pickers, the
// story, the trophy room, the progress page and the main menu slide the board they replace off
// and delete it when its slide ends; a board asked for in those ticks (a quick second tap on the
// page) is made once the old one has gone, so that the old board's clean-up neither releases the
// pictures the new one draws with nor closes the new one's dialogs.
#include "tests/game/rules/e2e/GameOnBoard.h"

#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/kit/DialogIds.h"
#include "game/kit/WidgetMover.h"

#include <gtest/gtest.h>

#include <string>

namespace Veze::Test
{
namespace
{

enum class LeavingPage
{
    LevelPicker,
    ChallengePicker,
    Story,
    TrophyRoom,
    ProgressPage,
    MainMenu,
};

class OneBoardEndToEndTest : public ::testing::TestWithParam<LeavingPage>
{
protected:
    void TearDown() override { mGame.reset(); }

    TempDir mHome{"one-board-home"};
    std::unique_ptr<GameDriver> mGame;
};

// The boards in the widget tree.
int CountBoardsInTree(DaraduvovApp& app)
{
    int boards = 0;
    for (Widget* widget : app.mWidgetManager->mWidgets)
        if (dynamic_cast<Board*>(widget) != nullptr)
            ++boards;
    return boards;
}

TEST_P(OneBoardEndToEndTest, ABoardAskedForWhileTheOldOneSlidesOffIsTheOnlyOne)
{
    mGame = StartGameForBoard(mHome.Path());
    ASSERT_TRUE(mGame->IsRunning()) << "no headless display";
    GameDriver& game = *mGame;
    DaraduvovApp& app = game.App();
    app.mCurPlayer = app.Profiles().AddProfile("Ann");
    ASSERT_NE(app.mCurPlayer, nullptr);
    app.SetLevelPack(0);
    app.mGameMode = GAMEMODE_QUICKPLAY;
    app.mCurStage = 0;
    app.mCurLevel = 1;
    app.ShowBoard({.mReset = true});
    auto* old = dynamic_cast<Board*>(app.mBoard);
    ASSERT_NE(old, nullptr);
    game.Ticks(30);

    switch (GetParam())
    {
    case LeavingPage::LevelPicker:
        app.ShowLevelScreen(false, false, false);
        break;
    case LeavingPage::ChallengePicker:
        app.ShowTrophyScreen(false);
        break;
    case LeavingPage::Story:
        app.ShowStoryScreen(StoryOpening::Story);
        break;
    case LeavingPage::TrophyRoom:
        app.ShowTrophyRoom(0);
        break;
    case LeavingPage::ProgressPage:
        app.ShowProgressScreen(0);
        break;
    case LeavingPage::MainMenu:
        app.ShowMainMenu();
        break;
    }
    game.Ticks(2);
    ASSERT_TRUE(app.mWidgetMover->WillRemove(old)) << "the old board is sliding off";

    // The page asks for a board at once, and the new board opens a dialog of its own.
    app.ShowBoard({.mReset = true});
    auto* board = dynamic_cast<Board*>(app.mBoard);
    ASSERT_NE(board, nullptr);
    board->DoCharacterDialog(false);
    ASSERT_NE(app.GetDialog(DialogId::kCharacter), nullptr);
    game.Ticks(40);

    EXPECT_EQ(CountBoardsInTree(app), 1);
    EXPECT_EQ(app.mBoard, board);
    EXPECT_TRUE(app.mWidgetMover->mMovingWidgets.empty());
    EXPECT_TRUE(app.mResourceManager->IsGroupLoaded("Game")) << "the new board's pictures are loaded";
    EXPECT_NE(IMAGE_INT_FIRE, nullptr);
    EXPECT_NE(IMAGE_BALLPEG1, nullptr);
    EXPECT_NE(app.GetDialog(DialogId::kCharacter), nullptr) << "the new board's dialog is alive";
}

std::string LeavingPageName(const testing::TestParamInfo<LeavingPage>& info)
{
    static const char* const names[] = {"LevelPicker", "ChallengePicker", "Story",
                                        "TrophyRoom",  "ProgressPage",    "MainMenu"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(FromEachPage, OneBoardEndToEndTest,
                         testing::Values(LeavingPage::LevelPicker, LeavingPage::ChallengePicker,
                                         LeavingPage::Story, LeavingPage::TrophyRoom,
                                         LeavingPage::ProgressPage, LeavingPage::MainMenu),
                         LeavingPageName);

} // namespace
} // namespace Veze::Test
