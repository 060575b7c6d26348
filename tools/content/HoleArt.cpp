// The holes' pictures: the finale's bins and their planks, lights and glows, and the free-ball
// bucket's mouth.
#include "tools/content/HoleArt.h"

#include "tools/content/Canvas.h"
#include "tools/content/ImageRecipes.h"

#include <algorithm>
#include <cmath>

namespace Veze::Content
{
namespace
{

constexpr double kHoleArtPi = 3.14159265358979323846;
constexpr Rgb kHoleDark{0.05, 0.04, 0.12};

// A soft light over the ellipse (cx, cy, rx, ry): RING is where it is brightest (0 the middle, up
// to 1 the edge), fading to nothing at the edge and, for a ring, towards the middle.
void EllipseLight(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& c, double alpha,
                  double ring)
{
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, ring > 0 ? alpha * 0.15 : alpha);
    if (ring > 0)
        cairo_pattern_add_color_stop_rgba(p, ring, c.r, c.g, c.b, alpha);
    else
        cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kHoleArtPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// An open mouth seen from a little above: the dark inside in the colour of the body, deeper at
// the back, and its rim.
void Mouth(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& body, const Rgb& rim,
           double rimWidth)
{
    Ellipse(cr, cx, cy, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    const Rgb deep = Mix(kHoleDark, body, 0.15);
    const Rgb near = Mix(kHoleDark, body, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, deep.r, deep.g, deep.b);
    cairo_pattern_add_color_stop_rgb(p, 1, near.r, near.g, near.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Ellipse(cr, cx, cy, rx, ry);
    SetRgb(cr, rim);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
    // The light catches the rim's far edge.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, kHoleArtPi * 1.15, kHoleArtPi * 1.85);
    cairo_restore(cr);
    SetRgb(cr, Lighter(rim, 0.6), 0.9);
    cairo_set_line_width(cr, std::max(1.0, rimWidth * 0.4));
    cairo_stroke(cr);
}

// A finale bin: a violet tub narrowing to its rounded foot, gold bands and stars on its front,
// and the mouth along its top.
void PaintFinaleBin(cairo_t* cr, double x, double y, double w, double h)
{
    const Rgb body = RgbOf(0x6A3FC0);
    const Rgb gold = RgbOf(0xF5B841);
    const double ry = h * 0.22;
    const double top = y + ry + 1;
    const double bottom = y + h - 1;
    const double inset = w * 0.06;
    // The front: from the mouth's middle line down to the foot.
    cairo_new_path(cr);
    cairo_move_to(cr, x + 2, top);
    cairo_line_to(cr, x + w - 2, top);
    cairo_line_to(cr, x + w - inset, bottom - 4);
    cairo_curve_to(cr, x + w - inset, bottom, x + w - inset - 4, bottom, x + w - inset - 6, bottom);
    cairo_line_to(cr, x + inset + 6, bottom);
    cairo_curve_to(cr, x + inset + 4, bottom, x + inset, bottom, x + inset, bottom - 4);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    const Rgb edge = Darker(body, 0.35), lit = Lighter(body, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(p, 0.3, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Darker(body, 0.65));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A gold band round the foot and three small stars between.
    const double band = bottom - 5;
    cairo_move_to(cr, x + inset + 2, band);
    cairo_line_to(cr, x + w - inset - 2, band);
    SetRgb(cr, gold, 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double starY = (top + ry + band) / 2;
    for (int i = -1; i <= 1; ++i)
    {
        StarPath(cr, x + w / 2 + i * w * 0.26, starY, 4.5, 2, 5);
        SetRgb(cr, Lighter(gold, 0.3));
        cairo_fill(cr);
    }
    Mouth(cr, x + w / 2, top, w / 2 - 2, ry, body, gold, 2.5);
}

// The free-ball bucket's mouth, in the bucket's light rim colour over its blue: the bucket's front
// hides its lower half.
void PaintBucketMouth(cairo_t* cr, const Rgb& rim, double x, double y, double w, double h)
{
    Mouth(cr, x + w / 2, y + h / 2, w / 2 - 1.5, h / 2 - 1.5, RgbOf(0x3B6FD0), rim, 2.5);
}

// A score plank: a ribbon with notched ends and the score on it, as the game's other ribbons.
void Plank(cairo_t* cr, const Rgb& base, const char* text, bool lit, double x, double y, double w, double h)
{
    const double n = h * 0.3;
    cairo_new_path(cr);
    cairo_move_to(cr, x + 1, y + 2);
    cairo_line_to(cr, x + w - 1, y + 2);
    cairo_line_to(cr, x + w - n, y + h / 2);
    cairo_line_to(cr, x + w - 1, y + h - 2);
    cairo_line_to(cr, x + 1, y + h - 2);
    cairo_line_to(cr, x + n, y + h / 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb top = Lighter(base, lit ? 0.5 : 0.3), bottom = Darker(base, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Darker(base, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Text(cr, text, x + w / 2, y + h / 2, h * 0.52, lit ? Rgb{1, 1, 0.85} : Rgb{1, 1, 1}, true,
         std::max(1.0, h * 0.05), w * 0.72);
}

} // namespace

void PaintHolePiece(cairo_t* cr, const ImageSpec& spec, double x, double y, double w, double h)
{
    const Rgb colour = RgbOf(spec.mColour);
    const double cx = x + w / 2;
    const double cy = y + h / 2;
    switch (spec.mParam)
    {
    case kFinaleBin:
        PaintFinaleBin(cr, x, y, w, h);
        break;
    case kBucketMouth:
        PaintBucketMouth(cr, colour, x, y, w, h);
        break;
    case kBonusPlank:
        Plank(cr, colour, spec.mLabel.c_str(), false, x, y, w, h);
        break;
    case kBonusPlankLit:
    {
        const double m = kBonusLightMargin;
        EllipseLight(cr, cx, cy, w / 2, h / 2, colour, 0.9, 0);
        Plank(cr, colour, spec.mLabel.c_str(), true, x + m, y + m, w - 2 * m, h - 2 * m);
        break;
    }
    case kBonusHalo:
        EllipseLight(cr, cx, cy, w / 2, h / 2, colour, 0.55, 0.72);
        break;
    case kBonusGlow:
        // A ring, so that the lit plank it passes over stays readable.
        EllipseLight(cr, cx, cy, w / 2, h / 2, colour, 0.85, 0.8);
        break;
    default:
        break;
    }
}

} // namespace Veze::Content
