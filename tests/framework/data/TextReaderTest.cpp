/*
 * Checks TextReader's stepping, line counting and searches on files written into a temporary
 * directory. The fixture puts a mark unit at position 0, so its text starts at position 1.
 * Expected positions and counts depend on the calls made before them on the same reader.
 */
#include "framework/data/TextReader.h"

#include "tests/support/ConfigFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

class TextReaderTest : public testing::Test
{
protected:
    // Opens a file holding a mark unit and then TEXT.
    void Open(const std::wstring& text)
    {
        const std::string path = mDir.File("text.cfg");
        Veze::Test::WriteConfigFile(path, text);
        ASSERT_TRUE(mReader.Open(path));
    }

    Veze::Test::TempDir mDir;
    TextReader mReader;
};

TEST_F(TextReaderTest, SkipsTheMarkAndCountsLineFeeds)
{
    Open(L"\nab\n");
    EXPECT_EQ(mReader.PeekChar(), L'\uFEFF');
    mReader.SkipWhitespace();
    EXPECT_EQ(mReader.GetPosition(), 0u);
    // One call passes over the mark and returns the line feed, hence position 2 afterwards.
    EXPECT_EQ(mReader.NextChar(), L'\n');
    EXPECT_EQ(mReader.GetPosition(), 2u);
    EXPECT_EQ(mReader.GetLineCount(), 1);
    mReader.Mark();
    EXPECT_EQ(mReader.NextChar(), L'a');
    EXPECT_EQ(mReader.NextChar(), L'b');
    EXPECT_EQ(mReader.NextChar(), L'\n');
    EXPECT_EQ(mReader.GetLineCount(), 2);
    EXPECT_TRUE(mReader.EndOfFile());
    EXPECT_EQ(mReader.NextChar(), L'\0');
    mReader.RewindToMark();
    EXPECT_EQ(mReader.PeekChar(), L'a');
    // Rewinding moves the position but not the line count, which stays at 2 until UngetChar steps
    // back over a line feed.
    EXPECT_EQ(mReader.GetLineCount(), 2);
    mReader.UngetChar();
    EXPECT_EQ(mReader.GetLineCount(), 1);
}

TEST_F(TextReaderTest, EmptyAndOddFiles)
{
    Veze::Test::WriteFile(mDir.File("empty.cfg"), "");
    TextReader empty;
    ASSERT_TRUE(empty.Open(mDir.File("empty.cfg")));
    EXPECT_TRUE(empty.EndOfFile());
    EXPECT_EQ(empty.NextChar(), L'\0');
    empty.UngetChar();
    EXPECT_EQ(empty.GetPosition(), 0u);

    // Five bytes hold the mark, x and half a unit; the lone last byte is dropped. The explicit
    // length is needed because the data contains a zero byte.
    Veze::Test::WriteFile(mDir.File("odd.cfg"), std::string("\xFF\xFEx\0y", 5));
    TextReader odd;
    ASSERT_TRUE(odd.Open(mDir.File("odd.cfg")));
    EXPECT_EQ(odd.NextChar(), L'x');
    EXPECT_TRUE(odd.EndOfFile());

    Veze::Test::WriteConfigFile(mDir.File("mark.cfg"), L"");
    TextReader markOnly;
    ASSERT_TRUE(markOnly.Open(mDir.File("mark.cfg")));
    EXPECT_TRUE(markOnly.EndOfFile());
    EXPECT_EQ(markOnly.NextChar(), L'\0');

    TextReader missing;
    EXPECT_FALSE(missing.Open(mDir.File("none.cfg")));
    EXPECT_FALSE(missing.Open(mDir.Path()));
}

TEST_F(TextReaderTest, GotoCharStopsOnOrAfterTheCharacter)
{
    Open(L"ab\ncd");
    EXPECT_TRUE(mReader.GotoChar(L'\n', false));
    EXPECT_EQ(mReader.PeekChar(), L'\n');
    EXPECT_EQ(mReader.GetLineCount(), 0);
    EXPECT_TRUE(mReader.GotoChar(L'\n', true));
    EXPECT_EQ(mReader.PeekChar(), L'c');
    EXPECT_FALSE(mReader.GotoChar(L'z', true));
    EXPECT_TRUE(mReader.EndOfFile());
}

TEST_F(TextReaderTest, GotoStringResumesAfterAPartialMatch)
{
    // The second a breaks the match begun at the first, so the search must restart there; the
    // match starts at position 2, after the mark and one a.
    Open(L"aab");
    EXPECT_TRUE(mReader.GotoString(L"ab", true));
    EXPECT_TRUE(mReader.EndOfFile());

    TextReader again;
    ASSERT_TRUE(again.Open(mDir.File("text.cfg")));
    EXPECT_TRUE(again.GotoString(L"ab", false));
    EXPECT_EQ(again.GetPosition(), 2u);
    EXPECT_EQ(again.NextChar(), L'a');
    EXPECT_FALSE(again.GotoString(L"zz", true));
}

} // namespace
} // namespace Veze
