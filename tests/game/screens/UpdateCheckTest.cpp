// The update-available check: the version file under the documents folder, compared number by
// number with the version the player was last told about, and the notice text in the device
// language.
#include "game/data/PlayerFiles.h"
#include "game/screens/LoadingScreen.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/ConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Veze
{
namespace
{

// Writes a version file, runs the loading screen's update check on it and reads the outcome from
// the current player's three notice fields. Ann starts at version 1.0.9 with a count of 3 and the
// text "old", so a notice that is taken, refused or counted down leaves a different mark. Check
// returns the standard output as well, for the cases that must report an error.
class UpdateCheckTest : public Test::ScreensFixture
{
protected:
    UpdateCheckTest()
    {
        mPlayer = AddPlayer("Ann");
        mPlayer->mLatestVersion = L"1.0.9";
        mPlayer->mUpdateNoticeCount = 3;
        mPlayer->mUpdateNoticeText = L"old";
        mApp.mCurPlayer = mPlayer;
    }

    // The two parts are joined as they are, so the documents folder's path has to end in its own
    // separator.
    static std::string VersionFile() { return GetPlayerDocumentsDir() + "net_content/latestVersion.cfg"; }

    // Runs the check and returns what it wrote to standard output.
    std::string Check()
    {
        // Each call builds a new screen, so only the player, the app and the file carry over from
        // one check to the next. The capture starts after that, which keeps output of the
        // construction out of the result.
        LoadingScreen screen(mApp, mApp, mApp, mApp, mApp, mApp, mApp.Position(), mApp.Settings());
        testing::internal::CaptureStdout();
        screen.CheckUpdateAvailible();
        return testing::internal::GetCapturedStdout();
    }

    PlayerInfo* mPlayer = nullptr;
};

TEST_F(UpdateCheckTest, ANewerVersionIsRecordedWithTheTextOfTheDeviceLanguage)
{
    // Keys and language match in any case, but "en-GB" does not fall back to text_en: the version
    // is taken with an empty text. Numbers are compared as numbers, so 1.0.10 is newer than 1.0.9,
    // and 1.0.09 is equal to it. An equal or older version only takes the count from 3 to 2.
    // Control characters such as the bell and the tab are dropped from the text.
    const struct
    {
        const wchar_t* mFile;
        const char* mLanguage;
        const wchar_t* mVersion;
        int mCount;
        const wchar_t* mText;
    } cases[] = {
        {L"version: \"1.1\"\ntext_en: \"New levels!\"\n", "EN", L"1.1", 3, L"New levels!"},
        {L"version: \"1.1\"\ntext_en: \"New levels!\"\n", "en-GB", L"1.1", 3, L""},
        {L"VERSION: \"1.1\"\nText_Fr: \"Du neuf\"\ntext_en: \"News\"\n", "fr", L"1.1", 3, L"Du neuf"},
        {L"version: \"1.0.10\"\ntext_en: \"News\"\n", "en", L"1.0.10", 3, L"News"},
        {L"version: \"1.0.8\"\ntext_en: \"News\"\n", "en", L"1.0.9", 2, L"old"},
        {L"version: \"1.0.09\"\ntext_en: \"News\"\n", "en", L"1.0.9", 2, L"old"},
        {L"version: \"1.0.9\"\n", "en", L"1.0.9", 2, L"old"},
        {L"text_en: \"Bell\u0007\ttext\"\nversion: \"1.2\"\n", "en", L"1.2", 3, L"Belltext"},
    };
    for (const auto& c : cases)
    {
        // A version taken in one case would spoil the next: after 1.1, the file's 1.0.10 would
        // count as older.
        mPlayer->mLatestVersion = L"1.0.9";
        mPlayer->mUpdateNoticeCount = 3;
        mPlayer->mUpdateNoticeText = L"old";
        mApp.mOSLanguage = c.mLanguage;
        Veze::Test::WriteConfigFile(VersionFile(), c.mFile);
        Check();
        EXPECT_EQ(mPlayer->mLatestVersion, c.mVersion) << c.mLanguage;
        EXPECT_EQ(mPlayer->mUpdateNoticeCount, c.mCount) << c.mLanguage;
        EXPECT_EQ(mPlayer->mUpdateNoticeText, c.mText) << c.mLanguage;
    }
}

TEST_F(UpdateCheckTest, AMissingFileIsReportedAndCountsTheNoticeDown)
{
    // Removing a file that does not exist returns false without an error, so this works whether or
    // not one was there.
    std::filesystem::remove(VersionFile());
    const std::string output = Check();
    EXPECT_NE(output.find("Version Number Error: "), std::string::npos) << output;
    EXPECT_EQ(mPlayer->mUpdateNoticeCount, 2);
    mPlayer->mUpdateNoticeCount = 0;
    Check();
    EXPECT_EQ(mPlayer->mUpdateNoticeCount, 0) << "not below 0";
}

TEST_F(UpdateCheckTest, WithoutAPlayerNothingIsRecorded)
{
    // 9.9 is newer than 1.0.9 and would be recorded if there were a current player.
    Veze::Test::WriteConfigFile(VersionFile(), L"version: \"9.9\"\n");
    mApp.mCurPlayer = nullptr;
    Check();
    EXPECT_EQ(mPlayer->mLatestVersion, L"1.0.9");
    EXPECT_EQ(mPlayer->mUpdateNoticeCount, 3);
}

TEST_F(UpdateCheckTest, ALongNoticeIsCut)
{
    Veze::Test::WriteConfigFile(VersionFile(),
                                L"version: \"2.0\"\ntext_en: \"" + std::wstring(5000, L'x') + L"\"\n");
    mApp.mOSLanguage = "en";
    Check();
    // 5000 characters are still read and cut to the first 512; the 70 * 1024 of the next test are
    // refused whole.
    EXPECT_EQ(mPlayer->mUpdateNoticeText, std::wstring(512, L'x'));
}

// What goes into the player file is bounded: a version no content update writes (too long, or not
// digits and dots) is not taken, and a notice larger than any notice is not read at all.
TEST_F(UpdateCheckTest, AVersionNoUpdateWritesOrAHugeNoticeIsNotTaken)
{
    mApp.mOSLanguage = "en";
    // The first version is digits and dots but 102 characters long, the second is short but has
    // other characters, and the third is good with too large a text. Each is newer than 1.0.9, so
    // only the bounds keep it out.
    const struct
    {
        std::wstring mFile;
        const char* mLine;
    } cases[] = {
        {L"version: \"1." + std::wstring(100, L'9') + L"\"\ntext_en: \"News\"\n",
         "Version Number Error: the notice's version is not one a content update writes\n"},
        {L"version: \"2.0 beta\"\ntext_en: \"News\"\n",
         "Version Number Error: the notice's version is not one a content update writes\n"},
        {L"version: \"2.0\"\ntext_en: \"" + std::wstring(70 * 1024, L'x') + L"\"\n",
         "Version Number Error: the notice is larger than a notice may be\n"},
    };
    for (const auto& c : cases)
    {
        Veze::Test::WriteConfigFile(VersionFile(), c.mFile);
        mPlayer->mUpdateNoticeCount = 3;
        const std::string log = Check();
        EXPECT_NE(log.find(c.mLine), std::string::npos) << log;
        EXPECT_EQ(mPlayer->mLatestVersion, L"1.0.9");
        EXPECT_EQ(mPlayer->mUpdateNoticeText, L"old");
        // A refused notice counts down from 3 to 2, just as a missing file does.
        EXPECT_EQ(mPlayer->mUpdateNoticeCount, 2);
    }
}

} // namespace
} // namespace Veze
