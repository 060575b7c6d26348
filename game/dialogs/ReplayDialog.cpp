// The replay bar's modes, its buttons and the saving of a replay under a caption.
#include "game/dialogs/ReplayDialog.h"

#include "framework/platform/host/NativeServices.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerQuestions.h"
#include "game/dialogs/EditDialog.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/TextIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/ReplayFile.h"

#include <cstdio>

namespace Veze
{

namespace
{

// A text of our own: the message of a replay that could not be written.
constexpr int kSaveErrorTextId = 1100;
// The save question stands this much taller than an entry dialog, for its lowered field.
constexpr int kSaveDialogExtraHeight = 50;

// No two saves share a number, whatever the stored counter says.
int NextFreeReplayNumber(int n)
{
    // With the counter at 7 and files 7 and 8 on disk, the result is 9. A negative counter skips
    // the search and comes back unchanged, which FinishSave treats as a failed save.
    while (n >= 0 && VezeAppBase::FileExists(GetReplayFilePath(n)))
        ++n;
    return n;
}

} // namespace

ReplayDialog::ReplayDialog(ReplayBarBoard* board, VezeApp& app, PlayerQuestions& questions,
                           GameSettings& settings)
    : OverBoardReplayBar(&app, kDialogId, true, VezeString(), VezeString(), VezeString(), 0), mBoard(board),
      mApp(app), mQuestions(questions), mSettings(settings)
{
    mPriority = 0;
    Image* const images[3] = {IMAGE_IP_PLAYBUTTON, IMAGE_IP_SAVEBUTTON, IMAGE_IP_STOPBUTTON};
    for (int id = 0; id < 3; ++id)
    {
        // The index is both the button's id and its place in mButtons, so the order of the images
        // must agree with kPlayId, kSaveId and kStopId.
        ZozuvaButton* button = MakeEmbeddedButton(&mApp, id, this, images[id], false);
        button->SetDraw(false);
        mButtons[size_t(id)] = button;
        AddWidget(button);
    }
    // This already asks the board for its replay count, so the board must be usable when the bar
    // is constructed.
    SetMode(false, false, true);
}

ReplayDialog::~ReplayDialog()
{
    // A message of its own still up answers to the application from now on.
    if (Dialog* message = mApp.GetDialog(kSaveErrorDialogId);
        message != nullptr && message->mListener == this)
        message->mListener = nullptr;
    for (ZozuvaButton*& button : mButtons)
    {
        RemoveWidget(button);
        delete button;
        button = nullptr;
    }
}

void ReplayDialog::SetMode(bool playingFile, bool browse, bool reset)
{
    const int count = mBoard->GetReplayCount();
    // -1 means that no replay is selected. An index left over from a longer list is dropped too:
    // index 4 with only 2 replays becomes -1.
    if (reset || mCurReplayIndex < 0 || mCurReplayIndex >= count)
        mCurReplayIndex = -1;
    mBrowse = browse;
    if (mBrowse)
    {
        // Browsing needs at least two replays, otherwise the request is dropped. With none
        // selected it starts at the last one, index 4 of 5.
        if (count < 2)
            mBrowse = false;
        else if (mCurReplayIndex < 0 || mCurReplayIndex >= count)
            mCurReplayIndex = count - 1;
    }
    // Save is hidden only while a file other than the startup replay plays and browsing is off.
    // This reads mBrowse, not the parameter, so it must follow the count check above.
    mButtons[kSaveId]->SetVisible(!playingFile || mBoard->IsStartupReplay() || mBrowse);
    mButtons[kPlayId]->SetVisible(true);
    mButtons[kStopId]->SetVisible(true);
}

void ReplayDialog::SetMouseVisibility(bool visible)
{
    for (ZozuvaButton* button : mButtons)
        button->mMouseVisible = visible;
}

bool ReplayDialog::IsFast()
{
    // True only while the right button is held with the pointer over the board; a bar without a
    // manager is never fast.
    return mBoard->IsPointerOverBoard() && mWidgetManager != nullptr && mWidgetManager->IsRightButtonDown();
}

void ReplayDialog::BlinkDoneButton()
{
    mButtons[kStopId]->Blink(10, true);
}

void ReplayDialog::StopBlinkingButtons()
{
    mButtons[kStopId]->StopBlink();
}

void ReplayDialog::CloseSaveError()
{
    // The replay browser can have a message up under the same id, so the listener check makes sure
    // that only the bar's own is closed. The destructor merely detaches from it.
    if (Dialog* message = mApp.GetDialog(kSaveErrorDialogId);
        message != nullptr && message->mListener == this)
        mApp.KillDialog(kSaveErrorDialogId);
}

void ReplayDialog::RemovedFromManager(WidgetManager* manager)
{
    ZozuvaDialog::RemovedFromManager(manager);
}

void ReplayDialog::Update()
{
    ZozuvaDialog::Update();
}

void ReplayDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    const int ys[3] = {REPLAY_BUTTON1_Y, REPLAY_BUTTON2_Y, REPLAY_BUTTON3_Y};
    for (int id = 0; id < 3; ++id)
        mButtons[size_t(id)]->Move(REPLAY_BUTTON_X, ys[id]);
}

