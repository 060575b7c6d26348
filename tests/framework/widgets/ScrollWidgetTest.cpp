/*
 * Drives a scroll view through a real widget manager and checks offsets, velocity, paging,
 * indicators and the events its content receives. Touches enter at the manager in screen
 * coordinates, pass to the scroll view, and end up as entries in a shared log or as a changed
 * client position. Time comes from two sources: the timestamps in the touches shape the drag
 * velocity, while calls to Update() advance momentum, animation and fading. Offsets are zero or
 * negative inside the limits, since they are the client's position relative to the view.
 */
#include "framework/widgets/ScrollWidget.h"
#include "framework/graphics/Image.h"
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

// Counts the callbacks so that a test can tell one report from repeated ones.
class CountingScrollListener : public ScrollWidgetListener
{
public:
    void ScrollTargetReached(ScrollWidget* scroll) override { ++mReached; }
    void ScrollTargetInterrupted(ScrollWidget* scroll) override { ++mInterrupted; }
    int mReached = 0;
    int mInterrupted = 0;
};

class ScrollWidgetTest : public testing::Test
{
protected:
    // The scroll view sits at (100, 100), 200 by 200; the client is 200 by 300 with a button-like
    // probe in its top 50 rows.
    void Build(int clientWidth = 200, int clientHeight = 300, bool paging = false)
    {
        mManager.Resize(1024, 768);
        mScroll = new ScrollWidget();
        mScroll->Init(&mListener);
        mScroll->EnablePaging(paging);
        mScroll->Resize(100, 100, 200, 200);
        mClient = new ProbeWidget(&mLog, "Client", 0, 0, clientWidth, clientHeight);
        mInner = new ProbeWidget(&mLog, "Inner", 0, 0, 200, 50);
        mClient->AddWidget(mInner);
        mScroll->AddWidget(mClient);
        mManager.AddWidget(mScroll);
    }

    // The scroll view is unhooked before it is deleted, because mManager is a member and is still
    // alive while this body runs.
    ~ScrollWidgetTest() override
    {
        if (mScroll)
        {
            mManager.RemoveWidget(mScroll);
            delete mScroll;
        }
    }

    // Phase 0 begins a touch, 1 moves it and any other value ends it. The point is in manager
    // coordinates, so (110, 110) is (10, 10) inside the view.
    void Touch(float x, float y, double time, int phase)
    {
        _Touch touch = MakeTouch(x, y, time);
        if (phase == 0)
            mManager.TouchBegan(&touch);
        else if (phase == 1)
            mManager.TouchMoved(&touch);
        else
            mManager.TouchEnded(&touch);
    }

    WidgetManager mManager{nullptr};
    EventLog mLog;
    CountingScrollListener mListener;
    ScrollWidget* mScroll = nullptr;
    ProbeWidget* mClient = nullptr;
    ProbeWidget* mInner = nullptr;
};

TEST_F(ScrollWidgetTest, LimitsAndAxesFollowTheClient)
{
    Build();
    // The lower limit is the view height minus the client height: 200 - 300 = -100. The widths are
    // equal, which leaves the vertical axis alone.
    EXPECT_EQ(mScroll->mMinScroll.y, -100.0f);
    EXPECT_EQ(mScroll->mMaxScroll.y, 0.0f);
    EXPECT_EQ(mScroll->mScrollAxes, ScrollWidget::SCROLL_VERTICAL);
    ProbeWidget second(&mLog, "Second");
    mScroll->AddWidget(&second);
    EXPECT_EQ(mScroll->mWidgets.size(), 1u) << "a second client is not taken";
    mClient->Resize(0, 0, 200, 150);
    // At 150 high the client fits into the 200 high view, so no axis is left to scroll.
    mScroll->ClientSizeChanged();
    EXPECT_EQ(mScroll->mScrollAxes, 0);
    EXPECT_EQ(mManager.GetWidgetAt(150, 150), mScroll) << "the hit test never enters the client";
}

