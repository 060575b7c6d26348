// The game's skinned dialog, base of every game dialog and of most front-end screens: a Dialog
// with the game's frame, fonts, colours and buttons, drawn over a dimmed screen, that slides in
// from above or below and out through the top. While it slides out it is already gone from the
// application's dialog registry and lets touches through; at the end it leaves the widget tree
// (and is deleted when asked).
#pragma once

#include "framework/widgets/Dialog.h"

namespace Veze
{

class AppServices;
class DialogButton;

// Update ticks (10 ms) in a duration, truncated toward zero.
int ticksForSeconds(float seconds);

// A standard game button with the old button's id, listener, label and rectangle, its click sound
// played through APP; deletes the old button. Null for null.
DialogButton* MakeButtonCopy(AppServices* app, DialogButton* button);

class ZozuvaDialog : public Dialog
{
public:
    // mScrollTargetY while no slide runs.
    static constexpr int NO_SCROLL = -100000;

    // APP plays the slide and button sounds (none without one); the dialogs built on this one
    // read their texts through it.
    ZozuvaDialog(AppServices* app, int id, bool isModal, const VezeString& header, const VezeString& lines,
                 const VezeString& footer, int buttonMode);
    ~ZozuvaDialog() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Dialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    // A game dialog cannot be dragged.
    using Dialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override {}
    // Only completed clicks reach the dialog listener.
    using Dialog::ButtonPress;
    void ButtonPress(int id) override {}

    // Slides onto the screen: DIR > 0 from above, DIR < 0 from below, 0 shows it on the next
    // update. A dialog placed at a negative y comes to rest at a sixth of the display height.
    void DoScroll(int dir);
    // Slides off through the top; frees the dialog's id and modal layer at once.
    void DoScrollOff(bool deleteWhenOff);
    // Puts a running slide at its target; the next update completes it.
    void FinishScroll();
    // Stops any slide where the dialog is.
    void CancelScroll();
    bool IsScrolling() const { return mScrollTargetY != NO_SCROLL; }
    // The content area under the header, in the parent's coordinates.
    int GetLeft();
    int GetTop();
    int GetWidth();

    AppServices* mAppServices; // not owned
    int mScrollTargetY = NO_SCROLL;
    int mScrollDriftX = 0;
    // Negative: upward; zero or positive: downward.
    int mScrollDir = -1;
    bool mScrollingOff = false;
    bool mDeleteWhenOff = false;
    bool mFastScrollOff = true;
    // Draw only the body text.
    bool mTextOnly = false;
    // In button mode 3, size the single button to its label and centre it.
    bool mCenterYesButton = false;
    // Text above, buttons below, and the buttons whole on the fill: a bottom inset that would
    // lower them across the frame's lower edge leaves them standing on the fill's lower edge.
    // Only for a dialog that asks: the others keep the row where their inset puts it (the
    // results, which draw no frame, stand lower than a fill's edge).
    bool mButtonsOnFill = false;
    int mUserData = 0;

private:
    // Lets the dialog and its buttons take touches and focus, or not.
    void SetTouchable(bool touchable);
    // Raises a button whose bottom lies below LOWEST onto it.
    void KeepButtonsOnFill(int lowest);
    void DrawTextOnly(Graphics* g);
};

} // namespace Veze
