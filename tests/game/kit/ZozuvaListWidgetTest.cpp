// The game's list: adding, sorting and reading rows, chained columns, touches and the listener,
// which rows are drawn where and in which colours, and the factory's look.
#include "game/kit/ZozuvaListWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaCommon.h"
#include "tests/framework/graphics/FontFixture.h"
#include "tests/game/kit/UiKitFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

namespace VT = Veze::Test;

// Writes each callback as text into a single log, so a test checks the order across the different
// callbacks as well as their arguments. A hilite entry reads "hilite id old->new", with -1 for no
// row.
class ListLog : public ListListener
{
public:
    void ListClicked(int id, int index, int clickCount) override
    {
        mLog.push_back("clicked " + std::to_string(id) + " " + std::to_string(index) + " " +
                       std::to_string(clickCount));
    }
    void ListClosed(int id) override { mLog.push_back("closed " + std::to_string(id)); }
    void ListHiliteChanged(int id, int oldIndex, int newIndex) override
    {
        mLog.push_back("hilite " + std::to_string(id) + " " + std::to_string(oldIndex) + "->" +
                       std::to_string(newIndex));
    }
    std::vector<std::string> mLog;
};

// Reads the rows through GetStringAt, as a caller would, and narrows each character, so it suits
// plain ASCII rows only.
std::vector<std::string> Lines(ZozuvaListWidget& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetLineCount(); ++i)
    {
        // The copy is named so that begin and end below belong to the same string.
        const VezeString line = list.GetStringAt(i);
        lines.emplace_back(line.begin(), line.end());
    }
    return lines;
}

class ZozuvaListWidgetTest : public VT::RecordingFixture
{
protected:
    ZozuvaListWidgetTest()
    {
        // Each text drawn with the font is noted as "text x,y #red", where y is the baseline and
        // the last number is the red part of the colour.
        mFont.mDraws = &mDraws;
        // At 30 by 30 the frame image splits into nine parts of 10 pixels; texture 9 marks its
        // quads in the record.
        VT::ShapeImage(mGroupRect, 30, 30, 9);
        IMAGE_DLG_GROUPRECT = &mGroupRect;
    }
    // The global must not outlive mGroupRect, which dies with the fixture.
    ~ZozuvaListWidgetTest() override { IMAGE_DLG_GROUPRECT = nullptr; }

    void Fill(ZozuvaListWidget& list, std::initializer_list<const wchar_t*> lines)
    {
        for (const wchar_t* line : lines)
            list.AddLine(line, false);
    }

    VT::FakeFont mFont{16, 20};
    std::vector<std::string> mDraws;
    Image mGroupRect;
    ListLog mListener;
    // Holds pointers to mFont and mListener, so it is declared after them: it is built last and
    // destroyed first.
    ZozuvaListWidget mList{7, &mFont, &mListener};
};

TEST_F(ZozuvaListWidgetTest, SortedLinesGoAfterEqualOnesAndUnsortedOnesAtTheEnd)
{
    Fill(mList, {L"b", L"d"});
    // The insertion point is before the first greater row. From b, d the calls give b c d, then b
    // c d d, a b c d d and a b bb c d d; the unsorted a then lands at index 6 whatever its text.
    EXPECT_EQ(mList.AddLine(L"c", true), 1);
    EXPECT_EQ(mList.AddLine(L"d", true), 3);
    EXPECT_EQ(mList.AddLine(L"a", true), 0);
    EXPECT_EQ(mList.AddLine(L"bb", true), 2) << "a prefix sorts first";
    EXPECT_EQ(mList.AddLine(L"a", false), 6);
    EXPECT_EQ(Lines(mList), (std::vector<std::string>{"a", "b", "bb", "c", "d", "d", "a"}));

    // Here no row is greater than the new d, so the search runs off the end and the row is
    // appended.
    ZozuvaListWidget fresh(1, &mFont, nullptr);
    Fill(fresh, {L"b", L"d"});
    EXPECT_EQ(fresh.AddLine(L"d", true), 2) << "after the existing d";
}