TEST_F(ScrollWidgetTest, SmallMovesReachTheTouchedWidgetAndADragCancelsIt)
{
    Build();
    Touch(110, 110, 0.0, 0);
    // Four pixels along the scrolling axis still count as a tap that wobbles, so the probe gets a
    // drag and later its release.
    Touch(110, 114, 0.01, 1);
    Touch(110, 110, 0.02, 1);
    Touch(110, 110, 0.03, 2);
    EXPECT_EQ(mLog, (EventLog{"Inner Down 10,10 b0 c1", "Inner Drag 10,14", "Inner Drag 10,10",
                              "Inner Up 10,10 b0 c1"}));

    mLog.clear();
    Touch(110, 110, 1.0, 0);
    Touch(160, 110, 1.01, 1);
    EXPECT_EQ(mLog, (EventLog{"Inner Down 10,10 b0 c1", "Inner Drag 60,10"}))
        << "no horizontal axis: no drag";
    // Five pixels down from the starting point turn the touch into a scroll, and the pressed probe
    // is cancelled.
    Touch(160, 115, 1.02, 1);
    EXPECT_EQ(mLog.back(), "Inner Canceled");
    EXPECT_FALSE(mInner->mIsDown);
    Touch(160, 115, 1.03, 2);
    EXPECT_EQ(mLog.back(), "Inner Canceled") << "the cancelled widget gets no release";
}

TEST_F(ScrollWidgetTest, DraggingPastTheTopGivesHalfWithBounceAndNothingWithout)
{
    Build();
    Touch(200, 200, 0.0, 0);
    Touch(200, 300, 0.5, 1);
    // The finger moves 100 pixels beyond the upper limit of 0, and the client follows by half of
    // that.
    EXPECT_EQ(mClient->mY, 50);
    Touch(200, 300, 0.6, 2);

    mScroll->mBounceEnabled = false;
    // The first drag left the client displaced, so the offset is reset before the case without
    // bounce.
    mScroll->SetScrollOffset(CGPointMake(0, 0), false);
    Touch(200, 200, 2.0, 0);
    Touch(200, 300, 2.5, 1);
    EXPECT_EQ(mClient->mY, 0);
    Touch(200, 300, 2.6, 2);
}

TEST_F(ScrollWidgetTest, MomentumDecaysAndTheRubberBandSpringsBack)
{
    Build();
    mScroll->mScrollOffset = CGPointMake(0, -50);
    mScroll->mScrollVelocity = CGPointMake(0, -100);
    mScroll->Update();
    // One update moves by a hundredth of the velocity, -50 - 1 = -51, and then keeps 97.5 percent
    // of the velocity.
    EXPECT_FLOAT_EQ(mScroll->mScrollOffset.y, -51.0f);
    EXPECT_FLOAT_EQ(mScroll->mScrollVelocity.y, -97.5f);
    EXPECT_EQ(mClient->mY, -51);

    mScroll->mScrollOffset = CGPointMake(0, 20);
    mScroll->mScrollVelocity = CGPointMake(0, 100);
    mScroll->Update();
    EXPECT_FLOAT_EQ(mScroll->mScrollVelocity.y, 85.0f) << "outside the limits the decay is stronger";
    // The step first carries 20 to 21, then the spring takes back a tenth of the overshoot,
    // leaving 18.9.
    EXPECT_FLOAT_EQ(mScroll->mScrollOffset.y, 21.0f - 2.1f);

    mScroll->mBounceEnabled = false;
    // Without bounce the same overshoot is clamped to the limit at once and the velocity is
    // dropped.
    mScroll->Update();
    EXPECT_EQ(mScroll->mScrollOffset.y, 0.0f);
    EXPECT_EQ(mScroll->mScrollVelocity.y, 0.0f);
}

TEST_F(ScrollWidgetTest, AnimatedScrollsArriveAndReportOnce)
{
    Build();
    mScroll->SetScrollOffset(CGPointMake(0, -80), true);
    EXPECT_EQ(mClient->mY, 0);
    mScroll->Update();
    // Each step covers a tenth of the remaining way, here 8 of 80.
    EXPECT_FLOAT_EQ(mScroll->mScrollOffset.y, -8.0f);
    // Steps of a tenth alone would only approach -80, so the exact comparison below also needs the
    // final snap to the target. Updates after arrival must not report again.
    for (int tick = 0; tick < 100; ++tick)
        mScroll->Update();
    EXPECT_EQ(mListener.mReached, 1);
    EXPECT_EQ(mScroll->mScrollOffset.y, -80.0f);
    EXPECT_FALSE(mScroll->mAnimatingScroll);

    mScroll->SetScrollOffset(CGPointMake(0, 0), true);
    // Touching the view during the animation stops it and counts as an interruption, not as an
    // arrival.
    Touch(150, 150, 0.0, 0);
    EXPECT_EQ(mListener.mInterrupted, 1);
    EXPECT_FALSE(mScroll->mAnimatingScroll);
    Touch(150, 150, 0.0, 2);
}

