// The widget mover: slides of seven ticks in equal steps, removal at the end of a slide-off, a
// slide-on that takes a leaving widget back, and the mover's step after the widget tree's.
#include "game/kit/WidgetMover.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "tests/game/app/AppFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze
{
namespace
{

// Tells when it is deleted and where it stood at each of its updates.
class Probe : public Widget
{
public:
    // The flag is optional: a null pointer means nobody asks about deletion, so the destructor
    // writes nothing. A flag passed in must outlive the probe.
    explicit Probe(bool* deleted = nullptr) : mDeleted(deleted) {}
    ~Probe() override
    {
        if (mDeleted != nullptr)
            *mDeleted = true;
    }
    void Update() override
    {
        // The base update runs first and the position is noted after it, so the list shows where
        // the widget stood before the mover's step of the same tick.
        Widget::Update();
        mSeenX.push_back(mX);
    }

    bool* mDeleted;
    std::vector<int> mSeenX;
};

class WidgetMoverTest : public Veze::Test::AppFixture
{
protected:
    WidgetMoverTest() { mApp.mWidgetManager->Resize(1024, 768); }

    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            mMover.Update();
    }

    // The order of these two members matters: the mover is given the application's address, so
    // mApp is built first and destroyed last.
    Veze::Test::TestApp mApp{mHome.File("mover-prefs")};
    WidgetMover mMover{&mApp};
};

// After one of seven steps six sevenths of the way remain: 1024 * 6 / 7 is 877 and 768 * 6 / 7 is
// 658, fractions dropped. The sign tells the side the page enters from, and SCROLL_NONE starts at
// its goal.
TEST_F(WidgetMoverTest, ScrollOnEntersInSevenEqualSteps)
{
    const struct
    {
        WidgetScroll mScroll;
        int mFirstX, mFirstY;
    } cases[] = {
        {SCROLL_LEFT, 877, 0}, {SCROLL_RIGHT, -877, 0}, {SCROLL_DOWN, 0, -658},
        {SCROLL_UP, 0, 658},   {SCROLL_NONE, 0, 0},
    };
    for (const auto& c : cases)
    {
        Widget page;
        page.Resize(0, 0, 1024, 768);
        mMover.ScrollOn(&page, c.mScroll);
        EXPECT_EQ(page.mX, 0) << "not moved before the first step";
        Steps(1);
        EXPECT_EQ(page.mX, c.mFirstX) << c.mScroll;
        EXPECT_EQ(page.mY, c.mFirstY) << c.mScroll;
        Steps(6);
        EXPECT_EQ(page.mX, 0) << c.mScroll;
        EXPECT_EQ(page.mY, 0) << c.mScroll;
        EXPECT_EQ(mMover.GetWidgetData(&page, false), nullptr) << "finished";
    }
}

TEST_F(WidgetMoverTest, ScrollOffWithRemovalLeavesUntouchableAndIsDeleted)
{
    bool deleted = false;
    // Allocated with new because the mover deletes it when the slide-off with removal ends.
    auto* widget = new Probe(&deleted);
    widget->Resize(0, 100, 400, 300);
    mApp.mWidgetManager->AddWidget(widget);
    mMover.ScrollOff(widget, SCROLL_UP, true);
    EXPECT_TRUE(mMover.WillRemove(widget));
    EXPECT_EQ(widget->mFlagsMod.mRemoveFlags, WIDGET_UPDATE | WIDGET_ALLOW_MOUSE | WIDGET_ALLOW_FOCUS);
    EXPECT_FALSE(widget->mMouseVisible);
    Steps(6);
    // The way goes from 100 to -300, the widget's own height above the screen. Six of seven steps
    // give 100 - 400 * 6 / 7 = -242.86, kept as -242.
    EXPECT_EQ(widget->mY, -242) << "truncated toward zero";
    EXPECT_FALSE(deleted);
    Steps(1);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mApp.mWidgetManager->mWidgets.empty());
    EXPECT_TRUE(mMover.mMovingWidgets.empty());
}

TEST_F(WidgetMoverTest, ScrollOnDuringAScrollOffKeepsTheWidget)
{
    bool deleted = false;
    Probe widget(&deleted);
    widget.Resize(0, 0, 1024, 768);
    mApp.mWidgetManager->AddWidget(&widget);
    mMover.ScrollOff(&widget, SCROLL_LEFT, true);
    Steps(3);
    const int partWay = widget.mX;
    // Three sevenths of 1024 is 438.86, again cut toward zero.
    EXPECT_EQ(partWay, -438);
    mMover.ScrollOn(&widget, SCROLL_RIGHT);
    EXPECT_FALSE(mMover.WillRemove(&widget));
    EXPECT_EQ(widget.mFlagsMod.mRemoveFlags, 0);
    EXPECT_TRUE(widget.mMouseVisible);
    EXPECT_EQ(mMover.mMovingWidgets.size(), 1u) << "the record is reused";
    Steps(7);
    EXPECT_EQ(widget.mX, partWay) << "it returns to where it stood";
    EXPECT_FALSE(deleted);
    // The widget lives on the stack, so it has to leave the manager before it goes out of scope.
    mApp.mWidgetManager->RemoveWidget(&widget);
}

TEST_F(WidgetMoverTest, RecordsAreFoundDroppedAndCleared)
{
    Widget kept;
    bool deleted = false;
    auto* removed = new Probe(&deleted);
    mApp.mWidgetManager->AddWidget(removed);
    EXPECT_FALSE(mMover.WillRemove(&kept));
    mMover.ScrollOn(&kept, SCROLL_LEFT);
    EXPECT_FALSE(mMover.WillRemove(&kept));
    mMover.ScrollOff(removed, SCROLL_DOWN, true);
    // Only the record of the kept widget is dropped here. Clear then finds the one marked for
    // removal and deletes that widget without waiting for its slide.
    mMover.RemoveWidget(&kept);
    EXPECT_EQ(mMover.GetWidgetData(&kept, false), nullptr);
    mMover.Clear();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mMover.mMovingWidgets.empty());
}

TEST_F(WidgetMoverTest, TheApplicationStepsTheMoverAfterTheWidgetTree)
{
    DaraduvovApp app;
    app.mWidgetManager->Resize(app.mWidth, app.mHeight);
    Probe page;
    page.Resize(0, 0, 1024, 768);
    app.mWidgetManager->AddWidget(&page);
    app.mPendingScrollDir = SCROLL_LEFT;
    app.ScrollOn(&page);
    app.UpdateFrames();
    app.UpdateFrames();
    // The first frame updates the page at 0 and then moves it to 877. The second update sees 877,
    // and the mover goes on to 1024 * 5 / 7 = 731.
    EXPECT_EQ(page.mSeenX, (std::vector<int>{0, 877})) << "each update sees the previous step";
    EXPECT_EQ(page.mX, 731);
    app.Mover().RemoveWidget(&page);
    app.mWidgetManager->RemoveWidget(&page);
}

} // namespace
} // namespace Veze
