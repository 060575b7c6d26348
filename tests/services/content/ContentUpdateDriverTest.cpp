#include "services/content/ContentUpdateDriver.h"

#include "tests/support/HttpsServer.h"
#include "tests/support/PatchArchiveWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace
{

using DynamicContent::ContentUpdateDriver;
using Veze::Test::PatchArchiveWriter;
using Veze::Test::ReadFile;
using Veze::Test::ReadTree;
using Veze::Test::WriteFile;
using Files = std::map<std::string, std::string>;
namespace fs = std::filesystem;

const Files kStock = {{"a.txt", "hello"}, {"levels/one.txt", "1"}};
const Files kPatched = {{"a.txt", "hello world"}, {"levels/one.txt", "1"}, {"b.txt", "new"}};

// Stock content to the patched content.
PatchArchiveWriter Patch()
{
    PatchArchiveWriter writer;
    writer.AddInitial(0, u"a.txt", "hello");
    writer.AddFinal(0, u"a.txt", "hello world");
    writer.Change(0, 0, {{5, 0, " world"}});
    writer.AddFinal(1, u"b.txt", "new");
    writer.Add(1, "new");
    return writer;
}

// Anything to the patched content, built into an empty folder.
PatchArchiveWriter Global()
{
    PatchArchiveWriter writer;
    int index = 0;
    for (const auto& [name, content] : kPatched)
    {
        writer.AddFinal(index, std::u16string(name.begin(), name.end()), content);
        writer.Add(index++, content);
    }
    return writer;
}

class ContentUpdateDriverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("no_proxy", "127.0.0.1", 1);
        mSettings.mTrustedCAFile = mServer.CAFile();
        fs::create_directories(Caches());
        for (const auto& [name, content] : kStock)
            WriteFile(mDir.File("stock/" + name), content);
        // The first start fills the live folder from the stock copy.
        Start();
    }

    std::string Caches() const { return mDir.File("caches/"); }
    std::string Live() const { return Caches() + "net_content"; }
    std::string Staged() const { return Caches() + "tmpcontent/net_content"; }
    std::string Current() const { return Caches() + "liveversion/current.txt"; }
    std::string Documents() const { return mDir.File("documents/"); }

    // One start of the game: installs what is staged.
    void Start()
    {
        ContentUpdateDriver driver(Caches(), mDir.File("stock"), mSettings, Documents());
        driver.ApplyUpdates();
    }

    // The check after loading, run to its end; returns what it printed.
    std::string Check()
    {
        testing::internal::CaptureStdout();
        {
            ContentUpdateDriver driver(Caches(), mDir.File("stock"), mSettings, Documents());
            driver.CheckForUpdates(mServer.Origin() + "/updates", "Gorvel", "en-us");
            driver.WaitForCheck();
        }
        return testing::internal::GetCapturedStdout();
    }

    void Serve(const std::string& path, const std::string& bytes)
    {
        mServer.SetFile("/updates/Gorvel/" + path, bytes);
    }

    // A manifest at PATH listing the archive at ARCHIVEPATH, which holds BYTES.
    void ServeManifest(const std::string& path, const std::string& archivePath, const std::string& bytes)
    {
        Serve(path,
              "<Manifest><URI>" + mServer.Origin() + "/updates/Gorvel/" + archivePath + "</URI></Manifest>");
        Serve(archivePath, bytes);
    }

    std::vector<std::string> Requests() { return mServer.Requests(); }

    Veze::Test::HttpsServer mServer;
    Veze::Test::TempDir mDir{"driver"};
    DynamicContent::ContentUpdateSettings mSettings;
};

TEST_F(ContentUpdateDriverTest, FirstStartCopiesTheStockContent)
{
    EXPECT_EQ(ReadTree(Live()), kStock);
    EXPECT_FALSE(fs::exists(Current()));
}

