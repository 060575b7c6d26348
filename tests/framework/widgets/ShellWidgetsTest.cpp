// End to end on the platform shell's headless host: a window-sized widget tree with a button and
// a slider, driven by scripted touches through the shell, drawn, presented and read back.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/platform/AppController.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/TestApp.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Veze
{
namespace
{

using Test::EventLog;
using Test::LoggingButtonListener;

constexpr uint32_t kBlue = 0xFF800000; // 0xAABBGGRR
constexpr uint32_t kFace = 0xFFD4D4D4;
constexpr uint32_t kGreen = 0xFF00FF00;

class Backdrop : public Widget
{
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(0, 0, 128));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

class SliderValues : public SliderListener
{
public:
    void SliderVal(int id, double value) override { mValues.push_back(value); }
    std::vector<double> mValues;
};

VezeAppBase* gWidgetsApp = nullptr;

void WidgetsAppMain()
{
    gWidgetsApp = new VezeAppBase();
    gWidgetsApp->Init();
    gWidgetsApp->Start();
}

void WidgetsAppExit()
{
    gWidgetsApp->Shutdown();
    delete gWidgetsApp;
    gWidgetsApp = nullptr;
}

class ShellWidgetsTest : public testing::Test
{
protected:
    ShellWidgetsTest() : mHost(3), mShell(mHost, AppEntryPoints{&WidgetsAppMain, &WidgetsAppExit})
    {
        Veze::Test::ResetHost();
        Veze::Test::ResetRenderer();
    }
    ~ShellWidgetsTest() override
    {
        mShell.JoinStartupThread();
        mShell.applicationWillTerminate();
    }

    void Start()
    {
        mShell.applicationDidFinishLaunching();
        ASSERT_TRUE(mShell.mWindow) << "no EGL surfaceless display";
        mHost.PushEvent(HostEvent::BecameActive);
        mShell.RunOnce();
        mShell.WaitForMainThreadCall();
        mShell.RunOnce();
        ASSERT_NE(gWidgetsApp, nullptr);
    }

    // A touch event at a window point (landscape 3: window points are logical points), then a frame.
    void Touch(HostEvent::Type type, float x, float y)
    {
        HostEvent event;
        event.mType = type;
        event.mX = x;
        event.mY = y;
        event.mTapCount = 1;
        mHost.PushEvent(event);
        mHost.Advance(1.0 / 30.0);
        mShell.RunOnce();
    }

    uint32_t WindowPixel(int x, int y) { return mHost.ReadWindowPixels(x, y, 1, 1)[0]; }

    HeadlessHost mHost;
    AppController mShell;
};

TEST_F(ShellWidgetsTest, ScriptedTouchesDriveAButtonAndASliderThatAreDrawnIntoTheWindow)
{
    Start();
    ASSERT_EQ(gWidgetsApp->mWidth, 1024);
    std::vector<uint32_t> green(20 * 40, kGreen);
    DDImage thumb(PixelFormat_RGBA8888, 20, 40, green.data());
    EventLog log;
    LoggingButtonListener buttonListener(&log);
    SliderValues sliderListener;
    Backdrop screen;
    screen.Resize(0, 0, gWidgetsApp->mWidth, gWidgetsApp->mHeight);
    ButtonWidget button(7, &buttonListener);
    button.Resize(100, 100, 200, 80);
    Slider slider(nullptr, &thumb, 3, &sliderListener);
    slider.Resize(400, 300, 300, 40);
    screen.AddWidget(&button);
    screen.AddWidget(&slider);
    gWidgetsApp->mWidgetManager->AddWidget(&screen);

    Touch(HostEvent::TouchBegan, 150, 140);
    Touch(HostEvent::TouchEnded, 150, 140);
    std::erase(log, "Tick 7");
    EXPECT_EQ(log, (EventLog{"Enter 7", "Move 7 50,40", "Press 7 1", "Depress 7", "Leave 7"}));

    Touch(HostEvent::TouchBegan, 410, 320);
    Touch(HostEvent::TouchMoved, 560, 320);
    Touch(HostEvent::TouchMoved, 750, 320);
    Touch(HostEvent::TouchEnded, 750, 320);
    EXPECT_EQ(sliderListener.mValues, (std::vector<double>{150.0 / 280.0, 1.0, 1.0}));

    EXPECT_EQ(WindowPixel(50, 50), kBlue);
    EXPECT_EQ(WindowPixel(200, 140), kFace);
    EXPECT_EQ(WindowPixel(690, 320), kGreen) << "the thumb at the right end";
    EXPECT_EQ(WindowPixel(410, 320), kBlue) << "and no longer at the left";

    gWidgetsApp->mWidgetManager->RemoveWidget(&screen);
}

} // namespace
} // namespace Veze
