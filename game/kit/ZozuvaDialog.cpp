// The game's skinned dialog: construction, the slide animation and drawing.
#include "game/kit/ZozuvaDialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"

#include <algorithm>
#include <cstdlib>

namespace Veze
{

namespace
{

// Touch and focus bits that a leaving dialog gives up.
constexpr int kTouchAndFocusFlags = 0x30;
// Pixels per update. The lower bound must stay above zero, or a slide closer than 5 pixels to its
// target would get a step of 0 and never arrive.
constexpr int kMinScrollStep = 10;
constexpr int kMaxScrollStep = 40;
constexpr int kFillColor = 0x120952;
constexpr int kStripeColor = 0x170B64;
const Color kDimColor(0, 0, 0, 170);
const Color kHeaderColor(99, 247, 255);

} // namespace

// For example, 2.5 seconds give 250 ticks and 0.255 seconds give 25.
int ticksForSeconds(float seconds)
{
    return static_cast<int>(seconds * 100);
}

// Takes ownership of the old button, which is deleted only after its fields have been read. The
// null image makes MakeButton use its default one.
DialogButton* MakeButtonCopy(AppServices* app, DialogButton* button)
{
    if (button == nullptr)
        return nullptr;
    ZozuvaButton* copy = MakeButton(app, button->mId, button->mListener, button->mLabel, nullptr);
    copy->Resize(button->mX, button->mY, button->mWidth, button->mHeight);
    delete button;
    return copy;
}

ZozuvaDialog::ZozuvaDialog(AppServices* app, int id, bool isModal, const VezeString& header,
                           const VezeString& lines, const VezeString& footer, int buttonMode)
    : Dialog(IMAGE_DLG_DIALOGBOX, IMAGE_DLG_BUTTON3, id, isModal, header, lines, footer, buttonMode),
      mAppServices(app)
{
    mContentInsets =
        Insets(ZOZUVA_DIALOG_INSET_X, ZOZUVA_DIALOG_INSET_Y, ZOZUVA_DIALOG_INSET_W, ZOZUVA_DIALOG_INSET_H);
    mClip = false;
    SetHeaderFont(GetFontById(FONT_OVERLOAD24GRAD1_ID));
    SetLinesFont(GetFontById(FONT_PLAINOUTLINE_ID));
    // The button image holds three states stacked, so one button is a third of its height.
    if (IMAGE_DLG_BUTTON3 != nullptr)
        mButtonHeight = IMAGE_DLG_BUTTON3->GetHeight() / 3;
    // The base constructor has made plain buttons; they are swapped for game buttons here.
    // release() must come first: MakeButtonCopy deletes the old button, and a pointer still
    // holding it would delete it again in reset().
    mYesButton.reset(MakeButtonCopy(app, mYesButton.release()));
    mNoButton.reset(MakeButtonCopy(app, mNoButton.release()));
    // A button mode may leave either button null, which SetupButton ignores.
    SetupButton(mYesButton.get(), false);
    SetupButton(mNoButton.get(), false);
    SetColor(3, Color::White);
    SetColor(4, Color::White);
    SetColor(1, Color::White);
    SetColor(0, kHeaderColor);
    mSpaceAfterHeader = DIALOG_SAPCE_AFTER_HEADER;
}

ZozuvaDialog::~ZozuvaDialog() = default;

// Disabling adds two bits to the remove mask, while enabling clears the whole mask, including bits
// set elsewhere. Only the dialog and its two standard buttons are covered, not widgets a derived
// dialog adds.
void ZozuvaDialog::SetTouchable(bool touchable)
{
    for (Widget* widget : {static_cast<Widget*>(this), static_cast<Widget*>(mYesButton.get()),
                           static_cast<Widget*>(mNoButton.get())})
    {
        if (widget == nullptr)
            continue;
        if (touchable)
            widget->mFlagsMod.mRemoveFlags = 0;
        else
            widget->mFlagsMod.mRemoveFlags |= kTouchAndFocusFlags;
        widget->mMouseVisible = touchable;
    }
}

// mY must hold the resting place at the call, as it is saved as the target before Resize moves the
// dialog to its start. Direction 0 starts at the bottom of the display but counts as downward in
// Update, so the first step is already past the target and snaps to it.
void ZozuvaDialog::DoScroll(int dir)
{
    PlayAppSample(mAppServices, SOUND_DIALOG_MOVE);
    mScrollDir = dir;
    if (mY < 0)
        mScrollTargetY = static_cast<int>((gPhysicalDisplayHeight * 100) / 600.0);
    else
        mScrollTargetY = mY;
    const int startY = dir > 0 ? -mHeight : gPhysicalDisplayHeight;
    mScrollingOff = false;
    mDeleteWhenOff = false;
    Resize(mX, startY, mWidth, mHeight);
    SetTouchable(true);
}

void ZozuvaDialog::DoScrollOff(bool deleteWhenOff)
{
    PlayAppSample(mAppServices, SOUND_DIALOG_MOVE);
    mScrollDir = -1;
    mScrollTargetY = -mHeight;
    mScrollingOff = true;
    mDeleteWhenOff = deleteWhenOff;
    // A dialog sliding off takes no focus. The focus its modal layer gave (to the dialog, or to
    // its text field, which it adds beside itself) goes first, so that the layer's end hands the
    // focus back to the widget that had it before: otherwise the field keeps it until it leaves
    // with the dialog, and then no widget has it (the board would hear no keys or wheel).
    Widget* const focus = mWidgetManager != nullptr ? mWidgetManager->mFocusWidget : nullptr;
    if (focus != nullptr && mWidgetManager->IsModalBase(this) &&
        (focus == this || !mWidgetManager->IsBelow(focus, this)))
        mWidgetManager->SetFocus(nullptr);
    // Only this dialog's own registration: a newer dialog may already hold the id.
    if (WidgetHost* host = Host())
        host->ReleaseDialog(this);
    SetTouchable(false);
}

// Sets mY alone, without a Resize. On the next Update the distance is 0, the minimum step passes
// the target, and the normal arrival path does the Resize and, for a slide off, the removal.
void ZozuvaDialog::FinishScroll()
{
    if (IsScrolling())
        mY = mScrollTargetY;
}

// mScrollingOff and mDeleteWhenOff keep their values, but Update returns before it reads them once
// the target is NO_SCROLL. A dialog that DoScrollOff has released from the host is not registered
// again here.
void ZozuvaDialog::CancelScroll()
{
    SetTouchable(true);
    mScrollDir = -1;
    mScrollTargetY = NO_SCROLL;
    mScrollDriftX = 0;
}

void ZozuvaDialog::Update()
{
    Dialog::Update();
    if (!IsScrolling())
        return;
    // A fifth of the remaining distance slows the slide near its end: 300 pixels left give 60, cut
    // to 40; 120 give 24; 30 give 6, raised to 10.
    int step = std::clamp(std::abs(mY - mScrollTargetY) / 5, kMinScrollStep, kMaxScrollStep);
    if (mScrollingOff && mFastScrollOff)
        step = kMaxScrollStep;
    bool arrived = false;
    int newY = 0;
    if (mScrollDir < 0)
    {
        newY = mY - step;
        arrived = newY <= mScrollTargetY;
    }
    else
    {
        newY = mY + step;
        arrived = newY >= mScrollTargetY;
    }
    // The last step would usually overshoot, so it is cut to the exact target.
    if (arrived)
        newY = mScrollTargetY;
    Resize(mX + mScrollDriftX, newY, mWidth, mHeight);
    if (!arrived)
        return;
    // Cleared before the removal below, so that IsScrolling is already false there and the arrival
    // runs once.
    mScrollTargetY = NO_SCROLL;
    if (!mScrollingOff)
        return;
    // The host is fetched while the dialog is still in the widget tree, because it is needed after
    // RemoveWidget.
    WidgetHost* host = Host();
    if (mWidgetManager != nullptr)
        mWidgetManager->RemoveWidget(this);
    if (mDeleteWhenOff && host != nullptr)
        host->SafeDeleteWidget(this);
}

// The order matters: the base lays the buttons out, KeepButtonsOnFill may raise them, and the
// centring then keeps the resulting button.mY. With x 100, width 400 and a button 150 wide, the
// button starts at 100 + 200 - 75 = 225.
void ZozuvaDialog::Resize(int x, int y, int width, int height)
{
    Dialog::Resize(x, y, width, height);
    if (mButtonsOnFill)
        KeepButtonsOnFill(y + height - DIALOG_FILL_MARGIN_BOTTOM);
    if (!mCenterYesButton || mButtonMode != 3 || !mYesButton)
        return;
    DialogButton& button = *mYesButton;
    const int labelWidth = button.mFont ? button.mFont->StringWidth(button.mLabel) : 0;
    const int buttonWidth = std::max(labelWidth + ZOZUVA_DIALOG_YES_BUTTON_W, ZOZUVA_DIALOG_YES_BUTTON_MIN_W);
    button.Resize(x + width / 2 - buttonWidth / 2, button.mY, buttonWidth, button.mHeight);
}

// With LOWEST 500, a button at 470 that is 50 high ends at 520 and moves up to 450; one that ends
// at or above 500 stays.
void ZozuvaDialog::KeepButtonsOnFill(int lowest)
{
    for (DialogButton* button : {mYesButton.get(), mNoButton.get()})
        if (button != nullptr && button->mY + button->mHeight > lowest)
            button->Resize(button->mX, lowest - button->mHeight, button->mWidth, button->mHeight);
}

void ZozuvaDialog::Draw(Graphics* g)
{
    if (mTextOnly)
    {
        DrawTextOnly(g);
        return;
    }
    // The whole screen behind the dialog is dimmed, wherever the dialog is. The fill is opaque:
    // the dim goes around it, where it shows, as the fill lands on the screen's pixels.
    const float transX = g->mTransX;
    const float transY = g->mTransY;
    const TRect<int> fill = DialogFillRect(TRect<int>(0, 0, mWidth, mHeight));
    const TRect<int> hole(int(float(fill.mX) + transX), int(float(fill.mY) + transY), fill.mWidth,
                          fill.mHeight);
    // With the translation at zero the dim is laid out from the screen's corner; it is restored
    // before the dialog itself is drawn.
    g->mTransX = 0;
    g->mTransY = 0;
    g->SetColor(kDimColor);
    if (hole.mWidth > 0 && hole.mHeight > 0)
    {
        // Clamping keeps the four bands on the screen during a slide: a hole at y -100, 300 high,
        // gives top 0 and bottom 200, so the upper band is empty.
        const int top = std::clamp(hole.mY, 0, SCREEN_HEIGHT);
        const int bottom = std::clamp(hole.mY + hole.mHeight, top, SCREEN_HEIGHT);
        g->FillRect(0, 0, SCREEN_WIDTH, top);
        g->FillRect(0, bottom, SCREEN_WIDTH, SCREEN_HEIGHT - bottom);
        const int left = std::clamp(hole.mX, 0, SCREEN_WIDTH);
        const int right = std::clamp(hole.mX + hole.mWidth, left, SCREEN_WIDTH);
        // The side bands span only the hole's rows. The dim is translucent, so bands that
        // overlapped would darken the corners twice.
        g->FillRect(0, top, left, bottom - top);
        g->FillRect(right, top, SCREEN_WIDTH - right, bottom - top);
    }
    else
        g->FillRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    g->mTransX = transX;
    g->mTransY = transY;
    DrawDialogFill(g, TRect<int>(0, 0, mWidth, mHeight), kFillColor, kStripeColor);
    Dialog::Draw(g);
}

// Draws neither dim, fill nor header, so the text starts right under the top insets. It leaves 2
// pixels free on each side, hence the 4 taken from the width.
void ZozuvaDialog::DrawTextOnly(Graphics* g)
{
    const Insets& c = mContentInsets;
    const Insets& b = mBackgroundInsets;
    g->SetFont(mLinesFont.get());
    g->SetColor(GetColor(1));
    const int lineSpacing = (mLinesFont ? mLinesFont->GetLineSpacing() : 0) + mLineSpacingOffset;
    const TRect<int> body(b.mLeft + c.mLeft + 2, c.mTop + b.mTop,
                          mWidth - c.mLeft - c.mRight - b.mLeft - b.mRight - 4, 0);
    WriteWordWrapped(g, body, mLines, lineSpacing, mTextAlign);
}

int ZozuvaDialog::GetLeft()
{
    return mX + mBackgroundInsets.mLeft + mContentInsets.mLeft;
}

// The header font's height counts even when the header text is empty. With y 100, top insets 20
// and 8, font height 30 and space 10, the result is 156.
int ZozuvaDialog::GetTop()
{
    const int headerHeight = mHeaderFont ? mHeaderFont->GetHeight() : 0;
    return mY + mContentInsets.mTop + mBackgroundInsets.mTop + headerHeight + mSpaceAfterHeader - 12;
}

int ZozuvaDialog::GetWidth()
{
    return mWidth - mContentInsets.mLeft - mContentInsets.mRight - mBackgroundInsets.mLeft -
           mBackgroundInsets.mRight;
}

} // namespace Veze
