/*
 * Checks how a tree of widgets is ordered, updated, drawn, hit-tested and given touches, focus and
 * modal layers by its manager. Probes write the calls they receive into one log, so a test sets up
 * the tree, clears the log, triggers one step and compares the exact sequence. Children are kept
 * from back to front: updating and drawing follow that order and hit tests go against it. Modal
 * layers form a stack that limits input behind the top layer and remembers the focus to restore.
 */
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Veze
{
namespace
{

using Test::EventLog;
using Test::MakeTouch;
using Test::ProbeWidget;

class WidgetTreeTest : public testing::Test
{
protected:
    WidgetTreeTest() { mManager.Resize(1024, 768); }

    // The fixture owns the probe, and the tree merely refers to it. A probe therefore stays valid
    // after it is removed from the tree, and its address does not change when mOwned grows.
    ProbeWidget* Make(const std::string& name, int x = 0, int y = 0, int w = 100, int h = 100)
    {
        mOwned.push_back(std::make_unique<ProbeWidget>(&mLog, name, x, y, w, h));
        return mOwned.back().get();
    }

    // The cast is valid as long as the container holds nothing but probes.
    std::vector<std::string> Order(WidgetContainer& container)
    {
        std::vector<std::string> names;
        for (Widget* w : container.mWidgets)
            names.push_back(static_cast<ProbeWidget*>(w)->mName);
        return names;
    }

    // Keeps the entries that end in the given text, so "Focus" finds both gained and lost focus.
    // The size check comes first because the unsigned subtraction would wrap for shorter entries.
    EventLog Only(const std::string& suffix)
    {
        EventLog out;
        for (const std::string& e : mLog)
            if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }

    WidgetManager mManager{nullptr};
    EventLog mLog;
    std::vector<std::unique_ptr<ProbeWidget>> mOwned;
};

TEST_F(WidgetTreeTest, ZOrderKeysAndReorderingRequests)
{
    ProbeWidget* w1 = Make("W1");
    ProbeWidget* w2 = Make("W2");
    ProbeWidget* w3 = Make("W3");
    for (Widget* w : {w1, w2, w3})
        mManager.AddWidget(w);
    EXPECT_EQ(Order(mManager), (std::vector<std::string>{"W1", "W2", "W3"}));
    // The widget is placed directly next to the other one, not at the far end: here W3 lands just
    // before W1.
    mManager.PutBehind(w3, w1);
    EXPECT_EQ(Order(mManager), (std::vector<std::string>{"W3", "W1", "W2"}));
    mManager.PutInfront(w1, w2);
    EXPECT_EQ(Order(mManager), (std::vector<std::string>{"W3", "W2", "W1"}));
    ProbeWidget* stranger = Make("S");
    mManager.PutBehind(w3, stranger);
    EXPECT_EQ(Order(mManager), (std::vector<std::string>{"W2", "W1", "W3"}))
        << "other not a child: to the front";

    WidgetManager second(nullptr);
    ProbeWidget* top = Make("Top");
    // The key is set before the widget is added, because insertion sorts by it: Top is added first
    // and still ends up last.
    top->mZOrder = 1;
    ProbeWidget* a = Make("A");
    ProbeWidget* b = Make("B");
    for (Widget* w : {static_cast<Widget*>(top), static_cast<Widget*>(a), static_cast<Widget*>(b)})
        second.AddWidget(w);
    EXPECT_EQ(Order(second), (std::vector<std::string>{"A", "B", "Top"}));
    // Moving to the front or back stays among widgets with the same key, so A passes B but not
    // Top, and Top cannot go behind them.
    second.BringToFront(a);
    EXPECT_EQ(Order(second), (std::vector<std::string>{"B", "A", "Top"}));
    second.BringToBack(top);
    EXPECT_EQ(Order(second), (std::vector<std::string>{"B", "A", "Top"}));
}

TEST_F(WidgetTreeTest, DrawsBackToFrontAndHitTestsFrontToBack)
{
    ProbeWidget* w1 = Make("W1");
    ProbeWidget* w2 = Make("W2");
    ProbeWidget* w3 = Make("W3");
    for (Widget* w : {w1, w2, w3})
        mManager.AddWidget(w);
    mLog.clear();
    EXPECT_TRUE(mManager.DrawScreen());
    EXPECT_EQ(mLog, (EventLog{"W1 Draw", "W2 Draw", "W3 Draw"}));
    EXPECT_EQ(mManager.GetWidgetAt(50, 50), w3);
    w3->mMouseVisible = false;
    EXPECT_EQ(mManager.GetWidgetAt(50, 50), w2) << "a mouse-invisible widget lets the touch through";
    w2->mVisible = false;
    EXPECT_EQ(mManager.GetWidgetAt(50, 50), w1);
    w1->SetDisabled(true);
    EXPECT_EQ(mManager.GetWidgetAt(50, 50), nullptr) << "a disabled widget swallows the touch";
    // The search that ignores the disabled state still finds W1, so the null above comes from its
    // being disabled and not from an empty spot.
    EXPECT_EQ(mManager.GetAnyWidgetAt(50, 50), w1);
}

TEST_F(WidgetTreeTest, ChildrenBeatParentsAndSubtreesWithoutTouchesAreSkipped)
{
    ProbeWidget* parent = Make("P", 100, 100, 200, 200);
    ProbeWidget* child = Make("C", 10, 20, 50, 50);
    parent->AddWidget(child);
    mManager.AddWidget(parent);
    int x = 0;
    int y = 0;
    // The returned coordinates are relative to the widget that was hit: 115 - 100 - 10 = 5 and 125
    // - 100 - 20 = 5.
    EXPECT_EQ(mManager.GetWidgetAt(115, 125, &x, &y), child);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(child->GetAbsPos().mX, 110);
    EXPECT_EQ(mManager.GetWidgetAt(250, 250), parent);
    // Taking the mouse flag from the parent blocks its whole subtree, so the child is no longer
    // found either.
    parent->mFlagsMod.mRemoveFlags = WIDGET_ALLOW_MOUSE;
    EXPECT_EQ(mManager.GetWidgetAt(115, 125), nullptr);
    EXPECT_TRUE(mManager.IsBelow(parent, child));
    // A widget counts as below itself, which callers have to allow for when they use this for
    // range tests.
    EXPECT_TRUE(mManager.IsBelow(child, child));
    EXPECT_FALSE(mManager.IsBelow(child, parent));
}

TEST_F(WidgetTreeTest, TheUpdatePassSurvivesRemovalAndReorderingFromInside)
{
    ProbeWidget* w1 = Make("W1");
    ProbeWidget* w2 = Make("W2");
    ProbeWidget* w3 = Make("W3");
    for (Widget* w : {w1, w2, w3})
        mManager.AddWidget(w);
    // The callbacks change the list while the manager is walking it. Removing W1 must not make the
    // pass skip W2, and moving W2 to the end must not update it twice.
    w1->mOnUpdate = [&] { mManager.RemoveWidget(w1); };
    w2->mOnUpdate = [&] { mManager.BringToFront(w2); };
    mLog.clear();
    mManager.UpdateFrame();
    EXPECT_EQ(mLog, (EventLog{"W1 Update", "W2 Update", "W3 Update"}));
    EXPECT_EQ(Order(mManager), (std::vector<std::string>{"W3", "W2"}));
    // Without the callback the second pass shows the plain order that the first one left behind.
    w2->mOnUpdate = nullptr;
    mLog.clear();
    mManager.UpdateFrame();
    EXPECT_EQ(mLog, (EventLog{"W3 Update", "W2 Update"}));
}

TEST_F(WidgetTreeTest, AParentThatLeavesTheManagerInItsUpdateSkipsItsChildren)
{
    ProbeWidget* parent = Make("P");
    ProbeWidget* child = Make("C");
    ProbeWidget* next = Make("N");
    parent->AddWidget(child);
    mManager.AddWidget(parent);
    mManager.AddWidget(next);
    // A parent is updated before its children. Once it has left the manager the pass must not go
    // down into it, but it has to continue with the next sibling.
    parent->mOnUpdate = [&] { mManager.RemoveWidget(parent); };
    mLog.clear();
    mManager.UpdateFrame();
    EXPECT_EQ(mLog, (EventLog{"P Update", "N Update"}));
}

TEST_F(WidgetTreeTest, WidgetsBehindTheBaseModalWidgetUpdateAndDrawButGetNoTouches)
{
    ProbeWidget* back = Make("Back");
    ProbeWidget* dialog = Make("Dialog", 500, 500);
    mManager.AddWidget(back);
    mManager.AddWidget(dialog);
    mManager.AddBaseModal(dialog);
    ProbeWidget* front = Make("Front", 0, 0, 50, 50);
    mManager.AddWidget(front);
    mLog.clear();
    mManager.UpdateFrame();
    mManager.DrawScreen();
    EXPECT_EQ(mLog, (EventLog{"Back Update", "Dialog Update", "Front Update", "Back Draw", "Dialog Draw",
                              "Front Draw"}));
    // At (70, 70) there is just Back, which lies behind the modal dialog, so the hit test finds
    // nothing.
    EXPECT_EQ(mManager.GetWidgetAt(70, 70), nullptr);
    EXPECT_EQ(mManager.GetWidgetAt(10, 10), front) << "added after the dialog: in front of it";
    EXPECT_EQ(mManager.GetWidgetAt(510, 510), dialog);

    ModalFlags flags;
    // A pass starts at the back, so the flags begin on the side under the modal widget. The two
    // masks differ in the bits 0x30, which are missing for widgets under it.
    mManager.InitModalFlags(&flags);
    EXPECT_FALSE(flags.mIsOver);
    EXPECT_EQ(flags.mOverFlags, 0x3D);
    EXPECT_EQ(flags.mUnderFlags, 0x0D);
}

TEST_F(WidgetTreeTest, StackedModalLayersComeOffInReverseOrder)
{
    ProbeWidget* a = Make("A");
    ProbeWidget* b = Make("B");
    mManager.AddWidget(a);
    mManager.AddWidget(b);
    mManager.AddBaseModal(a);
    mManager.AddBaseModal(b);
    // A layer can be taken off only while it is on top. The request for A is ignored while B
    // covers it, and A becomes the modal widget again once B is gone.
    mManager.RemoveBaseModal(a);
    EXPECT_EQ(mManager.mBaseModalWidget, b) << "not the top layer: nothing";
    mManager.RemoveBaseModal(b);
    EXPECT_EQ(mManager.mBaseModalWidget, a);
    mManager.RemoveBaseModal(a);
    EXPECT_EQ(mManager.mBaseModalWidget, nullptr);
    EXPECT_TRUE(mManager.mModalStack.empty());
}

TEST_F(WidgetTreeTest, AModalLayerReleasesAHeldWidgetBehindIt)
{
    ProbeWidget* button = Make("Button", 0, 0, 100, 100);
    ProbeWidget* dialog = Make("Dialog", 500, 500);
    mManager.AddWidget(button);
    mManager.AddWidget(dialog);
    _Touch down = MakeTouch(30, 40);
    mManager.TouchBegan(&down);
    _Touch move = MakeTouch(35, 45);
    // The move changes the last known position, and that is the one the forced release reports:
    // 35, 45 and not 30, 40.
    mManager.TouchMoved(&move);
    mLog.clear();
    mManager.AddBaseModal(dialog);
    // The held button gets its leave and its release right away, because the real release will no
    // longer reach it.
    EXPECT_EQ(mLog, (EventLog{"Button Leave", "Button Up 35,45 b0 c1"}));
    EXPECT_FALSE(button->mIsDown);
    mLog.clear();
    _Touch up = MakeTouch(35, 45);
    mManager.TouchEnded(&up);
    EXPECT_EQ(mLog, EventLog{}) << "the touch up reaches nobody";
}

TEST_F(WidgetTreeTest, ATapGivesEnterMoveDownUpLeaveAndSlidingOffLeaves)
{
    ProbeWidget* widget = Make("W", 100, 100, 100, 100);
    mManager.AddWidget(widget);
    _Touch down = MakeTouch(110.9f, 120.5f);
    mManager.TouchBegan(&down);
    // A record that has been handed in no longer holds screen coordinates, so the later steps make
    // new ones instead of reusing it.
    EXPECT_NEAR(down.mLocation.x, 10.9, 1e-4) << "the record is rewritten into the widget's coordinates";
    _Touch up = MakeTouch(111, 121);
    mManager.TouchEnded(&up);
    EXPECT_EQ(mLog,
              (EventLog{"W Enter", "W Move 10,20", "W Down 10,20 b0 c1", "W Up 11,21 b0 c1", "W Leave"}));
    // Without a finger on the screen there is no hover, so the pointer is parked at -1, -1 after
    // the release.
    EXPECT_EQ(mManager.mLastMouseX, -1);
    EXPECT_EQ(mManager.mLastMouseY, -1);

    mLog.clear();
    down = MakeTouch(150, 150);
    mManager.TouchBegan(&down);
    _Touch off = MakeTouch(300, 300);
    // The pressed widget keeps receiving drags outside its bounds, in its own coordinates: 300 -
    // 100 = 200. Each drag is delivered before the enter or leave it causes, and the release
    // outside adds no second leave.
    mManager.TouchMoved(&off);
    EXPECT_FALSE(widget->mIsOver);
    _Touch back = MakeTouch(160, 160);
    mManager.TouchMoved(&back);
    _Touch away = MakeTouch(400, 400);
    mManager.TouchMoved(&away);
    up = MakeTouch(400, 400);
    mManager.TouchEnded(&up);
    EXPECT_EQ(mLog, (EventLog{"W Enter", "W Move 50,50", "W Down 50,50 b0 c1", "W Drag 200,200", "W Leave",
                              "W Drag 60,60", "W Enter", "W Drag 300,300", "W Leave", "W Up 300,300 b0 c1"}));
}

TEST_F(WidgetTreeTest, TouchesOnNothingAndReleasesWithoutPressOnlyMoveThePointer)
{
    ProbeWidget* widget = Make("W", 100, 100, 100, 100);
    mManager.AddWidget(widget);
    _Touch up = MakeTouch(150, 150);
    mManager.TouchEnded(&up);
    EXPECT_EQ(mLog, EventLog{});
    _Touch down = MakeTouch(500, 500);
    // The press lands on empty ground, so no widget is captured, and sliding onto W later does not
    // start an interaction with it.
    mManager.TouchBegan(&down);
    _Touch move = MakeTouch(150, 150);
    mManager.TouchMoved(&move);
    mManager.TouchEnded(&move);
    EXPECT_EQ(mLog, EventLog{}) << "nothing captured: moves are ignored";
}

TEST_F(WidgetTreeTest, FocusFollowsTouchesAndModalLayers)
{
    ProbeWidget* field = Make("Field", 0, 0, 100, 100);
    field->mWantsFocus = true;
    ProbeWidget* dialog = Make("Dialog", 500, 500);
    mManager.AddWidget(field);
    mManager.AddWidget(dialog);
    _Touch down = MakeTouch(10, 10);
    mManager.TouchBegan(&down);
    // The same record can serve for the release because the field sits at the origin, so
    // converting it to the field's coordinates leaves 10, 10 unchanged.
    mManager.TouchEnded(&down);
    EXPECT_EQ(mManager.mFocusWidget, field);
    mLog.clear();
    mManager.AddBaseModal(dialog);
    EXPECT_EQ(Only("Focus"), (EventLog{"Field LostFocus"}));
    // The layer recorded which widget had the focus when it was added, and removing the layer
    // gives it back.
    mManager.RemoveBaseModal(dialog);
    EXPECT_EQ(Only("Focus"), (EventLog{"Field LostFocus", "Field GotFocus"}));
    EXPECT_EQ(mManager.mFocusWidget, field);

    // A widget that is not in the tree cannot hold the focus, so the request leaves nobody
    // focused.
    mManager.SetFocus(Make("Detached"));
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
}

TEST_F(WidgetTreeTest, RemovingAWidgetStripsHoverCaptureFocusAndItsModalRecords)
{
    ProbeWidget* parent = Make("P", 0, 0, 300, 300);
    ProbeWidget* child = Make("C", 0, 0, 100, 100);
    child->mWantsFocus = true;
    parent->AddWidget(child);
    ProbeWidget* dialog = Make("Dialog", 500, 500);
    mManager.AddWidget(parent);
    mManager.AddWidget(dialog);
    _Touch down = MakeTouch(10, 10);
    mManager.TouchBegan(&down);
    // The empty flag changes keep the touched child hovered, so the removal below is what has to
    // clean up that state.
    mManager.AddBaseModal(dialog, FlagsMod());
    mLog.clear();
    // The parent is removed, but the hover, capture and focus belong to its child, so the cleanup
    // has to cover the whole subtree.
    mManager.RemoveWidget(parent);
    EXPECT_EQ(Only("C Leave").size(), 1u);
    EXPECT_EQ(mManager.mDownWidget, nullptr);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    // The modal record also remembered the child as the widget to focus later. It must be cleared,
    // or taking the layer off would hand the focus to a widget outside the tree.
    EXPECT_EQ(mManager.mModalStack.front().mPrevFocusWidget, nullptr);
    EXPECT_EQ(child->mWidgetManager, nullptr);
    EXPECT_EQ(parent->mParent, nullptr);

    ProbeWidget* detached = Make("D");
    // The helper has to cope with a widget that was never attached to a manager.
    detached->WidgetRemovedHelper();
    EXPECT_EQ(detached->mWidgetManager, nullptr);
}

TEST_F(WidgetTreeTest, OverlaysAreDrawnByPriorityAndBeforeHigherPriorityContainers)
{
    // Requests its overlays while it is being drawn, since an overlay is deferred from within
    // Draw() and called later with its priority.
    class OverlayWidget : public ProbeWidget
    {
    public:
        using ProbeWidget::ProbeWidget;
        void Draw(Graphics* g) override
        {
            Write("Draw");
            for (int priority : mOverlays)
                DeferOverlay(priority);
        }
        void DrawOverlay(Graphics* g, int priority) override { Write("Overlay " + std::to_string(priority)); }
        std::vector<int> mOverlays;
    };
    OverlayWidget first(&mLog, "A");
    // The priorities are given in descending order so that the log shows them being sorted.
    // Overlay 2 comes before B, whose priority is 3, and overlay 5 comes after it.
    first.mOverlays = {5, 2};
    ProbeWidget* later = Make("B");
    later->mPriority = 3;
    mManager.AddWidget(&first);
    mManager.AddWidget(later);
    mManager.DrawScreen();
    EXPECT_EQ(mLog, (EventLog{"A Draw", "A Overlay 2", "B Draw", "A Overlay 5"}));
    // This probe is a local and is destroyed before the fixture's manager, so it must be taken out
    // first.
    mManager.RemoveWidget(&first);
}

TEST_F(WidgetTreeTest, InvisibleChildrenUpdateButDoNotDraw)
{
    ProbeWidget* parent = Make("P", 0, 0, 10, 10);
    // The child lies completely outside its parent's 10 by 10 area and is still drawn, so a
    // parent's bounds do not cull its children.
    ProbeWidget* child = Make("C", 50, 50, 10, 10);
    ProbeWidget* hidden = Make("H", 0, 0, 10, 10);
    hidden->SetVisible(false);
    parent->AddWidget(child);
    parent->AddWidget(hidden);
    mManager.AddWidget(parent);
    mLog.clear();
    mManager.UpdateFrame();
    mManager.DrawScreen();
    EXPECT_EQ(mLog, (EventLog{"P Update", "C Update", "H Update", "P Draw", "C Draw"}));
}

} // namespace
} // namespace Veze
