// A colour of four integer channels, with the packed 0xAARRGGBB form the widgets and colour
// tables use.
#pragma once

namespace Veze
{

class Color
{
public:
    Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}
    Color(int r, int g, int b) : mRed(r), mGreen(g), mBlue(b), mAlpha(255) {}
    Color(int r, int g, int b, int a) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}
    // Packed 0xAARRGGBB; an alpha byte of 0 means opaque, so 0xRRGGBB literals are opaque.
    Color(int packed)
        : mRed((packed >> 16) & 0xFF), mGreen((packed >> 8) & 0xFF), mBlue(packed & 0xFF),
          mAlpha((packed >> 24) & 0xFF)
    {
        if (mAlpha == 0)
            mAlpha = 255;
    }
    Color(int packedRgb, int a)
        : mRed((packedRgb >> 16) & 0xFF), mGreen((packedRgb >> 8) & 0xFF), mBlue(packedRgb & 0xFF), mAlpha(a)
    {
    }
    Color(const int* rgb) : mRed(rgb[0]), mGreen(rgb[1]), mBlue(rgb[2]), mAlpha(255) {}

    // Packs as 0xAARRGGBB; the channels are not masked.
    int ToInt() const
    {
        return static_cast<int>((static_cast<unsigned>(mAlpha) << 24) | (static_cast<unsigned>(mRed) << 16) |
                                (static_cast<unsigned>(mGreen) << 8) | static_cast<unsigned>(mBlue));
    }

    static const Color Black;
    static const Color White;

    int mRed;
    int mGreen;
    int mBlue;
    int mAlpha;
};

inline const Color Color::Black(0, 0, 0, 255);
inline const Color Color::White(255, 255, 255, 255);

inline bool operator!=(const Color& a, const Color& b)
{
    return a.mRed != b.mRed || a.mGreen != b.mGreen || a.mBlue != b.mBlue || a.mAlpha != b.mAlpha;
}

} // namespace Veze
