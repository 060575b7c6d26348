// The main menu: the player's badge and adventure positions, the mode locks, the rate bubble,
// the update notice and the tick counter.
#include "game/screens/MainMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "tests/framework/widgets/FakeFont.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

// The menu is built lazily by Menu(), so a test can set the current player or the app's fields
// first and the constructor sees them.
class MainMenuTest : public Test::ScreensFixture
{
protected:
    MainMenuTest() { DaraduvovApp::mGameLevelPack = 0; }
    ~MainMenuTest() override
    {
        // The menu goes before the static level pack is put back to 0. That static outlives the
        // fixture, so a value left in it would reach the next test.
        mMenu.reset();
        DaraduvovApp::mGameLevelPack = 0;
    }

    MainMenu& Menu()
    {
        // Only the first call builds the menu; later calls return the same object, so state set
        // through Menu() carries over within one test.
        if (!mMenu)
            mMenu = std::make_unique<MainMenu>(mApp, mApp, mApp, mApp, mApp, mApp, mApp, mApp,
                                               mApp.Position(), mApp.Settings());
        return *mMenu;
    }

    std::unique_ptr<MainMenu> mMenu;
};

TEST_F(MainMenuTest, TheBadgeFollowsTheFirstEditionsProgressAndNeverDrops)
{
    // Each row sits on an edge: 39 challenges hold the badge at 1 even with 60 levels cleared, the
    // 40th gives 2, and the 55th cleared level on top of that gives 3. Without an adventure win
    // the same 40 and 55 give 0.
    const struct
    {
        int mWins;
        int mChallenges;
        int mCleared;
        int mBadge;
    } cases[] = {{1, 39, 60, 1}, {1, 40, 54, 2}, {1, 40, 55, 3}, {0, 40, 55, 0}};
    for (const auto& c : cases)
    {
        // Badge and wins make the names P11, P21, P31 and P00, so no case finds a details file
        // saved by an earlier one.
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
    // This player has no wins, so progress alone would give 0; the stored 3 has to survive, and
    // with nothing raised no file is written.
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
    // The four numbers are stage and level of the first edition, then of the second. With no
    // player set by the test they are the editions' starts, 0-0 and 11-0.
    EXPECT_EQ(std::vector<int>(Menu().mAdventurePos, Menu().mAdventurePos + 4),
              (std::vector<int>{0, 0, 11, 0}));
    PlayerInfo* player = AddPlayer("Ann");
    player->mLastStageStage[0] = -1;
    player->mLastStageLevel[0] = 0;
    // Stage 10 still belongs to the first edition, so as a second edition position it falls back
    // to 11, just as -1 falls back to 0.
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
    // The right and bottom edges are exclusive: a tap at (300, 200) leaves the bubble up, one at
    // (299, 199) closes it.
    Menu().MouseDown(300, 200, 1);
    EXPECT_TRUE(Menu().mShowRateBubble);
    Menu().MouseDown(299, 199, 1);
    EXPECT_FALSE(Menu().mShowRateBubble);
}

// The rate text in the bubble: up to 11 characters on one line centred on x 220 with its baseline
// at 115, from 12 on wrapped into the box (161, 80, 133, 45), each line centred in it; nothing
// with the bubble off.
TEST_F(MainMenuTest, TheRateTextFitsOneLineOrWrapsIntoItsBox)
{
    Veze::Test::FakeFont font(10, 16); // 10 pixels a character
    std::vector<std::string> draws;
    font.mDraws = &draws;
    // Puts the global font back on every way out, including the early return of a failed ASSERT.
    // Declared after the fake font, it is destroyed first, so the global does not point at a dead
    // local.
    struct Restore
    {
        Font* mFont = FONT_OVERLOAD10OUTLINE;
        ~Restore() { FONT_OVERLOAD10OUTLINE = mFont; }
    } restore;
    FONT_OVERLOAD10OUTLINE = &font;
    Graphics g;
    const auto rateDraws = [&]
    {
        draws.clear();
        Menu().Draw(&g);
        return draws;
    };

    EXPECT_EQ(rateDraws(), std::vector<std::string>{}) << "the bubble is off";
    Menu().mShowRateBubble = true;
    EXPECT_EQ(rateDraws(), std::vector<std::string>{"Rate Me 185,115 #255"}) << "x = 220 - 70 / 2";
    mApp.mLocalizedStrings.SetString(1020, L"Rate it now", true);
    EXPECT_EQ(rateDraws(), std::vector<std::string>{"Rate it now 165,115 #255"}) << "11 characters";

    mApp.mLocalizedStrings.SetString(1020, L"Rate it now!", true);
    const std::vector<std::string> twelve = rateDraws();
    ASSERT_EQ(twelve.size(), 1u);
    // Searching from position 0 makes this a prefix check: it fixes text and x, 161 + 13 / 2 =
    // 167, and leaves the baseline open.
    EXPECT_EQ(twelve[0].rfind("Rate it now! 167,", 0), 0u) << twelve[0] << ": 161 + (133 - 120) / 2";

    mApp.mLocalizedStrings.SetString(1020, L"Please rate this game", true);
    const std::vector<std::string> lines = rateDraws();
    ASSERT_EQ(lines.size(), 2u) << "133 pixels hold 13 characters a line";
    // Starting from the box's top makes the first baseline lie below 80; after that each line must
    // lie below the one before.
    int lastBaseline = 80;
    for (const std::string& line : lines)
    {
        SCOPED_TRACE(line);
        int x = 0, y = 0;
        // A draw reads "text x,y #alpha". The search steps back from the " #" to the space before
        // x, so at is where x starts and at - 1 is the text's length: "Please rate" gives 11, a
        // width of 110 and x 172.
        const size_t at = line.rfind(' ', line.rfind(" #") - 1) + 1;
        ASSERT_EQ(std::sscanf(line.c_str() + at, "%d,%d", &x, &y), 2);
        const int width = 10 * static_cast<int>(at - 1); // the line's text, before its point
        EXPECT_EQ(x, 161 + (133 - width) / 2);
        EXPECT_GT(y, lastBaseline);
        EXPECT_LE(y, 80 + 45);
        lastBaseline = y;
    }
    EXPECT_EQ(lines[0].rfind("Please rate ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("this game ", 0), 0u);

    Menu().mShowRateBubble = false;
    EXPECT_EQ(rateDraws(), std::vector<std::string>{});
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
    // The height is taken from the first button, so the test demands equal heights and rows that
    // follow from them, not a fixed number.
    const int h = Menu().mStatsButton->mHeight;
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.mButton->mX, c.mX);
        // Row 1 ends 10 pixels above the bottom of the screen, and row 0 ends where row 1 begins.
        EXPECT_EQ(c.mButton->mY, SCREEN_HEIGHT - 2 * h - 10 + c.mRow * h);
        EXPECT_EQ(c.mButton->mWidth, 288);
        EXPECT_EQ(c.mButton->mHeight, h);
    }
    EXPECT_EQ(Menu().mStatsButton->mX + Menu().mStatsButton->mWidth - Menu().mTrophiesButton->mX, 33);
}

TEST_F(MainMenuTest, TheTickCountWrapsBelowTheLargestInt)
{
    // One below the largest int: the next tick gives 0, so the counter does not reach 2147483647.
    Menu().mTickCount = 2147483646;
    Menu().Update();
    EXPECT_EQ(Menu().mTickCount, 0);
}

TEST_F(MainMenuTest, APendingUpdateNoticeShowsTheUpdateButton)
{
    PlayerInfo* player = AddPlayer("Ann");
    player->mUpdateNoticeCount = 3;
    mApp.mCurPlayer = player;
    // The player with the notice is already current when this call builds the menu, yet the button
    // stays hidden until Update().
    EXPECT_FALSE(Menu().mUpdateButton->mVisible);
    Menu().Update();
    // Without the picture the width counts as 0, and the button is then expected at 44.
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
