/*
 * Checks how EncodingParser turns bytes or strings into characters. ReadFile writes raw bytes to a
 * temporary file and opens it with detection or a forced encoding, then Drain pulls characters
 * through GetChar until the end. The string tests skip the file and cover pushed-back characters
 * and a failed open.
 */
#include "framework/data/EncodingParser.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

// Reads everything the parser delivers; an invalid sequence shows as '!'.
VezeString Drain(EncodingParser& parser)
{
    VezeString text;
    // An invalid sequence does not end the loop, so the text after it is checked as well.
    for (;;)
    {
        wchar_t c = 0;
        const auto result = parser.GetChar(&c);
        if (result == EncodingParser::GETCHAR_END)
            return text;
        text.push_back(result == EncodingParser::GETCHAR_OK ? c : L'!');
    }
}

class EncodingParserTest : public testing::Test
{
protected:
    VezeString ReadFile(const std::string& bytes, int forced = -1)
    {
        const std::string path = mDir.File("text.txt");
        Veze::Test::WriteFile(path, bytes);
        EncodingParser parser;
        // The type is set before opening so that it applies from the first byte; the default of -1
        // leaves detection on.
        if (forced >= 0)
            parser.SetEncodingType(forced);
        EXPECT_TRUE(parser.OpenFile(path));
        return Drain(parser);
    }

    Veze::Test::TempDir mDir;
};

TEST_F(EncodingParserTest, DetectsTheEncodingFromTheByteOrderMark)
{
    // Without a mark each byte is one character, so C3 A9 gives two. The UTF-16 units D83D DE00
    // combine to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. Overlong forms and encoded surrogates
    // count as one invalid sequence each.
    struct Case
    {
        std::string bytes;
        VezeString text;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "A\xC3\xA9",
         L"A\u00E9"},
        {"A\xC3\xA9", L"A\u00C3\u00A9"},
        {std::string("\xFF\xFE"
                     "A\0\xAC\x20",
                     6),
         L"A\u20AC"},
        {std::string("\xFE\xFF\0A\x20\xAC", 6), L"A\u20AC"},
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), std::wstring(1, static_cast<wchar_t>(0x1F600))},
        {"\xFF", L"\u00FF"},
        {"", L""},
        {"\xEF\xBB\xBF"
         "a\xEF\xBB\xBF",
         L"a\uFEFF"},
        {"\xEF\xBB\xBF"
         "a\xC0\x80"
         "b",
         L"a!b"},
        {"\xEF\xBB\xBF\xE0\x80\x80\xF0\x80\x80\x80\xED\xA0\x80", L"!!!"},
        {"\xEF\xBB\xBF\xF4\x90\x80\x80", std::wstring(1, static_cast<wchar_t>(0x110000))},
        {"\xEF\xBB\xBF"
         "a\xE2\x82",
         L"a!"},
        {std::string("\xFF\xFE"
                     "a\0\x3D\xD8",
                     6),
         L"a!"},
        {std::string("\xFF\xFE"
                     "a\0b",
                     5),
         L"a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFile(c.bytes), c.text);
}

TEST_F(EncodingParserTest, AForcedEncodingReplacesDetection)
{
    EXPECT_EQ(ReadFile("x\xEF\xBB\xBFy\xEF\xBB\xBF", EncodingParser::ENC_UTF8), L"xy\uFEFF");
    // Under forced UTF-16 the mark is delivered as an ordinary character.
    EXPECT_EQ(ReadFile(std::string("\xFF\xFE"
                                   "a\0",
                                   4),
                       EncodingParser::ENC_UTF16LE),
              L"\uFEFFa");
    EXPECT_EQ(ReadFile(std::string("\0a", 2), EncodingParser::ENC_UTF16BE), L"a");
    EXPECT_EQ(ReadFile("\xEF\xBB\xBF", EncodingParser::ENC_ASCII), L"\u00EF\u00BB\u00BF");
}

TEST(EncodingParserStringTest, PushedBackCharactersComeFirst)
{
    EncodingParser parser;
    EXPECT_TRUE(parser.EndOfFile());
    parser.SetStringSource(std::wstring(L"abc"));
    EXPECT_FALSE(parser.EndOfFile());
    wchar_t c = 0;
    ASSERT_EQ(parser.GetChar(&c), EncodingParser::GETCHAR_OK);
    EXPECT_EQ(c, L'a');
    // Later pushes come out first, but PutString keeps its own order: x goes before bc, then 12
    // before x, giving 12xbc.
    parser.PutChar(L'x');
    parser.PutString(L"12");
    // A null target fails without consuming anything, as the full text read next shows.
    EXPECT_EQ(parser.GetChar(nullptr), EncodingParser::GETCHAR_FAILURE);
    EXPECT_EQ(Drain(parser), L"12xbc");
    EXPECT_EQ(parser.GetChar(&c), EncodingParser::GETCHAR_END);

    parser.SetStringSource(std::string("\xE9"));
    EXPECT_EQ(Drain(parser), L"\u00E9");
}

TEST(EncodingParserStringTest, AMissingFileChangesNothing)
{
    EncodingParser parser;
    parser.SetStringSource(std::wstring(L"ok"));
    EXPECT_FALSE(parser.OpenFile("/nonexistent/file.txt"));
    // The failed open left no file to close, and the string source is still readable.
    EXPECT_FALSE(parser.CloseFile());
    EXPECT_EQ(Drain(parser), L"ok");
}

} // namespace
} // namespace Veze
