// The slider and the stretched track drawing.
#include "framework/widgets/Slider.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

#include <algorithm>

namespace Veze
{

// The caps keep their pixel size and only the single column between them is stretched, so a track
// of any width needs just one image.
void DrawStretchableImage(Graphics* g, Image* image, const TRect<int>& rect)
{
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    // The column at index lw is the one stretched. A 21 pixel image splits into 10, 1 and 10; a 20
    // pixel image into 9, 1 and 10, the right cap taking the odd pixel.
    const int lw = (iw - 1) / 2;
    const int rw = iw - lw - 1;
    const int y = rect.mY + (rect.mHeight - ih) / 2;
    g->DrawImage(image, rect.mX, y, TRect<int>(0, 0, lw, ih));
    g->DrawImage(image, TRect<int>(rect.mX + lw, y, rect.mWidth - lw - rw, ih), TRect<int>(lw, 0, 1, ih));
    g->DrawImage(image, rect.mX + rect.mWidth - rw, y, TRect<int>(lw + 1, 0, rw, ih));
}

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

int Slider::ThumbWidth() const
{
    return mThumbImage ? mThumbImage->GetWidth() : 0;
}

int Slider::ThumbX() const
{
    // The left edge runs over the width less the thumb, so 1.0 puts the thumb's right edge on the
    // slider's. Width 200, thumb 20 and value 0.5 give 90.
    return static_cast<int>(mValue * (mWidth - ThumbWidth()));
}

void Slider::SetValue(double value)
{
    mValue = std::clamp(value, 0.0, 1.0);
    MarkDirtyFull();
}

bool Slider::HasTransparencies()
{
    return true;
}

void Slider::MouseDown(int x, int y, int clickCount)
{
    const int thumbX = ThumbX();
    if (x >= thumbX && x < thumbX + ThumbWidth())
    {
        mDragging = true;
        // Remembering where the thumb was gripped keeps it from jumping under the pointer on the
        // first drag.
        mGrabOffsetX = x - thumbX;
    }
    else if (mWidth > 0)
    {
        // This does not start a drag, and the listener hears of the new value only from MouseUp.
        SetValue(static_cast<double>(x) / mWidth);
    }
}

void Slider::MouseDrag(int x, int y)
{
    if (!mDragging)
        return;
    // A slider no wider than its thumb has no travel: the thumb cannot move.
    const int travel = mWidth - ThumbWidth();
    if (travel <= 0)
        return;
    // With width 200 and thumb 20, a grip 5 pixels into the thumb dragged to x 140 gives 135 / 180
    // = 0.75.
    const double value = std::clamp(static_cast<double>(x - mGrabOffsetX) / travel, 0.0, 1.0);
    // Dragging on past either end clamps to the same value, so the listener gets no repeats.
    if (value == mValue)
        return;
    mValue = value;
    if (mListener)
        mListener->SliderVal(mId, mValue);
    MarkDirtyFull();
}

void Slider::MouseUp(int x, int y, int clickCount)
{
    mDragging = false;
    if (mListener)
        mListener->SliderVal(mId, mValue);
}

void Slider::Draw(Graphics* g)
{
    const int tw = ThumbWidth();
    const int th = mThumbImage ? mThumbImage->GetHeight() : 0;
    if (mLeftTrackImage && mRightTrackImage)
    {
        // Both parts meet under the thumb's centre. With width 200 and thumb 20, cx runs from 10
        // to 190.
        const int cx = static_cast<int>(tw / 2 + mValue * (mWidth - tw));
        const int cy = mHeight / 2;
        DrawStretchableImage(g, mLeftTrackImage, TRect<int>(0, 0, cx, mHeight));
        DrawStretchableImage(g, mRightTrackImage, TRect<int>(cx, 0, mWidth - cx, mHeight));
        if (mThumbImage)
            g->DrawImage(mThumbImage, cx - tw / 2, cy - th / 2);
        return;
    }
    if (mTrackImage)
    {
        const int cw = mTrackImage->GetWidth() / 3;
        const int kh = mTrackImage->GetHeight();
        const int ty = (mHeight - kh) / 2;
        g->DrawImage(mTrackImage, 0, ty, TRect<int>(0, 0, cw, kh));
        if (cw > 0)
        {
            // The clip is set on a copy, so the right cap and the thumb are still drawn through
            // the unclipped g.
            Graphics middle(*g);
            middle.ClipRect(cw, ty, mWidth - 2 * cw, kh);
            // Rounds up so the tiles fill the gap: width 100 with 30 pixel cels leaves 40, and 69
            // / 30 gives 2 tiles, the clip cutting the surplus.
            const int tiles = (mWidth - cw - 1) / cw;
            for (int i = 1; i <= tiles; ++i)
                middle.DrawImage(mTrackImage, i * cw, ty, TRect<int>(cw, 0, cw, kh));
        }
        g->DrawImage(mTrackImage, mWidth - cw, ty, TRect<int>(2 * cw, 0, cw, kh));
    }
    if (mThumbImage)
        g->DrawImage(mThumbImage, ThumbX(), (mHeight - th) / 2);
}

} // namespace Veze
