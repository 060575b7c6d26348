/*
 * Checks what a single widget does: its colour table, the translation of touches and click counts,
 * layout arithmetic and tab order. Some tests use a bare widget; those about hover and focus
 * attach it to a manager, since that is where the pointer position and the focus live. Probe
 * widgets turn the resulting calls into log lines. Widgets declared after a manager are destroyed
 * before it, so they are removed from it at the end of the test.
 */
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Test::EventLog;
using Test::MakeTouch;
using Test::ProbeWidget;

TEST(WidgetTest, ColourTableGrowsWithOpaqueBlack)
{
    Widget widget;
    // Setting index 5 in an empty table makes six entries, and the five skipped ones are filled
    // with opaque black.
    widget.SetColor(5, Color(1, 2, 3));
    ASSERT_EQ(widget.mColors.size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(widget.GetColor(i) != Color(0, 0, 0, 255)) << i;
    EXPECT_EQ(widget.GetColor(5).mBlue, 3);
    // Reading beyond the table does not grow it: the caller's fallback is returned, or black when
    // none is given.
    EXPECT_FALSE(widget.GetColor(9) != Color::Black);
    EXPECT_EQ(widget.GetColor(9, Color(7, 7, 7)).mRed, 7);
    widget.SetColor(-1, Color::White);
    EXPECT_EQ(widget.mColors.size(), 6u) << "a negative index names no entry";

    const int rows[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // The rows replace the whole table, so it shrinks from six entries to two.
    widget.SetColors(rows, 2);
    ASSERT_EQ(widget.mColors.size(), 2u);
    EXPECT_EQ(widget.GetColor(1).mAlpha, 8);
}

TEST(WidgetTest, ClickCountsMapToButtons)
{
    // Counts 1 and 2 are clicks of button 0. A count of 3 becomes one click of button 2, and a
    // negative count becomes button 1 with its sign removed.
    const struct
    {
        int clickCount;
        const char* down;
    } cases[] = {
        {1, "W Down 4,5 b0 c1"}, {2, "W Down 4,5 b0 c2"}, {3, "W Down 4,5 b2 c1"}, {-2, "W Down 4,5 b1 c2"}};
    for (const auto& c : cases)
    {
        EventLog log;
        ProbeWidget widget(&log, "W");
        widget.MouseDown(4, 5, c.clickCount);
        widget.MouseUp(4, 5, c.clickCount);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], c.down);
        // Cutting 4 characters from the up entry and 6 from the down entry removes the differing
        // names of the events, so the coordinates, button and count can be compared.
        EXPECT_EQ(log[1].substr(4), std::string(c.down).substr(6)) << c.clickCount;
    }
}

TEST(WidgetTest, DefaultTouchHooksTruncateToMouseCalls)
{
    EventLog log;
    ProbeWidget widget(&log, "W");
    // The conversion drops the fraction toward zero, so -0.5 becomes 0; rounding down would give
    // -1.
    _Touch touch = MakeTouch(10.9f, -0.5f);
    widget.TouchBegan(&touch);
    widget.TouchMoved(&touch);
    widget.TouchEnded(&touch);
    EXPECT_EQ(log, (EventLog{"W Down 10,0 b0 c1", "W Drag 10,0", "W Up 10,0 b0 c1"}));
}

