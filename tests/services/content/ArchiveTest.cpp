/*
 * Checks that a patch archive is either applied whole or refused with the content folder left as
 * it was. The tests build archive bytes with PatchArchiveWriter, or by hand where the damage has
 * to sit at an exact place, write them to a file through Load and, if they load, apply them with
 * Run. Faults in the format are expected to fail the load, while digests that don't match the
 * files come out as a result code of the run. Snapshots of the folder then tell what the run
 * changed.
 */
#include "services/content/Archive.h"
#include "services/content/DiffInstruction.h"

#include "tests/support/PatchArchiveWriter.h"
#include "tests/support/TempDir.h"

#include "framework/util/VezeCommon.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

namespace
{

using DiffArchive::Archive;
using Veze::Test::PatchArchiveWriter;
using Veze::Test::ReadFile;
using Veze::Test::TempDir;
using Veze::Test::WriteFile;

std::wstring Wide(const std::string& path)
{
    return Veze::VezeCommon::UTF8StringToWString(path);
}

// Every regular file below FOLDER with its content, by relative path.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    // The map sorts by path, so two snapshots compare equal whatever order the folder is walked
    // in. Empty folders leave no entry and so go unnoticed.
    std::map<std::string, std::string> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
    {
        if (item.is_regular_file())
            files[std::filesystem::relative(item.path(), folder).string()] = ReadFile(item.path().string());
    }
    return files;
}

class ArchiveTest : public testing::Test
{
protected:
    // The archive file and the content folder are siblings, as in the staging folder.
    std::string Folder() const { return mDir.File("content"); }
    std::string ArchivePath() const { return mDir.File("update.vda"); }

    void SetUp() override { std::filesystem::create_directory(Folder()); }

    bool Load(const std::string& bytes)
    {
        WriteFile(ArchivePath(), bytes);
        return mArchive.LoadFromFile(Wide(ArchivePath()));
    }

    int Run() { return mArchive.RunInstructions(Wide(Folder())); }

    // Nothing but the folder and the archive may remain beside them.
    void ExpectNoLeftovers() const
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(mDir.Path()))
            ++count;
        EXPECT_EQ(count, 2u);
    }

    TempDir mDir{"archive"};
    Archive mArchive;
};

// The sample archive: nothing before, "a.txt" holding "hello" after.
PatchArchiveWriter HelloArchive()
{
    PatchArchiveWriter writer;
    writer.AddFinal(0, u"a.txt", "hello");
    writer.Add(0, "hello");
    return writer;
}

TEST_F(ArchiveTest, AddsAFileToAnEmptyFolder)
{
    const PatchArchiveWriter writer = HelloArchive();
    // Header "DIFF" "ARCH", version 0; the final entry's digest is SHA-256("hello").
    EXPECT_EQ(writer.Build().substr(0, 12), std::string("DIFFARCH\0\0\0\0", 12));
    EXPECT_EQ(Veze::Test::Sha256Of("hello").substr(0, 4), "\x2c\xf2\x4d\xba");
    ASSERT_TRUE(Load(writer.Build()));
    EXPECT_EQ(Run(), Archive::kApplied);
    EXPECT_EQ(Snapshot(Folder()), (std::map<std::string, std::string>{{"a.txt", "hello"}}));
    ExpectNoLeftovers();
}

TEST_F(ArchiveTest, WrongFinalDigestLeavesTheFolderUnchanged)
{
    WriteFile(Folder() + "/keep.txt", "kept");
    std::string digest = Veze::Test::Sha256Of("hello");
    // One flipped bit is enough: the digest keeps its length, so the archive loads and the
    // mismatch shows only when the run checks the file it built from "hello".
    digest[5] = char(digest[5] ^ 1);
    PatchArchiveWriter writer;
    writer.AddFinalDigest(0, u"a.txt", digest);
    writer.Add(0, "hello");
    ASSERT_TRUE(Load(writer.Build()));
    EXPECT_EQ(Run(), Archive::kFinalStateFailed);
    EXPECT_EQ(Snapshot(Folder()), (std::map<std::string, std::string>{{"keep.txt", "kept"}}));
    ExpectNoLeftovers();
}

