/*
 * Checks the readers that turn comma-separated text into words or integers, where the last
 * argument decides whether the target vector is cleared first or appended to.
 */
#include "framework/data/StringParserLists.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(StringParserListsTest, WordListsSplitAtCommasAndStopAfterALastWord)
{
    // A comma inside quotes does not split, and two commas in a row give an empty word. In "a b,
    // c" no comma follows a, so reading ends there.
    const struct
    {
        const wchar_t* value;
        std::vector<std::wstring> words;
    } cases[] = {
        {L"", {}},
        {L"   ", {}},
        {L"a", {L"a"}},
        {L" a , b,c ", {L"a", L"b", L"c"}},
        {L"\"x, y\", z", {L"x, y", L"z"}},
        {L"a,,b", {L"a", L"", L"b"}},
        {L"a b, c", {L"a"}},
    };
    for (const auto& c : cases)
    {
        StringParser parser(c.value);
        // The old entry must vanish in each case, even when the text holds no words.
        std::vector<std::wstring> words{L"kept"};
        EXPECT_TRUE(StringParser_ReadStringList(parser, words, true));
        EXPECT_EQ(words, c.words) << c.value;
    }
    StringParser parser(L"b");
    std::vector<std::string> narrow{"a"};
    StringParser_ReadStringList(parser, narrow, false);
    EXPECT_EQ(narrow, (std::vector<std::string>{"a", "b"}));
}

TEST(StringParserListsTest, IntListsStopAtTheFirstUnreadableEntry)
{
    std::vector<int> values{9};
    StringParser good(L" 1, -2 ,0x10");
    EXPECT_TRUE(StringParser_ReadIntList(good, values, true));
    EXPECT_EQ(values, (std::vector<int>{1, -2, 16}));

    // Only a comma leads on to a further number.
    for (const wchar_t* text : {L"1 2", L"1 2, 3", L"1;2"})
    {
        StringParser parser(text);
        EXPECT_TRUE(StringParser_ReadIntList(parser, values, true)) << text;
        EXPECT_EQ(values, std::vector<int>{1}) << text;
    }

    values = {1, -2, 16};
    StringParser bad(L"4, five, 6");
    // The 4 is appended before five fails, and 6 is not reached.
    EXPECT_FALSE(StringParser_ReadIntList(bad, values, false));
    EXPECT_EQ(values, (std::vector<int>{1, -2, 16, 4}));

    StringParser throwing(L"1, x");
    // With throwing on, an unreadable entry raises ParserException instead of returning false.
    throwing.SetThrowOnError(true);
    EXPECT_THROW(StringParser_ReadIntList(throwing, values, true), ParserException);
}

} // namespace
} // namespace Veze
