/*
 * Runs ChooseResolution over a table of display sizes and checks the type, screen size, layout
 * factor and resource folder it picks for each.
 */
#include "game/app/Resolution.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(ResolutionTest, TypeFromTheDisplaysLongSide)
{
    // The long side comes first. 480 gives type 0 and 960 type 2; 1024, larger sizes and an
    // unknown 0 all give type 1 with a 1024 x 768 screen.
    struct Case
    {
        int height;
        int width;
        int type;
        int screenWidth;
        int screenHeight;
        int factor;
        const char* prefix;
    } cases[] = {
        {1024, 768, 1, 1024, 768, 1, "1024x768/"},  {2048, 1536, 1, 1024, 768, 1, "1024x768/"},
        {1920, 1080, 1, 1024, 768, 1, "1024x768/"}, {0, 0, 1, 1024, 768, 1, "1024x768/"},
        {480, 320, 0, 480, 320, 1, "480x320/"},     {960, 640, 2, 960, 640, 2, "960x640/"},
    };
    for (const auto& c : cases)
    {
        const ResolutionChoice choice = ChooseResolution(c.height, c.width);
        EXPECT_EQ(choice.mType, c.type) << c.height;
        EXPECT_EQ(choice.mScreenWidth, c.screenWidth) << c.height;
        EXPECT_EQ(choice.mScreenHeight, c.screenHeight) << c.height;
        EXPECT_EQ(choice.mLayoutScaleFactor, c.factor) << c.height;
        EXPECT_EQ(choice.mResPathPrefix, c.prefix) << c.height;
    }
}

} // namespace
} // namespace Veze
