// The whole program's saved games, end to end: a player who has reached every mode of the first
// edition, boards of each mode started as the pickers start them, shots, a focus loss, the board's
// menu and questions, and a kill (the home's files as they stood, put back under the next start).
#pragma once

#include "tests/e2e/WholeGame.h"

#include "framework/app/PictureReadAhead.h"
#include "framework/data/Buffer.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/kit/Edition.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/rules/SavedGameHeader.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Veze::Test
{


inline std::string FileBytes(const std::string& path)
{
    WaitForPlayerFiles();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool FileThere(const std::string& path)
{
    WaitForPlayerFiles();
    return std::filesystem::exists(path);
}

// The shots a saved game's header counts; -1 when the file is not there or does not read.
inline int SavedShots(const std::string& path)
{
    const std::string bytes = FileBytes(path);
    if (bytes.empty())
        return -1;
    Buffer buffer;
    buffer.SetData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    SavedGameHeader header;
    return ReadSavedGameHeader(buffer, header).empty() ? header.mShots : -1;
}

class SavedGameLifeEndToEndTest : public WholeGameTest
{
protected:
    // A first start for Ann, who has reached what opens every mode of the first edition.
    MainMenu* StartWithEveryMode()
    {
        MainMenu* menu = FirstStart("Ann");
        EXPECT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
        if (menu == nullptr)
            return nullptr;
        PlayerInfo& player = *App().mCurPlayer;
        player.mMaxStage[0] = 1;
        player.mMaxLevel[0] = 4;
        player.mAdventureWinCount[0] = 1;
        player.SetmNeedShowStory(false);
        player.SaveDetails();
        return menu;
    }

    // A board of MODE on the level (STAGE's first by default), as the pickers start one; for a
    // challenge, the first one of a single level played alone.
    Board* StartBoard(GameMode mode, int stage = 0, int level = 0)
    {
        DaraduvovApp& app = App();
        app.SetLevelPack(PackOfStage(stage));
        app.mGameMode = mode;
        app.mCurStage = stage;
        app.mCurLevel = level;
        if (mode == GAMEMODE_CHALLENGE)
        {
            const TrophyPage* page = app.Trophies().GetTrophyPage(0);
            for (size_t k = 0; page != nullptr && k < page->mTrophies.size(); ++k)
            {
                TrophyInfo& trophy = *page->mTrophies[k].get();
                if (trophy.mLevels.size() == 1 && !IsChosenLevelEntry(trophy.mLevels[0]) &&
                    (trophy.GetOpponentInfo(0) == nullptr || trophy.GetOpponentInfo(0)->mCharacterId < 0))
                {
                    app.mCurTrophyId = trophy.mId;
                    break;
                }
            }
        }
        app.ShowBoard({.mReset = true});
        return BoardReadyToAim();
    }

    // The player's shot, after the computer's turn when it is the computer's; false when the
    // shot does not end.
    bool PlayerShot(Board& board)
    {
        LogicMgr& logic = *board.mLogicMgr;
        if (logic.IsComputerTurn() &&
            !mGame->RunUntil(
                [&]
                { return (ReadyToAim(logic) && !logic.IsComputerTurn()) || logic.mState == LOGIC_LEVELDONE; },
                40000))
            return false;
        return logic.mState == LOGIC_LEVELDONE || TakeShot(board);
    }

    // One shot that scores, then the window left for another and back: the game is saved.
    bool ShotThenAway(Board& board, const std::string& saved)
    {
        LogicMgr& logic = *board.mLogicMgr;
        if (!PlayerShot(board))
            return false;
        EXPECT_GT(logic.mScore[0], 0) << "the searched shot scores";
        mGame->LoseFocus();
        mGame->GainFocus();
        mGame->Ticks(1);
        return logic.mScore[0] > 0 && FileThere(saved);
    }

    // The level played to its end from its last ball (each side's in a duel).
    bool LastBallToTheEnd(Board& board)
    {
        LogicMgr& logic = *board.mLogicMgr;
        logic.mBallsLeft[0] = 1;
        if (logic.mDuel)
            logic.mBallsLeft[1] = 1;
        for (int shot = 0; shot < 12 && logic.mState != LOGIC_LEVELDONE; ++shot)
            if (!PlayerShot(board))
                return false;
        return logic.mState == LOGIC_LEVELDONE;
    }

    // The board's MENU, at rest.
    OptionsDialog* BoardOptions(Board& board)
    {
        mGame->TapWidget(*board.mOptionsButton);
        return dynamic_cast<OptionsDialog*>(RestingDialog(OptionsDialog::kDialogId));
    }

    // The question ID at rest, answered with its first button; false when it does not come.
    bool Answer(int id)
    {
        ZozuvaDialog* question = RestingDialog(id);
        if (question == nullptr)
            return false;
        mGame->TapWidget(*question->mYesButton);
        return true;
    }

    // The level picker's Main Menu.
    MainMenu* PickerToMenu()
    {
        DaraduvovApp& app = App();
        app.mPictureReadAhead->Wait();
        mGame->Ticks(1);
        auto* picker = dynamic_cast<LevelScreen*>(app.mLevelScreen);
        EXPECT_NE(picker, nullptr);
        if (picker == nullptr || !mGame->RunUntil([&] { return picker->mX == 0; }, 600))
            return nullptr;
        mGame->TapWidget(*picker->mYesButton);
        return MenuAtRest();
    }

    // The main menu's button of MODE (through the first edition where the edition is chosen):
    // true when it opens the mode's own start (the picker, or the adventure's board) without
    // the question of a game in progress.
    bool ModeOpensItsStart(MainMenu& menu, GameMode mode)
    {
        DaraduvovApp& app = App();
        ZozuvaButton* button = mode == GAMEMODE_QUICKPLAY   ? menu.mQuickPlayButton
                               : mode == GAMEMODE_DUEL      ? menu.mDuelButton
                               : mode == GAMEMODE_CHALLENGE ? menu.mChallengeButton
                                                            : menu.mAdventureButton;
        mGame->TapWidget(*button);
        if (mode == GAMEMODE_CHALLENGE || mode == GAMEMODE_ADVENTURE)
        {
            auto* chooser = dynamic_cast<GameSelectDialog*>(RestingDialog(GameSelectDialog::kDialogId));
            if (chooser == nullptr)
                return false;
            mGame->TapWidget(*chooser->mFirstEditionButton);
        }
        app.mPictureReadAhead->Wait();
        mGame->Ticks(30);
        EXPECT_EQ(app.GetDialog(ContinueDialog::kDialogId), nullptr) << "a game in progress is offered";
        const bool opened = mode == GAMEMODE_CHALLENGE ? app.mTrophyScreen != nullptr
                            : mode == GAMEMODE_ADVENTURE
                                ? app.mBoard != nullptr || app.mStoryScreen != nullptr
                                : app.mLevelScreen != nullptr;
        return opened && app.GetDialog(ContinueDialog::kDialogId) == nullptr;
    }

};

} // namespace Veze::Test
