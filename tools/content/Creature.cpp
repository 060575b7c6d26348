// Creature drawing: a body silhouette per character, a belly patch, eyes and a smile.
#include "tools/content/Creature.h"

#include "tools/content/Canvas.h"
#include "tools/levels/Cast.h"

#include <algorithm>
#include <cmath>

namespace Veze::Content
{
namespace
{

// Draws the characters from vector shapes measured in fractions of a size, so that they scale to
// any picture. DrawCreature lays down a shadow and hands over to DrawCreatureWithoutShadow, which
// paints decorations, body, markings, eyes and smile in that order, later parts covering earlier
// ones. EyesOf, SmileOf and EyeRimWidth hold the geometry of the face; the drawing and the bounds
// from FaceOf both use them, so the two stay in step. Cairo's y axis points down, so negative
// offsets lie above the centre.
constexpr double kPi = 3.14159265358979323846;

// The silhouette around (0, 0) in units of the size; body height about 0.8.
void BodyPath(cairo_t* cr, int index, double s, double turn)
{
    // Only adds to the current path and paints nothing, so the caller can build the same outline
    // once to stroke and once to fill. Parts may overlap, as the caller fills with the winding
    // rule.
    switch (index)
    {
    case 0: // round, two antennae
        Ellipse(cr, 0, 0.05 * s, 0.36 * s, 0.34 * s);
        break;
    case 1: // pear with long ears
        for (int side = -1; side <= 1; side += 2)
            Ellipse(cr, side * 0.2 * s, -0.36 * s, 0.07 * s, 0.14 * s);
        Ellipse(cr, 0, 0.1 * s, 0.34 * s, 0.3 * s);
        Ellipse(cr, 0, -0.12 * s, 0.25 * s, 0.23 * s);
        break;
    case 2: // tall and slim
        Ellipse(cr, 0, 0.02 * s, 0.26 * s, 0.4 * s);
        break;
    case 3: // wide and square
        RoundedRect(cr, -0.4 * s, -0.28 * s, 0.8 * s, 0.68 * s, 0.18 * s);
        break;
    case 4: // droplet
        cairo_new_sub_path(cr);
        // Two mirrored curves, from the tip down the right side and back up the left.
        cairo_move_to(cr, 0, -0.42 * s);
        cairo_curve_to(cr, 0.42 * s, 0.0, 0.36 * s, 0.4 * s, 0, 0.4 * s);
        cairo_curve_to(cr, -0.36 * s, 0.4 * s, -0.42 * s, 0.0, 0, -0.42 * s);
        cairo_close_path(cr);
        break;
    case 5: // round with spikes
        // The turn rolls the spikes by up to 0.1 radian either way.
        StarPath(cr, 0, 0.05 * s, 0.42 * s, 0.32 * s, 14, turn * 0.1);
        cairo_new_sub_path(cr);
        break;
    case 6: // petal head
        for (int i = 0; i < 6; ++i)
        {
            // Six petals sit 60 degrees apart, and the turn rotates the ring by up to 0.2 radian.
            // They reach 0.4 from the middle of the ring, past the head of 0.3 drawn over them.
            const double a = i * kPi / 3 + turn * 0.2;
            Ellipse(cr, std::cos(a) * 0.2 * s, -0.02 * s + std::sin(a) * 0.2 * s, 0.2 * s, 0.2 * s);
        }
        Ellipse(cr, 0, 0.02 * s, 0.3 * s, 0.3 * s);
        break;
    case 7: // cat-like with pointed ears
        // The ears wind the way the head does, so that the union fills where they overlap.
        Ellipse(cr, 0, 0.08 * s, 0.35 * s, 0.31 * s);
        // An ear wound the other way would cancel the head's winding number to 0 where they
        // overlap and leave a hole there.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -0.32 * s, -0.02 * s);
        cairo_line_to(cr, -0.28 * s, -0.42 * s);
        cairo_line_to(cr, -0.08 * s, -0.18 * s);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0.08 * s, -0.18 * s);
        cairo_line_to(cr, 0.28 * s, -0.42 * s);
        cairo_line_to(cr, 0.32 * s, -0.02 * s);
        cairo_close_path(cr);
        break;
    case 8: // star-ish with a flame tip
        StarPath(cr, 0, 0.06 * s, 0.42 * s, 0.28 * s, 5, 0);
        // Drops the current point, so that the shape added next is not joined to the star by a
        // line.
        cairo_new_sub_path(cr);
        Ellipse(cr, 0, 0.06 * s, 0.27 * s, 0.27 * s);
        break;
    case 9: // oval with a leaf sprout
        Ellipse(cr, 0, 0.06 * s, 0.3 * s, 0.34 * s);
        break;
    default: // cloud of three lobes with a horn
        // Index 10 and any index outside the cast land here, though the horn itself is drawn for
        // 10 alone.
        Ellipse(cr, -0.18 * s, 0.08 * s, 0.2 * s, 0.22 * s);
        Ellipse(cr, 0.18 * s, 0.08 * s, 0.2 * s, 0.22 * s);
        Ellipse(cr, 0, -0.04 * s, 0.26 * s, 0.28 * s);
        break;
    }
}

void Decorations(cairo_t* cr, int index, double s, const Rgb& c, double turn)
{
    // These parts are painted before the body, so their roots can reach under the silhouette and
    // need no neat join. Indices 1, 5, 6 and 7 have none.
    const Rgb dark = Darker(c, 0.45);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (index)
    {
    case 0:
        for (int side = -1; side <= 1; side += 2)
        {
            // The stalk starts at -0.26, just below the head's top at 0.05 - 0.34 = -0.29, so the
            // body hides its foot. The ball sits where the curve ends.
            cairo_move_to(cr, side * 0.12 * s, -0.26 * s);
            cairo_curve_to(cr, side * 0.16 * s, -0.42 * s, side * 0.26 * s, -0.44 * s, side * 0.28 * s,
                           -0.48 * s);
            cairo_set_line_width(cr, 0.03 * s);
            SetRgb(cr, dark);
            cairo_stroke(cr);
            Orb(cr, side * 0.28 * s, -0.48 * s, 0.05 * s, RgbOf(0xF5B841));
        }
        break;
    case 2:
        for (int i = -1; i <= 1; ++i)
        {
            cairo_move_to(cr, i * 0.09 * s - 0.05 * s, -0.34 * s);
            // Only the tip follows the turn, so the tuft leans while its foot stays put.
            cairo_line_to(cr, i * 0.09 * s + turn * 0.03 * s, -0.5 * s);
            cairo_line_to(cr, i * 0.09 * s + 0.05 * s, -0.34 * s);
            cairo_close_path(cr);
            SetRgb(cr, Lighter(c, 0.2));
            cairo_fill(cr);
        }
        break;
    case 3:
        for (int side = -1; side <= 1; side += 2)
        {
            // The root lies inside the rounded corner of the body, whose top edge is at -0.28.
            cairo_move_to(cr, side * 0.3 * s, -0.24 * s);
            cairo_curve_to(cr, side * 0.42 * s, -0.34 * s, side * 0.44 * s, -0.44 * s, side * 0.38 * s,
                           -0.5 * s);
            cairo_line_to(cr, side * 0.22 * s, -0.26 * s);
            cairo_close_path(cr);
            SetRgb(cr, RgbOf(0xF4EAD0));
            cairo_fill(cr);
        }
        break;
    case 4:
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, side * 0.3 * s, 0.1 * s);
            cairo_line_to(cr, side * 0.48 * s, 0.0);
            cairo_line_to(cr, side * 0.36 * s, 0.24 * s);
            cairo_close_path(cr);
            SetRgb(cr, Lighter(c, 0.25));
            cairo_fill(cr);
        }
        break;
    case 8:
        Glow(cr, 0, -0.42 * s, 0.12 * s, RgbOf(0xFFE27A), 0.9);
        break;
    case 9:
        // The leaf runs out to its tip and back to the stem, which starts 0.01 below the top of
        // the oval body.
        cairo_move_to(cr, 0, -0.27 * s);
        cairo_curve_to(cr, 0.02 * s, -0.36 * s, 0.1 * s, -0.44 * s, 0.2 * s, -0.44 * s);
        cairo_curve_to(cr, 0.16 * s, -0.34 * s, 0.08 * s, -0.3 * s, 0, -0.27 * s);
        SetRgb(cr, RgbOf(0x4FA83A));
        cairo_fill(cr);
        break;
    case 10:
        cairo_move_to(cr, -0.05 * s, -0.3 * s);
        cairo_line_to(cr, 0.02 * s + turn * 0.02 * s, -0.5 * s);
        cairo_line_to(cr, 0.06 * s, -0.3 * s);
        cairo_close_path(cr);
        SetRgb(cr, RgbOf(0xF4EAD0));
        cairo_fill(cr);
        break;
    default:
        break;
    }
}

} // namespace

