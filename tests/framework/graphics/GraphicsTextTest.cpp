// Text output of the drawing context over a font that records what it is asked to draw: colour
// codes, justification, clipping by line, word wrapping and the wrapped height.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/MathUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Every character is 10 wide; ascent 12, height 16, ascent padding 2, line spacing 20.
class RecordingFont : public Font
{
public:
    // One request to draw, stored by value so that it can be checked after the drawing call has
    // returned. The colour is kept packed, to be compared with Color::ToInt().
    struct Call
    {
        VezeString mText;
        int mX, mY;
        int mColor;
        TRect<int> mClip;
    };

    // Sets the raw metrics from which Font works out the others: descent 16 - 12 = 4 and line
    // spacing 16 + 4 = 20.
    RecordingFont()
    {
        mAscent = 12;
        mHeight = 16;
        mAscentPadding = 2;
        mLineSpacingOffset = 4;
    }
    // Character widths follow from this override too, because the base class measures single
    // characters through it; kerning therefore adds nothing.
    int StringWidth(const VezeString& text) override { return 10 * int(text.size()); }
    void DrawString(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                    const TRect<int>& clipRect) override
    {
        mCalls.push_back(Call{text, x, y, color.ToInt(), clipRect});
    }
    Font* Duplicate() override { return new RecordingFont(*this); }

    std::vector<Call> mCalls;
};

class GraphicsTextTest : public ::testing::Test
{
protected:
    // The context is given the address of mFont, so its drawing shows up in mFont.mCalls. mFont is
    // declared before mG and is thus destroyed after it, which keeps that pointer valid for the
    // context's whole life.
    GraphicsTextTest() { mG.SetFont(&mFont); }

    // Lists the recorded strings in drawing order, including the empty runs that precede a leading
    // colour code.
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& call : mFont.mCalls)
            texts.push_back(call.mText);
        return texts;
    }

    RecordingFont mFont;
    Graphics mG;
};

const int kWhiteHalf = Color(255, 255, 255, 128).ToInt();

TEST_F(GraphicsTextTest, ColourCodesSetRgbAndKeepAlpha)
{
    mG.SetColor(Color(255, 255, 255, 128));
    // Codes take no width: "red" is 30 and " back" is 50, 80 in all. The second run starts at 5 +
    // 30 = 35, and ^oldclr^ brings back the colour in force before the text.
    EXPECT_EQ(mG.WriteString(L"^FF0000^red^oldclr^ back", 5, 40, -1, -1, true, 0, -1, -1), 80);
    ASSERT_EQ(mFont.mCalls.size(), 3u); // the empty run before the first code draws nothing visible
    EXPECT_EQ(mFont.mCalls[1].mText, L"red");
    EXPECT_EQ(mFont.mCalls[1].mX, 5);
    EXPECT_EQ(mFont.mCalls[1].mColor, Color(255, 0, 0, 128).ToInt());
    EXPECT_EQ(mFont.mCalls[2].mText, L" back");
    EXPECT_EQ(mFont.mCalls[2].mX, 35);
    EXPECT_EQ(mFont.mCalls[2].mColor, kWhiteHalf);
    EXPECT_EQ(mG.GetColor().ToInt(), kWhiteHalf);
}

TEST_F(GraphicsTextTest, CodeVariants)
{
    struct Case
    {
        const wchar_t* text;
        bool colourCodes;
        std::vector<std::wstring> drawn;
        int width;
        int colour; // the context's colour afterwards
    };
    const int white = Color::White.ToInt();
    // With codes switched off all nine characters of "^FF0000^x" are drawn and measured, giving
    // 90. With codes on, a doubled caret yields one literal caret, so "a^^b" measures 30.
    const Case cases[] = {
        {L"a^^b", true, {L"a^b"}, 30, white},
        {L"^FF0000^x", false, {L"^FF0000^x"}, 90, white},
        {L"abc^12", true, {L"abc"}, 30, white},                           // cut off: ends the text
        {L"^00ff00xA", true, {L"", L"A"}, 10, Color(0, 255, 0).ToInt()},  // closing character unchecked
        {L"^zz10zz^A", true, {L"", L"A"}, 10, Color(0, 0x10, 0).ToInt()}, // non-digits count 0
        {L"^ozzzzz^A", true, {L"", L"A"}, 10, Color::Black.ToInt()},      // o but not oldclr: black
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
        mFont.mCalls.clear();
        // The context's colour outlives a call, and the case before may have left another one, so
        // it is set afresh.
        mG.SetColor(Color::White);
        mG.mWriteColoredString = c.colourCodes;
        EXPECT_EQ(mG.DrawStringColor(c.text, 0, 20, -1), c.width);
        EXPECT_EQ(Texts(), c.drawn);
        EXPECT_EQ(mG.GetColor().ToInt(), c.colour);
        // Measuring gives the same width and changes no colour.
        mG.SetColor(Color::White);
        // The false argument asks for measuring alone. Unlike the drawing call above, it must
        // leave the context's colour alone even when the text holds codes.
        EXPECT_EQ(mG.WriteString(c.text, 0, 0, 0, -1, false, 0, -1, -1), c.width);
        EXPECT_EQ(mG.GetColor().ToInt(), white);
    }
}