TEST_F(ZozuvaListWidgetTest, ChainedColumnsStayInStepAndTakeTheFirstColumnsColour)
{
    ZozuvaListWidget second(8, &mFont, nullptr);
    // A chain needs both links, since calls on either column reach the other: rows added to the
    // parent appear in the child and the reverse.
    mList.mChildList = &second;
    second.mParentList = &mList;
    mList.SetColor(ZozuvaListWidget::COLOR_TEXT, Color(1, 2, 3));
    Fill(mList, {L"x", L"y"});
    // The row starts in the second column, so this time the first column gets the "-" filler, in
    // the second column's text colour.
    EXPECT_EQ(second.AddLine(L"q", false), 2);
    EXPECT_EQ(Lines(mList), (std::vector<std::string>{"x", "y", "-"}));
    EXPECT_EQ(Lines(second), (std::vector<std::string>{"-", "-", "q"}));
    EXPECT_EQ(second.mLineColors[0].mRed, 1);
    EXPECT_EQ(mList.mLineColors[2].mRed, 0) << "the second column's colour 2";

    second.SetLine(0, L"p");
    // The row is looked up by its text in the first column, but the colour goes to the whole row,
    // hence the red of 9 in the second column below.
    mList.SetColor(L"y", Color(9, 9, 9));
    second.SetSelect(1);
    mList.RemoveLine(2);
    EXPECT_EQ(Lines(second), (std::vector<std::string>{"p", "-"}));
    EXPECT_EQ(second.mLineColors[1].mRed, 9);
    EXPECT_EQ(mList.mSelectIdx, 1);
    mList.ScrollPosition(0, 1.5);
    EXPECT_EQ(second.mPosition, 1.5);
    mList.RemoveAll();
    EXPECT_EQ(second.GetLineCount(), 0);
    EXPECT_EQ(second.mSelectIdx, -1);
    EXPECT_EQ(second.mPosition, 1.5) << "RemoveAll keeps the position";
}