// Returns centres in the caller's coordinates, with cx and cy already added. A turn of 1 moves the
// eyes sideways by 0.06 of the size: for index 0 at (60, 69) and size 104 they lie at x 53.76 and
// 78.72, y 66.92. The two-eyed path leaves mCount as CreatureEyes initialises it.
CreatureEyes EyesOf(int index, double cx, double cy, double size, double turn)
{
    CreatureEyes eyes;
    const double shift = turn * 0.06 * size;
    double y = cy - 0.02 * size;
    double gap = 0.12 * size;
    eyes.mRadius = 0.085 * size;
    // The slim body needs smaller eyes, set closer together and higher up.
    if (index == 2)
    {
        y = cy - 0.12 * size;
        gap = 0.1 * size;
        eyes.mRadius = 0.075 * size;
    }
    else if (index == 3)
        gap = 0.15 * size;
    if (index == 9)
    {
        eyes.mCount = 1;
        eyes.mRadius = 0.12 * size;
        eyes.mX[0] = cx + shift;
        eyes.mY[0] = y;
        // The second slot is filled with -1 as a marker; loops over the eyes must stop at mCount.
        eyes.mX[1] = -1;
        eyes.mY[1] = -1;
        return eyes;
    }
    eyes.mX[0] = cx - gap + shift;
    eyes.mX[1] = cx + gap + shift;
    eyes.mY[0] = eyes.mY[1] = y;
    return eyes;
}

