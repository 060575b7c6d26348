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

    VezeString mLabel;
};

} // namespace Veze
