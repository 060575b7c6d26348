// The shell on the headless host: start-up on its own thread, frames drawn and presented into the
// window, touches mapped to logical points, keys, the life cycle, rotations and the input gate.
#include "framework/app/PictureReadAhead.h"
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PngWriter.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/AppController.h"
#include "framework/platform/DeviceServices.h"
#include "framework/platform/EditManager.h"
#include "framework/platform/GLContexts.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "services/device/BackgroundRuns.h"
#include "services/device/DeviceServicesDriver.h"
#include "tests/framework/app/TestApp.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/platform/ShellFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Veze
{
namespace
{

constexpr uint32_t kBlue = 0xFFFF0000; // 0xAABBGGRR
constexpr uint32_t kGreen = 0xFF00FF00;

// Clears the screen to blue and fills the logical rectangle (100, 50, 200, 100) with green.
class PictureWidget : public Widget
{
public:
    void Draw(Graphics* g) override
    {
        AutoCrit lock(GraphicsCritSect);
        g->SetupDestContext();
        FlushGraphics();
        GL().ClearColor(0, 0, 1, 1);
        GL().Clear(GL_COLOR_BUFFER_BIT);
        SetupDraw(nullptr, 0, true);
        BeginPrimitive(6, GL_TRIANGLES);
        AddVertex(100, 50, kGreen, 0, 0);
        AddVertex(300, 50, kGreen, 0, 0);
        AddVertex(100, 150, kGreen, 0, 0);
        AddVertex(300, 50, kGreen, 0, 0);
        AddVertex(100, 150, kGreen, 0, 0);
        AddVertex(300, 150, kGreen, 0, 0);
    }
};

// What the application heard of its life's end, in order; kept past the application itself.
std::vector<std::string> gLeaving;

class ShellApp : public VezeAppBase
{
public:
    ShellApp() : mInitThread(std::this_thread::get_id()) {}
    ~ShellApp() override { mWidgetManager->RemoveWidget(&mPicture); }

    void InitHook() override { mWidgetManager->AddWidget(&mPicture); }
    void TouchBegan(_Touch* touch) override
    {
        VezeAppBase::TouchBegan(touch);
        mTouches.push_back(touch->mLocation);
    }
    void GotFocus() override
    {
        ++mFocusGained;
        VezeAppBase::GotFocus();
    }
    void LostFocus() override
    {
        gLeaving.emplace_back("lost focus");
        VezeAppBase::LostFocus();
    }
    void AppEnteredBackground() override { gLeaving.emplace_back("background"); }
    void InterfaceOrientationChanged(UI_ORIENTATION orientation) override
    {
        mOrientationChanges.push_back(orientation);
        VezeAppBase::InterfaceOrientationChanged(orientation);
    }
    bool UpdateFrames() override
    {
        ++mTicks;
        return VezeAppBase::UpdateFrames();
    }

    std::thread::id mInitThread;
    PictureWidget mPicture;
    std::vector<TouchPoint> mTouches;
    std::vector<int> mOrientationChanges;
    int mFocusGained = 0;
    int mTicks = 0;
};

ShellApp* gShellApp = nullptr;
// While set, AppMain waits until the test lets it go on.
bool gHoldStartup = false;
std::mutex gStartupLock;
std::condition_variable gStartupChanged;

void ShellAppMain()
{
    {
        std::unique_lock lock(gStartupLock);
        gStartupChanged.wait(lock, [] { return !gHoldStartup; });
    }
    gShellApp = new ShellApp();
    gShellApp->Init();
    gShellApp->Start();
}

void ShellAppExit()
{
    gLeaving.emplace_back("exit");
    gShellApp->Shutdown();
    delete gShellApp;
    gShellApp = nullptr;
}

void ReleaseStartup()
{
    {
        std::lock_guard lock(gStartupLock);
        gHoldStartup = false;
    }
    gStartupChanged.notify_all();
}

class ShellTest : public Veze::Test::ShellFixture<ShellApp>
{
protected:
    ShellTest() : ShellFixture(gShellApp, AppEntryPoints{&ShellAppMain, &ShellAppExit})
    {
        gHoldStartup = false;
        gLeaving.clear();
    }
    ~ShellTest() override { ReleaseStartup(); }

    // One frame of the timer.
    void Frame()
    {
        mHost.Advance(1.0 / 30.0);
        mShell.RunOnce();
    }
};

TEST_F(ShellTest, StartsOnItsOwnThreadDrawsIntoTheWindowAndMapsATap)
{
    Start();
    EXPECT_NE(gShellApp->mInitThread, std::this_thread::get_id());
    EXPECT_TRUE(mShell.mIsAnimating);
    EXPECT_EQ(gShellApp->mFocusGained, 1);
    EXPECT_EQ(mHost.GetPresentCount(), 1);

    // Landscape 3 in a 1024 x 768 window: logical points are window points.
    EXPECT_EQ(WindowPixel(150, 100), kGreen);
    EXPECT_EQ(WindowPixel(299, 149), kGreen);
    EXPECT_EQ(WindowPixel(50, 100), kBlue);
    EXPECT_EQ(WindowPixel(150, 160), kBlue);
    EXPECT_EQ(WindowPixel(1000, 700), kBlue);

    mHost.Tap(150, 100);
    Frame();
    ASSERT_EQ(gShellApp->mTouches.size(), 1u);
    EXPECT_FLOAT_EQ(gShellApp->mTouches[0].x, 150);
    EXPECT_FLOAT_EQ(gShellApp->mTouches[0].y, 100);
    EXPECT_EQ(mHost.GetPresentCount(), 2);
}

TEST_F(ShellTest, PresentingWithTheFramesContextShowsWhatAContextOfItsOwnShows)
{
    Start();
    mHost.SetPresentFromOwnContext(true);
    Frame();
    Frame();
    const std::vector<uint32_t> own = mHost.ReadWindowPixels(0, 0, 1024, 768);
    // The frame's context draws the window, then the next frames draw as before.
    mHost.SetPresentFromOwnContext(false);
    Frame();
    Frame();
    EXPECT_TRUE(mHost.ReadWindowPixels(0, 0, 1024, 768) == own);
    EXPECT_EQ(WindowPixel(150, 100), kGreen);
    EXPECT_EQ(WindowPixel(50, 100), kBlue);
}

TEST_F(ShellTest, WiderWindowIsLetterboxedAndTapsFollowThePicture)
{
    mHost.SetWindowSize(1280, 768);
    Start();
    // The picture is 1024 wide in the middle: 128 black columns on each side.
    EXPECT_EQ(WindowPixel(60, 300), 0xFF000000u);
    EXPECT_EQ(WindowPixel(128 + 150, 100), kGreen);
    mHost.Tap(128 + 150, 100);
    Frame();
    ASSERT_EQ(gShellApp->mTouches.size(), 1u);
    EXPECT_FLOAT_EQ(gShellApp->mTouches[0].x, 150);
    EXPECT_FLOAT_EQ(gShellApp->mTouches[0].y, 100);
}

TEST_F(ShellTest, EventsDuringStartupReachNothingAndASecondActivationStartsNothing)
{
    gHoldStartup = true;
    mShell.applicationDidFinishLaunching();
    ASSERT_TRUE(mShell.mWindow);
    mShell.applicationDidBecomeActive();
    EXPECT_TRUE(mShell.mAppBackgroundLoading);
    mShell.applicationDidBecomeActive();
    mShell.applicationWillResignActive();
    mShell.applicationDidEnterBackground();
    mShell.applicationWillTerminate();
    mHost.Tap(10, 10);
    mShell.RunOnce();
    ReleaseStartup();
    mShell.WaitForMainThreadCall();
    mShell.RunOnce();
    ASSERT_NE(gShellApp, nullptr);
    EXPECT_TRUE(gShellApp->mTouches.empty());
    EXPECT_EQ(gShellApp->mFocusGained, 1);
    EXPECT_TRUE(mShell.mIsAnimating);
    EXPECT_NE(mShell.mRotationInterpolator, nullptr);
}

// The loop's passes while the start-up thread works wait in real time: a free-running clock
// (a headless run) stays where it was instead of racing ahead, pass after pass, firing timers.
TEST_F(ShellTest, TheLoopWaitsForTheStartupThreadWithoutMovingAFreeRunningClock)
{
    gHoldStartup = true;
    mHost.SetFreeRunning(true);
    mHost.PushEvent(HostEvent::BecameActive);
    const double launched = mHost.Uptime();
    std::thread release(
        []
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ReleaseStartup();
        });
    mShell.Run(1);
    release.join();
    EXPECT_EQ(mShell.mFrameCount, 1);
    // Launch, activation and one frame of the timer: well under a second of the virtual clock.
    EXPECT_LT(mHost.Uptime() - launched, 0.5);
}

// A launch picture of four coloured quarters: red top left, green top right, blue bottom left,
// white bottom right (0xAABBGGRR).
constexpr uint32_t kQuarters[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};

void WriteQuarteredPicture(const std::string& path)
{
    PngSpec png;
    png.mWidth = 768;
    png.mHeight = 1024;
    png.mPixels.resize(size_t(png.mWidth) * png.mHeight * 4);
    for (int y = 0; y < png.mHeight; ++y)
        for (int x = 0; x < png.mWidth; ++x)
        {
            const uint32_t colour = kQuarters[(y < 512 ? 0 : 2) + (x < 384 ? 0 : 1)];
            for (int byte = 0; byte < 4; ++byte)
                png.mPixels[(size_t(y) * png.mWidth + x) * 4 + byte] = uint8_t(colour >> (8 * byte));
        }
    WritePNG(path, png);
}

class ShellLaunchTest : public ShellTest, public testing::WithParamInterface<int>
{
protected:
    // The window's corners show the picture's quarters as a frame held in landscape 3 shows
    // its portrait picture: the window's top left is the picture's top right.
    void ExpectTheLaunchPicture()
    {
        EXPECT_EQ(WindowPixel(10, 10), kQuarters[1]);
        EXPECT_EQ(WindowPixel(1013, 10), kQuarters[3]);
        EXPECT_EQ(WindowPixel(10, 757), kQuarters[0]);
        EXPECT_EQ(WindowPixel(1013, 757), kQuarters[2]);
    }
};

// The window shows the bundle's launch picture from the launch, the same way up in either
// landscape (in 4 it is turned half a turn, and the window is turned too), all through the
// loading, until the first frame takes its place and the picture is let go.
TEST_P(ShellLaunchTest, TheLaunchPictureFillsTheWindowUntilTheFirstFrame)
{
    Veze::Test::TempDir bundle("launch");
    WriteQuarteredPicture(bundle.File("Default-Portrait~ipad.png"));
    mHost.SetBundleDir(bundle.Path());
    mHost.SetDisplayOrientation(GetParam());
    gHoldStartup = true;
    mShell.applicationDidFinishLaunching();
    ASSERT_TRUE(mShell.mWindow);
    EXPECT_TRUE(mShell.mLoader);
    EXPECT_TRUE(mHost.HasLaunchPicture());
    EXPECT_EQ(mHost.GetPresentCount(), 0);
    ExpectTheLaunchPicture();

    mHost.PushEvent(HostEvent::BecameActive);
    mShell.RunOnce();
    ASSERT_TRUE(mShell.mAppBackgroundLoading);
    mShell.RunOnce();
    ExpectTheLaunchPicture();

    ReleaseStartup();
    mShell.WaitForMainThreadCall();
    mShell.RunOnce();
    EXPECT_FALSE(mShell.mLoader);
    EXPECT_FALSE(mHost.HasLaunchPicture());
    EXPECT_EQ(mHost.GetPresentCount(), 1);
    EXPECT_EQ(WindowPixel(10, 10), kBlue);
    EXPECT_EQ(WindowPixel(1013, 757), kBlue);
}

INSTANTIATE_TEST_SUITE_P(Landscape, ShellLaunchTest, testing::Values(3, 4),
                         [](const testing::TestParamInfo<int>& info)
                         { return "Orientation" + std::to_string(info.param); });

// Without a launch picture in the bundle the window stays empty until the first frame, and the
// start goes on as ever.
TEST_F(ShellTest, AMissingLaunchPictureLeavesTheStartAsItWas)
{
    Veze::Test::TempDir bundle("nolaunch");
    mHost.SetBundleDir(bundle.Path());
    Start();
    EXPECT_FALSE(mShell.mLoader);
    EXPECT_FALSE(mHost.HasLaunchPicture());
    EXPECT_EQ(WindowPixel(150, 100), kGreen);
}

TEST_F(ShellTest, ResigningDrawsOneMoreFrameAndAReturnFromTheBackgroundCountsTwoLaunches)
{
    RegisterDeviceServices();
    Start();
    WaitForBackgroundRuns();
    const int launches = GetAppLaunchCount();
    const int presents = mHost.GetPresentCount();
    mHost.PushEvent(HostEvent::ResignedActive);
    mHost.PushEvent(HostEvent::EnteredBackground);
    mShell.RunOnce();
    EXPECT_FALSE(mShell.mIsAnimating);
    EXPECT_EQ(mHost.GetPresentCount(), presents + 1);
    Frame();
    EXPECT_EQ(mHost.GetPresentCount(), presents + 1);

    mHost.PushEvent(HostEvent::EnteringForeground);
    mHost.PushEvent(HostEvent::BecameActive);
    mShell.RunOnce();
    EXPECT_TRUE(mShell.mIsAnimating);
    WaitForBackgroundRuns();
    EXPECT_EQ(GetAppLaunchCount(), launches + 2);

    // A mere interruption: the activation alone counts.
    mHost.PushEvent(HostEvent::ResignedActive);
    mHost.PushEvent(HostEvent::BecameActive);
    mShell.RunOnce();
    WaitForBackgroundRuns();
    EXPECT_EQ(GetAppLaunchCount(), launches + 3);
    UnregisterDeviceServices();
}

TEST_F(ShellTest, RotationTurnsTheWorldWithEasingAndChangesOrientationHalfWay)
{
    Start();
    const int ticks = gShellApp->mTicks;
    mHost.PushEvent(HostEvent{HostEvent::Orientation, 0, 0, 0, 0, 0, 4, ""});
    mShell.RunOnce();
    ASSERT_TRUE(mShell.mIsRotating);
    EXPECT_EQ(mHost.GetDisplayOrientation(), 4);

    struct Step
    {
        double seconds; // virtual time since the rotation started
        float angle;
        bool changed;  // the new orientation has been delivered
        bool rotating; // still rotating after the frame
    };
    // Half a millisecond more than each tick, so that truncating to milliseconds is exact.
    const Step steps[] = {{0.0755, 67.5f, false, true},
                          {0.1505, 0.0f, true, true},
                          {0.3005, -90.0f, true, true},
                          {0.3015, -90.0f, true, false}};
    double now = 0.0;
    for (const Step& step : steps)
    {
        mHost.Advance(step.seconds - now);
        now = step.seconds;
        mShell.renderGLScene();
        EXPECT_NEAR(WorldRotation, step.angle, 0.01) << step.seconds;
        EXPECT_EQ(!gShellApp->mOrientationChanges.empty(), step.changed) << step.seconds;
        EXPECT_EQ(mShell.mIsRotating, step.rotating) << step.seconds;
    }
    // No update ran during the rotation; the orientation changed once, to 4.
    EXPECT_EQ(gShellApp->mTicks, ticks);
    EXPECT_EQ(gShellApp->mOrientationChanges, std::vector<int>{4});
    EXPECT_EQ(gShellApp->mOrientation, UI_ORIENTATION_LANDSCAPE_RIGHT);

    // Held the other way, the picture is upright again and a tap lands where it shows.
    Frame();
    EXPECT_EQ(WindowPixel(150, 100), kGreen);
    EXPECT_EQ(WindowPixel(50, 100), kBlue);
    mHost.Tap(150, 100);
    Frame();
    ASSERT_EQ(gShellApp->mTouches.size(), 1u);
    EXPECT_NEAR(gShellApp->mTouches[0].x, 150, 0.01);
    EXPECT_NEAR(gShellApp->mTouches[0].y, 100, 0.01);
}

TEST_F(ShellTest, RotationWhileStoppedRunsTheLoopOnlyForTheRotation)
{
    Start();
    mShell.stopAnimating();
    mShell.rotateOrientationFrom(3, 4);
    EXPECT_TRUE(mShell.mIsAnimating);
    mHost.Advance(0.4);
    mShell.renderGLScene();
    EXPECT_FALSE(mShell.mIsRotating);
    EXPECT_FALSE(mShell.mIsAnimating);
    // A rotation to the orientation already held does nothing.
    mShell.rotateOrientationFrom(4, 4);
    EXPECT_FALSE(mShell.mIsRotating);
}

TEST_F(ShellTest, PortraitOrientationsAreRefused)
{
    Start();
    mHost.PushEvent(HostEvent{HostEvent::Orientation, 0, 0, 0, 0, 0, 1, ""});
    mShell.RunOnce();
    EXPECT_FALSE(mShell.mIsRotating);
    EXPECT_EQ(mHost.GetDisplayOrientation(), 3);
}

TEST_F(ShellTest, TheInputGateDropsTouchesOlderThanIt)
{
    Start();
    mHost.Tap(150, 100); // stamped now
    mHost.Advance(0.5);
    VezeAppBase::mUpdateAllowInputTimeStamp = true; // a resource group has loaded
    mShell.RunOnce();
    EXPECT_TRUE(gShellApp->mTouches.empty());
    EXPECT_DOUBLE_EQ(mShell.mAllowInputTimestamp, mHost.Uptime());
    mHost.Tap(150, 100); // stamped at the gate: passes
    mShell.RunOnce();
    EXPECT_EQ(gShellApp->mTouches.size(), 1u);
}

// Accepts every change and records the texts and the end of editing.
class RecordingEditor : public EditManagerDelegate
{
public:
    void EditingEnded() override { ++mEnded; }
    bool ShouldChangeCharacters(int location, int length, const wchar_t* text) override
    {
        mChanges.push_back(std::to_wstring(location) + L"," + std::to_wstring(length) + L":" + text);
        return true;
    }
    bool ShouldClear() override { return true; }

    int mEnded = 0;
    std::vector<std::wstring> mChanges;
};

TEST_F(ShellTest, TypedTextReachesTheEditingWidgetAndReturnEndsTheEditing)
{
    Start();
    RecordingEditor editor;
    EditManager& manager = EditManager::GetManager();
    manager.SetDelegate(&editor);
    manager.SetText(L"ab");
    manager.BeginEditing();
    HostEvent typed{HostEvent::TextInput, 0, 0, 0, 0, 0, 0, "\xC3\xA9!"};
    mHost.PushEvent(typed);
    mHost.PushEvent(HostEvent::TextErase);
    mHost.PushEvent(HostEvent::TextReturn);
    mShell.RunOnce();
    EXPECT_EQ(editor.mChanges, (std::vector<std::wstring>{L"2,0:\u00e9!", L"3,1:"}));
    EXPECT_STREQ(manager.GetText(), L"ab\u00e9");
    EXPECT_EQ(editor.mEnded, 1);
    EXPECT_FALSE(mShell.sharedUITextField()->mShown);
    // After EndEditing no delegate is left: late callbacks are refused.
    manager.EndEditing();
    EXPECT_FALSE(manager.ShouldChangeCharacters(0, 0, L"x"));
    EXPECT_FALSE(manager.ShouldClear());
}

// A return key that is enabled automatically does nothing while the field is empty; once text
// is typed it ends the editing. A return key always enabled ends it on an empty field too.
TEST_F(ShellTest, AnAutomaticReturnKeyWaitsForText)
{
    Start();
    RecordingEditor editor;
    EditManager& manager = EditManager::GetManager();
    for (const bool automatic : {true, false})
    {
        SCOPED_TRACE(automatic ? "automatic" : "always enabled");
        editor.mEnded = 0;
        manager.SetDelegate(&editor);
        manager.SetEnablesReturnKeyAutomatically(automatic);
        manager.SetText(L"");
        manager.BeginEditing();
        mHost.PushEvent(HostEvent::TextReturn);
        mShell.RunOnce();
        EXPECT_EQ(editor.mEnded, automatic ? 0 : 1);
        EXPECT_EQ(mShell.sharedUITextField()->mShown, automatic);
        if (!automatic)
            continue;
        mHost.PushEvent(HostEvent{HostEvent::TextInput, 0, 0, 0, 0, 0, 0, "a"});
        mHost.PushEvent(HostEvent::TextReturn);
        mShell.RunOnce();
        EXPECT_EQ(editor.mEnded, 1);
        EXPECT_FALSE(mShell.sharedUITextField()->mShown);
    }
    manager.EndEditing();
}

// Hears the keys: a code for each key down, its negative for each key up.
class KeyWidget : public Widget
{
public:
    void KeyDown(KeyCode key) override { mKeys.push_back(key); }
    void KeyUp(KeyCode key) override { mKeys.push_back(-key); }
    std::vector<int> mKeys;
};

TEST_F(ShellTest, KeysAreHeldInTheWidgetManagerWhileDownAndTheFocusedWidgetHearsThem)
{
    Start();
    WidgetManager& manager = *gShellApp->mWidgetManager;
    KeyWidget widget;
    manager.AddWidget(&widget);
    manager.SetFocus(&widget);
    HostEvent key;
    key.mType = HostEvent::KeyDown;
    key.mKey = KEYCODE_RIGHT;
    mHost.PushEvent(key);
    mShell.RunOnce();
    EXPECT_TRUE(manager.mKeyDown[KEYCODE_RIGHT]);
    EXPECT_FALSE(manager.mKeyDown[KEYCODE_LEFT]);
    key.mType = HostEvent::KeyUp;
    mHost.PushEvent(key);
    // A code outside the table of held keys is dropped.
    key.mType = HostEvent::KeyDown;
    key.mKey = 300;
    mHost.PushEvent(key);
    mShell.RunOnce();
    EXPECT_FALSE(manager.mKeyDown[KEYCODE_RIGHT]);
    EXPECT_EQ(widget.mKeys, (std::vector<int>{KEYCODE_RIGHT, -KEYCODE_RIGHT}));
    manager.RemoveWidget(&widget);
}

TEST_F(ShellTest, TextIsReturnedWholeUpToTheLimitAndCutBeyondIt)
{
    Start();
    EditManager& manager = EditManager::GetManager();
    for (const size_t length : {size_t(255), size_t(256), size_t(2000)})
    {
        manager.SetText(std::wstring(length, L'x'));
        EXPECT_EQ(std::wstring(manager.GetText()), std::wstring(std::min(length, size_t(255)), L'x'))
            << length;
    }
    manager.SetText(L"a\U0001F600");
    EXPECT_EQ(manager.GetTextLength(), 3);
}

TEST_F(ShellTest, APictureReadAheadIsFilledInAStagingContextAndHoldsThePixelsOfItsFile)
{
    Start();
    Veze::Test::TempDir dir;
    const std::string path = dir.File("plain.png");
    PngSpec png;
    png.mWidth = 6;
    png.mHeight = 5;
    for (int i = 0; i < png.mWidth * png.mHeight; ++i)
        png.mPixels.insert(png.mPixels.end(), {0x12, 0x34, 0x56, 0xFF});
    WritePNG(path, png);

    PictureReadAhead readAhead;
    readAhead.Start({PictureFile{path, PixelFormat_RGBA8888}});
    readAhead.Wait();
    // The worker gave its staging context back: the host handed the texture over.
    EXPECT_EQ(gFreeStagingContexts.size(), 1u);
    const std::unique_ptr<DDImage> image(readAhead.Take(path, PixelFormat_RGBA8888));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->mOwnsTexture);

    // The main context reads the texture it took through a framebuffer of its own.
    GLDispatch& gl = GL();
    int previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    unsigned framebuffer = 0;
    gl.GenFramebuffersOES(1, &framebuffer);
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, image->mTexture,
                               0);
    std::vector<uint32_t> pixels(size_t(png.mWidth) * png.mHeight);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, png.mWidth, png.mHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, unsigned(previous));
    gl.DeleteFramebuffersOES(1, &framebuffer);
    EXPECT_EQ(pixels, std::vector<uint32_t>(pixels.size(), 0xFF563412u));
}

