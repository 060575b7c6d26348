// The adventure statistics: rank colours, the four pages' rows and values, and the page dots.
#include "game/screens/AdventureScreen.h"
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/kit/WidgetMover.h"
#include "tests/game/screens/PickerFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Veze::Test
{
namespace
{

// Draws the adventure statistics with a recording font and checks the texts that come out, along
// with page tracking and the back button. The fixture builds one player and one 1024 by 768
// screen, and the tests change the player, the localized strings or the scroll position before
// drawing again. Recorded texts gather in mTexts as the words, a space and the position, so a test
// clears the list before a draw and then looks for a column's x or a text's beginning.
class AdventureScreenTest : public PickerFixture
{
protected:
    AdventureScreenTest()
    {
        WriteStages();
        mPlayer = Player(3, 0, 11, 0);
        mApp.mWidth = 1024;
        mApp.mHeight = 768;
        mScreen = std::make_unique<AdventureScreen>(mApp, mApp, mApp.Position(), mApp, false);
        mScreen->Resize(0, 0, 1024, 768);
    }
    // Destroys the screen while mApp and the rest of the base fixture, which it was built on,
    // still exist.
    ~AdventureScreenTest() override { mScreen.reset(); }

    // The texts at X of PAGE drawn at the left of the view.
    std::vector<std::string> PageTexts(int page, int x)
    {
        Graphics g;
        mTexts.clear();
        AdventureStatsWidget* stats = mScreen->mStatsWidget;
        // Pages 2 and 3 share DrawStats and differ in its last argument, which is true for page 3.
        if (page == 0)
            stats->DrawHighScores(&g, 0, 0);
        else if (page == 1)
            stats->DrawPersonalHighScores(&g, 0, 0);
        else
            stats->DrawStats(&g, 0, 0, page == 3);
        std::vector<std::string> found;
        // The leading space and the comma make the whole x match: " 10," finds "Shots 10,40" but
        // not "Shots 110,40".
        const std::string at = " " + std::to_string(x) + ",";
        for (const std::string& t : mTexts)
        {
            if (t.find(at) != std::string::npos)
                found.push_back(t);
        }
        return found;
    }

    // A prefix that ends in a space also fixes where the text ends: "2 / 115 " does not accept "2
    // / 1150".
    static bool Has(const std::vector<std::string>& texts, const std::string& prefix)
    {
        for (const std::string& t : texts)
        {
            if (t.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }

    PlayerInfo* mPlayer = nullptr;
    std::unique_ptr<AdventureScreen> mScreen;
};

TEST_F(AdventureScreenTest, RankColoursWalkTheHues)
{
    // Each rank lies 11 hues below the one before, wrapping at 256: rank 6 has 4, and 4 - 11 + 256
    // gives 249 for rank 7.
    const int hues[] = {59, 48, 37, 26, 15, 4, 249};
    for (int rank = 1; rank <= 7; ++rank)
        EXPECT_EQ(AdventureStatsWidget::RankColor(rank),
                  static_cast<int>(VezeAppBase::HSLToRGB(hues[rank - 1], 255, 128) & 0xFFFFFF))
            << rank;
}

TEST_F(AdventureScreenTest, AllTimePageCountsBothEditionsAgainstTheirMaximums)
{
    // Ids 0 to 6 go into both editions' sets and count once for each, so 30 + 7 gives 37, where a
    // merged set would give 30.
    for (int id = 0; id < 30; ++id)
        mPlayer->mTrophySet[0].insert(id);
    for (int id = 0; id < 7; ++id)
        mPlayer->mTrophySet[1].insert(id);
    mPlayer->mClearedLevelSet[0].insert("a");
    mPlayer->mClearedLevelSet[1].insert("b");
    mPlayer->mTotalStats.mNumShots = 1234567;
    mPlayer->mTotalStats.mBestShot = -5;
    // Values end 10 pixels in from the page's right edge; each character is 10 wide.
    const int right = DIALOG_STATS_PAGE_WIDTH - 10;
    // Values are right-aligned, so x depends on the length: "37 / 100" has 8 characters and starts
    // 80 pixels before the right edge.
    EXPECT_TRUE(Has(PageTexts(2, right - 10 * 8), "37 / 100 "));
    EXPECT_TRUE(Has(PageTexts(2, right - 10 * 7), "2 / 115 "));
    EXPECT_TRUE(Has(PageTexts(2, right - 10 * 9), "1,234,567 "));
    EXPECT_TRUE(Has(PageTexts(2, right), " ")); // the negative best shot: an empty value
    // The row labels start at x 10, so counting the texts there counts the rows.
    EXPECT_EQ(PageTexts(2, 10).size(), 8u);
    EXPECT_EQ(PageTexts(3, 10).size(), 7u);
}

TEST_F(AdventureScreenTest, ScorePagesHaveTenRanks)
{
    const int rankX = ADVERNTURE_SCREEN_HS_COL1_OFFSET_X;
    // No finished adventure: ranks only.
    const auto personal = PageTexts(1, rankX);
    ASSERT_EQ(personal.size(), 10u);
    EXPECT_EQ(personal[0].rfind("1. ", 0), 0u);
    EXPECT_TRUE(PageTexts(1, rankX + ADVERNTURE_SCREEN_HS_COL2_OFFSET_X).empty());
    EXPECT_EQ(PageTexts(0, rankX).size(), 10u);

    // Scores end at the score column's right edge.
    mPlayer->mAdventureScores.insert(1234567);
    // The column offsets add up, each measured from the column before it. "1,234,567" has 9
    // characters, so it starts 90 pixels to the left of this edge.
    const int right = rankX + ADVERNTURE_SCREEN_HS_COL2_OFFSET_X + ADVERNTURE_SCREEN_HS_COL3_OFFSET_X;
    EXPECT_TRUE(Has(PageTexts(1, right - 90), "1,234,567 "));
}

TEST_F(AdventureScreenTest, NearestPageDotFollowsTheSwipe)
{
    const int w = DIALOG_STATS_PAGE_WIDTH;
    // The widget's x falls as the pages move left. The page changes half a page width along: one
    // pixel short of it is still page 0, one pixel past it is page 1.
    const struct
    {
        int mX;
        int mPage;
    } cases[] = {{0, 0}, {-w / 2 + 1, 0}, {-w / 2 - 1, 1}, {-w, 1}, {-3 * w, 3}};
    for (const auto& c : cases)
    {
        mScreen->mStatsWidget->mX = c.mX;
        EXPECT_EQ(mScreen->CurrentPage(), c.mPage) << c.mX;
    }
}

TEST_F(AdventureScreenTest, TranslatedFormatsWithOtherConversionsAreNotUsed)
{
    // Lets the title be recorded. The pointer is set back to null at the end because mFont belongs
    // to the fixture; the checks between are EXPECTs, so a failed one still reaches that line.
    FONT_OVERLOAD24GRAD1 = &mFont;
    mApp.mLocalizedStrings.SetString(19, L"Stats de %s", true);
    mApp.mLocalizedStrings.SetString(5, L" sur %d", true);
    Graphics g;
    mTexts.clear();
    mScreen->Draw(&g);
    EXPECT_TRUE(Has(mTexts, "Stats de " + mPlayer->mName + " "));
    EXPECT_TRUE(Has(PageTexts(2, DIALOG_STATS_PAGE_WIDTH - 10 - 10 * 9), "0 sur 100 "));

    // String 19 may hold a single %s and string 5 a single %d. These two ask for other arguments,
    // so the screen falls back to "'s Stats" and " / 100".
    mApp.mLocalizedStrings.SetString(19, L"%d %s", true);
    mApp.mLocalizedStrings.SetString(5, L" / %s", true);
    mTexts.clear();
    mScreen->Draw(&g);
    EXPECT_TRUE(Has(mTexts, mPlayer->mName + "'s Stats "));
    EXPECT_TRUE(Has(PageTexts(2, DIALOG_STATS_PAGE_WIDTH - 10 - 10 * 7), "0 / 100 "));
    FONT_OVERLOAD24GRAD1 = nullptr;
}

TEST_F(AdventureScreenTest, TheTitleShowsANameWithLettersPastAsciiWhole)
{
    // The names as the name field keeps them (a byte a letter); the recording font narrows each
    // drawn letter back to a byte.
    FONT_OVERLOAD24GRAD1 = &mFont;
    // A hex escape takes in every hex digit after it. It ends here because "m" is not one; a name
    // with a letter from a to f next would need a split literal.
    for (const char* name : {"\xC9mile", "Stra\xDF", "Ann"})
    {
        mPlayer->mName = name;
        Graphics g;
        mTexts.clear();
        mScreen->Draw(&g);
        EXPECT_TRUE(Has(mTexts, std::string(name) + "'s Stats ")) << name;
    }
    FONT_OVERLOAD24GRAD1 = nullptr;
}

TEST_F(AdventureScreenTest, OnlyPagesInsideTheClipAreDrawn)
{
    Graphics g;
    // The clip is exactly one page wide with the widget at its left end, so the second page begins
    // where the clip stops.
    g.SetClipRect(0, 0, DIALOG_STATS_PAGE_WIDTH, DIALOG_STATS_PAGE_HEIGHT);
    mTexts.clear();
    mScreen->mStatsWidget->Draw(&g);
    EXPECT_TRUE(Has(mTexts, "High Scores "));
    EXPECT_FALSE(Has(mTexts, "Your Best Scores "));
    EXPECT_FALSE(Has(mTexts, "Your All-Time Stats "));
}

TEST_F(AdventureScreenTest, BackSlidesOffToTheRight)
{
    // An id other than kBackId must leave the pending slide untouched.
    mScreen->ButtonDepress(2);
    EXPECT_EQ(mApp.mPendingScrollDir, SCROLL_NONE);
    mScreen->ButtonDepress(AdventureScreen::kBackId);
    EXPECT_EQ(mApp.mPendingScrollDir, SCROLL_RIGHT);
}

} // namespace
} // namespace Veze::Test