TEST_F(ArchiveTest, LoadFailures)
{
    const PatchArchiveWriter hello = HelloArchive();
    PatchArchiveWriter caseTwins;
    caseTwins.AddFinal(0, u"a.txt", "x");
    caseTwins.AddFinal(1, u"A.TXT", "x");
    PatchArchiveWriter indexTwins;
    indexTwins.AddFinal(3, u"a.txt", "x");
    indexTwins.AddFinal(3, u"b.txt", "x");
    PatchArchiveWriter missingIndex;
    missingIndex.AddFinal(0, u"a.txt", "hello");
    missingIndex.Add(1, "hello");
    // Remove looks its index up in the initial list. That list is empty here, and entry 0 of the
    // final list must not stand in for it.
    PatchArchiveWriter wrongCabinet;
    wrongCabinet.AddFinal(0, u"a.txt", "x");
    wrongCabinet.Remove(0);

    std::string version1 = hello.Build();
    // Byte 8 is the first after the eight letters "DIFFARCH", so this touches the version field
    // alone.
    version1[8] = 1;
    // A body opens with three counts, the third being that of the instructions. This one announces
    // a single ADD of 0x7FFFFFFF bytes and then holds three.
    const std::string shortAdd = Veze::Test::U32(0) + Veze::Test::U32(0) + Veze::Test::U32(1) + "ADD " +
                                 Veze::Test::U32(0) + Veze::Test::U32(0x7FFFFFFF) + "abc";
    const std::string hugeName = Veze::Test::U32(1) + Veze::Test::U32(0) + Veze::Test::U32(0) +
                                 std::string(32, 'h') + Veze::Test::U32(0xFFFFFFFF) + "a\0";
    const struct
    {
        const char* mWhat;
        std::string mBytes;
    } cases[] = {
        {"empty file", ""},
        {"wrong magic", "DIFFARCX" + hello.Build().substr(8)},
        {"unknown version", version1},
        {"bytes after the last instruction", hello.Build("x")},
        {"names differing only in case", caseTwins.Build()},
        {"index used twice", indexTwins.Build()},
        {"index naming no entry", missingIndex.Build()},
        {"removal of a final-list index", wrongCabinet.Build()},
        {"unknown tag",
         "DIFFARCH" + Veze::Test::U32(0) +
             Veze::Test::Compress(Veze::Test::U32(0) + Veze::Test::U32(0) + Veze::Test::U32(1) + "MOVE")},
        {"size beyond the body", "DIFFARCH" + Veze::Test::U32(0) + Veze::Test::Compress(shortAdd)},
        {"name length beyond the body", "DIFFARCH" + Veze::Test::U32(0) + Veze::Test::Compress(hugeName)},
        {"cut-off stream", hello.Build().substr(0, 20)},
    };
    for (const auto& test : cases)
        EXPECT_FALSE(Load(test.mBytes)) << test.mWhat;
    EXPECT_FALSE(mArchive.LoadFromFile(Wide(mDir.File("missing.vda"))));
}

