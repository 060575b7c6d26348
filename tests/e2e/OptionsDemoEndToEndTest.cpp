// The options dialog's Demo from the main menu: locked until the second stage is finished, then
// a board that the computer plays by itself.
#include "tests/e2e/WholeGame.h"

#include "game/app/DaraduvovApp.h"
#include "game/data/GameMode.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/data/PlayerInfo.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"
#include "game/screens/MainMenu.h"

#include <gtest/gtest.h>

namespace Veze::Test
{
namespace
{

using OptionsDemoEndToEndTest = WholeGameTest;

TEST_F(OptionsDemoEndToEndTest, TheDemoIsLockedAtFirstThenTheComputerPlaysABoard)
{
    MainMenu* menu = FirstStart("Ann");
    ASSERT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();

    OptionsDialog* options = OptionsFromMenu(*menu);
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->mDemoButton, nullptr);
    mGame->TapWidget(*options->mDemoButton);
    ZozuvaDialog* locked = RestingDialog(OptionsDialog::kLockedDialogId);
    ASSERT_NE(locked, nullptr) << "a new player has not unlocked the demo";
    EXPECT_EQ(app.mBoard, nullptr);
    mGame->TapWidget(*locked->mYesButton);
    ASSERT_TRUE(mGame->RunUntil([&] { return app.GetDialog(OptionsDialog::kLockedDialogId) == nullptr; }, 300));

    // Once the second stage is reached the same button starts the demo.
    app.mCurPlayer->mMaxStage[0] = 2;
    mGame->TapWidget(*options->mDemoButton);
    ASSERT_TRUE(mGame->RunUntil([&] { return app.mBoard != nullptr; }, 300)) << "the demo shows a board";
    auto* board = dynamic_cast<Board*>(app.mBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->mGameMode, GAMEMODE_SCREENSAVER);
    EXPECT_EQ(app.GetDialog(OptionsDialog::kDialogId), nullptr);
    EXPECT_TRUE(board->mLogicMgr->mComputer[0]) << "the computer takes the shots";
    const int before = board->mLogicMgr->mBallsLeft[0];
    ASSERT_TRUE(mGame->RunUntil([&] { return board->mLogicMgr->mBallsLeft[0] != before; }, 3000))
        << "the demo shoots without a touch";
}

} // namespace
} // namespace Veze::Test
