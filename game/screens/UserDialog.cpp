// The player roster dialog.
#include "game/screens/UserDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/ProfileMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"

namespace Veze
{
namespace
{

// Builds a scrolling list of player names and turns clicks on it and on the buttons into calls on
// the player questions. The dialog changes no profile itself: it hands over the selected name, and
// FinishRenameUser or FinishDeleteUser then brings the list in line. What ties these together is
// the list's selected index, so the selection has to stay on the same line between the request and
// the report. Resize places the inherited OK and Cancel first and derives the places of the other
// buttons from them.
constexpr int kRosterButtonMode = 2;
constexpr int kButtonGap = 5;
constexpr int kBackdropMargin = 6;

} // namespace

UserDialog::UserDialog(AppServices* app, PlayerQuestions& questions, const GamePosition& position,
                       GameManagers& managers)
    : ZozuvaDialog(app, kDialogId, true, Localized(app, 487, L""), L"", L"", kRosterButtonMode),
      mQuestions(questions)
{
    // The dialog passes itself as the listener, so clicks on a line arrive in ListClicked.
    mListWidget = MakeListWidget(0, this);
    mListWidget->mJustify = ZozuvaListWidget::JUSTIFY_CENTER;
    mRenameButton = MakeButton(app, kRenameButtonId, this, Localized(app, 488, L"Rename"), nullptr);
    mDeleteButton = MakeButton(app, kDeleteButtonId, this, Localized(app, 489, L"Delete"), nullptr);
    mCreateButton =
        MakeButton(app, kCreateButtonId, this, Localized(app, 490, L"Create New User"), nullptr);
    if (mYesButton)
        mYesButton->mLabel = Localized(mAppServices, 575, L"OK");
    if (mNoButton)
        mNoButton->mLabel = Localized(mAppServices, 576, L"Cancel");

    const PlayerInfo* current = position.mCurPlayer;
    if (current != nullptr)
        mListWidget->AddLine(StringToWString(current->mName), false);
    for (const auto& [name, player] : managers.Profiles().GetProfileMap())
    {
        // The current player is also in the profile map; skipping the equal name keeps it from
        // being listed twice.
        if (current == nullptr || player.mName != current->mName)
            mListWidget->AddLine(StringToWString(player.mName), false);
    }
    if (current != nullptr)
        mListWidget->SetSelect(0);

    // The list is a child of the scroll widget, not of the dialog, so its position is relative to
    // the scroll widget.
    mScrollWidget = new ZozuvaScrollWidget();
    mScrollWidget->AddWidget(mListWidget);
    AddWidget(mScrollWidget);
    AddWidget(mRenameButton);
    AddWidget(mDeleteButton);
    AddWidget(mCreateButton);
}

UserDialog::~UserDialog()
{
    RemoveAllWidgets(true, false);
}

void UserDialog::Resize(int x, int y, int width, int height)
{
    // The base class goes first: the height and vertical place of OK and Cancel are read from its
    // layout below.
    ZozuvaDialog::Resize(x, y, width, height);
    mScrollWidget->Resize(USER_DIALOG_X, USER_DIALOG_Y, USER_DIALOG_W, USER_DIALOG_H);
    // The list gets its full height, which may exceed the scroll widget's; the difference is what
    // can be scrolled.
    mListWidget->Resize(0, 0, USER_DIALOG_W, mListWidget->GetOptimalHeight());
    if (!mYesButton || !mNoButton)
        return;
    DialogButton& ok = *mYesButton;
    DialogButton& cancel = *mNoButton;
    ok.Resize(USER_DIALOG_BTN_X, ok.mY, USER_DIALOG_BTN_W, ok.mHeight);
    cancel.Resize(USER_DIALOG_BTN_X + USER_DIALOG_NO_BTN_X, cancel.mY, USER_DIALOG_BTN_W, cancel.mHeight);
    // The dialog's own buttons live in the widget manager's coordinates, its children in its own.
    const int rowY = ok.mY - mY - kButtonGap - ok.mHeight;
    // With OK at y 400 and 40 high in a dialog at y 20, rowY is 400 - 20 - 5 - 40 = 335. The row
    // ends at 375, a gap of 5 above OK, and the create button goes to 335 - 5 - 40 = 290.
    mRenameButton->Resize(ok.mX - mX, rowY, ok.mWidth, ok.mHeight);
    mDeleteButton->Resize(cancel.mX - mX, rowY, cancel.mWidth, cancel.mHeight);
    // The create button spans both columns, from the left edge of Rename to the right edge of
    // Delete.
    const int right = mDeleteButton->mX + mDeleteButton->mWidth;
    mCreateButton->Resize(mRenameButton->mX, rowY - kButtonGap - mRenameButton->mHeight,
                          right - mRenameButton->mX, mRenameButton->mHeight);
}

int UserDialog::GetPreferredHeight(int width)
{
    return SCREEN_HEIGHT;
}

void UserDialog::AddedToManager(WidgetManager* manager)
{
    ZozuvaDialog::AddedToManager(manager);
    manager->SetFocus(mListWidget);
}

void UserDialog::Draw(Graphics* g)
{
    // The base class draws first, so the backdrop, title and picture lie on top of the dialog.
    ZozuvaDialog::Draw(g);
    if (IMAGE_DLG_TEXTRECT != nullptr)
    {
        g->SetColorizeImages(true);
        // Black at alpha 127 of 255 darkens the box to about half. Colorizing is switched off
        // afterwards, or the picture drawn below would be tinted as well.
        g->SetColor(Color(0, 0, 0, 127));
        MyDrawImageBox(g,
                       TRect<int>(mScrollWidget->mX - kBackdropMargin, mScrollWidget->mY - kBackdropMargin,
                                  mScrollWidget->mWidth + 2 * kBackdropMargin,
                                  mScrollWidget->mHeight + 2 * kBackdropMargin),
                       IMAGE_DLG_TEXTRECT);
        g->SetColorizeImages(false);
    }
    if (Font* font = mHeaderFont.get())
    {
        const VezeString title = Localized(mAppServices, 492, L"ZO ARE YOU?");
        g->SetFont(font);
        g->SetColor(Color(0x63, 0xF7, 0xFF));
        // Centred on USER_DIALOG_ZO_STRING_X: a title 100 wide starts 50 to its left. The ascent
        // is added because text is placed by its baseline.
        g->DrawString(title, USER_DIALOG_ZO_STRING_X - font->StringWidth(title) / 2,
                      mBackgroundInsets.mTop + mContentInsets.mTop + font->GetAscent() -
                          font->GetAscentPadding());
    }
    if (IMAGE_ZO_LARGE != nullptr)
        g->DrawImage(IMAGE_ZO_LARGE, USER_DIALOG_ZO_IMG_X, 0);
}

void UserDialog::ListClicked(int id, int index, int clickCount)
{
    // Selecting comes before finishing, since finishing with true takes the selected player.
    mListWidget->SetSelect(index);
    if (clickCount == 2)
        mQuestions.FinishUserDialog(true);
}

void UserDialog::ButtonDepress(int id)
{
    // The buttons wait for the roster to rest: a click ended while it slides does nothing.
    if (IsScrolling())
        return;
    // OK takes the selected player, Cancel keeps the current one; either closes the roster.
    if (id == ID_YES || id == ID_NO)
    {
        // The result is stored before the call because the call closes the roster; no member is
        // touched after it.
        mResult = id;
        mQuestions.FinishUserDialog(id == ID_YES);
        return;
    }
    // Rename and Delete need a selected name and do nothing without one; Create does not depend on
    // the selection.
    const std::string name = GetSelName();
    if (id == kRenameButtonId && !name.empty())
        mQuestions.DoRenameUserDialog(name);
    else if (id == kDeleteButtonId && !name.empty())
        mQuestions.DoConfirmDeleteUserDialog(name);
    else if (id == kCreateButtonId)
        mQuestions.DoCreateUserDialog();
}

std::string UserDialog::GetSelName()
{
    const int index = mListWidget->mSelectIdx;
    if (index < 0 || index >= mListWidget->GetLineCount())
        return std::string();
    return WStringToBytes(mListWidget->mLines[index]);
}

void UserDialog::FinishDeleteUser()
{
    const int selected = mListWidget->mSelectIdx;
    if (selected >= 0)
        mListWidget->RemoveLine(selected);
    const int next = std::max(selected - 1, 0);
    if (mListWidget->GetLineCount() > 0)
        mListWidget->SetSelect(next);
    // The list is now one line shorter, so its height is fitted first and the scroll widget told
    // afterwards.
    mListWidget->Resize(0, 0, mListWidget->mWidth, mListWidget->GetOptimalHeight());
    mScrollWidget->ClientSizeChanged();
}

void UserDialog::FinishRenameUser(const std::string& name)
{
    const int selected = mListWidget->mSelectIdx;
    if (selected >= 0)
        mListWidget->SetLine(selected, StringToWString(name));
}

} // namespace Veze
