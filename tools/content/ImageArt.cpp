// The painters. Each draws one cel into the rectangle (x, y, w, h); cel and cels tell a strip's
// painter which step of its animation to draw.
#include "tools/content/ImageArt.h"

#include "game/kit/LayoutConstants.h"
#include "game/screens/FrontEndPage.h"
#include "tools/content/Canvas.h"
#include "tools/content/Creature.h"
#include "tools/content/FrontEndArt.h"
#include "tools/content/HelpArt.h"
#include "tools/content/HoleArt.h"
#include "tools/content/ImageRecipes.h"
#include "tools/content/InterfaceArt.h"
#include "tools/content/MenuArt.h"
#include "tools/levels/Cast.h"
#include "tools/levels/LauncherHeadArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>

namespace Veze::Content
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
// The dialogs' own fill and stripes (drawn by the game over the clear body of their frame).
constexpr uint32_t kDialogFill = 0x120952;
// These two colours must equal the ones the game fills the dialog's body with. PaintBox continues
// that fill and those stripes above the clear body in its dialog case, so a change on one side
// alone shows as a seam across the top of the dialogs.
constexpr uint32_t kDialogStripe = 0x170B64;

// One step of a sheet: where it lies and which step it is. The rectangle is in the picture's own
// pixels, not relative to the cel, so a painter has to start from x and y; drawing from 0 would
// land in the sheet's first cel, outside the clip PaintImage sets. Painters also build a Cel of
// their own to place one piece inside another.
struct Cel
{
    double x, y, w, h;
    // Index counts row by row from 0: in a sheet of 4 columns, row 1 and column 2 is 1 * 4 + 2 =
    // 6. Count is rows times columns, and a piece drawn on its own uses 0 of 1.
    int index, count;
    double Cx() const { return x + w / 2; }
    double Cy() const { return y + h / 2; }
    // Round shapes take their radius from the shorter side, so they stay round and fit in a cel
    // that is not square.
    double Min() const { return std::min(w, h); }
    // 0 at the first cel, 1 at the last.
    double T() const { return count > 1 ? double(index) / (count - 1) : 0.0; }
};

// Cuts a recipe's label at its bars. An empty label gives no parts at all, "a||b" gives three with
// an empty one in the middle, and a bar at the very end adds no empty part. Callers therefore
// check the size before they index the result.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '|'))
        parts.push_back(part);
    return parts;
}

