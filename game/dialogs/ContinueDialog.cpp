// The continue-or-start-anew question and its layout: the two choices side by side just above a
// Cancel button of the same width.
#include "game/dialogs/ContinueDialog.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/PlayerQuestions.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{

namespace
{

// Room between the two choices and Cancel below them.
constexpr int kChoiceGapY = 5;

bool IsAdventureMode(GameMode mode)
{
    return mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE;
}

} // namespace

// Cancel is the only button the base dialog gets a label for, and it serves as the Yes button; the
// two choices are made here and owned by this dialog.
ContinueDialog::ContinueDialog(VezeAppBase* app, PlayerQuestions& questions, GameMode mode,
                               const VezeString& message)
    : ZozuvaDialog(app, kDialogId, true, Localized(app, 64, L"Continue Game?"), message,
                   Localized(app, 65, L"Cancel"), 3),
      mApp(app), mQuestions(questions)
{
    mTextAlign = -1;
    mCenterYesButton = true;
    const bool adventure = IsAdventureMode(mode);
    const VezeString labels[2] = {
        adventure ? Localized(app, 66, L"Continue") : Localized(app, 68, L"Continue"),
        adventure ? Localized(app, 67, L"Restart Level") : Localized(app, 69, L"New Game"),
    };
    // The index becomes the button's id, so the order of the labels has to match kContinueId and
    // kAnewId.
    for (int i = 0; i < 2; ++i)
        mButtons[size_t(i)] = MakeButton(app, i, this, labels[i], nullptr);
}

ContinueDialog::~ContinueDialog()
{
    for (ZozuvaButton* button : mButtons)
    {
        // Taken out of the manager before the delete, so that it keeps no pointer to a dead button
        // if the dialog dies while still shown.
        if (button != nullptr && button->mWidgetManager != nullptr)
            button->mWidgetManager->RemoveWidget(button);
        delete button;
    }
}

void ContinueDialog::AddedToManager(WidgetManager* manager)
{
    ZozuvaDialog::AddedToManager(manager);
    // The choices are handed to the manager itself, not added as children of the dialog, which is
    // why Resize gives them positions that include mX and mY.
    for (ZozuvaButton* button : mButtons)
        manager->AddWidget(button);
}

void ContinueDialog::RemovedFromManager(WidgetManager* manager)
{
    ZozuvaDialog::RemovedFromManager(manager);
    for (ZozuvaButton* button : mButtons)
        manager->RemoveWidget(button);
}

void ContinueDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    const Insets& c = mContentInsets;
    const Insets& b = mBackgroundInsets;
    const int innerWidth = mWidth - c.mLeft - c.mRight - b.mLeft - b.mRight;
    // Each choice gets half of what padding and spacing leave: an inner width of 400 with padding
    // 10 and spacing 20 gives 180.
    const int a = (innerWidth - 2 * mButtonSidePadding - mButtonSpacing) / 2;
    Image* picture = mButtons[0]->mButtonImage;
    // The picture holds three button states one above the other, so a button is a third of its
    // height.
    const int h = picture != nullptr ? picture->GetHeight() / 3 : mButtonHeight;
    int cancelY = mY + mHeight;
    if (mYesButton)
    {
        DialogButton* cancel = mYesButton.get();
        // The base Resize has already placed Cancel; only its x and width change here, to centre
        // it at the width of one choice.
        cancel->Resize(mX + width / 2 - a / 2, cancel->mY, a, cancel->mHeight);
        cancelY = cancel->mY;
    }
    const int firstX = mX + b.mLeft + c.mLeft + mButtonSidePadding;
    mButtons[0]->Resize(firstX, cancelY - h - kChoiceGapY, a, h);
    mButtons[1]->Resize(firstX + a + mButtonSpacing, cancelY - h - kChoiceGapY, a, h);
}

int ContinueDialog::GetPreferredHeight(int width)
{
    return SCREEN_HEIGHT;
}

void ContinueDialog::ButtonDepress(int id)
{
    // An id other than the two choices counts as Cancel.
    if (id == kContinueId || id == kAnewId)
    {
        mApp->KillDialog(this);
        mQuestions.FinishContinueDialog(id == kContinueId);
        return;
    }
    // Cancel: no result reaches the dialog listener and the saved game stays.
    if (mApp->GetDialog(kDialogId) == this)
        DoScrollOff(true);
}

} // namespace Veze
