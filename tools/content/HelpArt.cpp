// The help pages' pictures, one a row of a page, each chosen by the id of the row's text: the
// controls, the pegs, scoring, free balls, the duel, replays, the extras and every style shot.
#include "tools/content/HelpArt.h"

#include "game/dialogs/HelpTexts.h"
#include "game/rules/LogicMgr.h"
#include "tools/content/Canvas.h"
#include "tools/content/Creature.h"
#include "tools/content/InterfaceArt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

namespace Veze::Content
{
namespace
{

// Paints the pictures of the help pages with cairo. PaintHelpIcon turns a column and a cel row
// into a page and one of its rows, looks up the painter for that row's text id through PictureFor,
// and runs it clipped to the cel. A painter places its shapes by fractions of a Box, so the
// picture scales with the cel, while stroke widths and dash lengths stay fixed. The shared state
// is the cairo context: later shapes cover earlier ones, and pen settings left by one helper reach
// the next until the cel is restored.
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kBlue = 0x3FA9F5;
constexpr uint32_t kOrange = 0xFF8A2A;
constexpr uint32_t kPurple = 0xB45CE6;
constexpr uint32_t kGreen = 0x5FD34B;
constexpr uint32_t kGold = 0xF5B841;
constexpr uint32_t kCoral = 0xFF6F59;
constexpr uint32_t kSilver = 0xD8DCE8;
constexpr uint32_t kBucket = 0x3A7BD5;
constexpr uint32_t kTeal = 0x2EC4B6;

// A cel, with its points given as fractions of its width and height.
struct Box
{
    // The cel's top left corner and size in the surface's units, with y growing downwards as cairo
    // has it.
    double x, y, w, h;
    double X(double f) const { return x + w * f; }
    double Y(double f) const { return y + h * f; }
    // Sizes go by the shorter side, so circles stay round and fit in a cel that is not square. In
    // a cel of 120 x 80, S(0.1) is 8, while X(0.1) moves 12 to the right and Y(0.1) moves 8 down.
    double S(double f) const { return std::min(w, h) * f; }
};

using Points = std::initializer_list<std::pair<double, double>>;

// The radius is a fraction of the cel's shorter side, so the default 0.065 gives 5.2 in a cel 80
// high and at least as wide.
void Peg(cairo_t* cr, const Box& b, double fx, double fy, uint32_t colour, double r = 0.065)
{
    Orb(cr, b.X(fx), b.Y(fy), b.S(r), RgbOf(colour));
}

// A peg the ball has lit: it glows.
void LitPeg(cairo_t* cr, const Box& b, double fx, double fy, uint32_t colour, double r = 0.065)
{
    // The glow goes down first so that the peg covers its middle and only a halo shows: 2.4 times
    // the default 0.065 reaches 0.156 from the centre.
    Glow(cr, b.X(fx), b.Y(fy), b.S(r * 2.4), RgbOf(0xFFF2A0), 0.8);
    Orb(cr, b.X(fx), b.Y(fy), b.S(r), Lighter(RgbOf(colour), 0.35));
}

void BallAt(cairo_t* cr, const Box& b, double fx, double fy, double r = 0.06, uint32_t colour = kSilver)
{
    Orb(cr, b.X(fx), b.Y(fy), b.S(r), RgbOf(colour));
}

// The ball's way, dashed, with an arrow head at its end.
void Path(cairo_t* cr, const Box& b, Points points)
{
    // Needs at least two points: the arrow head takes its direction from the last two, and a
    // single point would have none before it.
    const auto* first = points.begin();
    cairo_move_to(cr, b.X(first->first), b.Y(first->second));
    for (const auto* p = first + 1; p != points.end(); ++p)
        cairo_line_to(cr, b.X(p->first), b.Y(p->second));
    // Dash lengths and line width are in surface units, not fractions, so a larger cel gets more
    // dashes rather than longer ones.
    const double dash[2] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetRgb(cr, Rgb{1, 1, 1}, 0.85);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The dash belongs to the context, not to the path. Left set, it would break up the arrow's
    // followers too: each outline stroked later in the same picture would come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    const auto* end = points.end() - 1;
    const auto* before = end - 1;
    const double ex = b.X(end->first), ey = b.Y(end->second);
    // The angle of the last stretch, with y downwards: a path that ends straight down gives pi/2,
    // and the head then points down.
    const double a = std::atan2(ey - b.Y(before->second), ex - b.X(before->first));
    const double s = b.S(0.06);
    // The tip lies 0.06 of the shorter side beyond the last point, and the two back corners lie
    // 2.5 radians (about 143 degrees) to either side of the direction, so behind that point. Leave
    // this room before a target: a path ending at 0.56 in a square cel has its tip at 0.62, just
    // above a bucket whose top is at 0.66.
    cairo_move_to(cr, ex + std::cos(a) * s, ey + std::sin(a) * s);
    cairo_line_to(cr, ex + std::cos(a + 2.5) * s, ey + std::sin(a + 2.5) * s);
    cairo_line_to(cr, ex + std::cos(a - 2.5) * s, ey + std::sin(a - 2.5) * s);
    cairo_close_path(cr);
    SetRgb(cr, Rgb{1, 1, 1}, 0.9);
    cairo_fill(cr);
}

// The free ball bucket, its open top at (fx, fy).
void Bucket(cairo_t* cr, const Box& b, double fx, double fy, double fw = 0.38, double fh = 0.16)
{
    // Width and height are fractions of the cel's own width and height, and the bottom is 72
    // percent of the top. In a 100 x 100 cel the defaults give a top of 38, a bottom of about 27.4
    // and a height of 16. The rims stand half the top's width to either side of fx, which the
    // paths that bounce off or fall in must allow for.
    const double top = b.w * fw, bottom = top * 0.72, h = b.h * fh;
    const double cx = b.X(fx), y = b.Y(fy);
    cairo_move_to(cr, cx - top / 2, y);
    cairo_line_to(cr, cx + top / 2, y);
    cairo_line_to(cr, cx + bottom / 2, y + h);
    cairo_line_to(cr, cx - bottom / 2, y + h);
    cairo_close_path(cr);
    FillAndOutline(cr, RgbOf(kBucket), RgbOf(0xBFE0FF), 2);
}

void Label(cairo_t* cr, const Box& b, const std::string& text, double fx, double fy, double size = 0.16,
           uint32_t colour = kGold)
{
    Text(cr, text, b.X(fx), b.Y(fy), b.S(size), RgbOf(colour), true, 2, b.w * 0.9);
}

// A rounded button with its caption.
void Button(cairo_t* cr, const Box& b, const std::string& text, double fx, double fy, double fw, double fh,
            uint32_t colour)
{
    // Here (fx, fy) is the button's middle, so half the size is taken off for the panel's corner.
    // The corner radius and the caption's size follow the button's height, not the cel's.
    const double w = b.w * fw, h = b.h * fh;
    Panel(cr, b.X(fx) - w / 2, b.Y(fy) - h / 2, w, h, h * 0.35, RgbOf(colour));
    Text(cr, text, b.X(fx), b.Y(fy), h * 0.42, Rgb{1, 1, 1}, true, 1.5, w * 0.85);
}

void Bolt(cairo_t* cr, const Box& b, Points points)
{
    // The same line is stroked twice, first 6 wide in yellow and then 2 wide in white, which
    // leaves a white core with yellow edges. The path is built again in each pass because
    // cairo_stroke clears it.
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto* first = points.begin();
        cairo_move_to(cr, b.X(first->first), b.Y(first->second));
        for (const auto* p = first + 1; p != points.end(); ++p)
            cairo_line_to(cr, b.X(p->first), b.Y(p->second));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        SetRgb(cr, pass == 0 ? RgbOf(0xFFE14A) : Rgb{1, 1, 1});
        cairo_set_line_width(cr, pass == 0 ? 6 : 2);
        cairo_stroke(cr);
    }
}

// A rosette with two tails and a word on it.
void Ribbon(cairo_t* cr, const Box& b, uint32_t colour, const std::string& word)
{
    const Rgb c = RgbOf(colour);
    // The tails come before the rosette, which hides their upper ends. The side mirrors each x
    // about the middle: for side 1 the points are at 0.54, 0.7, 0.63, 0.58 and 0.46, the last one
    // past the middle so that the two tails overlap. The point at 0.84, higher than its neighbours
    // at 0.9 and 0.92, cuts the notch in the tail's end.
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_move_to(cr, b.X(0.5 + side * 0.04), b.Y(0.5));
        cairo_line_to(cr, b.X(0.5 + side * 0.2), b.Y(0.9));
        cairo_line_to(cr, b.X(0.5 + side * 0.13), b.Y(0.84));
        cairo_line_to(cr, b.X(0.5 + side * 0.08), b.Y(0.92));
        cairo_line_to(cr, b.X(0.5 - side * 0.04), b.Y(0.55));
        cairo_close_path(cr);
        FillAndOutline(cr, Darker(c, 0.1), Darker(c, 0.5), 1.5);
    }
    // The inner radius is close to the outer one, 0.25 against 0.3, so sixteen points give a
    // pleated edge rather than a spiky star.
    StarPath(cr, b.X(0.5), b.Y(0.4), b.S(0.3), b.S(0.25), 16);
    FillAndOutline(cr, c, Darker(c, 0.5), 2);
    cairo_arc(cr, b.X(0.5), b.Y(0.4), b.S(0.19), 0, 2 * kPi);
    FillAndOutline(cr, Lighter(c, 0.3), Darker(c, 0.3), 1.5);
    if (!word.empty())
        Text(cr, word, b.X(0.5), b.Y(0.4), b.S(0.13), Rgb{1, 1, 1}, true, 1.5, b.S(0.34));
}

