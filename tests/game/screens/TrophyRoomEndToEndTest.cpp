// End to end on the headless host over the generated bundle: the main menu's "Trophies" opens the
// edition chooser, the first edition opens the trophy room, which reveals the awards a player
// file written by the test has earned since the last visit (read back in pixels) and stores the
// new badge count; its "Back" returns to the menu. The credits and more-games pages open from
// the flow, the credits scroll, and a more-games row hands its link to the host's URL opener.
#include "framework/platform/host/headless/HeadlessHost.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/CatalogueBundle.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MoreGamesScreen.h"
#include "game/screens/TrophyRoom.h"
#include "tests/support/ConfigFile.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include "tests/support/SourceRoot.h"
#include <cstdlib>
#include <vector>

namespace Veze
{
namespace
{

using Veze::Test::Coords;
using Veze::Test::GameDriver;

class TrophyRoomEndToEndTest : public testing::Test
{
protected:
    TrophyRoomEndToEndTest()
    {
        setenv("DARADUVOV_TEST_BUNDLE", Veze::Test::BundleDir().c_str(), 1);
        mBundle = Veze::Test::EndToEndBundle(mFallback.Path());
    }
    ~TrophyRoomEndToEndTest() override
    {
        DaraduvovApp::mGameLevelPack = 0;
        unsetenv("DARADUVOV_TEST_BUNDLE");
    }

    // Starts the game with Ann, who reached stage 3 of the first edition but saw one badge only.
    MainMenu* StartAtMenu(GameDriver& game)
    {
        EXPECT_TRUE(game.Start()) << "no headless display";
        if (!game.IsRunning())
            return nullptr;
        game.WaitForLoadingThread();
        auto* loading = dynamic_cast<LoadingScreen*>(game.App().mLoadingScreen);
        if (loading == nullptr || !game.RunUntil([&] { return loading->mPlayButton->mVisible; }, 200))
            return nullptr;
        DaraduvovApp& app = game.App();
        PlayerInfo* ann = app.Profiles().AddProfile("Ann");
        ann->mMaxStage[0] = 3;
        ann->mMaxLevel[0] = 0;
        ann->SaveDetails();
        ann->mBadgeCount = 1;
        ann->SaveDetails();
        app.mCurPlayer = ann;
        game.Tap(Coords::Landscape, 40, 40);
        game.Ticks(100);
        return dynamic_cast<MainMenu*>(app.mMainMenu);
    }

    static void TapCentre(GameDriver& game, Widget* widget)
    {
        const TPoint<int> at = widget->GetAbsPos();
        game.Tap(Coords::Landscape, at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2);
    }

    Veze::Test::TempDir mFallback{"room-bundle"};
    Veze::Test::TempDir mHome{"room-home"};
    Veze::Test::TempDir mCatalogues{"room-catalogues"};
    std::string mBundle;
};

TEST_F(TrophyRoomEndToEndTest, TheRoomRevealsNewAwardsAndBackReturnsToTheMenu)
{
    GameDriver game({.mBundleDir = mBundle, .mHome = mHome.Path()});
    MainMenu* menu = StartAtMenu(game);
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = game.App();
    TapCentre(game, menu->mTrophiesButton);
    auto* chooser = dynamic_cast<GameSelectDialog*>(app.GetDialog(GameSelectDialog::kDialogId));
    ASSERT_NE(chooser, nullptr);
    game.Ticks(100);
    // Both edition buttons stand on the chooser's middle, one under the other, and are painted
    // there: along the row through a button's middle as much of it lies left of the middle as
    // right of it.
    const int middle = chooser->mX + chooser->mWidth / 2;
    for (Widget* button : {chooser->mFirstEditionButton, chooser->mSecondEditionButton})
    {
        EXPECT_EQ(button->mX + button->mWidth / 2, middle);
        const int y = button->mY + button->mHeight / 2;
        const int left = chooser->mX + ZOZUVA_DIALOG_INSET_X;
        const int right = chooser->mX + chooser->mWidth - ZOZUVA_DIALOG_INSET_W;
        const std::vector<uint32_t> row = game.LandscapePixels(left, y, right - left, 1);
        const uint32_t backdrop = row.front();
        int painted[2] = {0, 0};
        for (int x = left; x < right; ++x)
            painted[x < middle ? 0 : 1] += row[static_cast<size_t>(x - left)] != backdrop ? 1 : 0;
        EXPECT_GT(painted[0], 100);
        EXPECT_NEAR(painted[0], painted[1], 4);
    }
    EXPECT_EQ(chooser->mSecondEditionButton->mY,
              chooser->mFirstEditionButton->mY + chooser->mFirstEditionButton->mHeight);
    TapCentre(game, chooser->mFirstEditionButton);
    auto* room = dynamic_cast<TrophyRoom*>(app.mTrophyRoom);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(app.mCurPlayer->mBadgeCount, 3);
    EXPECT_EQ(room->mRevealIndex, 1);
    ASSERT_TRUE(game.RunUntil([&] { return room->mX == 0 && !room->IsScrolling(); }, 300));

    // Award 1 stands at its place once its fade is through; award 2 is still hidden then.
    Image* badge = GetImageById(IMAGE_TR_BADGE01_ID);
    ASSERT_NE(badge, nullptr) << "the room's pictures are bound";
    // Every award, and its mirrored copy, hangs clear of every other one.
    std::vector<std::pair<int, TRect<int>>> places;
    for (int i = 0; i <= TrophyRoom::kAcedAward; ++i)
    {
        const TrophyRoom::Award award = TrophyRoom::GetAward(i);
        ASSERT_NE(award.mImage, nullptr) << "award " << i;
        const int w = award.mImage->GetWidth(), h = award.mImage->GetHeight();
        places.emplace_back(i, TRect<int>(award.mX, award.mY, w, h));
        if (award.mXFlip >= 0)
            places.emplace_back(i, TRect<int>(award.mXFlip, award.mY, w, h));
    }
    for (size_t a = 0; a < places.size(); ++a)
        for (size_t b = a + 1; b < places.size(); ++b)
            EXPECT_FALSE(places[a].second.Intersects(places[b].second))
                << "awards " << places[a].first << " and " << places[b].first;
    // A grid of points over award 1's place.
    auto sample = [&]
    {
        std::vector<uint32_t> pixels;
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j)
                pixels.push_back(game.Pixel(Coords::Landscape,
                                            TROPHY_ROOM_BADGE_LOCATION_X[1] + badge->GetWidth() * i / 8,
                                            TROPHY_ROOM_BADGE_LOCATION_Y[1] + badge->GetHeight() * j / 8));
        return pixels;
    };
    const std::vector<uint32_t> before = sample();
    ASSERT_TRUE(game.RunUntil([&] { return room->mBadgeEffectTick == 250 && room->mRevealIndex == 1; }, 500));
    game.Frame();
    EXPECT_NE(sample(), before) << "the badge appeared";
    EXPECT_FALSE(room->mLink->mVisible);
    ASSERT_TRUE(game.RunUntil([&] { return room->mLink->mVisible; }, 500));
    EXPECT_EQ(room->mRevealIndex, -1);

