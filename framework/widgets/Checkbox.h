// The two-state toggle: drawn from two images, from two rectangles of one image sheet, or as a
// box in three colours; a press toggles it and reports the new state.
#pragma once

#include "framework/widgets/Widget.h"

namespace Veze
{

class Checkbox : public Widget
{
public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    // Reports even when the state does not change.
    virtual void SetChecked(bool checked, bool tellListener);
    virtual bool IsChecked();

    void Draw(Graphics* g) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int button, int clickCount) override;

    CheckboxListener* mListener;
    int mId;
    bool mChecked = false;
    Image* mUncheckedImage;
    Image* mCheckedImage;
    TRect<int> mCheckedRect;
    TRect<int> mUncheckedRect;
    Color mOutlineColor = Color(255, 255, 255, 255);
    Color mFillColor = Color(80, 80, 80, 255);
    Color mCrossColor = Color(255, 255, 0, 255);
};

} // namespace Veze
