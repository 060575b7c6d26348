// The lucky-spin wheel over the board: opening it for a power zid, what it asks of the board and
// the rules while it spins, taking it down, and its part of the board record. Also the board's
// way of putting its dialogs into the widget tree and taking them out.
#include "framework/app/VezeAppBase.h"
#include "framework/data/DataSync.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/SoundMgr.h"
#include "game/kit/VezeApp.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

namespace Veze
{

void Board::AddToWidgetTree(Widget* widget)
{
    WidgetManager* manager = mWidgetManager;
    if (manager == nullptr)
        manager = mApp.mWidgetManager.get();
    if (manager != nullptr && widget->mWidgetManager == nullptr)
        manager->AddWidget(widget);
}

void Board::RemoveFromWidgetTree(Widget* widget)
{
    if (widget != nullptr && widget->mWidgetManager != nullptr)
        widget->mWidgetManager->RemoveWidget(widget);
}

void Board::DoSlotMachineDialog(Ball* ball, PhysObj* zid)
{
    mSoundMgr->PauseMusic(true);
    OverBoardWheel& wheel = *mSlotMachineDialog;
    wheel.Init(ball, zid);
    wheel.Resize(mX + (mWidth - wheel.mWidth) / 2, (mHeight - wheel.mHeight) / 2, wheel.mWidth, wheel.mHeight);
    wheel.DoScroll(1);
    AddToWidgetTree(&wheel);
}

bool Board::IsSlotMachineDialogShown() const
{
    return mSlotMachineDialog->mWidgetManager != nullptr;
}

void Board::RemoveSlotMachineDialog()
{
    if (!IsSlotMachineDialogShown())
        return;
    WidgetManager* manager = mSlotMachineDialog->mWidgetManager;
    manager->RemoveWidget(mSlotMachineDialog);
    mSoundMgr->PauseMusic(false);
    mResumeUpdateCnt = 0;
    mIsOver = Contains(manager->mLastMouseX, manager->mLastMouseY);
}

void Board::AddSoundPitch(int soundId, float pitch, int minRepeatFrames)
{
    mSoundMgr->AddSoundPitch(soundId, pitch, minRepeatFrames);
}

int Board::GetSlotMachinePowerup()
{
    return mLogicMgr->GetSlotMachinePowerup();
}

void Board::DoSlotMachineResult(int result, Ball* ball)
{
    mLogicMgr->DoSlotMachineResult(result, ball);
}

void Board::FinishSlotMachine(Ball* ball, PhysObj* hitObj)
{
    mLogicMgr->FinishSlotMachine(ball, hitObj);
}

bool Board::IsFeverOn()
{
    return mLogicMgr->mFever;
}

// The wheel's record when it is shown; a record read puts the wheel on or off the screen to match.
void Board::SyncSlotMachineDialog(DataSync& sync, bool shown)
{
    if (shown)
        mSlotMachineDialog->SyncState(sync);
    if (sync.GetReader() == nullptr || shown == IsSlotMachineDialogShown())
        return;
    if (shown)
    {
        AddToWidgetTree(mSlotMachineDialog);
        mSoundMgr->PauseMusic(true);
    }
    else
    {
        RemoveSlotMachineDialog();
    }
}

} // namespace Veze
