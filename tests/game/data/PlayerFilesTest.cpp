// Player files written on the file writer's thread, as while the application runs: reads see
// what is on its way, a removal keeps its place after the writes before it, and a failed write
// is told once whichever thread wrote it.
#include "framework/util/AtomicFile.h"
#include "framework/util/FileWriter.h"
#include "tests/game/data/PlayerDataFixture.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

class PlayerFilesTest : public Veze::Test::PlayerDataTest
{
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        FileWriter::Shared().SetBackground(true);
    }
    void TearDown() override
    {
        FileWriter::Shared().SetBackground(false);
        SetPlayerFileWriteFailedHandler(nullptr);
        PlayerDataTest::TearDown();
    }

    static bool Write(const std::string& path, const std::string& text)
    {
        return WritePlayerFile(path, text.data(), text.size());
    }
    static std::string Read(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        return ReadPlayerFile(path, bytes) == PlayerFileRead::Loaded ? std::string(bytes.begin(), bytes.end())
                                                                     : std::string("(none)");
    }
};

TEST_F(PlayerFilesTest, ReadsSeeTheWritesAndRemovalsAskedFor)
{
    const std::string file = UserFile("user1.dat");
    // Whether the writer has got to them or not, the reads are the same.
    EXPECT_TRUE(Write(file, "one"));
    EXPECT_EQ(Read(file), "one");
    EXPECT_TRUE(Write(file, "two"));
    EXPECT_EQ(Read(file), "two");
    EXPECT_TRUE(ErasePlayerFile(file));
    EXPECT_EQ(Read(file), "(none)");
    EXPECT_TRUE(Write(file, "three"));
    EXPECT_EQ(Read(file), "three");
    WaitForPlayerFiles();
    EXPECT_EQ(Veze::Test::ReadFile(file), "three");
    EXPECT_EQ(Read(file), "three");
}

TEST_F(PlayerFilesTest, AFailedWriteIsToldOnceAndKeepsWhatItWasToReplace)
{
    std::atomic<int> told = 0;
    std::atomic<int> error = 0;
    SetPlayerFileWriteFailedHandler(
        [&](int e)
        {
            ++told;
            error = e;
        });
    const std::string older = UserFile("stat_1.dat");
    ASSERT_TRUE(Write(older, "old stats"));
    // A folder in the new file's place cannot be replaced, not even by the super-user.
    const std::string newer = UserFile("stat_2.dat");
    std::filesystem::create_directories(newer + "/inside");
    EXPECT_TRUE(Write(newer, "new stats")) << "queued";
    // The older file goes only once the newer one is written.
    ErasePlayerFile(older, newer);
    EXPECT_TRUE(Write(UserFile("user2.dat"), "x"));
    std::filesystem::create_directories(UserFile("user3.dat/inside"));
    Write(UserFile("user3.dat"), "y");
    WaitForPlayerFiles();
    EXPECT_EQ(told, 1);
    EXPECT_NE(error, 0);
    EXPECT_EQ(Veze::Test::ReadFile(older), "old stats");
    EXPECT_TRUE(std::filesystem::is_directory(newer + "/inside"));
    EXPECT_EQ(Veze::Test::ReadFile(UserFile("user2.dat")), "x");

    // Once the newer file is written, the older one goes.
    std::filesystem::remove_all(newer);
    Write(newer, "new stats");
    ErasePlayerFile(older, newer);
    WaitForPlayerFiles();
    EXPECT_FALSE(Exists(older));
    EXPECT_EQ(Veze::Test::ReadFile(newer), "new stats");
    EXPECT_EQ(told, 1);
}

// A file damaged again after its first copy was set aside keeps both: each set-aside moves the
// older copies one age on, and only the oldest of a full set goes. The log tells each move, and
// a file that is not there moves nothing.
TEST_F(PlayerFilesTest, EachDamagedCopyIsKeptUntilTheOldestOfAFullSetGoes)
{
    const std::string file = UserFile("user1.dat");
    // What each copy holds after each step, newest first; "(none)" where there is no copy.
    struct Row
    {
        const char* mDamaged; // the damaged file's bytes, or null for no file at all
        bool mMoved;
        std::vector<std::string> mCopies;
        std::vector<std::string> mLogged;
    };
    const Row rows[] = {
        {"first", true, {"first", "(none)", "(none)"}, {"damaged file set aside as " + file + ".bad"}},
        {"second",
         true,
         {"second", "first", "(none)"},
         {"copy " + file + ".bad is kept as " + file + ".bad.1", "set aside as " + file + ".bad"}},
        {nullptr, false, {"second", "first", "(none)"}, {"cannot set aside the damaged file " + file}},
        {"third", true, {"third", "second", "first"}, {"kept as " + file + ".bad.2"}},
        {"fourth",
         true,
         {"fourth", "third", "second"},
         {"the oldest set-aside copy " + file + ".bad.2 is dropped", "set aside as " + file + ".bad"}},
    };
    ASSERT_EQ(kSetAsideCopies, 3);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mDamaged != nullptr ? row.mDamaged : "no file");
        if (row.mDamaged != nullptr)
            ASSERT_TRUE(Write(file, row.mDamaged));
        EXPECT_EQ(Read(file), row.mDamaged != nullptr ? row.mDamaged : "(none)");
        testing::internal::CaptureStdout();
        EXPECT_EQ(SetAsidePlayerFile(file), row.mMoved);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Read(file), "(none)");
        for (int age = 0; age < kSetAsideCopies; ++age)
            EXPECT_EQ(Read(SetAsideCopyName(file, age)), row.mCopies[age]) << "age " << age;
        EXPECT_FALSE(Exists(SetAsideCopyName(file, kSetAsideCopies)));
        for (const std::string& line : row.mLogged)
            EXPECT_NE(log.find(line), std::string::npos) << line << " in:\n" << log;
    }
    EXPECT_EQ(SetAsideCopyName(file, 1), file + ".bad.1");
}

} // namespace
} // namespace Veze