// Cairo's angles grow from the right towards the bottom, so an arc from 0.15 to 0.85 pi passes
// through the lowest point of the circle and curves upwards at both ends.
CreatureSmile SmileOf(double cx, double cy, double size, double turn)
{
    CreatureSmile smile;
    smile.mX = cx + turn * 0.06 * size;
    smile.mY = cy + 0.1 * size;
    smile.mRadius = 0.07 * size;
    smile.mFrom = 0.15 * kPi;
    smile.mTo = 0.85 * kPi;
    smile.mWidth = std::max(1.0, 0.022 * size);
    return smile;
}

// At least one pixel, which takes effect below a size of about 56; at 104 the rim is 1.87 wide.
double EyeRimWidth(double size)
{
    return std::max(1.0, 0.018 * size);
}

// Gives the box round eyes and smile, line widths included. A stroke lies half on either side of
// its path, hence the halves added to each radius.
CreatureFace FaceOf(int index, double cx, double cy, double size, double turn)
{
    const CreatureEyes eyes = EyesOf(index, cx, cy, size, turn);
    const double rim = EyeRimWidth(size) / 2;
    CreatureFace face{1e9, 1e9, -1e9, -1e9};
    for (int e = 0; e < eyes.mCount; ++e)
    {
        face.mLeft = std::min(face.mLeft, eyes.mX[e] - eyes.mRadius - rim);
        face.mRight = std::max(face.mRight, eyes.mX[e] + eyes.mRadius + rim);
        face.mTop = std::min(face.mTop, eyes.mY[e] - eyes.mRadius * 1.1 - rim);
        face.mBottom = std::max(face.mBottom, eyes.mY[e] + eyes.mRadius * 1.1 + rim);
    }
    const CreatureSmile smile = SmileOf(cx, cy, size, turn);
    const double reach = smile.mRadius + smile.mWidth / 2;
    // Uses the full radius although the arc stops short of the circle's sides, so this is slightly
    // generous. The top is left to the eyes, which sit above the smile.
    face.mLeft = std::min(face.mLeft, smile.mX - reach);
    face.mRight = std::max(face.mRight, smile.mX + reach);
    face.mBottom = std::max(face.mBottom, smile.mY + reach);
    return face;
}

void DrawCreature(cairo_t* cr, int index, double cx, double cy, double size, double turn, bool pupils)
{
    // Soft shadow under the body.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Painted before the creature, so the body covers the upper part of the glow.
    Glow(cr, 0.02 * size, 0.44 * size, 0.3 * size, Rgb{0, 0, 0}, 0.35);
    cairo_restore(cr);
    DrawCreatureWithoutShadow(cr, index, cx, cy, size, turn, pupils);
}