TEST_F(GraphicsTextTest, JustificationAndRanges)
{
    // "abc" is 30 wide in a field of 100 that starts at 100. Right (1) gives 100 + 70 = 170,
    // centred (0) gives 100 + 35 = 135, left (-1) gives 100, and a value outside these three is
    // treated as left.
    const struct
    {
        int justification;
        int x;
    } cases[] = {{1, 170}, {0, 135}, {-1, 100}, {7, 100}};
    for (const auto& c : cases)
    {
        mFont.mCalls.clear();
        EXPECT_EQ(mG.WriteString(L"abc", 100, 20, 100, c.justification, true, 0, -1, -1), 30);
        ASSERT_EQ(mFont.mCalls.size(), 1u);
        EXPECT_EQ(mFont.mCalls[0].mX, c.x) << c.justification;
    }
    // The range starts at character 2 of 6. A length of 3 measures 30; 99 is cut to the four
    // characters left, and -1 also means up to the end.
    EXPECT_EQ(mG.WriteString(L"abcdef", 0, 0, 0, -1, false, 2, 3, -1), 30);
    EXPECT_EQ(mG.WriteString(L"abcdef", 0, 0, 0, -1, false, 2, 99, -1), 40);
    EXPECT_EQ(mG.WriteString(L"abcdef", 0, 0, 0, -1, false, 2, -1, -1), 40);
    EXPECT_EQ(mG.StringWidth(L"abcd"), 40);
}

TEST_F(GraphicsTextTest, LongRunsDoNotOverrunTheSharedBuffer)
{
    const VezeString text(10000, L'x');
    EXPECT_EQ(mG.WriteString(text, 0, 20, 0, -1, true, 0, -1, -1), 100000);
    // Characters are summed rather than calls counted, so the text may be split into several runs
    // as long as none of it is lost or drawn twice.
    size_t drawn = 0;
    for (const auto& call : mFont.mCalls)
        drawn += call.mText.size();
    EXPECT_EQ(drawn, text.size());
}

TEST_F(GraphicsTextTest, LinesOutsideTheClipAreSkipped)
{
    mG.SetClipRect(0, 100, 500, 50);
    // y is the baseline. A line is drawn from y = 100, the clip's top, as long as its top, y -
    // ascent, lies above the clip's bottom at 150: 161 - 12 = 149 is inside, 162 - 12 = 150 is
    // not.
    const struct
    {
        int y;
        bool drawn;
    } cases[] = {{99, false}, {100, true}, {161, true}, {162, false}};
    for (const auto& c : cases)
    {
        mFont.mCalls.clear();
        mG.DrawString(L"x", 0, c.y);
        EXPECT_EQ(mFont.mCalls.size(), c.drawn ? 1u : 0u) << c.y;
    }
    // The clip was fixed before this translation and does not move with it. 90 + 10 = 100 just
    // reaches it, whereas an untranslated 90 would be skipped.
    mG.Translate(0, 10);
    mFont.mCalls.clear();
    mG.DrawString(VezeString(L"x"), 0, 90);
    EXPECT_EQ(mFont.mCalls.size(), 1u);
    Graphics noFont;
    noFont.DrawString(L"x", 0, 100); // draws nothing
}

TEST_F(GraphicsTextTest, ShadowedTextThroughTheSharedHelper)
{
    mG.SetColor(Color(1, 2, 3));
    // The shadow goes first, shifted by 2 to x = 12, so that the text is painted over it in the
    // context's own colour.
    DrawStringWithShadow(mG, L"hi", 10, 20, 0x000000, 2);
    ASSERT_EQ(mFont.mCalls.size(), 2u);
    EXPECT_EQ(mFont.mCalls[0].mX, 12);
    EXPECT_EQ(mFont.mCalls[0].mColor, Color::Black.ToInt());
    EXPECT_EQ(mFont.mCalls[1].mColor, Color(1, 2, 3).ToInt());
}

// What one wrapped text is expected to give. lineCount is kept apart from lines because the two
// may differ: colour codes add empty runs, and an overflow on the last line adds a count.
struct WrapCase
{
    const wchar_t* name;
    const wchar_t* text;
    int width;
    int maxChars;
    std::vector<std::wstring> lines;
    int lineCount;
    int height;
};

