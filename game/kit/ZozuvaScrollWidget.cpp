// The game's scrolling area and its edge shadows.
#include "game/kit/ZozuvaScrollWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"

namespace Veze
{

ZozuvaScrollWidget::ZozuvaScrollWidget()
{
    EnableIndicators(IMAGE_DLG_SCROLL_INDICATOR);
}

ZozuvaScrollWidget::~ZozuvaScrollWidget() = default;

void ZozuvaScrollWidget::Draw(Graphics* g)
{
    ScrollWidget::Draw(g);
    DeferOverlay(0);
}

void ZozuvaScrollWidget::DrawOverlay(Graphics* g)
{
    if (!mDrawTopShadow && !mDrawBottomShadow)
        return;
    // The overlay context is moved by this widget's place in its parent only, so the parent's
    // position is added to the shadows. The clip is not moved: it is the area's rectangle on the
    // screen while the parent stands at the screen's origin, as every full-screen page does, and
    // elsewhere the shadows are cut to the overlap of the two.
    const int px = mParent != nullptr ? mParent->mX : 0;
    const int py = mParent != nullptr ? mParent->mY : 0;
    const TRect<int> savedClip = g->mClipRect;
    const bool savedColorize = g->GetColorizeImages();
    const Color savedColor = g->GetColor();
    g->SetClipRect(0, 0, mWidth, mHeight);
    g->SetColorizeImages(true);
    g->SetColor(Color(mShadowColor));
    Image* top = IMAGE_DLG_SCROLLSHADOW_TOP;
    Image* bottom = IMAGE_DLG_SCROLLSHADOW_BOTTOM;
    const int offset = ZOZUVA_SCROLL_WIDGET_CORNER_ALPHA_OFFSET_Y;
    if (mDrawTopShadow && top != nullptr)
        g->DrawImage(top, px, py - offset, mWidth, top->GetHeight());
    if (mDrawBottomShadow && bottom != nullptr)
        g->DrawImage(bottom, px, py + mHeight - bottom->GetHeight() + offset, mWidth, bottom->GetHeight());
    g->SetColorizeImages(savedColorize);
    g->SetColor(savedColor);
    g->mClipRect = savedClip;
}

} // namespace Veze