// The folder of the installed version file is its user's alone, as is a caches folder the driver
// has to make for it, whatever the creation mask lets others have.
TEST_F(ContentUpdateDriverTest, TheVersionFolderIsMadeForItsUserAlone)
{
    const std::string caches = mDir.File("first-run/caches/");
    const mode_t mask = umask(022);
    {
        ContentUpdateDriver driver(caches, mDir.File("stock"), mSettings, Documents());
    }
    umask(mask);
    for (const std::string& folder : {caches + "liveversion", caches})
    {
        struct stat info = {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
    }
}

TEST_F(ContentUpdateDriverTest, ChecksAtEveryStartUntilAVersionFileIsInPlace)
{
    // A 404 for the version file ends the check; without "current.txt" the next start checks again.
    Check();
    Check();
    EXPECT_EQ(Requests(), std::vector<std::string>(2, "/updates/Gorvel/latest.txt"));
    EXPECT_FALSE(fs::exists(Current()));

    // The same version: "latest.txt" becomes "current.txt", and the next check waits its interval.
    Serve("latest.txt", "1.0.0.0,24\n");
    Check();
    EXPECT_EQ(ReadFile(Current()), "1.0.0.0,24\n");
    EXPECT_EQ(Check(), "Not time for an update. Next update check in 24 hour(s).\n");
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_EQ(ReadTree(Live()), kStock);
}

TEST_F(ContentUpdateDriverTest, OldVersionFileStartsACheck)
{
    WriteFile(Current(), "1.0.0.0,2\n");
    const fs::file_time_type old = fs::last_write_time(Current()) - std::chrono::hours(3);
    fs::last_write_time(Current(), old);
    Serve("latest.txt", "1.0.0.0,48\n");
    EXPECT_EQ(Check().find("Not time"), std::string::npos);
    EXPECT_EQ(ReadFile(Current()), "1.0.0.0,48\n");
    EXPECT_GT(fs::last_write_time(Current()), old);
}

TEST_F(ContentUpdateDriverTest, AStagingFolderThatCannotBeMadeStopsTheCheckAndSaysWhy)
{
    // A link to nowhere: the folder is missing, and its name is taken.
    fs::create_symlink(mDir.File("nowhere/at-all"), Caches() + "tmpcontent");
    Serve("latest.txt", "1.1,12\n");
    const std::string printed = Check();
    EXPECT_NE(printed.find("the staging folder " + Caches() + "tmpcontent cannot be made"), std::string::npos)
        << printed;
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(ReadTree(Live()), kStock);
}

TEST_F(ContentUpdateDriverTest, NewerVersionStagesAPatchThatTheNextStartInstalls)
{
    Serve("latest.txt", "1.1,12\n");
    ServeManifest("1.0.0.0/en-us/manifest.xml", "1.0.0.0/en-us/update.vda", Patch().Build());
    Check();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"/updates/Gorvel/latest.txt",
                                                    "/updates/Gorvel/1.0.0.0/en-us/manifest.xml",
                                                    "/updates/Gorvel/1.0.0.0/en-us/update.vda"}));
    // Nothing is installed while the game runs.
    EXPECT_EQ(ReadTree(Live()), kStock);
    EXPECT_EQ(ReadTree(Staged()), kPatched);
    EXPECT_FALSE(fs::exists(Current()));

    Start();
    EXPECT_EQ(ReadTree(Live()), kPatched);
    EXPECT_FALSE(fs::exists(Staged()));
    EXPECT_EQ(ReadFile(Current()), "1.1,12\n");
    EXPECT_FALSE(fs::exists(Caches() + "tmpcontent/update.vda"));
    EXPECT_FALSE(fs::exists(Caches() + "tmpcontent/latest.txt"));

    // The installed version's manifest is asked for next time.
    fs::last_write_time(Current(), fs::last_write_time(Current()) - std::chrono::hours(13));
    Serve("latest.txt", "1.2,12\n");
    Check();
    EXPECT_EQ(Requests().back(), "/updates/Gorvel/1.1/en-us/manifest.xml");
}