// The body is drawn with the origin moved to (cx, cy), but the eyes and smile come after the
// restore, because EyesOf and SmileOf return positions that already include the centre.
void DrawCreatureWithoutShadow(cairo_t* cr, int index, double cx, double cy, double size, double turn,
                               bool pupils)
{
    // The colour wraps round for an index past the end of the cast, while the shape falls back to
    // the last one.
    const Rgb c = RgbOf(kCast[size_t(index) % kCast.size()].mColour);
    // Everything set up to the matching restore is undone there, above all the clip, which would
    // otherwise cut off later drawing.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    Decorations(cr, index, size, c, turn);
    // The outline goes round the whole silhouette, never between its parts: every part is stroked
    // first at twice the outline's width, then the parts are filled over the inner half, so the
    // line shows only outside the union of the parts.
    const double outline = std::max(1.0, 0.025 * size);
    // Clears whatever path the caller left, or it would be stroked along with the body. At size
    // 104 the outline is 2.6 and the stroke 5.2, its inner half hidden by the fill.
    cairo_new_path(cr);
    BodyPath(cr, index, size, turn);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2 * outline);
    SetRgb(cr, Darker(c, 0.6));
    cairo_stroke(cr);
    // Stroking used up the path, so it is built again.
    BodyPath(cr, index, size, turn);
    // The even-odd rule would leave holes where two parts overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The light circle sits up and to the left of the dark one's centre, which makes the body look
    // lit from there.
    cairo_pattern_t* body =
        cairo_pattern_create_radial(-0.15 * size, -0.2 * size, 0.05 * size, 0, 0, 0.5 * size);
    const Rgb light = Lighter(c, 0.35);
    const Rgb dark = Darker(c, 0.3);
    cairo_pattern_add_color_stop_rgb(body, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(body, 0.6, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(body, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, body);
    // Keeps the path, because the clip below needs the same silhouette.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    // The markings stay on the body, off its outline.
    cairo_clip(cr);
    if (index == 1)
        for (int side = -1; side <= 1; side += 2)
        {
            Ellipse(cr, side * 0.2 * size, -0.37 * size, 0.035 * size, 0.09 * size);
            SetRgb(cr, Lighter(c, 0.45));
            cairo_fill(cr);
        }
    // Belly patch.
    Ellipse(cr, turn * 0.04 * size, 0.2 * size, 0.18 * size, 0.13 * size);
    SetRgb(cr, Lighter(c, 0.55), 0.7);
    cairo_fill(cr);
    // Cheeks.
    for (int side = -1; side <= 1; side += 2)
    {
        Ellipse(cr, side * 0.2 * size + turn * 0.05 * size, 0.08 * size, 0.05 * size, 0.03 * size);
        SetRgb(cr, RgbOf(0xFF8FA0), 0.5);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // No save surrounds the face, so its line width, round cap and colour remain set on the
    // caller's context.
    const CreatureEyes eyes = EyesOf(index, cx, cy, size, turn);
    for (int e = 0; e < eyes.mCount; ++e)
    {
        Ellipse(cr, eyes.mX[e], eyes.mY[e], eyes.mRadius, eyes.mRadius * 1.1);
        SetRgb(cr, Rgb{1, 1, 1});
        // The white keeps its path for the rim, which is stroked over its edge.
        cairo_fill_preserve(cr);
        SetRgb(cr, Darker(c, 0.7));
        cairo_set_line_width(cr, EyeRimWidth(size));
        cairo_stroke(cr);
        if (pupils)
        {
            // The pupil moves further than the eye, by 0.35 of its radius at full turn. With its
            // own radius of 0.5 it reaches 0.85 sideways and stays within the white.
            const double px = eyes.mX[e] + turn * eyes.mRadius * 0.35;
            cairo_arc(cr, px, eyes.mY[e] + eyes.mRadius * 0.1, eyes.mRadius * 0.5, 0, 2 * kPi);
            SetRgb(cr, Rgb{0.1, 0.08, 0.18});
            cairo_fill(cr);
            cairo_arc(cr, px - eyes.mRadius * 0.18, eyes.mY[e] - eyes.mRadius * 0.12, eyes.mRadius * 0.16, 0,
                      2 * kPi);
            SetRgb(cr, Rgb{1, 1, 1});
            cairo_fill(cr);
        }
    }
    const CreatureSmile smile = SmileOf(cx, cy, size, turn);
    // With an empty path, cairo_arc starts at the arc itself instead of drawing a line to it from
    // an earlier point.
    cairo_new_path(cr);
    cairo_arc(cr, smile.mX, smile.mY, smile.mRadius, smile.mFrom, smile.mTo);
    cairo_set_line_width(cr, smile.mWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, Rgb{0.15, 0.08, 0.12});
    cairo_stroke(cr);
}

} // namespace Veze::Content
