// Canvas and shape helpers over cairo; text through cairo's FreeType backend on the DejaVu files,
// so no font lookup of the machine changes the pictures.
#include "tools/content/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace Veze::Content
{
namespace
{

constexpr double kPi = 3.14159265358979323846;

// One FreeType face per file for the life of the program; cairo keeps its font faces too.
cairo_font_face_t* FaceFor(const std::string& file)
{
    // Both statics outlive the calls, so FreeType starts at the first text drawn and each font
    // file is opened once.
    static FT_Library library = nullptr;
    static std::map<std::string, cairo_font_face_t*> faces;
    if (library == nullptr && FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType cannot start");
    auto found = faces.find(file);
    if (found != faces.end())
        return found->second;
    // A file that cannot be read throws before anything is cached, so a later call tries it again.
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot read the font " + file);
    // Cairo uses the FreeType face without owning it. The face must therefore stay open as long as
    // the cairo face is in use, which is why nothing here closes it.
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    faces[file] = cairoFace;
    return cairoFace;
}

} // namespace

// Reads 0xRRGGBB and ignores the top byte: 0x6A4A38 gives 106, 74 and 56 over 255, about 0.42,
// 0.29 and 0.22. The pixel words of Canvas::Pixels are ordered differently, with red in the lowest
// byte.
Rgb RgbOf(uint32_t packed)
{
    return {((packed >> 16) & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0, (packed & 0xFF) / 255.0};
}

// A t of 0 gives a and 1 gives b. It is not clamped, so a t outside that range can leave 0..1.
Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Moves each channel the share t of its way to white: 0.5 with t = 0.3 becomes 0.65.
Rgb Lighter(const Rgb& c, double t)
{
    return Mix(c, Rgb{1, 1, 1}, t);
}

// The counterpart towards black, which scales each channel by 1 - t: 0.5 with t = 0.3 becomes
// 0.35.
Rgb Darker(const Rgb& c, double t)
{
    return Mix(c, Rgb{0, 0, 0}, t);
}

// The returned path is also FaceFor's cache key, so each combination of bold and mono gets its own
// face.
std::string FontFile(bool bold, bool mono)
{
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    if (mono)
        return dir + (bold ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf");
    return dir + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

// The context is created from the surface, so the class must declare mSurface before mCr: members
// are initialised in the order of declaration, not of this list.
Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), mCr(cairo_create(mSurface))
{
    // Cairo reports a failed surface through its status and not through a null pointer, so the
    // size is only known to be usable after this test.
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a picture of " + std::to_string(width) + " x " +
                                 std::to_string(height));
    cairo_set_antialias(mCr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

// Copies the picture out as straight RGBA without row padding, undoing cairo's premultiplied
// colours. PictureSurface goes the other way.
std::vector<uint32_t> Canvas::Pixels() const
{
    // Drawing may still be pending inside cairo; the flush brings the memory up to date before it
    // is read.
    cairo_surface_flush(mSurface);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    // Cairo may pad its rows, so they are stepped by the stride in bytes and not by the width.
    const int stride = cairo_image_surface_get_stride(mSurface);
    std::vector<uint32_t> out(size_t(mWidth) * size_t(mHeight));
    for (int y = 0; y < mHeight; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < mWidth; ++x)
        {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // At alpha 255 the stored colour is already the straight one, and at alpha 0 a
            // division is impossible, so both are taken as they are.
            if (a != 0 && a != 255)
            {
                // Adding half of alpha rounds to the nearest value: a stored red of 64 at alpha
                // 128 gives (16320 + 64) / 128 = 128. The limit of 255 matters only if a channel
                // is larger than its alpha.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            // Bytes in memory: red, green, blue, alpha.
            out[size_t(y) * size_t(mWidth) + size_t(x)] = r | g << 8 | b << 16 | a << 24;
        }
    }
    return out;
}

// Makes a cairo surface from straight RGBA pixels, which must number at least width * height. The
// caller owns the surface and has to destroy it.
cairo_surface_t* PictureSurface(const std::vector<uint32_t>& pixels, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // A failed surface is returned as it is, not as null, so the caller has to check its status.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x)
        {
            // Cairo's pixels are premultiplied, alpha in the top byte.
            const uint32_t v = pixels[size_t(y) * size_t(width) + size_t(x)];
            const uint32_t a = v >> 24;
            // The division rounds down, which keeps a channel from exceeding its alpha, as
            // premultiplied pixels require. Red 200 at alpha 128 is stored as 100, and
            // Canvas::Pixels reads it back as 199, so a round trip can lose a step.
            const uint32_t r = (v & 0xFF) * a / 255, g = ((v >> 8) & 0xFF) * a / 255,
                           b = ((v >> 16) & 0xFF) * a / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    // The pixels were written behind cairo's back, so it must be told before it draws from them.
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool Canvas::WritePng(const std::string& path) const
{
    cairo_surface_flush(mSurface);
    return cairo_surface_write_to_png(mSurface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void SetRgb(cairo_t* cr, const Rgb& c, double alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Adds the outline to the current path and leaves painting to the caller. The corners are traced
// from the top right, and cairo joins the arcs with the straight sides.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius over half the shorter side would make the corners overlap: in a box 20 high, 16 is
    // cut to 10 and the ends become half circles.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a fresh sub-path, the first arc would be joined by a line to wherever the path last
    // ended.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double x, double y, double rx, double ry)
{
    // The scaling applies only while the unit circle is added. Restoring it before the caller
    // strokes keeps the line equally thick all round. Both radii must be other than zero, as cairo
    // cannot use a scale of zero.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void FillAndOutline(cairo_t* cr, const Rgb& fill, const Rgb& outline, double width)
{
    SetRgb(cr, fill);
    // The fill keeps the path so that the stroke can follow it. The stroke is centred on the edge,
    // so half its width covers the fill, and it clears the path at the end.
    cairo_fill_preserve(cr);
    SetRgb(cr, outline);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Draws in layers from back to front: glow, shaded body, highlight, dark rim. The arcs open no
// sub-path of their own, so the caller's path should be empty.
void Orb(cairo_t* cr, double x, double y, double radius, const Rgb& c, double glow)
{
    if (radius <= 0)
        return;
    if (glow > 0)
        Glow(cr, x, y, radius * 1.6, Lighter(c, 0.3), glow);
    // The small inner circle is set to the upper left, which puts the light there and the shade at
    // the lower right. For a radius of 20 its centre lies 7 left and 8 up, with a radius of 2.
    cairo_pattern_t* body =
        cairo_pattern_create_radial(x - radius * 0.35, y - radius * 0.4, radius * 0.1, x, y, radius);
    const Rgb light = Lighter(c, 0.45);
    const Rgb dark = Darker(c, 0.45);
    cairo_pattern_add_color_stop_rgba(body, 0.0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 0.55, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(body, 1.0, dark.r, dark.g, dark.b, 1);
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    // The context holds its own reference to the pattern set as its source, so ours can be
    // released here.
    cairo_pattern_destroy(body);
    // Specular spot, upper left.
    cairo_pattern_t* spot = cairo_pattern_create_radial(x - radius * 0.38, y - radius * 0.42, 0,
                                                        x - radius * 0.38, y - radius * 0.42, radius * 0.42);
    cairo_pattern_add_color_stop_rgba(spot, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(spot, 1, 1, 1, 1, 0);
    // The highlight fades out within its own radius, about 0.99 of the orb's radius from the
    // centre at its farthest, so filling the whole circle shows no cut edge.
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
    cairo_set_source(cr, spot);
    cairo_fill(cr);
    cairo_pattern_destroy(spot);
    cairo_arc(cr, x, y, radius - 0.5, 0, 2 * kPi);
    SetRgb(cr, Darker(c, 0.65), 0.8);
    // The rim is 8% of the radius, but at least one unit, so small orbs keep a visible edge: a
    // radius of 20 gives 1.6, one of 10 gives 1.
    cairo_set_line_width(cr, std::max(1.0, radius * 0.08));
    cairo_stroke(cr);
}

void Lens(cairo_t* cr, double x, double y, double r, double reach, double width, const Rgb& c)
{
    // The handle is drawn first so that the glass covers its inner end. It starts 0.7 * r along
    // both axes, about 0.99 * r from the centre, and so leaves no gap at the rim.
    cairo_move_to(cr, x + r * 0.7, y + r * 0.7);
    cairo_line_to(cr, x + r * reach, y + r * reach);
    SetRgb(cr, RgbOf(0x6A4A38));
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The line cap is part of the context's state and would otherwise carry over to later strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    SetRgb(cr, RgbOf(0x3A4378), 0.95);
    cairo_fill(cr);
    Orb(cr, x, y, r * 0.55, c);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    SetRgb(cr, RgbOf(0xE8ECF4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void Glow(cairo_t* cr, double x, double y, double radius, const Rgb& c, double alpha)
{
    if (radius <= 0)
        return;
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    // The alpha falls to 55% by about a third of the radius and to zero at the edge, so the glow
    // has a bright core and no visible border.
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Alternates outer and inner corners, two for each point: 5 points give 10 corners, 36 degrees
// apart. With a turn of 0 the first tip points straight up. Unlike RoundedRect it discards the
// path that was there before.
void StarPath(cairo_t* cr, double x, double y, double outer, double inner, int points, double turn)
{
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i)
    {
        const double a = turn - kPi / 2 + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        else
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& c, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb top = Lighter(c, 0.3);
    const Rgb bottom = Darker(c, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    // Set in by one unit on each side, which leaves room for the outer half of the rim; rims wider
    // than 2 still reach past the given box.
    RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, r);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The rim is 4% of the shorter side, at least 1: a panel of 200 by 60 gets 2.4.
    const double rim = std::max(1.0, std::min(w, h) * 0.04);
    cairo_set_line_width(cr, rim);
    SetRgb(cr, Darker(c, 0.6), alpha);
    cairo_stroke(cr);
    // Light along the top edge, kept inside the rim: a band lower than the panel's corners are
    // round would otherwise stick out past them.
    cairo_save(cr);
    // The clip follows the rim's inner edge, so its radius shrinks by the same half rim as its
    // sides. The surrounding save and restore lift the clip again for later drawing.
    RoundedRect(cr, x + 1 + rim / 2, y + 1 + rim / 2, w - 2 - rim, h - 2 - rim, std::max(0.0, r - rim / 2));
    cairo_clip(cr);
    RoundedRect(cr, x + 3, y + 3, w - 6, std::max(1.0, h * 0.35), std::max(0.0, r - 2));
    SetRgb(cr, Rgb{1, 1, 1}, 0.18 * alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Centres the text on (x, y) by the box of its ink, not by its baseline, so strings with and
// without descenders get different baselines. The text is drawn as a path to allow an outline.
void Text(cairo_t* cr, const std::string& text, double x, double y, double size, const Rgb& c, bool bold,
          double outline, double maxWidth)
{
    if (text.empty() || size <= 0)
        return;
    cairo_save(cr);
    cairo_set_font_face(cr, FaceFor(FontFile(bold)));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Width grows with size, so one scaling is enough: text 800 wide at size 40 with a limit of
    // 600 goes to 30. It is measured again because the centring below needs the new box. A limit
    // of 0 means none.
    if (maxWidth > 0 && ext.width > maxWidth)
    {
        size *= maxWidth / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    // The bearing is the distance from the pen's start to the ink. With x = 100, a width of 40 and
    // a bearing of 2 the pen starts at 78 and the ink spans 80 to 120.
    const double tx = x - ext.width / 2 - ext.x_bearing;
    const double ty = y - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, text.c_str());
    if (outline > 0)
    {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke is centred on the letters' edges and the fill then covers its inner half, so
        // twice the width leaves the asked outline visible outside.
        cairo_set_line_width(cr, outline * 2);
        SetRgb(cr, Rgb{0.08, 0.06, 0.15}, 1);
        cairo_stroke_preserve(cr);
    }
    SetRgb(cr, c, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Fills the current path, which the caller must have set, and uses it up. Parts of the path above
// y0 or below y1 take the nearer end colour.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

// Gives a repeatable value from 0 to 1 for a pair of integers, so scattered details fall the same
// way at each run. The arithmetic is unsigned and wraps by design, which also admits negative
// inputs.
double Hash(int a, int b)
{
    uint32_t h = uint32_t(a) * 2654435761u ^ uint32_t(b) * 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    // Keeps the low 16 bits, so there are 65536 possible values and both ends can occur: Hash(0,
    // 0) is exactly 0. A caller that scales the result to an index must allow for a full 1.
    return (h & 0xFFFF) / 65535.0;
}

namespace
{

// Hills outlines its band through this many steps across.
constexpr int kHillSteps = 64;

// The outline's height at step I of the band, up from the rectangle's bottom.
double HillRise(int i, double phase, double height)
{
    const double fx = double(i) / kHillSteps;
    // The two waves together stay within -0.7 and 0.7, so the rise returned below lies between
    // 0.39 and 0.81 of height.
    const double fy = std::sin(fx * kPi * 2.2 + phase) * 0.5 + std::sin(fx * kPi * 5.1 + phase * 2) * 0.2;
    return height * (0.6 + 0.3 * fy);
}

} // namespace

void Hills(cairo_t* cr, const Rgb& colour, double x, double y, double w, double h, double phase,
           double height)
{
    // Starts at the bottom left, follows the 65 outline points to the right edge and closes along
    // the bottom. The outline can rise above y when height is much larger than h.
    cairo_move_to(cr, x, y + h);
    for (int i = 0; i <= kHillSteps; ++i)
        cairo_line_to(cr, x + double(i) / kHillSteps * w, y + h - HillRise(i, phase, height));
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    SetRgb(cr, colour);
    cairo_fill(cr);
}

// Gives the y of the outline that Hills draws with the same arguments, at the horizontal position
// at, so that things can be stood on it. Positions beyond the band take the height of its nearer
// end; w must not be zero.
double HillsTop(double x, double y, double w, double h, double phase, double height, double at)
{
    const double steps = std::clamp((at - x) / w, 0.0, 1.0) * kHillSteps;
    // At the right edge steps is 64; holding i at 63 makes t equal 1 and keeps i + 1 on the last
    // outline point.
    const int i = std::min(int(steps), kHillSteps - 1);
    const double t = steps - i;
    // Hills joins its points with straight lines, so a linear blend meets the drawn edge: in a
    // band 640 wide, 325 from the left is step 32.5, halfway between points 32 and 33.
    return y + h - ((1 - t) * HillRise(i, phase, height) + t * HillRise(i + 1, phase, height));
}

} // namespace Veze::Content
