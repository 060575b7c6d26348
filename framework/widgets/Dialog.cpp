// The message box: construction of its buttons, layout, preferred height, drawing, dragging and
// the result protocol.
#include "framework/widgets/Dialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstring>

namespace Veze
{

// Runs a message box with up to two buttons that report back to it. The buttons are separate
// widgets in the same manager, so the dialog adds, removes, orders and positions them along with
// itself. A button event passes through ButtonPress or ButtonDepress to the listener taken from
// this variable at construction, or to the host if that was null. A release also stores mResult,
// which ends the loop in WaitForResult. GetPreferredHeight and Draw stack header, body and footer
// separately, so a change to the spacing belongs in both.
DialogListener* gAppDialogListener = nullptr;
// Rows in order: header, body text, footer, button label, button label while over, box fill and
// box outline.
int gDialogColors[7][3] = {{255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {255, 255, 255},
                           {255, 255, 255}, {80, 80, 80},  {255, 255, 255}};
// These are read when a dialog is constructed, so a translation must be set before that.
VezeString DIALOG_YES_STRING = L"YES";
VezeString DIALOG_NO_STRING = L"NO";
VezeString DIALOG_OK_STRING = L"OK";
VezeString DIALOG_CANCEL_STRING = L"CANCEL";

namespace
{

// Missing fonts measure as nothing, so a dialog without fonts can still be sized.
int Ascent(const std::unique_ptr<Font>& font)
{
    return font ? font->GetAscent() : 0;
}

int AscentPadding(const std::unique_ptr<Font>& font)
{
    return font ? font->GetAscentPadding() : 0;
}

int FontHeight(const std::unique_ptr<Font>& font)
{
    return font ? font->GetHeight() : 0;
}

int LineSpacing(const std::unique_ptr<Font>& font)
{
    return font ? font->GetLineSpacing() : 0;
}

// The caller owns the returned duplicate.
Font* Copy(Font* font)
{
    return font ? font->Duplicate() : nullptr;
}

} // namespace

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal,
               const VezeString& header, const VezeString& lines, const VezeString& footer, int buttonMode)
    : mListener(gAppDialogListener), mComponentImage(componentImage), mHeader(header), mFooter(footer),
      mLines(lines), mButtonMode(buttonMode), mId(id), mIsModal(isModal)
{
    // Modes 1 and 2 differ only in their labels: OK reports ID_YES and CANCEL reports ID_NO. Mode
    // 3 has a single ID_YES button that takes the footer text as its label, and other modes have
    // no buttons.
    if (buttonMode == 1 || buttonMode == 2)
    {
        mYesButton = std::make_unique<DialogButton>(buttonComponentImage, ID_YES, this);
        mNoButton = std::make_unique<DialogButton>(buttonComponentImage, ID_NO, this);
        mYesButton->mLabel = buttonMode == 1 ? DIALOG_YES_STRING : DIALOG_OK_STRING;
        mNoButton->mLabel = buttonMode == 1 ? DIALOG_NO_STRING : DIALOG_CANCEL_STRING;
    }
    else if (buttonMode == 3)
    {
        mYesButton = std::make_unique<DialogButton>(buttonComponentImage, ID_YES, this);
        mYesButton->mLabel = footer;
    }
    mButtonHeight = buttonComponentImage ? buttonComponentImage->GetHeight() : 24;
    mPriority = 1;
    // Plain buttons (no image) get black labels: on this dialog only, never in the shared table
    // that later dialogs start from.
    int colors[7][3];
    std::memcpy(colors, gDialogColors, sizeof(colors));
    if (buttonComponentImage == nullptr)
    {
        for (int row : {3, 4})
            colors[row][0] = colors[row][1] = colors[row][2] = 0;
    }
    SetColors(colors, 7);
}

Dialog::~Dialog()
{
    // A button still shown beside the dialog leaves its parent before it goes.
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
    {
        if (button && button->mParent)
            button->mParent->RemoveWidget(button);
    }
}

void Dialog::SetButtonFont(Font* font)
{
    if (mYesButton)
        mYesButton->SetFont(font);
    if (mNoButton)
        mNoButton->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font)
{
    mHeaderFont.reset(Copy(font));
}

void Dialog::SetLinesFont(Font* font)
{
    mLinesFont.reset(Copy(font));
}

bool Dialog::IsModal()
{
    return mIsModal;
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
    {
        if (button == nullptr)
            continue;
        // Rows 3 and 4 here are colours 0 and 1 of a button, its label at rest and while over.
        if (index == 3)
            button->SetColor(0, color);
        else if (index == 4)
            button->SetColor(1, color);
    }
}

void Dialog::Resize(int x, int y, int width, int height)
{
    // The base call comes first because LayoutButtons reads the new position and size.
    Widget::Resize(x, y, width, height);
    LayoutButtons();
}

void Dialog::LayoutButtons()
{
    const Insets& c = mContentInsets;
    const Insets& b = mBackgroundInsets;
    const int innerWidth = mWidth - c.mLeft - c.mRight - b.mLeft - b.mRight;
    // Button positions include mX and mY because the buttons lie beside the dialog in the manager,
    // not inside it.
    const int buttonY = mY + mHeight - c.mBottom - b.mBottom - mButtonHeight;
    if (mYesButton && mNoButton)
    {
        // With an inner width of 360, side padding 10 and spacing 20, each button is (360 - 20 -
        // 20) / 2 = 160 wide. An odd pixel is left over on the right.
        const int buttonWidth = (innerWidth - 2 * mButtonSidePadding - mButtonSpacing) / 2;
        const int firstX = mX + b.mLeft + c.mLeft + mButtonSidePadding;
        mYesButton->Resize(firstX, buttonY, buttonWidth, mButtonHeight);
        mNoButton->Resize(firstX + buttonWidth + mButtonSpacing, buttonY, buttonWidth, mButtonHeight);
    }
    else if (mYesButton)
    {
        mYesButton->Resize(mX + c.mLeft + b.mLeft, buttonY, innerWidth, mButtonHeight);
    }
}

// Adds up the blocks that are present, with gaps only between them. Insets of 40 in total, a
// header of 20 less 4 padding, a space of 10, a body of 60 and buttons 24 high give 40 + 16 + 10 +
// 60 + 8 + 24 + 8 = 166.
int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    const Insets& c = mContentInsets;
    const Insets& b = mBackgroundInsets;
    int height = c.mTop + c.mBottom + b.mTop + b.mBottom;
    bool placed = false;
    if (!mHeader.empty())
    {
        height += FontHeight(mHeaderFont) - AscentPadding(mHeaderFont);
        placed = true;
    }
    if (!mLines.empty())
    {
        if (placed)
            height += mSpaceAfterHeader;
        Graphics measure;
        measure.SetFont(mLinesFont.get());
        // The 4 is the two-pixel margin on each side of the body rectangle in Draw; if the widths
        // differed, the text could wrap into another number of lines than was measured.
        const int wrapWidth = width - c.mLeft - c.mRight - b.mLeft - b.mRight - 4;
        height +=
            GetWordWrappedHeight(&measure, wrapWidth, mLines, LineSpacing(mLinesFont) + mLineSpacingOffset);
        placed = true;
    }
    // In mode 3 the footer is already the button's label.
    if (!mFooter.empty() && mButtonMode != 3)
    {
        if (placed)
            height += 8;
        height += LineSpacing(mHeaderFont);
        placed = true;
    }
    if (mYesButton)
    {
        if (placed)
            height += 8;
        // LayoutButtons sets the buttons against the bottom insets, so this extra 8 ends up above
        // them.
        height += mButtonHeight + 8;
    }
    return height;
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    const Insets& c = mContentInsets;
    const Insets& b = mBackgroundInsets;
    if (mComponentImage)
    {
        g->DrawImageBox(
            TRect<int>(b.mLeft, b.mTop, mWidth - b.mLeft - b.mRight, mHeight - b.mTop - b.mBottom),
            mComponentImage);
    }
    else
    {
        g->SetColor(GetColor(6, Color::Black));
        g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
        g->SetColor(GetColor(5, Color::Black));
        g->FillRect(13, 13, mWidth - 26, mHeight - 26);
        // The half-transparent shadow is two strips that meet without overlapping, as the right
        // one ends at mHeight - 12 where the bottom one starts. An overlap would show as a darker
        // corner.
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
        g->FillRect(24, mHeight - 12, mWidth - 24, 12);
    }
    int y = c.mTop + b.mTop;
    if (!mHeader.empty())
    {
        // Moves y down by the ascent to place the text; the rest of the font height is added after
        // drawing.
        y += Ascent(mHeaderFont) - AscentPadding(mHeaderFont);
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColor(0));
        WriteCenteredLine(g, y, mHeader);
        y += FontHeight(mHeaderFont) - Ascent(mHeaderFont);
        y += mSpaceAfterHeader;
    }
    g->SetFont(mLinesFont.get());
    g->SetColor(GetColor(1));
    const TRect<int> body(b.mLeft + c.mLeft + 2, y, mWidth - c.mLeft - c.mRight - b.mLeft - b.mRight - 4, 0);
    y += WriteWordWrapped(g, body, mLines, LineSpacing(mLinesFont) + mLineSpacingOffset, mTextAlign);
    if (!mFooter.empty() && mButtonMode != 3)
    {
        y += 8;
        y += LineSpacing(mHeaderFont);
        g->SetFont(mHeaderFont.get());
        g->SetColor(GetColor(2));
        WriteCenteredLine(g, y, mFooter);
    }
}