// A small deterministic hash for scattering details.
// Fills the current path with a gradient running down the cel (TOP, MID at MIDAT, BOTTOM) and
// outlines it in LINE.
void FillTube(cairo_t* cr, const Cel& c, Rgb top, double midAt, Rgb mid, Rgb bottom, Rgb line)
{
    // The gradient spans the whole cel, not the path's own extent. A path inset by a pixel or two,
    // or several tubes side by side in one cel, thus all take the same colour at the same height.
    // The caller must have laid the shape as the current path before the call.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c.y, 0, c.y + c.h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, midAt, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The fill keeps the path because the outline below strokes the same shape; the stroke then
    // uses it up, so nothing is left over for the next shape.
    cairo_fill_preserve(cr);
    // Setting the source gave the context its own reference, so this gives back just the one held
    // here. Without it each call would leak a pattern.
    cairo_pattern_destroy(p);
    SetRgb(cr, line);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The param works as two flags: bit 0 lights the peg, and 2 or more adds the colour-blind mark. So
// 0 is plain, 1 lit, 2 plain with a mark and 3 lit with a mark.
void PaintPeg(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const bool lit = (s.mParam & 1) != 0;
    const Rgb base = RgbOf(s.mColour);
    // The margin of 1.5 keeps the edge off the neighbouring cel. In a cel of 20 pixels r is 8.5,
    // so the plain ball has a radius of 7.65 and the lit one 7.31: the lit one is smaller to leave
    // its glow, which reaches the full 10, more room to show.
    const double r = c.Min() * 0.5 - 1.5;
    if (lit)
        Glow(cr, c.Cx(), c.Cy(), c.Min() * 0.5, Lighter(base, 0.5), 0.8);
    Orb(cr, c.Cx(), c.Cy(), lit ? r * 0.86 : r * 0.9, lit ? Lighter(base, 0.35) : base);
    if (s.mParam >= 2)
    {
        // Colour-blind marks: a shape per colour.
        cairo_save(cr);
        SetRgb(cr, Rgb{1, 1, 1}, 0.85);
        const double m = r * 0.35;
        // The mark is chosen by the exact colour of the recipe, not by a kind of peg. If a peg's
        // colour is changed in the recipes, its case here has to change with it, or the peg falls
        // to the default and gets the ring of a normal one.
        switch (s.mColour)
        {
        case 0xFF8A2A: // goal: square
            cairo_rectangle(cr, c.Cx() - m * 0.8, c.Cy() - m * 0.8, m * 1.6, m * 1.6);
            break;
        case 0xB45CE6: // score: diamond
            cairo_move_to(cr, c.Cx(), c.Cy() - m);
            cairo_line_to(cr, c.Cx() + m, c.Cy());
            cairo_line_to(cr, c.Cx(), c.Cy() + m);
            cairo_line_to(cr, c.Cx() - m, c.Cy());
            cairo_close_path(cr);
            break;
        case 0x5FD34B: // power: plus
            // The two bars of the plus overlap in the middle. Both rectangles run the same way
            // round, so under the default winding rule the overlap is filled and not cut out.
            cairo_rectangle(cr, c.Cx() - m, c.Cy() - m * 0.3, 2 * m, m * 0.6);
            cairo_rectangle(cr, c.Cx() - m * 0.3, c.Cy() - m, m * 0.6, 2 * m);
            break;
        default: // normal: ring
            cairo_arc(cr, c.Cx(), c.Cy(), m * 0.7, 0, 2 * kPi);
            cairo_set_line_width(cr, std::max(1.0, m * 0.35));
            // The ring is a line, so it is stroked here, inside its case. That uses up the path,
            // and the fill shared by the other marks after the switch then has nothing to paint.
            cairo_stroke(cr);
            break;
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// The param has the same two flags as a peg's: bit 0 for lit, 2 or more for the marked kind, here
// three white dots. The body is laid as a path first and FillTube colours it; the pale bar near
// the top is a second shape over it.
void PaintBrick(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const bool lit = (s.mParam & 1) != 0;
    Rgb base = RgbOf(s.mColour);
    if (lit)
        base = Lighter(base, 0.4);
    RoundedRect(cr, c.x + 1, c.y + 1, c.w - 2, c.h - 2, c.h * 0.35);
    FillTube(cr, c, Lighter(base, 0.45), 0.45, base, Darker(base, 0.45), Darker(base, 0.6));
    RoundedRect(cr, c.x + 4, c.y + 3, c.w - 8, c.h * 0.28, c.h * 0.14);
    SetRgb(cr, Rgb{1, 1, 1}, lit ? 0.55 : 0.3);
    cairo_fill(cr);
    if (s.mParam >= 2)
    {
        // The dots stand at the quarters of the length: on a brick 40 wide at 10, 20 and 30. The
        // width is a double, so the division by 4 keeps its fraction.
        for (int i = 1; i < 4; ++i)
        {
            cairo_arc(cr, c.x + c.w * i / 4, c.Cy() + 2, c.h * 0.12, 0, 2 * kPi);
            SetRgb(cr, Rgb{1, 1, 1}, 0.8);
            cairo_fill(cr);
        }
    }
}

// A ring that grows and fades over the strip. Param 2 holds the radius at full size and the
// opacity at 0.9 in place of that.
void PaintPulse(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    // Counting from index + 1 makes the last cel reach exactly 1 and keeps the first above 0. With
    // four cels t is 0.25, 0.5, 0.75 and 1, which gives radius factors of about 0.44, 0.63, 0.81
    // and 1 and opacities from 0.79 down to 0.15.
    const double t = (c.index + 1.0) / std::max(1, c.count);
    const Rgb base = Lighter(RgbOf(s.mColour), 0.3);
    const double r = (c.Min() * 0.5 - 2) * (s.mParam == 2 ? 1.0 : (0.25 + 0.75 * t));
    const double alpha = s.mParam == 2 ? 0.9 : 1.0 - t * 0.85;
    cairo_arc(cr, c.Cx(), c.Cy(), std::max(1.0, r), 0, 2 * kPi);
    SetRgb(cr, base, alpha);
    // The line thins as the ring grows, from up to 8 percent of the shorter side, but stays at
    // least 2 pixels wide so that the ring does not vanish in a small cel.
    cairo_set_line_width(cr, std::max(2.0, c.Min() * 0.08 * (1.2 - t)));
    cairo_stroke(cr);
    Glow(cr, c.Cx(), c.Cy(), std::max(1.0, r), base, alpha * 0.35);
}

void PaintStar(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // The param is the number of points, but 0, 1 and 2 give no star shape, so they stand for the
    // usual five.
    const int points = s.mParam > 2 ? s.mParam : 5;
    Glow(cr, c.Cx(), c.Cy(), c.Min() * 0.5, Lighter(base, 0.5), 0.4);
    StarPath(cr, c.Cx(), c.Cy(), c.Min() * 0.45, c.Min() * 0.2, points, c.index * 0.3);
    // The inner circle's centre is raised a tenth of the height above the outer one's, which puts
    // the brightest spot above the star's middle.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(c.Cx(), c.Cy() - c.h * 0.1, 0, c.Cx(), c.Cy(), c.Min() * 0.45);
    const Rgb light = Lighter(base, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, base.r, base.g, base.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Darker(base, 0.5));
    cairo_set_line_width(cr, std::max(1.0, c.Min() * 0.04));
    cairo_stroke(cr);
}

void PaintSparkle(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // Half a sine wave over the strip: the sparkle swells and shrinks again. The added 0.5 samples
    // the middle of each step, so the first and last cels are small but not empty: with four cels
    // the sizes are about 0.38, 0.92, 0.92 and 0.38. A single cel is drawn at full size.
    const double grow = c.count > 1 ? std::sin(kPi * (c.index + 0.5) / c.count) : 1.0;
    Glow(cr, c.Cx(), c.Cy(), c.Min() * 0.45 * grow, base, 0.6);
    StarPath(cr, c.Cx(), c.Cy(), c.Min() * 0.48 * grow, c.Min() * 0.07 * grow, 4, c.index * 0.2);
    SetRgb(cr, Lighter(base, 0.6));
    cairo_fill(cr);
}

// Each row is one face of the button. The first part works out which face this is, the glow face
// returns early with an outline alone, then the plate is drawn, and last either the tick or the
// words go over it. The label "check" is not text but the sign for a checkbox, whose faces mean
// something else.
void PaintButton(cairo_t* cr, const ImageSpec& s, const Cel& cel)
{
    const double margin = s.mParam == kLeftClearButton ? 8 : 0;
    // Takes the margin off the left side alone, by making a narrower cel. Everything below works
    // from c, so plate and words are centred in what remains.
    const Cel c{cel.x + margin, cel.y, cel.w - margin, cel.h, cel.index, cel.count};
    const Rgb base = RgbOf(s.mColour);
    const bool check = s.mLabel == "check";
    const int face = c.index; // rows stacked top to bottom
    // The last face is the pressed one, unless the picture has a single face or is a checkbox. A
    // pressed face is darker, and its plate and words are moved down 2 pixels together.
    const bool pressed = !check && face == c.count - 1 && c.count > 1;
    const bool glow = s.mParam == 1 && face == 1;
    // With three faces this gives the plain colour, a lighter one and a darker one. With two, face
    // 1 is also the last, and the test for pressed comes first, so it is the darker one.
    const Rgb fill = pressed ? Darker(base, 0.2) : (face == 1 && !check ? Lighter(base, 0.15) : base);
    const double inset = c.Min() * 0.06;
    // The dialog button leaves its sides clear (MenuArt.h).
    const double side = s.mParam == kClearSidesButton ? ButtonClearSide() : inset;
    // The glow is a picture of its own with a clear middle, so it returns before the plate and the
    // label are drawn.
    if (glow)
    {
        RoundedRect(cr, c.x + 1, c.y + 1, c.w - 2, c.h - 2, c.h * 0.4);
        SetRgb(cr, Lighter(base, 0.6), 0.65);
        cairo_set_line_width(cr, inset * 1.5);
        cairo_stroke(cr);
        return;
    }
    if (s.mParam == kTopCutButton)
    {
        cairo_save(cr);
        cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        cairo_clip(cr);
        // The panel starts 0.4 of the height above the cel and is 1.4 heights tall, so the clip
        // cuts off its rounded top and the bottom edge still ends one inset above the cel's foot.
        // With a height of 50 it starts 20 above, more than the corner radius of 17.5, so no part
        // of the curve shows, even 2 pixels lower when pressed.
        Panel(cr, c.x + 6, c.y - c.h * 0.4 + (pressed ? 2 : 0), c.w - 14, c.h * 1.4 - inset, c.h * 0.35, fill);
        cairo_restore(cr);
    }
    else
    {
        Panel(cr, c.x + side, c.y + inset + (pressed ? 2 : 0), c.w - 2 * side, c.h - 2 * inset, c.h * 0.35,
              fill);
    }
    if (check)
    {
        // A checkbox of four faces has two empty ones followed by two ticked ones. With any other
        // count face 0 is the empty one and the rest are ticked.
        const bool checked = face >= (c.count == 4 ? 2 : 1);
        if (checked)
        {
            cairo_move_to(cr, c.x + c.w * 0.25, c.y + c.h * 0.5);
            cairo_line_to(cr, c.x + c.w * 0.45, c.y + c.h * 0.72);
            cairo_line_to(cr, c.x + c.w * 0.78, c.y + c.h * 0.28);
            cairo_set_line_width(cr, c.Min() * 0.12);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetRgb(cr, Rgb{1, 1, 1});
            cairo_stroke(cr);
        }
        // Leaves before the words are written, or the sign "check" would be printed on the box.
        return;
    }
    if (!s.mLabel.empty())
        Text(cr, s.mLabel, c.Cx(), c.Cy() + (pressed ? 2 : 0), c.h * 0.42, Rgb{1, 1, 1}, true, 1.5,
             c.w * 0.8);
}

// A 3 x 3 stretch box: corners keep their shape, edges and middle stretch.
void PaintBox(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    // PaintImage hands this painter the whole picture as one cel at (0, 0), with index 0 of 1,
    // whatever grid the recipe gives. The dialog case relies on that origin when it uses the
    // game's layout constants directly.
    const Rgb base = RgbOf(s.mColour);
    // A third of the shorter side is the size of a corner in the 3 x 3 cut of a square picture.
    // Rounding much larger than this would run into the parts that are stretched.
    const double r = c.Min() / 3.0;
    switch (s.mParam)
    {
    case 1: // white box to be tinted
        RoundedRect(cr, c.x + 1, c.y + 1, c.w - 2, c.h - 2, r);
        SetRgb(cr, base, 0.9);
        cairo_fill_preserve(cr);
        SetRgb(cr, Rgb{1, 1, 1});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    case 2: // scroll thumb
        // With a radius of half the width the two ends of an upright thumb are half circles.
        RoundedRect(cr, c.x, c.y, c.w, c.h, c.w / 2);
        SetRgb(cr, base, 0.85);
        cairo_fill(cr);
        break;
    case 3: // frame only
        RoundedRect(cr, c.x + 2, c.y + 2, c.w - 4, c.h - 4, r);
        SetRgb(cr, base);
        cairo_set_line_width(cr, r * 0.5);
        cairo_stroke(cr);
        // The wide stroke used up the path, so the same outline is laid again for the thin light
        // line that runs along its middle.
        RoundedRect(cr, c.x + 2, c.y + 2, c.w - 4, c.h - 4, r);
        SetRgb(cr, Lighter(base, 0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case 4: // text field, its well clear of the picture's top (and a little of its bottom) so
    {       // that the typed line, which stands low in the frame the dialogs draw round a field,
            // sits in its middle, and the buttons under the frame stand apart from it
        constexpr double kClearTop = 26;
        constexpr double kClearBottom = 6;
        // The well starts 27 pixels below the top and ends 7 above the bottom: 26 and 6 clear, and
        // 1 more on each side for the outline. A picture 72 high leaves a well of 38.
        RoundedRect(cr, c.x + 1, c.y + kClearTop + 1, c.w - 2, c.h - kClearTop - kClearBottom - 2, r * 0.6);
        SetRgb(cr, base);
        cairo_fill_preserve(cr);
        SetRgb(cr, RgbOf(0x3B4FA8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
    }
    case 6: // frame band a third of the picture deep: what it frames meets its inner edge; its
    {       // shading runs across the band only, so that its middle repeats without a seam
        const double band = c.w / 3;
        // Under the even-odd rule the inner rectangle is a hole in the rounded shape, whichever
        // way round the two paths run.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        RoundedRect(cr, c.x + 1, c.y + 1, c.w - 2, c.h - 2, band * 0.7);
        cairo_rectangle(cr, c.x + band, c.y + band, c.w - 2 * band, c.h - 2 * band);
        SetRgb(cr, base);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        RoundedRect(cr, c.x + 2, c.y + 2, c.w - 4, c.h - 4, band * 0.65);
        SetRgb(cr, Lighter(base, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        RoundedRect(cr, c.x + band * 0.5, c.y + band * 0.5, c.w - band, c.h - band, band * 0.35);
        SetRgb(cr, Darker(base, 0.25));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The line is 4 wide and lies 2 outside the opening, so it covers the band's last 4 pixels
        // and stops exactly at the inner edge. Moved inwards it would lie over what is framed.
        cairo_rectangle(cr, c.x + band - 2, c.y + band - 2, c.w - 2 * band + 4, c.h - 2 * band + 4);
        SetRgb(cr, Darker(base, 0.55));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        break;
    }
    case 5: // dialog: a title band over the top third, a rim around a clear body where the game
    {       // draws its own striped fill; the body's edges keep to the grid the box is cut by
        // Sides and foot are a quarter of the width, while the head takes a third of the height.
        // On a picture 192 square the clear body runs from 48 to 144 across and from 64 to 144
        // down.
        const double rim = c.w / 4;
        // Opaque: the title band hides what lies behind the dialog (the board's score pods).
        RoundedRect(cr, c.x + 2, c.y + 2, c.w - 4, c.h - 4, c.w / 3.0);
        SetRgb(cr, base);
        cairo_fill_preserve(cr);
        SetRgb(cr, RgbOf(0xF5B841));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // Where the clear body begins. The band below is the smaller of this and a height taken
        // from the game's layout, so the fill drawn between the two is empty, not upside down,
        // when the layout leaves no room for it.
        const double top = c.y + c.h / 3;
        // The band itself ends above the framed text areas full-screen pages lay out under their
        // title (the update notice's from UPDATEAVAILSCREEN_WIN_OFFSET_TOP + the dialog's inset):
        // below it, down to the clear body, the dialog's own fill and stripes go on.
        const double band = std::min(top, double(UPDATEAVAILSCREEN_WIN_OFFSET_TOP + ZOZUVA_DIALOG_INSET_Y -
                                                 kScrollAreaFrameReach - 1));
        cairo_rectangle(cr, c.x + rim, band, c.w - 2 * rim, top - band);
        SetRgb(cr, RgbOf(kDialogFill));
        cairo_fill(cr);
        // The titles stand across the band's end: it fades into the fill above it, with no edge
        // or line behind their letters.
        const double fade = 20;
        const Rgb fill = RgbOf(kDialogFill);
        // The same colour at both ends and just the opacity rising from 0 to 1 over 20 pixels.
        // Where it ends, the solid fill below takes over with no step.
        cairo_pattern_t* blend = cairo_pattern_create_linear(0, band - fade, 0, band);
        cairo_pattern_add_color_stop_rgba(blend, 0, fill.r, fill.g, fill.b, 0);
        cairo_pattern_add_color_stop_rgba(blend, 1, fill.r, fill.g, fill.b, 1);
        cairo_rectangle(cr, c.x + rim, band - fade, c.w - 2 * rim, fade);
        cairo_set_source(cr, blend);
        cairo_fill(cr);
        cairo_pattern_destroy(blend);
        // This height is in the game's layout pixels and is used without adding c.y, which holds
        // because a box's cel starts at 0.
        const double stripesFrom = DIALOG_FILL_MARGIN_TOP + DIALOG_FILL_STRIPES_OFFSET_Y;
        // Starts one spacing above the first stripe of the game's own pattern and goes upwards, so
        // the stripes painted here carry on that pattern at the same distance. It stops at the
        // band, above which the title's plate shows.
        for (double y = stripesFrom - DIALOG_FILL_STRIPES_SPACING_Y; y >= band; y -= DIALOG_FILL_STRIPES_SPACING_Y)
        {
            // The height is limited so that a stripe that begins just above the clear body is cut
            // off at its edge.
            cairo_rectangle(cr, c.x + rim, y, c.w - 2 * rim, std::min(double(DIALOG_FILL_STRIPES_THICKNESS), top - y));
            SetRgb(cr, RgbOf(kDialogStripe));
            cairo_fill(cr);
        }
        // A faint line round the body, open at the top where the band fades.
        cairo_move_to(cr, c.x + rim - 1, band - 1);
        cairo_line_to(cr, c.x + rim - 1, c.y + c.h - rim + 1);
        cairo_line_to(cr, c.x + c.w - rim + 1, c.y + c.h - rim + 1);
        cairo_line_to(cr, c.x + c.w - rim + 1, band - 1);
        SetRgb(cr, Rgb{1, 1, 1}, 0.25);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Cuts the body out of the opaque plate laid at the start. It has to come after the other
        // shapes, or they would paint into the hole. The faint line lies 1 outside the body and is
        // 1.5 wide, so it ends a quarter of a pixel short of the cut and stays whole.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, c.x + rim, top, c.w - 2 * rim, c.h - c.h / 3 - rim);
        cairo_fill(cr);
        // Back to ordinary drawing at once, so that nothing added after this erases where it means
        // to paint.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    }
    default:
        Panel(cr, c.x, c.y, c.w, c.h, r, base);
        break;
    }
}

// The param picks between quite different pieces: a filled plate, two hollow frames that differ in
// thickness, a half disc, and for other values a plain panel.
void PaintPanel(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    switch (s.mParam)
    {
    case 1: // backdrop of the side panel: brushed plate with rivets
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(c.x, 0, c.x + c.w, 0);
        const Rgb a = Darker(base, 0.35), b = Lighter(base, 0.1);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, b.r, b.g, b.b);
        cairo_pattern_add_color_stop_rgb(p, 1, a.r, a.g, a.b);
        cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The rivets begin 24 pixels down and repeat every 96, each 12 in from its side. A plate
        // 300 high gets rows at 24, 120 and 216.
        for (double y = c.y + 24; y < c.y + c.h; y += 96)
            for (double x : {c.x + 12, c.x + c.w - 12})
                Orb(cr, x, y, 4, Lighter(base, 0.3));
        break;
    }
    case 2: // window frame: border only, hollow middle
    case 3:
    {
        // The two frames share their code and differ in the border alone, 10 or 14 pixels. The
        // border has to leave room for the opening, so a frame must be more than twice as wide and
        // high as it.
        const double b = s.mParam == 2 ? 10 : 14;
        // The inner outline becomes a hole under this rule. The middle is left untouched and
        // therefore clear, so what lies behind the frame shows through.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        RoundedRect(cr, c.x, c.y, c.w, c.h, 14);
        RoundedRect(cr, c.x + b, c.y + b, c.w - 2 * b, c.h - 2 * b, 8);
        cairo_pattern_t* p = cairo_pattern_create_linear(c.x, 0, c.x + c.w, 0);
        const Rgb a = Lighter(base, 0.3), d = Darker(base, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The fill used up both outlines; the inner one is laid again for a dark line round the
        // opening.
        RoundedRect(cr, c.x + b, c.y + b, c.w - 2 * b, c.h - 2 * b, 8);
        SetRgb(cr, Darker(base, 0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    }
    case 4: // launcher backing: half disc
        // In cairo y points down, so an arc from 0 to pi is the lower half of the circle. Its
        // centre lies on the cel's top edge, and closing the path draws the flat side along that
        // edge.
        cairo_arc(cr, c.Cx(), c.y, c.h * 0.95, 0, kPi);
        cairo_close_path(cr);
        SetRgb(cr, Darker(base, 0.2));
        cairo_fill_preserve(cr);
        SetRgb(cr, Lighter(base, 0.3));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        break;
    default:
        Panel(cr, c.x, c.y, c.w, c.h, std::min(c.w, c.h) * 0.3, base);
        break;
    }
}

// The words come as an argument and not from the recipe's label, because the text grid and the
// results plate hand over one part of a longer label at a time. Param 2 leaves out the ribbon and
// writes the words alone, whichever caller asks.
void PaintLabel(cairo_t* cr, const ImageSpec& s, const Cel& c, const std::string& text, bool lit)
{
    const Rgb base = RgbOf(s.mColour);
    if (s.mParam != 2)
    {
        // Ribbon with notched ends.
        const double n = c.h * 0.3;
        cairo_move_to(cr, c.x + 1, c.y + 2);
        cairo_line_to(cr, c.x + c.w - 1, c.y + 2);
        cairo_line_to(cr, c.x + c.w - n, c.Cy());
        cairo_line_to(cr, c.x + c.w - 1, c.y + c.h - 2);
        cairo_line_to(cr, c.x + 1, c.y + c.h - 2);
        cairo_line_to(cr, c.x + n, c.Cy());
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, c.y, 0, c.y + c.h);
        const Rgb top = Lighter(base, lit ? 0.5 : 0.25), bottom = Darker(base, 0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetRgb(cr, Darker(base, 0.6));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    Text(cr, text, c.Cx(), c.Cy(), c.h * 0.5, lit ? Rgb{1, 1, 0.85} : Rgb{1, 1, 1}, true,
         std::max(1.0, c.h * 0.04), c.w * 0.78);
}

// Param 1 is a rosette with tails, 2 a toothed stamp, 3 a medal at the right end of a wide
// picture, and other values a plain medal. Each sets the centre and the radius r, from which the
// ball and its label at the end are sized.
void PaintBadge(cairo_t* cr, const ImageSpec& s, const Cel& sheet)
{
    const Rgb base = RgbOf(s.mColour);
    // Param 3: the medal fills the square at the right end of its picture, the rest left clear.
    const double side = sheet.Min();
    // From here on the painter works in the square alone. A picture of 60 by 30 gets a cel that
    // starts at 30 and is 30 wide, so that the medal touches the right end and the left half stays
    // clear.
    const Cel c =
        s.mParam == 3 ? Cel{sheet.x + sheet.w - side, sheet.y, side, side, sheet.index, sheet.count} : sheet;
    double cy = c.Cy();
    double r = c.Min() * 0.46;
    if (s.mParam == 1)
    {
        // Ribbon tails under a rosette.
        r = c.w * 0.42;
        // The rosette is sized by the width and hung from the top, so the height left under it is
        // free for the tails. The picture has to be taller than wide for them to show.
        cy = c.y + r + 1;
        for (int side = -1; side <= 1; side += 2)
        {
            // One tail, drawn left and right by the sign of side. It starts at the rosette's
            // centre, and since the rosette is painted after it, the upper end is hidden and the
            // tail seems to come out from behind.
            cairo_move_to(cr, c.Cx() + side * r * 0.2, cy);
            cairo_line_to(cr, c.Cx() + side * r * 0.75, c.y + c.h - 1);
            cairo_line_to(cr, c.Cx() + side * r * 0.35, c.y + c.h * 0.85);
            cairo_line_to(cr, c.Cx(), c.y + c.h - 2);
            cairo_close_path(cr);
            SetRgb(cr, Darker(base, 0.2));
            cairo_fill(cr);
        }
        // Sixteen points with an inner radius close to the outer one make a frilled edge and not a
        // star.
        StarPath(cr, c.Cx(), cy, r, r * 0.86, 16);
        SetRgb(cr, Lighter(base, 0.2));
        cairo_fill(cr);
    }
    else if (s.mParam == 2)
    {
        // Stamp: toothed ring.
        StarPath(cr, c.Cx(), cy, r, r * 0.9, 24);
        SetRgb(cr, base, 0.9);
        cairo_fill(cr);
        cairo_arc(cr, c.Cx(), cy, r * 0.75, 0, 2 * kPi);
        SetRgb(cr, Rgb{1, 1, 1}, 0.9);
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
    }
    Orb(cr, c.Cx(), cy, r * 0.78, base);
    if (!s.mLabel.empty())
        Text(cr, s.mLabel, c.Cx(), cy, r * 0.8, Rgb{1, 1, 1}, true, std::max(1.0, r * 0.06), r * 1.3);
}

// A backdrop built from back to front: sky, stars or clouds, hills, then confetti and the cast.
// Params 1, 5 and 6 are night scenes and the rest day; 3 is hills without a sky, 4 and 5 are the
// endings by day and by night, and 6 swaps the hills for the progress room.
void PaintScene(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    const bool night = s.mParam == 1 || s.mParam == 5 || s.mParam == 6;
    if (s.mParam == 3)
    {
        // A strip of hills only, over transparency.
        Hills(cr, Lighter(base, 0.15), c.x, c.y, c.w, c.h, kStripHills[0].mPhase,
              c.h * kStripHills[0].mHeight);
        Hills(cr, base, c.x, c.y, c.w, c.h, kStripHills[1].mPhase, c.h * kStripHills[1].mHeight);
        return;
    }
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, c.y, 0, c.y + c.h);
    const Rgb top = night ? RgbOf(0x0E1030) : Lighter(RgbOf(0x3FA9F5), 0.1);
    const Rgb bottom = night ? Mix(RgbOf(0x2A1F5A), base, 0.3) : Mix(RgbOf(0xFFE2B0), base, 0.2);
    cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    if (night)
    {
        // Each star takes its x, y and size from Hash with the same number and a different second
        // argument. The clouds below use 7 and 8 and the confetti 11 to 13; sharing one of these
        // would line up details that should look scattered. The stars keep to the upper 60 percent
        // of the picture.
        for (int i = 0; i < 120; ++i)
        {
            const double sx = c.x + Hash(i, 1) * c.w, sy = c.y + Hash(i, 2) * c.h * 0.6;
            Glow(cr, sx, sy, 1.5 + Hash(i, 3) * 3, Rgb{1, 1, 0.9}, 0.8);
        }
        // The progress room's wall has a portrait where the moon would be; the loading screen and
        // the main menu draw their own moon over their backdrop.
        if (s.mParam == 5)
            Orb(cr, c.x + c.w * 0.78, c.y + c.h * 0.2, c.Min() * 0.09, RgbOf(0xE8E4D0), 0.3);
    }
    else
    {
        // The loading screen and the main menu draw their own turning sun over their backdrops.
        if (s.mParam == 4)
        {
            Glow(cr, c.x + c.w * 0.2, c.y + c.h * 0.22, c.Min() * 0.3, RgbOf(0xFFE27A), 0.8);
            Orb(cr, c.x + c.w * 0.2, c.y + c.h * 0.22, c.Min() * 0.08, RgbOf(0xFFC845));
        }
        // A cloud is four soft spots 30 apart, at -45, -15, 15 and 45 from its middle, every
        // second one 8 lower. With a radius of 40 they overlap and run together into one shape.
        for (int i = 0; i < 5; ++i)
        {
            const double cx = c.x + Hash(i, 7) * c.w, cy = c.y + c.h * (0.1 + 0.25 * Hash(i, 8));
            for (int k = 0; k < 4; ++k)
                Glow(cr, cx + k * 30 - 45, cy + (k % 2) * 8, 40, Rgb{1, 1, 1}, 0.55);
        }
    }
    if (s.mParam == 6)
    {
        // The room is handed no rectangle, so it has to know its own place and size. It goes over
        // the night sky already painted, and the return keeps hills and confetti out of it.
        PaintProgressRoom(cr);
        return;
    }
    // The far hills come first, and the nearer, darker ones cover their feet. Phases and heights
    // come from a shared table, not from numbers here, so anything else that reads the table stays
    // in step with the picture.
    Hills(cr, Mix(base, RgbOf(0x5FD34B), night ? 0.1 : 0.6), c.x, c.y, c.w, c.h, kBackdropHills[0].mPhase,
          c.h * kBackdropHills[0].mHeight);
    Hills(cr, Darker(Mix(base, RgbOf(0x2E8A3A), night ? 0.2 : 0.7), 0.15), c.x, c.y, c.w, c.h,
          kBackdropHills[1].mPhase, c.h * kBackdropHills[1].mHeight);
    if (s.mParam == 4 || s.mParam == 5)
    {
        for (int i = 0; i < 40; ++i)
        {
            const Rgb confetti = RgbOf(i % 3 == 0 ? 0xF5B841 : i % 3 == 1 ? 0xFF6F59 : 0x2EC4B6);
            cairo_save(cr);
            // The origin is moved to the piece and turned, and the piece is drawn round that
            // point, so it turns about its own middle. Half a turn covers all the directions a
            // rectangle can have. Each piece saves and restores, or the moves would add up.
            cairo_translate(cr, c.x + Hash(i, 11) * c.w, c.y + Hash(i, 12) * c.h * 0.7);
            cairo_rotate(cr, Hash(i, 13) * kPi);
            cairo_rectangle(cr, -6, -3, 12, 6);
            SetRgb(cr, confetti);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        // Counts the creatures so that each gets a different value for the same argument of
        // DrawCreature: -0.6 for the first, 0 for the third and 0.6 for the fifth.
        int k = 0;
        for (const CastPlace& place : EndingCast(s.mParam == 5, c.w))
            DrawCreature(cr, place.mCharacter, c.x + place.mX, c.y + place.mY, place.mSize, (k++ - 2) * 0.3,
                         true);
    }
}

void PaintCreature(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    // Below 100 the param is the character itself, and the cel shows that one creature. From 100
    // on it names a strip where the cel's index is the character.
    if (s.mParam >= 100)
    {
        // The character strip: ids 0..10, then the question mark.
        const int id = c.index;
        // The second strip holds a dark shade for each tile and not a creature. It ignores the id
        // and returns before the tile's panel is drawn.
        if (s.mParam == 101)
        {
            RoundedRect(cr, c.x + 4, c.y + 4, c.w - 8, c.h - 8, 12);
            SetRgb(cr, Rgb{0, 0, 0}, 0.5);
            cairo_fill(cr);
            return;
        }
        Panel(cr, c.x + 3, c.y + 3, c.w - 6, c.h - 6, 12, RgbOf(0x2A2F5A));
        // The place is looked up before the id is tested, so TileCast is also asked for the
        // question mark's id, 11, and has to put up with it.
        const CastPlace place = TileCast(id, c.w, c.h);
        if (id < 11)
            DrawCreature(cr, id, c.x + place.mX, c.y + place.mY, place.mSize, 0, true);
        else
            Text(cr, "?", c.Cx(), c.Cy(), c.h * 0.5, RgbOf(0xF5B841), true, 2);
        return;
    }
    DrawCreature(cr, s.mParam, c.Cx(), c.Cy() + c.h * 0.02, c.Min() * 0.92, 0, true);
}

void PaintParticle(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // Falls from 1 on the first cel to 0.2 on the last, so the strip ends faint and not blank. A
    // single cel gets 1.
    const double fade = 1.0 - 0.8 * c.T();
    if (s.mParam == 1)
    {
        // The bubble grows over the strip up to 0.45 of the shorter side: with four cels it starts
        // at about 0.26. The outline round it still fits inside the cel, since half the side would
        // be 0.5.
        const double r = c.Min() * (0.2 + 0.25 * (c.index + 1) / std::max(1, c.count));
        cairo_arc(cr, c.Cx(), c.Cy(), r, 0, 2 * kPi);
        SetRgb(cr, base, 0.25);
        cairo_fill_preserve(cr);
        SetRgb(cr, Lighter(base, 0.5), 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_arc(cr, c.Cx() - r * 0.35, c.Cy() - r * 0.35, r * 0.22, 0, 2 * kPi);
        SetRgb(cr, Rgb{1, 1, 1}, 0.9);
        cairo_fill(cr);
        return;
    }
    // Size and strength fade together: the radius goes from 0.48 of the shorter side down to about
    // 0.33, while the opacity goes from 1 to 0.2.
    Glow(cr, c.Cx(), c.Cy(), c.Min() * 0.48 * (0.6 + 0.4 * fade), Lighter(base, 0.3), fade);
}

// The cases in the switch are pieces with a drawing of their own, and each returns. Params without
// a case leave the switch and share the rounded tube at the end, where 1 gives a brighter middle
// and 6 a see-through tube.
void PaintMeter(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    switch (s.mParam)
    {
    case 3: // shadow fading from the edges
    {
        // Black at 0.7 along the top and the bottom, gone a fifth of the way in, so the middle
        // three fifths stay clear.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, c.y, 0, c.y + c.h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.7);
        cairo_pattern_add_color_stop_rgba(p, 0.2, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.8, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.7);
        cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    case 4:
    case 5: // scroll shadows: dark toward one edge, deep enough that a row cut at the edge
    {       // reads as going on under it
        // One gradient serves both shadows: param 5 is dark at the top, 4 at the bottom. The
        // opacities are swapped and the rest is the same.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, c.y, 0, c.y + c.h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, s.mParam == 5 ? 0.9 : 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, s.mParam == 5 ? 0 : 0.9);
        cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    case 7: // wheel texture: ridges
        // Seven ridges, each half as high as its share of the cel. The half below each ridge is
        // left clear, so what lies behind shows as the grooves.
        for (int i = 0; i < 7; ++i)
        {
            cairo_rectangle(cr, c.x, c.y + i * c.h / 7, c.w, c.h / 14);
            SetRgb(cr, i % 2 ? Darker(base, 0.3) : Lighter(base, 0.2));
            cairo_fill(cr);
        }
        return;
    case 9: // five lit segments side by side, each its own rounded tube
    {
        // Each tube is 4 narrower than its share, which leaves a gap of 4 between neighbours: on a
        // bar 525 wide the shares are 105 and the tubes 101. FillTube gets the whole cel, so the
        // five are shaded alike.
        const double seg = c.w / 5;
        const Rgb a = Lighter(base, 0.45), b = Darker(base, 0.3);
        for (int i = 0; i < 5; ++i)
        {
            RoundedRect(cr, c.x + i * seg + 2, c.y + 1, seg - 4, c.h - 2, c.h * 0.4);
            FillTube(cr, c, b, 0.4, a, b, Darker(base, 0.6));
        }
        return;
    }
    case 8: // row of lamps
        for (int i = 0; i < 16; ++i)
            Orb(cr, c.x + (i + 0.5) * c.w / 16, c.Cy(), c.h * 0.35, i % 2 ? base : Lighter(base, 0.4), 0.3);
        return;
    default:
        break;
    }
    // The shading runs across the shorter way, so that both a lying and a standing bar look round.
    // A square counts as standing.
    const bool horizontal = c.w > c.h;
    cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(0, c.y, 0, c.y + c.h)
                                    : cairo_pattern_create_linear(c.x, 0, c.x + c.w, 0);
    const Rgb a = Lighter(base, s.mParam == 1 ? 0.5 : 0.3), b = Darker(base, 0.35);
    // Param 6 lowers the opacity to 0.35 at the edges and 0.15 inside, so that whatever is behind
    // the tube stays visible through it.
    cairo_pattern_add_color_stop_rgba(p, 0, b.r, b.g, b.b, s.mParam == 6 ? 0.35 : 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, a.r, a.g, a.b, s.mParam == 6 ? 0.15 : 1);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, s.mParam == 6 ? 0.35 : 1);
    RoundedRect(cr, c.x + 1, c.y + 1, c.w - 2, c.h - 2, std::min(c.w, c.h) * 0.45);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Darker(base, 0.6), s.mParam == 6 ? 0.6 : 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Two pieces on one transparent picture. A card with the dialogs' rim (night fill, gold line,
// faint inner line) around a heading ribbon, a line of words and an emblem, ending kPlateCardRows
// down; and below it a strip holding the levels' numbers over a dark trough 24 pixels high and 20
// in from each side, where the results draw the stage's bar. The results clip the plate to their
// content's height, which on the level that completes the adventure ends between the two pieces:
// there the card shows whole and the strip not at all.
void PaintPlateRim(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb base, Rgb night)
{
    // The gold line below is 5 wide and centred on this outline, so it covers from 0.5 to 5.5
    // pixels inside the rectangle and no part of it is cut off at the picture's edge.
    RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb top = Lighter(night, 0.12), bottom = Darker(night, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, 0.96);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, 0.96);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, base);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The inner line follows the rim with a tighter corner: a radius of 28 becomes 20 and one of
    // 16 becomes 8. The lower limit of 4 keeps the corners round for small radii.
    RoundedRect(cr, x + 10, y + 10, w - 20, h - 20, std::max(4.0, radius - 8));
    SetRgb(cr, Rgb{1, 1, 1}, 0.25);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void PaintPlate(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    const Rgb night = RgbOf(0x1B1F4A);
    // The first part is the ribbon's heading and the second the line under it; further parts are
    // not drawn. Each is tested for, so a short label leaves out its piece and the rest of the
    // card is unchanged.
    const std::vector<std::string> words = Split(s.mLabel);
    // The card's height is a constant and not taken from the picture, because the strip below
    // shares the same picture.
    PaintPlateRim(cr, c.x, c.y, c.w, kPlateCardRows, 28, base, night);

    const double ribbonW = c.w * 0.62;
    if (!words.empty())
        PaintLabel(cr, s, Cel{c.Cx() - ribbonW / 2, c.y + 24, ribbonW, 64, 0, 1}, words[0], true);
    if (words.size() > 1)
        Text(cr, words[1], c.Cx(), c.y + 122, 26, Rgb{1, 1, 1}, true, 1.5, c.w - 60);

    // The emblem, between the words and the card's foot: a large star in a soft glow, flanked by
    // smaller ones.
    const double ey = (c.y + 140 + c.y + kPlateCardRows) / 2;
    Glow(cr, c.Cx(), ey, 110, base, 0.45);
    StarPath(cr, c.Cx(), ey, 78, 33, 5);
    FillAndOutline(cr, Lighter(base, 0.2), Darker(base, 0.5), 3);
    // The small stars stand 150 to each side and 28 lower than the large one. The sign of side
    // also flips the last argument, so that the two mirror each other.
    for (int side = -1; side <= 1; side += 2)
    {
        StarPath(cr, c.Cx() + side * 150, ey + 28, 32, 13, 5, side * 0.2);
        FillAndOutline(cr, base, Darker(base, 0.5), 2);
    }

    // The strip: the numbers of the five levels over the trough's segments.
    const double trough = c.y + END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_Y;
    const double stripTop = c.y + kPlateStripTop;
    // The strip runs from its own top down to the picture's last row, so a taller recipe makes a
    // taller strip and leaves the card as it is.
    PaintPlateRim(cr, c.x, stripTop, c.w, c.y + c.h - stripTop, 16, base, night);
    // Each of the five segments is 105 wide and the first starts 20 in, so the numbers stand at
    // 72.5, 177.5 and so on to 492.5. The five take 525, which with 20 on each side makes a
    // picture 565 wide; at another width the trough would no longer end with the last segment.
    for (int i = 0; i < 5; ++i)
        Text(cr, std::to_string(i + 1), c.x + 20 + (i + 0.5) * 105, trough - 9, 15, Lighter(base, 0.3), true,
             1.0);
    // The box is 3 higher, 3 lower and 4 wider on each side than the bar, so a dark edge stays
    // visible round it.
    RoundedRect(cr, c.x + 16, trough - 3, c.w - 32, 30, 10);
    SetRgb(cr, Darker(night, 0.6));
    cairo_fill_preserve(cr);
    SetRgb(cr, Darker(base, 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Four dividers between five segments, at 125, 230, 335 and 440 from the left. Each starts
    // with its own move, so they are separate lines that one stroke after the loop draws together.
    for (int i = 1; i < 5; ++i)
    {
        cairo_move_to(cr, c.x + 20 + i * 105, trough + 2);
        cairo_line_to(cr, c.x + 20 + i * 105, trough + 22);
    }
    SetRgb(cr, Rgb{1, 1, 1}, 0.15);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The tip is drawn pointing right, round an origin moved to the cel's middle, and then turned. As
// y points down, the quarter turn of param 1 makes it point down. With param 2, cel 0 points right
// and cel 1 left.
void PaintArrow(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    cairo_save(cr);
    cairo_translate(cr, c.Cx(), c.Cy());
    if (s.mParam == 2 && c.index == 1)
        cairo_rotate(cr, kPi); // the second tip arrow points the other way
    else if (s.mParam == 1)
        cairo_rotate(cr, kPi / 2);
    const double r = c.Min() * 0.45;
    cairo_move_to(cr, r, 0);
    cairo_line_to(cr, -r, -r * 0.8);
    // The back is drawn in to half the radius, which makes a barbed head and not a plain triangle.
    cairo_line_to(cr, -r * 0.5, 0);
    cairo_line_to(cr, -r, r * 0.8);
    cairo_close_path(cr);
    FillAndOutline(cr, base, Darker(base, 0.6), 1);
    cairo_restore(cr);
}

void PaintBubble(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    if (s.mParam == kNewsBubble)
    {
        // The news and prompt bubbles are not told where their cel begins, so these two kinds suit
        // pictures of a single cel. The body's rectangle comes from a function, and the mark is
        // placed by that same rectangle so that it sits in the body.
        PaintSideBubble(cr, c.w, c.h, NewsBubbleBody(), base, RgbOf(0x1B1F4A));
        PaintNewsMark(cr, NewsBubbleBody());
        return;
    }
    if (s.mParam == kPromptBubble)
    {
        PaintPromptBubble(cr, base, RgbOf(0x1B1F4A));
        return;
    }
    // One outline round the body and its tail, so that the tail opens into the body.
    const double tail = c.h * 0.22;
    const double x = c.x + 2, y = c.y + 2, w = c.w - 4, h = c.h - tail - 4;
    // The radius is kept to half the body's shorter side, or opposite corners would overlap, and
    // to 0 or more, for a picture so small that the margins leave a negative size.
    const double r = std::max(0.0, std::min(c.h * 0.3, std::min(w, h) / 2));
    // Starts a fresh path so that no line is drawn to the first corner from an earlier point. The
    // following arcs are joined by straight lines, which make the sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    // The path runs along the bottom from right to left. At 0.4 of the width it leaves for the
    // tail's tip, at 0.18 near the cel's foot, and comes back to the edge at 0.25, so the tail
    // leans to the left.
    cairo_line_to(cr, c.x + c.w * 0.4, y + h);
    cairo_line_to(cr, c.x + c.w * 0.18, c.y + c.h - 2);
    cairo_line_to(cr, c.x + c.w * 0.25, y + h);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    FillAndOutline(cr, base, RgbOf(0x1B1F4A), 3);
    if (!s.mLabel.empty())
        Text(cr, s.mLabel, c.Cx(), c.y + (c.h - tail) / 2, c.h * 0.3, RgbOf(0xFF6F59), true, 0, c.w * 0.8);
}

void PaintTrophy(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const bool story = s.mParam == 2 || s.mParam == 3;
    // Each cel of a story sheet stands for one award and borrows the colour from that award's own
    // recipe, so a change of colour there reaches this sheet as well. Param 3 picks the other set
    // of awards than 2. Any other param uses the recipe's own colour.
    const Rgb base = RgbOf(story ? ImageSpecOf(StoryTrophyAward(s.mParam == 3, c.index)).mColour : s.mColour);
    const double w = c.w, h = c.h;
    if (s.mParam != 1)
        Glow(cr, c.Cx(), c.y + h * 0.4, c.Min() * 0.5, Lighter(base, 0.5), 0.5);
    // Cup.
    cairo_move_to(cr, c.x + w * 0.22, c.y + h * 0.12);
    cairo_line_to(cr, c.x + w * 0.78, c.y + h * 0.12);
    cairo_curve_to(cr, c.x + w * 0.78, c.y + h * 0.5, c.x + w * 0.6, c.y + h * 0.58, c.x + w * 0.5,
                   c.y + h * 0.58);
    cairo_curve_to(cr, c.x + w * 0.4, c.y + h * 0.58, c.x + w * 0.22, c.y + h * 0.5, c.x + w * 0.22,
                   c.y + h * 0.12);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(c.x + w * 0.22, 0, c.x + w * 0.78, 0);
    const Rgb light = Lighter(base, 0.5), dark = Darker(base, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
    cairo_pattern_add_color_stop_rgb(p, 0.35, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Handles.
    for (int side = -1; side <= 1; side += 2)
    {
        // The ring's centre is 0.3 of the width from the middle and the cup's lip ends at 0.28, so
        // the inner part of each ring lies over the cup and the rest stands out as the handle.
        cairo_arc(cr, c.Cx() + side * w * 0.3, c.y + h * 0.26, w * 0.1, 0, 2 * kPi);
        SetRgb(cr, dark);
        cairo_set_line_width(cr, w * 0.04);
        cairo_stroke(cr);
    }
    // Stem and base.
    cairo_rectangle(cr, c.x + w * 0.45, c.y + h * 0.58, w * 0.1, h * 0.16);
    SetRgb(cr, dark);
    cairo_fill(cr);
    Panel(cr, c.x + w * 0.28, c.y + h * 0.74, w * 0.44, h * 0.16, 4, RgbOf(0x6A4A38));
    if (s.mParam != 1)
        StarPath(cr, c.Cx(), c.y + h * 0.3, w * 0.1, w * 0.04, 5), SetRgb(cr, Rgb{1, 1, 1}, 0.85),
            cairo_fill(cr);
}

// A jagged line of seven steps, drawn twice along the same points. Param 1 runs from side to side;
// otherwise the line crosses the cel's middle in a direction that changes with each cel.
void PaintBolt(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    const bool horizontal = s.mParam == 1;
    // First a wide, half-clear line in the colour, then a thin white one as its core. The points
    // are worked out again in the second pass, and they match because Hash is asked with the same
    // numbers.
    for (int pass = 0; pass < 2; ++pass)
    {
        cairo_new_path(cr);
        const int steps = 7;
        for (int i = 0; i <= steps; ++i)
        {
            // The share of the way along, from 0 at the first point to 1 at the eighth and last.
            const double f = double(i) / steps;
            const double jitter =
                (Hash(c.index * 31 + i, 5) - 0.5) * (horizontal ? c.h * 0.6 : c.Min() * 0.6);
            double px, py;
            if (horizontal)
            {
                px = c.x + f * c.w;
                // The two ends stay on the middle line, without jitter, so that pieces set side by
                // side meet.
                py = c.Cy() + (i == 0 || i == steps ? 0 : jitter);
            }
            else
            {
                // Turns the bolt by 0.9 for each cel, and by a further 0.3 along its length, which
                // bends it. Since f - 0.5 runs from -0.5 to 0.5, the line starts on one side,
                // passes near the middle and ends on the other.
                const double a = c.index * 0.9 + f * 0.3;
                px = c.Cx() + std::cos(a) * (f - 0.5) * c.w * 0.9 + jitter * 0.3;
                py = c.Cy() + std::sin(a) * (f - 0.5) * c.h * 0.9 + jitter * 0.3;
            }
            if (i == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, pass == 0 ? std::max(3.0, c.Min() * 0.18) : std::max(1.0, c.Min() * 0.06));
        SetRgb(cr, pass == 0 ? base : Rgb{1, 1, 1}, pass == 0 ? 0.45 : 1);
        cairo_stroke(cr);
    }
}

void PaintSmoke(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // The puffs drift apart, grow and thin out together as t rises. With four cels the opacity of
    // a puff falls from about 0.64 to about 0.08.
    const double t = (c.index + 1.0) / std::max(1, c.count);
    for (int k = 0; k < 5; ++k)
    {
        // Five puffs a fifth of a turn apart. Adding the index turns the whole ring by one radian
        // a cel, so the cloud changes its outline as well as its size.
        const double a = k * 2 * kPi / 5 + c.index;
        const double d = c.Min() * 0.18 * t;
        Glow(cr, c.Cx() + std::cos(a) * d, c.Cy() + std::sin(a) * d, c.Min() * (0.2 + 0.25 * t), base,
             0.75 * (1.1 - t));
    }
}

void PaintFlame(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const double t = (c.index + 1.0) / std::max(1, c.count);
    // Three flames one inside the other, the largest first so that the smaller and paler ones lie
    // on top. Before shrinking with t their radii are 0.45, 0.33 and 0.21 of the shorter side.
    for (int k = 0; k < 3; ++k)
    {
        const Rgb col = RgbOf(k == 0 ? 0xFF5A1A : k == 1 ? 0xFFA030 : 0xFFE27A);
        const double r = c.Min() * (0.45 - k * 0.12) * (1.1 - t * 0.6);
        cairo_move_to(cr, c.Cx() - r, c.Cy() + r * 0.4);
        // The last control point equals the end point, and the second curve begins with the same
        // point again, which makes the tip sharp and not round. It stands 1.6 radii above the
        // middle.
        cairo_curve_to(cr, c.Cx() - r, c.Cy() - r * 0.6, c.Cx(), c.Cy() - r * 1.6, c.Cx(), c.Cy() - r * 1.6);
        cairo_curve_to(cr, c.Cx(), c.Cy() - r * 1.6, c.Cx() + r, c.Cy() - r * 0.6, c.Cx() + r,
                       c.Cy() + r * 0.4);
        // Joins on where the right side ended and goes round below to where the left side began,
        // so the outline is complete without closing it.
        cairo_arc(cr, c.Cx(), c.Cy() + r * 0.4, r, 0, kPi);
        SetRgb(cr, col, 1.0 - t * 0.6);
        cairo_fill(cr);
    }
}

void PaintThumbs(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    // The param is the level of the strip's first cel. The level, not the cel, seeds the colour
    // and the pegs, so the same level looks the same in whichever strip it is drawn.
    const int level = s.mParam + c.index;
    const Rgb base = Mix(RgbOf(s.mColour), RgbOf(0x1B1F4A), 0.5 + 0.3 * Hash(level, 3));
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    SetRgb(cr, base);
    cairo_fill(cr);
    // A little board: pegs in a pattern of the level.
    for (int i = 0; i < 18; ++i)
    {
        // The pegs keep 8 pixels from the left, right and bottom and 14 from the top. Even numbers
        // seed x and odd ones y, so no two values share a seed. The cel has to be wider than 16
        // and higher than 22 for this to scatter them.
        const double px = c.x + 8 + Hash(level, i * 2) * (c.w - 16);
        const double py = c.y + 14 + Hash(level, i * 2 + 1) * (c.h - 22);
        // Of the eighteen pegs 0, 5, 10 and 15 are orange, 7 and 14 green and the other twelve
        // blue. Peg 0 fits both tests and the first one wins.
        const uint32_t colour = i % 5 == 0 ? 0xFF8A2A : i % 7 == 0 ? 0x5FD34B : 0x3FA9F5;
        Orb(cr, px, py, 3, RgbOf(colour));
    }
    cairo_rectangle(cr, c.x + 0.5, c.y + 0.5, c.w - 1, c.h - 1);
    SetRgb(cr, Rgb{1, 1, 1}, 0.4);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The first level's picture about the dial: the launcher over a few pegs, aimed along a dashed
// path, and at the right the BALLS tube opened on its dial, with arrows up and down beside it.
void PaintDialInstruction(cairo_t* cr, const Cel& c, const Rgb& base)
{
    // The pegs follow a shallow wave from left to right; 1 and 4 of the six are orange.
    for (int i = 0; i < 6; ++i)
        Orb(cr, c.x + c.w * (0.1 + 0.09 * i), c.y + c.h * (0.5 + 0.1 * std::sin(i * 1.3)), 7,
            i % 3 == 1 ? RgbOf(0xFF8A2A) : RgbOf(0x3FA9F5));
    const double gx = c.x + c.w * 0.32, gy = c.y + c.h * 0.12;
    cairo_move_to(cr, gx, gy);
    cairo_curve_to(cr, gx + 6, gy + c.h * 0.2, gx + 18, gy + c.h * 0.35, gx + 30, gy + c.h * 0.62);
    // The temporary list lives until the call has returned, which is long enough because cairo
    // keeps a copy of the dashes.
    cairo_set_dash(cr, std::vector<double>{5, 4}.data(), 2, 0);
    SetRgb(cr, Rgb{1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The dashes belong to the drawing state, not to the line. Without this reset the launcher's
    // outline and the arrows would be dashed as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    // The launcher turned a little to the right, its muzzle along the path.
    cairo_save(cr);
    cairo_translate(cr, gx, gy);
    // The barrel is drawn straight down from the pivot. With y pointing down, a negative turn
    // swings its lower end to the right, about 14 degrees, the way the path bends.
    cairo_rotate(cr, -0.25);
    RoundedRect(cr, -5, 0, 10, 16, 3);
    FillAndOutline(cr, RgbOf(0x8088B0), RgbOf(0x2A2F5A), 1.5);
    cairo_restore(cr);
    // Painted after the barrel, so that the head covers the end at the pivot. The restore above
    // has put the axes back, so this uses the picture's coordinates again.
    Orb(cr, gx, gy, 9, base);
    // The turn the dial gives the launcher.
    cairo_arc(cr, gx, gy, 20, kPi * 0.15, kPi * 0.85);
    SetRgb(cr, base, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // On whole pixels, as the board draws the wheel: its ridges stay sharp.
    const double tx = std::round(c.x + c.w * 0.68), ty = std::round(c.y + c.h * 0.06);
    const double tw = std::round(c.w * 0.17), th = std::round(c.h * 0.68);
    PaintOpenDialWindow(cr, tx, ty, tw, th);
    // Drag it up or down.
    const double ax = tx + tw + c.w * 0.07;
    for (int dir = -1; dir <= 1; dir += 2)
    {
        // The tips lie 0.42 of the tube's height above and below its middle, at 0.08 and 0.92 of
        // it. The sign of dir also sets the side the arrowhead's base is on.
        const double tip = ty + th / 2 + dir * th * 0.42;
        cairo_move_to(cr, ax, tip);
        cairo_line_to(cr, ax - 7, tip - dir * 10);
        cairo_line_to(cr, ax + 7, tip - dir * 10);
        cairo_close_path(cr);
        SetRgb(cr, base);
        cairo_fill(cr);
    }
    cairo_move_to(cr, ax, ty + th * 0.2);
    cairo_line_to(cr, ax, ty + th * 0.8);
    SetRgb(cr, base);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void PaintIcons(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    // These three params are whole pictures with a panel and words; any other is the help's sheet,
    // where the cel's index is taken apart again into column and row. In a sheet of 3 columns cel
    // 7 is column 1 of row 2.
    if (s.mParam == 1 || s.mParam == 3 || s.mParam == kDialInstruction)
    {
        // An instruction picture: a few pegs, the ball's path and its words; with 3 a lens
        // over the pegs shows one of them larger (the help page on zooming).
        Panel(cr, c.x, c.y, c.w, c.h, 12, RgbOf(0x2A2F5A));
        const Rgb base = RgbOf(s.mColour);
        if (s.mParam == kDialInstruction)
        {
            PaintDialInstruction(cr, c, base);
        }
        else
        {
            for (int i = 0; i < 9; ++i)
                Orb(cr, c.x + c.w * (0.15 + 0.09 * i), c.y + c.h * (0.45 + 0.12 * std::sin(i * 1.3)), 7,
                    i % 3 == 0 ? base : RgbOf(0x3FA9F5));
            cairo_move_to(cr, c.Cx(), c.y + 8);
            cairo_curve_to(cr, c.Cx() + 20, c.y + c.h * 0.3, c.Cx() - 30, c.y + c.h * 0.5, c.Cx() + 10,
                           c.y + c.h * 0.7);
            cairo_set_dash(cr, std::vector<double>{5, 4}.data(), 2, 0);
            SetRgb(cr, Rgb{1, 1, 1}, 0.8);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // Puts solid lines back, since the lens and the words are still to be drawn in the
            // same state.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        if (s.mParam == 3)
        {
            // Comes after the pegs and the ball's path because it lies over both.
            Lens(cr, c.x + c.w * 0.66, c.y + c.h * 0.4, c.h * 0.22, 1.35, 7, base);
        }
        const std::vector<std::string> words = Split(s.mLabel);
        std::string line;
        // Puts the label's parts back together on one line with a space between them; the first
        // gets none in front.
        for (const std::string& w : words)
            line += (line.empty() ? "" : " ") + w;
        Text(cr, line, c.Cx(), c.y + c.h * 0.86, c.h * 0.13, RgbOf(0xF5B841), true, 1.5, c.w * 0.9);
        return;
    }
    // The help's icon sheet: each cel shows what the row of the page beside it says.
    PaintHelpIcon(cr, c.index % s.mCols, c.index / s.mCols, c.x, c.y, c.w, c.h);
}

void PaintGhost(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // Param 1 is a pair of eyes alone, each a white ball with a dark pupil a pixel below its
    // middle. Other params give the body, with small dark eyes of its own.
    if (s.mParam == 1)
    {
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_arc(cr, c.Cx() + side * c.w * 0.22, c.Cy(), c.h * 0.35, 0, 2 * kPi);
            SetRgb(cr, Rgb{1, 1, 1});
            cairo_fill(cr);
            cairo_arc(cr, c.Cx() + side * c.w * 0.22, c.Cy() + 1, c.h * 0.18, 0, 2 * kPi);
            SetRgb(cr, RgbOf(0x1B1F4A));
            cairo_fill(cr);
        }
        return;
    }
    const double r = c.w * 0.42;
    cairo_move_to(cr, c.Cx() - r, c.Cy());
    // The dome goes from the left over the top to the right. Its centre is a little above the
    // cel's middle, and the path's straight lines fill in the sides.
    cairo_arc(cr, c.Cx(), c.Cy() - c.h * 0.05, r, kPi, 2 * kPi);
    cairo_line_to(cr, c.Cx() + r, c.y + c.h - 4);
    // The hem from right to left: four points at 0.75, 0.25, -0.25 and -0.75 of r, by turns 12 and
    // 4 pixels above the cel's foot. Together with the two corners at 4 they make a ragged edge.
    for (int i = 0; i < 4; ++i)
        cairo_line_to(cr, c.Cx() + r - (i + 0.5) * 2 * r / 4, c.y + c.h - (i % 2 ? 4 : 12));
    cairo_line_to(cr, c.Cx() - r, c.y + c.h - 4);
    cairo_close_path(cr);
    SetRgb(cr, base, 0.9);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_arc(cr, c.Cx() + side * r * 0.38, c.Cy() - c.h * 0.08, r * 0.16, 0, 2 * kPi);
        SetRgb(cr, RgbOf(0x1B1F4A));
        cairo_fill(cr);
    }
}

// Reads just the param and the colour from the recipe, so PaintWheel can call it with a recipe
// made up on the spot. Param 1 adds a golden glow behind.
void PaintHat(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    if (s.mParam == 1)
        Glow(cr, c.Cx(), c.Cy(), c.Min() * 0.5, RgbOf(0xF5B841), 0.6);
    RoundedRect(cr, c.x + c.w * 0.08, c.y + c.h * 0.7, c.w * 0.84, c.h * 0.12, 4);
    SetRgb(cr, Darker(base, 0.4));
    cairo_fill(cr);
    // The crown reaches down to 0.74 of the height and the brim begins at 0.7, so they overlap and
    // no gap shows between them. The gold band comes last, over the crown.
    RoundedRect(cr, c.x + c.w * 0.25, c.y + c.h * 0.18, c.w * 0.5, c.h * 0.56, 5);
    SetRgb(cr, base);
    cairo_fill(cr);
    cairo_rectangle(cr, c.x + c.w * 0.25, c.y + c.h * 0.58, c.w * 0.5, c.h * 0.08);
    SetRgb(cr, RgbOf(0xF5B841));
    cairo_fill(cr);
}

void PaintFlower(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // The petals' centres lie 0.22 of the shorter side out and their radius is 0.2, so they reach
    // 0.42 and stay within the cel. Neighbours are about 0.26 apart and overlap; the yellow heart,
    // painted last, covers where they meet.
    for (int i = 0; i < 5; ++i)
    {
        const double a = i * 2 * kPi / 5;
        Orb(cr, c.Cx() + std::cos(a) * c.Min() * 0.22, c.Cy() + std::sin(a) * c.Min() * 0.22, c.Min() * 0.2,
            base);
    }
    Orb(cr, c.Cx(), c.Cy(), c.Min() * 0.15, RgbOf(0xF5B841));
}

// A yin-yang disc of radius R at (X, Y): DISC under a swirl of SWIRL, with the two small dots.
void YinYangDisc(cairo_t* cr, double x, double y, double r, const Rgb& disc, const Rgb& swirl, const Rgb& topDot,
                 const Rgb& bottomDot)
{
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    SetRgb(cr, disc);
    cairo_fill(cr);
    // The swirl's edge is one closed line: down the right side of the disc, back up to the middle
    // along a half circle, and up to the top along another. The second arc runs the other way
    // round, which gives the S shape; each arc begins where the one before ended.
    cairo_move_to(cr, x, y - r);
    cairo_arc(cr, x, y, r, -kPi / 2, kPi / 2);
    cairo_arc_negative(cr, x, y + r / 2, r / 2, kPi / 2, -kPi / 2);
    cairo_arc(cr, x, y - r / 2, r / 2, kPi / 2, 3 * kPi / 2);
    cairo_close_path(cr);
    SetRgb(cr, swirl);
    cairo_fill(cr);
    cairo_arc(cr, x, y - r / 2, r / 7, 0, 2 * kPi);
    SetRgb(cr, topDot);
    cairo_fill(cr);
    cairo_arc(cr, x, y + r / 2, r / 7, 0, 2 * kPi);
    SetRgb(cr, bottomDot);
    cairo_fill(cr);
}

void PaintYinYang(cairo_t* cr, const Cel& c)
{
    const double r = c.Min() * 0.46;
    const Rgb white{1, 1, 1};
    const Rgb ink = RgbOf(0x1B1F4A);
    YinYangDisc(cr, c.Cx(), c.Cy(), r, white, ink, ink, white);
    cairo_arc(cr, c.Cx(), c.Cy(), r, 0, 2 * kPi);
    SetRgb(cr, ink);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A yin-yang for additive drawing: its light half a soft glow of BASE, its dark half black (which
// adds nothing), in a glowing ring.
void PaintGlowingYinYang(cairo_t* cr, const Rgb& base, const Cel& c)
{
    const double r = c.Min() * 0.42;
    const Rgb black{0, 0, 0};
    const Rgb light = Lighter(base, 0.5);
    YinYangDisc(cr, c.Cx(), c.Cy(), r, black, light, black, light);
    // The ring is 2.5 wide and its middle lies 1.5 outside the disc, so it begins a quarter of a
    // pixel beyond the disc and takes no light from it. The disc is made smaller than in the plain
    // picture to leave room for the ring.
    cairo_arc(cr, c.Cx(), c.Cy(), r + 1.5, 0, 2 * kPi);
    SetRgb(cr, base);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void PaintBumper(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // The dark disc is larger than the ball painted over it, 0.47 against 0.4 of the shorter side,
    // and what stays visible is the bumper's rim.
    cairo_arc(cr, c.Cx(), c.Cy(), c.Min() * 0.47, 0, 2 * kPi);
    SetRgb(cr, Darker(base, 0.5));
    cairo_fill(cr);
    Orb(cr, c.Cx(), c.Cy(), c.Min() * 0.4, base);
    StarPath(cr, c.Cx(), c.Cy(), c.Min() * 0.2, c.Min() * 0.09, 5);
    SetRgb(cr, Rgb{1, 1, 1}, 0.85);
    cairo_fill(cr);
}

void PaintCatcher(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // A tub that narrows downwards: the full width at the top, less 2 on each side, and 70 percent
    // of it at the foot. The bright lip is painted after the body and runs the whole width.
    cairo_move_to(cr, c.x + 2, c.y + 2);
    cairo_line_to(cr, c.x + c.w - 2, c.y + 2);
    cairo_line_to(cr, c.x + c.w * 0.85, c.y + c.h - 2);
    cairo_line_to(cr, c.x + c.w * 0.15, c.y + c.h - 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c.y, 0, c.y + c.h);
    const Rgb a = Lighter(base, 0.35), b = Darker(base, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, c.x, c.y, c.w, 5);
    SetRgb(cr, Lighter(base, 0.5));
    cairo_fill(cr);
}

void PaintClaw(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    cairo_save(cr);
    if (s.mParam == 1)
    {
        // Mirrors the drawing inside its own cel: x becomes 2 * c.x + c.w - x. For a cel at 100
        // that is 40 wide, 100 turns into 140 and 140 into 100. Flipping the axis alone would
        // throw the claw out of the cel.
        cairo_translate(cr, c.x * 2 + c.w, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, c.x + 2, c.y + c.h * 0.2);
    // The outer curve bulges to the right and comes back to the left edge; the next one returns
    // closer in, which leaves a crescent with its two points on the left.
    cairo_curve_to(cr, c.x + c.w, c.y, c.x + c.w, c.y + c.h, c.x + 2, c.y + c.h * 0.8);
    cairo_curve_to(cr, c.x + c.w * 0.6, c.y + c.h * 0.6, c.x + c.w * 0.6, c.y + c.h * 0.4, c.x + 2,
                   c.y + c.h * 0.2);
    cairo_close_path(cr);
    FillAndOutline(cr, base, Darker(base, 0.5), 2);
    cairo_restore(cr);
}

void PaintRocket(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    cairo_move_to(cr, c.Cx(), c.y + 2);
    cairo_curve_to(cr, c.x + c.w * 0.85, c.y + c.h * 0.3, c.x + c.w * 0.75, c.y + c.h * 0.75, c.x + c.w * 0.7,
                   c.y + c.h * 0.8);
    cairo_line_to(cr, c.x + c.w * 0.3, c.y + c.h * 0.8);
    cairo_curve_to(cr, c.x + c.w * 0.25, c.y + c.h * 0.75, c.x + c.w * 0.15, c.y + c.h * 0.3, c.Cx(),
                   c.y + 2);
    SetRgb(cr, RgbOf(0xE8E8F0));
    cairo_fill(cr);
    cairo_arc(cr, c.Cx(), c.y + c.h * 0.35, c.w * 0.14, 0, 2 * kPi);
    SetRgb(cr, RgbOf(0x3FA9F5));
    cairo_fill(cr);
    // The fins are painted over the hull's lower sides, mirrored by the sign of side, and flare
    // out below the hull's end at 0.8 of the height.
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_move_to(cr, c.Cx() + side * c.w * 0.22, c.y + c.h * 0.6);
        cairo_line_to(cr, c.Cx() + side * c.w * 0.45, c.y + c.h * 0.92);
        cairo_line_to(cr, c.Cx() + side * c.w * 0.2, c.y + c.h * 0.82);
        cairo_close_path(cr);
        SetRgb(cr, base);
        cairo_fill(cr);
    }
}

void PaintLock(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // The bow is the upper half of a circle whose ends lie at 0.4 of the height, exactly where the
    // lock's body begins, so the two join without a gap.
    cairo_arc(cr, c.Cx(), c.y + c.h * 0.4, c.w * 0.22, kPi, 2 * kPi);
    SetRgb(cr, RgbOf(0xB0B8C8));
    cairo_set_line_width(cr, c.w * 0.1);
    cairo_stroke(cr);
    Panel(cr, c.x + c.w * 0.18, c.y + c.h * 0.4, c.w * 0.64, c.h * 0.52, 3, base);
}

void PaintCoin(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    Orb(cr, c.Cx(), c.Cy(), c.Min() * 0.46, base);
    cairo_arc(cr, c.Cx(), c.Cy(), c.Min() * 0.36, 0, 2 * kPi);
    SetRgb(cr, Darker(base, 0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Param 1 puts the figure 2 on the coin's face, other values the creature with the id 0.
    if (s.mParam == 1)
        Text(cr, "2", c.Cx(), c.Cy(), c.Min() * 0.4, Darker(base, 0.45), true);
    else
        DrawCreature(cr, 0, c.Cx(), c.Cy(), c.Min() * 0.55, 0, true);
}

// The screen angle (clockwise from the right, as cairo turns) of the middle of a wheel segment:
// segments run counter-clockwise from the top.
double SpinSegmentAngle(int segment)
{
    // Cairo's angles grow clockwise on the screen, so going the other way round means subtracting.
    // Segment 0 is at -90 degrees, the top, 1 at the left, 2 at the bottom and 3 at the right.
    return -kPi / 2 - segment * kPi / 2;
}

// Lays the path of one quarter, 45 degrees to each side of its middle, and leaves the painting to
// the caller. The wheel and the lit segment both use it, which makes the light fit its quarter
// exactly.
void SpinWedgePath(cairo_t* cr, double cx, double cy, double r, int segment)
{
    const double a = SpinSegmentAngle(segment);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a - kPi / 4, a + kPi / 4);
    cairo_close_path(cr);
}

// Takes its measures from SpinWheel and not from the cel, so the recipe's size has to agree with
// that layout. Order matters here: rim and sockets, then the quarters, then the gold ring, then
// the marks on top.
void PaintWheel(cairo_t* cr, const ImageSpec& s, const Cel&)
{
    const SpinWheelLayout wheel = SpinWheel();
    const double cx = wheel.mCx;
    const double cy = wheel.mCy;
    const double outer = std::min(cx, cy) - 1;
    // The rim that carries the lights, a dark band with gold edges and an unlit socket under each
    // light.
    cairo_arc(cr, cx, cy, outer, 0, 2 * kPi);
    SetRgb(cr, RgbOf(0x1B1F4A));
    cairo_fill_preserve(cr);
    SetRgb(cr, RgbOf(s.mColour));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Forty sockets 9 degrees apart, beginning at the top and going round in the same direction as
    // the segments, so ten of them belong to each quarter turn.
    for (int i = 0; i < 40; ++i)
    {
        const double a = -kPi / 2 - i * kPi / 20;
        cairo_arc(cr, cx + std::cos(a) * wheel.mRing, cy + std::sin(a) * wheel.mRing, 4, 0, 2 * kPi);
        SetRgb(cr, RgbOf(0x4A4F80));
        cairo_fill(cr);
    }
    // The four results, each on its quarter.
    for (int i = 0; i < 4; ++i)
    {
        SpinWedgePath(cr, cx, cy, wheel.mFace, i);
        SetRgb(cr, Darker(RgbOf(SpinSegmentColour(i)), 0.15));
        cairo_fill_preserve(cr);
        SetRgb(cr, Rgb{1, 1, 1}, 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Drawn after the quarters so that it covers the round outer part of their white outlines.
    cairo_arc(cr, cx, cy, wheel.mFace, 0, 2 * kPi);
    SetRgb(cr, RgbOf(s.mColour));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The marks: on each quarter its prize as the rules pay it, the words of the recipe in segment
    // order: the Score Tripler's name, a hat for the Magic Hat, and where the random power is, a
    // question mark over the power's name that the game writes below it.
    const std::vector<std::string> words = Split(s.mLabel);
    const double at = wheel.mFace * 0.62;
    // The words are matched to the segments by their position. A shorter list leaves the remaining
    // quarters without a mark, the hat's included, although the hat's word is not written: its
    // place in the label has to be kept.
    for (int i = 0; i < 4 && i < int(words.size()); ++i)
    {
        // The sine and cosine of a quarter turn come out a hair away from 0. Rounding gives exact
        // steps: up for segment 0, left for 1, down for 2 and right for 3.
        const double dx = std::round(std::cos(SpinSegmentAngle(i)));
        const double dy = std::round(std::sin(SpinSegmentAngle(i)));
        switch (SpinSegmentPrize(i))
        {
        case SpinPrize::Tripler:
        {
            // The name in capitals, a word a line.
            std::string upper = words[size_t(i)];
            // The cast to unsigned char comes first because toupper is not defined for negative
            // values, which a plain char may hold.
            for (char& c : upper)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            // The name is cut at its first space: "Score Tripler" becomes SCORE over TRIPLER, half
            // a line above and below the point. Further words would stay on the second line, and a
            // name without a space is written on one.
            const size_t space = upper.find(' ');
            const double x = cx + dx * at;
            const double y = cy + dy * at;
            const double line = wheel.mFace * 0.15;
            const double size = wheel.mFace * 0.13;
            if (space == std::string::npos)
                Text(cr, upper, x, y, size, Rgb{1, 1, 1}, true, 2, wheel.mFace * 0.6);
            else
            {
                Text(cr, upper.substr(0, space), x, y - line / 2, size, Rgb{1, 1, 1}, true, 2,
                     wheel.mFace * 0.6);
                Text(cr, upper.substr(space + 1), x, y + line / 2, size, Rgb{1, 1, 1}, true, 2,
                     wheel.mFace * 0.6);
            }
            break;
        }
        case SpinPrize::Hat:
        {
            const double hat = wheel.mFace * 0.42;
            // The hat's cel is a square whose middle lies on the mark's point, hence the half
            // taken off both ways.
            PaintHat(cr, ImageSpec{"", 0, 0, 1, 1, Paint::Hat, 0x5A2E9E, "", 0},
                     Cel{cx + dx * at - hat / 2, cy + dy * at - hat / 2, hat, hat, 0, 1});
            break;
        }
        default:
            Text(cr, words[size_t(i)], cx + dx * wheel.mFace * 0.34, cy + dy * wheel.mFace * 0.34,
                 wheel.mFace * 0.2, Rgb{1, 1, 1}, true, 2);
            break;
        }
    }
}

void PaintSpinPointer(cairo_t* cr, const ImageSpec& s, const Cel&)
{
    const Rgb base = RgbOf(s.mColour);
    // The pivot is the game's own constant, so the needle is drawn round the very point it is
    // turned about. If that constant changes, this picture has to be made again, or the needle
    // will wobble.
    const double px = SLOT_MACHINE_ARROW_ROT_X;
    const double py = SLOT_MACHINE_ARROW_ROT_Y;
    const double half = px * 0.3;
    // A kite with its tip at the top, widest at the pivot, and a short tail beyond it. The knob is
    // as wide as the kite there and covers the middle.
    cairo_move_to(cr, px, 2);
    cairo_line_to(cr, px + half, py);
    cairo_line_to(cr, px, py + px * 0.45);
    cairo_line_to(cr, px - half, py);
    cairo_close_path(cr);
    FillAndOutline(cr, base, Darker(base, 0.6), 2);
    Orb(cr, px, py, px * 0.3, RgbOf(0xF5B841));
}

// A tip's pointer, its point at the cel's bottom (cel 0) or top (cel 1), the text box beyond it.
void PaintTipArrow(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    // Swaps the base and the tip through the middle. In a cel 40 high reach is 14.4, so cel 0 has
    // its base at 5.6 and its tip at 34.4, and cel 1 the other way round.
    const double dir = c.index == 0 ? 1 : -1;
    const double half = c.w * 0.36;
    const double reach = c.h * 0.36;
    cairo_move_to(cr, c.Cx() - half, c.Cy() - dir * reach);
    cairo_line_to(cr, c.Cx() + half, c.Cy() - dir * reach);
    cairo_line_to(cr, c.Cx(), c.Cy() + dir * reach);
    cairo_close_path(cr);
    FillAndOutline(cr, base, Darker(base, 0.55), 1.5);
}

void PaintSpinSegment(cairo_t* cr, const ImageSpec& s, const Cel&)
{
    const SpinWheelLayout wheel = SpinWheel();
    const SpinSegmentBox box = SpinSegmentPlace(s.mParam);
    // The picture holds just the part of the wheel round one segment. Taking the box's corner from
    // the wheel's centre gives that centre in the picture's coordinates, so the wedge falls where
    // it belongs when the game draws the picture at the box. The param is the segment's number.
    const double cx = wheel.mCx - box.mX;
    const double cy = wheel.mCy - box.mY;
    SpinWedgePath(cr, cx, cy, wheel.mFace, s.mParam);
    SetRgb(cr, Lighter(RgbOf(s.mColour), 0.6), 0.55);
    cairo_fill_preserve(cr);
    SetRgb(cr, Rgb{1, 1, 0.85});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void PaintLogo(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    Panel(cr, c.x + 4, c.y + c.h * 0.18, c.w - 8, c.h * 0.64, c.h * 0.2, Darker(base, 0.2));
    Text(cr, s.mLabel, c.Cx(), c.Cy(), c.h * 0.4, Lighter(base, 0.6), true, std::max(1.5, c.h * 0.03),
         c.w * 0.85);
    // Three gold studs at 0.1, 0.5 and 0.9 of the width, with their middles on the plate's top
    // edge.
    for (int i = 0; i < 3; ++i)
        Orb(cr, c.x + c.w * (0.1 + 0.4 * i), c.y + c.h * 0.18, c.h * 0.06, RgbOf(0xF5B841));
}

void PaintFrame(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    if (s.mParam <= 3)
    {
        // A corner piece: the corner sits at the side named by the param.
        const bool right = s.mParam == 1 || s.mParam == 3;
        // The param holds the corner as two choices: 0 is top left, 1 top right, 2 bottom left and
        // 3 bottom right.
        const bool bottom = s.mParam >= 2;
        const double x0 = right ? c.x + c.w : c.x, y0 = bottom ? c.y + c.h : c.y;
        // Steps always lead away from the corner into the cel, so one outline serves all four: an
        // L with arms a quarter of the cel thick.
        const double dx = right ? -1 : 1, dy = bottom ? -1 : 1;
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + dx * c.w, y0);
        cairo_line_to(cr, x0 + dx * c.w, y0 + dy * c.h * 0.25);
        cairo_line_to(cr, x0 + dx * c.w * 0.25, y0 + dy * c.h * 0.25);
        cairo_line_to(cr, x0 + dx * c.w * 0.25, y0 + dy * c.h);
        cairo_line_to(cr, x0, y0 + dy * c.h);
        cairo_close_path(cr);
        SetRgb(cr, base);
        cairo_fill(cr);
        Orb(cr, x0 + dx * c.w * 0.14, y0 + dy * c.h * 0.14, c.Min() * 0.12, Lighter(base, 0.3));
        return;
    }
    // An outline alone, with a clear middle. Larger params go on to the filled screen with its
    // gold line.
    if (s.mParam == 4)
    {
        RoundedRect(cr, c.x + 3, c.y + 3, c.w - 6, c.h - 6, 12);
        SetRgb(cr, base);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        return;
    }
    // A framed screen.
    Panel(cr, c.x, c.y, c.w, c.h, 24, base);
    RoundedRect(cr, c.x + 20, c.y + 20, c.w - 40, c.h - 40, 16);
    SetRgb(cr, RgbOf(0xF5B841));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

// Pieces of the second edition's speech bubble: corners, edges, centre and pointers.
void PaintMask(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    // The label names the piece: L, R, T and B for the sides it touches, two of them for a corner,
    // and a side followed by P for a pointer.
    const std::string& part = s.mLabel;
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    cairo_clip(cr);
    const bool pointer = part.size() == 2 && part[1] == 'P';
    if (pointer)
    {
        cairo_save(cr);
        cairo_translate(cr, c.Cx(), c.Cy());
        // The pointer is drawn pointing down and then turned: a quarter turn makes it point left,
        // half a turn up, and a quarter back right. Width and height are not swapped, so the
        // sideways ones fit when the cel is square.
        const double turn = part[0] == 'B' ? 0 : part[0] == 'L' ? kPi / 2 : part[0] == 'T' ? kPi : -kPi / 2;
        cairo_rotate(cr, turn);
        cairo_move_to(cr, -c.w * 0.35, -c.h / 2);
        cairo_line_to(cr, 0, c.h / 2);
        cairo_line_to(cr, c.w * 0.35, -c.h / 2);
        cairo_close_path(cr);
        SetRgb(cr, Rgb{1, 1, 1});
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // The whole bubble, three cels wide and high, is drawn for each piece and moved so that the
    // wanted ninth falls on this cel; the clip drops the rest. With cels of 32, the top right
    // piece draws a bubble 96 wide starting at -64. A direction without a letter keeps the middle
    // third.
    double bx = c.x - c.w, by = c.y - c.h;
    if (part.find('L') != std::string::npos)
        bx = c.x;
    if (part.find('R') != std::string::npos)
        bx = c.x - 2 * c.w;
    if (part.find('T') != std::string::npos)
        by = c.y;
    if (part.find('B') != std::string::npos)
        by = c.y - 2 * c.h;
    // Because each piece is cut from the same outline, the lines and the rounding meet where the
    // pieces are set together.
    RoundedRect(cr, bx + 1, by + 1, 3 * c.w - 2, 3 * c.h - 2, c.w * 0.9);
    FillAndOutline(cr, Rgb{1, 1, 1}, RgbOf(0x1B1F4A), 2.5);
}

void PaintGuideRect(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    // The guide is drawn as a line of these; its middle column carries the full colour.
    const bool soft = s.mParam == 1;
    // White throughout, whatever the recipe's colour: full strength from 0.34 to 0.66 of the
    // height and weaker towards the top and bottom. Param 1 lets the edges fade to 0.1 and not
    // 0.35.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c.y, 0, c.y + c.h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, soft ? 0.1 : 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.34, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.66, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, soft ? 0.1 : 0.35);
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void PaintLetters(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const std::string& letters = s.mLabel;
    // A sheet may have more cels than the label has letters; the spare ones stay clear. A letter
    // is one char here, so the label must keep to characters that take a single byte.
    if (size_t(c.index) >= letters.size())
        return;
    const Rgb base = RgbOf(s.mColour);
    Text(cr, std::string(1, letters[size_t(c.index)]), c.Cx(), c.Cy(), c.h * 0.8, Lighter(base, 0.3), true,
         std::max(1.5, c.h * 0.05));
}

void PaintRay(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    const Rgb base = RgbOf(s.mColour);
    if (s.mParam == 1)
    {
        // Fan of rays from the centre.
        for (int i = 0; i < 12; ++i)
        {
            const double a = i * kPi / 6;
            cairo_move_to(cr, c.Cx(), c.Cy());
            cairo_arc(cr, c.Cx(), c.Cy(), c.Min() * 0.5, a, a + kPi / 14);
            cairo_close_path(cr);
            SetRgb(cr, base, 0.35);
            cairo_fill(cr);
        }
        Glow(cr, c.Cx(), c.Cy(), c.Min() * 0.4, base, 0.6);
        return;
    }
    if (s.mParam == 2)
    {
        static const uint32_t kBands[6] = {0xFF5A5A, 0xFFA030, 0xFFE27A, 0x5FD34B, 0x3FA9F5, 0x8E5BD8};
        for (int i = 0; i < 6; ++i)
        {
            // Each band is half a pixel higher than its sixth, so that neighbours overlap a little
            // and no see-through line is left between them when the height does not divide evenly.
            cairo_rectangle(cr, c.x, c.y + i * c.h / 6, c.w, c.h / 6 + 0.5);
            SetRgb(cr, RgbOf(kBands[i]), 0.85);
            cairo_fill(cr);
        }
        return;
    }
    // A beam that is white along its middle and fades to nothing at both sides. Param 3 makes it
    // upright, so there the fade runs from left to right.
    const bool vertical = s.mParam == 3;
    cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(c.x, 0, c.x + c.w, 0)
                                  : cairo_pattern_create_linear(0, c.y, 0, c.y + c.h);
    cairo_pattern_add_color_stop_rgba(p, 0, base.r, base.g, base.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, base.r, base.g, base.b, 0);
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void PaintCel(cairo_t* cr, const ImageSpec& s, const Cel& c)
{
    // Painters may leave a clip, a fill rule, line caps or dashes behind; this pair throws all of
    // that away after each cel. The current path is not part of what cairo saves, so every painter
    // has to fill, stroke or clip what it has laid, or it turns up in the next shape.
    cairo_save(cr);
    // There is no default case: a kind of paint without a case here leaves its cel clear and
    // reports nothing.
    switch (s.mPaint)
    {
    case Paint::Orb:
        if (s.mParam == 2)
        {
            // The launcher head: poses idle, firing, just fired. The board draws the cel's middle
            // 101 below the launcher's pivot, so pointing down, as a level begins, the head and
            // its barrel (the loaded ball sits in its mouth) stay in the cel's upper three
            // quarters: the stage dialog writes its text just below them, beside the launcher.
            using Head = Levels::LauncherHeadArt;
            // An index beyond the known poses uses the last one's recoil, so a strip with more
            // cels than poses does not read past the table.
            const double recoil = Head::kRecoil[std::clamp(c.index, 0, Head::kPoses - 1)];
            cairo_rectangle(cr, c.Cx() - c.w * Head::kMuzzleHalfWidth,
                            c.Cy() + c.h * (Head::kMuzzleTop + recoil), c.w * 2 * Head::kMuzzleHalfWidth,
                            c.h * Head::kMuzzleLength);
            SetRgb(cr, RgbOf(0x5A6078));
            cairo_fill(cr);
            // The head goes over the barrel and hides its upper end. Cel 1, the firing pose, is
            // the one that gets the extra light.
            Orb(cr, c.Cx(), c.Cy() - c.h * Head::kHeadRise, c.Min() * Head::kHeadRadius, RgbOf(s.mColour),
                c.index == 1 ? 0.7 : 0);
        }
        else if (s.mParam == 3)
        {
            // The evening menu's moon: its picture stands partly above the screen, so the disc
            // sits low in it, wholly in the part the menu shows.
            const double r = c.Min() * 0.29;
            // The disc's lowest point is 3 percent of the height above the picture's foot. In a
            // picture 200 square the radius is 58, the middle lies at 136 and the foot of the disc
            // at 194.
            Orb(cr, c.Cx(), c.y + c.h - r - c.h * 0.03, r, RgbOf(s.mColour), 0);
        }
        else
            Orb(cr, c.Cx(), c.Cy(), c.Min() * (s.mParam == 1 ? 0.36 : 0.46), RgbOf(s.mColour),
                s.mParam == 1 ? 0.8 : 0);
        break;
    case Paint::Peg:
        PaintPeg(cr, s, c);
        break;
    case Paint::Brick:
        PaintBrick(cr, s, c);
        break;
    // The param is a radius in pixels, while the usual one is half the shorter side. A glow in
    // pure black serves as a shadow and is drawn weaker, at 0.6.
    case Paint::Glow:
        // A param gives the radius where the glow is smaller than its picture.
        Glow(cr, c.Cx(), c.Cy(), s.mParam > 0 ? s.mParam : c.Min() * 0.5, RgbOf(s.mColour),
             s.mColour == 0 ? 0.6 : 1.0);
        break;
    case Paint::Pulse:
        PaintPulse(cr, s, c);
        break;
    case Paint::Star:
        PaintStar(cr, s, c);
        break;
    case Paint::Sparkle:
        PaintSparkle(cr, s, c);
        break;
    case Paint::Button:
        PaintButton(cr, s, c);
        break;
    case Paint::Box:
        PaintBox(cr, s, c);
        break;
    case Paint::Panel:
        PaintPanel(cr, s, c);
        break;
    case Paint::Label:
        PaintLabel(cr, s, c, s.mLabel, s.mParam == 1);
        break;
    case Paint::TextGrid:
    {
        const std::vector<std::string> words = Split(s.mLabel);
        // Each cel takes the part of the label with its own index. Cels beyond the last part get
        // an empty word, which still draws the ribbon unless the param is 2. With param 1 the odd
        // cels are the lit ones, so the label has to give plain and lit words by turns.
        const std::string word = size_t(c.index) < words.size() ? words[size_t(c.index)] : "";
        PaintLabel(cr, s, c, word, s.mParam == 1 && c.index % 2 == 1);
        break;
    }
    case Paint::Badge:
        PaintBadge(cr, s, c);
        break;
    case Paint::Scene:
        PaintScene(cr, s, c);
        break;
    case Paint::Creature:
        PaintCreature(cr, s, c);
        break;
    case Paint::Mascot:
        // Like several painters further down, this one is given a size but no position, so its
        // kind belongs to pictures of a single cel.
        PaintMenuMascot(cr, c.w, c.h, s.mParam == 1);
        break;
    case Paint::Particle:
        PaintParticle(cr, s, c);
        break;
    case Paint::Meter:
        PaintMeter(cr, s, c);
        break;
    case Paint::Disc:
        // White whatever the recipe's colour; param 1 makes it half clear.
        cairo_arc(cr, c.Cx(), c.Cy(), c.Min() * 0.5, 0, 2 * kPi);
        SetRgb(cr, Rgb{1, 1, 1}, s.mParam == 1 ? 0.5 : 1.0);
        cairo_fill(cr);
        break;
    case Paint::GuideRect:
        PaintGuideRect(cr, s, c);
        break;
    case Paint::Arrow:
        PaintArrow(cr, s, c);
        break;
    case Paint::Bubble:
        PaintBubble(cr, s, c);
        break;
    case Paint::Trophy:
        // Param 1 is not a cup but the cover for one and has its own painter. The other params,
        // the story sheets included, go to PaintTrophy.
        if (s.mParam == 1)
            PaintTrophyCover(cr, c.w, c.h);
        else
            PaintTrophy(cr, s, c);
        break;
    case Paint::Bolt:
        PaintBolt(cr, s, c);
        break;
    case Paint::Smoke:
        PaintSmoke(cr, s, c);
        break;
    case Paint::Flame:
        PaintFlame(cr, s, c);
        break;
    case Paint::Thumbs:
        PaintThumbs(cr, s, c);
        break;
    case Paint::Icons:
        PaintIcons(cr, s, c);
        break;
    case Paint::Letters:
        PaintLetters(cr, s, c);
        break;
    case Paint::Ray:
        PaintRay(cr, s, c);
        break;
    case Paint::Ghost:
        PaintGhost(cr, s, c);
        break;
    case Paint::Hat:
        PaintHat(cr, s, c);
        break;
    case Paint::Flower:
        PaintFlower(cr, s, c);
        break;
    case Paint::YinYang:
        if (s.mParam == 1)
            PaintGlowingYinYang(cr, RgbOf(s.mColour), c);
        else
            PaintYinYang(cr, c);
        break;
    case Paint::Bumper:
        PaintBumper(cr, s, c);
        break;
    case Paint::Catcher:
        PaintCatcher(cr, s, c);
        break;
    case Paint::Claw:
        PaintClaw(cr, s, c);
        break;
    case Paint::Rocket:
        PaintRocket(cr, s, c);
        break;
    case Paint::Lock:
        PaintLock(cr, s, c);
        break;
    case Paint::Coin:
        PaintCoin(cr, s, c);
        break;
    case Paint::Wheel:
        PaintWheel(cr, s, c);
        break;
    case Paint::SpinPointer:
        PaintSpinPointer(cr, s, c);
        break;
    case Paint::SpinSegment:
        PaintSpinSegment(cr, s, c);
        break;
    case Paint::Logo:
        PaintLogo(cr, s, c);
        break;
    case Paint::Frame:
        PaintFrame(cr, s, c);
        break;
    case Paint::Mask:
        PaintMask(cr, s, c);
        break;
    case Paint::Plate:
        PaintPlate(cr, s, c);
        break;
    case Paint::Interface:
        // Gets both the cel's place and its step, since these pieces can be strips of several
        // faces.
        PaintInterfacePiece(cr, s, c.x, c.y, c.w, c.h, c.index, c.count);
        break;
    case Paint::Diploma:
        PaintCertificate(cr, c.w, c.h);
        break;
    case Paint::SlideTray:
        PaintSliderBackdrop(cr, c.w, c.h, RgbOf(s.mColour));
        break;
    case Paint::SlideBar:
        PaintSliderBar(cr, c.w, c.h, RgbOf(s.mColour));
        break;
    case Paint::Placed:
        PaintPlacedCreature(cr, s.mId, c.w, c.h, s.mParam);
        break;
    case Paint::LevelMap:
        // The label is a switch here and not a text: "II" picks the other set of levels. The cel's
        // index and the number of columns are passed on so that the painter can work out which
        // level the cel shows.
        PaintLevelThumbnail(cr, c.x, c.y, c.w, c.h, s.mParam, s.mLabel == "II", c.index, s.mCols);
        break;
    case Paint::SpotlightMask:
        PaintSpotlightMask(cr, c.w, c.h);
        break;
    case Paint::TableFront:
        PaintTableFront(cr, c.w, c.h);
        break;
    case Paint::Room:
        PaintTrophyRoom(cr, c.w, c.h);
        break;
    case Paint::StarBadge:
        PaintStageBadge(cr, c.w, c.h, RgbOf(s.mColour), s.mParam);
        break;
    case Paint::ThumbRing:
        PaintThumbRing(cr, c.w, c.h, RgbOf(s.mColour));
        break;
    case Paint::ThumbTrim:
        PaintThumbCorner(cr, c.w, s.mParam);
        break;
    case Paint::ArrowBar:
        PaintArrowButton(cr, c.x, c.y, c.w, c.h, c.index == c.count - 1, s.mParam == 1, RgbOf(s.mColour));
        break;
    case Paint::TipArrow:
        PaintTipArrow(cr, s, c);
        break;
    case Paint::Edition:
        // The last cel is the pressed face, but not when it is the single one: a picture of one
        // cel shows the button at rest.
        PaintEditionButton(cr, c.x, c.y, c.w, c.h, c.index == c.count - 1 && c.count > 1, s.mParam == 1,
                           RgbOf(s.mColour), s.mLabel.c_str());
        break;
    case Paint::Hole:
        // The recipe's param is one of the HolePiece values, and a value outside that list paints
        // nothing.
        PaintHolePiece(cr, s, c.x, c.y, c.w, c.h);
        break;
    }
    cairo_restore(cr);
}

} // namespace

// Counts the fully clear columns at each side of a picture. The pixels lie row by row, width times
// height of them, with the opacity in the top byte. A picture 10 wide with paint in columns 3 to 6
// gives 3 and 3. A picture with no paint gives the whole width on both sides, so the two must not
// be subtracted from the width without a check.
ClearSides MeasureClearSides(const std::vector<uint32_t>& pixels, int width, int height)
{
    // A column counts as clear when no pixel in it has any opacity; a single faint one at the edge
    // of a glow ends the search. The indices are widened before they are multiplied, so a large
    // picture does not overflow an int.
    const auto columnClear = [&](int x)
    {
        for (int y = 0; y < height; ++y)
            if ((pixels[size_t(y) * size_t(width) + size_t(x)] >> 24) != 0)
                return false;
        return true;
    };
    ClearSides sides;
    // The test against the width comes first, which stops a wholly clear picture from being read
    // beyond its last column.
    while (sides.mLeft < width && columnClear(sides.mLeft))
        ++sides.mLeft;
    while (sides.mRight < width && columnClear(width - 1 - sides.mRight))
        ++sides.mRight;
    return sides;
}

// Paints a recipe from start to finish and returns its pixels. The picture is cut into rows times
// columns, and each cel is clipped, handed to PaintCel and released again. Both numbers must be at
// least 1, since the size is divided by them.
std::vector<uint32_t> PaintImage(const ImageSpec& spec)
{
    Canvas canvas(spec.mWidth, spec.mHeight);
    // Kept as fractions, so a width that does not divide evenly still fills the picture: 100 in 3
    // columns gives cels of 33.33, whose edges then fall between pixels.
    const double cw = double(spec.mWidth) / spec.mCols;
    const double ch = double(spec.mHeight) / spec.mRows;
    const int count = spec.mRows * spec.mCols;
    // A box's grid is where the drawing code cuts it into corners, edges and middle: it is
    // painted whole, not cel by cel.
    if (spec.mPaint == Paint::Box)
    {
        PaintCel(canvas.Cr(), spec, Cel{0, 0, double(spec.mWidth), double(spec.mHeight), 0, 1});
        return canvas.Pixels();
    }
    for (int row = 0; row < spec.mRows; ++row)
    {
        for (int col = 0; col < spec.mCols; ++col)
        {
            cairo_t* cr = canvas.Cr();
            cairo_save(cr);
            // Keeps glows and thick outlines from spilling into the next cel. A clip can only be
            // made smaller, not larger, so the save before it and the restore after it are what
            // free the canvas for the following cel.
            cairo_rectangle(cr, col * cw, row * ch, cw, ch);
            cairo_clip(cr);
            PaintCel(cr, spec, Cel{col * cw, row * ch, cw, ch, row * spec.mCols + col, count});
            cairo_restore(cr);
        }
    }
    return canvas.Pixels();
}

} // namespace Veze::Content