    // The stored count reaches the player's file.
    app.mCurPlayer->SaveDetails();
    PlayerInfo reread(*app.mCurPlayer);
    reread.mBadgeCount = 0;
    reread.LoadDetails();
    EXPECT_EQ(reread.mBadgeCount, 3);

    TapCentre(game, room->mLink);
    EXPECT_EQ(app.mTrophyRoom, nullptr);
    ASSERT_NE(app.mMainMenu, nullptr);
    game.Ticks(100);
}

// How many pixels of the button's rectangle are the orange of its picture: a page's BACK is drawn.
int OrangePixels(GameDriver& game, Widget& button)
{
    const TPoint<int> at = button.GetAbsPos();
    int count = 0;
    for (uint32_t p : game.LandscapePixels(at.mX, at.mY, button.mWidth, button.mHeight))
    {
        const int r = static_cast<int>(p & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                  b = static_cast<int>((p >> 16) & 0xFF);
        count += r > 180 && g > 80 && g < 200 && b < 120 ? 1 : 0;
    }
    return count;
}

TEST_F(TrophyRoomEndToEndTest, CreditsScrollAndAMoreGamesRowOpensItsLink)
{
    GameDriver game({.mBundleDir = mBundle, .mHome = mHome.Path()});
    MainMenu* menu = StartAtMenu(game);
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = game.App();
    // Eleven stages whose last holds eighty credits lines after the marker.
    std::wstring stages;
    for (int s = 0; s <= CreditsWidget::kCreditsStage; ++s)
        stages += L"Stage S" + std::to_wstring(s) + L" {\n}\n";
    Veze::Test::WriteConfigFile(mCatalogues.File("stages.cfg"), stages);
    const CatalogueBundle* catalogues = GetCatalogueBundle();
    SetCatalogueBundle(nullptr);
    app.Stages().ReadConfig(mCatalogues.File("stages.cfg"));
    SetCatalogueBundle(catalogues);
    StageInfo* stage = app.Stages().GetStageInfo(CreditsWidget::kCreditsStage);
    ASSERT_NE(stage, nullptr);
    {
        std::vector<StoryData>& list = stage->mStoryLists[CreditsWidget::kCreditsList - 1];
        list = {{L" ", -1}};
        for (int i = 0; i < 80; ++i)
            list.push_back({L"Credit line " + std::to_wstring(i), i % 5 == 0 ? 1 : -1});
    }
    app.ShowCreditsScreen();
    auto* credits = dynamic_cast<CreditsScreen*>(app.mCreditsScreen);
    ASSERT_NE(credits, nullptr);
    game.Ticks(100);
    {
        ZozuvaScrollWidget& area = *credits->mScrollWidget;
        const int top = credits->mCreditsWidget->mY;
        const TPoint<int> at = area.GetAbsPos();
        game.Drag(Coords::Landscape, at.mX + 100, at.mY + 400, at.mX + 100, at.mY + 100, 10);
        game.Ticks(50);
        EXPECT_LT(credits->mCreditsWidget->mY, top) << "the credits scrolled up";
    }
    const int buttonArea = credits->mBackButton->mWidth * credits->mBackButton->mHeight;
    EXPECT_GT(OrangePixels(game, *credits->mBackButton), buttonArea / 3) << "the credits' BACK is drawn";
    TapCentre(game, credits->mBackButton);
    EXPECT_EQ(app.mCreditsScreen, nullptr);
    game.Ticks(50);

    app.ShowMoreGamesScreen();
    auto* games = dynamic_cast<MoreGamesScreen*>(app.mMoreGamesScreen);
    ASSERT_NE(games, nullptr);
    game.Ticks(100);
    ASSERT_FALSE(games->mListWidget->mGames.empty()) << "the bundle's list file names games";
    EXPECT_GT(OrangePixels(game, *games->mBackButton), buttonArea / 3) << "the more-games BACK is drawn";
    const TPoint<int> row = games->mListWidget->GetAbsPos();
    game.Tap(Coords::Landscape, row.mX + 20, row.mY + 5);
    ASSERT_FALSE(game.Host().GetOpenedURLs().empty());
    EXPECT_EQ(game.Host().GetOpenedURLs().back(), games->mListWidget->mGames[0].mLink);
}

} // namespace
} // namespace Veze
