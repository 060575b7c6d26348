/*
 * Checks ConfigParser by writing small text files to a temporary folder and comparing the items it
 * reports. Read turns each item into one short string: key=value for a setting, { and the name for
 * the start of a group, } and the name for its end. A parser built with true throws
 * ParserException on an error, one built with false leaves the caller to ask GetError. The tests
 * cover the syntax, the file and line shown in errors, and the limits on included files.
 */
#include "framework/data/ConfigParser.h"

#include "tests/support/ConfigFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze
{
namespace
{

using Items = std::vector<std::wstring>;

struct Outcome
{
    // Items read before an error stay here, so a test can look at both.
    Items items;
    std::wstring error;
};

class ConfigParserTest : public testing::Test
{
protected:
    void Write(const std::string& name, const std::wstring& text)
    {
        Veze::Test::WriteConfigFile(mDir.File(name), text);
    }

    // Reads NAME with a throwing parser; each item in a compact form, then the error if any.
    Outcome Read(const std::string& name)
    {
        Outcome outcome;
        ConfigParser parser(true);
        try
        {
            if (!parser.Open(mDir.File(name), true))
                return outcome;
            while (parser.ReadNext())
            {
                if (parser.GetType() == ConfigParser::ITEM_GROUP_START)
                    outcome.items.push_back(L"{" + parser.GetGroupName());
                else if (parser.GetType() == ConfigParser::ITEM_GROUP_END)
                    outcome.items.push_back(L"}" + parser.GetGroupName());
                else
                    outcome.items.push_back(parser.GetKey() + L"=" + parser.GetValue());
            }
        }
        catch (const ParserException& e)
        {
            outcome.error = e.mText;
            // The parser keeps the same text that the exception carries, so either source may be
            // used.
            EXPECT_EQ(parser.GetError(), e.mText);
        }
        return outcome;
    }

    Outcome ReadText(const std::wstring& text)
    {
        Write("main.cfg", text);
        return Read("main.cfg");
    }

    Veze::Test::TempDir mDir;
};

TEST_F(ConfigParserTest, ReadsKeysValuesAndGroups)
{
    // A ] closes a bracketed value only when a line end follows, perhaps after blanks: in [x]y the
    // ] is text, and so is a ] with nothing but a blank before the end of the file. That line end
    // is swallowed too, so the value runs on to the next one: [a] followed by a line "tail" gives
    // atail, and it takes the empty line to make Next a key of its own.
    struct Case
    {
        std::wstring text;
        // An unquoted group name keeps the blank before its brace, hence "bare ". Quotes are
        // removed from a group name but stay in a value. Groups still open when the file ends get
        // their end items all the same, so starts and ends balance.
        Items items;
    } cases[] = {
        {L"Name: Blue Sky  // comment\nCount: 3;\nEmpty:;\n", {L"Name=Blue Sky", L"Count=3", L"Empty="}},
        {L"Later:\n\n   value here\n", {L"Later=value here"}},
        {L"Text: \"a; b // c {}\" tail;\n", {L"Text=\"a; b // c {}\" tail"}},
        {L"Stage bare {\nA: 1\n}\n", {L"{bare ", L"A=1", L"}bare "}},
        {L"Stage \"quoted\" {\n}\n", {L"{quoted", L"}quoted"}},
        {L"Stage\nalone\n{\n}\n", {L"{alone", L"}alone"}},
        {L"Stage{\n}\n", {L"{", L"}"}},
        {L"Outer o {\n Inner i {\n  K: v\n }\n}\n", {L"{o ", L"{i ", L"K=v", L"}i ", L"}o "}},
        {L"Long: one \\\ntwo\n", {L"Long=one two"}},
        {L"/* a\n b */ Key: v /* x */ w\n", {L"Key=v  w"}},
        {L"Code: [x]y\n  z] \n\nNext: 1\n", {L"Code=x]y\n  z", L"Next=1"}},
        {L"Code: [a]\ntail\n", {L"Code=atail"}},
        {L"Code: [a // gone\nb]\n", {L"Code=a \nb"}},
        {L"Code: [a] ", {L"Code=a]"}},
        {L"Open o {\nA: 1\n", {L"{o ", L"A=1", L"}o "}},
        {L"Open o {\nInner {\n}\n", {L"{o ", L"{", L"}", L"}o "}},
    };
    for (const auto& c : cases)
    {
        const Outcome outcome = ReadText(c.text);
        EXPECT_EQ(outcome.error, L"") << c.text;
        EXPECT_EQ(outcome.items, c.items) << c.text;
    }
}

TEST_F(ConfigParserTest, ReportsErrorsWithTheirLocation)
{
    // Lines count from 0, and the number is where the parser stands when it notices the error: a
    // broken quote is reported at 1 because the line end has been read. A blank before the colon
    // makes Key a group type, so the parser looks for a brace and fails only after that line.
    struct Case
    {
        std::wstring text;
        std::wstring error;
    } cases[] = {
        {L"}\n", L"Unexpected } (main.cfg:0)"},
        {L"A: \"broken\nquote\"\n", L"Carriage return found in quote (main.cfg:1)"},
        {L"Stage s\nKey: v\n", L"Expecting { (main.cfg:1)"},
        {L"Key : v\n", L"Expecting { (main.cfg:1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadText(c.text).error, c.error) << c.text;
}

TEST_F(ConfigParserTest, CallerChecksAddTheKeyLine)
{
    Write("stages.cfg", L"\n\n\n\n\n\n\n\n\n\n\n\nColor: red\n");
    ConfigParser parser(true);
    ASSERT_TRUE(parser.Open(mDir.File("stages.cfg"), true));
    ASSERT_TRUE(parser.ReadNext());
    EXPECT_TRUE(parser.KeyIs(L"COLOR"));
    try
    {
        parser.ErrorUnexpectedKey();
        FAIL() << "no exception";
    }
    catch (const ParserException& e)
    {
        EXPECT_EQ(e.mText, L"Unexpected Key - Color (stages.cfg:12)");
    }
    // The first error sticks: a second one does not replace its text, and nothing more can be
    // read.
    EXPECT_FALSE(parser.Error(L"second", false, true));
    EXPECT_EQ(parser.GetError(), L"Unexpected Key - Color (stages.cfg:12)");
    EXPECT_FALSE(parser.ReadNext());
}

TEST_F(ConfigParserTest, GroupChecksAndValueParser)
{
    Write("main.cfg", L"A a {\n B b {\n  Size: 3, x\n }\n}\n");
    ConfigParser parser(false);
    ASSERT_TRUE(parser.Open(mDir.File("main.cfg"), true));
    ASSERT_TRUE(parser.ReadNext());
    EXPECT_TRUE(parser.GroupTypeIs(L"a", 1));
    ASSERT_TRUE(parser.ReadNext());
    ASSERT_TRUE(parser.ReadNext());
    StringParser* value = parser.GetValParser();
    EXPECT_EQ(value->ReadInt(), 3);
    EXPECT_TRUE(value->CheckNextChar(L','));
    value->ReadInt();
    EXPECT_EQ(parser.GetError(), L"Expecting Integer (main.cfg:3)");
    ASSERT_TRUE(parser.ReadNext());
    EXPECT_EQ(parser.GetType(), ConfigParser::ITEM_GROUP_END);
    EXPECT_EQ(parser.GetGroupName(), L"b ");
    EXPECT_FALSE(parser.GroupTypeIs(L"b", 1));

    ConfigParser fresh(false);
    ASSERT_TRUE(fresh.Open(mDir.File("main.cfg"), true));
    fresh.ReadNext();
    fresh.ReadNext();
    // The type matches but the level does not: B opens inside A, one deeper than level 1. Unlike
    // the integer error above, this one ends the reading.
    EXPECT_FALSE(fresh.GroupTypeIs(L"B", 1));
    EXPECT_EQ(fresh.GetError(), L"Unexpected Group - B (main.cfg:1)");
    EXPECT_FALSE(fresh.ReadNext());
}

TEST_F(ConfigParserTest, MissingFiles)
{
    ConfigParser quiet(true);
    // With false as second argument a missing file is no error, even for a throwing parser: Open
    // returns false and leaves the text empty.
    EXPECT_FALSE(quiet.Open(mDir.File("none.cfg"), false));
    EXPECT_EQ(quiet.GetError(), L"");

    ConfigParser loud(true);
    EXPECT_THROW(loud.Open(mDir.File("none.cfg"), true), ParserException);
    EXPECT_EQ(loud.GetError(),
              StringToWString("Unable to open file: " + mDir.File("none.cfg")) + L" (none.cfg:0)");
}

TEST_F(ConfigParserTest, IncludedFilesAreReadInPlace)
{
    // An include path starts from the folder of the file that names it, so ../more.cfg in
    // parts/extra.cfg is the more.cfg beside main.cfg. The case of the key does not matter, and an
    // empty file adds nothing, even inside a group.
    Write("main.cfg",
          L"A: 1\nincludefile: parts/extra.cfg\nGroup g {\nIncludeFile: parts/empty.cfg\nB: 2\n}\n");
    Write("parts/extra.cfg", L"X: 1\nIncludeFile: ../more.cfg\n");
    Write("more.cfg", L"Y: 2\n");
    Write("parts/empty.cfg", L"");
    EXPECT_EQ(Read("main.cfg").items, (Items{L"A=1", L"X=1", L"Y=2", L"{g ", L"B=2", L"}g "}));

    Write("stages.cfg", L"A: 1\n\nIncludeFile: extra.cfg\n");
    Write("extra.cfg", L"\n\n\n\n\n\n\n}\n");
    EXPECT_EQ(Read("stages.cfg").error, L"Unexpected } (stages.cfg:3)(extra.cfg:7)");

    Write("lost.cfg", L"IncludeFile: nowhere.cfg\n");
    EXPECT_EQ(Read("lost.cfg").error, L"File not found: nowhere.cfg\n (lost.cfg:1)");
}

TEST_F(ConfigParserTest, IncludesStayInsideTheStartingFolderAndNestBoundedly)
{
    // rfind from position 0 can match only at the start, so this compares the beginning of the
    // message; the location repeats for the levels below it.
    Write("self.cfg", L"IncludeFile: self.cfg\n");
    EXPECT_EQ(Read("self.cfg").error.rfind(L"Includes nested too deep: self.cfg (self.cfg:1)(self.cfg:1)", 0),
              0u);

    // The starting folder is that of the file given to Open, here sub, so a step up to its parent
    // is refused although the file exists.
    Write("sub/start.cfg", L"IncludeFile: ../secret.cfg\n");
    Write("secret.cfg", L"Secret: 1\n");
    EXPECT_EQ(Read("sub/start.cfg").error,
              L"Include outside the starting folder: ../secret.cfg (start.cfg:1)");

    // An absolute path is refused even when it leads into the starting folder: secret.cfg lies
    // right beside abs.cfg.
    Write("abs.cfg", StringToWString("IncludeFile: " + mDir.File("secret.cfg") + "\n"));
    EXPECT_EQ(Read("abs.cfg").items, Items{});
    EXPECT_NE(Read("abs.cfg").error.find(L"Include outside the starting folder"), std::wstring::npos);
}

TEST_F(ConfigParserTest, TheFirstUnitIsAlwaysDropped)
{
    // Ten bytes make five units of two bytes, low byte first: X, A, colon, blank, v. The X is
    // dropped although it is no byte order mark, which leaves A as the key. The length is passed
    // because the string would otherwise end at its first zero byte.
    Veze::Test::WriteFile(mDir.File("nomark.cfg"), std::string("X\0A\0:\0 \0v\0", 10));
    EXPECT_EQ(Read("nomark.cfg").items, Items{L"A=v"});
}

} // namespace
} // namespace Veze
