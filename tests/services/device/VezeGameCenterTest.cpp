// The local score service: availability, sign-in, reports and the achievements file.
#include "services/device/VezeGameCenter.h"
#include "framework/platform/DeviceServices.h"
#include "framework/util/FileWriter.h"
#include "tests/services/device/DeviceFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace Veze::Test
{
namespace
{

using GameCenterTest = DeviceFixture;

// The file's text; "" when there is none.
std::string AchievementsFile()
{
    // A missing file and an empty one both come back as "", so a test that must tell them apart
    // has to ask the file system itself.
    const std::string path = VezeGameCenter::AchievementsFilePath();
    return std::filesystem::exists(path) ? ReadFile(path) : std::string();
}

// Each part is compared as a number: "5.10" is above "5.9" because 10 is above 9, though as text
// it would sort below. Equal versions count as at least, further parts do not hurt ("4.1.1"
// against "4.1"), an empty version is below "4.1", and the tail of "6.1.0-18-amd64" does not
// disturb the comparison.
TEST(GameCenterVersionTest, VersionsCompareNumberByNumber)
{
    struct Case
    {
        const char* mVersion;
        const char* mMinimum;
        bool mAtLeast;
    };
    const Case cases[] = {
        {"4.1.1", "4.1", true}, {"10.0", "6.0", true},   {"4.1", "4.1", true},
        {"4.0", "4.1", false},  {"4.0.2", "4.1", false}, {"6.1.0-18-amd64", "6.0", true},
        {"5.10", "5.9", true},  {"", "4.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VezeGameCenter::IsVersionAtLeast(c.mVersion, c.mMinimum), c.mAtLeast)
            << c.mVersion << " against " << c.mMinimum;
}

TEST_F(GameCenterTest, ThisMachineCanUseTheService)
{
    // An unlisted machine gives model 12, which passes the model check.
    EXPECT_TRUE(GameCenter_IsGameCenterAvailable());
}

TEST_F(GameCenterTest, AReportWhileSignedOutGoesOutAtTheSyncAfterSignIn)
{
    // Signed out, the report leaves no file behind and does not raise the loaded flag.
    GameCenter_ReportAchievementIdentifier("first.win");
    EXPECT_EQ(AchievementsFile(), "");
    EXPECT_FALSE(IsGameCenterAchievementsLoaded());

    GameCenter_AuthenticateLocalPlayer();
    EXPECT_TRUE(VezeGameCenter::sharedInstance().isAuthenticated());
    ASSERT_TRUE(IsGameCenterAchievementsLoaded());
    // The game's sync: every earned achievement, then the flag goes down.
    for (const char* earned : {"first.win", "all.levels"})
        GameCenter_ReportAchievementIdentifier(earned);
    AppDidSyncWithGameCenterAchievements();
    // "first.win" was reported twice, before and after signing in, but has one line. The lines are
    // ordered by identifier, not by the order of the reports.
    EXPECT_EQ(AchievementsFile(), "all.levels 100.0\nfirst.win 100.0\n");
    EXPECT_FALSE(IsGameCenterAchievementsLoaded());
}

TEST_F(GameCenterTest, SigningInLoadsTheStoredAchievementsAndSetsADamagedFileAside)
{
    // Three of the five lines are bad: "bad" has no percentage, "over.full" is above 100, and the
    // last identifier is not ASCII. The two good lines stand before and between them, which shows
    // that reading goes on past a bad line.
    const std::string damaged = "first.win 100.0\nbad\nhalf.way 50.0\nover.full 150.0\n\xC3\xA9t\xC3\xA9 100.0\n";
    WriteFile(VezeGameCenter::AchievementsFilePath(), damaged);
    // The message is printed while signing in loads the file, so the capture has to start before
    // that call.
    testing::internal::CaptureStdout();
    GameCenter_AuthenticateLocalPlayer();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("VezeGameCenter achievements: damaged file set aside as " +
                       VezeGameCenter::AchievementsFilePath() + ".bad\n"),
              std::string::npos)
        << log;
    // The file set aside keeps the damaged text byte for byte, the rejected lines included.
    EXPECT_EQ(ReadFile(VezeGameCenter::AchievementsFilePath() + ".bad"), damaged);
    VezeGameCenter& service = VezeGameCenter::sharedInstance();
    EXPECT_TRUE(service.isGameCenterAchievementAvailable("first.win"));
    EXPECT_EQ(service.getAchievementFromIdentifier("half.way").mPercentComplete, 50.0);
    EXPECT_FALSE(service.isGameCenterAchievementAvailable("over.full"));
    EXPECT_FALSE(service.isGameCenterAchievementAvailable("bad"));
    EXPECT_TRUE(IsGameCenterAchievementsLoaded());

    // A report keeps what was loaded; an identifier that is not one ASCII word is refused.
    GameCenter_ReportAchievementIdentifier("half.way");
    GameCenter_ReportAchievementIdentifier("two words");
    // The report raised "half.way" from the loaded 50 to 100, and "first.win" came through from
    // the load. The new file holds only good lines, so the next load has nothing to set aside.
    EXPECT_EQ(AchievementsFile(), "first.win 100.0\nhalf.way 100.0\n");
}

// Progress below 100 is a valid entry. Loading such a file neither rewrites it nor leaves a ".bad"
// file beside it.
TEST_F(GameCenterTest, AWholeFileStaysWhereItIs)
{
    WriteFile(VezeGameCenter::AchievementsFilePath(), "first.win 100.0\nhalf.way 50.0\n");
    GameCenter_AuthenticateLocalPlayer();
    EXPECT_EQ(AchievementsFile(), "first.win 100.0\nhalf.way 50.0\n");
    EXPECT_FALSE(std::filesystem::exists(VezeGameCenter::AchievementsFilePath() + ".bad"));
}

// The flag says that a load has finished, not that it found anything: it goes up here with no
// achievement available.
TEST_F(GameCenterTest, ALoadWithoutAFileStillRaisesTheFlag)
{
    GameCenter_AuthenticateLocalPlayer();
    EXPECT_TRUE(IsGameCenterAchievementsLoaded());
    EXPECT_FALSE(VezeGameCenter::sharedInstance().isGameCenterAchievementAvailable());
}

// A file that cannot be read, or a damaged one that cannot be set aside, is kept as it is: the
// first load says so, and no report or reset writes over it until a load reads the file again.
TEST_F(GameCenterTest, AFileThatCannotBeReadOrSetAsideIsKeptAndToldOnce)
{
    const std::string path = VezeGameCenter::AchievementsFilePath();
    const std::string damaged = "first.win 100.0\nbad\n";
    // Each case brings a function that puts the obstacle in place, a check that it is still
    // untouched, and a piece of the message expected in the log. The functions capture the paths
    // and text above by reference.
    const struct
    {
        const char* mWhat;
        std::function<void()> mPlace;
        std::function<bool()> mKept;
        const char* mTold;
    } cases[] = {
        {"a folder in its place", [&] { std::filesystem::create_directories(path + "/inside"); },
         [&] { return std::filesystem::is_directory(path + "/inside"); }, "VezeGameCenter: cannot read "},
        {"damaged, with a folder where it would be set aside",
         [&]
         {
             WriteFile(path, damaged);
             // A file cannot be renamed onto a folder, and the entry inside keeps the folder from
             // being removed as an empty one. This blocks the move for root too, unlike file
             // permissions.
             std::filesystem::create_directories(path + ".bad/inside");
         },
         [&] { return ReadFile(path) == damaged; }, "could not be set aside"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // Clears what the previous case left, on disk and in the service. Without the reset, the
        // second case would start with the achievements and the state of the first. Removing a
        // path that does not exist is no error.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".bad");
        VezeGameCenter::sharedInstance().Reset();
        c.mPlace();
        testing::internal::CaptureStdout();
        GameCenter_AuthenticateLocalPlayer();
        // The report and the reset that follows would each normally change the file. Both have to
        // leave it alone while the file is blocked.
        GameCenter_ReportAchievementIdentifier("all.levels");
        VezeGameCenter::sharedInstance().resetAchievements();
        GameCenter_AuthenticateLocalPlayer(); // signed in again: nothing more is said
        GameCenter_ReportAchievementIdentifier("all.levels");
        // Queued writes must finish before the capture ends, or a late write could change the file
        // after the check, and its failure would be missing from the log.
        FileWriter::Shared().Flush();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(c.mKept());
        const size_t told = log.find(c.mTold);
        ASSERT_NE(told, std::string::npos) << log;
        // The first "kept as it is" from the message onwards must also be the last one in the log,
        // so the second sign-in added no other.
        EXPECT_EQ(log.find("kept as it is", told), log.rfind("kept as it is")) << "said once: " << log;
        EXPECT_EQ(log.find("could not be written"), std::string::npos) << log;
        EXPECT_TRUE(IsGameCenterAchievementsLoaded());

        // Once the file reads again, the reports are written.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".bad");
        GameCenter_AuthenticateLocalPlayer();
        GameCenter_ReportAchievementIdentifier("first.win");
        // "all.levels" was reported while the file was blocked. It stayed in memory through the
        // new sign-in and is written together with "first.win".
        EXPECT_EQ(AchievementsFile(), "all.levels 100.0\nfirst.win 100.0\n");
    }

    // A file without read permission (the owner of every file reads it as root).
    if (geteuid() != 0)
    {
        // The reset drops the achievements held from the loop above, so this load starts from the
        // unreadable file alone.
        VezeGameCenter::sharedInstance().Reset();
        WriteFile(path, "first.win 100.0\n");
        std::filesystem::permissions(path, std::filesystem::perms::none);
        GameCenter_AuthenticateLocalPlayer();
        GameCenter_ReportAchievementIdentifier("all.levels");
        FileWriter::Shared().Flush();
        // Unchanged permissions show that the file was not replaced by a new one, which would have
        // come with ordinary permissions.
        EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::none);
        // Reading has to be allowed again before the test itself can look at the text.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadFile(path), "first.win 100.0\n");
    }
}

} // namespace
} // namespace Veze::Test