void Creature(cairo_t* cr, const Box& b, int index, double fx, double fy, double size)
{
    DrawCreature(cr, index, b.X(fx), b.Y(fy), b.S(size), 0, true);
}

// A top hat sitting on (cx, cy).
void Hat(cairo_t* cr, double cx, double cy, double s)
{
    // Unlike the helpers that take a Box, this one works in surface units, so callers convert with
    // X, Y and S first. The brim is centred on (cx, cy) and everything else scales with s: the
    // crown rises from just above the brim's middle to 0.62 s over it, and the band is painted
    // last to lie on the crown.
    Ellipse(cr, cx, cy, s * 0.55, s * 0.14);
    FillAndOutline(cr, RgbOf(0x2B2340), RgbOf(0x6F5FA0), 1.5);
    cairo_rectangle(cr, cx - s * 0.32, cy - s * 0.62, s * 0.64, s * 0.6);
    FillAndOutline(cr, RgbOf(0x2B2340), RgbOf(0x6F5FA0), 1.5);
    cairo_rectangle(cr, cx - s * 0.32, cy - s * 0.2, s * 0.64, s * 0.12);
    SetRgb(cr, RgbOf(kPurple));
    cairo_fill(cr);
}

void Pyramid(cairo_t* cr, const Box& b, double fx, double fy, double size)
{
    // (fx, fy) is the middle of the base, and the top stands one size above it. The base is 1.2
    // times the size, so a size of 0.3 reaches 0.18 to either side.
    const double cx = b.X(fx), base = b.Y(fy), s = b.S(size);
    cairo_move_to(cr, cx, base - s);
    cairo_line_to(cr, cx + s * 0.6, base);
    cairo_line_to(cr, cx - s * 0.6, base);
    cairo_close_path(cr);
    FillAndOutline(cr, RgbOf(0xE0B050), RgbOf(0x7A5A20), 2);
    // The shaded side is a second triangle over the first, sharing its top and right corner but
    // starting a little right of the middle. At 0.6 opacity the sand colour still shows through.
    cairo_move_to(cr, cx, base - s);
    cairo_line_to(cr, cx + s * 0.6, base);
    cairo_line_to(cr, cx + s * 0.1, base);
    cairo_close_path(cr);
    SetRgb(cr, RgbOf(0x9A7430), 0.6);
    cairo_fill(cr);
}

