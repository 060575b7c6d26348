// What the board does for the dialogs that run over it: opening the stage dialog at an
// adventure level's start, and answering the stage and options dialogs.
#include "game/rules/Board.h"

#include "game/rules/CharacterMgr.h"
#include "game/rules/LogicMgr.h"

namespace Veze
{

void Board::DoStageDialog(bool scrollIn)
{
    // Only on a level's first start (or a saved adventure game resumed before its first shot).
    if (mLevelAttempts > 1)
        return;
    Veze::DoStageDialog(this, scrollIn);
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

void Board::ClearChallengeProgress()
{
    mChallengeLevel = 0;
}

} // namespace Veze