int ReplayDialog::GetPreferredHeight(int)
{
    return REPLAY_DIALOG_H;
}

void ReplayDialog::ButtonPress(int id)
{
    ZozuvaDialog::ButtonPress(id);
}

void ReplayDialog::ButtonDepress(int id)
{
    // Presses are ignored while the bar is still sliding or the board's magnification is 1 or
    // more.
    if (IsScrolling() || mBoard->GetMagnification() >= 1)
        return;
    switch (id)
    {
    case kPlayId:
        if (mBoard->IsFeverOn())
            mBoard->PlayMusic();
        // The index is the one SetMode chose, -1 when no replay is selected.
        mBoard->ShowReplay(mCurReplayIndex, false);
        break;
    case kSaveId:
        OpenSaveDialog();
        break;
    case kStopId:
        // Stop leads back to the browser from a saved file, but ends the replay of the last shot.
        if (mBoard->IsPlayingReplayFile())
            mBoard->ShowReplayBrowser();
        else
            mBoard->StopInstantReplay();
        break;
    default:
        break;
    }
}

void ReplayDialog::OpenSaveDialog()
{
    // The board stays paused while the caption is typed; DialogButtonDepress releases it for
    // either answer.
    mBoard->Pause(true);
    auto* dialog = new EditDialog(&mApp, kSaveDialogId, Localized(&mApp, 347, L"Save Replay"),
                                  Localized(&mApp, 348, L"Enter a description for this replay."), false);
    dialog->mListener = this;
    dialog->SetString(VezeString());
    if (dialog->mYesButton)
        dialog->mYesButton->mLabel = Localized(&mApp, 571, L"OK");
    if (dialog->mNoButton)
        dialog->mNoButton->mLabel = Localized(&mApp, 572, L"Cancel");
    dialog->mExtraEditOffsetY = DIALOG_SAVE_REPLAY_EDIT_EXTRA_OFFSET_Y;
    dialog->mContentInsets.mBottom /= 2;
    PositionDialog(&mApp, dialog, SCREEN_WIDTH, false, -1);
    // Must follow PositionDialog, because it adds to the height that call leaves. The top edge
    // stays put, so the dialog grows downwards only.
    dialog->Resize(dialog->mX, dialog->mY, dialog->mWidth, dialog->mHeight + kSaveDialogExtraHeight);
    mApp.AddDialog(kSaveDialogId, dialog);
}

void ReplayDialog::DialogButtonDepress(int dialogId, int buttonId)
{
    // No unpausing here: the answer to the save question has already released the board by the
    // time this message is dismissed.
    if (dialogId == kSaveErrorDialogId)
    {
        mQuestions.DoScrollOff(kSaveErrorDialogId);
        return;
    }
    if (dialogId != kSaveDialogId)
        return;
    // Saving comes before the scroll-off because FinishSave looks the dialog up by its id and
    // reads the caption from it.
    if (buttonId == ID_YES)
        FinishSave();
    mQuestions.DoScrollOff(kSaveDialogId);
    mBoard->Pause(false);
}

void ReplayDialog::FinishSave()
{
    // Null both when no dialog has this id and when it is of another class; nothing is saved then.
    auto* dialog = dynamic_cast<EditDialog*>(mApp.GetDialog(kSaveDialogId));
    if (dialog == nullptr)
        return;
    const VezeString caption = dialog->GetString();
    const int n = NextFreeReplayNumber(mSettings.mNextReplayId);
    // The test on n comes first, so the board is never asked to write a negative number.
    if (n < 0 || !mBoard->SaveReplayFile(n, caption))
    {
        // Neither the counter nor the setting moves: the number stays free for the next try.
        Dialog* message =
            mApp.DoDialog(kSaveErrorDialogId, true, Localized(&mApp, TextId::kFileError, L"File Error"),
                          Localized(&mApp, kSaveErrorTextId, L"Unable to save the replay file."),
                          Localized(&mApp, TextId::kFileErrorOk, L"Ok"), 3);
        if (message != nullptr)
            message->mListener = this;
        // The cast also yields null for a null message, so no separate check is needed before
        // scrolling.
        if (auto* game = dynamic_cast<ZozuvaDialog*>(message))
            game->DoScroll(1);
        return;
    }
    // Counts on from the number actually used: a counter of 7 that saved as 9 becomes 10. It is
    // stored at once, not left for a later settings save.
    mSettings.mNextReplayId = n + 1;
    mApp.RegistryWriteInteger("NextReplayId", mSettings.mNextReplayId);
}

} // namespace Veze
