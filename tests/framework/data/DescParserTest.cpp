/*
 * Exercises DescParser from raw text to typed values: splitting a descriptor into commands,
 * parsing a command into nested elements, and resolving defined names. RecordingParser receives
 * each finished command, keeps its text and starting line, and fills the define table that the
 * value tests read. The fixture writes the text to a temporary file, sets the separator flags and
 * loads it, so a test that depends on defines has to call Load before resolving anything. The
 * table-driven file tests build a new parser for each case to keep commands and errors from
 * carrying over.
 */
#include "framework/data/DescParser.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze
{
namespace
{

// Records each command as text and handles "Define NAME VALUE" like the font descriptor reader.
class RecordingParser : public DescParser
{
public:
    // HandleCommand fills the map with raw pointers to duplicates, so they have to be freed here.
    ~RecordingParser() override
    {
        for (auto& entry : mDefineMap)
            delete entry.second;
    }

    // Returning false for Stop makes LoadDescriptor fail with an empty error text, which one of
    // the error cases relies on.
    bool HandleCommand(const ListDataElement& command) override
    {
        mCommands.push_back(DataElementToString(&command, true));
        mLines.push_back(mCurrentLineNum);
        // The unchecked cast relies on a command starting with a plain word; text that starts with
        // a list fails with Missing Command instead.
        const auto* word = static_cast<const SingleDataElement*>(command.mElementVector[0].get());
        if (word->mString == L"Define" && command.mElementVector.size() == 3)
        {
            std::wstring name;
            name = static_cast<const SingleDataElement*>(command.mElementVector[1].get())->mString;
            // Keys are stored in upper case, so that size and SIZES in the tests below find the
            // defines written as Size and Sizes.
            for (wchar_t& c : name)
                c = static_cast<wchar_t>(towupper(static_cast<wint_t>(c)));
            // For a new name operator[] yields a null pointer, which delete accepts; for a
            // repeated name this frees the old value before its slot is overwritten.
            delete mDefineMap[name];
            // The element is owned by the command, so the map keeps its own copy for lookups made
            // after the load.
            mDefineMap[name] = command.mElementVector[2]->Duplicate();
        }
        return word->mString != L"Stop";
    }

    void SetSeparators(int32_t flags) { mCmdSep = flags; }

    std::vector<std::wstring> mCommands;
    std::vector<int32_t> mLines;
};

using Texts = std::vector<std::wstring>;

class DescParserTest : public testing::Test
{
protected:
    bool Load(const std::string& text, int32_t separators = DescParser::CMDSEP_SEMICOLON)
    {
        const std::string path = mDir.File("desc.txt");
        Veze::Test::WriteFile(path, text);
        mParser.SetSeparators(separators);
        return mParser.LoadDescriptor(path);
    }

    // Parses TEXT as one command's parameters.
    ListDataElement Parse(const std::wstring& text)
    {
        ListDataElement list;
        // EXPECT_TRUE records a failure but does not stop the test, so the list is returned even
        // when parsing went wrong.
        EXPECT_TRUE(mParser.ParseToList(text, &list, false, nullptr)) << text;
        return list;
    }

    Veze::Test::TempDir mDir;
    RecordingParser mParser;
};

TEST_F(DescParserTest, SplitsAFileIntoCommands)
{
    // With the semicolon flag a line break is mere white space, so b on the second line still
    // belongs to Cmd. With CMDSEP_NO_INDENT an indented line continues the command and an
    // unindented one starts the next. With no flag set, the whole text is one command and the
    // semicolon stays part of the word 1;. A # inside a word, as in a#b, does not begin a comment.
    struct Case
    {
        std::string text;
        int32_t separators;
        Texts commands;
    } cases[] = {
        {"Cmd a\n  b;Next 1", DescParser::CMDSEP_SEMICOLON, {L"(Cmd, a, b)", L"(Next, 1)"}},
        {"# note\nCmd a\n  # inside\n b; # after\nX", DescParser::CMDSEP_SEMICOLON, {L"(Cmd, a, b)", L"(X)"}},
        {"Cmd a#b", DescParser::CMDSEP_SEMICOLON, {L"(Cmd, a#b)"}},
        {"Cmd \"x;y\" 'it\\'s'", DescParser::CMDSEP_SEMICOLON, {L"(Cmd, \"x;y\", 'it\\'s')"}},
        {"Cmd\r\n\r\n ;;  ,", DescParser::CMDSEP_SEMICOLON, {L"(Cmd)"}},
        {"A 1\n  2\nB 3", DescParser::CMDSEP_NO_INDENT, {L"(A, 1, 2)", L"(B, 3)"}},
        {"A 1;\nB 2", 0, {L"(A, 1;, B, 2)"}},
    };
    for (const auto& c : cases)
    {
        RecordingParser parser;
        const std::string path = mDir.File("split.txt");
        Veze::Test::WriteFile(path, c.text);
        parser.SetSeparators(c.separators);
        EXPECT_TRUE(parser.LoadDescriptor(path)) << c.text;
        EXPECT_EQ(parser.mCommands, c.commands) << c.text;
        // The line counter is back at 0 after a load, so HandleCommand must read it while the
        // command is being handled.
        EXPECT_EQ(parser.GetCurrentLineNum(), 0);
    }
}

TEST_F(DescParserTest, CommandsKnowTheirFirstLine)
{
    EXPECT_TRUE(Load("\n\nA 1\n2;\nB"));
    EXPECT_EQ(mParser.mLines, (std::vector<int32_t>{3, 5}));
}

TEST_F(DescParserTest, ReportsErrorsAndStops)
{
    // The depth case opens one list more than kMaxListDepth, and that error wins over Missing
    // Command even though the text starts with a list.
    struct Case
    {
        std::string text;
        std::wstring error;
    } cases[] = {
        {"(a) b", L"Missing Command"},
        {"Cmd a)", L"Unexpected List End"},
        {"Cmd a(b)", L"Unexpected List Start"},
        {"Cmd 'open", L"Unterminated Single Quotes"},
        {"Cmd \"open", L"Unterminated Double Quotes"},
        {"Cmd (a, (b)", L"Unterminated List"},
        {"Cmd 1; Stop; Never 2", L""},
        {std::string(DescParser::kMaxListDepth + 1, '('), L"Lists nested too deep"},
        {"Cmd \xC0\x80", L"Invalid Character"},
    };
    for (const auto& c : cases)
    {
        RecordingParser parser;
        const std::string path = mDir.File("bad.txt");
        // The byte order mark selects UTF-8; without it C0 80 would be read as two ordinary
        // characters and not as an invalid sequence. The leading X command puts each error after a
        // command that parsed well.
        Veze::Test::WriteFile(path, "\xEF\xBB\xBFX;" + c.text);
        EXPECT_FALSE(parser.LoadDescriptor(path)) << c.text;
        EXPECT_EQ(parser.GetErrorText(), c.error) << c.text;
    }
    EXPECT_FALSE(mParser.LoadDescriptor(mDir.File("none.txt")));
    EXPECT_EQ(mParser.GetErrorText(), StringToWString("Unable to open file: " + mDir.File("none.txt")));
}

TEST_F(DescParserTest, ParsesPairsAndNestedLists)
{
    // A pair takes one slot, its right side held in mValue, so the four elements are Cmd, size,
    // colors and flag. Spaces around the equals sign and the missing comma before (3 4) make no
    // difference.
    const ListDataElement list = Parse(L"Cmd size = 12 , colors=(1, 2 (3 4)) flag");
    ASSERT_EQ(list.mElementVector.size(), 4u);
    const auto* size = static_cast<const SingleDataElement*>(list.mElementVector[1].get());
    EXPECT_EQ(size->mString, L"size");
    ASSERT_TRUE(size->mValue);
    EXPECT_EQ(mParser.DataElementToString(size->mValue.get(), true), L"12");
    // Passing true keeps brackets and commas, while false flattens nested lists into words
    // separated by spaces.
    EXPECT_EQ(mParser.DataElementToString(&list, true), L"(Cmd, size=12, colors=(1, 2, (3, 4)), flag)");
    EXPECT_EQ(mParser.DataElementToString(&list, false), L"Cmd size=12 colors=1 2 3 4 flag");
    const ListDataElement empty;
    EXPECT_EQ(mParser.DataElementToString(&empty, true), L"()");
    EXPECT_EQ(mParser.DataElementToString(&empty, false), L"");

    const ListDataElement copy = list;
    EXPECT_EQ(mParser.DataElementToString(&copy, true), L"(Cmd, size=12, colors=(1, 2, (3, 4)), flag)");
}

TEST_F(DescParserTest, Unquotes)
{
    // A quote inside quoted text may be written with a backslash or doubled. The last character of
    // quoted text goes even when it is no closing quote, so "ab gives a.
    struct Case
    {
        std::wstring text;
        std::wstring out;
    } cases[] = {
        {L"plain", L"plain"}, {L"\"a\\\"b\"", L"a\"b"}, {L"'it''s'", L"it's"}, {L"\"\"\"", L"\""},
        {L"\"", L""},         {L"\"ab", L"a"},          {L"\"a\\", L"a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mParser.Unquote(c.text), c.out) << c.text;
    EXPECT_TRUE(mParser.IsImmediate(L"+1"));
    EXPECT_TRUE(mParser.IsImmediate(L"'x'"));
    EXPECT_FALSE(mParser.IsImmediate(L"name"));
    EXPECT_FALSE(mParser.IsImmediate(L""));
}

TEST_F(DescParserTest, ResolvesDefinesAndConvertsValues)
{
    ASSERT_TRUE(
        Load("Define Size 12; Define Sizes (1, 2, 3); Define Mixed (1, (2)); Define Word \"hi there\""));
    ListDataElement source = Parse(L"size \"q\" -4 SIZES '' (word)");
    ListDataElement values;
    ASSERT_TRUE(mParser.GetValues(&source, &values));
    // Top-level words are resolved and unquoted, so size gives 12 and "q" gives q. Inside a list
    // names are resolved too, but the quotes stay, as (word) shows.
    EXPECT_EQ(mParser.DataElementToString(&values, true), L"(12, q, -4, (1, 2, 3), , (\"hi there\"))");

    ListDataElement unknown = Parse(L"1 nothing");
    EXPECT_FALSE(mParser.GetValues(&unknown, &values));
    EXPECT_EQ(mParser.GetErrorText(), L"Unable to Dereference \"nothing\"");

    // The elements are picked by index below: 0 size, 1 Sizes, 2 Word, 3 mixed, 4 0x1F, 5 2.5 and
    // 6 x=1.
    ListDataElement words = Parse(L"size Sizes Word mixed 0x1F 2.5 x=1");
    const auto& e = words.mElementVector;
    int number = 0;
    std::wstring text;
    EXPECT_TRUE(mParser.DataToInt(e[0].get(), &number));
    EXPECT_EQ(number, 12);
    EXPECT_TRUE(mParser.DataToString(e[2].get(), &text));
    EXPECT_EQ(text, L"hi there");
    EXPECT_FALSE(mParser.DataToString(e[1].get(), &text));
    EXPECT_FALSE(mParser.DataToString(e[6].get(), &text));
    EXPECT_TRUE(mParser.DataToInt(e[4].get(), &number));
    EXPECT_EQ(number, 31);
    // A fraction is no integer, and the failed call sets number to 0 instead of leaving the
    // earlier 31.
    EXPECT_FALSE(mParser.DataToInt(e[5].get(), &number));
    EXPECT_EQ(number, 0);

    std::vector<int> ints;
    EXPECT_TRUE(mParser.DataToIntVector(e[1].get(), &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3}));
    std::vector<std::wstring> strings;
    // Mixed is (1, (2)); its inner list cannot become a string, and the 1 before it is not kept
    // either.
    EXPECT_FALSE(mParser.DataToStringVector(e[3].get(), &strings));
    EXPECT_TRUE(strings.empty());
    EXPECT_FALSE(mParser.DataToStringVector(e[0].get(), &strings));

    ListDataElement list;
    EXPECT_TRUE(mParser.DataToList(e[1].get(), &list));
    EXPECT_EQ(list.mElementVector.size(), 3u);
    EXPECT_FALSE(mParser.DataToList(e[0].get(), &list));

    std::vector<double> doubles;
    ListDataElement numbers = Parse(L"(1.5, -2, 3.)");
    EXPECT_TRUE(mParser.DataToDoubleVector(numbers.mElementVector[0].get(), &doubles));
    EXPECT_EQ(doubles, (std::vector<double>{1.5, -2.0, 3.0}));
    // Exponents are not accepted, so 2e5 ends the conversion. Unlike the string case above, the 1
    // read before it stays, while the three older values are gone.
    ListDataElement badNumbers = Parse(L"(1, 2e5, 3)");
    EXPECT_FALSE(mParser.DataToDoubleVector(badNumbers.mElementVector[0].get(), &doubles));
    EXPECT_EQ(doubles, std::vector<double>{1.0});
}

} // namespace
} // namespace Veze
