// The font interface: default metrics, the centred height and decoration offset, and the
// measuring operations reaching each other through the virtual table.
#include "framework/graphics/Font.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

class PlainFont : public Font
{
public:
    Font* Duplicate() override { return new PlainFont(*this); }
};

// Measures every character 7 wide through StringWidth only.
class SevenFont : public PlainFont
{
public:
    int StringWidth(const VezeString& text) override { return 7 * int(text.size()); }
};

TEST(FontTest, DefaultMetrics)
{
    PlainFont font;
    EXPECT_EQ(font.GetAscent(), 0);
    EXPECT_EQ(font.GetDescent(), 0);
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_EQ(font.GetLineSpacing(), 0);
    EXPECT_EQ(font.GetMaxCharHeight(), -1);
    EXPECT_EQ(font.GetCenteredHeight(), 0);
    EXPECT_EQ(font.GetDecorationOffset(), 0);
    EXPECT_EQ(font.StringWidth(L"anything"), 0);
    EXPECT_EQ(font.CharWidth(L'W'), 0);
    EXPECT_EQ(font.CharWidthKern(L'W', L'A'), 0);
}

TEST(FontTest, CentredHeightAndDecorationOffset)
{
    struct Case
    {
        int ascent, maxOffsetY, maxHeight;
        int centred, decoration;
    };
    const Case cases[] = {
        {20, 2, 25, 9, 4}, // (20 - 2) / 2; (int)(12.5 + 0.5) - 9
        {5, 5, 25, 12, 1}, // nothing above the baseline: half the tallest glyph
        {3, 4, 10, 5, 0},  // negative part above the baseline falls back too
        {0, 0, -1, 0, 0},  // -1 / 2 truncates to 0
    };
    for (const Case& c : cases)
    {
        PlainFont font;
        font.mAscent = c.ascent;
        font.mMaxCharOffsetY = c.maxOffsetY;
        font.mMaxCharHeight = c.maxHeight;
        EXPECT_EQ(font.GetCenteredHeight(), c.centred) << c.ascent << " " << c.maxOffsetY;
        EXPECT_EQ(font.GetDecorationOffset(), c.decoration) << c.ascent << " " << c.maxOffsetY;
    }
}

TEST(FontTest, LineMetricsFollowHeightAndOffsets)
{
    PlainFont font;
    font.mAscent = 14;
    font.mHeight = 18;
    font.mLineSpacingOffset = 3;
    EXPECT_EQ(font.GetDescent(), 4);
    EXPECT_EQ(font.GetLineSpacing(), 21);
    Font* copy = font.Duplicate();
    EXPECT_EQ(copy->GetLineSpacing(), 21);
    delete copy;
}

TEST(FontTest, OverridingStringWidthGivesCharacterWidths)
{
    SevenFont font;
    EXPECT_EQ(font.CharWidth(L'x'), 7);
    EXPECT_EQ(font.CharWidthKern(L'x', L'y'), 7);
}

} // namespace
} // namespace Veze
