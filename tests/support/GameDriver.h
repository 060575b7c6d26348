// The one driver of the end-to-end checks: it starts the game application through the platform
// shell on the headless host, with a temporary DARADUVOV_HOME and a resource bundle, moves the
// virtual clock by update ticks, taps, drags and types at logical coordinates, holds keys, reads
// pixels, sound and files back, and on a failed test writes the last frame as a PNG beside the
// test's output ("e2e-frames/<suite>.<test>.png" under DARADUVOV_TEST_OUTPUT, else the working folder).
//
// Coordinates: Landscape is the game's 1024 x 768 logical screen as the player sees it (the
// headless window shows it one to one); Portrait is the 768 x 1024 framebuffer the framework
// draws into, which landscape-left shows turned: portrait (px, py) is landscape (py, 767 - px).
//
// Time: the game's 10 ms update ticks run only when the driver asks. Ticks(n) runs exactly n of
// them and then draws and presents one frame; as the shell's pass does, each step first runs the
// main run loop's calls and timers that fell due (the SDK's timers live there); the loading
// thread runs on its own, and
// WaitForLoadingThread blocks (on its completion, never on a timer) until it has ended;
// WaitForCheck does the same for the content-update check that the loading's end starts.
//
//     Veze::Test::TempDir home("e2e");
//     Veze::Test::GameDriver game({.mBundleDir = bundle, .mHome = home.Path()});
//     game.Start();
//     game.WaitForLoadingThread();
//     game.Ticks(1);
//     game.Tap(Veze::Test::Coords::Landscape, 512, 640);
//     EXPECT_EQ(game.Pixel(Veze::Test::Coords::Landscape, 900, 100), expected);
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{

class AppController;
class DaraduvovApp;
class HeadlessHost;
class ScreenChecker;
struct ScreenFault;
class Widget;

namespace Test
{

class ScopedHome;

enum class Coords
{
    Landscape,
    Portrait,
};

struct GameDriverOptions
{
    // The resource bundle's folder.
    std::string mBundleDir;
    // DARADUVOV_HOME for the run; empty makes a temporary folder that goes with the driver.
    std::string mHome;
    // The physical display in the portrait frame, in pixels.
    int mDisplayWidth = 768;
    int mDisplayHeight = 1024;
    // The wall clock the game reads (launch time, first launch, random seed), held still; 0 holds it
    // at noon of a fixed day.
    std::time_t mWallClock = 0;
};

class GameDriver
{
public:
    explicit GameDriver(GameDriverOptions options);
    // Writes the last frame when the test has failed, then quits the game if it still runs.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Launch and first activation: the start-up thread builds the application (AppMain), then
    // the activation gives it the focus and draws the first frame. False when there is no
    // headless display or no application was made.
    bool Start();
    // Instead of Start and the driver's own steps: the whole program run as "daraduvov --headless"
    // runs it, its clock free-running, over the script's steps (game/app/ScriptedRun.h) with the
    // checker's checks, pictures into shotDir (none when empty), until the script quits. The
    // run's end status (ScriptedRun::Status); the checker's faults stay readable in *faults.
    // EACHFRAME, when given, looks at the game after each frame's script steps.
    int RunScript(const std::string& script, const std::string& shotDir,
                  std::unique_ptr<ScreenChecker> checker, std::vector<ScreenFault>* faults,
                  std::function<void()> eachFrame = nullptr);
    // The system ends the program: the application shuts down and is deleted (AppExit).
    void Quit();
    // The window is closed: the host's quit reaches the shell in its next pass, as the desktop's
    // window system sends it, and the application leaves and is deleted.
    void CloseWindow();
    bool IsRunning() const;

    DaraduvovApp& App();
    HeadlessHost& Host();
    AppController& Shell();
    const std::string& Home() const;

    // Runs exactly n update ticks, then draws and presents one frame.
    void Ticks(int n);
    // Runs exactly n update ticks and draws nothing (the fast way through long play).
    void TicksWithoutFrame(int n);
    // Draws and presents one frame without moving the clock.
    void Frame();
    // One tick at a time until done() holds (checked before each tick), at most maxTicks; then
    // a frame. True when done() held.
    bool RunUntil(const std::function<bool()>& done, int maxTicks);
    // Blocks until the loading thread has ended (its completion reaches the game at the next tick).
    void WaitForLoadingThread();
    // Runs the game until the loading thread's completion has reached it, which starts the
    // content-update check, then blocks until that check's worker has ended. False when the
    // completion did not arrive or the application has no content-update driver.
    bool WaitForCheck();

    // Input, delivered at once through the shell.
    void Tap(Coords coords, int x, int y);
    // A tap on the middle of the widget where it is on the screen now.
    void TapWidget(Widget& widget);
    // Two taps at one place, the second carrying the tap count 2.
    void DoubleTap(Coords coords, int x, int y);
    void Drag(Coords coords, int fromX, int fromY, int toX, int toY, int steps);
    // A finger that stays: it goes down, moves and lifts each in a call of its own.
    void FingerDown(Coords coords, int x, int y);
    void FingerMove(Coords coords, int x, int y);
    void FingerUp(Coords coords, int x, int y);
    // Text typed into the shared text field.
    void Type(const std::string& utf8);
    // The return key of the shared text field: it ends the editing.
    void PressReturn();
    // A key (32 space, 37 to 40 left, up, right, down) goes down, stays held, and goes up.
    void KeyDown(int key);
    void KeyUp(int key);
    // The key held down over n update ticks, then released.
    void HoldKey(int key, int ticks);
    // The mouse wheel turned by notches (positive: up).
    void Wheel(int notches);
    // The focus leaves and returns, as when the player switches away and back.
    void LoseFocus();
    void GainFocus();
    // The window is minimised (the game goes to the background) and restored (it comes back to
    // the foreground and becomes active).
    void Minimise();
    void Restore();

    // The pixel of the last presented frame, 0xAABBGGRR.
    uint32_t Pixel(Coords coords, int x, int y);
    // The landscape rectangle (x, y, width, height) of the last presented frame in one read, row
    // by row from the top.
    std::vector<uint32_t> LandscapePixels(int x, int y, int width, int height);
    // The last presented frame as a PNG file; false when it could not be written.
    bool SaveFrame(const std::string& path);
    // Renders the mixer directly: frames stereo frames (left, right interleaved); silence while
    // the sound device is stopped. The music plays on only as far as this renders (its buffers
    // refilled as it goes); its starts and stops are handled at each update tick.
    std::vector<float> RenderAudio(int frames);
    // A file below the home folder ("config/preferences"); empty when it cannot be read.
    std::string ReadHomeFile(const std::string& relativePath) const;

private:
    void Landscape(Coords coords, int* x, int* y) const;
    void Touch(int type, Coords coords, int x, int y, int tapCount = 1);
    void Key(int type, int key);
    void SaveFrameOfFailedTest();

    GameDriverOptions mOptions;
    std::unique_ptr<ScopedHome> mHome;
    std::unique_ptr<HeadlessHost> mHost;
    std::unique_ptr<AppController> mShell;
    bool mStarted = false;
    bool mQuit = false;
};

} // namespace Test
} // namespace Veze
