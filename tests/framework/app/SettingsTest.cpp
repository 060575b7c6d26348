/*
 * Checks that the app's settings survive in the preferences file, and how often that file is
 * written. Tests drive a TestApp through start, registry calls and shut-down, then open a separate
 * PreferencesStore on the same path to see what reached the disk. The InProgress marker links the
 * runs: a start sets it to 1 and a clean exit sets it back to 0.
 */
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Veze
{
namespace
{

class SettingsTest : public testing::Test
{
protected:
    SettingsTest() { Veze::Test::ResetHost(); }

    // Opens the file anew on each call, so it sees what was written and not what the app still
    // holds in memory. A missing key or one of another kind gives -999.
    int Stored(const std::string& key)
    {
        PreferencesStore store(mPath);
        const auto value = store.Get(key);
        return value && value->mKind == PreferencesStore::Kind::Integer ? value->mInteger : -999;
    }

    // Has to stay ahead of mPath, whose initializer uses it.
    Veze::Test::TempDir mDir{"settings"};
    std::string mPath = mDir.File("config/preferences");
};

TEST_F(SettingsTest, FirstStartKeepsDefaultsMarksInProgressAndACleanExitWritesThemBack)
{
    {
        Veze::Test::TestApp app(mPath);
        app.ReadFromRegistry();
        EXPECT_EQ(app.mMusicVolume, 0.85);
        EXPECT_EQ(app.mSfxVolume, 0.85);
        EXPECT_EQ(app.mMuteCount, 0);
        EXPECT_EQ(Stored("InProgress"), 1);
        app.Shutdown();
    }
    // Volumes are stored as whole hundredths, so 0.85 becomes 85.
    EXPECT_EQ(Stored("MusicVolume"), 85);
    EXPECT_EQ(Stored("SfxVolume"), 85);
    EXPECT_EQ(Stored("Muted"), 0);
    EXPECT_EQ(Stored("InProgress"), 0);
}

// Which file the store path names: every write puts a new one in place.
ino_t FileIdentity(const std::string& path)
{
    // Zeroed first, so a failed stat gives 0.
    struct stat info = {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

TEST_F(SettingsTest, AStartAndAQuitWriteTheFileOnceEachAndCollectedWritesOnce)
{
    ino_t atExit = 0;
    {
        Veze::Test::TestApp app(mPath);
        app.Init();
        EXPECT_EQ(app.mStore.GetWriteCount(), 1) << "the start-up marker";

        // From here until CommitRegistry the writes succeed but stay off the disk, so two values
        // cost one write.
        app.BeginRegistryCommit();
        EXPECT_TRUE(app.RegistryWriteInteger("Level", 3));
        EXPECT_TRUE(app.RegistryWriteString("Name", "Ada"));
        EXPECT_EQ(app.mStore.GetWriteCount(), 1);
        EXPECT_TRUE(app.CommitRegistry());
        EXPECT_EQ(app.mStore.GetWriteCount(), 2);
        EXPECT_EQ(Stored("Level"), 3);
        // Nothing changed: the next commit writes nothing.
        app.BeginRegistryCommit();
        app.RegistryWriteInteger("Level", 3);
        EXPECT_TRUE(app.CommitRegistry());
        EXPECT_EQ(app.mStore.GetWriteCount(), 2);

        app.SetMusicVolume(0.5);
        app.Shutdown(); // as the program's exit does
        // Volumes, mute state and the cleared marker go out together in a single write.
        EXPECT_EQ(app.mStore.GetWriteCount(), 3);
        EXPECT_EQ(Stored("MusicVolume"), 50);
        atExit = FileIdentity(mPath);
    }
    // The destructor's own shut-down wrote nothing more.
    EXPECT_EQ(FileIdentity(mPath), atExit);

    // A start after a crash finds the marker already set and writes nothing.
    {
        // The clean exit above left the marker at 0, so a crash is imitated by setting it back to
        // 1. The start then has nothing to change, and the new app's own counter stays at 0.
        PreferencesStore crashed(mPath);
        crashed.SetInteger("InProgress", 1);
        ASSERT_TRUE(crashed.Synchronize());
    }
    Veze::Test::TestApp again(mPath);
    again.Init();
    EXPECT_EQ(again.mStore.GetWriteCount(), 0);
}

TEST_F(SettingsTest, VolumesAndMuteSurviveARestart)
{
    // Storing cuts off the fraction: 0.29 * 100 falls just below 29 in binary floating point, so
    // 28 is stored and 0.28 comes back. Values above 1 are not limited. Mute is stored as a flag,
    // so a count of 3 returns as 1.
    struct Case
    {
        double music, sfx;
        int muteCount;
        int storedMusic, storedMuted;
        double restoredMusic;
        int restoredMuteCount;
    } cases[] = {
        {0.29, 0.5, 0, 28, 0, 0.28, 0},
        {1.5, 0.0, 3, 150, 1, 1.5, 1},
        {0.0, 1.0, 1, 0, 1, 0.0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.music);
        {
            Veze::Test::TestApp app(mPath);
            // Comes before the assignments, so that nothing read from the file replaces them. From
            // the second case on, the file holds the values of the case before.
            app.ReadFromRegistry();
            app.mMusicVolume = c.music;
            app.mSfxVolume = c.sfx;
            app.mMuteCount = c.muteCount;
        }
        EXPECT_EQ(Stored("MusicVolume"), c.storedMusic);
        EXPECT_EQ(Stored("Muted"), c.storedMuted);
        // The first app was never shut down explicitly; its destructor did the saving before this
        // one starts.
        Veze::Test::TestApp restarted(mPath);
        restarted.Init();
        EXPECT_EQ(restarted.mMusicVolume, c.restoredMusic);
        EXPECT_EQ(restarted.mSfxVolume, c.sfx);
        EXPECT_EQ(restarted.mMuteCount, c.restoredMuteCount);
        EXPECT_EQ(restarted.IsMuted(), c.restoredMuteCount > 0);
    }
}

TEST_F(SettingsTest, ReadsSucceedOnlyForTheStoredKind)
{
    Veze::Test::TestApp app(mPath);
    ASSERT_TRUE(app.RegistryWriteString("Name", "Ada"));
    ASSERT_TRUE(app.RegistryWriteInteger("Count", -7));
    const unsigned char bytes[] = {1, 2, 3};
    ASSERT_TRUE(app.RegistryWrite("Blob", VezeAppBase::REGISTRY_BINARY, bytes, 3));
    // A kind the app does not know is refused at the write.
    EXPECT_FALSE(app.RegistryWrite("Odd", 3, bytes, 3));

    // A failed read must leave its output alone, so callers can put a default in first. These two
    // values show that.
    int number = 42;
    std::string text = "untouched";
    EXPECT_FALSE(app.RegistryReadInteger("Name", &number));
    EXPECT_FALSE(app.RegistryReadString("Count", &text));
    EXPECT_FALSE(app.RegistryReadInteger("Blob", &number));
    EXPECT_FALSE(app.RegistryReadInteger("Missing", &number));
    EXPECT_EQ(number, 42);
    EXPECT_EQ(text, "untouched");

    EXPECT_TRUE(app.RegistryReadString("Name", &text));
    EXPECT_EQ(text, "Ada");
    EXPECT_TRUE(app.RegistryReadInteger("Count", &number));
    EXPECT_EQ(number, -7);

    unsigned long kind = 99;
    unsigned char out[8] = {};
    unsigned long length = 3;
    // The kind is reported even though the read fails, and the buffer stays untouched.
    EXPECT_FALSE(app.RegistryRead("Blob", &kind, out, &length)) << "binary values are not read back";
    EXPECT_EQ(kind, VezeAppBase::REGISTRY_BINARY);
    EXPECT_EQ(out[0], 0);
}

TEST_F(SettingsTest, StringsOfUpTo255BytesReadBack)
{
    Veze::Test::TestApp app(mPath);
    const std::string fits(255, 'a');
    // The limit applies when reading: 255 bytes come back whole, 256 make the read fail, and the
    // output keeps the earlier text.
    const std::string tooLong(256, 'b');
    std::string text;
    app.RegistryWriteString("Fits", fits);
    app.RegistryWriteString("Long", tooLong);
    EXPECT_TRUE(app.RegistryReadString("Fits", &text));
    EXPECT_EQ(text, fits);
    EXPECT_FALSE(app.RegistryReadString("Long", &text));
    EXPECT_EQ(text, fits);
    int number = 0;
    EXPECT_FALSE(app.RegistryReadInteger("Fits", &number)) << "a long text read as a number fails cleanly";
}

} // namespace
} // namespace Veze