// A zlib stream of stored blocks around BODY, its check value ADLER (big-endian) last, so that
// where each byte lies in the file (and in the inflater's 64 KiB batches) is known.
std::string StoredStream(const std::string& body, uint32_t adler)
{
    std::string out = "\x78\x01";
    size_t at = 0;
    // Runs at least once, so an empty body still gets its one block, marked as the last.
    do
    {
        // A stored block's length field has 16 bits, hence 65535 at most: a body of 65600 bytes
        // becomes blocks of 65535 and 65.
        const size_t length = std::min<size_t>(body.size() - at, 65535);
        const bool last = at + length == body.size();
        out += char(last ? 1 : 0);
        out += char(length & 0xFF);
        out += char(length >> 8);
        out += char(~length & 0xFF);
        out += char((~length >> 8) & 0xFF);
        out += body.substr(at, length);
        at += length;
    } while (at < body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((adler >> shift) & 0xFF);
    return out;
}

// An archive adding "a.txt" whose body is SIZE bytes long.
std::string BodyOfSize(size_t size, std::string* content)
{
    // The same archive with no content gives the overhead of counts, digest, name and instruction,
    // and the rest of SIZE is filled with "c". This works because the overhead doesn't change with
    // the content. SIZE must not be smaller than the overhead, or the subtraction wraps round.
    PatchArchiveWriter empty;
    empty.AddFinal(0, u"a.txt", "");
    empty.Add(0, "");
    *content = std::string(size - empty.Body().size(), 'c');
    PatchArchiveWriter writer;
    writer.AddFinal(0, u"a.txt", *content);
    writer.Add(0, *content);
    return writer.Body();
}

// An inflate call that fails keeps none of its bytes; the batches inflated before it stay, and
// whether they make a whole archive decides the load. A stream that just stops (no check value)
// is no error.
TEST_F(ArchiveTest, AnInflateErrorKeepsOnlyTheBatchesBeforeIt)
{
    const auto adler = [](const std::string& body)
    {
        return uint32_t(
            adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    };
    std::string content;
    // Two header bytes and one stored block's five fill the first 64 KiB batch exactly: the
    // check value alone is left for the flush.
    const std::string filling = BodyOfSize(65536 - 2 - 5, &content);
    // Kept apart because the next BodyOfSize call overwrites content, and the last check needs
    // this text.
    const std::string filled = content;
    // One block more: the flush inflates the body's last bytes and then meets the check value.
    const std::string spilling = BodyOfSize(65600, &content);
    std::string hello = HelloArchive().Build();
    hello.back() = char(hello.back() ^ 0x55);
    const std::string helloBody = HelloArchive().Body();
    const std::string helloStream = Veze::Test::Compress(helloBody);

    const std::string header = "DIFFARCH" + Veze::Test::U32(0);
    // In the spilling case the first batch yields 65536 - 7 = 65529 body bytes. The failing flush
    // would bring the remaining 71, which are dropped with it, so the body is too short to load.
    // In the filling case all 65529 body bytes are already in before the flush fails.
    const struct
    {
        const char* mWhat;
        std::string mBytes;
        bool mLoads;
    } cases[] = {
        {"one batch, bad check value", hello, false},
        {"two batches, intact", header + StoredStream(filling, adler(filling)), true},
        {"bad check value alone at the flush", header + StoredStream(filling, adler(filling) ^ 1), true},
        {"bad check value after the last bytes", header + StoredStream(spilling, adler(spilling) ^ 1), false},
        {"cut short before the check value", header + helloStream.substr(0, helloStream.size() - 4), true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Load(test.mBytes), test.mLoads) << test.mWhat;

    // What the first batch held is the whole archive: it applies.
    ASSERT_TRUE(Load(header + StoredStream(filling, adler(filling) ^ 1)));
    EXPECT_EQ(Run(), Archive::kApplied);
    EXPECT_EQ(Snapshot(Folder()), (std::map<std::string, std::string>{{"a.txt", filled}}));
}

TEST_F(ArchiveTest, RefusesNamesOutsideTheFolder)
{
    // Some of these would stay inside the folder, such as "./a", "a//b" and "a\..\x", and are
    // refused all the same: a name must be plain parts joined by single slashes. The last one
    // needs its length of 3 spelled out, or the string would end at the zero character and be just
    // "a".
    for (const std::u16string& name :
         {std::u16string(u"/etc/passwd"), std::u16string(u"../x"), std::u16string(u"a/../../x"),
          std::u16string(u"a\\..\\x"), std::u16string(u"./a"), std::u16string(u"a//b"), std::u16string(u""),
          std::u16string(u"a/"), std::u16string(u"a\0b", 3)})
    {
        PatchArchiveWriter writer;
        writer.AddFinal(0, name, "x");
        writer.Add(0, "x");
        EXPECT_FALSE(Load(writer.Build())) << std::string(name.begin(), name.end());
    }
}

TEST_F(ArchiveTest, IgnoresBytesAfterTheStreamAndWritesEmptyFiles)
{
    PatchArchiveWriter writer;
    writer.AddFinal(0, u"sub/dir/empty.dat", "");
    writer.Add(0, "");
    // The second argument lands behind the compressed stream and is ignored. The first one, used
    // in LoadFailures, goes into the body, where spare bytes are an error.
    ASSERT_TRUE(Load(writer.Build("", "not part of the stream")));
    EXPECT_EQ(Run(), Archive::kApplied);
    EXPECT_EQ(Snapshot(Folder()), (std::map<std::string, std::string>{{"sub/dir/empty.dat", ""}}));
}

TEST_F(ArchiveTest, EmptyArchiveIsANoOp)
{
    WriteFile(Folder() + "/a.txt", "a");
    ASSERT_TRUE(Load(PatchArchiveWriter().Build()));
    EXPECT_EQ(Run(), Archive::kApplied);
    EXPECT_EQ(Snapshot(Folder()), (std::map<std::string, std::string>{{"a.txt", "a"}}));
}

// Old "0123456789": insert "ab" at 2, replace "45" by "X", delete "78".
PatchArchiveWriter ChangeArchive()
{
    PatchArchiveWriter writer;
    writer.AddInitial(0, u"data/n.txt", "0123456789");
    writer.AddFinal(0, u"data/n.txt", "01ab23X69");
    // Offsets count in the old file, not in the text as edited so far: "01", "ab", "23", "X" for
    // "45", "6", nothing for "78", then "9" give "01ab23X69".
    writer.Change(0, 0, {{2, 0, "ab"}, {4, 2, "X"}, {7, 2, ""}});
    writer.AddInitial(1, u"old.txt", "old");
    writer.Remove(1);
    // ChangesInsertReplaceAndDelete never creates this file, yet expects the archive to apply:
    // removing what is already missing is no failure.
    writer.AddInitial(2, u"gone.txt", "never there");
    writer.Remove(2);
    // Initial and final entries are numbered separately, so index 1 is old.txt in one list and
    // new.txt in the other.
    writer.AddFinal(1, u"new.txt", "new");
    writer.Add(1, "new");
    return writer;
}

TEST_F(ArchiveTest, ChangesInsertReplaceAndDelete)
{
    WriteFile(Folder() + "/data/n.txt", "0123456789");
    WriteFile(Folder() + "/old.txt", "old");
    // The archive has no initial entry for this file, so nothing checks its old content and the
    // ADD replaces it.
    WriteFile(Folder() + "/new.txt", "overwritten");
    WriteFile(Folder() + "/other.txt", "untouched");
    ASSERT_TRUE(Load(ChangeArchive().Build()));
    EXPECT_EQ(Run(), Archive::kApplied);
    EXPECT_EQ(Snapshot(Folder()),
              (std::map<std::string, std::string>{
                  {"data/n.txt", "01ab23X69"}, {"new.txt", "new"}, {"other.txt", "untouched"}}));
    ExpectNoLeftovers();

    // The changed file no longer matches its initial digest.
    const auto before = Snapshot(Folder());
    EXPECT_EQ(Run(), Archive::kInitialStateFailed);
    EXPECT_EQ(Snapshot(Folder()), before);
    ExpectNoLeftovers();
}

TEST_F(ArchiveTest, InitialDigestMismatchLeavesTheFolderUntouched)
{
    // Only the last digit differs from what the archive expects. The file old.txt does match, so
    // its survival shows that one mismatch holds back the other instructions too.
    WriteFile(Folder() + "/data/n.txt", "0123456780");
    WriteFile(Folder() + "/old.txt", "old");
    const auto before = Snapshot(Folder());
    ASSERT_TRUE(Load(ChangeArchive().Build()));
    EXPECT_EQ(Run(), Archive::kInitialStateFailed);
    EXPECT_EQ(Snapshot(Folder()), before);
    ExpectNoLeftovers();
}

TEST_F(ArchiveTest, ChangeThatDoesNotRebuildTheFinalFileFails)
{
    WriteFile(Folder() + "/a.txt", "abc");
    PatchArchiveWriter writer;
    writer.AddInitial(0, u"a.txt", "abc");
    writer.AddFinal(0, u"a.txt", "abd");
    // Offset 10 lies beyond the three bytes of "abc". Such a range passes the load and shows up
    // only as a final file that isn't "abd".
    writer.Change(0, 0, {{10, 1, "d"}});
    ASSERT_TRUE(Load(writer.Build()));
    EXPECT_EQ(Run(), Archive::kFinalStateFailed);
    EXPECT_EQ(ReadFile(Folder() + "/a.txt"), "abc");
    ExpectNoLeftovers();
}

TEST_F(ArchiveTest, FolderHoldingALinkIsNotApplied)
{
    WriteFile(mDir.File("outside.txt"), "secret");
    // The archive adds a.txt, so writing through this link would put "hello" into the file
    // outside. The run fails before that, although the archive has no initial entry to check.
    std::filesystem::create_symlink(mDir.File("outside.txt"), Folder() + "/a.txt");
    ASSERT_TRUE(Load(HelloArchive().Build()));
    EXPECT_EQ(Run(), Archive::kInitialStateFailed);
    EXPECT_EQ(ReadFile(mDir.File("outside.txt")), "secret");
    EXPECT_TRUE(std::filesystem::is_symlink(Folder() + "/a.txt"));
}

} // namespace