void Flipper(cairo_t* cr, const Box& b, double fx, double fy, double length, double turn)
{
    // The turn and the shift must not reach the shapes drawn after the flipper, so they are undone
    // by the restore. After the shift the origin is the flipper's middle, which is why the
    // rectangle uses plain lengths and not X and Y. With y downwards a positive turn is clockwise:
    // -0.35 radians, about 20 degrees, lifts the right end.
    cairo_save(cr);
    cairo_translate(cr, b.X(fx), b.Y(fy));
    cairo_rotate(cr, turn);
    RoundedRect(cr, -b.w * length / 2, -b.S(0.045), b.w * length, b.S(0.09), b.S(0.045));
    FillAndOutline(cr, RgbOf(kTeal), RgbOf(0xC8FFF8), 2);
    cairo_restore(cr);
}

// A ball on fire: flames trail up behind it.
void Fireball(cairo_t* cr, const Box& b, double fx, double fy)
{
    // Counts down so that the largest and highest flame lies at the back: i = 3 gives radius 0.14
    // at 0.15 above the ball, i = 1 a yellow one of radius 0.08 at 0.05 above. The ball is painted
    // over them all.
    for (int i = 3; i >= 1; --i)
        Glow(cr, b.X(fx), b.Y(fy - 0.05 * i), b.S(0.05 + 0.03 * i), RgbOf(i == 1 ? 0xFFD040 : 0xFF6020), 0.9);
    BallAt(cr, b, fx, fy, 0.06, 0xFFB040);
}

// The instant replay's button: a film camera.
void Camera(cairo_t* cr, const Box& b)
{
    RoundedRect(cr, b.X(0.2), b.Y(0.36), b.w * 0.46, b.h * 0.34, b.S(0.05));
    FillAndOutline(cr, RgbOf(0x4A4F6A), RgbOf(0xC8CCE0), 2);
    cairo_move_to(cr, b.X(0.66), b.Y(0.46));
    cairo_line_to(cr, b.X(0.82), b.Y(0.38));
    cairo_line_to(cr, b.X(0.82), b.Y(0.68));
    cairo_line_to(cr, b.X(0.66), b.Y(0.6));
    cairo_close_path(cr);
    FillAndOutline(cr, RgbOf(0x4A4F6A), RgbOf(0xC8CCE0), 2);
    // The two reels stand at 0.3 and 0.52 of the width. In a square cel their lower edge is at
    // 0.26 + 0.1 = 0.36, just where the camera's body begins.
    for (int i = 0; i < 2; ++i)
    {
        cairo_arc(cr, b.X(0.3 + 0.22 * i), b.Y(0.26), b.S(0.1), 0, 2 * kPi);
        FillAndOutline(cr, RgbOf(0x2C3048), RgbOf(0xC8CCE0), 2);
    }
    Orb(cr, b.X(0.74), b.Y(0.53), b.S(0.05), RgbOf(kCoral));
    Label(cr, b, "REPLAY", 0.5, 0.84, 0.13, 0xFFFFFF);
}

// A saved replay: a strip of film running into a folder.
void SavedFilm(cairo_t* cr, const Box& b)
{
    RoundedRect(cr, b.X(0.14), b.Y(0.42), b.w * 0.72, b.h * 0.42, b.S(0.05));
    FillAndOutline(cr, RgbOf(0xD9A441), RgbOf(0x7A5A20), 2);
    // Painted after the folder, so the film's lower end, from 0.42 to 0.5 of the height, lies in
    // front of it.
    cairo_rectangle(cr, b.X(0.24), b.Y(0.14), b.w * 0.52, b.h * 0.36);
    FillAndOutline(cr, RgbOf(0x2C3048), RgbOf(0xC8CCE0), 2);
    for (int i = 0; i < 5; ++i)
        for (int side = 0; side < 2; ++side)
        {
            // Holes along the film's upper and lower edges, the last of the five ending at 0.70,
            // inside the film's right edge at 0.76.
            cairo_rectangle(cr, b.X(0.27 + 0.095 * i), b.Y(side == 0 ? 0.16 : 0.44), b.w * 0.05, b.h * 0.04);
            SetRgb(cr, Rgb{1, 1, 1}, 0.8);
            cairo_fill(cr);
        }
    cairo_rectangle(cr, b.X(0.33), b.Y(0.23), b.w * 0.34, b.h * 0.18);
    SetRgb(cr, RgbOf(kBlue));
    cairo_fill(cr);
    Label(cr, b, "SAVE", 0.5, 0.66, 0.15, 0xFFFFFF);
}

void Gear(cairo_t* cr, const Box& b, double fx, double fy, double r)
{
    StarPath(cr, b.X(fx), b.Y(fy), b.S(r), b.S(r * 0.78), 10);
    FillAndOutline(cr, RgbOf(0x9AA3C0), RgbOf(0x3A405A), 2);
    cairo_arc(cr, b.X(fx), b.Y(fy), b.S(r * 0.32), 0, 2 * kPi);
    SetRgb(cr, RgbOf(0x2A2F5A));
    cairo_fill(cr);
}

