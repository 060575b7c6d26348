// The check box.
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Veze
{

// Keeps a two-state flag that a press flips and Draw shows in one of three ways. SetChecked and
// MouseDown both store the new state before calling the listener, so IsChecked already agrees with
// the reported value, and both mark the widget dirty afterwards.
Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage)
{
}

void Checkbox::SetChecked(bool checked, bool tellListener)
{
    mChecked = checked;
    if (tellListener && mListener)
        mListener->CheckboxChecked(mId, checked);
    MarkDirty();
}

bool Checkbox::IsChecked()
{
    return mChecked;
}

void Checkbox::Draw(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    if (mCheckedRect.mWidth == 0 && mUncheckedImage && mCheckedImage)
    {
        g->DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0, 0);
    }
    else if (mCheckedRect.mWidth == 0 || mUncheckedImage == nullptr)
    {
        // Only one usable image is not enough for either image style, so nothing is drawn rather
        // than the coloured box.
        if (mUncheckedImage != nullptr || mCheckedImage != nullptr)
            return;
        g->SetColor(mOutlineColor);
        g->FillRect(0, 0, w, h);
        g->SetColor(mFillColor);
        g->FillRect(1, 1, w - 2, h - 2);
        if (mChecked)
        {
            g->SetColor(mCrossColor);
            g->DrawLine(1, 1, w - 2, h - 2);
            g->DrawLine(w - 1, 1, 1, h - 2);
        }
    }
    else
    {
        // In sheet style both states are cut from mUncheckedImage; mCheckedImage is not used.
        g->DrawImage(mUncheckedImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
    }
}

void Checkbox::MouseDown(int x, int y, int button, int clickCount)
{
    Widget::MouseDown(x, y, button, clickCount);
    // The click count is ignored, so each press toggles.
    mChecked = !mChecked;
    if (mListener)
        mListener->CheckboxChecked(mId, mChecked);
    MarkDirty();
}

} // namespace Veze
