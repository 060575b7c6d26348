// The how-to-play screen: its buttons per page, page turning with and without a board, the
// content heights, the pages' pictures and the English texts of an empty text table.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/DialogButton.h"
#include "game/dialogs/HelpScreen.h"
#include "game/dialogs/HelpTexts.h"
#include "game/dialogs/HelpWidget.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze
{
namespace
{

// Turns the help screen's pages through its button ids, then draws and measures its widget alone,
// and compares the results with what the game should show. The screen takes mFlow, whose board
// pointer decides whether page 5 is offered, and the test with a board sets that pointer before it
// calls MakeHelp. The drawing tests go round the screen: they set a page on a HelpWidget, draw it
// once and read the quads recorded in mGL. The text tests call the lookup functions with no screen
// at all.
class HelpTest : public Veze::Test::DialogFixture
{
protected:
    std::unique_ptr<HelpScreen> MakeHelp()
    {
        auto help = std::make_unique<HelpScreen>(mApp, mSettings, mFlow, false);
        help->Resize(0, 0, 1024, 768);
        return help;
    }
    // The pages Next shows from page 1 to the last.
    static std::vector<int> PagesForward(HelpScreen& help)
    {
        // The current page goes in before the first press, so a run over n pages takes n - 1
        // presses. The limit of 20 entries ends the loop should Next never hide; the 13 pages stay
        // below it.
        std::vector<int> pages{help.GetCurPage()};
        while (help.mNextButton->mVisible && pages.size() < 20)
        {
            help.ButtonDepress(HelpScreen::kNextButtonId);
            pages.push_back(help.GetCurPage());
        }
        return pages;
    }

    Veze::Test::FakeBoard mBoard;
};

TEST_F(HelpTest, TheButtonsFollowThePage)
{
    auto help = MakeHelp();
    EXPECT_EQ(help->GetCurPage(), 1);
    EXPECT_TRUE(help->mNextButton->mVisible);
    EXPECT_FALSE(help->mPrevButton->mVisible);
    EXPECT_EQ(help->mYesButton->mLabel, L"OK");
    help->ButtonDepress(HelpScreen::kNextButtonId);
    EXPECT_TRUE(help->mNextButton->mVisible);
    EXPECT_TRUE(help->mPrevButton->mVisible);
    // From page 2, 11 of these presses reach page 13 and the other nine must leave it there. They
    // call ButtonDepress directly, so they arrive even when the button is hidden.
    for (int i = 0; i < 20; ++i)
        help->ButtonDepress(HelpScreen::kNextButtonId);
    EXPECT_EQ(help->GetCurPage(), 13);
    EXPECT_FALSE(help->mNextButton->mVisible);
    EXPECT_TRUE(help->mPrevButton->mVisible);
}

TEST_F(HelpTest, WithABoardTheGameModesPageIsSkippedBothWays)
{
    auto plain = MakeHelp();
    EXPECT_EQ(PagesForward(*plain), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));

    mFlow.mBoard = &mBoard;
    auto inGame = MakeHelp();
    EXPECT_EQ(PagesForward(*inGame), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}));
    // Seven steps back from page 13 pass 12, 11, 10, 9, 8 and 7 and end on 6; the eighth has to
    // jump over 5 and land on 4.
    for (int i = 0; i < 7; ++i)
        inGame->ButtonDepress(HelpScreen::kPrevButtonId);
    EXPECT_EQ(inGame->GetCurPage(), 6);
    inGame->ButtonDepress(HelpScreen::kPrevButtonId);
    EXPECT_EQ(inGame->GetCurPage(), 4);
    // The widget must take the height of the page it now shows, or the scroll range would still be
    // that of page 6.
    EXPECT_EQ(inGame->mHelpWidget->mHeight, HelpScreen::GetScrollHeight(&mApp, 4));
}

TEST_F(HelpTest, PagesAreClampedAndPageSevenIsThreeRowsTall)
{
    HelpWidget widget(&mApp);
    widget.SetCurPage(0);
    EXPECT_EQ(widget.GetCurPage(), 1);
    widget.SetCurPage(14);
    EXPECT_EQ(widget.GetCurPage(), 13);

    // One row takes an icon's height and one gap. Page 7 has three such rows and page 8 four,
    // while each of page 9's four rows is taller by the style shot extra.
    const int pitch = HELPSCREEN_ICON_SPACING_W + HELPSCREEN_ICON_H;
    EXPECT_EQ(HelpScreen::GetScrollHeight(&mApp, 7), HelpWidget::GetSummaryHeight(&mApp, 7) + 3 * pitch);
    EXPECT_EQ(HelpScreen::GetScrollHeight(&mApp, 8), HelpWidget::GetSummaryHeight(&mApp, 8) + 4 * pitch);
    EXPECT_EQ(HelpScreen::GetScrollHeight(&mApp, 9),
              HelpWidget::GetSummaryHeight(&mApp, 9) + 4 * (pitch + HELPSCREEN_ICON_STYLSHOT_EXTRA_H));
    EXPECT_GT(HelpWidget::GetSummaryHeight(&mApp, 1), FONT_PLAINOUTLINE->GetLineSpacing());
}

