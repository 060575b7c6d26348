// The player flow of the application: the roster dialog, the certificate that names a new
// player, renaming and deleting profiles, and the answers of their message dialogs.
#include "game/app/DaraduvovApp.h"

#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StatsMgr.h"
#include "game/dialogs/NewUserDialog.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/screens/MainMenu.h"
#include "game/screens/UserDialog.h"

namespace Veze
{
namespace
{

constexpr int kMessageButtonMode = 3;
constexpr int kYesNoButtonMode = 1;

// A null or differently typed dialog fails the cast and is skipped, so the result of GetDialog can
// be passed in unchecked. ScrollIn works the same way.
void ScrollOff(Dialog* dialog)
{
    if (auto* game = dynamic_cast<ZozuvaDialog*>(dialog))
        game->DoScrollOff(true);
}

void ScrollIn(Dialog* dialog)
{
    if (auto* game = dynamic_cast<ZozuvaDialog*>(dialog))
        game->DoScroll(1);
}

} // namespace

// Builds and places the dialog without sliding it in; the callers here do that themselves, through
// ScrollIn or DoScroll.
Dialog* DaraduvovApp::NewDialog(int id, bool modal, const VezeString& header, const VezeString& lines,
                                const VezeString& footer, int buttonMode)
{
    auto* dialog = new ZozuvaDialog(this, id, modal, header, lines, footer, buttonMode);
    PositionDialog(this, dialog, DIALOG_DEFAULT_WIDTH, false, -1);
    return dialog;
}

void DaraduvovApp::DoUserDialog()
{
    // Clears the id first, so that a roster still registered from an earlier call does not share
    // it with the new one.
    KillDialog(kUserDialogId);
    auto* dialog = new UserDialog(this, *this, Position(), *this);
    // Changed before PositionDialog, so that the placing already works with the smaller inset.
    dialog->mContentInsets.mBottom /= 2;
    PositionDialog(this, dialog, SCREEN_WIDTH, false, -1);
    dialog->DoScroll(1);
    AddDialog(kUserDialogId, dialog);
}

void DaraduvovApp::FinishUserDialog(bool ok)
{
    auto* roster = dynamic_cast<UserDialog*>(GetDialog(kUserDialogId));
    if (roster == nullptr)
        return;
    if (ok)
    {
        // Must come before GetProfile, which reloads a profile from its file: when the selected
        // player is the current one, changes not yet saved would be lost.
        if (mCurPlayer != nullptr)
            mCurPlayer->SaveIfDirty();
        // When no profile has the selected name, the current player stays and the roster still
        // closes.
        if (PlayerInfo* chosen = mProfileMgr->GetProfile(roster->GetSelName()))
        {
            mCurPlayer = chosen;
            mCurPlayer->UpdateGorvelAcedLevels(mStageMgr.get(), mHighScoreMgr.get());
            mWidgetManager->MarkAllDirty();
            if (auto* menu = dynamic_cast<MainMenu*>(mMainMenu))
                menu->SyncPlayerInfo();
            CheckMaxStage();
        }
    }
    if (mMainMenu != nullptr)
        mWidgetManager->SetFocus(mMainMenu);
    roster->DoScrollOff(true);
}

void DaraduvovApp::DoCreateUserDialog()
{
    KillDialog(kCreateUserDialogId);
    // The last argument tells whether there is a player to fall back on, the same condition under
    // which FinishCreateUserDialog lets the form close without a name.
    auto* dialog =
        new NewUserDialog(*this, Settings(), *this, *this, *this, false, true, mCurPlayer != nullptr);
    PositionDialog(this, dialog, dialog->mWidth, false, -1);
    dialog->DoScroll(1);
    AddDialog(kCreateUserDialogId, dialog);
}

void DaraduvovApp::FinishCreateUserDialog(bool ok)
{
    auto* dialog = dynamic_cast<NewUserDialog*>(GetDialog(kCreateUserDialogId));
    // An approved form ignores further answers; otherwise the same name would go through
    // AddProfile a second time.
    if (dialog == nullptr || dialog->mApproved)
        return;
    const std::string name = dialog->GetName();
    // With a current player, OK on an empty name counts as a cancel. Without one, both cases fall
    // through to the messages below and the form stays open.
    if ((name.empty() || !ok) && mCurPlayer != nullptr)
    {
        dialog->DoScrollOff(true);
        return;
    }
    // Without a player the game cannot go on: the form stays until a name is given.
    if (!ok)
    {
        ScrollIn(DoDialog(kNameErrorDialogId, true, Localized(this, 457, L"Enter Your Name"),
                          Localized(this, 454,
                                    L"Please enter your name to create a new user profile for storing "
                                    L"high score data and game progress."),
                          Localized(this, 458, L"OK"), kMessageButtonMode));
        return;
    }
    // Reached with an empty name only when there is no current player, since the first check has
    // closed the form otherwise.
    if (name.empty())
    {
        ScrollIn(DoDialog(kNameErrorDialogId, true, Localized(this, 455, L"Enter Your Name"),
                          Localized(this, 454,
                                    L"Please enter your name to create a new user profile for storing "
                                    L"high score data and game progress."),
                          Localized(this, 456, L"OK"), kMessageButtonMode));
        return;
    }
    // The roster's trimming spares the current player: its details are saved below.
    PlayerInfo* player = mProfileMgr->AddProfile(name, mCurPlayer);
    // A refused name leaves the form open and the current player unchanged, so another name can be
    // tried.
    if (player == nullptr)
    {
        ShowNameConflict(kNameErrorDialogId, 459);
        return;
    }
    mProfileMgr->Save();
    // Saves the outgoing player while mCurPlayer still points to it; the next line moves the
    // pointer to the new one.
    if (mCurPlayer != nullptr)
        mCurPlayer->SaveIfDirty();
    mCurPlayer = player;
    // Only the first name is taken over; players created later do not replace it.
    if (mStatsMgr->mName.empty())
        mStatsMgr->mName = name;
    mWidgetManager->MarkAllDirty();
    // The certificate form stays up here and goes on with its approval; the plain form closes at
    // once, together with the roster behind it.
    if (dialog->mCertificate)
    {
        dialog->DoApproved();
    }
    else
    {
        ScrollOff(GetDialog(kUserDialogId));
        dialog->DoScrollOff(true);
    }
    if (auto* menu = dynamic_cast<MainMenu*>(mMainMenu))
    {
        menu->SyncPlayerInfo();
        mWidgetManager->SetFocus(menu);
    }
}

void DaraduvovApp::DoRenameUserDialog(const std::string& name)
{
    KillDialog(kRenameUserDialogId);
    auto* dialog = new NewUserDialog(*this, Settings(), *this, *this, *this, true, false, true);
    dialog->SetName(StringToWString(name));
    PositionDialog(this, dialog, dialog->mWidth, false, -1);
    // Has to follow PositionDialog: it keeps the x found there and replaces only the y.
    dialog->Move(dialog->mX, RENAME_USER_TEXT_OFFSET_Y);
    dialog->DoScroll(1);
    AddDialog(kRenameUserDialogId, dialog);
}

void DaraduvovApp::FinishRenameUserDialog(bool ok)
{
    auto* dialog = dynamic_cast<NewUserDialog*>(GetDialog(kRenameUserDialogId));
    if (dialog == nullptr)
        return;
    if (!ok)
    {
        dialog->DoScrollOff(true);
        return;
    }
    auto* roster = dynamic_cast<UserDialog*>(GetDialog(kUserDialogId));
    if (roster == nullptr)
        return;
    const std::string newName = dialog->GetName();
    // The old name comes from the roster's selection, not from the name the form was opened with,
    // so the selection must not change while the form is up.
    const std::string oldName = roster->GetSelName();
    // An empty name is treated as a cancel, without a message.
    if (newName.empty())
    {
        dialog->DoScrollOff(true);
        return;
    }
    if (mCurPlayer != nullptr)
        mCurPlayer->SaveIfDirty();
    // Both look-ups reload the profile from its file and stamp its use, after the save above.
    const bool wasCurrent = mProfileMgr->GetProfile(oldName) == mCurPlayer && mCurPlayer != nullptr;
    // On a conflict the rename form stays open under the message, and FinishNameErrorDialog gives
    // it the focus back.
    if (!mProfileMgr->RenameProfile(oldName, newName))
    {
        ShowNameConflict(kRenameErrorDialogId, 466);
        return;
    }
    mProfileMgr->Save();
    // The rename may move the record within the roster, so the current player is looked up again.
    if (wasCurrent)
        mCurPlayer = mProfileMgr->GetProfile(newName);
    if (mCurPlayer != nullptr)
        mCurPlayer->UpdateGorvelAcedLevels(mStageMgr.get(), mHighScoreMgr.get());
    roster->FinishRenameUser(newName);
    mWidgetManager->MarkAllDirty();
    if (auto* menu = dynamic_cast<MainMenu*>(mMainMenu))
        menu->SyncPlayerInfo();
    dialog->DoScrollOff(true);
}

void DaraduvovApp::DoConfirmDeleteUserDialog(const std::string& name)
{
    VezeString lines = Localized(this, 463, L"This will permanently remove '%S' from the player roster!");
    // The name is put in by hand at the first %S: for Ann the text reads "remove 'Ann' from". A
    // translation without the mark is shown as it stands, since replacing at npos would throw.
    const size_t at = lines.find(L"%S");
    if (at != VezeString::npos)
        lines.replace(at, 2, StringToWString(name));
    Dialog* dialog = DoDialog(kConfirmDeleteUserDialogId, true, Localized(this, 462, L"Delete User?"), lines,
                              L"", kYesNoButtonMode);
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = Localized(this, 464, L"Delete");
    if (dialog->mNoButton)
        dialog->mNoButton->mLabel = Localized(this, 465, L"Cancel");
    // Keeps the width DoDialog gave it: the sentence with the name needs it.
    ScrollIn(dialog);
}

void DaraduvovApp::FinishConfirmDeleteUserDialog(bool yes)
{
    // The question closes on either answer, before the answer is looked at.
    ScrollOff(GetDialog(kConfirmDeleteUserDialogId));
    auto* roster = dynamic_cast<UserDialog*>(GetDialog(kUserDialogId));
    if (!yes || roster == nullptr)
        return;
    const std::string name = roster->GetSelName();
    // Cleared before DeleteProfile, so that the pointer does not outlive the record; the null also
    // starts the choice of a successor below.
    if (mCurPlayer != nullptr && mCurPlayer->mName == name)
        mCurPlayer = nullptr;
    mProfileMgr->DeleteProfile(name);
    roster->FinishDeleteUser();
    // Deleting another player leaves the current one alone. Otherwise the name the roster selects
    // after the deletion is tried first, then any profile.
    if (mCurPlayer == nullptr)
    {
        mCurPlayer = mProfileMgr->GetProfile(roster->GetSelName());
        if (mCurPlayer == nullptr)
            mCurPlayer = mProfileMgr->GetAnyProfile();
        if (mCurPlayer != nullptr)
            mCurPlayer->UpdateGorvelAcedLevels(mStageMgr.get(), mHighScoreMgr.get());
    }
    mProfileMgr->Save();
    // With no profile left a name is asked for, and without a current player that form cannot be
    // cancelled.
    if (mCurPlayer == nullptr)
        DoCreateUserDialog();
    mWidgetManager->MarkAllDirty();
    if (auto* menu = dynamic_cast<MainMenu*>(mMainMenu))
        menu->SyncPlayerInfo();
}

// Title, text and button use three consecutive text ids: 459 gives 459, 460 and 461. The dialog id
// decides which form FinishNameErrorDialog returns to.
void DaraduvovApp::ShowNameConflict(int dialogId, int firstTextId)
{
    ScrollIn(DoDialog(dialogId, true, Localized(this, firstTextId, L"Name Conflict"),
                      Localized(this, firstTextId + 1,
                                L"The name you entered is already being used.  Please "
                                L"enter a unique player name."),
                      Localized(this, firstTextId + 2, L"OK"), kMessageButtonMode));
}

void DaraduvovApp::FinishNameErrorDialog(int dialogId)
{
    ScrollOff(GetDialog(dialogId));
    // Every id other than kNameErrorDialogId leads to the rename form. If that form has gone, the
    // focus stays where it is.
    const int nameDialogId = dialogId == kNameErrorDialogId ? kCreateUserDialogId : kRenameUserDialogId;
    if (auto* dialog = dynamic_cast<NewUserDialog*>(GetDialog(nameDialogId)))
        mWidgetManager->SetFocus(dialog->mNameWidget);
}

} // namespace Veze
