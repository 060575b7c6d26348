// End to end on the headless host: the game, whose bundle names a loopback update site, checks
// that site once loading is done and stages the update it offers; after a quit, the next start
// installs the staged content over the live copy in the caches folder and leaves the bundle's
// stock copy as it was. Content that announces its version brings the update notice to the
// main menu of that start.
#include "framework/util/ContentUpdater.h"
#include "framework/widgets/Widget.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/UpdateAvailibleScreen.h"
#include "services/content/ContentUpdateDriver.h"
#include "tests/support/ConfigFile.h"
#include "tests/support/GameDriver.h"
#include "tests/support/HttpsServer.h"
#include "tests/support/PatchArchiveWriter.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace
{

using Veze::Test::Coords;
using Veze::Test::GameDriver;
using Veze::Test::PatchArchiveWriter;
using Veze::Test::ReadFile;
using Veze::Test::ReadTree;
using Veze::Test::WriteFile;
using Files = std::map<std::string, std::string>;
namespace fs = std::filesystem;

const char* const kList = "1024x768/more_games.xml";
const char* const kNews = "1024x768/news.txt";
const std::string kNewEntry =
    "  <entry image=\"game_skyhopper.png\" link=\"https://example.invalid/news\"/>\n";
const std::string kNewsText = "Twelve new boards this week.\n";

// The files below FOLDER by name with the SHA-256 of their content, in hex: short enough to show
// when two trees differ.
Files Digests(const std::string& folder)
{
    Files digests;
    for (const auto& [name, content] : ReadTree(folder))
        digests[name] = Veze::Test::Hex(Veze::Test::Sha256Of(content));
    return digests;
}

// The bundle at BUNDLE with its own "properties/content.xml": the other properties files are
// copied, the stock content is a real copy (the update copies it without following links), and
// everything else is linked.
void WriteBundleOverlay(const std::string& bundle, const std::string& overlay, const std::string& contentXml)
{
    for (const fs::directory_entry& item : fs::directory_iterator(bundle))
    {
        const std::string name = item.path().filename().string();
        const fs::path target = fs::path(overlay) / name;
        if (name == "properties")
        {
            fs::create_directories(target);
            for (const fs::directory_entry& file : fs::directory_iterator(item.path()))
                if (file.path().filename() != "content.xml")
                    fs::copy_file(file.path(), target / file.path().filename());
        }
        else if (name == "net_content")
            fs::copy(item.path(), target, fs::copy_options::recursive);
        else
            fs::create_symlink(fs::absolute(item.path()), target);
    }
    WriteFile(overlay + "/properties/content.xml", contentXml);
}

class ContentUpdateEndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Loopback only, whatever proxy the machine names.
        setenv("no_proxy", "127.0.0.1", 1);
        DynamicContent::ContentUpdateSettings settings;
        settings.mTrustedCAFile = mServer.CAFile();
        DynamicContent::RegisterContentUpdateDriver(settings);
        WriteBundleOverlay(Veze::Test::EndToEndBundle(mStandIn.Path()), mBundle.Path(),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Properties>\n"
                           "  <String id=\"ContentUpdateSitePrefix\">" +
                               mServer.Origin() +
                               "/updates/</String>\n"
                               "  <String id=\"ContentCurrentVersion\">1.0</String>\n</Properties>\n");
    }

    void TearDown() override { Veze::SetContentUpdaterFactory(nullptr); }

    Veze::Test::GameDriverOptions Options() const
    {
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle.Path();
        options.mHome = mHome.Path();
        return options;
    }

    std::string Stock() const { return mBundle.File("net_content"); }
    std::string Caches() const { return mHome.File("caches/"); }
    std::string Live() const { return Caches() + "net_content"; }
    std::string Staged() const { return Caches() + "tmpcontent/net_content"; }

    void Serve(const std::string& path, const std::string& bytes)
    {
        mServer.SetFile("/updates/Gorvel/" + path, bytes);
    }

    // Version 1.1 on the site, reached from the installed 1.0 by PATCH.
    void ServeUpdate(const PatchArchiveWriter& patch)
    {
        Serve("latest.txt", "1.1,24\n");
        Serve("1.0/en-us/manifest.xml",
              "<Manifest><URI>" + mServer.Origin() + "/updates/Gorvel/1.0/en-us/update.vda</URI></Manifest>");
        Serve("1.0/en-us/update.vda", patch.Build());
    }

    Veze::Test::HttpsServer mServer;
    Veze::Test::TempDir mStandIn{"e2e-standin"};
    Veze::Test::TempDir mBundle{"e2e-overlay"};
    Veze::Test::TempDir mHome{"e2e-home"};
};

