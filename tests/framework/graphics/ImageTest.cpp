// Cel arithmetic, texture coordinates and animation timing of images.
#include "framework/graphics/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze
{
namespace
{

// Cels are numbered row by row from the top left. Each cel is 100 / 4 = 25 wide and 60 / 3 = 20
// high, so cel 5 is column 5 % 4 = 1 of row 5 / 4 = 1, at (25, 20).
TEST(ImageTest, CelRectsOfAGrid)
{
    Image img;
    img.mWidth = 100;
    img.mHeight = 60;
    img.mNumCols = 4;
    img.mNumRows = 3;
    const TRect<int> cel5 = img.GetCelRect(5);
    EXPECT_EQ(cel5.mX, 25);
    EXPECT_EQ(cel5.mY, 20);
    EXPECT_EQ(cel5.mWidth, 25);
    EXPECT_EQ(cel5.mHeight, 20);
    const TRect<int> c32 = img.GetCelRect(3, 2);
    EXPECT_EQ(c32.mX, 75);
    EXPECT_EQ(c32.mY, 40);
    // Nothing here gives the image an animation, so every time maps to cel 0.
    EXPECT_EQ(img.GetAnimCel(123), 0);
}

TEST(ImageTest, TexCoordsOfASubImageInAPaddedTexture)
{
    Image owner;
    owner.mWidth = owner.mFullWidth = 100;
    owner.mHeight = owner.mFullHeight = 50;
    // The 100x50 image fills only part of a 128x64 texture, so its coordinates end below 1. The
    // offset of a piece must be divided by the texture size, not by the image size.
    owner.mMaxU = 100.0f / 128;
    owner.mMaxV = 50.0f / 64;
    Image piece(&owner, 20, 10, 30, 20);
    float u = 0;
    float v = 0;
    piece.GetTexCoord(0, 0, &u, &v);
    EXPECT_FLOAT_EQ(u, 20.0f / 128);
    EXPECT_FLOAT_EQ(v, 10.0f / 64);
    piece.GetTexCoordF(0.5f, 1.0f, &u, &v); // pixel (15, 20) of the piece
    EXPECT_FLOAT_EQ(u, 35.0f / 128);
    EXPECT_FLOAT_EQ(v, 30.0f / 64);
    EXPECT_EQ(piece.mParentImage, &owner);
    EXPECT_FALSE(piece.mOwnsTexture);
}

std::vector<int> Cels(const AnimInfo& a, int from, int to)
{
    std::vector<int> out;
    for (int t = from; t <= to; ++t)
        out.push_back(a.GetCel(t));
    return out;
}

TEST(AnimInfoTest, PingPongBuildsItsMapAndWraps)
{
    AnimInfo a;
    a.mAnimType = AnimInfo::AnimType_PingPong;
    a.mFrameDelay = 2;
    a.Compute(4, 0, 0);
    // The way back leaves out both end cels, so that neither shows twice in a row. Four cels give
    // 6 entries of 2 ticks, 12 in all, and time 12 starts again at cel 0.
    EXPECT_EQ(a.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(a.mTotalAnimTime, 12);
    EXPECT_EQ(Cels(a, 0, 11), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1}));
    EXPECT_EQ(a.GetCel(12), 0);
}

TEST(AnimInfoTest, OnceHoldsTheLastCel)
{
    AnimInfo a;
    a.mAnimType = AnimInfo::AnimType_Once;
    a.mFrameDelay = 3;
    a.Compute(5, 0, 0);
    // Five cels of 3 ticks last 15 ticks. Time 14 is still in the last cel by plain division,
    // while from 15 on the cel has to be held instead of wrapping.
    EXPECT_EQ(a.GetCel(14), 4);
    EXPECT_EQ(Cels(a, 15, 40), std::vector<int>(26, 4));
}

TEST(AnimInfoTest, PerFrameTimesFillGapsWithTheFrameDelay)
{
    AnimInfo a;
    a.mAnimType = AnimInfo::AnimType_Loop;
    a.mFrameDelay = 4;
    a.mPerFrameDelay = {5, 0, 2};
    // Compute replaces the zero entry with mFrameDelay, giving 5 + 4 + 2 = 11 ticks. Cel 1 covers
    // times 5 to 8, cel 2 covers 9 and 10, and 11 wraps.
    a.Compute(3, 0, 0);
    EXPECT_EQ(a.mPerFrameDelay, (std::vector<int>{5, 4, 2}));
    EXPECT_EQ(a.mTotalAnimTime, 11);
    EXPECT_EQ(a.GetCel(4), 0);
    EXPECT_EQ(a.GetCel(5), 1);
    EXPECT_EQ(a.GetCel(9), 2);
    EXPECT_EQ(a.GetCel(11), 0);

    AnimInfo ends;
    ends.mFrameDelay = 2;
    // The last two arguments, when not zero, set the delays of the first and last cel. The middle
    // one keeps mFrameDelay, so the total is 7 + 2 + 9 = 18.
    ends.Compute(3, 7, 9);
    EXPECT_EQ(ends.mPerFrameDelay, (std::vector<int>{7, 2, 9}));
    EXPECT_EQ(ends.mTotalAnimTime, 18);
}

} // namespace
} // namespace Veze