TEST(WidgetTest, LayoutRules)
{
    Widget parent;
    // The parent's origin is far from zero, so a layout that wrongly added it would show up:
    // centring a width of 200 gives (1024 - 200) / 2 = 412.
    parent.Resize(300, 400, 1024, 768);
    Widget sibling;
    sibling.Resize(50, 60, 100, 40);
    // Each case starts from the rectangle (37, 5, 30, 20), and fields that no flag touches keep
    // those values. Below the sibling means 60 + 40 + 10 = 110. Stretching to its bottom means 100
    // - 5 + 1 = 96. In the last case the vertical padding is added to the centred position: 374 +
    // 8 = 382.
    const struct
    {
        int flags;
        Widget* other;
        int padX, padY, padW, padH;
        TRect<int> expected;
    } cases[] = {
        {LAYOUT_SET_WIDTH | LAYOUT_CENTER_H, &parent, 0, 0, 200, 0, {412, 5, 200, 20}},
        {LAYOUT_BELOW | LAYOUT_ALIGN_LEFT, &sibling, 0, 10, 0, 0, {50, 110, 30, 20}},
        {0x4 | 0x8, &sibling, 0, 0, 0, 0, {37, 5, 30, 20}},
        {LAYOUT_SAME_WIDTH | LAYOUT_RIGHT_OF | LAYOUT_ALIGN_BOTTOM, &sibling, 2, 0, 5, 0, {152, 80, 105, 20}},
        {LAYOUT_LEFT_OF | LAYOUT_ABOVE, &sibling, -1, -1, 0, 0, {19, 39, 30, 20}},
        {LAYOUT_ALIGN_RIGHT | LAYOUT_STRETCH_TO_BOTTOM, &sibling, 0, 0, 0, 1, {120, 5, 30, 96}},
        {LAYOUT_SET_X | LAYOUT_SET_Y | LAYOUT_STRETCH_TO_RIGHT | LAYOUT_CENTER_V,
         &parent,
         7,
         8,
         0,
         0,
         {7, 382, 1017, 20}},
    };
    for (const auto& c : cases)
    {
        Widget widget;
        parent.AddWidget(&widget);
        widget.Resize(37, 5, 30, 20);
        widget.Layout(c.flags, c.other, c.padX, c.padY, c.padW, c.padH);
        EXPECT_EQ(widget.mX, c.expected.mX) << c.flags;
        EXPECT_EQ(widget.mY, c.expected.mY) << c.flags;
        EXPECT_EQ(widget.mWidth, c.expected.mWidth) << c.flags;
        EXPECT_EQ(widget.mHeight, c.expected.mHeight) << c.flags;
        // The widget lives for one round of the loop, so the parent must drop it before it is
        // destroyed.
        parent.RemoveWidget(&widget);
    }
}

TEST(WidgetTest, DigitCounts)
{
    Widget widget;
    // A negative number counts as one digit, and the largest int has ten.
    const int cases[][2] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {-5, 1}, {2147483647, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(widget.GetNumDigits(c[0]), c[1]) << c[0];
}

TEST(WidgetTest, StateChangesReachTheManagerOnlyWhenSomethingChanges)
{
    EventLog log;
    WidgetManager manager(nullptr);
    manager.Resize(1024, 768);
    ProbeWidget widget(&log, "W", 0, 0, 100, 100);
    manager.AddWidget(&widget);
    _Touch touch = MakeTouch(50, 50);
    manager.TouchMoved(&touch); // the pointer is in from now on
    manager.MousePosition(50, 50);
    log.clear();
    // These three calls set what is already set, so the manager must not recompute the hover and
    // nothing is logged.
    widget.Resize(0, 0, 100, 100);
    widget.SetVisible(true);
    widget.SetDisabled(false);
    EXPECT_EQ(log, EventLog{});
    widget.Resize(200, 0, 100, 100);
    EXPECT_EQ(log, (EventLog{"W Leave"})) << "the pointer is no longer over it";
    widget.Move(0, 0);
    EXPECT_EQ(log, (EventLog{"W Leave", "W Enter", "W Move 50,50"}));
    // Disabling takes the hover away although the pointer has not moved, and enabling gives it
    // back with a fresh enter and move.
    widget.SetDisabled(true);
    widget.SetDisabled(false);
    EXPECT_EQ(log, (EventLog{"W Leave", "W Enter", "W Move 50,50", "W Leave", "W Enter", "W Move 50,50"}));
    manager.RemoveWidget(&widget);
}

TEST(WidgetTest, TabMovesTheFocusForward)
{
    EventLog log;
    WidgetManager manager(nullptr);
    ProbeWidget first(&log, "A");
    ProbeWidget second(&log, "B");
    manager.AddWidget(&first);
    manager.AddWidget(&second);
    first.mTabNext = &second;
    first.KeyDown(KEYCODE_TAB);
    EXPECT_EQ(manager.mFocusWidget, &second);
    second.KeyDown(KEYCODE_TAB);
    EXPECT_EQ(manager.mFocusWidget, &second) << "no target: nothing";
    manager.RemoveWidget(&first);
    manager.RemoveWidget(&second);
}

} // namespace
} // namespace Veze