TEST_F(ContentUpdateEndToEndTest, UpdateStagedByOneRunIsInstalledByTheNext)
{
    const Files stock = Digests(Stock());
    ASSERT_EQ(stock.count(kList), 1u) << "the bundle carries no stock content list";
    const std::string list = ReadFile(Stock() + "/" + kList);
    const size_t end = list.find("</moreGames>");
    ASSERT_NE(end, std::string::npos);
    const std::string newList = list.substr(0, end) + kNewEntry + list.substr(end);

    // The installed version's patch: one entry more in the list and one new file.
    PatchArchiveWriter patch;
    patch.AddInitial(0, u"1024x768/more_games.xml", list);
    patch.AddFinal(0, u"1024x768/more_games.xml", newList);
    patch.Change(0, 0, {{static_cast<uint32_t>(end), 0, kNewEntry}});
    patch.AddFinal(1, u"1024x768/news.txt", kNewsText);
    patch.Add(1, kNewsText);
    ServeUpdate(patch);

    {
        GameDriver game(Options());
        ASSERT_TRUE(game.Start()) << "no headless display";
        ASSERT_TRUE(game.WaitForCheck());
        EXPECT_FALSE(game.App().mLoadingFailed);
        EXPECT_EQ(mServer.Requests(), (std::vector<std::string>{"/updates/Gorvel/latest.txt",
                                                                "/updates/Gorvel/1.0/en-us/manifest.xml",
                                                                "/updates/Gorvel/1.0/en-us/update.vda"}));
        // The first start filled the live folder from the stock copy; the update waits beside it.
        EXPECT_EQ(Digests(Live()), stock);
        EXPECT_EQ(ReadFile(Staged() + "/" + kList), newList);
        game.Quit();
    }

    GameDriver game(Options());
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForCheck());
    EXPECT_FALSE(game.App().mLoadingFailed);
    Files live = Digests(Live());
    EXPECT_EQ(live.erase(kList) + live.erase(kNews), 2u);
    Files untouched = stock;
    untouched.erase(kList);
    EXPECT_EQ(live, untouched) << "the files the update leaves alone";
    EXPECT_EQ(ReadFile(Live() + "/" + kList), newList);
    EXPECT_EQ(ReadFile(Live() + "/" + kNews), kNewsText);
    EXPECT_FALSE(fs::exists(Staged()));
    EXPECT_EQ(ReadFile(Caches() + "liveversion/current.txt"), "1.1,24\n");
    // The installed version is current for a day: this start asked the site nothing.
    EXPECT_EQ(mServer.Requests().size(), 3u);
    EXPECT_EQ(Digests(Stock()), stock);
    EXPECT_EQ(ReadFile(Stock() + "/" + kList), list);
}

TEST_F(ContentUpdateEndToEndTest, AnInstalledVersionNoticeShowsOnTheMainMenu)
{
    // The update brings the notice of its version in the configuration format.
    const std::string noticeText = "Twelve new boards are waiting.";
    Veze::Test::WriteConfigFile(mHome.File("notice.cfg"),
                                L"version: \"1.1\"\ntext_en: \"Twelve new boards are waiting.\"\n");
    const std::string notice = ReadFile(mHome.File("notice.cfg"));
    PatchArchiveWriter patch;
    patch.AddFinal(0, u"latestVersion.cfg", notice);
    patch.Add(0, notice);
    ServeUpdate(patch);
    const std::string placed = mHome.File("documents/") + Veze::kLatestVersionNoticePath;
    {
        GameDriver game(Options());
        ASSERT_TRUE(game.Start()) << "no headless display";
        ASSERT_TRUE(game.WaitForCheck());
        EXPECT_FALSE(fs::exists(placed)) << "staged, not installed";
        game.Quit();
    }

    GameDriver game(Options());
    ASSERT_TRUE(game.Start());
    game.WaitForLoadingThread();
    EXPECT_EQ(ReadFile(placed), notice) << "installed and placed before the game goes on";
    Veze::DaraduvovApp& app = game.App();
    auto* loading = dynamic_cast<Veze::LoadingScreen*>(app.mLoadingScreen);
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return loading->mPlayButton->mVisible; }, 300));
    app.mOSLanguage = "en";
    Veze::PlayerInfo* player = app.Profiles().AddProfile("Ann");
    app.mCurPlayer = player;
    const std::wstring installed = player->mLatestVersion;

    // Going on to the main menu runs the check: a version newer than the installed one.
    game.Tap(Coords::Landscape, 40, 40);
    auto* menu = dynamic_cast<Veze::MainMenu*>(app.mMainMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(player->mLatestVersion, L"1.1") << "after " << std::string(installed.begin(), installed.end());
    EXPECT_EQ(player->mUpdateNoticeCount, 3);
    EXPECT_EQ(player->mUpdateNoticeText, L"Twelve new boards are waiting.");

    // The update character slides in with its bubble, which opens the notice.
    ASSERT_TRUE(game.RunUntil([&] { return menu->mPelkoX == 0 && menu->mUpdateButton->mVisible; }, 600));
    game.Ticks(5);
    game.TapWidget(*menu->mUpdateButton);
    auto* screen = dynamic_cast<Veze::UpdateAvailibleScreen*>(app.mUpdateAvailibleScreen);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mUpdateWidget->mUpdateText, std::wstring(noticeText.begin(), noticeText.end()));
    // The text's area lies at its place beside the character, whose picture the screen has to hand.
    EXPECT_EQ(screen->mScrollWidget->mY, 59);
    EXPECT_NE(Veze::GetImageById(Veze::IMAGE_CHARSEL_08_HASKE_LARGE_ID), nullptr);
    game.Ticks(60);
}

} // namespace