void Dialog::Update()
{
    Widget::Update();
}

void Dialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    if (mYesButton)
        manager->AddWidget(mYesButton.get());
    if (mNoButton)
        manager->AddWidget(mNoButton.get());
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (mYesButton)
        manager->RemoveWidget(mYesButton.get());
    if (mNoButton)
        manager->RemoveWidget(mNoButton.get());
}

void Dialog::OrderInManagerChanged()
{
    if (mWidgetManager == nullptr)
        return;
    // Without this the dialog could cover its own buttons when its place in the order changes.
    if (mYesButton)
        mWidgetManager->PutInfront(mYesButton.get(), this);
    if (mNoButton)
        mWidgetManager->PutInfront(mNoButton.get(), this);
}

void Dialog::MouseDown(int x, int y, int button, int clickCount)
{
    if (clickCount == 1)
    {
        mDragging = true;
        // The grab point is kept in the dialog's own coordinates.
        mDragMouseX = x;
        mDragMouseY = y;
    }
    Widget::MouseDown(x, y, button, clickCount);
}

void Dialog::MouseUp(int x, int y, int button, int clickCount)
{
    mDragging = false;
    Widget::MouseUp(x, y, button, clickCount);
}

void Dialog::MouseDrag(int x, int y)
{
    if (!mDragging || mWidgetManager == nullptr)
        return;
    const int managerWidth = mWidgetManager->mWidth;
    const int managerHeight = mWidgetManager->mHeight;
    int newX = mX + x - mDragMouseX;
    int newY = mY + y - mDragMouseY;
    // The dialog may stick out of the manager by at most 8 pixels; if it is too large to fit, the
    // left and top limits win.
    if (newX < -8)
        newX = -8;
    else if (newX + mWidth > managerWidth + 8)
        newX = managerWidth - mWidth + 8;
    if (newY < -8)
        newY = -8;
    else if (newY + mHeight > managerHeight + 8)
        newY = managerHeight - mHeight + 8;
    // Takes the grab point anew after a limit was hit. With mX 0, a grab at 50 and x at 30, newX
    // is held at -8 and the grab becomes 38, so the dialog follows at once when the finger turns
    // back. The inner max keeps the clamp range valid for dialogs under 17 pixels.
    mDragMouseX = std::clamp(mX + x - newX, 8, std::max(8, mWidth - 9));
    mDragMouseY = std::clamp(mY + y - newY, 8, std::max(8, mHeight - 9));
    Move(newX, newY);
}

