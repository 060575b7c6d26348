// The board's side of its level-start dialogs, where the board opens them, and what the stage and
// options dialogs ask of the board.
#include "game/rules/BoardDialogs.h"

#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GamePosition.h"
#include "game/data/GameStarts.h"
#include "game/data/LevelProgress.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/AIMgr.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

namespace Veze
{

bool BoardDialogs::IsTwoPlayer()
{
    return mBoard->mLogicMgr->mDuel;
}

GameMode BoardDialogs::GetGameMode()
{
    return mBoard->mGameMode;
}

TrophyInfo* BoardDialogs::GetChallenge()
{
    return mBoard->mGameMode == GAMEMODE_CHALLENGE ? mBoard->mTrophy : nullptr;
}

int BoardDialogs::GetChallengeOpponentIndex()
{
    return mBoard->mChallengeLevel;
}

void BoardDialogs::SyncCharacterOptions(bool fromDialog)
{
    mBoard->SyncCharacterOptions(fromDialog);
}

void BoardDialogs::SetCharacterDialogOpen(bool open)
{
    mBoard->mDialogUp = open;
}

Widget* BoardDialogs::GetFocusWidget()
{
    return mBoard;
}

void BoardDialogs::UpdateInterfaceColor()
{
    mBoard->mInterfaceMgr->UpdateInterfaceColor();
}

// ---- where the board opens them

void Board::DoCharacterDialog(bool)
{
    mDialogUp = true;
    ZozuvaDialog* dialog = mStarts.GetOverBoardDialogMaker().MakeCharacterDialog(Dialogs());
    const int w = dialog->mWidth;
    dialog->Resize(0, 0, w, dialog->GetPreferredHeight(w));
    dialog->Move((SCREEN_WIDTH - w) / 2, 0);
    mApp.AddDialog(DialogId::kCharacter, dialog);
}

void Board::DoStageDialog(bool scroll)
{
    // Only at the first play of the level on this board (or a saved adventure game resumed
    // before its first shot).
    const LevelInfo* level = mProgress.GetCurLevelInfo();
    if (level == nullptr || level->mDialogText.empty() || mLevelPlays >= 2)
        return;
    const PlayerInfo* player = mPosition.mCurPlayer;
    if (player != nullptr && player->GetmMaxStage() < player->mLastStage &&
        mLogicMgr->mCharacter[0] != mPosition.mCurStage)
        SyncCharacterOptions(true);
    mStarts.GetOverBoardDialogMaker().OpenStageDialog(this, scroll);
}

void Board::DoCharMove(int x, int y)
{
    if (mCharacterMgr != nullptr)
        mCharacterMgr->DoCharMove(x, y, true);
}

bool Board::IsLevelDoneAndBeaten()
{
    return mLogicMgr != nullptr && mLogicMgr->mState == LOGIC_LEVELDONE && mLogicMgr->BeatLevel();
}

bool Board::PlayComputerTurn()
{
    LogicMgr& logic = *mLogicMgr;
    AIMgr& ai = *mAIMgr;
    if (logic.mState == LOGIC_LEVELDONE)
        return false;
    // The computer plays the player's turns: as for a computer first player, no turn tip is shown
    // (it would come up during the computer's quick shots, the finale's among them).
    if (!logic.IsComputerTurn())
        logic.mTurnTipPending = false;
    if (!AwaitsPlayerAim())
        return false;
    ai.mTurnDelay = 100;
    // Its search spread over fewer ticks than the opponent's, which thinks aloud for show.
    ai.mFramesPerUpdate = 10;
    AIMgr::mSkillLevel = 10;
    ai.BeginThinking(false, 0.0f, AIMgr::kComputer, -1);
    return true;
}

Widget* Board::LostLevelOnwardButton()
{
    const LogicMgr& logic = *mLogicMgr;
    if (logic.mState != LOGIC_LEVELDONE || logic.BeatLevel() || !IsEndLevelDialogShowing() ||
        mEndLevelDialog->IsScrolling() || !mEndLevelDialog->mVisible)
        return nullptr;
    DialogButton* no = mEndLevelDialog->mNoButton.get();
    return no != nullptr && no->mVisible ? no : nullptr;
}

bool Board::AwaitsPlayerAim()
{
    const LogicMgr& logic = *mLogicMgr;
    // As the computer opponent's own turn: once the loaded ball has settled in the launcher.
    const int settle = mSyncPoints.empty() ? 100 : 150;
    return logic.mState == LOGIC_AIMING && !logic.IsComputerTurn() && !logic.mReplayRunning && !logic.mFiring &&
           logic.mStateTicks >= settle && !mAIMgr->mThinking && !mDialogUp && !mEndLevelDialogShown;
}

int Board::GoalPegsLeft()
{
    return mLogicMgr->GetGoalPegsLeft();
}

int Board::BallsLeft()
{
    return mLogicMgr->mBallsLeft[mLogicMgr->mCurPlayer];
}

int Board::BallsLeftToShoot()
{
    if (!AwaitsPlayerAim())
        return -1;
    const LogicMgr& logic = *mLogicMgr;
    return logic.mBallsLeft[0] + (logic.mDuel ? logic.mBallsLeft[1] : 0);
}

bool Board::LevelDone()
{
    return mLogicMgr->mState == LOGIC_LEVELDONE;
}

BoardDialogs* Board::Dialogs()
{
    if (mDialogs == nullptr)
        mDialogs = std::make_unique<BoardDialogs>(this);
    return mDialogs.get();
}

} // namespace Veze