// The fever meter's column, lit to the third of its marks.
void FeverMeter(cairo_t* cr, const Box& b)
{
    RoundedRect(cr, b.X(0.2), b.Y(0.08), b.w * 0.22, b.h * 0.84, b.S(0.06));
    FillAndOutline(cr, RgbOf(0x1C1A30), RgbOf(0x8088B0), 2);
    // Counts from the bottom: segment 0 is at 0.84 and segment 9 at 0.165. Segments 0 to 2 are
    // orange, 3 to 5 yellow and the others unlit.
    for (int i = 0; i < 10; ++i)
    {
        const bool lit = i < 6;
        cairo_rectangle(cr, b.X(0.24), b.Y(0.84 - 0.075 * i), b.w * 0.14, b.h * 0.055);
        SetRgb(cr, lit ? RgbOf(i < 3 ? kOrange : 0xFFC040) : RgbOf(0x3A3550));
        cairo_fill(cr);
    }
    // The multipliers are read from the game's own table, so the picture follows the rules when it
    // is painted again. Labels climb by 0.2 from 0.8, which gives room for four; a fifth would be
    // placed at 0.0, on the cel's top edge.
    for (int i = 0; i < int(std::size(kScoreMultSteps)); ++i)
        Label(cr, b, "x" + std::to_string(kScoreMultSteps[i].mMult), 0.66, 0.8 - 0.2 * i, 0.14,
              i < 2 ? kGold : 0x8088B0);
}

// The ball tube of the board, empty: no ball is left.
void EmptyTube(cairo_t* cr, const Box& b, double fx)
{
    RoundedRect(cr, b.X(fx) - b.w * 0.1, b.Y(0.14), b.w * 0.2, b.h * 0.7, b.S(0.08));
    FillAndOutline(cr, RgbOf(0x1C1A30), RgbOf(0x8088B0), 2);
    Label(cr, b, "0", fx, 0.5, 0.2, 0x8088B0);
}

