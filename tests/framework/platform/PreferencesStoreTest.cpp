#include "framework/platform/host/PreferencesStore.h"
#include "framework/platform/host/HostFolders.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/FileWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <thread>
#include <unistd.h>

namespace Veze
{
namespace
{

TEST(PreferencesStoreTest, EveryKindSurvivesANewStoreOnTheSameFile)
{
    Veze::Test::TempDir dir("prefs");
    const std::string path = dir.File("deep/config/preferences");
    const std::string awkward = "tab\there\nline\\slash\rend";
    {
        PreferencesStore store(path);
        store.SetString("Name", awkward);
        store.SetString(awkward, "key with escapes");
        store.SetInteger("Min", INT32_MIN);
        store.SetData("Blob", {0x00, 0xFF, 0x10});
        store.SetData("Empty", {});
        store.SetString("Replaced", "first");
        store.SetInteger("Replaced", 5);
        ASSERT_TRUE(store.Synchronize());
    }
    PreferencesStore again(path);
    ASSERT_TRUE(again.Get("Name"));
    EXPECT_EQ(again.Get("Name")->mText, awkward);
    EXPECT_EQ(again.Get(awkward)->mText, "key with escapes");
    EXPECT_EQ(again.Get("Min")->mInteger, INT32_MIN);
    EXPECT_EQ(again.Get("Blob")->mData, (std::vector<uint8_t>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(again.Get("Empty")->mKind, PreferencesStore::Kind::Data);
    EXPECT_EQ(again.Get("Replaced")->mKind, PreferencesStore::Kind::Integer);
    EXPECT_FALSE(again.Get("Missing"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("deep/config")),
                            std::filesystem::directory_iterator()),
              1)
        << "the temporary file was renamed into place";
}

// A damaged file is set aside before it is written anew, keeping the values read before the
// damage, and the copy an earlier damaged file left is kept beside it; one that cannot be read
// is never written over.
TEST(PreferencesStoreTest, DamagedFilesAreSetAsideAndUnreadableOnesKept)
{
    Veze::Test::TempDir dir("prefs");
    const std::string damaged[] = {"daraduvov-preferences 1\ni\tA\t12\ni\tB\t12x\n", "i\tA\t12\n",
                                   std::string("daraduvov-preferences 1\ni\tA\t12\n\0\0\0", 35)};
    const std::string* earlier = nullptr;
    for (const std::string& text : damaged)
    {
        Veze::Test::WriteFile(dir.File("prefs"), text);
        PreferencesStore store(dir.File("prefs"));
        EXPECT_EQ(Veze::Test::ReadFile(dir.File("prefs.bad")), text);
        if (earlier != nullptr)
            EXPECT_EQ(Veze::Test::ReadFile(dir.File("prefs.bad.1")), *earlier) << "the earlier copy is kept";
        earlier = &text;
        store.SetInteger("C", 3);
        EXPECT_TRUE(store.Synchronize());
        PreferencesStore reread(dir.File("prefs"));
        EXPECT_EQ(reread.Get("C")->mInteger, 3);
    }

    std::filesystem::create_directories(dir.File("folder"));
    PreferencesStore store(dir.File("folder"));
    store.SetInteger("A", 1);
    EXPECT_FALSE(store.Synchronize());
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
}

TEST(PreferencesStoreTest, DamagedLinesAreSkippedAndAForeignFileIsIgnored)
{
    Veze::Test::TempDir dir("prefs");
    Veze::Test::WriteFile(dir.File("good"), "daraduvov-preferences 1\n"
                                            "i\tA\t12\n"
                                            "i\tB\t12x\n"
                                            "i\tC\t99999999999\n"
                                            "d\tD\t0g\n"
                                            "d\tE\t123\n"
                                            "s\tF\tbad\\q\n"
                                            "x\tG\t1\n"
                                            "no tabs\n"
                                            "s\tH\tok\n");
    PreferencesStore store(dir.File("good"));
    EXPECT_EQ(store.Get("A")->mInteger, 12);
    for (const char* key : {"B", "C", "D", "E", "F", "G"})
        EXPECT_FALSE(store.Get(key)) << key;
    EXPECT_EQ(store.Get("H")->mText, "ok");

    Veze::Test::WriteFile(dir.File("foreign"), "i\tA\t12\n");
    EXPECT_FALSE(PreferencesStore(dir.File("foreign")).Get("A"));
}

// Two threads change their own value and synchronise at the same moment (the launch tracker's
// count beside the game's own settings), round after round: once both are done, whether the
// writer works at once or on its thread, the file holds both new values, never an older
// snapshot written last.
TEST(PreferencesStoreTest, ConcurrentSynchronisationsLeaveTheNewestValuesInTheFile)
{
    Veze::Test::TempDir dir("prefs");
    for (const bool background : {false, true})
    {
        FileWriter::Shared().SetBackground(background);
        const std::string path = dir.File(background ? "background" : "at-once");
        PreferencesStore store(path);
        int lost = 0;
        for (int round = 1; round <= 60; ++round)
        {
            std::atomic<int> ready{0};
            const auto writer = [&](const char* key)
            {
                // Both start together: each takes its snapshot while the other may take its own.
                ++ready;
                while (ready.load() < 2)
                    std::this_thread::yield();
                store.SetInteger(key, round);
                EXPECT_TRUE(store.Synchronize());
            };
            std::thread first(writer, "First");
            std::thread second(writer, "Second");
            first.join();
            second.join();
            FileWriter::Shared().Flush();
            const PreferencesStore reread(path);
            for (const char* key : {"First", "Second"})
                if (!reread.Get(key) || reread.Get(key)->mInteger != round)
                    ++lost;
        }
        EXPECT_EQ(lost, 0) << (background ? "in the background" : "at once");
    }
    FileWriter::Shared().SetBackground(false);
}

TEST(PreferencesStoreTest, FailedSynchronisationIsReported)
{
    Veze::Test::TempDir dir("prefs");
    // A regular file where the folder should be.
    Veze::Test::WriteFile(dir.File("blocked"), "");
    PreferencesStore store(dir.File("blocked/preferences"));
    store.SetInteger("A", 1);
    EXPECT_FALSE(store.Synchronize());
}

TEST(HostFoldersTest, OneHomeHoldsAllThreeFolders)
{
    const std::string home = std::getenv("DARADUVOV_HOME");
    EXPECT_EQ(GetHostDocumentsDir(), home + "/documents/");
    EXPECT_EQ(GetHostCachesDir(), home + "/caches/");
    EXPECT_EQ(GetHostConfigDir(), home + "/config/");
    EXPECT_EQ(PreferencesStore::DefaultPath(), home + "/config/preferences");
}

// The documents and caches folders follow a home that changes within the process (as the tests'
// homes do), whichever was asked first.
TEST(HostFoldersTest, TheFoldersFollowAHomeThatChanges)
{
    const std::string home = std::getenv("DARADUVOV_HOME");
    const std::string first = GetDocumentsDir();
    setenv("DARADUVOV_HOME", "/elsewhere", 1);
    const std::string documents = GetDocumentsDir();
    const std::string caches = GetCachesDir();
    setenv("DARADUVOV_HOME", home.c_str(), 1);
    EXPECT_EQ(first, home + "/documents/");
    EXPECT_EQ(documents, "/elsewhere/documents/");
    EXPECT_EQ(caches, "/elsewhere/caches/");
    EXPECT_EQ(GetDocumentsDir(), first);
}

TEST(HostFoldersTest, WithoutAHomeTheXdgFoldersAreUsed)
{
    const std::string home = std::getenv("DARADUVOV_HOME");
    unsetenv("DARADUVOV_HOME");
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/u", 1);
    const std::string config = GetHostConfigDir();
    const std::string documents = GetHostDocumentsDir();
    setenv("DARADUVOV_HOME", home.c_str(), 1);
    EXPECT_EQ(config, "/x/config/daraduvov/");
    EXPECT_EQ(documents, "/home/u/.local/share/daraduvov/");
}

// Without HOME the folders come from the user's entry in the password database, never from a
// folder every user shares.
TEST(HostFoldersTest, WithoutHomeThePasswordDatabaseGivesTheFolders)
{
    const std::string home = std::getenv("DARADUVOV_HOME");
    const char* user = std::getenv("HOME");
    const std::string saved = user != nullptr ? user : "";
    unsetenv("DARADUVOV_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const std::string documents = GetHostDocumentsDir();
    setenv("DARADUVOV_HOME", home.c_str(), 1);
    if (user != nullptr)
        setenv("HOME", saved.c_str(), 1);
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(documents, std::string(entry->pw_dir) + "/.local/share/daraduvov/");
    EXPECT_NE(documents.rfind("/tmp", 0), 0u);
}

} // namespace
} // namespace Veze
