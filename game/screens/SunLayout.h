// Where the loading screen and the main menu draw the sun: the turning glow and the disc in its
// middle, in units of a 600-high screen that both scale by the display's height. The pictures are
// made to these numbers, so the glow turns about its own centre and the disc sits on that centre.
#pragma once

namespace Veze::SunLayout
{

// The height the sun's units are written for.
constexpr int kUnitHeight = 600;
// The point of the glow picture it turns about, from the picture's top left.
constexpr int kGlowPivotX = 394;
constexpr int kGlowPivotY = 383;
// The disc's top left, from the glow picture's top left.
constexpr int kDiscOffsetX = 319;
constexpr int kDiscOffsetY = 307;

// A length in units on a display HEIGHT pixels high, truncated as the screens do.
constexpr int Scaled(int units, int height)
{
    return static_cast<int>(units * static_cast<double>(height) / kUnitHeight);
}

// The glow picture's size: twice its pivot, so that its centre is the pivot.
constexpr int GlowWidth(int height)
{
    return 2 * Scaled(kGlowPivotX, height);
}
constexpr int GlowHeight(int height)
{
    return 2 * Scaled(kGlowPivotY, height);
}
// The disc's size: twice the pivot's distance from the disc's top left.
constexpr int DiscWidth(int height)
{
    return 2 * (Scaled(kGlowPivotX, height) - Scaled(kDiscOffsetX, height));
}
constexpr int DiscHeight(int height)
{
    return 2 * (Scaled(kGlowPivotY, height) - Scaled(kDiscOffsetY, height));
}

} // namespace Veze::SunLayout
