// Colours, rectangles, vectors and the colour, flag and interpolation helpers.
#include "framework/graphics/Color.h"
#include "framework/graphics/Insets.h"
#include "framework/graphics/PremultiplyColor.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/VezeVector.h"
#include "framework/util/Tlerp.h"
#include "framework/widgets/FlagsMod.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Veze
{
namespace
{

void ExpectColor(const Color& c, int r, int g, int b, int a)
{
    EXPECT_EQ(c.mRed, r);
    EXPECT_EQ(c.mGreen, g);
    EXPECT_EQ(c.mBlue, b);
    EXPECT_EQ(c.mAlpha, a);
}

TEST(ColorTest, PackedFormsReadAlphaZeroAsOpaque)
{
    // The top byte is zero, which the packed form reads as opaque, so plain 0xRRGGBB values work
    // as colours.
    ExpectColor(Color(0x123456), 0x12, 0x34, 0x56, 255);
    // The literal does not fit in an int and is therefore unsigned. The cast makes it the signed
    // packed form, with the alpha of 0x80 kept.
    ExpectColor(Color(int(0x80102030)), 0x10, 0x20, 0x30, 0x80);
    ExpectColor(Color(0), 0, 0, 0, 255);
    // Packing loses a fully transparent alpha: ToInt gives 0x00010203, which reads back as opaque.
    ExpectColor(Color(Color(1, 2, 3, 0).ToInt()), 1, 2, 3, 255);
    // An alpha given separately replaces the packed one, so 10 wins over 0xFF.
    ExpectColor(Color(int(0xFF123456), 10), 0x12, 0x34, 0x56, 10);
    const int rgb[] = {7, 8, 9};
    ExpectColor(Color(rgb), 7, 8, 9, 255);
    EXPECT_EQ(Color(0x11, 0x22, 0x33, 0x44).ToInt(), 0x44112233);
    EXPECT_FALSE(Color::White != Color(255, 255, 255));
    EXPECT_TRUE(Color::Black != Color(0, 0, 0, 254));
}

TEST(TRectTest, IntersectionKeepsTouchingEdgesAndIntersectsDoesNot)
{
    const TRect<int> a(0, 0, 10, 10);
    const TRect<int> touching(10, 0, 10, 10);
    EXPECT_FALSE(a.Intersects(touching));
    // The left edge is max(0, 10) = 10 and the right edge min(10, 20) = 10, so the result has
    // width 0 but keeps its position and height. Callers cannot take a nonzero member as proof of
    // overlap.
    const TRect<int> edge = a.Intersection(touching);
    EXPECT_EQ(edge.mX, 10);
    EXPECT_EQ(edge.mY, 0);
    EXPECT_EQ(edge.mWidth, 0);
    EXPECT_EQ(edge.mHeight, 10);

    // Here the left edge, 20, would lie beyond the right edge, 10, and the result is an all-zero
    // rectangle rather than one of negative size.
    const TRect<int> apart = a.Intersection(TRect<int>(20, 20, 5, 5));
    EXPECT_EQ(apart.mX + apart.mY + apart.mWidth + apart.mHeight, 0);
    EXPECT_TRUE(a.Intersects(TRect<int>(9, 9, 5, 5)));

    const TRect<double> d = TRect<double>(0, 0, 1.5, 1.5).Intersection(TRect<double>(0.5, 0.5, 2, 2));
    EXPECT_DOUBLE_EQ(d.mWidth, 1.0);
}

TEST(TRectTest, ContainsIsHalfOpenAndInflateChangesInPlace)
{
    const TRect<int> a(0, 0, 10, 10);
    // x = 10 equals mX + mWidth, the first column past the rectangle.
    EXPECT_FALSE(a.Contains(10, 5));
    EXPECT_TRUE(a.Contains(0, 0));
    EXPECT_TRUE(a.Contains(TPoint<int>(9, 9)));

    TRect<int> r(10, 10, 20, 20);
    // The margin is added on both sides, so the position moves by (-2, -3) and the size grows by
    // twice that, to 24 by 26. The loop checks that the returned value matches the changed
    // rectangle.
    const TRect<int> returned = r.Inflate(2, 3);
    for (const TRect<int>& x : {r, returned})
    {
        EXPECT_EQ(x.mX, 8);
        EXPECT_EQ(x.mY, 7);
        EXPECT_EQ(x.mWidth, 24);
        EXPECT_EQ(x.mHeight, 26);
    }
    r.Offset(-8, 1);
    EXPECT_EQ(r.mX, 0);
    EXPECT_EQ(r.mY, 8);
    const TPoint<int> p = TPoint<int>(1, 2) - TPoint<int>(3, 5);
    EXPECT_EQ(p.mX, -2);
    EXPECT_EQ(p.mY, -3);
}

TEST(VezeVectorTest, NormalizeAndPerp)
{
    // A zero vector has no direction and comes back unchanged, where a division by its length
    // would give NaN.
    EXPECT_TRUE(VezeVector2(0, 0).Normalize() == VezeVector2(0, 0));
    const VezeVector2 n = VezeVector2(3, 4).Normalize();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    const VezeVector2 p = VezeVector2(1, 0).Perp();
    EXPECT_EQ(p.x, 0.0f);
    // Perp negates y for its x, and negating 0 gives -0.0. That compares equal to 0, so only
    // signbit can tell the two apart.
    EXPECT_TRUE(std::signbit(p.x));
    EXPECT_EQ(p.y, 1.0f);
    VezeVector2 v(1, 2);
    v += VezeVector2(1, 1);
    v *= 2;
    EXPECT_TRUE(v == VezeVector2(4, 6));
    EXPECT_FLOAT_EQ(v.Dot(VezeVector2(1, 1)), 10);
    EXPECT_FLOAT_EQ(VezeVector2(3, 4).Magnitude(), 5);
    const Insets in(1, 2, 3, 4);
    // The weights put each side in a digit of its own, so a swapped pair would change the number.
    EXPECT_EQ(in.mLeft + in.mTop * 10 + in.mRight * 100 + in.mBottom * 1000, 4321);
}

TEST(PremultiplyColorTest, ColorAndPackedForms)
{
    struct Case
    {
        unsigned got;
        unsigned want;
    };
    // Results are packed as 0xAABBGGRR. In the first case green becomes 128 * 128 / 255 = 64, or
    // 0x40. Alpha 0 in a Color clears every channel, whereas in a packed argument it means opaque,
    // so 0 gives opaque black.
    const Case cases[] = {
        {PremultiplyColor(Color(255, 128, 0, 128)), 0x80004080u},
        {PremultiplyColor(Color(10, 20, 30, 0)), 0u},
        {PremultiplyColor(Color::White), 0xFFFFFFFFu},
        {PremultiplyColor(0x00FF8000u), 0xFF0080FFu},
        {PremultiplyColor(0x80FFFFFFu), 0x80808080u},
        {PremultiplyColor(0u), 0xFF000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(HelpersTest, ModFlagsRemoveWinsAndTlerpExtrapolates)
{
    // The same bit is both added and removed. Bits are added first and removed last, so it ends up
    // cleared whatever the flags were.
    const FlagsMod both(0x10, 0x10);
    for (const int flags : {0, 0x10, 0x3D})
    {
        EXPECT_EQ(GetModFlags(flags, both) & 0x10, 0);
        int f = flags;
        ModFlags(f, both);
        EXPECT_EQ(f, GetModFlags(flags, both));
    }
    EXPECT_EQ(GetModFlags(0x3D, FlagsMod()), 0x3D);
    // 0x3D with 0x02 added is 0x3F, and taking away 0x30 leaves 0x0F.
    EXPECT_EQ(GetModFlags(0x3D, FlagsMod(0x02, 0x30)), 0x0F);
    EXPECT_EQ(tlerp<float>(0.5f, 2.0f, 4.0f), 3.0f);
    // The factor is not clamped to 1: 0 + 2 * (1 - 0) = 2 lies beyond the end value.
    EXPECT_EQ(tlerp<float>(2.0f, 0.0f, 1.0f), 2.0f);
}

} // namespace
} // namespace Veze
