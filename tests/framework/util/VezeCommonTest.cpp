#include "framework/util/VezeCommon.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace Veze
{
namespace
{

using Veze::Test::ReadFile;
using Veze::Test::TempDir;
using Veze::Test::WriteFile;

std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

size_t EntryCount(const std::string& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(VezeCommonTest, GetPathFromWithEitherSeparator)
{
    const struct
    {
        const char* base;
        const char* relative;
        const char* result;
    } cases[] = {
        {"a\\b", "x/y", "a\\b\\x\\y"},
        {"/data/a/b/", "..\\..\\f", "\\data\\f"},
        {"data/levels/", "../images/a.png", "data/images/a.png"},
        {"a/b", "//srv/x", "//srv/x"},
        {"\\\\srv\\share\\dir", "..\\x", "\\\\srv\\share\\x"},
        {"\\\\srv\\share\\dir", "\\x", "\\\\srv\\share\\x"},
        {"D:\\dir", "..\\..\\x", "D:x"},
        {"a", "C:x", "C:x"},
        {"../", "../x", "../../x"},
        {"", "x/y", "x/y"},
        {"a/b", "./c/../d", "a/b/c/../d"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(VezeCommon::GetPathFrom(std::string(c.relative), std::string(c.base)), c.result)
            << c.base << " + " << c.relative;
        EXPECT_EQ(VezeCommon::GetPathFrom(Wide(c.relative), Wide(c.base)), Wide(c.result));
    }
}

TEST(VezeCommonTest, ClearDirEmptiesATreeAndKeepsTheFolder)
{
    TempDir dir;
    const std::string root = dir.File("root");
    WriteFile(root + "/a.txt", "a");
    WriteFile(root + "/sub/deeper/b.txt", "b");
    WriteFile(root + "/sub/.c", "c");
    WriteFile(dir.File("outside/keep.txt"), "k");
    symlink(dir.File("outside").c_str(), (root + "/link").c_str());

    EXPECT_TRUE(VezeCommon::ClearDir(root));
    EXPECT_TRUE(Exists(root));
    EXPECT_EQ(EntryCount(root), 0u);
    EXPECT_EQ(ReadFile(dir.File("outside/keep.txt")), "k"); // the link was removed, not followed

    EXPECT_TRUE(VezeCommon::ClearDir(root + "/")); // an empty folder is cleared already
    EXPECT_FALSE(VezeCommon::ClearDir("/"));
    EXPECT_FALSE(VezeCommon::ClearDir(dir.File("missing")));
}

TEST(VezeCommonTest, CopyDirectoryCopiesATree)
{
    TempDir dir;
    const std::string from = dir.File("from");
    WriteFile(from + "/a.txt", "a");
    WriteFile(from + "/sub/deeper/b.bin", std::string("b\0b", 3));
    mkdir((from + "/emptysub").c_str(), 0700);
    WriteFile(dir.File("to/x/old.txt"), "old");

    EXPECT_TRUE(VezeCommon::CopyDirectory(from, dir.File("to/x")));
    EXPECT_EQ(ReadFile(dir.File("to/x/a.txt")), "a");
    EXPECT_EQ(ReadFile(dir.File("to/x/sub/deeper/b.bin")), std::string("b\0b", 3));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("to/x/emptysub")));
    EXPECT_EQ(ReadFile(dir.File("to/x/old.txt")), "old"); // files the source lacks stay

    EXPECT_TRUE(VezeCommon::CopyDirectory(Wide(from), Wide(dir.File("wide/deep"))));
    EXPECT_EQ(ReadFile(dir.File("wide/deep/sub/deeper/b.bin")), std::string("b\0b", 3));
}

TEST(VezeCommonTest, CopyDirectoryStopsWhereItCannotCopy)
{
    TempDir dir;
    EXPECT_FALSE(VezeCommon::CopyDirectory(dir.File("missing"), dir.File("dest")));
    EXPECT_FALSE(Exists(dir.File("dest")));

    WriteFile(dir.File("secret/key"), "secret");
    WriteFile(dir.File("from/a"), "a");
    symlink(dir.File("secret").c_str(), dir.File("from/link").c_str());
    EXPECT_FALSE(VezeCommon::CopyDirectory(dir.File("from"), dir.File("to")));
    EXPECT_FALSE(Exists(dir.File("to/link/key")));

    std::filesystem::remove(dir.File("from/link"));
    mkfifo(dir.File("from/pipe").c_str(), 0600);
    EXPECT_FALSE(VezeCommon::CopyDirectory(dir.File("from"), dir.File("to2")));
}

TEST(VezeCommonTest, FileExistsTestsTheLiteralName)
{
    TempDir dir;
    WriteFile(dir.File("a.txt"), "");
    EXPECT_TRUE(VezeCommon::FileExists(Wide(dir.File("a.txt"))));
    EXPECT_TRUE(VezeCommon::FileExists(Wide(dir.Path() + "/")));
    EXPECT_FALSE(VezeCommon::FileExists(Wide(dir.File("*.txt"))));
    EXPECT_FALSE(VezeCommon::FileExists(Wide(dir.File("a.tx?"))));
    EXPECT_FALSE(VezeCommon::FileExists(Wide(dir.File("b.txt"))));
}

TEST(VezeCommonTest, MkDirSplitsAtEitherSeparator)
{
    TempDir dir;
    EXPECT_TRUE(VezeCommon::MkDir(dir.File("a/b\\c")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b\\c")));
    EXPECT_TRUE(VezeCommon::MkDir(Wide(dir.File("w/")) + L"\u00E9"));
    struct stat info = {};
    ASSERT_EQ(stat(dir.File("w/\xC3\xA9").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST(VezeCommonTest, FormatGrowsAsNeeded)
{
    for (size_t length : {0u, 100u, 159u, 160u, 5000u, 400000u})
    {
        const std::wstring text(length, L'q');
        EXPECT_EQ(VezeCommon::StrFormat(L"%S", text.c_str()), text) << length;
    }
    EXPECT_EQ(VezeCommon::StrFormat(L"%d-%S", 7, L"x"), L"7-x");
    const std::wstring tooLong(1400000, L'q');
    EXPECT_EQ(VezeCommon::StrFormat(L"%S", tooLong.c_str()), L"");
}

TEST(VezeCommonTest, NarrowingAndWidening)
{
    bool all = false;
    EXPECT_EQ(VezeCommon::WStringToString(L"a\u00E9", &all), "a\xE9");
    EXPECT_TRUE(all);
    EXPECT_EQ(VezeCommon::WStringToString(L"1\u20AC2\u00E9", &all), "1\xAC"
                                                                    "2\xE9");
    EXPECT_FALSE(all);
    EXPECT_EQ(VezeCommon::WStringToString(L"x"), "x");
    EXPECT_EQ(VezeCommon::StringToWString("\xE9"), L"\u00E9");
    EXPECT_EQ(VezeCommon::StringToUpper(L"abc1"), L"ABC1");
    EXPECT_EQ(VezeCommon::GetFileDir(L"a/b\\c"), L"a/b");
    EXPECT_EQ(VezeCommon::GetFileDir(L"a\\b/c"), L"a\\b");
    EXPECT_EQ(VezeCommon::GetFileDir(L"c"), L"");
}

TEST(VezeCommonTest, Utf8EncodingOverTheWholeLength)
{
    EXPECT_EQ(VezeCommon::WStringToUTF8String(std::wstring(L"A\0B", 3)), std::string("A\0B", 3));
    EXPECT_EQ(VezeCommon::WStringToUTF8String(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xED\xA0\x80");
    EXPECT_EQ(VezeCommon::WStringToUTF8String(std::wstring(1, static_cast<wchar_t>(0x110000))), "");
    EXPECT_EQ(VezeCommon::WStringToUTF8String(L"\u00E9\u20AC"), "\xC3\xA9\xE2\x82\xAC");
}

TEST(VezeCommonTest, Utf8DecodingStopsAtTheFirstBadSequence)
{
    const struct
    {
        std::string in;
        std::wstring out;
    } cases[] = {
        {"A\xC3\xA9"
         "B",
         L"A\u00E9B"},
        {"A\xC0\x80"
         "B",
         L"A"},
        {"A\xED\xA0\x80", L"A"},
        {"A\xEF\xBF\xBF", L"A"},
        {"\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
        {"A\xE2\x82", L"A"},
        {"A\x80", L"A"},
        {"A\xFE", L"A"},
        {"\xE0\x9F\xBF", L""},
        {"\xF0\x8F\xBF\xBF", L""},
        {"\xF4\x90\x80\x80", std::wstring(1, static_cast<wchar_t>(0x110000))},
        {"\xF8\x88\x80\x80\x80", std::wstring(1, static_cast<wchar_t>(0x200000))},
        {"\xF8\x87\xBF\xBF\xBF", L""},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VezeCommon::UTF8StringToWString(c.in), c.out);
}

} // namespace
} // namespace Veze
