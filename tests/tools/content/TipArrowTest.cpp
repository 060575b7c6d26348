// A turn tip's pointer: the text draws its first cel below the box to point down at what the tip
// speaks of, its second above the box to point up.
#include "tools/content/ImageArt.h"
#include "tools/content/ImageRecipes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Veze::Content
{
namespace
{

TEST(TipArrow, TheFirstCelPointsDownAndTheSecondUp)
{
    const ImageSpec& spec = ImageSpecOf("IMAGE_TIPARROW");
    ASSERT_EQ(spec.mCols, 2);
    ASSERT_EQ(spec.mRows, 1);
    const std::vector<uint32_t> pixels = PaintImage(spec);
    const int celW = spec.mWidth / spec.mCols;
    // The width of the drawn part of a row of a cel.
    auto rowWidth = [&](int cel, int y)
    {
        int n = 0;
        for (int x = cel * celW; x < (cel + 1) * celW; ++x)
            n += (pixels[size_t(y) * size_t(spec.mWidth) + size_t(x)] >> 24) > 128 ? 1 : 0;
        return n;
    };
    const int upper = spec.mHeight / 3;
    const int lower = spec.mHeight - 1 - spec.mHeight / 3;
    // A pointer is wide at its base and narrow at its point.
    EXPECT_GT(rowWidth(0, upper), 2 * rowWidth(0, lower)) << "down";
    EXPECT_GT(rowWidth(1, lower), 2 * rowWidth(1, upper)) << "up";
    EXPECT_GT(rowWidth(0, upper), celW / 3);
}

} // namespace
} // namespace Veze::Content
