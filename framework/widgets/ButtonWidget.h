// The push button: an id and a label drawn from up to four state images (or source rectangles of
// one image) or, without images, as a bevelled box in six colours; it turns the manager's mouse
// events into ButtonListener calls and can fade its hover highlight over update ticks.
#pragma once

#include "framework/widgets/Widget.h"

#include <memory>

namespace Veze
{

class Font;

// Label, label while over or pressed, dark, light and mid bevel edges, face.
extern int gButtonWidgetColors[6][3];

// The hover highlight that fades in while the finger is over a widget and out after it leaves,
// by steps per update tick (a step of 0 switches at once). Buttons and the game's check boxes
// share it.

// The finger arrived: without a fade-in the highlight starts from nothing.
void HoverFadeEnter(double& alpha, double inStep);
// The finger left: without a fade-out it goes at once, with one it fades from full.
void HoverFadeLeave(double& alpha, double outStep);
// One update tick; true when the highlight changed.
bool HoverFadeStep(double& alpha, double inStep, double outStep, bool down, bool over);

class ButtonWidget : public Widget
{
public:
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    virtual void DrawButtonImage(Graphics* g, Image* image, const TRect<int>& rect, int x, int y);
    // Keeps its own duplicate of the font.
    virtual void SetFont(Font* font);
    // Held, under the finger and enabled.
    virtual bool IsButtonDown();

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

    bool HaveButtonImage(Image* image, const TRect<int>& rect) const;

    int mId;
    VezeString mLabel;
    int mLabelAlign = 0;
    std::unique_ptr<Font> mFont;
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    TRect<int> mNormalRect;
    TRect<int> mOverRect;
    TRect<int> mDownRect;
    TRect<int> mDisabledRect;
    bool mInverted = false;
    bool mNoDraw = false;
    bool mNoFrame = false;
    // May be null: the button then reports to nobody.
    ButtonListener* mListener;
    double mOverAlpha = 0.0;
    double mOverFadeOutStep = 0.0;
    double mOverFadeInStep = 0.0;

private:
    void RepaintOnHoverChange();
    void LabelPosition(int* x, int* y);
    void DrawColorMode(Graphics* g, bool drawnPressed, int labelX, int labelY);
    void DrawImageMode(Graphics* g, bool drawnPressed, int labelX, int labelY);
};

} // namespace Veze
