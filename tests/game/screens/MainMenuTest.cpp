// The main menu: the player's badge and adventure positions, the mode locks, the rate bubble,
// the update notice and the tick counter.
#include "game/screens/MainMenu.h"

#include "framework/graphics/Image.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Veze
{
namespace
{

class MainMenuTest : public Test::ScreensFixture
{
protected:
    MainMenuTest() { DaraduvovApp::mGameLevelPack = 0; }
    ~MainMenuTest() override
    {
        mMenu.reset();
        DaraduvovApp::mGameLevelPack = 0;
    }

    MainMenu& Menu()
    {
        if (!mMenu)
            mMenu = std::make_unique<MainMenu>(mApp, mApp, mApp, mApp, mApp, mApp, mApp, mApp,
                                               mApp.Position(), mApp.Settings());
        return *mMenu;
    }

    std::unique_ptr<MainMenu> mMenu;
};

TEST_F(MainMenuTest, TheBadgeFollowsTheFirstEditionsProgressAndNeverDrops)
{
    const struct
    {
        int mWins;
        int mChallenges;
        int mCleared;
        int mBadge;
    } cases[] = {{1, 39, 60, 1}, {1, 40, 54, 2}, {1, 40, 55, 3}, {0, 40, 55, 0}};
    for (const auto& c : cases)
    {
        PlayerInfo* player = AddPlayer("P" + std::to_string(c.mBadge) + std::to_string(c.mWins));
        player->mAdventureWinCount[0] = c.mWins;
        for (int i = 0; i < c.mChallenges; ++i)
            player->mTrophySet[0].insert(i);
        for (int i = 0; i < c.mCleared; ++i)
            player->mClearedLevelSet[0].insert("level" + std::to_string(i));
        mApp.mCurPlayer = player;
        Menu().SyncPlayerInfo();
        EXPECT_EQ(player->mStoryRank, c.mBadge) << c.mChallenges << " " << c.mCleared;
        EXPECT_EQ(std::filesystem::exists(player->GetDetailsPath()), c.mBadge > 0)
            << "saved only when raised";
    }
    PlayerInfo* veteran = AddPlayer("Vet");
    veteran->mStoryRank = 3;
    mApp.mCurPlayer = veteran;
    Menu().SyncPlayerInfo();
    EXPECT_EQ(veteran->mStoryRank, 3);
    EXPECT_EQ(veteran->mBadgeCount, 0) << "the trophy room's count of badges shown is its own";
    EXPECT_FALSE(std::filesystem::exists(veteran->GetDetailsPath()));
}

TEST_F(MainMenuTest, AdventurePositionsAreRepairedInTheMenusCopyOnly)
{
    EXPECT_EQ(std::vector<int>(Menu().mAdventurePos, Menu().mAdventurePos + 4),
              (std::vector<int>{0, 0, 11, 0}));
    PlayerInfo* player = AddPlayer("Ann");
    player->mLastStageStage[0] = -1;
    player->mLastStageLevel[0] = 0;
    player->mLastStageStage[1] = 10;
    player->mLastStageLevel[1] = 0;
    mApp.mCurPlayer = player;
    Menu().SyncPlayerInfo();
    EXPECT_EQ(std::vector<int>(Menu().mAdventurePos, Menu().mAdventurePos + 4),
              (std::vector<int>{0, 0, 11, 0}));
    EXPECT_EQ(player->mLastStageStage[0], -1);
    player->mLastStageStage[1] = 13;
    player->mLastStageLevel[1] = 2;
    Menu().SyncPlayerInfo();
    EXPECT_EQ(Menu().mAdventurePos[2], 13);
    EXPECT_EQ(Menu().mAdventurePos[3], 2);
}

TEST_F(MainMenuTest, TheRateBubbleAnswersOnlyInsideItsArea)
{
    Menu().MouseDown(10, 10, 1);
    EXPECT_FALSE(Menu().mShowRateBubble);
    Menu().mShowRateBubble = true;
    Menu().MouseDown(300, 200, 1);
    EXPECT_TRUE(Menu().mShowRateBubble);
    Menu().MouseDown(299, 199, 1);
    EXPECT_FALSE(Menu().mShowRateBubble);
}

// The four buttons below stand in two rows at the bottom, in two columns from x 80 and 255 further
// on, each 288 wide: the columns' rectangles overlap by 33.
TEST_F(MainMenuTest, TheBottomButtonsStandInTwoOverlappingColumns)
{
    const struct
    {
        const ZozuvaButton* mButton;
        int mX;
        int mRow;
    } cases[] = {{Menu().mStatsButton, 80, 0},
                 {Menu().mTrophiesButton, 80 + 255, 0},
                 {Menu().mReplaysButton, 80, 1},
                 {Menu().mOptionsButton, 80 + 255, 1}};
    const int h = Menu().mStatsButton->mHeight;
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.mButton->mX, c.mX);
        EXPECT_EQ(c.mButton->mY, SCREEN_HEIGHT - 2 * h - 10 + c.mRow * h);
        EXPECT_EQ(c.mButton->mWidth, 288);
        EXPECT_EQ(c.mButton->mHeight, h);
    }
    EXPECT_EQ(Menu().mStatsButton->mX + Menu().mStatsButton->mWidth - Menu().mTrophiesButton->mX, 33);
}

TEST_F(MainMenuTest, TheTickCountWrapsBelowTheLargestInt)
{
    Menu().mTickCount = 2147483646;
    Menu().Update();
    EXPECT_EQ(Menu().mTickCount, 0);
}

TEST_F(MainMenuTest, APendingUpdateNoticeShowsTheUpdateButton)
{
    PlayerInfo* player = AddPlayer("Ann");
    player->mUpdateNoticeCount = 3;
    mApp.mCurPlayer = player;
    EXPECT_FALSE(Menu().mUpdateButton->mVisible);
    Menu().Update();
    const int w = IMAGE_UPDATE_PELKO != nullptr ? IMAGE_UPDATE_PELKO->GetWidth() : 0;
    EXPECT_TRUE(Menu().mUpdateButton->mVisible);
    EXPECT_EQ(Menu().mPelkoX, 0);
    EXPECT_EQ(Menu().mUpdateButton->mX, w - 36 + 80);
    player->mUpdateNoticeCount = 0;
    Menu().Update();
    EXPECT_FALSE(Menu().mUpdateButton->mVisible);
}

} // namespace
} // namespace Veze