TEST_F(ContentUpdateDriverTest, BadArchiveFallsBackToTheGlobalPackage)
{
    // The live content has drifted, so the patch's initial check fails.
    WriteFile(Live() + "/a.txt", "changed by hand");
    WriteFile(Live() + "/stray.txt", "stray");
    Serve("latest.txt", "1.1,24\n");
    ServeManifest("1.0.0.0/en-us/manifest.xml", "1.0.0.0/en-us/update.vda", Patch().Build());
    ServeManifest("global/en-us/manifest.xml", "global/en-us/update.vda", Global().Build());
    Check();
    EXPECT_EQ(Requests().back(), "/updates/Gorvel/global/en-us/update.vda");
    EXPECT_EQ(ReadTree(Staged()), kPatched);

    Start();
    EXPECT_EQ(ReadTree(Live()), kPatched);
    EXPECT_EQ(ReadFile(Current()), "1.1,24\n");
}

// The reset copies the stock over the live folder and keeps the files the stock lacks. A live
// folder holding a link is never written through: the stock replaces it whole.
TEST_F(ContentUpdateDriverTest, FailedGlobalPackageResetsToStock)
{
    const std::string outside = mDir.File("outside.txt");
    for (const bool link : {false, true})
    {
        SCOPED_TRACE(link ? "a link in the live folder" : "plain files");
        fs::remove_all(Live());
        for (const auto& [name, content] : kStock)
            WriteFile(Live() + "/" + name, content);
        WriteFile(Live() + "/a.txt", "changed by hand");
        WriteFile(Live() + "/added.txt", "added by an update");
        WriteFile(outside, "outside");
        if (link)
            fs::create_symlink(outside, Live() + "/levels/one.txt.link");
        WriteFile(Current(), "1.0.0.0,0\n");
        fs::last_write_time(Current(), fs::last_write_time(Current()) - std::chrono::hours(1));
        Serve("latest.txt", "1.1,24\n");
        ServeManifest("1.0.0.0/en-us/manifest.xml", "1.0.0.0/en-us/update.vda", Patch().Build());
        // The global archive is damaged.
        ServeManifest("global/en-us/manifest.xml", "global/en-us/update.vda", Global().Build().substr(0, 30));
        Check();
        Files expected = kStock;
        if (!link)
            expected["added.txt"] = "added by an update";
        EXPECT_EQ(ReadTree(Live()), expected);
        EXPECT_EQ(ReadFile(outside), "outside");
        EXPECT_FALSE(fs::exists(Staged()));
        EXPECT_FALSE(fs::exists(Current()));
    }
}

TEST_F(ContentUpdateDriverTest, AnAnswerThatIsNoVersionLineKeepsTheInstalledVersion)
{
    for (const char* answer :
         {"<html>Not here</html>\n", "", "3000000000.0,24\n", "4294967297,24\n", "1.2,2147483648\n"})
    {
        WriteFile(Current(), "1.1,0\n");
        fs::last_write_time(Current(), fs::last_write_time(Current()) - std::chrono::hours(1));
        Serve("latest.txt", answer);
        Check();
        EXPECT_EQ(ReadFile(Current()), "1.1,0\n") << answer;
        EXPECT_EQ(Requests().back(), "/updates/Gorvel/latest.txt") << answer;
        EXPECT_FALSE(fs::exists(Staged())) << answer;
    }
    // The next start installs nothing and keeps the record too.
    Start();
    EXPECT_EQ(ReadFile(Current()), "1.1,0\n");
    EXPECT_EQ(ReadTree(Live()), kStock);
}

TEST_F(ContentUpdateDriverTest, InstalledContentPlacesTheNoticeOfTheNewestVersion)
{
    const std::string notice = "the notice's bytes";
    const std::string placed = Documents() + Veze::kLatestVersionNoticePath;
    PatchArchiveWriter patch = Patch();
    patch.AddFinal(2, u"latestVersion.cfg", notice);
    patch.Add(2, notice);
    Serve("latest.txt", "1.1,12\n");
    ServeManifest("1.0.0.0/en-us/manifest.xml", "1.0.0.0/en-us/update.vda", patch.Build());
    Check();
    EXPECT_FALSE(fs::exists(placed)) << "placed only when the content is installed";

    Start();
    EXPECT_EQ(ReadFile(Live() + "/latestVersion.cfg"), notice);
    EXPECT_EQ(ReadFile(placed), notice);

    // Content without a notice leaves the placed one alone.
    fs::remove(placed);
    Start();
    EXPECT_FALSE(fs::exists(placed));
}

