// A picture being drawn with cairo: an ARGB surface of a fixed size, the palette and light of
// the game's look, and the shape helpers every painter shares (glossy orbs, rounded panels,
// soft glows, stars and text in the game's typeface). Pixels come out as straight (not
// premultiplied) RGBA, the form the texture writer takes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Veze::Content
{

// A colour of the palette, components 0..1.
struct Rgb
{
    double r = 1, g = 1, b = 1;
};

Rgb RgbOf(uint32_t packed);
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Lighter(const Rgb& c, double t);
Rgb Darker(const Rgb& c, double t);

// The bundle's typefaces (fonts-dejavu-core).
std::string FontFile(bool bold, bool mono = false);

class Canvas
{
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return mCr; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // Straight RGBA, bytes red, green, blue, alpha in memory order, row by row.
    std::vector<uint32_t> Pixels() const;
    // Writes the picture as a PNG file; false on failure.
    bool WritePng(const std::string& path) const;

private:
    int mWidth;
    int mHeight;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

// Shape helpers; (x, y) is a centre unless a name says otherwise.
void SetRgb(cairo_t* cr, const Rgb& c, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Adds an ellipse to the path as a sub-path of its own.
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry);
// Fills the current path with fill and strokes it with outline at the width.
void FillAndOutline(cairo_t* cr, const Rgb& fill, const Rgb& outline, double width);
// A lit sphere: light from the upper left, a rim shade and a specular spot.
void Orb(cairo_t* cr, double x, double y, double radius, const Rgb& c, double glow = 0.0);
// A magnifying lens of radius r round a ball of colour c, its handle reaching to reach times r
// down to the right at the width.
void Lens(cairo_t* cr, double x, double y, double r, double reach, double width, const Rgb& c);
// A radial glow fading to nothing at the radius.
void Glow(cairo_t* cr, double x, double y, double radius, const Rgb& c, double alpha = 1.0);
void StarPath(cairo_t* cr, double x, double y, double outer, double inner, int points, double turn = 0.0);
// A rounded panel with a vertical gradient, a light top edge and a dark outline.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgb& c, double alpha = 1.0);
// Text in the game's typeface, centred on (x, y), filled with c over a dark outline.
void Text(cairo_t* cr, const std::string& text, double x, double y, double size, const Rgb& c,
          bool bold = true, double outline = 0.0, double maxWidth = 0.0);

// A new cairo picture (the caller destroys it) of straight RGBA pixels, bytes red, green, blue,
// alpha in memory order, row by row: a painted image to draw with.
cairo_surface_t* PictureSurface(const std::vector<uint32_t>& pixels, int width, int height);

// Fills the current path with a gradient from top at y0 down to bottom at y1.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
// A repeatable pseudo-random number in 0..1 for the pair (a, b).
double Hash(int a, int b);
// A band of rolling hills along the bottom of the rectangle, height high, filled with colour.
void Hills(cairo_t* cr, const Rgb& colour, double x, double y, double w, double h, double phase,
           double height);
// The y of that band's outline at column AT of the rectangle.
double HillsTop(double x, double y, double w, double h, double phase, double height, double at);

} // namespace Veze::Content
