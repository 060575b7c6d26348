/*
 * Runs ContentDownloader against a loopback HTTPS server and checks what reaches the staging
 * folder. Download makes a new downloader for an index file, and when that is a manifest the
 * resources it lists are fetched after it. Tests set up the server's files and mSettings first,
 * then compare the result, the files in the folder and the paths the server was asked for. The
 * request list matters most where a resource has to be refused before it is asked for.
 */
#include "services/content/ContentDownloader.h"

#include "tests/support/HttpsServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{

using DynamicContent::ContentDownloader;
using DynamicContent::ContentUpdateSettings;
using Veze::Test::ReadFile;

class ContentDownloaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy named in the environment must not get the requests meant for the loopback
        // server. The variable stays set for the rest of the process.
        setenv("no_proxy", "127.0.0.1", 1);
        mSettings.mTrustedCAFile = mServer.CAFile();
    }

    std::string Folder() const { return mDir.File("staging"); }

    bool Download(const std::string& fileName)
    {
        // Picks up mSettings at the time of the call, so a test can change them between two
        // downloads.
        ContentDownloader downloader(mServer.Origin() + "/site/", fileName, Folder(), mSettings);
        if (!downloader.init())
            return false;
        downloader.updateContent();
        return downloader.isSucceeded();
    }

    std::string Manifest(std::initializer_list<std::string> uris) const
    {
        // The URIs go in unescaped, so they must not hold characters that XML reserves, such as
        // "&".
        std::string xml = "<?xml version=\"1.0\"?>\n<Manifest>\n";
        for (const std::string& uri : uris)
            xml += "  <File><URI>" + uri + "</URI></File>\n";
        return xml + "</Manifest>\n";
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(Folder() + "/" + name); }

    Veze::Test::HttpsServer mServer;
    Veze::Test::TempDir mDir{"download"};
    ContentUpdateSettings mSettings;
};

TEST_F(ContentDownloaderTest, FetchesTheIndexAndEveryListedResource)
{
    // The second URI has blanks around it and a query. Neither ends up in the file name, which is
    // plain notes.txt.
    mServer.SetFile("/site/manifest.xml", Manifest({mServer.Origin() + "/files/a/update.vda",
                                                    " " + mServer.Origin() + "/files/b/notes.txt?x=1 "}));
    mServer.SetFile("/files/a/update.vda", "archive bytes");
    mServer.SetFile("/files/b/notes.txt", "notes");
    ASSERT_TRUE(Download("manifest.xml")) << testing::PrintToString(mServer.Requests());
    EXPECT_EQ(ReadFile(Folder() + "/update.vda"), "archive bytes");
    EXPECT_EQ(ReadFile(Folder() + "/notes.txt"), "notes");
    EXPECT_EQ(mServer.Requests().size(), 3u) << testing::PrintToString(mServer.Requests());
}

TEST_F(ContentDownloaderTest, TextIndexQueuesNothing)
{
    mServer.SetFile("/site/latest.txt", "1.0.0.1,24\n");
    EXPECT_TRUE(Download("latest.txt"));
    EXPECT_EQ(ReadFile(Folder() + "/latest.txt"), "1.0.0.1,24\n");
    EXPECT_EQ(mServer.Requests(), (std::vector<std::string>{"/site/latest.txt"}));
}

// A redirect is followed within the same https host and port, and the file holds the body it
// leads to; one elsewhere, to plain http, or one redirect too many fails the download.
TEST_F(ContentDownloaderTest, RedirectsAreFollowedOnlyWithinTheSite)
{
    const std::string port = std::to_string(mServer.Port());
    mServer.SetFile("/moved/latest.txt", "1.0.0.2,24\n");
    mServer.Redirect("/site/latest.txt", "/moved/latest.txt", 301);
    ASSERT_TRUE(Download("latest.txt"));
    EXPECT_EQ(ReadFile(Folder() + "/latest.txt"), "1.0.0.2,24\n");
    EXPECT_EQ(mServer.Requests(), (std::vector<std::string>{"/site/latest.txt", "/moved/latest.txt"}));

    // The first target is the same server under another host name, which is enough to be refused.
    // The third points back at the index itself and goes round until the redirect limit is
    // reached.
    for (const std::string& location :
         {"https://localhost:" + port + "/moved/latest.txt", "http://127.0.0.1:" + port + "/moved/latest.txt",
          "https://127.0.0.1:" + port + "/site/latest.txt"})
    {
        mServer.Redirect("/site/latest.txt", location);
        // Takes away the file of the last good download, or Exists would find that one.
        std::filesystem::remove(Folder() + "/latest.txt");
        EXPECT_FALSE(Download("latest.txt")) << location;
        EXPECT_FALSE(Exists("latest.txt")) << location;
    }
}

