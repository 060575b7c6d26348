// Whole-file replacement: the new version appears only when complete, with the mode asked for;
// a failed version leaves the old file and no temporary file behind, nor does a killed writer's.
#include "framework/util/AtomicFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Veze
{
namespace
{

namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path)
{
    struct stat info = {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Names in the folder: a left-over temporary file shows up here.
size_t EntriesIn(const std::string& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFileTest, TheNewVersionAppearsWholeWithTheModeAskedFor)
{
    Veze::Test::TempDir dir("atomic");
    const std::string path = dir.File("data");
    Veze::Test::WriteFile(path, "old");
    for (const unsigned mode : {kPrivateFileMode, kDocumentFileMode})
    {
        const std::string text = "mode " + std::to_string(mode);
        AtomicFile file;
        ASSERT_TRUE(file.Open(path, mode));
        EXPECT_TRUE(file.Write("mode ", 5));
        EXPECT_GE(std::fputs(std::to_string(mode).c_str(), file.Stream()), 0);
        // Until the commit, the target keeps what it held.
        EXPECT_NE(Veze::Test::ReadFile(path), text);
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(Veze::Test::ReadFile(path), text);
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    }
    EXPECT_TRUE(WriteFileAtomically(path, "short", 5, kDocumentFileMode));
    EXPECT_EQ(Veze::Test::ReadFile(path), "short");
}

TEST(AtomicFileTest, AFailedOrDroppedVersionLeavesTheOldFileAndNoTemporaryFile)
{
    Veze::Test::TempDir dir("atomic");
    const std::string path = dir.File("data");
    Veze::Test::WriteFile(path, "old");

    AtomicFile failed;
    ASSERT_TRUE(failed.Open(path, kDocumentFileMode));
    failed.Write("new", 3);
    failed.Fail();
    EXPECT_FALSE(failed.Commit());

    {
        AtomicFile dropped;
        ASSERT_TRUE(dropped.Open(path, kDocumentFileMode));
        dropped.Write("new", 3);
    }
    EXPECT_EQ(Veze::Test::ReadFile(path), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    // A folder where the file should go: the rename fails and is reported.
    fs::create_directory(dir.File("folder"));
    EXPECT_FALSE(WriteFileAtomically(dir.File("folder"), "x", 1, kDocumentFileMode));
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
    // No folder to put the temporary file in.
    EXPECT_FALSE(WriteFileAtomically(dir.File("missing/data"), "x", 1, kDocumentFileMode));
}

// A program killed mid-write leaves its temporary file; the next write of that file removes it,
// but not a temporary file a live writer holds, nor files that only look alike.
TEST(AtomicFileTest, TheFirstWriteRemovesTheTemporaryFilesOfKilledWriters)
{
    Veze::Test::TempDir dir("atomic");
    const std::string path = dir.File("data");
    for (const char* name : {"data.Ab12Cd", "data.zz99ZZ", "data.held00", "data.txt", "data.Ab12C", "other.Ab12Cd"})
        Veze::Test::WriteFile(dir.File(name), "x");
    const int held = open(dir.File("data.held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_TRUE(WriteFileAtomically(path, "new", 3, kDocumentFileMode));
    close(held);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"data", "data.held00", "data.txt", "data.Ab12C", "other.Ab12Cd"}));
}

// The temporary file a writer makes is told apart by its name, so that a folder listed by a
// pattern can leave it out; names that only look alike are not temporary files.
TEST(AtomicFileTest, TheTemporaryFileIsKnownByItsName)
{
    Veze::Test::TempDir dir("atomic");
    AtomicFile file;
    ASSERT_TRUE(file.Open(dir.File("Replay3.gvr"), kDocumentFileMode));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(IsAtomicFileTemporary(names[0])) << names[0];
    file.Discard();

    const std::pair<const char*, bool> cases[] = {
        {"Replay3.gvr.Ab12Cd", true},
        {"x.000000", true},
        {"Replay3.gvr", false},
        {"Replay3.gvr.bad", false},
        {".Ab12Cd", false},
        {"Replay3.gvr.Ab12C", false},
        {"Replay3.gvr.Ab-2Cd", false},
        {"Replay3.gvrAb12Cdx", false},
    };
    for (const auto& [name, temporary] : cases)
        EXPECT_EQ(IsAtomicFileTemporary(name), temporary) << name;
}

} // namespace
} // namespace Veze
