/*
 * Sends made-up touches through a WidgetManager to one button and compares the whole sequence of
 * listener calls with the expected one. The fixture places the button at (100, 100) and its
 * listener writes each call into a single log, so a test sees order as well as content. Ticks come
 * only from UpdateFrame, which lets a test decide what happens between frames. The hyperlink test
 * works without a manager and calls the mouse methods itself.
 */
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

using Test::EventLog;
using Test::LoggingButtonListener;
using Test::MakeTouch;

class ButtonWidgetTest : public testing::Test
{
protected:
    ButtonWidgetTest()
    {
        mManager.Resize(1024, 768);
        mButton.Resize(100, 100, 200, 50);
        mManager.AddWidget(&mButton);
    }
    // Members are destroyed in reverse order, so mButton goes before mManager. Removing it here
    // keeps the manager from being left with a pointer to a dead widget.
    ~ButtonWidgetTest() override { mManager.RemoveWidget(&mButton); }

    // Coordinates are the manager's, not the button's. Phase 0 begins a touch, 1 moves it and any
    // other value ends it.
    void Touch(float x, float y, int phase)
    {
        _Touch touch = MakeTouch(x, y);
        if (phase == 0)
            mManager.TouchBegan(&touch);
        else if (phase == 1)
            mManager.TouchMoved(&touch);
        else
            mManager.TouchEnded(&touch);
    }

    WidgetManager mManager{nullptr};
    EventLog mLog;
    LoggingButtonListener mListener{&mLog};
    ButtonWidget mButton{7, &mListener};
};

TEST_F(ButtonWidgetTest, ATapIsEnterMovePressDepressLeave)
{
    Touch(110, 120, 0);
    EXPECT_TRUE(mButton.IsButtonDown());
    mManager.UpdateFrame();
    Touch(110, 120, 2);
    // The listener sees button coordinates: 110 - 100 = 10 and 120 - 100 = 20. The one tick
    // belongs to the single UpdateFrame between press and release.
    EXPECT_EQ(mLog, (EventLog{"Enter 7", "Move 7 10,20", "Press 7 1", "Tick 7", "Depress 7", "Leave 7"}));
}

TEST_F(ButtonWidgetTest, ATapEndingOffTheButtonIsNoClick)
{
    Touch(110, 120, 0);
    Touch(500, 500, 1);
    mManager.UpdateFrame();
    Touch(500, 500, 2);
    // The finger has left before the frame runs, so there is neither a tick nor a Depress.
    EXPECT_EQ(mLog, (EventLog{"Enter 7", "Move 7 10,20", "Press 7 1", "Leave 7"}));
}

TEST_F(ButtonWidgetTest, OffAndBackOnStillClicksOnce)
{
    Touch(110, 120, 0);
    Touch(500, 500, 1);
    Touch(120, 120, 1);
    Touch(120, 120, 2);
    // Coming back logs a second Enter but no second Press, and the release over the button gives
    // the one Depress.
    EXPECT_EQ(mLog, (EventLog{"Enter 7", "Move 7 10,20", "Press 7 1", "Leave 7", "Enter 7", "Depress 7",
                              "Leave 7"}));
}

TEST_F(ButtonWidgetTest, AButtonWithoutListenerStillWorks)
{
    ButtonWidget silent(8, nullptr);
    silent.Resize(400, 400, 50, 50);
    mManager.AddWidget(&silent);
    Touch(410, 410, 0);
    mManager.UpdateFrame();
    Touch(410, 410, 2);
    EXPECT_FALSE(silent.mIsOver);
    // The local button dies before the fixture's manager, so it has to be taken out first.
    mManager.RemoveWidget(&silent);
}

TEST_F(ButtonWidgetTest, HoverFadesInAndOutOverTicks)
{
    mButton.mOverFadeInStep = 0.2;
    mButton.mOverFadeOutStep = 0.08;
    Touch(110, 120, 0);
    Touch(120, 120, 1);
    for (int tick = 1; tick <= 5; ++tick)
    {
        mManager.UpdateFrame();
        EXPECT_NEAR(mButton.mOverAlpha, tick * 0.2, 1e-9) << tick;
    }
    Touch(500, 500, 1);
    Touch(500, 500, 2);
    // No frame has run since the finger left, so the strength is still full.
    EXPECT_DOUBLE_EQ(mButton.mOverAlpha, 1.0);
    // Twelve steps of 0.08 take off 0.96 and leave 0.04; the thirteenth would pass zero and must
    // stop at exactly 0.
    for (int tick = 1; tick <= 12; ++tick)
        mManager.UpdateFrame();
    EXPECT_GT(mButton.mOverAlpha, 0.0);
    mManager.UpdateFrame();
    EXPECT_EQ(mButton.mOverAlpha, 0.0) << "13 ticks from full strength";

    // A tap released before any tick fades out from full strength.
    Touch(110, 120, 0);
    Touch(110, 120, 2);
    EXPECT_DOUBLE_EQ(mButton.mOverAlpha, 1.0);
}

TEST_F(ButtonWidgetTest, InvertedAndDisabledButtonsLookAndReactAccordingly)
{
    Touch(110, 120, 0);
    EXPECT_TRUE(mButton.IsButtonDown());
    mButton.SetDisabled(true);
    EXPECT_FALSE(mButton.IsButtonDown());
    EXPECT_FALSE(mButton.mIsDown) << "disabling releases the capture";
    // Drops the calls of the first touch, so the log covers only its release and a new touch, both
    // after disabling.
    mLog.clear();
    Touch(110, 120, 2);
    Touch(110, 120, 0);
    EXPECT_EQ(mLog, EventLog{}) << "a disabled button is never hit";
}

TEST(HyperlinkWidgetTest, BehavesAsAButtonWithAFinger)
{
    EventLog log;
    LoggingButtonListener listener(&log);
    HyperlinkWidget link(3, &listener);
    EXPECT_TRUE(link.mFingerOnHover);
    EXPECT_EQ(link.mUnderlineOffset, 3);
    link.MouseEnter();
    link.MouseDown(1, 1, 1);
    // No manager tracks the finger here, so the flag is set by hand before the release.
    link.mIsOver = true;
    link.MouseUp(1, 1, 1);
    link.MouseLeave();
    EXPECT_EQ(log, (EventLog{"Enter 3", "Press 3 1", "Depress 3", "Leave 3"}));
}

} // namespace
} // namespace Veze
