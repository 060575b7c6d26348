// The full-screen pages around the main menu: the credits column, the update notice and the
// more-games list with its list file.
#include "framework/app/VezeAppBase.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MoreGamesScreen.h"
#include "game/screens/UpdateAvailibleScreen.h"
#include "tests/game/screens/PickerFixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace Veze
{
namespace
{

using Veze::Test::Quad;

// The ascent, height and letter width of the fixture's fonts.
constexpr int kFontAscent = 12;
constexpr int kFontHeight = 16;
constexpr int kCharWidth = 10;

// Runs the pages on the fixture's application and catches web links on their way to the host: the
// URL hook appends each address to mOpened and reports success, so a test can check what a tap
// would have opened.
class FrontEndPagesTest : public Veze::Test::PickerFixture
{
protected:
    FrontEndPagesTest()
    {
        GetHostServices().mOpenURL = [this](const std::string& url)
        {
            mOpened.push_back(url);
            return true;
        };
    }
    // The hook captured this fixture, so it is emptied before the fixture goes away; a later link
    // would otherwise write into a destroyed vector.
    ~FrontEndPagesTest() override { GetHostServices().mOpenURL = nullptr; }

    // A picture file of W x H in the more-games folder (the bundle's, or FOLDER).
    void WritePicture(const std::string& name, int w, int h, std::string folder = std::string())
    {
        if (folder.empty())
            folder = Folder();
        std::filesystem::create_directories(folder);
        // Four bytes a pixel, each 200. The contents don't matter, because the tests tell pictures
        // apart by their size.
        std::vector<unsigned char> pixels(size_t(w * h * 4), 200);
        png_image png;
        std::memset(&png, 0, sizeof(png));
        png.version = PNG_IMAGE_VERSION;
        png.width = unsigned(w);
        png.height = unsigned(h);
        png.format = PNG_FORMAT_RGBA;
        // A row stride of 0 makes libpng work out tightly packed rows from the width. A failed
        // ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(png_image_write_to_file(&png, (folder + name).c_str(), 0, pixels.data(), 0, nullptr));
    }

    // File names are appended to a folder directly, so a folder passed in place of this one has to
    // end with its separator.
    std::string Folder() { return mBundle.Path() + "/net_content/" + VezeAppBase::mResPathPrefix; }

    void WriteList(const std::string& xml, std::string folder = std::string())
    {
        if (folder.empty())
            folder = Folder();
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a screen reads it.
        std::ofstream(folder + "more_games.xml") << xml;
    }

    std::vector<std::string> mOpened;
};

TEST_F(FrontEndPagesTest, CreditsShowTheLinesAfterTheMarkerLeadLinesInYellow)
{
    WriteStages(11);
    // The credits are read from the second story list of stage 10, which is why eleven stages are
    // written. This is a reference into the catalogue, so assigning to it later changes what the
    // widget shows without rebuilding it.
    std::vector<StoryData>& list = mApp.Stages().GetStageInfo(10)->mStoryLists[1];
    list = {{L"Hidden", 1}, {L"  ", -1}, {L" ", -1}, {L"Lead", 1}, {L"Crew", -1}};
    CreditsWidget widget(mApp);
    // One font height plus 14 for each shown line. Lead and Crew, the two entries after the single
    // space, count: 16 + 2 * 14 = 44.
    EXPECT_EQ(widget.GetPreferredHeight(), kFontHeight + 2 * (kFontHeight - 2));
    widget.Resize(0, 0, 400, 200);
    mTexts.clear();
    Graphics g;
    widget.Draw(&g);
    ASSERT_EQ(mTexts.size(), 2u);
    EXPECT_EQ(mTexts[0].substr(0, mTexts[0].find(' ')), "Lead");
    // A recorded text reads "words x,y #red". The first line is drawn at y 16 and the next one 14
    // lower, at 30.
    EXPECT_NE(mTexts[0].find("," + std::to_string(kFontHeight) + " #255"), std::string::npos) << mTexts[0];
    EXPECT_NE(mTexts[1].find("," + std::to_string(2 * kFontHeight - 2) + " #255"), std::string::npos)
        << mTexts[1];

    // Without a marker, or without stage 10, the column stays empty.
    list = {{L"Lead", 1}};
    EXPECT_EQ(widget.GetPreferredHeight(), kFontHeight);
    // A null stage stands for a catalogue without stage 10; drawing has to cope with it.
    widget.mStageInfo = nullptr;
    mTexts.clear();
    widget.Draw(&g);
    EXPECT_TRUE(mTexts.empty());
}

TEST_F(FrontEndPagesTest, CreditsPageLaysOutItsScrollAreaAndBlinksBack)
{
    WriteStages(11);
    mApp.ShowCreditsScreen();
    // The cast gives null both when no page was opened and when the page is of another type, so
    // the assertion covers the two cases.
    auto* screen = dynamic_cast<CreditsScreen*>(mApp.mCreditsScreen);
    ASSERT_NE(screen, nullptr);
    const Widget& area = *screen->mScrollWidget;
    EXPECT_EQ((std::vector<int>{area.mX, area.mY, area.mWidth, area.mHeight}),
              (std::vector<int>{384, 114, 590, 598}));
    EXPECT_GT(screen->mBackButton->mBlinkCount, 0);
    screen->ButtonDepress(0);
    EXPECT_NE(mApp.mMainMenu, nullptr);
}

TEST_F(FrontEndPagesTest, MainMenuClearsTheNoticeCountAndTheTextIsCentred)
{
    PlayerInfo* player = Player(1, 0, 0, 0);
    player->mUpdateNoticeText = L"New levels";
    // A count other than zero, so that the reset by the main menu button can be seen.
    player->mUpdateNoticeCount = 3;
    mApp.ShowUpdateAvailibleScreen();
    auto* screen = dynamic_cast<UpdateAvailibleScreen*>(mApp.mUpdateAvailibleScreen);
    ASSERT_NE(screen, nullptr);
    const Widget& area = *screen->mScrollWidget;
    EXPECT_EQ((std::vector<int>{area.mX, area.mY, area.mWidth, area.mHeight}),
              (std::vector<int>{204, 59, 798, 201}));
    EXPECT_FALSE(screen->mYesButton->mVisible);
    EXPECT_FALSE(screen->mLaterButton->mVisible);
    EXPECT_TRUE(screen->mMainMenuButton->mVisible);

    mTexts.clear();
    Graphics g;
    screen->mUpdateWidget->Draw(&g);
    ASSERT_EQ(mTexts.size(), 1u);
    // One line of the 16-point font, centred in the 201-point area.
    const int top = (201 - kFontHeight) / 2;
    // The ten letters of "New levels" are 100 wide, so left is (798 - 100) / 2 = 349. The top is
    // (201 - 16) / 2 = 92 and texts are recorded at their baseline, 92 + 12 = 104.
    const int left = (798 - 10 * kCharWidth) / 2;
    EXPECT_EQ(mTexts[0],
              "New levels " + std::to_string(left) + "," + std::to_string(top + kFontAscent) + " #255");

    // Both buttons are hidden here, but their ids can still be sent directly. Neither may touch
    // the count, or the notice would be lost without the main menu button.
    for (int id : {UpdateAvailibleScreen::kYesId, UpdateAvailibleScreen::kLaterId})
        screen->ButtonDepress(id);
    EXPECT_EQ(player->mUpdateNoticeCount, 3);
    screen->ButtonDepress(UpdateAvailibleScreen::kMainMenuId);
    EXPECT_EQ(player->mUpdateNoticeCount, 0);
    EXPECT_NE(mApp.mMainMenu, nullptr);
}

TEST_F(FrontEndPagesTest, TheListFileGivesRowsInOrderAndTheDescription)
{
    WritePicture("a.png", 100, 40);
    WritePicture("b.png", 120, 50);
    WritePicture("c.png", 80, 30);
    // Three entries become rows. "Image" is not "image", since XML names are case-sensitive, and
    // the entries without a picture or with a missing file are dropped too. The file: link keeps
    // its row but opens nothing. Of the description only the text after the nested element
    // remains, trimmed, and text behind the closing tag is ignored.
    WriteList("<games>\n"
              "<entry image=\"a.png\" link=\"https://one.example/\"/>\n"
              "<entry Image=\"b.png\" link=\"https://upper.example/\"/>\n"
              "<entry link=\"https://nopicture.example/\"/>\n"
              "<entry image=\"missing.png\" link=\"https://missing.example/\"/>\n"
              "<entry image=\"b.png\" link=\"https://two.example/\"/>\n"
              "<lexText>Old <b>bold</b> Try these</lexText> trailing\n"
              "<entry image=\"c.png\" link=\"file:///etc/passwd\"/>\n"
              "</games>\n");
    MoreGamesScreen screen(mApp, mApp);
    MoreGamesListWidget& list = *screen.mListWidget;
    // An ASSERT, because the rows are indexed below and a shorter list would be read past its end.
    ASSERT_EQ(list.mGames.size(), 3u);
    EXPECT_EQ(list.mGames[0].mLink, "https://one.example/");
    EXPECT_EQ(list.mGames[1].mLink, "https://two.example/");
    EXPECT_EQ(screen.mGamesText, L"Try these");
    // Three picture heights and two gaps of 2 between them, none after the last row: 124.
    EXPECT_EQ(list.GetPreferredHeight(), 40 + 50 + 30 + 2 * 2);

    // Row bands: [0, 40), gap, [42, 92), gap, [94, 124).
    const struct
    {
        int mY;
        const char* mOpened;
    } taps[] = {{0, "https://one.example/"},
                {39, "https://one.example/"},
                {40, nullptr},
                {41, nullptr},
                {42, "https://two.example/"},
                {93, nullptr},
                {100, nullptr},
                {124, nullptr}};
    // The taps try both sides of the band edges. A band includes its top and excludes its bottom:
    // 39 is still the first row, 40 is already the gap, and 124 lies below the last row.
    for (const auto& t : taps)
    {
        SCOPED_TRACE(t.mY);
        mOpened.clear();
        list.MouseUp(5, t.mY, 1);
        if (t.mOpened == nullptr)
            EXPECT_TRUE(mOpened.empty()) << "a gap, below the list or a link that is not a web address";
        else
            EXPECT_EQ(mOpened, std::vector<std::string>{t.mOpened});
    }
}

// Only the bundle's list and pictures are read, never a copy in the caches folder, and a picture
// named outside the folder is not.
TEST_F(FrontEndPagesTest, OnlyTheBundlesListIsRead)
{
    WritePicture("a.png", 100, 40);
    WritePicture("b.png", 60, 20);
    // The middle entry climbs out of the folder and is dropped alone; the entry after it must
    // still be read, which leaves two rows.
    WriteList("<games><entry image=\"a.png\" link=\"https://bundle.example/\"/>"
              "<entry image=\"../a.png\" link=\"https://outside.example/\"/>"
              "<entry image=\"b.png\" link=\"https://second.example/\"/>"
              "<lexText>Ours</lexText></games>");
    // The cached copy uses the same picture name at another size, 60 wide instead of 100, so the
    // width checked below shows which file was loaded.
    const std::string cached = GetCachesDir() + "net_content/" + VezeAppBase::mResPathPrefix;
    WritePicture("a.png", 60, 20, cached);
    WriteList("<games><entry image=\"a.png\" link=\"https://cached.example/\"/>"
              "<lexText>Cached</lexText></games>",
              cached);
    MoreGamesScreen screen(mApp, mApp);
    // The screen has filled its list by now. The cached files go before the first ASSERT, since a
    // failing one would leave the test at once and skip a later clean-up.
    std::filesystem::remove_all(GetCachesDir() + "net_content");
    ASSERT_EQ(screen.mListWidget->mGames.size(), 2u);
    EXPECT_EQ(screen.mListWidget->mGames[0].mLink, "https://bundle.example/");
    EXPECT_EQ(screen.mListWidget->mGames[0].mImage->GetWidth(), 100) << "the bundle's picture";
    EXPECT_EQ(screen.mListWidget->mGames[1].mLink, "https://second.example/");
    EXPECT_EQ(screen.mGamesText, L"Ours");
}

TEST_F(FrontEndPagesTest, WithoutAListFileTheListIsEmptyAndBackStillWorks)
{
    mApp.ShowMoreGamesScreen();
    auto* screen = dynamic_cast<MoreGamesScreen*>(mApp.mMoreGamesScreen);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->mListWidget->mGames.empty());
    EXPECT_TRUE(screen->mGamesText.empty());
    EXPECT_EQ(screen->mListWidget->GetPreferredHeight(), 0);
    // The list has no height, so even a tap at its very top must hit nothing.
    screen->mListWidget->MouseUp(5, 0, 1);
    EXPECT_TRUE(mOpened.empty());
    screen->ButtonDepress(0);
    EXPECT_NE(mApp.mMainMenu, nullptr);
}

} // namespace
} // namespace Veze
