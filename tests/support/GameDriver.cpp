// The end-to-end driver.
#include "tests/support/GameDriver.h"

#include "framework/app/VezeAppBase.h"
#include "framework/platform/AppController.h"
#include "framework/platform/RunLoop.h"
#include "framework/platform/VezeAppBridge.h"
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "framework/util/FileWriter.h"
#include "framework/widgets/Widget.h"
#include "game/app/AppMain.h"
#include "game/app/DaraduvovApp.h"
#include "game/app/ScriptedRun.h"
#include "game/kit/WallClock.h"
#include "services/content/ContentUpdateDriver.h"
#include "services/device/BackgroundRuns.h"
#include "services/device/DeviceServicesDriver.h"
#include "tests/framework/app/TestApp.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Veze::Test
{
namespace
{

// One update tick of the game. The driver turns counts of ticks into clock time with it, so it has
// to match the game's own tick length.
constexpr double kTickSeconds = 0.01;
// The frame loop runs at most ten ticks a frame; the driver stays below that.
constexpr int kMaxTicksPerUpdate = 9;
// Also the width of the portrait frame, which is why it serves to turn a portrait x into a
// landscape y.
constexpr int kLandscapeHeight = 768;

// Noon, local time, of a day in June.
std::time_t MiddayOfAFixedDay()
{
    // Years count from 1900 and months from 0, so 5 is June. The -1 lets mktime work out daylight
    // saving itself; a fixed 0 could move noon by an hour.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 5;
    local.tm_mday = 10;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace

// The order matters: home folder and wall clock are in place before the host and shell exist, and
// the host is fully set up before the shell receives a reference to it.
GameDriver::GameDriver(GameDriverOptions options) : mOptions(std::move(options))
{
    // Documents, caches and preferences are looked up under it while the game runs.
    mHome = std::make_unique<ScopedHome>(mOptions.mHome);
    // The game looks different in the evening: a run must not depend on the hour it starts at.
    const std::time_t now = mOptions.mWallClock != 0 ? mOptions.mWallClock : MiddayOfAFixedDay();
    // The moment is captured by value, so each reading gives the same time and the source does not
    // depend on the driver object.
    SetWallClockSource([now] { return now; });
    ResetHost();
    ResetRenderer();
    // As the program does: the device services answer the shell's and the game's questions.
    RegisterDeviceServices();
    mHost = std::make_unique<HeadlessHost>(UI_ORIENTATION_LANDSCAPE_LEFT);
    mHost->SetDisplaySize(mOptions.mDisplayWidth, mOptions.mDisplayHeight);
    mHost->SetBundleDir(mOptions.mBundleDir);
    mShell = std::make_unique<AppController>(*mHost, AppEntryPoints{&AppMain, &AppExit});
}

GameDriver::~GameDriver()
{
    // Has to come first: it reads the window's pixels, and it writes nothing once the game has
    // quit.
    SaveFrameOfFailedTest();
    // Skipped when Start never got a window, or when Quit, CloseWindow or RunScript has already
    // ended the game.
    if (mStarted && !mQuit)
        Quit();
    // Launch counts still being written finish before the preferences store goes.
    WaitForBackgroundRuns();
    UnregisterDeviceServices();
    // The shell refers to the host, so it goes first. The home folder is a member and goes after
    // this body, so it is still there while the game shuts down.
    mShell.reset();
    mHost.reset();
    ResetRenderer();
    SetWallClockSource(nullptr);
}

const std::string& GameDriver::Home() const
{
    return mHome->Path();
}

bool GameDriver::Start()
{
    mShell->applicationDidFinishLaunching();
    if (!mShell->mWindow)
        return false;
    // Set as soon as there is a window, before the application is known to exist, so a start that
    // fails further on is still shut down by the destructor.
    mStarted = true;
    // The first activation starts the start-up thread; its end queues the activation that
    // reaches the application.
    mHost->PushEvent(HostEvent::BecameActive);
    // The first pass takes the activation and starts the thread; the wait lasts until the thread
    // has queued its call, and the second pass runs that call. With a single pass the application
    // would not have received its activation.
    mShell->RunOnce();
    mShell->WaitForMainThreadCall();
    mShell->RunOnce();
    mShell->JoinStartupThread();
    return GetAppObject() != nullptr;
}

int GameDriver::RunScript(const std::string& script, const std::string& shotDir,
                          std::unique_ptr<ScreenChecker> checker, std::vector<ScreenFault>* faults,
                          std::function<void()> eachFrame)
{
    // Parsed before anything starts: a bad script fails the test and returns 2 with the game never
    // launched.
    std::vector<ScriptStep> steps;
    std::string error;
    if (!ParseRunScript(script, &steps, &error))
    {
        ADD_FAILURE() << "the script: " << error;
        return 2;
    }
    mHost->SetFreeRunning(true);
    mHost->PushEvent(HostEvent::BecameActive);
    // Made before the hook below is wrapped, because the run puts its own step into mFrameDone.
    ScriptedRun run(*mShell, std::move(steps), shotDir, true, std::move(checker));
    // The capture copies the present hook before the assignment replaces it, so the script's steps
    // still run, and run first. A step may end the application, hence the check before eachFrame
    // looks at it.
    if (eachFrame)
        mShell->mFrameDone = [script = mShell->mFrameDone, eachFrame = std::move(eachFrame)]
        {
            script();
            if (GetAppObject() != nullptr)
                eachFrame();
        };
    mStarted = true;
    const int status = mShell->Run(0);
    mQuit = true;
    // A copy, since the run and its checker end with this function. FAULTS must not be null when a
    // checker is given; without one it is left untouched.
    if (run.Checker() != nullptr)
        *faults = run.Checker()->Unexpected();
    // The shell's own failure wins: 3 from the shell and 1 from the script give 3, while 0 and 1
    // give 1.
    return status != 0 ? status : run.Status();
}

void GameDriver::Quit()
{
    // The start-up thread may still be building the application, so it has to end before
    // termination takes that down.
    mShell->JoinStartupThread();
    mShell->applicationWillTerminate();
    mQuit = true;
}

void GameDriver::CloseWindow()
{
    mShell->JoinStartupThread();
    // Goes through the host's queue and is handled in the pass below, where Quit calls the shell
    // directly.
    mHost->PushEvent(HostEvent::Terminate);
    mShell->RunOnce();
    mQuit = true;
}

bool GameDriver::IsRunning() const
{
    return mStarted && !mQuit && GetAppObject() != nullptr;
}

DaraduvovApp& GameDriver::App()
{
    // Valid only while IsRunning holds: there is no object to refer to before the start-up or
    // after the end.
    return *GetAppObject();
}

HeadlessHost& GameDriver::Host()
{
    return *mHost;
}

AppController& GameDriver::Shell()
{
    return *mShell;
}

void GameDriver::Ticks(int n)
{
    TicksWithoutFrame(n);
    Frame();
}

void GameDriver::TicksWithoutFrame(int n)
{
    VezeAppBase& app = App();
    while (n > 0)
    {
        // Twenty ticks go as 9, 9 and 2. With 0.002 s left over, nine ticks advance the clock by
        // 0.093 s; the sum of 0.095 s holds nine whole ticks and leaves 0.005 s, so the next step
        // advances by whole ticks exactly.
        const int ticks = std::min(n, kMaxTicksPerUpdate);
        // Lands half a tick past the last wanted tick, so rounding never adds or drops one.
        mHost->Advance(ticks * kTickSeconds + kTickSeconds / 2 - app.mUpdateTimeRemainder);
        // Runs after the clock has moved and before the update. Timers falling due within a batch
        // of nine ticks therefore all fire ahead of the whole batch.
        RunLoop::Main().RunDue();
        VezeAppBridge_Update();
        n -= ticks;
    }
}

void GameDriver::Frame()
{
    // With the clock where the last update left it, the shell's update runs no tick.
    mShell->renderGLScene();
}

bool GameDriver::RunUntil(const std::function<bool()>& done, int maxTicks)
{
    VezeAppBase& app = App();
    // Asked before the clock moves, so a condition that already holds costs no tick, and maxTicks
    // of 0 just checks and draws.
    bool held = done();
    for (int i = 0; i < maxTicks && !held; ++i)
    {
        // One tick per step, never a batch, so done() sees the state after each one and the game
        // stops on the first that satisfies it.
        mHost->Advance(kTickSeconds + kTickSeconds / 2 - app.mUpdateTimeRemainder);
        RunLoop::Main().RunDue();
        VezeAppBridge_Update();
        held = done();
    }
    Frame();
    return held;
}

void GameDriver::WaitForLoadingThread()
{
    App().WaitForLoadingThread();
}

bool GameDriver::WaitForCheck()
{
    WaitForLoadingThread();
    DaraduvovApp& app = App();
    // The first tick after the loading thread's end hands its completion to the game.
    if (!RunUntil([&] { return app.mLoadingCompletedHandled; }, 5))
        return false;
    // The cast gives null both for a missing driver and for one of another type, so one test
    // covers the two.
    auto* driver = dynamic_cast<DynamicContent::ContentUpdateDriver*>(app.mContentUpdateDriver.get());
    if (driver == nullptr)
        return false;
    driver->WaitForCheck();
    return true;
}

void GameDriver::Landscape(Coords coords, int* x, int* y) const
{
    if (coords == Coords::Landscape)
        return;
    // Kept because x is overwritten before y is worked out. Portrait (100, 200) becomes landscape
    // (200, 667).
    const int portraitX = *x;
    *x = *y;
    *y = kLandscapeHeight - 1 - portraitX;
}

void GameDriver::Touch(int type, Coords coords, int x, int y, int tapCount)
{
    Landscape(coords, &x, &y);
    HostEvent event;
    event.mType = static_cast<HostEvent::Type>(type);
    // Virtual time: touches sent with no tick between them carry the same time, however long the
    // test itself takes.
    event.mTime = mHost->Uptime();
    event.mX = static_cast<float>(x);
    event.mY = static_cast<float>(y);
    event.mTapCount = tapCount;
    mShell->DispatchEvent(event);
}

void GameDriver::Tap(Coords coords, int x, int y)
{
    Touch(HostEvent::TouchBegan, coords, x, y);
    Touch(HostEvent::TouchEnded, coords, x, y);
}

void GameDriver::TapWidget(Widget& widget)
{
    // Read at the moment of the tap, so a widget that is still moving is hit where it is now, not
    // where it will stop.
    const TPoint<int> at = widget.GetAbsPos();
    Tap(Coords::Landscape, at.mX + widget.mWidth / 2, at.mY + widget.mHeight / 2);
}

void GameDriver::DoubleTap(Coords coords, int x, int y)
{
    Tap(coords, x, y);
    Touch(HostEvent::TouchBegan, coords, x, y, 2);
    Touch(HostEvent::TouchEnded, coords, x, y, 2);
}

void GameDriver::Drag(Coords coords, int fromX, int fromY, int toX, int toY, int steps)
{
    Touch(HostEvent::TouchBegan, coords, fromX, fromY);
    // Counts from 1, as the touch-down already covers the start, and multiplies before dividing so
    // that the last move lands exactly on the target: 0 to 10 in four steps gives 2, 5, 7, 10.
    // With no steps the finger just goes down and lifts at the target.
    for (int i = 1; i <= steps; ++i)
        Touch(HostEvent::TouchMoved, coords, fromX + (toX - fromX) * i / steps,
              fromY + (toY - fromY) * i / steps);
    Touch(HostEvent::TouchEnded, coords, toX, toY);
}

void GameDriver::FingerDown(Coords coords, int x, int y)
{
    Touch(HostEvent::TouchBegan, coords, x, y);
}

void GameDriver::FingerMove(Coords coords, int x, int y)
{
    Touch(HostEvent::TouchMoved, coords, x, y);
}

void GameDriver::FingerUp(Coords coords, int x, int y)
{
    Touch(HostEvent::TouchEnded, coords, x, y);
}

void GameDriver::Type(const std::string& utf8)
{
    HostEvent event;
    event.mType = HostEvent::TextInput;
    event.mTime = mHost->Uptime();
    event.mText = utf8;
    mShell->DispatchEvent(event);
}

void GameDriver::PressReturn()
{
    HostEvent event;
    event.mType = HostEvent::TextReturn;
    event.mTime = mHost->Uptime();
    mShell->DispatchEvent(event);
}

void GameDriver::Key(int type, int key)
{
    HostEvent event;
    event.mType = static_cast<HostEvent::Type>(type);
    event.mTime = mHost->Uptime();
    event.mKey = key;
    mShell->DispatchEvent(event);
}

void GameDriver::Wheel(int notches)
{
    HostEvent event;
    event.mType = HostEvent::MouseWheel;
    event.mTime = mHost->Uptime();
    event.mWheel = notches;
    mShell->DispatchEvent(event);
}

void GameDriver::KeyDown(int key)
{
    Key(HostEvent::KeyDown, key);
}

void GameDriver::KeyUp(int key)
{
    Key(HostEvent::KeyUp, key);
}

void GameDriver::HoldKey(int key, int ticks)
{
    KeyDown(key);
    // The frame drawn at the end of these ticks still shows the key held; the release reaches the
    // game after it.
    Ticks(ticks);
    KeyUp(key);
}

void GameDriver::LoseFocus()
{
    HostEvent event;
    event.mType = HostEvent::ResignedActive;
    mShell->DispatchEvent(event);
}

void GameDriver::GainFocus()
{
    HostEvent event;
    event.mType = HostEvent::BecameActive;
    mShell->DispatchEvent(event);
}

void GameDriver::Minimise()
{
    // Focus goes before the background, and Restore sends the opposite pair in mirrored order.
    for (const HostEvent::Type type : {HostEvent::ResignedActive, HostEvent::EnteredBackground})
    {
        HostEvent event;
        event.mType = type;
        mShell->DispatchEvent(event);
    }
}

void GameDriver::Restore()
{
    for (const HostEvent::Type type : {HostEvent::EnteringForeground, HostEvent::BecameActive})
    {
        HostEvent event;
        event.mType = type;
        mShell->DispatchEvent(event);
    }
}

uint32_t GameDriver::Pixel(Coords coords, int x, int y)
{
    Landscape(coords, &x, &y);
    return mHost->ReadWindowPixels(x, y, 1, 1)[0];
}

std::vector<uint32_t> GameDriver::LandscapePixels(int x, int y, int width, int height)
{
    return mHost->ReadWindowPixels(x, y, width, height);
}

bool GameDriver::SaveFrame(const std::string& path)
{
    int width = 0;
    int height = 0;
    mHost->GetWindowSize(&width, &height);
    const std::vector<uint32_t> pixels = mHost->ReadWindowPixels(0, 0, width, height);
    // A short or empty read would not fill the picture's rows, so it counts as a failure.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    PngSpec png;
    png.mWidth = width;
    png.mHeight = height;
    // PNG colour type 6 is red, green, blue, alpha. The loop below sends the low byte first, so
    // 0xFF102030 is stored as 30 20 10 FF.
    png.mColorType = 6;
    png.mPixels.reserve(pixels.size() * 4);
    // 0xAABBGGRR: red is the low byte.
    for (uint32_t pixel : pixels)
        for (int shift = 0; shift < 32; shift += 8)
            png.mPixels.push_back(static_cast<uint8_t>(pixel >> shift));
    // The destructor reaches this through SaveFrameOfFailedTest, and an exception leaving a
    // destructor would end the whole test program.
    try
    {
        WritePNG(path, png);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

std::vector<float> GameDriver::RenderAudio(int frames)
{
    // Two floats a frame, so 480 frames make 960. The zeros are the silence returned when there is
    // no device to render.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    if (HeadlessAudioDevice* device = mHost->GetAudioDevice())
        device->Render(out.data(), frames);
    return out;
}

std::string GameDriver::ReadHomeFile(const std::string& relativePath) const
{
    // The files the game asked for so far, as its writer thread leaves them.
    FileWriter::Shared().Flush();
    std::ifstream in(mHome->File(relativePath), std::ios::binary);
    // A missing file and an empty one look the same to the caller.
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void GameDriver::SaveFrameOfFailedTest()
{
    if (!mStarted || mQuit || !testing::Test::HasFailure())
        return;
    // Null when no test is running, in which case the picture is simply called "frame".
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const char* output = std::getenv("DARADUVOV_TEST_OUTPUT");
    const std::filesystem::path folder =
        std::filesystem::path(output != nullptr ? output : ".") / "e2e-frames";
    // The error code keeps a failed creation from throwing; the save below then fails and no
    // message is printed.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "frame";
    // Names of parameterised tests contain slashes, which would read as folders:
    // "Sizes/Page.Draws/0" becomes "Sizes_Page.Draws_0".
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path = (folder / (name + ".png")).string();
    if (SaveFrame(path))
        std::fprintf(stderr, "last frame written to %s\n", std::filesystem::absolute(path).c_str());
}

} // namespace Veze::Test
