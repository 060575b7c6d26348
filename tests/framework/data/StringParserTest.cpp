/*
 * Checks how StringParser reads numbers, booleans, quoted strings and free text, and how it
 * reports failure. The table tests build a fresh parser for each row, so no row sees the position
 * or error left by another. Other tests keep one parser across several reads, because the carried
 * error, throw setting and position matter there.
 */
#include "framework/data/StringParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Veze
{
namespace
{

TEST(StringParserTest, ReadsIntegers)
{
    // Hex digits fill all 32 bits, so 0xFFFFFFFF gives -1, while a decimal that is too large stops
    // at the nearest int limit.
    struct Case
    {
        std::wstring text;
        int value;
        std::wstring error;
        // Index of the first unread character: for "  42," it is 4, two blanks plus two digits. A
        // failed read keeps what it took, so "0x" ends at 2.
        int32_t position;
    } cases[] = {
        {L"  42,", 42, L"", 4},
        {L"0x1F", 31, L"", 4},
        {L"0X1f", 31, L"", 4},
        {L"-0x10", -16, L"", 5},
        {L"0xFFFFFFFF", -1, L"", 10},
        {L"0x", 0, L"Expecting Integer", 2},
        {L"0xg", 0, L"Expecting Integer", 2},
        {L"-", 0, L"Expecting Integer", 1},
        {L"-a", 0, L"Expecting Integer", 1},
        {L"99999999999", 2147483647, L"", 11},
        {L"-99999999999", -2147483647 - 1, L"", 12},
    };
    for (const auto& c : cases)
    {
        StringParser parser(c.text);
        EXPECT_EQ(parser.ReadIntBase(false), c.value) << c.text;
        EXPECT_EQ(parser.GetError(), c.error) << c.text;
        EXPECT_EQ(parser.GetPosition(), c.position) << c.text;
    }
}

TEST(StringParserTest, ReadsNumbersWithAFraction)
{
    struct Case
    {
        std::wstring text;
        int answer;
        float value;
        bool isFloat;
        std::wstring error;
    } cases[] = {
        {L"2.5", 2, 2.5f, true, L""},
        {L"-.5", 0, -0.5f, true, L""},
        {L"7", 7, 7.0f, false, L""},
        {L"1.2.3", 1, 1.2f, true, L""},
        {L".", 0, 99.0f, false, L"Expecting Number"},
        {L"x", 0, 0.0f, false, L"Expecting Integer"},
        {L"1.5e40", 2147483647, INFINITY, true, L""},
    };
    for (const auto& c : cases)
    {
        StringParser parser(c.text);
        // Starts at 99 to show whether the parser wrote to it: "." leaves it alone, while "x" sets
        // it to 0.
        float value = 99.0f;
        bool isFloat = false;
        EXPECT_EQ(parser.ReadIntOrFloat(value, isFloat, false), c.answer) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(isFloat, c.isFloat) << c.text;
        EXPECT_EQ(parser.GetError(), c.error) << c.text;
    }

    StringParser parser(L"1.2.3");
    float value = 0;
    bool isFloat = false;
    parser.ReadIntOrFloat(value, isFloat, false);
    EXPECT_TRUE(parser.CheckNextChar(L'.'));
}

TEST(StringParserTest, DefaultsNeverThrowAndClearTheirError)
{
    StringParser parser(L"abc");
    // Throwing is on, yet a read that is given a default returns it for bad text and leaves no
    // error behind.
    parser.SetThrowOnError(true);
    EXPECT_EQ(parser.ReadFloat(1.5f), 1.5f);
    EXPECT_EQ(parser.ReadInt(7), 7);
    EXPECT_FALSE(parser.HadError());
    parser.Error(L"earlier", false);
    parser.Set(L"12");
    EXPECT_EQ(parser.ReadInt(3), 12);
    parser.Error(L"earlier", false);
    EXPECT_EQ(parser.ReadFloat(2.0f), 2.0f);
    EXPECT_EQ(parser.ReadInt(4), 4);
}

TEST(StringParserTest, ReadsBooleans)
{
    for (const wchar_t* text : {L"true", L"TRUE", L"y", L"Y"})
        EXPECT_TRUE(StringParser(text).ReadBool()) << text;
    for (const wchar_t* text : {L"false", L"N", L"yes", L"1", L"0"})
    {
        StringParser parser(text);
        EXPECT_FALSE(parser.ReadBool()) << text;
        // Valid false words and rejected text both return false, so only the error tells N from
        // yes.
        const bool rejected =
            std::wstring(text) == L"yes" || std::wstring(text) == L"1" || std::wstring(text) == L"0";
        EXPECT_EQ(parser.GetError(), rejected ? L"Expecting Boolean" : L"") << text;
    }
}

TEST(StringParserTest, ReadsStrings)
{
    // Trimming spares blanks inside closed quotes, but not those of a quote left open at the end
    // of the text, which is accepted. A plus joins two quoted parts only when it directly follows
    // the closing quote; after a blank it is left unread.
    struct Case
    {
        std::wstring text;
        bool stopAtSpace;
        bool trim;
        bool ok;
        std::wstring out;
        std::wstring error;
    } cases[] = {
        {L"  one two  , three", false, true, true, L"one two", L""},
        {L"  one two  , three", false, false, true, L"one two  ", L""},
        {L"one two", true, true, true, L"one", L""},
        {L"\"a\\\"b\\t\\n\\\\\"", true, true, true, L"a\"b\t\n\\", L""},
        {L"\" padded \"", false, true, true, L" padded ", L""},
        {L"\"ab\"+  \"cd\" x", false, true, true, L"abcd", L""},
        {L"\"ab\" + \"cd\"", false, true, true, L"ab", L""},
        {L"\"ab\"+ cd", false, true, false, L"ab", L"Missing continued quote"},
        {L"\"ab\ncd\"", false, true, false, L"ab", L"Missing end quote"},
        {L"\"open  ", false, true, true, L"open", L""},
        {L"\"a\\q\"", false, true, false, L"a", L"Invalid escape char: \\q"},
        {L"\"a\\", false, true, false, L"a", L"Invalid escape char: \\"},
    };
    for (const auto& c : cases)
    {
        StringParser parser(c.text);
        std::wstring out;
        EXPECT_EQ(parser.ReadString(out, c.stopAtSpace, c.trim), c.ok) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
        EXPECT_EQ(parser.GetError(), c.error) << c.text;
    }
}

TEST(StringParserTest, NarrowStringsKeepTheLowByte)
{
    // Narrowing drops the high byte: U+0141 becomes 0x41, which is A, and U+010A becomes 0x0A, a
    // line feed, which ends the quoted string early as a real one does.
    StringParser parser(L"\"\u0141x\u010A\"");
    std::string out;
    EXPECT_FALSE(parser.ReadString(out, false, true));
    EXPECT_EQ(out, "Ax");
    EXPECT_EQ(parser.GetError(), L"Missing end quote");
}

TEST(StringParserTest, ReadsFreeTextWithFoldedBlanks)
{
    // Runs of blanks and line breaks fold to one space, though the two spaces after a full stop
    // stay. A backslash before a line break keeps the break and drops the blanks around it.
    struct Case
    {
        std::wstring text;
        bool ok;
        std::wstring out;
    } cases[] = {
        {L"  Hello   big\n\t world.  Next line.  ", true, L"Hello big world.  Next line."},
        {L"one\\\n   two", true, L"one\ntwo"},
        {L"one \\\ntwo", true, L"one\ntwo"},
        {L"a\\\\b", true, L"a\\b"},
        {L"a\\b", false, L"a"},
        {L"  \" quoted ,text \"", true, L" quoted ,text "},
    };
    for (const auto& c : cases)
    {
        StringParser parser(c.text);
        std::wstring out;
        EXPECT_EQ(parser.ReadHTMLString(out), c.ok) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
    }
}

TEST(StringParserTest, ThrowsOnlyWhenBuiltToThrow)
{
    StringParser quiet(L"x");
    EXPECT_FALSE(quiet.EnsureNextChar(L','));
    EXPECT_EQ(quiet.GetError(), L"Expecting ,");

    StringParser loud(L"x");
    loud.SetThrowOnError(true);
    try
    {
        loud.ReadInt();
        FAIL() << "no exception";
    }
    catch (const ParserException& e)
    {
        EXPECT_EQ(e.mText, L"Expecting Integer");
    }
    // Passing false keeps this call from throwing, although the parser is still set to throw and
    // the text is still bad.
    EXPECT_NO_THROW(loud.ReadIntBase(false));

    StringParser end(L"1");
    end.ReadInt();
    EXPECT_FALSE(end.CheckNextChar(L','));
    EXPECT_TRUE(end.EndOfString());
}

} // namespace
} // namespace Veze
