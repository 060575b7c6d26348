// The game's scrolling area: the framework's scroll view with the game's scroll indicator and two
// tinted shadows along its top and bottom edges, drawn above the content so that the content
// seems to slide under the edges. Screens and dialogs that show lists or long pages add one as a
// child of themselves and may switch a shadow off or tint them in their own colour right after
// construction.
#pragma once

#include "framework/widgets/ScrollWidget.h"

namespace Veze
{

class ZozuvaScrollWidget : public ScrollWidget
{
public:
    ZozuvaScrollWidget();
    ~ZozuvaScrollWidget() override;

    // The base's background, then a request to draw the shadows over this frame's content.
    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;

    // Packed 0xAARRGGBB; an alpha byte of 0 means opaque.
    int mShadowColor = 0x00100840;
    bool mDrawTopShadow = true;
    bool mDrawBottomShadow = true;
};

} // namespace Veze
