// The horizontal value slider: a track (three cels, or two parts either side of the thumb) and a
// thumb; dragging the thumb reports each change of value, a press beside it jumps the value there,
// and every release reports the value once more.
#pragma once

#include "framework/widgets/Widget.h"

namespace Veze
{

// Draws image stretched horizontally across rect: both caps at their size and the one middle
// column stretched between them, centred vertically at the image's own height.
void DrawStretchableImage(Graphics* g, Image* image, const TRect<int>& rect);

class Slider : public Widget
{
public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    // Clamped to 0.0 .. 1.0; the listener is not told.
    virtual void SetValue(double value);
    virtual bool HasTransparencies();

    void Draw(Graphics* g) override;
    void MouseLeave() override {}
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // May be null: the slider then reports to nobody.
    SliderListener* mListener;
    double mValue = 0.0;
    int mId;
    Image* mLeftTrackImage = nullptr;
    Image* mRightTrackImage = nullptr;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mGrabOffsetX = 0;

private:
    int ThumbWidth() const;
    int ThumbX() const;
};

} // namespace Veze
