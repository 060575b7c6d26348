// The atlas packer: every picture on the sheet with its padding kept free towards the edges and
// its neighbours, and the sheet the smallest power of two that holds them, also when small
// pictures have to fill the space beside a tall one.
#include "tools/content/AtlasPacker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze::Content
{
namespace
{

struct PackCase
{
    std::string mName;
    std::vector<PackedRect> mRects;
    int mPadding;
    int mWidth;
    int mHeight;
};

std::vector<PackedRect> Copies(int count, int w, int h)
{
    return std::vector<PackedRect>(size_t(count), PackedRect{w, h, 0, 0});
}

std::vector<PackedRect> TallBesideSmall()
{
    std::vector<PackedRect> rects = {{500, 1000, 0, 0}};
    for (const PackedRect& r : Copies(8, 240, 240))
        rects.push_back(r);
    return rects;
}

std::vector<PackedRect> Mixed()
{
    std::vector<PackedRect> rects;
    for (int i = 0; i < 60; ++i)
        rects.push_back({16 + (i * 37) % 150, 10 + (i * 53) % 120, 0, 0});
    return rects;
}

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

TEST(AtlasPacker, PlacesEveryPictureApartOnTheSmallestSheet)
{
    const std::vector<PackCase> cases = {
        {"four that fill a square", Copies(4, 500, 500), 2, 1024, 1024},
        {"one as large as the padding allows", Copies(1, 1020, 1020), 2, 1024, 1024},
        {"one a pixel too wide for 1024", {{1021, 1, 0, 0}}, 2, 2048, 64},
        // Shelves of falling height leave the space beside the tall one empty and need 1024 by 2048.
        {"small ones beside a tall one", TallBesideSmall(), 2, 1024, 1024},
        {"many sizes", Mixed(), 2, 0, 0},
        {"no padding", Copies(16, 64, 64), 0, 256, 256},
    };
    for (PackCase c : cases)
    {
        SCOPED_TRACE(c.mName);
        int width = 0, height = 0;
        ASSERT_TRUE(PackRects(c.mRects, c.mPadding, 4096, &width, &height));
        if (c.mWidth != 0)
        {
            EXPECT_EQ(width, c.mWidth);
            EXPECT_EQ(height, c.mHeight);
        }
        EXPECT_TRUE(IsPowerOfTwo(width) && IsPowerOfTwo(height)) << width << "x" << height;
        const int p = c.mPadding;
        for (size_t i = 0; i < c.mRects.size(); ++i)
        {
            const PackedRect& a = c.mRects[i];
            EXPECT_GE(a.mX, p);
            EXPECT_GE(a.mY, p);
            EXPECT_LE(a.mX + a.mWidth + p, width);
            EXPECT_LE(a.mY + a.mHeight + p, height);
            for (size_t j = i + 1; j < c.mRects.size(); ++j)
            {
                const PackedRect& b = c.mRects[j];
                const bool apart = a.mX + a.mWidth + p <= b.mX || b.mX + b.mWidth + p <= a.mX ||
                                   a.mY + a.mHeight + p <= b.mY || b.mY + b.mHeight + p <= a.mY;
                EXPECT_TRUE(apart) << "pictures " << i << " and " << j;
            }
        }
    }
}

TEST(AtlasPacker, RefusesWhatNoSheetHolds)
{
    std::vector<PackedRect> tooWide = {{4093, 8, 0, 0}};
    std::vector<PackedRect> tooMany = Copies(5, 2000, 2000);
    int width = 0, height = 0;
    EXPECT_FALSE(PackRects(tooWide, 2, 4096, &width, &height));
    EXPECT_FALSE(PackRects(tooMany, 2, 4096, &width, &height));
}

} // namespace
} // namespace Veze::Content
