// End to end on the headless host over the generated bundle: the main menu's "Trophies" opens the
// edition chooser, the second edition opens the progress page for a player whose file (written
// by the test) holds a new portrait and a new trophy. The reveals run on the virtual clock (the
// portrait and the trophy read back in pixels, the award heard through the mixer), the player's
// file then has both recorded, and the link leads to the main menu.
#include "framework/graphics/Image.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ProgressScreen.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include "tests/support/SourceRoot.h"
#include <cstdlib>

namespace Veze
{
namespace
{

using Veze::Test::Coords;
using Veze::Test::GameDriver;

class ProgressScreenEndToEndTest : public testing::Test
{
protected:
    ProgressScreenEndToEndTest()
    {
        setenv("DARADUVOV_TEST_BUNDLE", Veze::Test::BundleDir().c_str(), 1);
        mBundle = Veze::Test::EndToEndBundle(mFallback.Path());
    }
    ~ProgressScreenEndToEndTest() override
    {
        DaraduvovApp::mGameLevelPack = 0;
        unsetenv("DARADUVOV_TEST_BUNDLE");
    }

    static void TapCentre(GameDriver& game, Widget* widget)
    {
        const TPoint<int> at = widget->GetAbsPos();
        game.Tap(Coords::Landscape, at.mX + widget->mWidth / 2, at.mY + widget->mHeight / 2);
    }

    // A grid of points over a rectangle.
    static std::vector<uint32_t> Sample(GameDriver& game, int x, int y, int w, int h)
    {
        std::vector<uint32_t> pixels;
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j)
                pixels.push_back(game.Pixel(Coords::Landscape, x + w * i / 8, y + h * j / 8));
        return pixels;
    }

