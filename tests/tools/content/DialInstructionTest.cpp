// The first level's instruction picture that says "DRAG THE DIAL" shows the dial as the board
// draws it in the BALLS tube: a run of its ridged wheel's rows, matched colour for colour against
// the middle column of the wheel's own picture.
#include "tools/content/ImageArt.h"
#include "tools/content/ImageRecipes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Veze::Content
{
namespace
{

bool RidgeAlike(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

// The longest run of rows of a column of PICTURE that follows the wheel's middle column, from any
// row of the wheel.
int LongestWheelRun(const ImageSpec& picture, const std::vector<uint32_t>& pixels, const std::vector<uint32_t>& wheel,
                    int wheelWidth, int wheelHeight)
{
    int longest = 0;
    for (int x = 0; x < picture.mWidth; ++x)
        for (int y = 0; y < picture.mHeight; ++y)
            for (int from = 0; from < 10; ++from)
            {
                int run = 0;
                while (y + run < picture.mHeight && from + run < wheelHeight &&
                       RidgeAlike(pixels[size_t(y + run) * picture.mWidth + x],
                             wheel[size_t(from + run) * wheelWidth + wheelWidth / 2]))
                    ++run;
                longest = std::max(longest, run);
            }
    return longest;
}

TEST(DialInstruction, TheDialPictureShowsTheTubesRidgedWheel)
{
    const ImageSpec& wheelSpec = ImageSpecOf("IMAGE_INT_WHEEL");
    const std::vector<uint32_t> wheel = PaintImage(wheelSpec);
    const ImageSpec& dial = ImageSpecOf("IMAGE_DLG_INSTRUCTIONS_WHEEL");
    ASSERT_NE(dial.mLabel.find("DIAL"), std::string::npos) << "the picture of the words about the dial";
    // Four ridges of ten rows each: the wheel, not one stripe of its colour.
    EXPECT_GE(LongestWheelRun(dial, PaintImage(dial), wheel, wheelSpec.mWidth, wheelSpec.mHeight), 40);
    // The other instruction pictures show no dial.
    const ImageSpec& aim = ImageSpecOf("IMAGE_DLG_INSTRUCTIONS");
    EXPECT_LT(LongestWheelRun(aim, PaintImage(aim), wheel, wheelSpec.mWidth, wheelSpec.mHeight), 20);
}

} // namespace
} // namespace Veze::Content
