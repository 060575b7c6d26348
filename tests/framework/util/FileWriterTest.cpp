// The file writer: jobs done in the order asked for, a queued write replaced by a newer one of
// the same file, readers shown what is on its way, Flush waiting for all of it, and failures
// reported to the one who asked.
#include "framework/util/FileWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriterGate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Veze
{
namespace
{

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

using Gate = Veze::Test::WriterGate;

class FileWriterTest : public testing::Test
{
protected:
    // The jobs' outcomes in the order they were reported.
    FileWriter::Done Note(const std::string& name)
    {
        return [this, name](bool ok, int)
        {
            const std::lock_guard<std::mutex> hold(mMutex);
            mDone.push_back(name + (ok ? "" : " failed"));
        };
    }

    Veze::Test::TempDir mDir{"writer"};
    FileWriter mWriter;
    std::mutex mMutex;
    std::vector<std::string> mDone;
};

TEST_F(FileWriterTest, JobsRunInOrderAndANewerWriteReplacesAQueuedOne)
{
    mWriter.SetBackground(true);
    Gate gate;
    gate.Hold(mWriter);
    const std::string a = mDir.File("sub/a");
    const std::string b = mDir.File("b");
    EXPECT_TRUE(mWriter.Write(a, Bytes("a1"), 0644, Note("a1")));
    EXPECT_TRUE(mWriter.Write(b, Bytes("b1"), 0644, Note("b1")));
    EXPECT_TRUE(mWriter.Write(a, Bytes("a2"), 0644, Note("a2")));
    EXPECT_TRUE(mWriter.Erase(b, {}, Note("b erased")));
    EXPECT_TRUE(mWriter.Write(b, Bytes("b2"), 0644, Note("b2")));

    // Nothing has reached the disk yet; readers are told what is on its way.
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_EQ(mWriter.Find(a, &bytes), FileWriter::Pending::Written);
    EXPECT_EQ(bytes, Bytes("a2"));
    EXPECT_EQ(mWriter.Find(b, &bytes), FileWriter::Pending::Written);
    EXPECT_EQ(bytes, Bytes("b2"));
    EXPECT_EQ(mWriter.Find(mDir.File("c"), &bytes), FileWriter::Pending::None);

    gate.Open();
    mWriter.Flush();
    // a1 and b1 were replaced before they ran; b2 still comes after the erase asked for before it.
    EXPECT_EQ(mDone, (std::vector<std::string>{"a2", "b erased", "b2"}));
    EXPECT_EQ(Veze::Test::ReadFile(a), "a2");
    EXPECT_EQ(Veze::Test::ReadFile(b), "b2");
    EXPECT_EQ(mWriter.Find(a, &bytes), FileWriter::Pending::None);
}

TEST_F(FileWriterTest, AQueuedEraseReadsAsGoneAndMayBeCalledOff)
{
    const std::string kept = mDir.File("kept");
    const std::string gone = mDir.File("gone");
    Veze::Test::WriteFile(kept, "k");
    Veze::Test::WriteFile(gone, "g");
    mWriter.SetBackground(true);
    Gate gate;
    gate.Hold(mWriter);
    mWriter.Erase(gone, {}, Note("gone"));
    mWriter.Erase(
        kept, [] { return true; }, Note("kept"));
    mWriter.Erase(mDir.File("never-was"), {}, Note("never-was"));
    EXPECT_EQ(mWriter.Find(gone, nullptr), FileWriter::Pending::Erased);
    EXPECT_TRUE(std::filesystem::exists(gone));
    gate.Open();
    mWriter.Flush();
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(Veze::Test::ReadFile(kept), "k");
    EXPECT_EQ(mDone, (std::vector<std::string>{"gone", "kept", "never-was"}));
}

TEST_F(FileWriterTest, FailuresReachTheCallerWithTheOldFileKept)
{
    // A folder in the file's place cannot be replaced, not even by the super-user.
    const std::string folder = mDir.File("folder");
    std::filesystem::create_directories(folder + "/inside");
    const std::string file = mDir.File("file");
    Veze::Test::WriteFile(file, "old");
    const std::string underFile = file + "/child";
    for (const bool background : {false, true})
    {
        mDone.clear();
        mWriter.SetBackground(background);
        int error = 0;
        const bool queued = mWriter.Write(folder, Bytes("x"), 0644, [&error](bool, int e) { error = e; });
        mWriter.Write(underFile, Bytes("x"), 0644, Note("under a file"));
        mWriter.Flush();
        // At once, the failure is also the answer; in the background it comes afterwards.
        EXPECT_EQ(queued, background) << background;
        EXPECT_NE(error, 0) << background;
        EXPECT_EQ(mDone, std::vector<std::string>{"under a file failed"}) << background;
        EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
        EXPECT_EQ(Veze::Test::ReadFile(file), "old");
    }
}

TEST_F(FileWriterTest, TurningTheThreadOffWaitsForItsJobs)
{
    mWriter.SetBackground(true);
    EXPECT_TRUE(mWriter.IsBackground());
    Gate gate;
    gate.Hold(mWriter);
    for (int i = 0; i < 20; ++i)
        mWriter.Write(mDir.File("f" + std::to_string(i)), Bytes(std::to_string(i)), 0600);
    gate.Open();
    mWriter.SetBackground(false);
    EXPECT_FALSE(mWriter.IsBackground());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Veze::Test::ReadFile(mDir.File("f" + std::to_string(i))), std::to_string(i));
    // Later jobs run at once, on the caller's thread.
    EXPECT_TRUE(mWriter.Write(mDir.File("now"), Bytes("now"), 0600));
    EXPECT_EQ(Veze::Test::ReadFile(mDir.File("now")), "now");
}

// Turning the thread off takes effect at once: a job asked for while the queue is still being
// emptied no longer joins it (nobody would wait for it) but runs on its caller's thread, after
// the queued jobs.
TEST_F(FileWriterTest, AJobAskedForWhileTheThreadIsTurnedOffRunsAfterTheQueuedOnes)
{
    mWriter.SetBackground(true);
    Gate gate;
    gate.Hold(mWriter);
    const std::string file = mDir.File("f");
    mWriter.Write(file, Bytes("queued"), 0600, Note("queued"));
    std::thread off([this] { mWriter.SetBackground(false); });
    while (mWriter.IsBackground())
        std::this_thread::yield();
    std::thread later([&] { EXPECT_TRUE(mWriter.Write(file, Bytes("later"), 0600, Note("later"))); });
    gate.Open();
    later.join();
    off.join();
    EXPECT_EQ(mDone, (std::vector<std::string>{"queued", "later"}));
    EXPECT_EQ(Veze::Test::ReadFile(file), "later");
}

} // namespace
} // namespace Veze
