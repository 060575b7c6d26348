// End to end on headless Mesa: a window-sized widget tree with a button and a slider on the
// application object, driven by touches through the bridge, drawn and read back.
#include "framework/graphics/MemoryImage.h"
#include "framework/platform/VezeAppBridge.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/TestApp.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/widgets/ButtonSliderScene.h"
#include "tests/framework/widgets/LandscapeBridge.h"
#include "tests/framework/widgets/WidgetProbes.h"

#include <gtest/gtest.h>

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

class HeadlessWidgetsTest : public testing::Test
{
protected:
    // The renderer is reset before each context is made and again in TearDown, while mContext
    // still exists, so no renderer state passes from one test to another.
    void SetUp() override
    {
        Veze::Test::ResetRenderer();
        ASSERT_TRUE(mContext.Create()) << "no EGL surfaceless GLES 1.1 context";
    }
    void TearDown() override { Veze::Test::ResetRenderer(); }

    static void Touch(int x, int y, int phase) { Veze::Test::LandscapeTouch(x, y, phase); }

    uint32_t Pixel(int x, int y) const { return Veze::Test::LandscapePixel(mContext, x, y); }

    HeadlessGLContext mContext;
};

TEST_F(HeadlessWidgetsTest, TouchesDriveAButtonAndASliderThatAreThenDrawn)
{
    Veze::Test::ResetHost();
    Veze::Test::TempDir dir("headlesswidgets");
    Veze::Test::TestApp app(dir.File("prefs"));
    // Screen, manager and scene all take the application's size, so a touch, a widget position and
    // a pixel read back share one set of coordinates.
    SetScreenSize(app.mWidth, app.mHeight);
    SetWorldRotation(90);
    InitGraphics();
    app.mWidgetManager->Resize(app.mWidth, app.mHeight);

    ButtonSliderScene scene(app.mWidth, app.mHeight);
    EventLog& log = scene.mLog;
    SliderValues& sliderListener = scene.mSliderListener;
    Backdrop& screen = scene.mScreen;
    // Only the backdrop is added; the button and slider are its children and come with it.
    app.mWidgetManager->AddWidget(&screen);

    Touch(150, 140, 0);
    // Runs the frame that gives the Tick between press and release.
    VezeAppBridge_Update();
    Touch(150, 140, 2);
    EXPECT_EQ(log, (EventLog{"Enter 7", "Move 7 50,40", "Press 7 1", "Tick 7", "Depress 7", "Leave 7"}));

    // The thumb starts at the left end, so the press at 410 grabs it 10 pixels in. Travel is 300 -
    // 20 = 280, and the move to 560 gives (160 - 10) / 280. At 750 the value is pinned at 1.0, and
    // the release reports it once more.
    Touch(410, 320, 0);
    Touch(560, 320, 1);
    Touch(750, 320, 1);
    Touch(750, 320, 2);
    EXPECT_EQ(sliderListener.mValues, (std::vector<double>{150.0 / 280.0, 1.0, 1.0}));

    VezeAppBridge_GraphicsLock();
    VezeAppBridge_Draw();
    VezeAppBridge_GraphicsUnlock();
    EXPECT_EQ(Pixel(50, 50), kBlue);
    EXPECT_EQ(Pixel(200, 140), kFace);
    // At 1.0 the thumb covers x 680 to 700. The slider has no track image, so the backdrop shows
    // where the thumb used to be.
    EXPECT_EQ(Pixel(690, 320), kGreen) << "the thumb at the right end";
    EXPECT_EQ(Pixel(410, 320), kBlue) << "and no longer at the left";

    // The scene is destroyed before the application, so its widgets must leave the manager first.
    app.mWidgetManager->RemoveWidget(&screen);
}

} // namespace
} // namespace Veze
