// The head of a replay file: the fields the list reads, every way a damaged file stops the
// reading, and the caption change with its temporary file and its place in the writer's queue.
#include "game/rules/ReplayFileHeader.h"

#include "framework/util/FileWriter.h"
#include "game/data/PlayerFiles.h"
#include "tests/game/rules/ReplayFileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriterGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>

namespace Veze::Test
{
namespace
{

ReplayFileHeader Read(const std::vector<uint8_t>& bytes, bool* ok)
{
    ReplayFileHeader header;
    *ok = ReadReplayFileHeader(bytes.data(), bytes.size(), header);
    return header;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(ReplayFileHeaderTest, ReadsTheListedFields)
{
    ReplayBytes replay;
    replay.mCaption = L"Long shot";
    replay.mTime = 1700000000;
    replay.mChallengeId = 7;
    replay.mLevelName = "pegs";
    replay.mDuel = true;
    bool ok = false;
    const ReplayFileHeader header = Read(replay.Bytes(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(header.mVersion, 87);
    EXPECT_EQ(header.mCaption, L"Long shot");
    EXPECT_EQ(header.mTime, 1700000000);
    EXPECT_EQ(header.mChallengeId, 7);
    EXPECT_EQ(header.mLevelName, "pegs");
    EXPECT_TRUE(header.mDuel);

    // Before version 84 there is no caption or time; before snapshot 52 no duel flag.
    replay.mVersion = 60;
    replay.mSnapshotVersion = 51;
    const ReplayFileHeader old = Read(replay.Bytes(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(old.mCaption.empty());
    EXPECT_EQ(old.mTime, 0);
    EXPECT_FALSE(old.mDuel);
    EXPECT_EQ(old.mLevelName, "pegs");
}

TEST(ReplayFileHeaderTest, DamagedFilesStopTheReading)
{
    const std::vector<uint8_t> whole = ReplayBytes().Bytes();
    bool ok = true;
    // Cut anywhere, the file is refused without reading past its end.
    for (size_t size = 0; size < whole.size(); ++size)
    {
        ReplayFileHeader header;
        EXPECT_FALSE(ReadReplayFileHeader(whole.data(), size, header)) << size;
    }
    struct Case
    {
        const char* what;
        void (*damage)(ReplayBytes&);
    };
    const Case cases[] = {
        {"two shots", [](ReplayBytes& r) { r.mShotCount = 2; }},
        {"marker off", [](ReplayBytes& r) { r.mMarker = false; }},
        {"newer snapshot", [](ReplayBytes& r) { r.mSnapshotVersion = 88; }},
        {"shot longer than the file", [](ReplayBytes& r) { r.mShotLengthExtra = 1000; }},
        {"caption of odd bytes", [](ReplayBytes& r) { r.mCaptionByteExtra = 2; }},
        {"level name past the shot", [](ReplayBytes& r) { r.mLevelNameCountExtra = 500; }},
    };
    for (const Case& c : cases)
    {
        ReplayBytes replay;
        c.damage(replay);
        Read(replay.Bytes(), &ok);
        EXPECT_FALSE(ok) << c.what;
    }
}

TEST(ReplayFileHeaderTest, CaptionChangeKeepsTheShotAndTheTime)
{
    TempDir dir("replay-caption");
    const std::string path = dir.Path() + "/Replay3.gvr";
    ReplayBytes replay;
    replay.mCaption = L"Old";
    replay.mTime = 1600000000;
    replay.mShotTail = {1, 2, 3, 4, 5};
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(replay.Bytes().data()), std::streamsize(replay.Bytes().size()));

    ASSERT_TRUE(ChangeReplayCaption(path, L"A much better name"));
    replay.mCaption = L"A much better name";
    EXPECT_EQ(ReadFile(path), replay.Bytes());
    // Only the replay is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // An old file takes its modification time.
    replay.mVersion = 60;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(replay.Bytes().data()), std::streamsize(replay.Bytes().size()));
    const auto mtime = std::filesystem::last_write_time(path);
    ASSERT_TRUE(ChangeReplayCaption(path, L"New"));
    bool ok = false;
    const ReplayFileHeader header = Read(ReadFile(path), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(header.mVersion, 87);
    EXPECT_EQ(header.mCaption, L"New");
    EXPECT_EQ(header.mTime, std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::file_clock::to_sys(mtime).time_since_epoch())
                                .count());

    // A shot running past the end leaves the file alone.
    replay.mVersion = 87;
    replay.mShotLengthExtra = 10;
    const std::vector<uint8_t> damaged = replay.Bytes();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    EXPECT_FALSE(ChangeReplayCaption(path, L"Never"));
    EXPECT_EQ(ReadFile(path), damaged);
    EXPECT_FALSE(ChangeReplayCaption(dir.Path() + "/missing.gvr", L"Never"));
}

TEST(ReplayFileHeaderTest, CaptionChangeKeepsEveryBlockAndRefusesFilesWithoutTheBlockTable)
{
    TempDir dir("replay-blocks");
    const std::string path = dir.Path() + "/Replay4.gvr";
    const auto write = [&](const std::vector<uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    const std::vector<uint8_t> second = {3, 0, 0, 0, 7, 8, 9};
    ReplayBytes replay;
    replay.mShotCount = 2;
    std::vector<uint8_t> bytes = replay.Bytes();
    bytes.insert(bytes.end(), second.begin(), second.end());
    write(bytes);
    ASSERT_TRUE(ChangeReplayCaption(path, L"Two"));
    replay.mCaption = L"Two";
    std::vector<uint8_t> expected = replay.Bytes();
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(ReadFile(path), expected);

    // The second block cut short, and a file older than the block table: left alone.
    bytes.pop_back();
    write(bytes);
    EXPECT_FALSE(ChangeReplayCaption(path, L"Never"));
    EXPECT_EQ(ReadFile(path), bytes);
    replay.mVersion = 49;
    replay.mShotCount = 1;
    write(replay.Bytes());
    EXPECT_FALSE(ChangeReplayCaption(path, L"Never"));
    EXPECT_EQ(ReadFile(path), replay.Bytes());
}

// The replay just saved is still queued: the change reads it from the queue, queues the new file
// behind it and answers only once both are written (the player sees a caption only when it is
// in the file).
TEST(ReplayFileHeaderTest, CaptionChangeOfAQueuedReplayReadsItFromTheQueueAndWaitsForItsWrite)
{
    TempDir dir("replay-queued");
    const std::string path = dir.Path() + "/Replay5.gvr";
    FileWriter& writer = FileWriter::Shared();
    writer.SetBackground(true);
    WriterGate gate;
    gate.Hold(writer);
    ReplayBytes replay;
    replay.mCaption = L"Saved";
    const std::vector<uint8_t> saved = replay.Bytes();
    ASSERT_TRUE(WritePlayerFile(path, saved.data(), saved.size()));

    // The change runs on a thread of its own; what it answers outlives the test if it never
    // answers, so that the test can give up on it.
    struct Answer
    {
        std::atomic<bool> mGiven = false;
        bool mChanged = false;
    };
    const auto answer = std::make_shared<Answer>();
    std::thread change(
        [answer, path]
        {
            answer->mChanged = ChangeReplayCaption(path, L"Renamed");
            answer->mGiven = true;
        });
    // A minute for each wait: a change that never queues its file, or never answers, fails the
    // test instead of holding it.
    const auto waitFor = [](const std::function<bool()>& done)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            std::this_thread::yield();
        }
        return true;
    };
    replay.mCaption = L"Renamed";
    const std::vector<uint8_t> renamedBytes = replay.Bytes();
    const std::vector<unsigned char> renamed(renamedBytes.begin(), renamedBytes.end());
    // Until the gate opens the writer does nothing: the new file waits in the queue.
    std::vector<unsigned char> queued;
    EXPECT_TRUE(waitFor(
        [&] { return writer.Find(path, &queued) == FileWriter::Pending::Written && queued == renamed; }))
        << "the new file is queued";
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(answer->mGiven);
    gate.Open();
    const bool answered = waitFor([&] { return answer->mGiven.load(); });
    if (answered)
        change.join();
    else
        change.detach();
    writer.SetBackground(false);
    ASSERT_TRUE(answered) << "the change answers once its file is written";
    ASSERT_TRUE(answer->mChanged);
    EXPECT_EQ(ReadFile(path), replay.Bytes());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

} // namespace
} // namespace Veze::Test
