// Level backgrounds.
#include "tools/content/LevelBackground.h"

#include "tools/content/Canvas.h"
#include "tools/levels/LevelPlan.h"

#include <cmath>

namespace Veze::Content
{

using Levels::LevelPlan;

bool IsNight(const LevelPlan& plan)
{
    const Rgb sky = RgbOf(plan.mSky);
    return 0.299 * sky.r + 0.587 * sky.g + 0.114 * sky.b < 0.4;
}

namespace
{

int SeedOf(const LevelPlan& plan)
{
    return plan.mStage * 16 + plan.mIndex + (plan.mStage < 0 ? 500 : 0);
}

} // namespace

BackgroundSun SunOf(const LevelPlan& plan)
{
    // Off to one side of the launcher, which stands and swings at the top of the middle: a disc
    // under its head or its aim would look like something in play.
    const int seed = SeedOf(plan);
    const double across = 0.1 + 0.14 * Hash(seed, 1);
    BackgroundSun sun;
    sun.mX = kBackgroundWidth * (Hash(seed, 12) < 0.5 ? across : 1 - across);
    sun.mY = kBackgroundHeight * (0.1 + 0.15 * Hash(seed, 2));
    sun.mRadius = IsNight(plan) ? 26 : 38;
    return sun;
}

std::vector<uint32_t> PaintLevelBackground(const LevelPlan& plan)
{
    Canvas canvas(kBackgroundWidth, kBackgroundHeight);
    cairo_t* cr = canvas.Cr();
    const double w = kBackgroundWidth, h = kBackgroundHeight;
    const Rgb sky = RgbOf(plan.mSky);
    const Rgb accent = RgbOf(plan.mAccent);
    const bool night = IsNight(plan);
    const int seed = SeedOf(plan);

    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = night ? Darker(sky, 0.3) : Lighter(sky, 0.25);
    const Rgb bottom = Darker(Mix(sky, accent, 0.25), 0.35);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);

    // A light source and soft clouds of the accent colour, placed differently on every level.
    const BackgroundSun sun = SunOf(plan);
    Glow(cr, sun.mX, sun.mY, 220, accent, night ? 0.35 : 0.55);
    Orb(cr, sun.mX, sun.mY, sun.mRadius, Lighter(accent, 0.3), 0.2);
    if (night)
    {
        for (int i = 0; i < 90; ++i)
            Glow(cr, Hash(seed + i, 3) * w, Hash(seed + i, 4) * h * 0.7, 1.5 + 3 * Hash(seed + i, 5),
                 Rgb{1, 1, 0.92}, 0.8);
    }
    else
    {
        for (int i = 0; i < 6; ++i)
        {
            const double cx = Hash(seed + i, 6) * w, cy = h * (0.08 + 0.3 * Hash(seed + i, 7));
            for (int k = 0; k < 4; ++k)
                Glow(cr, cx + k * 34 - 50, cy + (k % 2) * 10, 46, Rgb{1, 1, 1}, 0.35);
        }
    }
    // Drifting motes over the middle, then three layers of hills at the bottom.
    for (int i = 0; i < 24; ++i)
    {
        const double r = 4 + 10 * Hash(seed + i, 8);
        const double x = Hash(seed + i, 9) * w, y = h * (0.2 + 0.6 * Hash(seed + i, 10));
        cairo_arc(cr, x, y, r, 0, 2 * 3.14159265358979);
        SetRgb(cr, Lighter(accent, 0.4), 0.12);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        SetRgb(cr, Lighter(accent, 0.6), 0.25);
        cairo_stroke(cr);
    }
    const double phase = Hash(seed, 11) * 6;
    Hills(cr, Mix(sky, accent, 0.3), 0, 0, w, h, phase, h * 0.34);
    Hills(cr, Darker(Mix(sky, accent, 0.15), 0.2), 0, 0, w, h, phase + 1.7, h * 0.22);
    Hills(cr, Darker(sky, 0.45), 0, 0, w, h, phase + 3.1, h * 0.12);
    // A veil over the play area keeps the pegs readable.
    cairo_rectangle(cr, 0, 0, w, h);
    SetRgb(cr, night ? Rgb{0, 0, 0.05} : Rgb{0.05, 0.05, 0.1}, 0.18);
    cairo_fill(cr);
    return canvas.Pixels();
}

std::vector<uint8_t> RgbBytes(const std::vector<uint32_t>& rgba)
{
    std::vector<uint8_t> rgb(rgba.size() * 3);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(rgba.data());
    uint8_t* out = rgb.data();
    for (size_t i = 0; i < rgba.size(); ++i, in += 4, out += 3)
    {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
    return rgb;
}

} // namespace Veze::Content