    Veze::Test::TempDir mFallback{"progress-bundle"};
    Veze::Test::TempDir mHome{"progress-home"};
    std::string mBundle;
};

TEST_F(ProgressScreenEndToEndTest, TheSecondEditionsTrophiesRevealANewPortraitAndTrophyAndRecordThem)
{
    GameDriver game({.mBundleDir = mBundle, .mHome = mHome.Path()});
    ASSERT_TRUE(game.Start()) << "no headless display";
    game.WaitForLoadingThread();
    DaraduvovApp& app = game.App();
    auto* loading = dynamic_cast<LoadingScreen*>(app.mLoadingScreen);
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return loading->mPlayButton->mVisible; }, 200));
    // Ann reached the second edition's third stage (two portraits) and saw one; she has cleared
    // every level (trophy 1), not yet unveiled.
    PlayerInfo* ann = app.Profiles().AddProfile("Ann");
    ann->mMaxStage[1] = 13;
    ann->mProgressStageShown = 1;
    ann->mTrophyWon = {0, 1, 0, 0};
    ann->mTrophyDisplayed = {0, 0, 0, 0};
    ASSERT_TRUE(ann->SaveDetails());
    app.mCurPlayer = ann;
    game.Tap(Coords::Landscape, 40, 40);
    game.Ticks(100);
    auto* menu = dynamic_cast<MainMenu*>(app.mMainMenu);
    ASSERT_NE(menu, nullptr);

    TapCentre(game, menu->mTrophiesButton);
    auto* chooser = dynamic_cast<GameSelectDialog*>(app.GetDialog(GameSelectDialog::kDialogId));
    ASSERT_NE(chooser, nullptr);
    game.Ticks(100);
    TapCentre(game, chooser->mSecondEditionButton);
    auto* page = dynamic_cast<ProgressScreen*>(app.mProgressScreen);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mState, ProgressScreen::STATE_SEEK_PORTRAIT);
    EXPECT_FALSE(page->mButton->mVisible);

    // The second portrait fades in under the resting spotlight.
    const int character = GetCharacterForStage(1, 1);
    Image* portrait = GetImageById(IMAGE_TR_VOVOZE_PORTRAIT_01_ID + character);
    ASSERT_NE(portrait, nullptr) << "the page's pictures are bound";
    // Each trophy's picture is the size the page gives it (its glow's hit box, its particles).
    for (int t = 0; t < ProgressScreen::kTrophies; ++t)
    {
        Image* image = GetImageById(PlayerInfo::TrophyToImage(static_cast<ETrophy>(t), false));
        ASSERT_NE(image, nullptr);
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        ProgressScreen::GetTrophyDrawLoc(t, x, y, nullptr, nullptr, &w, &h);
        EXPECT_EQ(image->GetWidth(), w) << "trophy " << t;
        EXPECT_EQ(image->GetHeight(), h) << "trophy " << t;
    }
    const int px = PROGRESS_PORTRAIT_PELKO_X;
    const int py = PROGRESS_PORTRAIT_PELKO_Y;
    ASSERT_EQ(character, 1);
    ASSERT_TRUE(game.RunUntil([&] { return page->mState == ProgressScreen::STATE_REVEAL_PORTRAIT; }, 2000));
    game.Ticks(1);
    const std::vector<uint32_t> before = Sample(game, px, py, portrait->GetWidth(), portrait->GetHeight());
    ASSERT_TRUE(game.RunUntil([&] { return page->mUpdateCnt >= 199; }, 300));
    EXPECT_NE(Sample(game, px, py, portrait->GetWidth(), portrait->GetHeight()), before)
        << "the portrait appeared";

    // Then the trophy: the drum roll, its fade-in and the award through the mixer.
    ASSERT_TRUE(game.RunUntil([&] { return page->mState == ProgressScreen::STATE_REVEAL_TROPHY; }, 2000));
    EXPECT_EQ(ann->mProgressStageShown, 2);
    EXPECT_EQ(page->mShownTrophy, 1);
    int tx = 0;
    int ty = 0;
    ProgressScreen::GetTrophyDrawLoc(1, tx, ty);
    Image* trophy = GetImageById(PlayerInfo::TrophyToImage(TROPHY_VOVOZE_CLEARED, false));
    ASSERT_NE(trophy, nullptr);
    game.Ticks(1);
    const std::vector<uint32_t> hidden = Sample(game, tx, ty, trophy->GetWidth(), trophy->GetHeight());
    ASSERT_TRUE(game.RunUntil([&] { return page->mUpdateCnt >= 199; }, 300));
    game.RenderAudio(44100);
    std::vector<float> award;
    for (int tick = 0; tick < 20; ++tick)
    {
        game.Ticks(1);
        const std::vector<float> chunk = game.RenderAudio(441);
        award.insert(award.end(), chunk.begin(), chunk.end());
    }
    EXPECT_GT(Veze::Test::Peak(award, 0), 0.0f) << "the award is heard";
    ASSERT_TRUE(game.RunUntil([&] { return page->mUpdateCnt >= 390; }, 300));
    EXPECT_NE(Sample(game, tx, ty, trophy->GetWidth(), trophy->GetHeight()), hidden) << "the trophy appeared";

    ASSERT_TRUE(game.RunUntil([&] { return page->mButton->mVisible; }, 1000));
    EXPECT_EQ(page->mState, ProgressScreen::STATE_DONE);

    // Both reveals reached the player's file.
    PlayerInfo reread(*ann);
    reread.mProgressStageShown = 0;
    reread.mTrophyDisplayed.assign(4, 0);
    reread.LoadDetails();
    EXPECT_EQ(reread.mProgressStageShown, 2);
    EXPECT_EQ(reread.mTrophyDisplayed, (std::vector<int>{0, 1, 0, 0}));

    // A trophy was unveiled: the link leads to the main menu.
    game.Ticks(50);
    TapCentre(game, page->mButton);
    EXPECT_EQ(app.mProgressScreen, nullptr);
    ASSERT_NE(app.mMainMenu, nullptr);
    game.Ticks(100);
}

} // namespace
} // namespace Veze
