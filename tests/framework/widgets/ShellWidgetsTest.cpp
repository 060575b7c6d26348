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
#include "tests/framework/platform/ShellFixture.h"
#include "tests/framework/widgets/ButtonSliderScene.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Veze
{
namespace
{

using Test::Backdrop;
using Test::ButtonSliderScene;
using Test::EventLog;
using Test::SliderValues;

constexpr uint32_t kBlue = Test::kSceneBlue;
constexpr uint32_t kFace = Test::kSceneFace;
constexpr uint32_t kGreen = Test::kSceneGreen;

// The entry points take no arguments, so the application they create and destroy is shared with
// the test through this pointer. It is null outside the span between WidgetsAppMain() and
// WidgetsAppExit().
VezeAppBase* gWidgetsApp = nullptr;

void WidgetsAppMain()
{
    gWidgetsApp = new VezeAppBase();
    gWidgetsApp->Init();
    gWidgetsApp->Start();
}

void WidgetsAppExit()
{
    // Shutdown() runs while the object still exists, and the pointer is cleared so that the next
    // start begins from null.
    gWidgetsApp->Shutdown();
    delete gWidgetsApp;
    gWidgetsApp = nullptr;
}

class ShellWidgetsTest : public Test::ShellFixture<VezeAppBase>
{
protected:
    ShellWidgetsTest() : ShellFixture(gWidgetsApp, AppEntryPoints{&WidgetsAppMain, &WidgetsAppExit}) {}

    // A touch event at a window point (landscape 3: window points are logical points), then a frame.
    void Touch(HostEvent::Type type, float x, float y)
    {
        HostEvent event;
        event.mType = type;
        event.mX = x;
        event.mY = y;
        event.mTapCount = 1;
        // The event is queued before the clock advances by a thirtieth of a second, so the single
        // pass through the shell finds both the touch and the elapsed time.
        mHost.PushEvent(event);
        mHost.Advance(1.0 / 30.0);
        mShell.RunOnce();
    }
};

TEST_F(ShellWidgetsTest, ScriptedTouchesDriveAButtonAndASliderThatAreDrawnIntoTheWindow)
{
    Start();
    ASSERT_EQ(gWidgetsApp->mWidth, 1024);
    // The scene takes its size from the application, which exists only after Start().
    ButtonSliderScene scene(gWidgetsApp->mWidth, gWidgetsApp->mHeight);
    EventLog& log = scene.mLog;
    SliderValues& sliderListener = scene.mSliderListener;
    Backdrop& screen = scene.mScreen;
    gWidgetsApp->mWidgetManager->AddWidget(&screen);

    Touch(HostEvent::TouchBegan, 150, 140);
    Touch(HostEvent::TouchEnded, 150, 140);
    // How many ticks a held button reports depends on the frames that run, so they are removed
    // before the order is compared.
    std::erase(log, "Tick 7");
    EXPECT_EQ(log, (EventLog{"Enter 7", "Move 7 50,40", "Press 7 1", "Depress 7", "Leave 7"}));

    // Pressing at 410 reports no value. Moving 150 pixels along a travel of 280 gives 150 / 280,
    // and 750 lies past the end, so it gives 1.0. The release reports the final value once more.
    Touch(HostEvent::TouchBegan, 410, 320);
    Touch(HostEvent::TouchMoved, 560, 320);
    Touch(HostEvent::TouchMoved, 750, 320);
    Touch(HostEvent::TouchEnded, 750, 320);
    EXPECT_EQ(sliderListener.mValues, (std::vector<double>{150.0 / 280.0, 1.0, 1.0}));

    EXPECT_EQ(WindowPixel(50, 50), kBlue);
    EXPECT_EQ(WindowPixel(200, 140), kFace);
    EXPECT_EQ(WindowPixel(690, 320), kGreen) << "the thumb at the right end";
    EXPECT_EQ(WindowPixel(410, 320), kBlue) << "and no longer at the left";

    // The backdrop belongs to the local scene and dies before the application does, so the manager
    // must let go of it here.
    gWidgetsApp->mWidgetManager->RemoveWidget(&screen);
}

} // namespace
} // namespace Veze
