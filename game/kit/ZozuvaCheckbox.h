// The game's check box: drawn like a button from slices of one image sheet stretched over its
// rectangle, with a hover fade, a click sound, a label in the button font and, as a radio
// button, no way to uncheck it by a press.
#pragma once

#include "framework/widgets/Checkbox.h"

namespace Veze
{

class AppServices;
class Font;

class ZozuvaCheckbox : public Checkbox
{
public:
    // APP plays the click sound (none without one).
    ZozuvaCheckbox(AppServices* app, Image* uncheckedImage, Image* checkedImage, int id,
                   CheckboxListener* listener);
    ~ZozuvaCheckbox() override;

    void SetFadeAlpha(float alpha);
    void SetClickSound(int sound) { mClickSound = sound; }

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using Checkbox::MouseDown;
    using Checkbox::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;

    AppServices* mApp; // not owned
    Font* mFont;       // not owned
    VezeString mLabel;
    int mClickSound = -1;
    bool mIsRadio = false;
    int mTextOffsetX = 0;
    int mTextOffsetY = 0;
    // 0: four-slice check box; 1: three-slice button-like box.
    int mCheckboxStyle = 0;
    TRect<int> mUncheckedOverRect;
    TRect<int> mCheckedOverRect;
    double mOverAlpha = 0.0;
    double mOverFadeOutStep = 0.08;
    double mOverFadeInStep = 0.2;
    float mFadeAlpha = 1.0f;

private:
    int LabelStyle() const;
    void DrawLabel(Graphics* g);
};

} // namespace Veze
