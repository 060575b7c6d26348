#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <thread>
#include <vector>

namespace Veze
{
namespace
{

TEST(StringUtilTest, NarrowToWideMapsEachByteToItsCodePoint)
{
    EXPECT_EQ(StringToWString(std::string("A\xE9\xFF", 3)), std::wstring(L"A\u00E9\u00FF"));
}

TEST(StringUtilTest, WideToNarrowEncodesUtf8)
{
    struct Case
    {
        std::wstring in;
        std::string out;
    } cases[] = {
        {L"plain", "plain"},
        {L"Jos\u00E9", "Jos\xC3\xA9"},
        {L"\u20AC", "\xE2\x82\xAC"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xF0\x9F\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WStringToString(c.in), c.out);
}

TEST(StringUtilTest, WideToNarrowKeepsLongText)
{
    const std::wstring ascii(300, L'a');
    EXPECT_EQ(WStringToString(ascii), std::string(300, 'a'));
}

TEST(StringUtilTest, WideFormatTakesWideAndNarrowStrings)
{
    EXPECT_EQ(StrFormat(L"%S Wins!", L"Ann"), L"Ann Wins!");
    EXPECT_EQ(StrFormat(L"Stage %d-%d: %S", 2, 5, L"Rocks"), L"Stage 2-5: Rocks");
    EXPECT_EQ(StrFormat(L"File not found: %s\n", "a.txt"), L"File not found: a.txt\n");
    EXPECT_STREQ(StrFormat_(L"%d%%", 50), L"50%");
    EXPECT_EQ(StrFormat("%s=%d", "lives", 3), "lives=3");
}

TEST(StringUtilTest, FormattersCutOverlongText)
{
    const std::wstring wide(3000, L'w');
    EXPECT_EQ(StrFormat(L"%S", wide.c_str()), std::wstring(2047, L'w'));
    EXPECT_EQ(std::wstring(StrFormat_(L"%S", wide.c_str())), std::wstring(2047, L'w'));
    const std::string narrow(10000, 'n');
    EXPECT_EQ(StrFormat("%s", narrow.c_str()), std::string(8191, 'n'));
}

TEST(StringUtilTest, FormatBuffersArePerThread)
{
    const wchar_t* mine = StrFormat_(L"main %d", 1);
    std::thread([] { StrFormat_(L"other %d", 2); }).join();
    EXPECT_STREQ(mine, L"main 1");
}

TEST(StringUtilTest, CommaSeperateGroupsDigitsInThrees)
{
    const struct
    {
        int value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {7, L"7"},
        {999, L"999"},
        {1000, L"1,000"},
        {123456, L"123,456"},
        {INT_MAX, L"2,147,483,647"},
        {-5, L""},
        {INT_MIN, L""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CommaSeperate(c.value), c.text) << c.value;
        EXPECT_STREQ(CommaSeperate_(c.value), c.text) << c.value;
    }
    SetCommaSeparator(L'.');
    EXPECT_EQ(CommaSeperate(1234567), L"1.234.567");
    SetCommaSeparator(L',');
}

TEST(StringUtilTest, CaseInsensitiveComparisonGivesSign)
{
    const struct
    {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"abc", "ABD", -1}, {"b", "A", 1},    {"", "", 0},    {"Level", "lEVEL", 0},
        {"ab", "abc", -1},  {"abc", "ab", 1}, {"_", "a", -1}, {"_", "A", -1}, // letters fold to lower case
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(strcasecmp(c.a, c.b), c.result) << c.a << " / " << c.b;
        EXPECT_EQ(wcsicmp(StringToWString(c.a).c_str(), StringToWString(c.b).c_str()), c.result)
            << c.a << " / " << c.b;
    }
    // Narrow bytes from 0x80 up are negative and order before ASCII; wide code points do not.
    EXPECT_EQ(strcasecmp("\xE9", "a"), -1);
    EXPECT_EQ(wcsicmp(L"\u00E9", L"a"), 1);
}

TEST(StringUtilTest, PrefixWithoutCaseRespectsTheLimit)
{
    const struct
    {
        const char* str;
        const char* prefix;
        int limit;
        bool result;
    } cases[] = {
        {"FooBar", "foo", 10, true}, {"Fo", "foo", 10, false}, {"FooBar", "fox", 2, true},
        {"FooBar", "fox", 3, false}, {"abc", "xyz", 0, true},  {"abc", "xyz", -1, true},
        {"", "", 5, true},           {"", "a", 5, false},      {"foo", "foo", 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrPrefixNoCase(c.str, c.prefix, c.limit), c.result)
            << c.str << " / " << c.prefix << " / " << c.limit;
}

TEST(StringUtilTest, UpperAndTrimLeaveTheArgument)
{
    const std::wstring mixed = L"Peg 7b";
    EXPECT_EQ(Upper(mixed), L"PEG 7B");
    EXPECT_EQ(StringToUpper(mixed), L"PEG 7B");
    EXPECT_EQ(mixed, L"Peg 7b");
    EXPECT_EQ(StringToUpper(std::string("ab\xE9z")), std::string("AB\xE9Z"));
    EXPECT_EQ(Trim(L" \t\r\n\v\fcore  text\n "), L"core  text");
    EXPECT_EQ(Trim(L" \t\n "), L"");
    EXPECT_EQ(Trim(L""), L"");
}

TEST(StringUtilTest, XmlDecodingReplacesKnownEntities)
{
    const struct
    {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"a &lt; b", L"a < b"}, {L"&gt;&amp;&quot;&apos;", L">&\"'"},
        {L"AT&T", L"AT&T"},      {L"&foo;x", L"&x"},
        {L"&LT;", L"&"},         {L"&cr;", L"\n"},
        {L"&nbsp;", L" "},       {L"&#65;", L"&"},
        {L"a & b; c", L"a & c"}, {L"&;", L"&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XMLDecodeString(c.in), c.out) << c.in;
}

TEST(StringUtilTest, StringToIntAcceptsDecimalAndHexOnly)
{
    const struct
    {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"", false, 0},           {"-", true, 0},     {"0x", true, 0},
        {"0x1F", true, 31},       {"0X1f", true, 31}, {"-x10", true, -16},
        {"-0x10", false, 0},      {"x10", false, 0},  {"12a", false, 0},
        {"+5", false, 0},         {" 5", false, 0},   {"1x5", false, 0},
        {"4294967295", true, -1}, {"-42", true, -42}, {"2147483647", true, INT_MAX},
        {"0xg", false, 0},
    };
    for (const auto& c : cases)
    {
        int narrow = 99;
        EXPECT_EQ(StringToInt(std::string(c.text), narrow), c.ok) << c.text;
        EXPECT_EQ(narrow, c.value) << c.text;
        int wide = 99;
        EXPECT_EQ(StringToInt(StringToWString(c.text), wide), c.ok) << c.text;
        EXPECT_EQ(wide, c.value) << c.text;
    }
}

TEST(StringUtilTest, StringToDoubleAcceptsPlainDecimalsOnly)
{
    const struct
    {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"", false, 0},    {"-", true, -0.0}, {".5", true, 0.5},      {"1.", true, 1.0},  {"1.2.3", false, 0},
        {"1e3", false, 0}, {"+1", false, 0},  {"-2.25", true, -2.25}, {"12", true, 12.0}, {"1 ", false, 0},
    };
    for (const auto& c : cases)
    {
        double narrow = 99;
        EXPECT_EQ(StringToDouble(std::string(c.text), narrow), c.ok) << c.text;
        EXPECT_EQ(narrow, c.value) << c.text;
        double wide = 99;
        EXPECT_EQ(StringToDouble(StringToWString(c.text), wide), c.ok) << c.text;
        EXPECT_EQ(wide, c.value) << c.text;
    }
    double negativeZero = 0;
    StringToDouble(std::string("-"), negativeZero);
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(StringUtilTest, WideParsingAndTokens)
{
    EXPECT_DOUBLE_EQ(_wtof(L"2.5e1xyz"), 25.0);
    EXPECT_EQ(_wtof(L"none"), 0.0);
    wchar_t text[] = L"a, b,,c";
    std::vector<std::wstring> tokens;
    for (wchar_t* t = _wcstok(text, L", "); t != nullptr; t = _wcstok(nullptr, L", "))
        tokens.emplace_back(t);
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

} // namespace
} // namespace Veze
