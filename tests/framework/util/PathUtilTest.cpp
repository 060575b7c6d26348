#include "framework/util/PathUtil.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace Veze
{
namespace
{

TEST(PathUtilTest, FileNameAndFolderOfAPath)
{
    const struct
    {
        const char* path;
        const char* name;
        const char* stem;
        const char* dir;
        const char* dirWithSlash;
    } cases[] = {
        {"a/b/c.txt", "c.txt", "c", "a/b", "a/b/"},
        {"a.d/file", "file", "file", "a.d", "a.d/"},
        {".hidden", ".hidden", "", "", ""},
        {"file.tar.gz", "file.tar.gz", "file.tar", "", ""},
        {"dir/", "", "", "dir", "dir/"},
        {"c.txt", "c.txt", "c", "", ""},
        {"/c.txt", "c.txt", "c", "", "/"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileName(c.path, true), c.stem) << c.path;
        EXPECT_EQ(GetFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(GetFileDir(c.path, true), c.dirWithSlash) << c.path;
    }
}

TEST(PathUtilTest, TrailingSlashes)
{
    EXPECT_EQ(AddTrailingSlash("a"), "a/");
    EXPECT_EQ(AddTrailingSlash("a/"), "a/");
    EXPECT_EQ(AddTrailingSlash(""), "");
    EXPECT_EQ(RemoveTrailingSlash("a//"), "a/");
    EXPECT_EQ(RemoveTrailingSlash("/"), "");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
    EXPECT_EQ(RemoveTrailingSlash("a"), "a");
}

TEST(PathUtilTest, GetPathFromFoldsLeadingDotSteps)
{
    const struct
    {
        const char* base;
        const char* relative;
        const char* result;
    } cases[] = {
        {"data/levels/", "../images/a.png", "data/images/a.png"},
        {"a/b", "./c/../d", "a/b/c/../d"},
        {"a/", "../../x", "../x"},
        {"../", "../x", "../../x"},
        {"/", "../x", "x"},
        {"a/b", "/etc/x", "/etc/x"},
        {"D:dir", "/x", "D:/x"},
        {"a/b", "C:x/y", "C:x/y"},
        {"", "../x", "../x"},
        {"a/b", "c", "a/b/c"},
        {"a/b/", "./././c", "a/b/c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPathFrom(c.relative, c.base), c.result) << c.base << " + " << c.relative;
}

TEST(PathUtilTest, RemovePathDotsFoldsUntilItCannot)
{
    const struct
    {
        const char* in;
        const char* out;
        bool ok;
    } cases[] = {
        {"/a/b/../c", "/a/c", true}, {"a/b/../../c", "a/../c", false},   {"a//../b", "a/b", true},
        {"/../x", "/../x", false},   {"plain/path", "plain/path", true}, {"a/b/c/../../d", "a/d", true},
    };
    for (const auto& c : cases)
    {
        std::string path = c.in;
        EXPECT_EQ(RemovePathDots(path), c.ok) << c.in;
        EXPECT_EQ(path, c.out) << c.in;
    }
}

TEST(PathUtilTest, MkDirCreatesTheWholeChainUnderTheCreationMask)
{
    Veze::Test::TempDir dir;
    const std::string path = dir.File("p/q/r");
    const mode_t mask = umask(027);
    MkDir(path);
    MkDir(path); // an existing chain is no error
    umask(mask);
    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 01750u);
    ASSERT_EQ(stat(dir.File("p").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 01750u);
}

TEST(PathUtilTest, DeleteFileTreatsMissingAsDone)
{
    Veze::Test::TempDir dir;
    const std::string file = dir.File("f");
    Veze::Test::WriteFile(file, "x");
    EXPECT_TRUE(DeleteFile(file.c_str()));
    EXPECT_NE(access(file.c_str(), F_OK), 0);
    EXPECT_TRUE(DeleteFile(file.c_str()));
    Veze::Test::WriteFile(dir.File("full/f"), "x");
    EXPECT_FALSE(DeleteFile(dir.File("full").c_str())); // a folder that is not empty stays
}

} // namespace
} // namespace Veze