TEST_F(ContentDownloaderTest, MissingResourceStopsTheChain)
{
    // Resources are fetched in name order: "a.bin" fails, "b.bin" is never asked for.
    mServer.SetFile("/site/manifest.xml",
                    Manifest({mServer.Origin() + "/files/b.bin", mServer.Origin() + "/files/a.bin"}));
    mServer.SetFile("/files/b.bin", "b");
    EXPECT_FALSE(Download("manifest.xml"));
    EXPECT_FALSE(Exists("a.bin"));
    EXPECT_FALSE(Exists("b.bin"));
    EXPECT_EQ(mServer.Requests(), (std::vector<std::string>{"/site/manifest.xml", "/files/a.bin"}));
}

TEST_F(ContentDownloaderTest, MissingIndexFailsWithoutAFile)
{
    EXPECT_FALSE(Download("latest.txt"));
    EXPECT_FALSE(Exists("latest.txt"));
}

TEST_F(ContentDownloaderTest, RefusesResourcesOutsideTheSiteOrWithUnsafeNames)
{
    const std::string port = std::to_string(mServer.Port());
    // "%2F" is an encoded slash, so that name would lead into a subfolder once decoded.
    for (const std::string& uri :
         {"http://127.0.0.1:" + port + "/files/x.bin", "https://localhost:" + port + "/files/x.bin",
          std::string("https://127.0.0.1:1/files/x.bin"), mServer.Origin() + "/files/",
          mServer.Origin() + "/files/..", mServer.Origin() + "/files/a%2Fb",
          mServer.Origin() + "/files/sp ace", std::string("")})
    {
        mServer.SetFile("/site/manifest.xml", Manifest({uri}));
        EXPECT_FALSE(Download("manifest.xml")) << uri;
    }
    // One request for the index per URI and none for a resource: the refusal comes before anything
    // is fetched.
    EXPECT_EQ(mServer.Requests(), std::vector<std::string>(8, "/site/manifest.xml"));
}

TEST_F(ContentDownloaderTest, UntrustedCertificateFails)
{
    mServer.SetFile("/site/latest.txt", "1.0,24");
    mSettings.mTrustedCAFile = mDir.File("no-such-ca.pem");
    EXPECT_FALSE(Download("latest.txt"));
    // An empty setting must not turn the certificate check off.
    mSettings.mTrustedCAFile.clear();
    EXPECT_FALSE(Download("latest.txt"));
    EXPECT_FALSE(Exists("latest.txt"));
}

TEST_F(ContentDownloaderTest, DownloadOverTheSizeCapFails)
{
    mServer.SetFile("/site/big.bin", std::string(5000, 'x'));
    mSettings.mMaxDownloadSize = 4096;
    EXPECT_FALSE(Download("big.bin"));
    EXPECT_FALSE(Exists("big.bin"));
    // Nothing half-written stays behind.
    EXPECT_TRUE(std::filesystem::is_empty(Folder()));
}

TEST_F(ContentDownloaderTest, FolderThatCannotBeMadeFailsInit)
{
    // Neither a nor a/b exists, and init is expected to make only the last folder of the path, as
    // it does for staging.
    ContentDownloader downloader(mServer.Origin() + "/site/", "latest.txt", mDir.File("a/b/c"), mSettings);
    EXPECT_FALSE(downloader.init());
    // Calling it after a failed init has to be allowed and must not count as a success.
    downloader.updateContent();
    EXPECT_FALSE(downloader.isSucceeded());
}

} // namespace
