// Turns a colour into the premultiplied vertex colour of the batch: 0xAABBGGRR, so the bytes lie
// in memory as red, green, blue, alpha.
#pragma once

#include "framework/graphics/Color.h"

namespace Veze
{

// Alpha 0 gives 0 (transparent black). Channels outside 0..255 are the caller's error.
inline unsigned int PremultiplyColor(const Color& c)
{
    const int a = c.mAlpha;
    const int r = c.mRed * a / 255;
    const int g = c.mGreen * a / 255;
    const int b = c.mBlue * a / 255;
    return (static_cast<unsigned>(a) << 24) | (static_cast<unsigned>(b) << 16) |
           (static_cast<unsigned>(g) << 8) | static_cast<unsigned>(r);
}

// Packed 0xAARRGGBB in; an alpha byte of 0 counts as opaque.
inline unsigned int PremultiplyColor(unsigned int v)
{
    unsigned a = v >> 24;
    if (a == 0)
        a = 255;
    const unsigned r = ((v >> 16) & 0xFF) * a / 255;
    const unsigned g = ((v >> 8) & 0xFF) * a / 255;
    const unsigned b = (v & 0xFF) * a / 255;
    return (a << 24) | (b << 16) | (g << 8) | r;
}

} // namespace Veze
