#include "tools/content/MenuArt.h"

#include "game/kit/LayoutConstants.h"

namespace Veze::Content
{

int UpdateBubbleHeight()
{
    // ribbon top = character top - bubble height + the two offsets
    return MAINMENU_UPDATE_PELKO_Y + MAINMENU_UPDATE_BUBBLE_OFFSET_Y + MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y -
           kUpdateRibbonTop;
}

BubbleBody RateBubbleBody()
{
    // The body's top stays clear of the ribbon's bottom with a few points between.
    const double top = kUpdateRibbonTop + kUpdateRibbonHeight + 8 - MAINMENU_RATE_BUBBLE_Y;
    return BubbleBody{62, top, 104, kRateBubbleHeight - 4 - top};
}

void PaintSideBubble(cairo_t* cr, double w, double h, const BubbleBody& body, const Rgb& fill,
                     const Rgb& outline)
{
    (void)w;
    (void)h;
    constexpr double kLine = 3;
    const double root = body.mX + 3 * kLine;
    const double tailTop = body.mY + body.mH * 0.45;
    const double tailBottom = body.mY + body.mH * 0.75;
    const double tipY = body.mY + body.mH * 0.9;
    auto tail = [&](double inset)
    {
        cairo_move_to(cr, root, tailTop + inset);
        cairo_line_to(cr, 2 * kLine, tipY);
        cairo_line_to(cr, root, tailBottom - inset);
        cairo_close_path(cr);
    };
    tail(0);
    FillAndOutline(cr, fill, outline, kLine);
    RoundedRect(cr, body.mX, body.mY, body.mW, body.mH, body.mH * 0.3);
    FillAndOutline(cr, fill, outline, kLine);
    // The body's outline across the tail's root goes: the tail opens into the body.
    cairo_save(cr);
    cairo_rectangle(cr, body.mX - kLine, tailTop, root - body.mX + kLine, tailBottom - tailTop);
    cairo_clip(cr);
    tail(kLine);
    SetRgb(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace Veze::Content
