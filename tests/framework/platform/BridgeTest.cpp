/*
 * Calls the VezeAppBridge functions directly and checks what reaches the application behind them.
 * The fixture resets the host, then most tests construct an application on a preferences path in a
 * temporary folder; from then on the bridge answers through that object. Arguments are converted
 * on the way: rectangles lose their fractions and touches are mapped to landscape. Without an
 * application the orientation queries fall back to fixed answers.
 */
#include "framework/platform/VezeAppBridge.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

// Records the keyboard rectangles and focus calls that reach the application.
class BridgeApp : public Veze::Test::TestApp
{
public:
    using TestApp::TestApp;

    // Showing and hiding share one list, so a test tells them apart by call order.
    void KeyboardWillShow(TRect<int>& rect) override { mRects.push_back(rect); }
    void KeyboardDidHide(TRect<int>& rect) override { mRects.push_back(rect); }
    void GotFocus() override { mCalls.push_back("GotFocus"); }
    void LostFocus() override { mCalls.push_back("LostFocus"); }
    void AppEnteredBackground() override { mCalls.push_back("AppEnteredBackground"); }
    void DoMemoryWarning() override { mCalls.push_back("DoMemoryWarning"); }
    void AccelerometerDidAccelerate(double time, double x, double y, double z) override
    {
        // Packs the four values into one number, a digit each: 1, 2, 3, 4 gives 1 + 20 + 300 +
        // 4000 = 4321, so swapped arguments would show.
        mCalls.push_back("Accelerometer " +
                         std::to_string(static_cast<int>(time + 10 * x + 100 * y + 1000 * z)));
    }

    std::vector<TRect<int>> mRects;
};

class BridgeTest : public testing::Test
{
protected:
    BridgeTest() { Veze::Test::ResetHost(); }

    Veze::Test::TempDir mDir{"bridge"};
};

TEST_F(BridgeTest, OrientationQueriesAnswerWithoutAnApplication)
{
    ASSERT_EQ(gVezeAppBase, nullptr);
    EXPECT_FALSE(VezeAppBridge_ShouldAutorotate());
    // 24 is (1 << 3) | (1 << 4), the same two landscape orientations that the loop below accepts.
    EXPECT_EQ(VezeAppBridge_SupportedInterfaceOrientations(), 24);
    for (int o : {-1, 0, 1, 2, 3, 4, 5, 99})
        EXPECT_EQ(VezeAppBridge_ShouldAutorotateToInterfaceOrientation(o), o == 3 || o == 4) << o;

    Veze::Test::TestApp app(mDir.File("prefs"));
    EXPECT_TRUE(VezeAppBridge_ShouldAutorotate());
    EXPECT_TRUE(VezeAppBridge_ShouldAutorotateToInterfaceOrientation(1));
}

TEST_F(BridgeTest, KeyboardRectanglesAreTruncatedTowardZero)
{
    BridgeApp app(mDir.File("prefs"));
    const BridgeRect shown{10.7f, 20.2f, 300.9f, 216.5f};
    // Rounding down would give -4 for -3.9; cutting the fraction gives -3, and 0.99 becomes 0.
    const BridgeRect negative{-3.9f, 0.99f, 1.0f, 2.5f};
    VezeAppBridge_KeyboardWillShow(&shown);
    VezeAppBridge_KeyboardDidHide(&negative);
    ASSERT_EQ(app.mRects.size(), 2u);
    auto fields = [](const TRect<int>& r) { return std::vector<int>{r.mX, r.mY, r.mWidth, r.mHeight}; };
    EXPECT_EQ(fields(app.mRects[0]), (std::vector<int>{10, 20, 300, 216}));
    EXPECT_EQ(fields(app.mRects[1]), (std::vector<int>{-3, 0, 1, 2}));
}

TEST_F(BridgeTest, ScaleFactorIsTheShorterSideOver320)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    struct Case
    {
        int width, height;
        // 1024x768 and 768x1024 both give 768 / 320 = 2.4, so the orientation of the size doesn't
        // matter.
        float scale;
    } cases[] = {{480, 320, 1.0f}, {960, 640, 2.0f}, {1024, 768, 2.4f}, {768, 1024, 2.4f}};
    for (const Case& c : cases)
    {
        app.mWidth = c.width;
        app.mHeight = c.height;
        EXPECT_FLOAT_EQ(VezeAppBridge_GetAppScaleFactor(), c.scale) << c.width << "x" << c.height;
    }
}

TEST_F(BridgeTest, AllowInputFlagIsReadOnce)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    EXPECT_FALSE(VezeAppBridge_UpdateAllowInputTimeStamp());
    // The flag is a static member; the bridge call returns it and clears it, so one request is
    // reported to one caller.
    VezeAppBase::mUpdateAllowInputTimeStamp = true;
    EXPECT_TRUE(VezeAppBridge_UpdateAllowInputTimeStamp());
    EXPECT_FALSE(VezeAppBridge_UpdateAllowInputTimeStamp());
}

TEST_F(BridgeTest, LifeCycleEntriesReachTheirOperations)
{
    BridgeApp app(mDir.File("prefs"));
    VezeAppBridge_Init();
    VezeAppBridge_AppWillEnterForeground();
    VezeAppBridge_MemoryWarning();
    VezeAppBridge_AppBecameActive();
    VezeAppBridge_AppResignedActive();
    VezeAppBridge_AppDidEnterBackground();
    VezeAppBridge_AccelerometerDidAccelerate(1, 2, 3, 4);
    // Init, entering the foreground and the memory warning add nothing to the log by the time it
    // is read, though DoMemoryWarning would log itself if it had run.
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"GotFocus", "LostFocus", "AppEnteredBackground",
                                                    "Accelerometer 4321"}));
}

TEST_F(BridgeTest, UpdateRunsTheFrameLoopAndDrawDrawsTheTree)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    VezeAppBridge_Update();
    EXPECT_EQ(app.mTicks, 1);
    app.mClock.Advance(0.025);
    VezeAppBridge_Update();
    // The 25 ms step brings two ticks in a single update, taking the count from 1 to 3.
    EXPECT_EQ(app.mTicks, 3);

    app.Redraw(nullptr);
    VezeAppBridge_GraphicsLock();
    VezeAppBridge_Draw();
    VezeAppBridge_GraphicsUnlock();
    EXPECT_FALSE(app.mWidgetManager->mDirty);
}

TEST_F(BridgeTest, TouchesAreMappedBeforeTheApplicationSeesThem)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    _Touch touch;
    touch.mLocation = {100, 200};
    touch.mPreviousLocation = {100, 200};
    VezeAppBridge_TouchEnded(&touch);
    // The touch is rewritten in place: the new x is the old y, 200, and the new y is 768 - 100 =
    // 668.
    EXPECT_EQ(touch.mLocation.x, 200);
    EXPECT_EQ(touch.mLocation.y, 668);
}

} // namespace
} // namespace Veze
