// The game's buttons. ZozuvaButton is the standard button of every dialog and screen: a dialog
// button drawn from state slices of one image, with a click sound, a fade over the whole button,
// a blink that draws attention to it, label colours by style, and, for the three big coloured
// images, a second caption in the colour's own font. SimpleButton is a bare image tinted by state.
#pragma once

#include "framework/widgets/DialogButton.h"

namespace Veze
{

class AppServices;

class ZozuvaButton : public DialogButton
{
public:
    // APP plays the click sound (none without one).
    ZozuvaButton(AppServices* app, Image* image, int id, ButtonListener* listener);
    ~ZozuvaButton() override;

    // Hidden buttons still take touches.
    void SetDraw(bool draw) { mDoDraw = draw; }
    void SetFadeAlpha(float alpha) { mFadeAlpha = alpha; }
    void SetClickSound(int sound) { mClickSound = sound; }
    // COUNT blinks (half a blink less unless WHOLE), one update tick each step.
    void Blink(int count, bool whole);
    void StopBlink() { mBlinkCount = 0; }

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseEnter() override {}
    using DialogButton::MouseDown;
    using DialogButton::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    bool IsPointVisible(int x, int y) override { return true; }

    AppServices* mApp; // not owned
    int mClickSound = -1;
    bool mDoDraw = true;
    int mBlinkCount = 0;
    // The last release came from the alternate button; owners read it in ButtonDepress.
    bool mAltRelease = false;
    bool mSmoothBlink = true;
    int mBlinkPeriod = 120;
    int mColorVariant = -1;
    bool mAddGlow = false;
    // Label colour style (ButtonFontColor), or BUTTON_FONT_COLOR_NONE.
    int mFontColor = 17;
    VezeString mCaption;
    bool mHasCaption = false;
    float mFadeAlpha = 1.0f;

private:
    void DrawBlink(Graphics* g);
    void DrawCaption(Graphics* g);
};

class SimpleButton : public ButtonWidget
{
public:
    SimpleButton(AppServices* app, Image* image, int id, ButtonListener* listener);
    ~SimpleButton() override;

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using ButtonWidget::MouseDown;
    using ButtonWidget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

    AppServices* mApp; // not owned
    Image* mImage;     // not owned
    int mNormalColor = 0xFFFF00;
    int mOverColor = 0x88FF88;
    int mDownColor = 0x88FF88;
};

} // namespace Veze