// Height follows the line advances and not the reported count: four pieces of the cut word give 14
// + 3 * 20 = 74, while "abc" reports 4 lines but is 14 + 2 * 20 = 54 high. Empty text gives 14 -
// 20 = -6, and an ending newline still adds its 20.
TEST_F(GraphicsTextTest, WordWrapping)
{
    // One line is ascent 12 - padding 2 + descent 4 = 14 high; every further line adds 20.
    const WrapCase cases[] = {
        {L"two words", L"hello world", 60, -1, {L"hello", L"world"}, 2, 34},
        {L"spaces vanish at the break", L"hello   world", 60, -1, {L"hello ", L"world"}, 2, 34},
        {L"spaces after a newline stay", L"a\n  b", 60, -1, {L"a", L"  b"}, 2, 34},
        {L"long word cut", L"abcdefghij", 35, -1, {L"abc", L"def", L"ghi", L"j"}, 4, 74},
        // The last line overflows on its own, so it counts a wrap as well.
        {L"one character at least", L"abc", 5, -1, {L"a", L"b", L"c"}, 4, 54},
        {L"character limit", L"hello world", 60, 5, {L"hello"}, 1, 14},
        {L"empty", L"", 60, -1, {}, 1, -6},
        {L"ending newline", L"ab\n", 60, -1, {L"ab"}, 1, 34},
        {L"codes take no width", L"^FF0000^aaaaaa", 60, -1, {L"", L"aaaaaa"}, 1, 14},
    };
    for (const WrapCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
        mFont.mCalls.clear();
        // Both results start at -1, which no case expects as a line count, so a value that was not
        // written would be noticed.
        int maxWidth = -1;
        int lineCount = -1;
        const int height = mG.WriteWordWrapped(TRect<int>(10, 20, c.width, 400), c.text, -1, -1, &maxWidth,
                                               c.maxChars, nullptr, &lineCount);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(lineCount, c.lineCount);
        EXPECT_EQ(Texts(), c.lines);
        // Measuring must agree with drawing. It comes after the check of Texts() because it may
        // itself add calls to the font's record.
        EXPECT_EQ(mG.GetWordWrappedHeight(c.width, c.text, -1, nullptr, c.maxChars), c.height);
    }
}

TEST_F(GraphicsTextTest, WrappedLinesArePlacedAndColoured)
{
    mG.SetColor(Color(10, 20, 30, 255));
    // Passed in, this is how far the first line is already filled; on return it holds the width of
    // the last line, here "cdefgh" with 60.
    int lastWidth = 20;
    int maxWidth = 0;
    mG.WriteWordWrapped(TRect<int>(10, 100, 60, 400), L"^FF0000^ab cdefgh", 30, 1, &maxWidth, -1, &lastWidth,
                        nullptr);
    ASSERT_EQ(mFont.mCalls.size(), 3u);
    // First line: continues 20 to the right, right-justified in the rectangle's width.
    EXPECT_EQ(mFont.mCalls[1].mText, L"ab");
    EXPECT_EQ(mFont.mCalls[1].mX, 10 + 20 + 60 - 20);
    // The first baseline is top + ascent - padding = 100 + 12 - 2 = 110. The next lies the given
    // line spacing of 30 lower, at 140, instead of the font's own 20.
    EXPECT_EQ(mFont.mCalls[1].mY, 110);
    EXPECT_EQ(mFont.mCalls[1].mColor, Color(255, 0, 0).ToInt());
    // The colour carries over to the next line, which starts at the rectangle's left.
    EXPECT_EQ(mFont.mCalls[2].mText, L"cdefgh");
    EXPECT_EQ(mFont.mCalls[2].mX, 10);
    EXPECT_EQ(mFont.mCalls[2].mY, 140);
    EXPECT_EQ(mFont.mCalls[2].mColor, Color(255, 0, 0).ToInt());
    EXPECT_EQ(lastWidth, 60);
    EXPECT_EQ(maxWidth, 70 + 20); // the first line records its width at overflow plus the start
    // The red code coloured both lines but must not stay behind in the context.
    EXPECT_EQ(mG.GetColor().ToInt(), Color(10, 20, 30, 255).ToInt());
}

TEST_F(GraphicsTextTest, WrappedHeightDrawsNothingVisible)
{
    mG.GetWordWrappedHeight(100, L"some words to wrap", -1, nullptr, -1);
    // Measuring may go through the font's DrawString, which is allowed as long as the clip it
    // hands over has no area.
    for (const auto& call : mFont.mCalls)
        EXPECT_EQ(call.mClip.mWidth * call.mClip.mHeight, 0);
}

} // namespace
} // namespace Veze
