// Stand-ins for what saved games and replays ask of the dialogs over the board and of the level
// start, until those land: the end-level dialog (its mode, whether it shows, its tip), the
// lucky-spin wheel and its record, the replay bar (on the board or not, its fast button, its
// place), the interface's replay-button cover, the restart of a level restored before its first shot
// and the character dialog. Each is the one place its owner connects.
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

namespace Veze
{

bool Board::IsEndLevelDialogShowing() const
{
    return mEndLevelDialogShown;
}

void Board::SetEndLevelDialogVisible(bool) {}

int Board::GetEndLevelTipId() const
{
    return 0;
}

// No wheel is ever shown; a record holding one cannot be read without the wheel's record.
bool Board::IsSlotMachineDialogShown() const
{
    return false;
}

void Board::SyncSlotMachineDialog(DataSync& sync, bool shown)
{
    if (shown && sync.GetReader() != nullptr)
        throw DataReaderException(std::wstring());
}

bool Board::IsReplayBarInTree() const
{
    return mReplayBar.mShown;
}

void Board::AddReplayBar()
{
    mReplayBar.mShown = true;
}

void Board::RemoveReplayBar()
{
    mReplayBar.mShown = false;
    mReplayBar.mFast = false;
}

// The interface's replay-button cover opens.
void Board::OpenReplayCover()
{
    mInterfaceMgr->mReplayCoverLevel = 0;
}

bool Board::IsReplayBarFast() const
{
    return mReplayBar.mFast;
}

bool Board::IsReplayBarVisible()
{
    return mReplayBar.mShown;
}

void Board::PositionReplayDialog() {}

void Board::RestartLevelAfterLoad()
{
    mLogicMgr->ReInitLevel();
}

void Board::ReopenCharacterDialog()
{
    DoCharacterDialog(false);
}

} // namespace Veze
