// The volume slider of the options: the slider's own rectangle is the thumb's track, while the
// backdrop, the label and the fill bar lie to its left, so it draws outside its rectangle.
#pragma once

#include "framework/widgets/Slider.h"

namespace Veze
{

class ZozuvaSlider : public Slider
{
public:
    ZozuvaSlider(const VezeString& label, int id, SliderListener* listener);
    ~ZozuvaSlider() override;

    void Draw(Graphics* g) override;
    // Still while its dialog slides, and for the rest of a drag that began then.
    using Slider::MouseDown;
    using Slider::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void MouseUp(int x, int y, int clickCount) override;

    VezeString mLabel;
    // The last press came while the slider's dialog slid: its drag and release do nothing.
    bool mPressHeldBack = false;
};

} // namespace Veze
