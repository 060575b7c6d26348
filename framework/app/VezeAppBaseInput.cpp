// Orientation, touches and the mapping between the view's portrait frame and the logical frame
// that turns with the interface.
#include "framework/app/VezeAppBase.h"

#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Veze
{

// Answers the display size as seen in the given orientation. An orientation that is neither of the
// two portrait ones gets the sides swapped, so an unknown value counts as landscape here.
void GetWidthHeightForOrientation(UI_ORIENTATION orientation, int* width, int* height)
{
    if (orientation == UI_ORIENTATION_PORTRAIT || orientation == UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN)
    {
        *width = GetPhysicalDisplayWidth();
        *height = GetPhysicalDisplayHeight();
    }
    else
    {
        *width = GetPhysicalDisplayHeight();
        *height = GetPhysicalDisplayWidth();
    }
}

bool VezeAppBase::OrientationIsPortrait(UI_ORIENTATION orientation)
{
    return orientation == UI_ORIENTATION_PORTRAIT || orientation == UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN;
}

bool VezeAppBase::OrientationIsLandscape(UI_ORIENTATION orientation)
{
    return orientation == UI_ORIENTATION_LANDSCAPE_LEFT || orientation == UI_ORIENTATION_LANDSCAPE_RIGHT;
}

// Turns the logical size, rebuilds the graphics, then tells the widgets. The order matters:
// InitGraphics runs with the new mWidth and mHeight already in place, while mOrientation still
// holds the old value until the widget manager returns.
void VezeAppBase::InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    if (!mTouchTransformMode)
    {
        // Sorting the sides first makes the result independent of the current orientation: 320 x
        // 480 becomes 480 x 320 for landscape, and a repeated landscape call leaves it so. In
        // touch transform mode the size is left alone.
        const int shorter = std::min(mWidth, mHeight);
        const int longer = std::max(mWidth, mHeight);
        const bool portrait =
            orientation == UI_ORIENTATION_PORTRAIT || orientation == UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN;
        mWidth = portrait ? shorter : longer;
        mHeight = portrait ? longer : shorter;
    }
    InitGraphics();
    mWidgetManager->InterfaceOrientationChanged(orientation);
    mOrientation = orientation;
}

// Uses the current logical size, so mWidth and mHeight must already match mOrientation. With a
// logical size of 480 x 320 in landscape left, the view point (100, 50) becomes (50, 320 - 100) =
// (50, 220).
void VezeAppBase::MapScreenPointToLogicalPoint(float sx, float sy, float* lx, float* ly) const
{
    const auto w = static_cast<float>(mWidth);
    const auto h = static_cast<float>(mHeight);
    switch (mOrientation)
    {
    case UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        *lx = w - sx;
        *ly = h - sy;
        break;
    case UI_ORIENTATION_LANDSCAPE_LEFT:
        *lx = sy;
        *ly = h - sx;
        break;
    case UI_ORIENTATION_LANDSCAPE_RIGHT:
        *lx = w - sy;
        *ly = sx;
        break;
    default:
        // Portrait and unknown orientations leave the point in view coordinates.
        break;
    }
}

// The inverse of MapScreenPointToLogicalPoint for the four known orientations: in landscape left
// at 480 x 320, (50, 220) goes back to (320 - 220, 50) = (100, 50). Any other orientation yields
// (-1, -1) instead of passing the point through.
void VezeAppBase::MapLogicalPointToScreenPoint(float lx, float ly, float* sx, float* sy) const
{
    const auto w = static_cast<float>(mWidth);
    const auto h = static_cast<float>(mHeight);
    switch (mOrientation)
    {
    case UI_ORIENTATION_PORTRAIT:
        *sx = lx;
        *sy = ly;
        break;
    case UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN:
        *sx = w - lx;
        *sy = h - ly;
        break;
    case UI_ORIENTATION_LANDSCAPE_LEFT:
        *sx = h - ly;
        *sy = lx;
        break;
    case UI_ORIENTATION_LANDSCAPE_RIGHT:
        *sx = ly;
        *sy = w - lx;
        break;
    default:
        *sx = -1.0f;
        *sy = -1.0f;
        break;
    }
}

// Rewrites both locations in place. This works because the mapping takes its inputs by value, so
// writing x first does not disturb the y calculation.
void VezeAppBase::TransformTouch(_Touch* touch) const
{
    MapScreenPointToLogicalPoint(touch->mLocation.x, touch->mLocation.y, &touch->mLocation.x,
                                 &touch->mLocation.y);
    MapScreenPointToLogicalPoint(touch->mPreviousLocation.x, touch->mPreviousLocation.y,
                                 &touch->mPreviousLocation.x, &touch->mPreviousLocation.y);
}

namespace
{

// Applies the two-dimensional part of a column-major 4 x 4 matrix: m[12] and m[13] are the
// translation.
void DeluxeTransformPoint(const float* m, TouchPoint* point)
{
    // Both inputs are saved because the second result still needs the old x after point->x is
    // overwritten.
    const float x = point->x;
    const float y = point->y;
    point->x = m[0] * x + m[4] * y + m[12];
    point->y = m[1] * x + m[5] * y + m[13];
}

} // namespace

void VezeAppBase::TouchBegan(_Touch* touch)
{
    // The custom transform comes before the orientation mapping, since its result is what
    // TransformTouch takes as a view coordinate. The touch is changed in place, so the caller's
    // record holds logical coordinates afterwards.
    if (mTouchTransformMode)
        DeluxeTransformPoint(mTouchTransform, &touch->mLocation);
    TransformTouch(touch);
    mWidgetManager->TouchBegan(touch);
}

void VezeAppBase::TouchMoved(_Touch* touch)
{
    if (mTouchTransformMode)
        DeluxeTransformPoint(mTouchTransform, &touch->mLocation);
    TransformTouch(touch);
    mWidgetManager->TouchMoved(touch);
}

void VezeAppBase::TouchEnded(_Touch* touch)
{
    if (mTouchTransformMode)
        DeluxeTransformPoint(mTouchTransform, &touch->mLocation);
    TransformTouch(touch);
    mWidgetManager->TouchEnded(touch);
}

void VezeAppBase::TouchesCanceled()
{
    mWidgetManager->TouchesCanceled();
}

void VezeAppBase::KeyDown(KeyCode key)
{
    mWidgetManager->KeyDown(key);
}

void VezeAppBase::KeyChar(wchar_t c)
{
    mWidgetManager->KeyChar(c);
}

void VezeAppBase::KeyUp(KeyCode key)
{
    mWidgetManager->KeyUp(key);
}

void VezeAppBase::MouseWheel(int delta)
{
    mWidgetManager->MouseWheel(delta);
}

void VezeAppBase::KeyboardWillShow(TRect<int>& rect)
{
    mWidgetManager->KeyboardWillShow(rect);
}

void VezeAppBase::KeyboardDidShow(TRect<int>& rect)
{
    mWidgetManager->KeyboardDidShow(rect);
}

void VezeAppBase::KeyboardWillHide(TRect<int>& rect)
{
    mWidgetManager->KeyboardWillHide(rect);
}

void VezeAppBase::KeyboardDidHide(TRect<int>& rect)
{
    mWidgetManager->KeyboardDidHide(rect);
}

} // namespace Veze