// A crossed-out thing: two red strokes over the rectangle.
void CrossOut(cairo_t* cr, const Box& b, double fx, double fy, double r)
{
    // Both strokes go into one path, and the reach is taken from the shorter side in both
    // directions, so they cross at right angles whatever the cel's shape.
    cairo_move_to(cr, b.X(fx) - b.S(r), b.Y(fy) - b.S(r));
    cairo_line_to(cr, b.X(fx) + b.S(r), b.Y(fy) + b.S(r));
    cairo_move_to(cr, b.X(fx) + b.S(r), b.Y(fy) - b.S(r));
    cairo_line_to(cr, b.X(fx) - b.S(r), b.Y(fy) + b.S(r));
    SetRgb(cr, RgbOf(0xE83A3A));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The cap outlives the stroke, so it is set back to cairo's default for what the same picture
    // draws next, such as the star beside the crossed-out bucket.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void StyleStar(cairo_t* cr, const Box& b, double fx, double fy, double r)
{
    Glow(cr, b.X(fx), b.Y(fy), b.S(r * 1.6), RgbOf(0xFFF2A0), 0.6);
    StarPath(cr, b.X(fx), b.Y(fy), b.S(r), b.S(r * 0.45), 5);
    FillAndOutline(cr, RgbOf(kGold), RgbOf(0x8A5A10), 2);
}

// A wall along the cel's left side.
void Wall(cairo_t* cr, const Box& b)
{
    cairo_rectangle(cr, b.X(0.06), b.Y(0.06), b.w * 0.08, b.h * 0.88);
    FillAndOutline(cr, RgbOf(0x6A7090), RgbOf(0xC8CCE0), 2);
}

// A row of blue pegs, with orange ones where the mask's bits are set.
void PegRow(cairo_t* cr, const Box& b, double fy, int count, unsigned orange)
{
    // Needs a count of at least 2, since the spacing divides by count - 1, and no more pegs than
    // the mask has bits. The lowest bit is the leftmost peg: 0b01010 with five pegs makes the
    // second and fourth orange. The row runs from 0.12 to 0.88 whatever the count.
    for (int i = 0; i < count; ++i)
        Peg(cr, b, 0.12 + 0.76 * i / (count - 1), fy, (orange >> i) & 1 ? kOrange : kBlue, 0.05);
}

// The pictures, each for the row whose text has the id.
using Painter = void (*)(cairo_t*, const Box&);
// Ties the id of a row's text to its painter. The painter is a plain function pointer, so the
// lambdas in the table can capture nothing and must draw from the context and the Box alone.
struct HelpPicture
{
    int mTextId;
    Painter mPaint;
};

// Searched from the top by id, so the order of the entries is free, but of two with the same id
// the later one would never be drawn.
const HelpPicture kPictures[] = {
    // The controls.
    {174,
     [](cairo_t* cr, const Box& b)
     {
         BallAt(cr, b, 0.3, 0.2);
         Path(cr, b, {{0.3, 0.28}, {0.42, 0.48}, {0.52, 0.58}});
         Button(cr, b, "FIRE", 0.62, 0.76, 0.56, 0.26, kCoral);
     }},
    {173,
     [](cairo_t* cr, const Box& b)
     {
         Button(cr, b, ">>", 0.5, 0.34, 0.5, 0.3, kBlue);
         // The balls grow from 0.05 to 0.07 towards the right, the way the arrow under them
         // points.
         for (int i = 0; i < 3; ++i)
             BallAt(cr, b, 0.26 + 0.2 * i, 0.72, 0.05 + 0.01 * i);
         Path(cr, b, {{0.2, 0.86}, {0.5, 0.86}, {0.8, 0.86}});
     }},
    {622,
     [](cairo_t* cr, const Box& b)
     {
         RoundedRect(cr, b.X(0.36), b.Y(0.1), b.w * 0.28, b.h * 0.8, b.S(0.1));
         FillAndOutline(cr, RgbOf(0x8088B0), RgbOf(0x2A2F5A), 2);
         for (int i = 0; i < 9; ++i)
         {
             cairo_rectangle(cr, b.X(0.39), b.Y(0.16 + 0.08 * i), b.w * 0.22, b.h * 0.03);
             SetRgb(cr, RgbOf(0x3A405A));
             cairo_fill(cr);
         }
         // The right arrow runs upwards, from 0.6 to 0.28, and the left one downwards, from 0.4 to
         // 0.72: the two ways to turn the ridged wheel between them.
         Path(cr, b, {{0.78, 0.6}, {0.8, 0.45}, {0.78, 0.28}});
         Path(cr, b, {{0.22, 0.4}, {0.2, 0.55}, {0.22, 0.72}});
     }},
    {175,
     [](cairo_t* cr, const Box& b)
     {
         for (int i = 0; i < 5; ++i)
             Peg(cr, b, 0.14 + 0.16 * i, 0.3 + 0.08 * (i % 2), i == 2 ? kOrange : kBlue, 0.045);
         Lens(cr, b.X(0.55), b.Y(0.6), b.S(0.22), 1.4, 8, RgbOf(kOrange));
     }},
    // The pegs.
    {177, [](cairo_t* cr, const Box& b) { PaintPegsHelpIcon(cr, 0, b.x, b.y, b.w, b.h); }},
    {178, [](cairo_t* cr, const Box& b) { PaintPegsHelpIcon(cr, 1, b.x, b.y, b.w, b.h); }},
    {179, [](cairo_t* cr, const Box& b) { PaintPegsHelpIcon(cr, 2, b.x, b.y, b.w, b.h); }},
    {180, [](cairo_t* cr, const Box& b) { PaintPegsHelpIcon(cr, 3, b.x, b.y, b.w, b.h); }},
    // Scoring.
    {182,
     [](cairo_t* cr, const Box& b)
     {
         LitPeg(cr, b, 0.2, 0.34, kBlue);
         LitPeg(cr, b, 0.5, 0.26, kOrange);
         LitPeg(cr, b, 0.8, 0.34, kBlue);
         Path(cr, b, {{0.2, 0.12}, {0.35, 0.3}, {0.65, 0.3}, {0.8, 0.5}});
         Label(cr, b, "x 3", 0.5, 0.74, 0.22);
     }},
    {183, [](cairo_t* cr, const Box& b) { FeverMeter(cr, b); }},
    {184,
     [](cairo_t* cr, const Box& b)
     {
         StyleStar(cr, b, 0.5, 0.38, 0.24);
         Label(cr, b, "+STYLE", 0.5, 0.8, 0.16);
     }},
    {185,
     [](cairo_t* cr, const Box& b)
     {
         // The finale's buckets along the bottom, the ball falling into the middle one.
         for (int i = 0; i < 5; ++i)
         {
             // The third bucket spans 0.42 to 0.58 of the width, so its middle is at 0.5, right
             // under the falling ball.
             cairo_rectangle(cr, b.X(0.06 + 0.18 * i), b.Y(0.54), b.w * 0.16, b.h * 0.24);
             FillAndOutline(cr, RgbOf(i == 2 ? kGold : kBucket), RgbOf(0xBFE0FF), 1.5);
         }
         BallAt(cr, b, 0.5, 0.14);
         Path(cr, b, {{0.5, 0.22}, {0.5, 0.48}});
         Label(cr, b, "BONUS", 0.5, 0.9, 0.14);
     }},
    // Free balls.
    {187,
     [](cairo_t* cr, const Box& b)
     {
         BallAt(cr, b, 0.5, 0.18);
         Path(cr, b, {{0.5, 0.26}, {0.5, 0.56}});
         Bucket(cr, b, 0.5, 0.66, 0.5, 0.2);
     }},
    {188,
     [](cairo_t* cr, const Box& b)
     {
         // Taken from the game's first threshold and shown in thousands, so a threshold of 25000,
         // for example, would read 25K.
         Label(cr, b, std::to_string(kExtraBallThresholds[0] / 1000) + "K", 0.5, 0.36, 0.28);
         BallAt(cr, b, 0.5, 0.74, 0.09);
         Label(cr, b, "+1", 0.72, 0.66, 0.14, 0xFFFFFF);
     }},
    {189,
     [](cairo_t* cr, const Box& b)
     {
         Orb(cr, b.X(0.5), b.Y(0.5), b.S(0.22), RgbOf(kGold));
         Label(cr, b, "?", 0.5, 0.5, 0.24, 0x8A5A10);
         // With y downwards negative angles lie above the centre, so the arc runs from the left,
         // over the top of the coin, to its upper right.
         cairo_arc(cr, b.X(0.5), b.Y(0.5), b.S(0.36), -kPi * 0.9, -kPi * 0.3);
         SetRgb(cr, Rgb{1, 1, 1}, 0.8);
         cairo_set_line_width(cr, 3);
         cairo_stroke(cr);
     }},
    {190,
     [](cairo_t* cr, const Box& b)
     {
         BallAt(cr, b, 0.28, 0.4, 0.12);
         CrossOut(cr, b, 0.28, 0.4, 0.13);
         StyleStar(cr, b, 0.72, 0.4, 0.18);
         Label(cr, b, "DUEL", 0.5, 0.8, 0.16, 0xFFFFFF);
     }},
    // The duel.
    {197,
     [](cairo_t* cr, const Box& b)
     {
         Creature(cr, b, 0, 0.28, 0.46, 0.36);
         Creature(cr, b, 1, 0.72, 0.46, 0.36);
         Label(cr, b, "VS", 0.5, 0.82, 0.16);
     }},
    {198,
     [](cairo_t* cr, const Box& b)
     {
         Peg(cr, b, 0.3, 0.36, kOrange, 0.11);
         Path(cr, b, {{0.62, 0.1}, {0.58, 0.4}, {0.64, 0.62}});
         // The percentage comes from the rules: a penalty of 25 would read -25%.
         Label(cr, b, "-" + std::to_string(kMissedGoalPenaltyPercent) + "%", 0.5, 0.8, 0.2, 0xFF5A5A);
     }},
    {199,
     [](cairo_t* cr, const Box& b)
     {
         Bucket(cr, b, 0.3, 0.62, 0.4, 0.18);
         BallAt(cr, b, 0.3, 0.42);
         CrossOut(cr, b, 0.3, 0.6, 0.16);
         StyleStar(cr, b, 0.74, 0.5, 0.16);
         Label(cr, b, "+", 0.74, 0.22, 0.2);
     }},
    {200,
     [](cairo_t* cr, const Box& b)
     {
         LitPeg(cr, b, 0.32, 0.42, kOrange, 0.12);
         EmptyTube(cr, b, 0.76);
         Label(cr, b, "END", 0.32, 0.8, 0.16, 0xFFFFFF);
     }},
    // Replays.
    {202, [](cairo_t* cr, const Box& b) { Camera(cr, b); }},
    {203, [](cairo_t* cr, const Box& b) { SavedFilm(cr, b); }},
    // The extras.
    {206,
     [](cairo_t* cr, const Box& b)
     {
         Creature(cr, b, 3, 0.22, 0.52, 0.3);
         Creature(cr, b, 5, 0.78, 0.52, 0.3);
         // The middle character is painted last and larger, so it stands in front wherever it
         // meets its neighbours.
         Creature(cr, b, 2, 0.5, 0.44, 0.36);
     }},
    {207, [](cairo_t* cr, const Box& b) { Ribbon(cr, b, 0x3F7FE0, ""); }},
    {623, [](cairo_t* cr, const Box& b) { Ribbon(cr, b, 0xE0A020, "ACE"); }},
    {209,
     [](cairo_t* cr, const Box& b)
     {
         Gear(cr, b, 0.3, 0.36, 0.2);
         Peg(cr, b, 0.66, 0.3, kOrange, 0.09);
         Label(cr, b, "!", 0.66, 0.3, 0.12, 0xFFFFFF);
         Peg(cr, b, 0.72, 0.62, kGreen, 0.09);
         Label(cr, b, "*", 0.72, 0.63, 0.14, 0xFFFFFF);
         Label(cr, b, "OPTIONS", 0.5, 0.86, 0.12, 0xFFFFFF);
     }},
    // Style shots.
    {624,
     [](cairo_t* cr, const Box& b)
     {
         LitPeg(cr, b, 0.3, 0.3, kBlue);
         Path(cr, b, {{0.16, 0.08}, {0.26, 0.24}, {0.5, 0.4}, {0.6, 0.6}});
         Bucket(cr, b, 0.6, 0.7, 0.44, 0.18);
     }},
    {627,
     [](cairo_t* cr, const Box& b)
     {
         LitPeg(cr, b, 0.16, 0.5, kOrange);
         LitPeg(cr, b, 0.62, 0.5, kOrange);
         // Starts at the first peg, and since the path is painted after the pegs, its arrow head
         // lies visibly on the second one.
         Path(cr, b, {{0.16, 0.44}, {0.3, 0.26}, {0.48, 0.26}, {0.6, 0.44}});
     }},
    {630,
     [](cairo_t* cr, const Box& b)
     {
         LitPeg(cr, b, 0.12, 0.56, kOrange, 0.055);
         LitPeg(cr, b, 0.48, 0.56, kGreen, 0.055);
         LitPeg(cr, b, 0.86, 0.56, kOrange, 0.055);
         // One path through all three pegs rather than two, so that a single arrow head stands at
         // the last peg.
         Path(cr, b,
              {{0.12, 0.5}, {0.22, 0.3}, {0.38, 0.3}, {0.47, 0.5}, {0.58, 0.3}, {0.76, 0.3}, {0.85, 0.5}});
     }},
    {633,
     [](cairo_t* cr, const Box& b)
     {
         LitPeg(cr, b, 0.1, 0.56, kPurple, 0.055);
         LitPeg(cr, b, 0.9, 0.56, kOrange, 0.055);
         // The pegs are 0.8 of the width apart, against 0.46 in the picture of row 627, and the
         // arc rises higher: the distance is what tells the two shots apart.
         Path(cr, b, {{0.1, 0.5}, {0.26, 0.18}, {0.74, 0.18}, {0.89, 0.5}});
     }},
    {636,
     [](cairo_t* cr, const Box& b)
     {
         for (int i = 0; i < 6; ++i)
             LitPeg(cr, b, 0.12 + 0.14 * i, 0.3 + 0.08 * i, kBlue, 0.045);
         // The last lit peg is at (0.82, 0.7), so the ball, painted after it, partly covers it and
         // seems to roll off the end of the line.
         BallAt(cr, b, 0.86, 0.7, 0.06);
         // Three short strokes behind the ball show its speed. They are gathered in one path and
         // stroked once.
         for (int i = 0; i < 3; ++i)
         {
             cairo_move_to(cr, b.X(0.56), b.Y(0.62 + 0.06 * i));
             cairo_line_to(cr, b.X(0.76), b.Y(0.66 + 0.06 * i));
         }
         SetRgb(cr, Rgb{1, 1, 1}, 0.7);
         cairo_set_line_width(cr, 2);
         cairo_stroke(cr);
     }},
    {639,
     [](cairo_t* cr, const Box& b)
     {
         Wall(cr, b);
         // The wall's right edge is at 0.14, so the turn at 0.16 stops just short of it and the
         // dashes stay clear of the wall.
         Path(cr, b, {{0.6, 0.12}, {0.16, 0.42}, {0.62, 0.66}});
         LitPeg(cr, b, 0.72, 0.7, kOrange);
     }},
    {642,
     [](cairo_t* cr, const Box& b)
     {
         Bucket(cr, b, 0.3, 0.7, 0.4, 0.18);
         // The path dips to 0.66, just above the bucket's top at 0.7, and goes on to the orange
         // peg without falling in.
         Path(cr, b, {{0.12, 0.3}, {0.2, 0.66}, {0.5, 0.3}, {0.68, 0.3}});
         LitPeg(cr, b, 0.78, 0.3, kOrange, 0.08);
         Label(cr, b, "FEVER", 0.72, 0.12, 0.12);
     }},
    {645,
     [](cairo_t* cr, const Box& b)
     {
         Bucket(cr, b, 0.64, 0.7, 0.44, 0.18);
         // The bucket's left rim is at 0.64 - 0.22 = 0.42, so the turn at (0.4, 0.68) reads as a
         // bounce off the rim before the ball drops into the opening.
         Path(cr, b, {{0.2, 0.2}, {0.4, 0.68}, {0.5, 0.34}, {0.64, 0.62}});
     }},
    {648,
     [](cairo_t* cr, const Box& b)
     {
         // Centres the row for any count: three catches would stand at 0.34, 0.5 and 0.66. The
         // division is by 2.0 because a whole-number one would push an even count half a step off
         // the middle.
         for (int i = 0; i < kMadSkillzCatches; ++i)
             BallAt(cr, b, 0.5 + 0.16 * (i - (kMadSkillzCatches - 1) / 2.0), 0.2, 0.05);
         Bucket(cr, b, 0.5, 0.46, 0.5, 0.2);
         Label(cr, b, "x" + std::to_string(kMadSkillzCatches), 0.5, 0.84, 0.2);
     }},
    {651,
     [](cairo_t* cr, const Box& b)
     {
         // Two rows of balls, as many as the catches in a row.
         const int perRow = (kCrazyMadSkillzCatches + 1) / 2;
         // The upper row takes the odd ball. Five catches, for example, would give three in a row
         // at 0.26, 0.5 and 0.74, then two below at 0.26 and 0.5. The step shrinks as the row
         // grows, so the balls stay inside the cel.
         for (int i = 0; i < kCrazyMadSkillzCatches; ++i)
             BallAt(cr, b, 0.5 + 0.72 / perRow * (i % perRow - (perRow - 1) / 2.0),
                    0.14 + 0.14 * (i / perRow), 0.045);
         Bucket(cr, b, 0.5, 0.5, 0.5, 0.18);
         Label(cr, b, "x" + std::to_string(kCrazyMadSkillzCatches), 0.5, 0.84, 0.2);
     }},
    {654,
     [](cairo_t* cr, const Box& b)
     {
         PegRow(cr, b, 0.2, 5, 0b01010);
         for (int i = 0; i < 4; ++i)
             LitPeg(cr, b, 0.2 + 0.2 * i, 0.48 + 0.1 * (i % 2), kOrange, 0.055);
         BallAt(cr, b, 0.5, 0.82, 0.05);
     }},
    {657,
     [](cairo_t* cr, const Box& b)
     {
         // Eight four-pointed sparkles, 45 degrees apart, on an oval round the label: the first at
         // the right (0.82, 0.42), the third at the bottom (0.5, 0.72).
         for (int i = 0; i < 8; ++i)
         {
             const double a = i * kPi / 4;
             StarPath(cr, b.X(0.5 + 0.32 * std::cos(a)), b.Y(0.42 + 0.3 * std::sin(a)), b.S(0.05), b.S(0.02),
                      4);
             SetRgb(cr, RgbOf(0xBFEFFF));
             cairo_fill(cr);
         }
         Label(cr, b, "100%", 0.5, 0.42, 0.15, 0xBFEFFF);
         Label(cr, b, "CLEAR", 0.5, 0.84, 0.14);
     }},
    {660,
     [](cairo_t* cr, const Box& b)
     {
         // The ball comes down onto the green peg and bounces on, and the one more ball the power
         // gives springs up out of the peg: two balls on the board.
         LitPeg(cr, b, 0.56, 0.4, kGreen, 0.07);
         Path(cr, b, {{0.84, 0.06}, {0.62, 0.32}});
         Path(cr, b, {{0.62, 0.46}, {0.74, 0.58}, {0.8, 0.72}});
         Path(cr, b, {{0.52, 0.32}, {0.42, 0.14}, {0.3, 0.2}, {0.22, 0.66}});
         // The balls come after the paths and cover the arrow tips, which run on 0.06 past the
         // paths' last points.
         BallAt(cr, b, 0.82, 0.8, 0.06);
         BallAt(cr, b, 0.2, 0.76, 0.06);
         Label(cr, b, "+1", 0.2, 0.93, 0.13, 0xFFFFFF);
     }},
    {663,
     [](cairo_t* cr, const Box& b)
     {
         Path(cr, b, {{0.2, 0.12}, {0.4, 0.56}});
         Path(cr, b, {{0.8, 0.12}, {0.6, 0.56}});
         // With radius 0.05 and centres 0.12 of the width apart, the two balls sit side by side in
         // a square cel with a narrow gap, both over the bucket's opening.
         BallAt(cr, b, 0.44, 0.6, 0.05);
         BallAt(cr, b, 0.56, 0.6, 0.05);
         Bucket(cr, b, 0.5, 0.68, 0.5, 0.2);
     }},
    {666,
     [](cairo_t* cr, const Box& b)
     {
         Flipper(cr, b, 0.36, 0.74, 0.44, -0.35);
         Path(cr, b, {{0.26, 0.2}, {0.36, 0.64}, {0.66, 0.3}});
         LitPeg(cr, b, 0.74, 0.24, kBlue);
         Label(cr, b, "x" + std::to_string(kFlipperManiacTouches), 0.82, 0.76, 0.16);
     }},
    {669,
     [](cairo_t* cr, const Box& b)
     {
         PegRow(cr, b, 0.7, 5, 0b00100);
         // The two later bolts start at corners of this one, (0.56, 0.4) and (0.38, 0.32), so they
         // look like its branches. All three end at 0.7, the height of the row of pegs.
         Bolt(cr, b, {{0.5, 0.06}, {0.38, 0.32}, {0.56, 0.4}, {0.3, 0.7}});
         Bolt(cr, b, {{0.56, 0.4}, {0.7, 0.52}, {0.88, 0.7}});
         Bolt(cr, b, {{0.38, 0.32}, {0.2, 0.5}, {0.12, 0.7}});
     }},
    {672,
     [](cairo_t* cr, const Box& b)
     {
         // In a square cel each pyramid reaches 0.18 from its middle, so both go 0.02 past the
         // cel's sides, where PaintHelpIcon's clip cuts them off.
         Pyramid(cr, b, 0.16, 0.86, 0.3);
         Pyramid(cr, b, 0.84, 0.86, 0.3);
         BallAt(cr, b, 0.5, 0.16);
         Path(cr, b, {{0.5, 0.24}, {0.5, 0.6}});
         Bucket(cr, b, 0.5, 0.68, 0.36, 0.18);
     }},
    {675,
     [](cairo_t* cr, const Box& b)
     {
         Pyramid(cr, b, 0.22, 0.62, 0.3);
         Path(cr, b, {{0.1, 0.1}, {0.2, 0.36}, {0.5, 0.4}, {0.66, 0.62}});
         Bucket(cr, b, 0.68, 0.7, 0.4, 0.18);
     }},
    {678,
     [](cairo_t* cr, const Box& b)
     {
         BallAt(cr, b, 0.5, 0.34, 0.1);
         // Painted after the ball: in a square cel the ball's top is at 0.24 and the brim at 0.26,
         // so the hat sits over the top of its head.
         Hat(cr, b.X(0.5), b.Y(0.26), b.S(0.24));
         Path(cr, b, {{0.5, 0.46}, {0.5, 0.62}});
         Bucket(cr, b, 0.5, 0.68, 0.46, 0.2);
     }},
    {681,
     [](cairo_t* cr, const Box& b)
     {
         Bucket(cr, b, 0.56, 0.7, 0.46, 0.18);
         // The plate lies just above the bucket and spans 0.4 to 0.72, while the bucket's right
         // rim is at 0.79. The path therefore bounces at 0.5 on the plate and comes down at 0.76,
         // through the gap left beside it.
         RoundedRect(cr, b.X(0.4), b.Y(0.62), b.w * 0.32, b.h * 0.05, b.S(0.02));
         FillAndOutline(cr, RgbOf(0xE8833A), RgbOf(0xFFD9A0), 1.5);
         Path(cr, b, {{0.2, 0.24}, {0.5, 0.6}, {0.88, 0.28}, {0.76, 0.68}});
         Fireball(cr, b, 0.2, 0.22);
     }},
};

// Gives null for an id without a picture. The result points into the constant table, so it stays
// valid and nobody frees it.
const HelpPicture* PictureFor(int textId)
{
    for (const HelpPicture& picture : kPictures)
        if (picture.mTextId == textId)
            return &picture;
    return nullptr;
}

} // namespace

