// The main menu's mascot where the menu draws it, at its bottom left corner: a whole creature
// inside its picture in both skins, and in the evening standing on the crest of the hills drawn
// over it, none of it under them.
#include "game/kit/LayoutConstants.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/SunLayout.h"
#include "tools/content/ImageArt.h"
#include "tools/content/ImageRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Veze::Content
{
namespace
{

// Straight RGBA pixels of a picture of its recipe.
class Painted
{
public:
    explicit Painted(const char* id) : mSpec(*FindImageSpec(id)), mPixels(PaintImage(mSpec)) {}
    int Width() const { return mSpec.mWidth; }
    int Height() const { return mSpec.mHeight; }
    int Alpha(int x, int y) const { return int(mPixels[size_t(y) * size_t(mSpec.mWidth) + size_t(x)] >> 24); }

private:
    const ImageSpec& mSpec;
    std::vector<uint32_t> mPixels;
};

TEST(MenuMascot, TheCreatureStandsWholeInsideItsPicture)
{
    for (const char* id : {"IMAGE_MM_DROSK", "IMAGE_MM_VOVOZE_DROSK"})
    {
        SCOPED_TRACE(id);
        const Painted mascot(id);
        int drawn = 0, cut = 0;
        for (int y = 0; y < mascot.Height(); ++y)
            for (int x = 0; x < mascot.Width(); ++x)
                if (mascot.Alpha(x, y) > 0)
                {
                    ++drawn;
                    if (x == 0 || y == 0 || x == mascot.Width() - 1 || y == mascot.Height() - 1)
                        ++cut;
                }
        EXPECT_EQ(cut, 0) << "pixels on the picture's edge";
        // Not shrunk away: it covers a good part of its picture.
        EXPECT_GT(drawn, mascot.Width() * mascot.Height() / 8);
    }
}

// The evening menu's moon where the menu draws it, its picture's top left at the moon's place
// scaled to a 768-high screen: every pixel of the disc on the screen, none cut at its top
// edge, and all of it above the welcome bubble under it.
TEST(MenuMascot, TheEveningMoonShowsWholeAboveTheWelcomeBubble)
{
    constexpr int kScreenWidth = 1024, kScreenHeight = 768;
    const Painted moon("IMAGE_MM_VOVOZE_MOON");
    const int left = SunLayout::Scaled(MAIN_MENU_MOON_X, kScreenHeight);
    const int top = SunLayout::Scaled(MAIN_MENU_MOON_Y, kScreenHeight);
    const int bubbleTop = MAINMENU_SPEECH_BUBBLE_POS_Y + MAINMENU_VOVOZE_SPEECH_BUBBLE_OFFSET_Y + 10;
    int drawn = 0, off = 0, lowest = -1;
    for (int y = 0; y < moon.Height(); ++y)
        for (int x = 0; x < moon.Width(); ++x)
            if (moon.Alpha(x, y) > 16)
            {
                ++drawn;
                lowest = std::max(lowest, top + y);
                off += left + x < 0 || left + x >= kScreenWidth || top + y < 0;
            }
    EXPECT_EQ(off, 0) << "pixels of the moon off the screen";
    EXPECT_LT(lowest, bubbleTop) << "the moon reaches the welcome bubble";
    EXPECT_GT(drawn, moon.Width() * moon.Height() / 5) << "a moon to see";
}

// The welcome lines, centred in the menu's box for them, stand in the middle of the bubble drawn
// under them in both skins: the bubble's body, across the row of the first line, is as far
// out on each side of the box's middle.
TEST(MenuMascot, TheWelcomeLinesStandInTheBubblesMiddle)
{
    for (const char* id : {"IMAGE_MM_SPEECHBUBBLE", "IMAGE_MM_VOVOZE_SPEECHBUBBLE"})
    {
        SCOPED_TRACE(id);
        const Painted bubble(id);
        // The menu draws the bubble 10 below its place and the lines' box from that place.
        const int row = MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_Y - 10;
        ASSERT_GT(row, 0);
        ASSERT_LT(row, bubble.Height());
        int left = -1, right = -1;
        for (int x = 0; x < bubble.Width(); ++x)
            if (bubble.Alpha(x, row) > 128)
                right = x, left = left < 0 ? x : left;
        ASSERT_GE(left, 0) << "no bubble on the lines' row";
        const double middle = MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_X + MAINMENU_SPEECHBUBBLE_WELCOMETEXT_W / 2.0;
        EXPECT_NEAR((left + right) / 2.0, middle, 3);
    }
}

// In each column the hills' first row lies below the mascot's lowest, and where its body comes
// nearest the crest, a few rows apart: it stands there.
TEST(MenuMascot, TheEveningMascotStandsOnTheHillsDrawnOverIt)
{
    const Painted mascot("IMAGE_MM_VOVOZE_DROSK");
    const Painted front("IMAGE_LOAD_VOVOZE_FRONT");
    const int top = SCREEN_HEIGHT - mascot.Height();
    int nearest = SCREEN_HEIGHT;
    for (int x = 0; x < mascot.Width(); ++x)
    {
        int crest = SCREEN_HEIGHT;
        for (int y = 0; y < front.Height(); ++y)
            if (front.Alpha(x, y) > 0)
            {
                crest = MenuLayout::kFrontY + y;
                break;
            }
        int lowest = -1, body = -1;
        for (int y = 0; y < mascot.Height(); ++y)
        {
            if (mascot.Alpha(x, y) > 0)
                lowest = top + y;
            if (mascot.Alpha(x, y) == 255)
                body = top + y;
        }
        if (lowest >= 0)
        {
            EXPECT_LT(lowest, crest) << "column " << x;
        }
        if (body >= 0)
            nearest = std::min(nearest, crest - body);
    }
    EXPECT_GT(nearest, 0);
    EXPECT_LE(nearest, 5) << "its feet on the crest";
}

} // namespace
} // namespace Veze::Content