WidgetHost* Dialog::Host() const
{
    return mWidgetManager != nullptr ? mWidgetManager->mApp : nullptr;
}

DialogListener* Dialog::Listener() const
{
    if (mListener != nullptr)
        return mListener;
    // Still null when the dialog has no manager, so callers must check.
    return Host();
}

void Dialog::ButtonPress(int id)
{
    DialogListener* listener = Listener();
    if ((id == ID_YES || id == ID_NO) && listener != nullptr)
        listener->DialogButtonPress(mId, id);
}

void Dialog::ButtonDepress(int id)
{
    if (id != ID_YES && id != ID_NO)
        return;
    // Stored before the listener call, so the listener can read it and a wait ends even without a
    // listener.
    mResult = id;
    if (DialogListener* listener = Listener())
        listener->DialogButtonDepress(mId, id);
}

int Dialog::WaitForResult(bool autoKill)
{
    // Fetched once, because Host() returns null as soon as the dialog has left its manager.
    WidgetHost* host = Host();
    if (host == nullptr)
        return mResult;
    // Each turn runs the application, so other widgets stay live. The wait also ends, possibly
    // with NO_RESULT, when UpdateApp returns false or the dialog is removed. The object must
    // outlive the loop, which reads its members after each update.
    while (host->UpdateApp() && mWidgetManager != nullptr && mResult == NO_RESULT)
    {
    }
    if (autoKill)
        host->KillDialog(mId);
    // Read after KillDialog, so that call must not destroy the dialog immediately.
    return mResult;
}

} // namespace Veze