TEST_F(ZozuvaListWidgetTest, RowsOutOfRangeAndUnevenChainsChangeNothing)
{
    Fill(mList, {L"a", L"b"});
    // Index 2 is one past the end and -1 is just before the start; both read as an empty string.
    EXPECT_EQ(mList.GetStringAt(2), L"");
    EXPECT_EQ(mList.GetStringAt(-1), L"");
    mList.SetLine(5, L"z");
    mList.SetLineColor(-1, Color(1, 1, 1));
    mList.SetColor(L"missing", Color(1, 1, 1));
    mList.RemoveLine(-1);
    mList.RemoveLine(2);
    EXPECT_EQ(Lines(mList), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(mList.mLineColors.size(), 2u);

    ZozuvaListWidget uneven(8, &mFont, nullptr);
    // The row goes in before the columns are linked; once linked, adding would give both columns a
    // row and they could not be brought out of step this way.
    uneven.AddLine(L"only", false);
    mList.mChildList = &uneven;
    uneven.mParentList = &mList;
    EXPECT_EQ(mList.AddLine(L"c", false), -1);
    // A descending sort would turn a, b into b, a, so the unchanged order below shows that the
    // sort was refused.
    mList.Sort(false);
    mList.RemoveLine(0);
    mList.SetLineColor(1, Color(1, 1, 1));
    EXPECT_EQ(Lines(mList), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Lines(uneven), (std::vector<std::string>{"only"}));
}

TEST_F(ZozuvaListWidgetTest, SortKeysPadToTheKeyWidthAndJoinTheColumns)
{
    Fill(mList, {L"7", L"1234", L"12"});
    // Short keys are padded with zeros on the left so that numbers sort by value: 007, 012, 1234.
    // As plain text they would come out as 12, 1234, 7.
    mList.mMinKeyWidth = 3;
    EXPECT_EQ(mList.GetSortKey(0), L"007");
    EXPECT_EQ(mList.GetSortKey(1), L"1234");
    mList.Sort(true);
    EXPECT_EQ(Lines(mList), (std::vector<std::string>{"7", "12", "1234"}));

    ZozuvaListWidget second(8, &mFont, nullptr);
    mList.mChildList = &second;
    second.mParentList = &mList;
    // Written directly, because AddLine on a linked column would also add rows to the first one.
    // The colours are resized to keep one for each row.
    second.mLines = {L"x", L"y", L"z"};
    second.mLineColors.resize(3);
    EXPECT_EQ(mList.GetSortKey(0), L"007x");
    // Puts the child's key in front of the parent's own. Only the 7 is padded, since the minimum
    // width is set on the first column alone.
    mList.mSortFromChild = true;
    EXPECT_EQ(mList.GetSortKey(0), L"x007");
}

TEST_F(ZozuvaListWidgetTest, SortingIsStableKeepsTheRowNumbersAndMovesTheColours)
{
    // A row takes the text colour in force when it is added, so the reds 1, 2 and 3 tag the rows
    // and tell the two b rows apart after sorting.
    mList.SetColor(ZozuvaListWidget::COLOR_TEXT, Color(1, 0, 0));
    mList.AddLine(L"b", false);
    mList.SetColor(ZozuvaListWidget::COLOR_TEXT, Color(2, 0, 0));
    mList.AddLine(L"a", false);
    mList.SetColor(ZozuvaListWidget::COLOR_TEXT, Color(3, 0, 0));
    mList.AddLine(L"b", false);
    mList.SetSelect(0);
    mList.Sort(true);
    EXPECT_EQ(Lines(mList), (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(mList.mLineColors[1].mRed, 1) << "the first b stays first";
    EXPECT_EQ(mList.mLineColors[2].mRed, 3);
    // The selection is a row number and does not follow the text: it was set on a b and now stands
    // on the a.
    EXPECT_EQ(mList.mSelectIdx, 0);
    mList.Sort(false);
    EXPECT_EQ(Lines(mList), (std::vector<std::string>{"b", "b", "a"}));
    // Descending order is not the ascending result read backwards; that would put the b with red 3
    // first.
    EXPECT_EQ(mList.mLineColors[0].mRed, 1);
}

TEST_F(ZozuvaListWidgetTest, PageSizeAndOptimalSize)
{
    struct Case
    {
        int height;
        double page;
    };
    // The page is (height - 8) / 20 rows, with 4 pixels of margin above and below and never less
    // than one row. Height 29 gives 21 / 20, while height 10 would give 0.1 and is raised to 1.
    for (const Case& c : {Case{28, 1.0}, Case{10, 1.0}, Case{29, 21.0 / 20.0}, Case{108, 5.0}})
    {
        mList.Resize(0, 0, 100, c.height);
        EXPECT_DOUBLE_EQ(mList.mPageSize, c.page) << c.height;
    }
    EXPECT_EQ(mList.GetOptimalWidth(), 16);
    EXPECT_EQ(mList.GetOptimalHeight(), 8);
    Fill(mList, {L"abc", L"abcdef"});
    // The longest row counts: 6 characters of 10 pixels plus 16 make 76. The height is 2 rows of
    // 20 plus the two margins of 4.
    EXPECT_EQ(mList.GetOptimalWidth(), 76);
    EXPECT_EQ(mList.GetOptimalHeight(), 48);
}

TEST_F(ZozuvaListWidgetTest, TouchesHiliteTheRowUnderTheFingerAndReportEveryClick)
{
    Fill(mList, {L"a", L"b", L"c", L"d"});
    mList.Resize(0, 0, 100, 88);
    mList.MouseDown(50, 30, 1);
    // The row is (y - 4) / 20 plus the position: 30 gives 1.3 and 43 gives 1.95, both row 1. The
    // hilite is therefore reported once, but the click twice.
    mList.MouseDown(50, 43, 2);
    EXPECT_EQ(mListener.mLog, (std::vector<std::string>{"hilite 7 -1->1", "clicked 7 1 1", "clicked 7 1 2"}));
    mListener.mLog.clear();
    mList.MouseDown(50, 1, 1);
    EXPECT_EQ(mList.mHiliteIdx, 0) << "the top margin belongs to the first row at position 0";
    // The position is added before the cut to a whole row. At y = 1 the offset is -0.15: position
    // 0 gives -0.15, cut to 0, while position 2 gives 1.85, cut to 1.
    mList.ScrollPosition(0, 2.0);
    mList.MouseDown(50, 1, 1);
    EXPECT_EQ(mList.mHiliteIdx, 1) << "and to the row above at a whole position";
    // 76 / 20 + 2 = 5.8 is row 5 of a list of four. The hilite is dropped and no click is
    // reported, and MouseLeave then has nothing left to change.
    mList.MouseDown(50, 80, 1);
    EXPECT_EQ(mList.mHiliteIdx, -1) << "past the last line";
    mList.MouseLeave();
    EXPECT_EQ(mListener.mLog, (std::vector<std::string>{"hilite 7 1->0", "clicked 7 0 1", "hilite 7 0->1",
                                                        "clicked 7 1 1", "hilite 7 1->-1"}));

    ZozuvaListWidget empty(3, &mFont, &mListener);
    mListener.mLog.clear();
    // The hilite was already -1 and stays so, which is why not even a change is logged.
    empty.MouseDown(10, 10, 1);
    EXPECT_TRUE(mListener.mLog.empty());
}

TEST_F(ZozuvaListWidgetTest, ATouchHilitesEveryColumnAndLeavingTheTreeClosesTheList)
{
    ListLog secondLog;
    ZozuvaListWidget second(8, &mFont, &secondLog);
    mList.mChildList = &second;
    second.mParentList = &mList;
    Fill(second, {L"a", L"b"});
    // The touch lands on the second column. Both columns report the hilite to their own listeners,
    // but only the touched one reports a click.
    second.MouseDown(0, 30, 1);
    EXPECT_EQ(mListener.mLog, (std::vector<std::string>{"hilite 7 -1->1"}));
    EXPECT_EQ(secondLog.mLog, (std::vector<std::string>{"hilite 8 -1->1", "clicked 8 1 1"}));

    VT::TempDir dir("list");
    VT::KitApp app(dir.File("prefs"));
    app.mWidgetManager->AddWidget(&mList);
    app.mWidgetManager->RemoveWidget(&mList);
    EXPECT_EQ(mListener.mLog.back(), "closed 7");
}

TEST_F(ZozuvaListWidgetTest, ReorderingKeepsEachColumnInFrontOfTheOneToItsLeft)
{
    Widget other;
    ZozuvaListWidget second(8, &mFont, nullptr);
    ZozuvaListWidget third(9, &mFont, nullptr);
    mList.mChildList = &second;
    second.mParentList = &mList;
    second.mChildList = &third;
    third.mParentList = &second;
    Widget page;
    for (Widget* w :
         {static_cast<Widget*>(&mList), static_cast<Widget*>(&second), static_cast<Widget*>(&third), &other})
        page.AddWidget(w);
    // The last widget in the list is the front one. Moving the first column alone would leave it
    // in front of its children, so each child is moved after its parent and the order among the
    // columns survives.
    page.BringToFront(&mList);
    EXPECT_EQ(std::vector<Widget*>(page.mWidgets.begin(), page.mWidgets.end()),
              (std::vector<Widget*>{&other, &mList, &second, &third}));
    // The widgets belong to the test, so they are unlinked while all of them are still alive.
    page.RemoveAllWidgets(false, false);
}

TEST_F(ZozuvaListWidgetTest, OnlyTheVisibleRowsAreDrawnAtTheirFractionalPlaces)
{
    for (const wchar_t* line : {L"r0", L"r1", L"r2", L"r3", L"r4", L"r5", L"r6", L"r7"})
        mList.AddLine(line, false);
    mList.Resize(0, 0, 100, 48);
    // Half of row 2 is scrolled away: its top is at 4 - 0.5 * 20 = -6 and its baseline at -6 + 16
    // = 10. The top of row 5 is at 54, past the height of 48.
    mList.ScrollPosition(0, 2.5);
    Graphics g;
    mList.Draw(&g);
    // Rows 2 to 5 are visited (the page of 2 rows and one more); row 5 lies below the clip. The
    // baseline is the row top plus the ascent.
    EXPECT_EQ(mDraws, (std::vector<std::string>{"r2 4,10 #0", "r3 4,30 #0", "r4 4,50 #0"}));
    const auto quads = VT::DrawnQuads(mGL);
    ASSERT_EQ(quads.size(), 5u) << "the background and the four sides of the outline";
    // This side of the outline is the bottom one: it starts on the last pixel row of the 48 and
    // reaches the full width.
    EXPECT_EQ(quads[2].mTop, 47.0f);
    EXPECT_EQ(quads[2].mRight, 100.0f);
}

TEST_F(ZozuvaListWidgetTest, TextColoursFollowHiliteSelectionAndJustification)
{
    Fill(mList, {L"aa", L"bb", L"cc"});
    mList.mItemHeight = 30;
    mList.mDrawOutline = false;
    mList.Resize(0, 0, 100, 200);
    // Red 77 marks the row's own colour, which only a row that is neither hilited nor selected
    // should show here.
    mList.SetLineColor(2, Color(77, 0, 0));
    mList.SetSelect(1);
    mList.mHiliteIdx = 0;
    mList.mJustify = ZozuvaListWidget::JUSTIFY_CENTER;
    Graphics g;
    mList.Draw(&g);
    // Rows 30 high with the 20-pixel font centred in them: 5 pixels down.
    EXPECT_EQ(mDraws, (std::vector<std::string>{"aa 40,25 #0", "bb 40,55 #255", "cc 40,85 #77"}));

    mDraws.clear();
    mList.mHiliteIdx = 1;
    // Aligned right, the text ends 4 pixels before the edge: 100 - 4 - 20 = 76. Centred above, it
    // started at (100 - 20) / 2 = 40.
    mList.mJustify = 2;
    mList.mColors.resize(5);
    mList.Draw(&g);
    EXPECT_EQ(mDraws, (std::vector<std::string>{"aa 76,25 #0", "bb 76,55 #0", "cc 76,85 #77"}))
        << "the hilite colour wins over the selection's; five colours leave the selection its line colour";
}

TEST_F(ZozuvaListWidgetTest, TheSelectedRowSitsOnTheTintedFrame)
{
    Fill(mList, {L"aa", L"bb"});
    // Without the outline the record holds just the background and the frame, so quads can be
    // counted and picked by index.
    mList.mDrawOutline = false;
    mList.Resize(0, 0, 120, 100);
    mList.SetSelect(1);
    Graphics g;
    g.Translate(10, 20);
    mList.Draw(&g);
    const auto quads = VT::DrawnQuads(mGL);
    // The clear background, then the nine parts of the frame tinted (0, 0, 128).
    ASSERT_EQ(quads.size(), 10u);
    EXPECT_EQ(quads[1].mColour, 0xFF800000u);
    EXPECT_EQ(quads[1].mTexture, 9u);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    // Starts at 1 to leave out the background, which would stretch the bounds to the whole list.
    for (size_t i = 1; i < quads.size(); ++i)
    {
        left = std::min(left, quads[i].mLeft);
        top = std::min(top, quads[i].mTop);
        right = std::max(right, quads[i].mRight);
        bottom = std::max(bottom, quads[i].mBottom);
    }
    // Row 1 starts at 4 + 20 = 24, moved by 20 to 44, and is 20 high. The frame spans the full 120
    // pixels of the list, without the side margins of the text.
    EXPECT_EQ((std::vector<float>{left, top, right, bottom}), (std::vector<float>{10, 44, 130, 64}));

    mGL.ClearRecord();
    mList.SetSelect(-1);
    mList.mHiliteIdx = 0;
    mList.Draw(&g);
    EXPECT_EQ(VT::DrawnQuads(mGL).size(), 1u) << "a hilited row has no frame unless asked";
    mGL.ClearRecord();
    mList.mDrawHiliteBox = true;
    mList.Draw(&g);
    EXPECT_EQ(VT::DrawnQuads(mGL).size(), 10u);
}

TEST_F(ZozuvaListWidgetTest, TheFactoryGivesTheGamesLook)
{
    VT::FakeFont font(10, 14);
    FONT_OVERLOAD12OUTLINE = &font;
    std::unique_ptr<ZozuvaListWidget> list(MakeListWidget(4, &mListener));
    // The font global is needed only while the list is made; the list keeps the pointer, and the
    // font is declared first so that it outlives the list.
    FONT_OVERLOAD12OUTLINE = nullptr;
    EXPECT_EQ(list->mFont, &font);
    EXPECT_EQ(list->mId, 4);
    EXPECT_FALSE(list->mDrawOutline);
    EXPECT_EQ(list->mItemHeight, DIALOG_LIST_ITEM_HEIGHT);
    // Packed as alpha, blue, green, red from the top byte down, so 0xFF000080 is an opaque red of
    // 128. The casts are needed because these values do not fit a signed int and would not compile
    // in a braced list.
    const std::vector<int> expected = {0x00000000,      int(0xFF000080), int(0xFF50FFFF),
                                       int(0xFFFFFFFF), int(0xFFF44300), int(0xFFFFFFFF)};
    std::vector<int> colours;
    for (const Color& c : list->mColors)
        colours.push_back(c.mAlpha << 24 | c.mBlue << 16 | c.mGreen << 8 | c.mRed);
    EXPECT_EQ(colours, expected);
}

} // namespace
} // namespace Veze
