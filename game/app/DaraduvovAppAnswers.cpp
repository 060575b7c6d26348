// The answers that come back to the application: every plain message whose creator names no
// other listener reports its yes (1000) or no (1001) button here, and the dialog id decides what
// the answer does. Questions without an operation of their own are removed by their slide-off, so
// an answered message never stays on the screen. The dialogs with behaviour of their own (the
// options, the name entries) call their roles themselves. Also the answer of the edition
// chooser's Back button.
#include "game/app/DaraduvovApp.h"

#include "framework/util/StringUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/dialogs/EditDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/dialogs/OverBoardDialogMaker.h"
#include "game/kit/AppBoard.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/screens/GameSelectDialog.h"

namespace Veze
{

void DaraduvovApp::DialogButtonDepress(int dialogId, int buttonId)
{
    const bool yes = buttonId == Dialog::ID_YES;
    switch (dialogId)
    {
    case kConfirmDeleteUserDialogId:
        FinishConfirmDeleteUserDialog(yes);
        break;
    case kNameErrorDialogId:
    case kRenameErrorDialogId:
        FinishNameErrorDialog(dialogId);
        break;
    case kDuelRulesDialogId:
        DoScrollOff(dialogId);
        // The board ignores its keys while a dialog of its own is up; with no board only the
        // notice goes.
        if (auto* board = dynamic_cast<Board*>(mBoard))
        {
            board->mDialogUp = false;
            if (mWidgetManager != nullptr)
                mWidgetManager->SetFocus(board);
        }
        break;
    case kTipDialogId:
        FinishTipDialog(yes);
        break;
    case kHighScoreEntryDialogId:
        FinishHighScoreEntryDialog(yes);
        break;
    case kConfirmMainMenuDialogId:
        FinishConfirmMainMenuDialog(yes);
        break;
    case kConfirmRestartLevelDialogId:
        FinishConfirmRestartLevelDialog(yes);
        break;
    case kConfirmNewChallengeDialogId:
        FinishConfirmNewChallengeDialog(yes);
        break;
    case kConfirmRestartAdventureDialogId:
        FinishConfirmRestartAdventureDialog(yes);
        break;
    case kReplayLoadErrorDialogId:
        KillDialog(dialogId);
        if (mBoard != nullptr)
        {
            mBoard->Pause(false);
            mWidgetManager->SetFocus(mBoard);
            // A replay chosen in the browser goes back to the browser.
            if (mGameMode == GAMEMODE_REPLAY)
                DoReplayFileDialog(true);
        }
        break;
    default:
        DoScrollOff(dialogId);
        break;
    }
}

void DaraduvovApp::DoOptionsDialog()
{
    Veze::DoOptionsDialog(*this, Position(), *this, *this, *this);
    ReadHelpAhead();
}

OverBoardDialogMaker& DaraduvovApp::GetOverBoardDialogMaker()
{
    if (mOverBoardDialogMaker == nullptr)
        mOverBoardDialogMaker =
            MakeOverBoardDialogMaker(*this, Position(), Settings(), *this, *this, *this, *this, *this);
    return *mOverBoardDialogMaker;
}

int DaraduvovApp::GetCharacterIdByName(const std::wstring& name) const
{
    return mCharacterMgr->GetCharacterIdByName(name);
}

void DaraduvovApp::FinishHighScoreEntryDialog(bool ok)
{
    auto* entry = dynamic_cast<EditDialog*>(GetDialog(kHighScoreEntryDialogId));
    if (entry == nullptr)
        return;
    const std::string name = WStringToString(entry->GetString());
    // A name that starts with a blank is asked for again.
    if (!name.empty() && name[0] == ' ')
    {
        if (!ok)
            DoScrollOff(kHighScoreEntryDialogId);
        return;
    }
    if (ok && !name.empty() && mBoard != nullptr)
        mBoard->FinishHighScoreEntryDialog(name);
    DoScrollOff(kHighScoreEntryDialogId);
}

void DaraduvovApp::FinishGameSelectDialog()
{
    if (GetDialog(GameSelectDialog::kDialogId) == nullptr)
        return;
    DoScrollOff(GameSelectDialog::kDialogId);
    CancelPrefetch();
    ShowMainMenu();
}

} // namespace Veze