TEST_F(HelpTest, PageSevenDrawsTwoIconsFromCelRowsZeroAndTwo)
{
    HelpWidget widget(&mApp);
    widget.SetCurPage(7);
    // Dropping the earlier record leaves just the quads of this one Draw.
    mGL.ClearRecord();
    Graphics g;
    widget.Draw(&g);
    std::vector<std::pair<float, float>> cels;
    for (const Veze::Test::Quad& q : Veze::Test::DrawnQuads(mGL))
    {
        // The fixture's icon sheet is 1440 wide with 12 columns, so one cel is 1440 / 12 = 120
        // wide; texture and width together pick the help icons out of the page's quads.
        if (q.mTexture == mIcons.mTexture && q.mRight - q.mLeft == 120.0f)
            cels.emplace_back(q.mU, q.mV);
    }
    // An assertion that ends the test, because the lines below index both entries.
    ASSERT_EQ(cels.size(), 2u);
    EXPECT_NEAR(cels[0].first, 5.0f / 12.0f, 1e-3f) << "column 5";
    EXPECT_NEAR(cels[0].second, 0.0f, 1e-3f);
    EXPECT_NEAR(cels[1].second, 0.5f, 1e-3f) << "cel row 2";
}

TEST_F(HelpTest, TheGameModePicturesAreComposedIntoImagesOfTheirOwn)
{
    HelpWidget widget(&mApp);
    for (MemoryImage* image : widget.mModeImages)
    {
        // Ends the test before a null image would be dereferenced. The fixture's button is 300 x
        // 200, so each composed image is expected to be 300 x 100.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), mModeButton.GetWidth());
        EXPECT_EQ(image->GetHeight(), mModeButton.GetHeight() / 2);
        EXPECT_EQ(image->mPixelFormat, PixelFormat_RGBA4444);
    }
    widget.SetCurPage(5);
    mGL.ClearRecord();
    Graphics g;
    widget.Draw(&g);
    int modePictures = 0;
    for (const Veze::Test::Quad& q : Veze::Test::DrawnQuads(mGL))
    {
        EXPECT_NE(q.mTexture, mIcons.mTexture) << "no help icon on page 5";
        // The pictures are told by their drawn size alone, so nothing else on page 5 may be drawn
        // at exactly this size.
        if (q.mRight - q.mLeft == float(HELPSCREEN_SCALE_W) &&
            q.mBottom - q.mTop == float(HELPSCREEN_SCALE_H))
            ++modePictures;
    }
    EXPECT_EQ(modePictures, 4);
}

TEST_F(HelpTest, AnEmptyTextTableShowsTheEnglishTexts)
{
    EXPECT_EQ(GetHelpPageTitle(&mApp, 1), L"Controls");
    EXPECT_EQ(GetHelpPageTitle(&mApp, 13), L"Even More Master-Specific Style Shots");
    // Page 0 lies below the range 1 to 13 and gets the general title, whereas a summary out of
    // range, as for page 14 below, is empty.
    EXPECT_EQ(GetHelpPageTitle(&mApp, 0), L"Instructions");
    EXPECT_EQ(GetHelpRowText(&mApp, 1, 3),
              L"Need more control?  Double-tap the screen to enable Gorvel Zoom for precision aiming.");
    EXPECT_EQ(GetHelpRowText(&mApp, 7, 1),
              L"You can save replays and view them later!\nPress the Replays button on the "
              L"main menu to view saved replays.");
    EXPECT_EQ(GetHelpRowText(&mApp, 8, 3),
              L"Left-handed and color blind modes are available in the options menu.  ");
    EXPECT_EQ(GetHelpRowText(&mApp, 7, 2), L"");
    EXPECT_EQ(GetHelpStyleShot(&mApp, 11, 1).mPoints, L"100,000 /   N/A   points");
    EXPECT_EQ(GetHelpStyleShot(&mApp, 13, 3).mName, L"HOT STUFF");
    EXPECT_EQ(HelpWidget::GetSummaryText(&mApp, 9), HelpWidget::GetSummaryText(&mApp, 11));
    EXPECT_EQ(HelpWidget::GetSummaryText(&mApp, 14), L"");
    EXPECT_EQ(GetGameModeLabel(&mApp, 1), L"QUICK PLAY");
}

TEST_F(HelpTest, ATranslationOfOneSharedSummaryChangesOnlyItsPage)
{
    // Entry 685 belongs to page 10 alone: pages 9 and 11 look up entries of their own, so
    // translating one leaves the others as they were.
    mApp.mLocalizedStrings.SetString(685, L"Zehn", true);
    EXPECT_EQ(HelpWidget::GetSummaryText(&mApp, 10), L"Zehn");
    EXPECT_NE(HelpWidget::GetSummaryText(&mApp, 9), L"Zehn");
    EXPECT_NE(HelpWidget::GetSummaryText(&mApp, 11), L"Zehn");
}

} // namespace
} // namespace Veze
