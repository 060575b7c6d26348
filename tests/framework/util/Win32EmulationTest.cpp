#include "framework/util/Win32Emulation.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>

namespace Veze::Win32Emulation
{
namespace
{

using Veze::Test::ReadFile;
using Veze::Test::TempDir;
using Veze::Test::WriteFile;

uint64_t Value(FILETIME t)
{
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Every entry a search yields, by name, with its attributes.
std::map<std::string, uint32_t> Search(const std::string& pattern)
{
    std::map<std::string, uint32_t> found;
    _WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do
        found[data.cFileName] = data.dwFileAttributes;
    while (FindNextFileA(search, &data));
    EXPECT_TRUE(FindClose(search));
    return found;
}

TEST(Win32EmulationTest, FileTimesCountFrom1601)
{
    EXPECT_EQ(Value(MAKE_FILETIME(0)), 116444736000000000ULL);
    EXPECT_EQ(Value(MAKE_FILETIME(-1)), 116444736000000000ULL - 10000000ULL);
    EXPECT_EQ(Value(MAKE_FILETIME(86400)), 116444736000000000ULL + 864000000000ULL);
}

TEST(Win32EmulationTest, SearchesMatchWildcardsAndDescribeEntries)
{
    TempDir dir;
    WriteFile(dir.File("a.dat"), "12345");
    WriteFile(dir.File("b.dat"), "");
    WriteFile(dir.File("notes.txt"), "");
    WriteFile(dir.File(".hidden.dat"), "");
    WriteFile(dir.File("locked.txt"), "");
    chmod(dir.File("locked.txt").c_str(), 0444);
    mkdir(dir.File("sub").c_str(), 0700);
    symlink("nowhere", dir.File("dangling.dat").c_str()); // its status cannot be read

    const auto all = Search(dir.Path() + "/*.*");
    EXPECT_EQ(all, Search(dir.Path() + "/"));
    EXPECT_EQ(all.size(), 8u); // "." and ".." included, the dangling link skipped
    EXPECT_EQ(all.at("."), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(all.at("sub"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(all.at("a.dat"), 0u);
    EXPECT_EQ(all.at("locked.txt"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(all.at(".hidden.dat"), FILE_ATTRIBUTE_HIDDEN);

    const auto dat = Search(dir.Path() + "/*.dat");
    EXPECT_EQ(dat.size(), 3u);
    EXPECT_TRUE(dat.count(".hidden.dat")); // "*" also matches a leading "."

    _WIN32_FIND_DATAA data;
    HANDLE one = FindFirstFileA((dir.Path() + "/a.dat").c_str(), &data);
    ASSERT_NE(one, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.cAlternateFileName[0], '\0');
    struct stat info = {};
    stat(dir.File("a.dat").c_str(), &info);
    EXPECT_EQ(Value(data.ftLastWriteTime), Value(MAKE_FILETIME(static_cast<int32_t>(info.st_mtime))));
    EXPECT_FALSE(FindNextFileA(one, &data));
    EXPECT_FALSE(FindNextFileA(one, nullptr));
    EXPECT_TRUE(FindClose(one));
}

TEST(Win32EmulationTest, FailedSearchesGiveTheInvalidHandle)
{
    TempDir dir;
    _WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA("*", &data), INVALID_HANDLE_VALUE); // no folder part
    EXPECT_EQ(FindFirstFileA((dir.Path() + "/missing/*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA((dir.Path() + "/*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(FindClose(nullptr));
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
}

TEST(Win32EmulationTest, WideSearchesDecodeNames)
{
    TempDir dir;
    WriteFile(dir.File("caf\xC3\xA9.dat"), "");
    _WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((Wide(dir.Path()) + L"/*.dat").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"caf\u00E9.dat");
    EXPECT_FALSE(FindNextFileW(search, &data));
    EXPECT_TRUE(FindClose(search));
}

TEST(Win32EmulationTest, CopyFileCopiesEveryByte)
{
    TempDir dir;
    std::string big(100000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    WriteFile(dir.File("big"), big);
    EXPECT_TRUE(CopyFileA(dir.File("big").c_str(), dir.File("copy").c_str(), true));
    EXPECT_EQ(ReadFile(dir.File("copy")), big);

    WriteFile(dir.File("empty"), "");
    EXPECT_TRUE(CopyFileW(Wide(dir.File("empty")).c_str(), Wide(dir.File("copy")).c_str(), false));
    EXPECT_EQ(ReadFile(dir.File("copy")), "");
}

TEST(Win32EmulationTest, CopyFileFailuresLeaveFilesAlone)
{
    TempDir dir;
    WriteFile(dir.File("src"), "new");
    WriteFile(dir.File("dst"), "old");
    EXPECT_FALSE(CopyFileA(dir.File("src").c_str(), dir.File("dst").c_str(), true));
    EXPECT_EQ(ReadFile(dir.File("dst")), "old");
    EXPECT_FALSE(CopyFileA(dir.File("missing").c_str(), dir.File("none").c_str(), false));
    EXPECT_FALSE(Exists(dir.File("none")));
    EXPECT_FALSE(CopyFileA(dir.File("src").c_str(), dir.File("src").c_str(), false));
    EXPECT_EQ(ReadFile(dir.File("src")), "new");

    chmod(dir.File("dst").c_str(), 0444); // a read-only destination is still overwritten
    EXPECT_TRUE(CopyFileA(dir.File("src").c_str(), dir.File("dst").c_str(), false));
    EXPECT_EQ(ReadFile(dir.File("dst")), "new");
}

TEST(Win32EmulationTest, MoveReplacesOnlyWhenAsked)
{
    TempDir dir;
    WriteFile(dir.File("a"), "A");
    WriteFile(dir.File("b"), "B");
    EXPECT_FALSE(MoveFileExW(Wide(dir.File("a")).c_str(), Wide(dir.File("b")).c_str(), 0));
    EXPECT_EQ(ReadFile(dir.File("b")), "B");
    EXPECT_TRUE(
        MoveFileExW(Wide(dir.File("a")).c_str(), Wide(dir.File("b")).c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadFile(dir.File("b")), "A");
    EXPECT_FALSE(Exists(dir.File("a")));
    EXPECT_TRUE(MoveFileExW(Wide(dir.File("b")).c_str(), Wide(dir.File("c")).c_str(), 0));
}

TEST(Win32EmulationTest, DeleteOpenAndAttributes)
{
    TempDir dir;
    WriteFile(dir.File("f"), "x");
    EXPECT_FALSE(SetFileAttributesA(dir.File("f").c_str(), 0x80));
    EXPECT_FALSE(SetFileAttributesW(Wide(dir.File("f")).c_str(), 0x80));
    FILE* file = _wfopen(Wide(dir.File("f")).c_str(), L"rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), 'x');
    std::fclose(file);
    EXPECT_EQ(_wfopen(Wide(dir.File("missing")).c_str(), L"rb"), nullptr);
    EXPECT_TRUE(DeleteFileW(Wide(dir.File("f")).c_str()));
    EXPECT_FALSE(Exists(dir.File("f")));
    EXPECT_TRUE(DeleteFileA(dir.File("f").c_str()));
}

TEST(Win32EmulationTest, TemporaryFilesAreNewAndEmpty)
{
    TempDir dir;
    std::string path;
    ASSERT_TRUE(GetTempFileName(dir.Path(), "", &path));
    EXPECT_EQ(path.rfind(dir.Path() + "/tmp", 0), 0u);
    EXPECT_EQ(path.size(), dir.Path().size() + 10);
    EXPECT_EQ(ReadFile(path), "");

    std::string second;
    ASSERT_TRUE(GetTempFileName(dir.Path() + "/", "rep", &second));
    EXPECT_NE(second, path);
    EXPECT_EQ(second.rfind(dir.Path() + "/rep", 0), 0u);

    mkdir(dir.File("a").c_str(), 0700);
    mkdir(dir.File("a/b").c_str(), 0700);
    ASSERT_TRUE(GetTempFileName(dir.Path() + "/a\\b", "x", &path));
    EXPECT_EQ(path.rfind(dir.Path() + "/a/b/x", 0), 0u);

    char cwd[1024];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    const bool made = GetTempFileName("", "w", &path);
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_TRUE(made);
    EXPECT_EQ(path.rfind(dir.Path() + "/w", 0), 0u);

    EXPECT_FALSE(GetTempFileName(dir.File("missing"), "x", &path));

    wchar_t wide[1024];
    ASSERT_NE(GetTempFileNameW(Wide(dir.Path()).c_str(), L"\u00E9", 7, wide), 0u);
    EXPECT_EQ(std::wstring(wide).rfind(Wide(dir.Path()) + L"/\u00E9", 0), 0u);
}

TEST(Win32EmulationTest, TempPathEndsWithASeparator)
{
    wchar_t buffer[4096];
    const uint32_t count = GetTempPathW(4096, buffer);
    ASSERT_GT(count, 1u);
    EXPECT_EQ(count, std::wcslen(buffer) + 1);
    EXPECT_EQ(buffer[count - 2], L'/');
    wchar_t small[3] = {L'x', L'x', L'x'};
    EXPECT_EQ(GetTempPathW(3, small), 3u);
    EXPECT_EQ(small[2], L'\0');
}

TEST(Win32EmulationTest, Utf8CopiesOfWideText)
{
    const struct
    {
        std::wstring in;
        std::string out;
    } cases[] = {
        {L"\u00E9", "\xC3\xA9"},
        {L"\u20AC", "\xE2\x82\xAC"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xF0\x9F\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0x110000)) + L"a", "a"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Utf8(c.in.c_str()), c.out.c_str());
    EXPECT_STREQ(Utf8(nullptr), "");
}

} // namespace
} // namespace Veze::Win32Emulation