TEST_F(ShellTest, AMovieShownBeforeItsFailedPreloadAndACancelledPickerGiveTheLoopBack)
{
    Start();
    mShell.newMoviePlayer("file:///nonexistent/intro.mp4");
    mShell.showMoviePlayer();
    EXPECT_FALSE(mShell.mIsAnimating);
    mShell.WaitForMainThreadCall();
    mShell.RunOnce();
    EXPECT_EQ(mShell.mMoviePlayer, nullptr);
    EXPECT_TRUE(mShell.mIsAnimating);

    const int focus = gShellApp->mFocusGained;
    mShell.showImagePicker();
    EXPECT_FALSE(mShell.mIsAnimating);
    mHost.AnswerPicturePicker("");
    mShell.RunOnce();
    EXPECT_TRUE(mShell.mIsAnimating);
    EXPECT_EQ(gShellApp->mFocusGained, focus + 1);
}

TEST_F(ShellTest, TerminationExitsTheApplicationOnce)
{
    Start();
    mHost.PushEvent(HostEvent::Terminate);
    EXPECT_FALSE(mShell.RunOnce());
    EXPECT_EQ(gShellApp, nullptr);
    EXPECT_EQ(mShell.mRotationInterpolator, nullptr);
    mShell.applicationWillTerminate();
}