TEST_F(ContentUpdateDriverTest, MissingManifestStopsTheChain)
{
    Serve("latest.txt", "1.1,24\n");
    Check();
    EXPECT_EQ(Requests().back(), "/updates/Gorvel/1.0.0.0/en-us/manifest.xml");
    EXPECT_FALSE(fs::exists(Staged()));
    EXPECT_EQ(ReadTree(Live()), kStock);
}

TEST_F(ContentUpdateDriverTest, DeletedLiveFolderIsRestoredFromStock)
{
    WriteFile(Current(), "1.3,24\n");
    fs::remove_all(Live());
    Start();
    EXPECT_EQ(ReadTree(Live()), kStock);
    EXPECT_FALSE(fs::exists(Current()));
}

TEST_F(ContentUpdateDriverTest, UnfinishedStagingIsNeverInstalled)
{
    // A check cut off after copying the live folder leaves a staged copy without its mark.
    WriteFile(Staged() + "/a.txt", "half done");
    WriteFile(Staged() + "/sub/more.txt", "more");
    WriteFile(Caches() + "tmpcontent/latest.txt", "9.0,24\n");
    Start();
    EXPECT_EQ(ReadTree(Live()), kStock);
    EXPECT_FALSE(fs::exists(Staged()));
    EXPECT_FALSE(fs::exists(Current()));
}

TEST_F(ContentUpdateDriverTest, SettingsAreEnforcedOnTheWayIn)
{
    Serve("latest.txt", "1.1,24\n");
    // A manifest naming a file on another host is refused; nothing is fetched from it.
    Serve("1.0.0.0/en-us/manifest.xml", "<Manifest><URI>https://elsewhere.test/update.vda</URI></Manifest>");
    Check();
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_FALSE(fs::exists(Staged()));

    // An archive over the body cap is not applied; the global package is tried and fails too.
    ServeManifest("1.0.0.0/en-us/manifest.xml", "1.0.0.0/en-us/update.vda", Patch().Build());
    ServeManifest("global/en-us/manifest.xml", "global/en-us/update.vda", Global().Build());
    mSettings.mMaxArchiveBodySize = 16;
    WriteFile(Live() + "/extra.txt", "extra");
    Check();
    Files reset = kStock;
    reset["extra.txt"] = "extra";
    EXPECT_EQ(ReadTree(Live()), reset);
    EXPECT_FALSE(fs::exists(Staged()));
}

TEST_F(ContentUpdateDriverTest, DestructionStopsATransferInProgress)
{
    mServer.Stall("/updates/Gorvel/latest.txt");
    {
        ContentUpdateDriver driver(Caches(), mDir.File("stock"), mSettings);
        driver.CheckForUpdates(mServer.Origin() + "/updates", "Gorvel", "en-us");
        // Returns once the worker has given up the stalled download, long before its timeout.
    }
    EXPECT_FALSE(fs::exists(Caches() + "tmpcontent/latest.txt"));
    EXPECT_EQ(ReadTree(Live()), kStock);
}

} // namespace

namespace
{

TEST(ContentUpdaterFactoryTest, RegisteredDriverBecomesTheApplicationsUpdater)
{
    EXPECT_EQ(Veze::CreateContentUpdater(), nullptr);
    DynamicContent::RegisterContentUpdateDriver();
    const std::unique_ptr<Veze::ContentUpdater> updater = Veze::CreateContentUpdater();
    EXPECT_NE(dynamic_cast<ContentUpdateDriver*>(updater.get()), nullptr);
    Veze::SetContentUpdaterFactory(nullptr);
}

} // namespace