// Uses the same search as PaintHelpIcon, so a text id reported here is one that the painter can
// draw.
bool HasHelpPicture(int textId)
{
    return PictureFor(textId) != nullptr;
}

// Draws one cel with its corner at (x, y). The cel's row need not be the page's row: the page's
// rows are tried in turn until HelpIconCelRow gives the wanted one. Nothing is painted if none
// does, or if the row found has no picture.
void PaintHelpIcon(cairo_t* cr, int column, int celRow, double x, double y, double w, double h)
{
    const int page = HelpIconColumnPage(column);
    for (int row = 0; row < HelpIconRowCount(page); ++row)
    {
        if (HelpIconCelRow(page, row) != celRow)
            continue;
        if (const HelpPicture* picture = PictureFor(HelpRowTextId(page, row)))
        {
            // The clip keeps shapes that reach past the cel out of whatever lies beside it. The
            // restore lifts the clip again and also takes back the line widths, joins and colours
            // the painter left set, so each cel starts with the caller's settings.
            cairo_save(cr);
            cairo_rectangle(cr, x, y, w, h);
            cairo_clip(cr);
            picture->mPaint(cr, Box{x, y, w, h});
            cairo_restore(cr);
        }
        // The first row that matches settles the cel, even when it has no picture, and later rows
        // are not tried.
        return;
    }
}

} // namespace Veze::Content