// The window closed as the start-up thread ends: its activation is still queued when the quit
// has already ended the application, and it finds nothing to activate.
TEST_F(ShellTest, AQuitBeforeTheStartupThreadsActivationEndsTheApplicationOnce)
{
    mShell.applicationDidFinishLaunching();
    ASSERT_TRUE(mShell.mWindow);
    mHost.PushEvent(HostEvent::BecameActive);
    mShell.RunOnce();
    mShell.WaitForMainThreadCall();
    mHost.PushEvent(HostEvent::Terminate);
    EXPECT_FALSE(mShell.RunOnce());
    EXPECT_EQ(gShellApp, nullptr);
    EXPECT_FALSE(mShell.mIsAnimating);
    EXPECT_EQ(gLeaving, (std::vector<std::string>{"background", "exit"}));
}

// Where the application's life cycle stands when the host quits, and what it hears from then on.
struct QuitCase
{
    const char* mName;
    std::vector<HostEvent::Type> mBefore;
    std::vector<std::string> mHeard;
};

class ShellQuitTest : public ShellTest, public testing::WithParamInterface<QuitCase>
{
};

// The host's quit (the window closed) tells the application only what it has not heard yet
// before it exits: a quit from the desktop leaves as a trip to the background does.
TEST_P(ShellQuitTest, AQuitFromTheHostLeavesThroughTheFocusLossAndTheBackgroundOnce)
{
    Start();
    for (const HostEvent::Type type : GetParam().mBefore)
        mHost.PushEvent(type);
    mShell.RunOnce();
    gLeaving.clear();
    mHost.PushEvent(HostEvent::Terminate);
    EXPECT_FALSE(mShell.RunOnce());
    EXPECT_EQ(gShellApp, nullptr);
    EXPECT_EQ(gLeaving, GetParam().mHeard);
}

INSTANTIATE_TEST_SUITE_P(
    LifeCycle, ShellQuitTest,
    testing::Values(QuitCase{"Active", {}, {"lost focus", "background", "exit"}},
                    QuitCase{"FocusLost", {HostEvent::ResignedActive}, {"background", "exit"}},
                    QuitCase{
                        "Minimised", {HostEvent::ResignedActive, HostEvent::EnteredBackground}, {"exit"}},
                    QuitCase{"Restored",
                             {HostEvent::ResignedActive, HostEvent::EnteredBackground,
                              HostEvent::EnteringForeground, HostEvent::BecameActive},
                             {"lost focus", "background", "exit"}}),
    [](const testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.mName); });

} // namespace
} // namespace Veze