TEST_F(ScrollWidgetTest, PagingSnapsToTheNearestPageOrOneOnAfterAFling)
{
    Build(600, 200, true);
    mScroll->SetScrollMode(ScrollWidget::SCROLL_HORIZONTAL);
    // A 600 wide client in a 200 wide view makes three pages, numbered 0 to 2.
    EXPECT_EQ(mScroll->mPageCountX, 3);
    PageControl pages;
    mScroll->mPageControl = &pages;

    Touch(250, 150, 0.0, 0);
    // The drag of 110 pixels passes the middle of the first page at 100, so page 1 is the nearest
    // one.
    Touch(140, 150, 0.05, 1);
    Touch(140, 150, 0.3, 2);
    EXPECT_EQ(mScroll->mCurPageX, 1);
    EXPECT_EQ(mScroll->mScrollTarget.x, -200.0f);
    for (int tick = 0; tick < 100; ++tick)
        mScroll->Update();
    EXPECT_EQ(mClient->mX, -200);
    EXPECT_EQ(pages.mCurrentPage, 1);

    mScroll->SetPage(0, 0, false);
    Touch(250, 150, 1.0, 0);
    // Thirty pixels are far from half a page, so position alone would return to page 0. The speed
    // of this short drag is what selects page 1.
    Touch(220, 150, 1.01, 1);
    Touch(220, 150, 1.02, 2);
    EXPECT_LT(mScroll->mScrollVelocity.x, -40.0f);
    EXPECT_EQ(mScroll->mCurPageX, 1) << "a fling toward the next page ends there";

    // A page number beyond the last is clamped: 9 becomes 2, at 2 * -200 = -400.
    mScroll->SetPage(9, 0, false);
    EXPECT_EQ(mScroll->mCurPageX, 2);
    EXPECT_EQ(mClient->mX, -400);
}

TEST_F(ScrollWidgetTest, IndicatorsShowWhileTouchedAndFadeAfterwards)
{
    Build();
    Image bar;
    mScroll->EnableIndicators(&bar);
    ASSERT_NE(mScroll->mIndicatorsProxy, nullptr);
    // The proxy is the last child, which places it in front of the client when children are drawn
    // back to front.
    EXPECT_EQ(mScroll->mWidgets.back(), mScroll->mIndicatorsProxy);
    Touch(150, 150, 0.0, 0);
    for (int tick = 0; tick < 25; ++tick)
        mScroll->Update();
    EXPECT_EQ(mScroll->mIndicatorsAlpha, 1.0f);
    Touch(150, 150, 0.0, 2);
    // The bars stay fully opaque for 99 updates after the release; the fade comes in the next 50.
    for (int tick = 0; tick < 99; ++tick)
        mScroll->Update();
    EXPECT_EQ(mScroll->mIndicatorsAlpha, 1.0f);
    for (int tick = 0; tick < 50; ++tick)
        mScroll->Update();
    // The repeated subtraction may leave a tiny rounding remainder, hence the tolerance; one more
    // update must reach exactly zero.
    EXPECT_NEAR(mScroll->mIndicatorsAlpha, 0.0f, 1e-5);
    mScroll->Update();
    EXPECT_EQ(mScroll->mIndicatorsAlpha, 0.0f);
    mScroll->EnableIndicators(nullptr);
    EXPECT_EQ(mScroll->mIndicatorsProxy, nullptr);
    EXPECT_EQ(mScroll->mWidgets.size(), 1u);
}

TEST_F(ScrollWidgetTest, ARectangleIsScrolledIntoViewByTheSmallestMove)
{
    Build();
    mScroll->ScrollRectIntoView(TRect<int>(0, 20, 10, 30), false);
    EXPECT_EQ(mScroll->mScrollOffset.y, 0.0f);
    // The rectangle ends at 250 + 30 = 280, so the 200 high view has to move by 80 to show its
    // lower edge.
    mScroll->ScrollRectIntoView(TRect<int>(0, 250, 10, 30), false);
    EXPECT_EQ(mScroll->mScrollOffset.y, -80.0f);
    EXPECT_EQ(mClient->mY, -80);
}

TEST_F(ScrollWidgetTest, TouchesWithTheSameTimestampKeepTheVelocity)
{
    Build();
    Touch(200, 250, 1.0, 0);
    Touch(200, 200, 1.1, 1);
    const float velocity = mScroll->mScrollVelocity.y;
    EXPECT_LT(velocity, 0.0f);
    // No time has passed since the previous move, so a speed cannot be derived from this one and
    // the old value has to stay.
    Touch(200, 190, 1.1, 1);
    EXPECT_EQ(mScroll->mScrollVelocity.y, velocity);
    Touch(200, 190, 1.1, 2);
}

} // namespace
} // namespace Veze
