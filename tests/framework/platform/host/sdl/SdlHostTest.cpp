// The desktop host's window on a virtual X server of the test's own: SDL events put in its queue
// go through the host and the shell to the widgets. Keys and the wheel reach the focused widget
// while no text field edits; while one edits, typing arrives as its text and no key gets through,
// and once the editing ends (by Return or by the field going away) the keys come back. A double
// click's second press reaches the widget under it with its click count.
#include "framework/platform/host/sdl/SdlHost.h"
#include "framework/app/VezeAppBase.h"
#include "framework/platform/AppController.h"
#include "framework/platform/host/sdl/SdlLibrary.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/graphics/RecordingFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The X11 video driver's D-Bus client keeps one buffer until the process ends (as in the
// windowed smoke run): a leak of the desktop's library, not of the program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace Veze
{
namespace
{

// An Xvfb server started for the tests, on a display number it picks itself (so that servers
// started at the same time never meet); DISPLAY names it while it runs.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        mPid = fork();
        if (mPid == 0)
        {
            // The server goes with the tests, however they end.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            // Its notes on the display numbers it tried are no part of the tests' output.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (mPid < 0)
            mPid = 0;
        // The server writes its display number once it takes connections; a server that fails
        // closes the pipe.
        std::string number;
        char c = 0;
        while (mPid != 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return;
        mDisplay = ":" + number;
        setenv("DISPLAY", mDisplay.c_str(), 1);
    }
    ~VirtualDisplay()
    {
        if (mPid == 0)
            return;
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
    }

    // Empty when no server could be started.
    std::string mDisplay;

private:
    pid_t mPid = 0;
};

// Hears what reaches the focused widget: key codes (a key up as its negative), typed characters
// and wheel turns; and the click count of each press on it.
class RecordingWidget : public Widget
{
public:
    using Widget::MouseDown;
    void MouseDown(int, int, int clickCount) override { mClicks.push_back(clickCount); }
    void KeyDown(KeyCode key) override { mKeys.push_back(key); }
    void KeyUp(KeyCode key) override { mKeys.push_back(-key); }
    void KeyChar(wchar_t c) override { mTyped += c; }
    void MouseWheel(int delta) override { mWheel.push_back(delta); }

    std::vector<int> mKeys;
    std::wstring mTyped;
    std::vector<int> mWheel;
    std::vector<int> mClicks;
};

class WindowApp : public VezeAppBase
{
};

WindowApp* gWindowApp = nullptr;

void WindowAppMain()
{
    gWindowApp = new WindowApp();
    gWindowApp->Init();
    gWindowApp->Start();
}

void WindowAppExit()
{
    gWindowApp->Shutdown();
    delete gWindowApp;
    gWindowApp = nullptr;
}

// The window, its shell and the application are made once for the tests: the program opens one
// window host in its life, and the EGL display made on the host's X connection stays initialised
// after the host goes, so a second host whose connection took the first one's place would find it
// stale.
class SdlHostTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sDisplay = new VirtualDisplay();
        sSdl = Sdl();
        if (sSdl == nullptr || sDisplay->mDisplay.empty())
            return;
        Veze::Test::ResetRenderer();
        sHost = CreateSdlHost(3).release();
        sShell = new AppController(*sHost, AppEntryPoints{&WindowAppMain, &WindowAppExit});
        sShell->applicationDidFinishLaunching();
        if (!sShell->mWindow)
            return;
        // The host's first activation starts the start-up thread, whose call to the main thread
        // (which a pass may run as soon as it comes) activates the application.
        for (int pass = 0; pass < 3000 && !sShell->mIsAnimating; ++pass)
        {
            sShell->RunOnce();
            if (!sShell->mIsAnimating)
                sShell->WaitForMainThreadCall(0.1);
        }
    }

    static void TearDownTestSuite()
    {
        if (sShell != nullptr)
        {
            sShell->JoinStartupThread();
            sShell->applicationWillTerminate();
        }
        delete sShell;
        sShell = nullptr;
        delete sHost;
        sHost = nullptr;
        delete sDisplay;
        sDisplay = nullptr;
    }

    void SetUp() override
    {
        if (sSdl == nullptr || sDisplay->mDisplay.empty())
            GTEST_SKIP() << "no SDL2 or no Xvfb";
        ASSERT_TRUE(sShell->mWindow) << "no window on " << sDisplay->mDisplay;
        ASSERT_TRUE(sShell->mIsAnimating) << "the application did not start";
        mManager = gWindowApp->mWidgetManager.get();
        mManager->AddWidget(&mRecorder);
        mManager->SetFocus(&mRecorder);
    }

    void TearDown() override
    {
        if (mManager != nullptr)
            mManager->RemoveWidget(&mRecorder);
    }

    // Runs passes of the loop until the condition holds; the events pushed are in SDL's queue
    // already, so the bound is never the reason a check passes.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        for (int pass = 0; pass < 1000; ++pass)
        {
            sShell->RunOnce();
            if (done())
                return true;
        }
        return false;
    }

    static void Push(SDL_Event e) { ASSERT_EQ(sSdl->PushEvent(&e), 1); }

    static SDL_Event KeyEvent(SDL_EventType type, SDL_Keycode key, int repeat = 0)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof(e));
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = static_cast<Uint8>(repeat);
        e.key.keysym.sym = key;
        return e;
    }

    // A key typed as the window system types it: its key going down, its text while a text field
    // edits, and its key going up.
    static void Type(SDL_Keycode key, const char* text)
    {
        Push(KeyEvent(SDL_KEYDOWN, key));
        if (sSdl->IsTextInputActive())
        {
            SDL_Event e;
            std::memset(&e, 0, sizeof(e));
            e.type = SDL_TEXTINPUT;
            std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
            Push(e);
        }
        Push(KeyEvent(SDL_KEYUP, key));
    }

    static void PushWheel(int notches, SDL_MouseWheelDirection direction)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof(e));
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.direction = direction;
        Push(e);
    }

    // The left button pressed and released at the window's middle, as the CLICKS-th click of a
    // run of clicks (SDL counts a double click's second press as 2).
    static void Click(int clicks)
    {
        int width = 0;
        int height = 0;
        sHost->GetWindowSize(&width, &height);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        {
            SDL_Event e;
            std::memset(&e, 0, sizeof(e));
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = static_cast<Uint8>(clicks);
            e.button.x = width / 2;
            e.button.y = height / 2;
            Push(e);
        }
    }

    // A finger of the touch screen tapping the window's middle.
    static void FingerTap()
    {
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP})
        {
            SDL_Event e;
            std::memset(&e, 0, sizeof(e));
            e.type = type;
            e.tfinger.fingerId = 3;
            e.tfinger.x = 0.5f;
            e.tfinger.y = 0.5f;
            Push(e);
        }
    }

    static VirtualDisplay* sDisplay;
    static const SdlLibrary* sSdl;
    static Host* sHost;
    static AppController* sShell;
    WidgetManager* mManager = nullptr;
    RecordingWidget mRecorder;
};

VirtualDisplay* SdlHostTest::sDisplay = nullptr;
const SdlLibrary* SdlHostTest::sSdl = nullptr;
Host* SdlHostTest::sHost = nullptr;
AppController* SdlHostTest::sShell = nullptr;

TEST_F(SdlHostTest, KeysAndTheWheelReachTheFocusedWidgetWhileNoFieldEdits)
{
    EXPECT_FALSE(sSdl->IsTextInputActive());
    Push(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    ASSERT_TRUE(PumpUntil([&] { return mManager->mKeyDown[KEYCODE_LEFT]; })) << "the left arrow is not held";
    // A key held down repeats in SDL; the widgets hear it go down once.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_LEFT, 1));
    Push(KeyEvent(SDL_KEYUP, SDLK_LEFT));
    ASSERT_TRUE(PumpUntil([&] { return !mManager->mKeyDown[KEYCODE_LEFT]; }));
    // Space is a key and the character it types (the board pauses on the character); a letter
    // is a character alone.
    Type(SDLK_SPACE, " ");
    Type(SDLK_b, "b");
    PushWheel(1, SDL_MOUSEWHEEL_NORMAL);
    PushWheel(-2, SDL_MOUSEWHEEL_NORMAL);
    // Natural scrolling reports the wheel turned the other way.
    PushWheel(1, SDL_MOUSEWHEEL_FLIPPED);
    ASSERT_TRUE(PumpUntil([&] { return mRecorder.mWheel.size() == 3; })) << "the wheel turns did not arrive";
    EXPECT_EQ(mRecorder.mWheel, (std::vector<int>{1, -2, -1}));
    EXPECT_EQ(mRecorder.mKeys,
              (std::vector<int>{KEYCODE_LEFT, -KEYCODE_LEFT, KEYCODE_SPACE, -KEYCODE_SPACE}));
    EXPECT_EQ(mRecorder.mTyped, L" b");
}

TEST_F(SdlHostTest, TypingIsTheFieldsTextAloneAndTheKeysComeBackOnceTheEditingEnds)
{
    // The editing ends by Return, or by the field leaving the widgets (its dialog closed).
    for (const bool byReturn : {true, false})
    {
        SCOPED_TRACE(byReturn ? "ended by Return" : "ended by the field's removal");
        mRecorder.mKeys.clear();
        EditWidget field(0, nullptr);
        mManager->AddWidget(&field);
        mManager->SetFocus(&field);
        ASSERT_TRUE(sSdl->IsTextInputActive()) << "the focused field does not turn text input on";
        Type(SDLK_a, "a");
        Type(SDLK_SPACE, " ");
        // Held down past the editing's end: no key up clears it.
        Push(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
        Type(SDLK_b, "b");
        if (byReturn)
            Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN));
        ASSERT_TRUE(PumpUntil([&] { return field.mString == L"a b"; })) << "the field holds the typed text";
        if (byReturn)
            ASSERT_TRUE(PumpUntil([&] { return !sShell->sharedUITextField()->mShown; }));
        else
            mManager->RemoveWidget(&field);
        EXPECT_FALSE(sSdl->IsTextInputActive()) << "text input stays on after the editing";
        EXPECT_FALSE(mManager->mKeyDown[KEYCODE_LEFT]) << "a key got through while the field edited";
        mManager->SetFocus(&mRecorder);
        mManager->RemoveWidget(&field);
        Push(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
        ASSERT_TRUE(PumpUntil([&] { return mManager->mKeyDown[KEYCODE_LEFT]; }))
            << "the keys did not come back";
        Push(KeyEvent(SDL_KEYUP, SDLK_LEFT));
        ASSERT_TRUE(PumpUntil([&] { return !mManager->mKeyDown[KEYCODE_LEFT]; }));
        EXPECT_EQ(mRecorder.mKeys, (std::vector<int>{KEYCODE_LEFT, -KEYCODE_LEFT}));
        EXPECT_EQ(mRecorder.mTyped, L"");
        EXPECT_EQ(field.mString, L"a b");
    }
}

// A double click reaches the widget under it as a press with a click count of 2, which the board
// takes for the double tap that zooms while aiming.
TEST_F(SdlHostTest, ADoubleClicksSecondPressCountsTwoClicks)
{
    mRecorder.Resize(0, 0, gWindowApp->mWidth, gWindowApp->mHeight);
    Click(1);
    Click(2);
    ASSERT_TRUE(PumpUntil([&] { return mRecorder.mClicks.size() == 2; })) << "the presses did not arrive";
    EXPECT_EQ(mRecorder.mClicks, (std::vector<int>{1, 2}));
    mRecorder.Resize(0, 0, 0, 0);
}

// A finger's quick second tap at the same place is a double tap too, as the touch screen counts it.
TEST_F(SdlHostTest, AFingersQuickSecondTapCountsTwoTaps)
{
    mRecorder.Resize(0, 0, gWindowApp->mWidth, gWindowApp->mHeight);
    FingerTap();
    FingerTap();
    ASSERT_TRUE(PumpUntil([&] { return mRecorder.mClicks.size() == 2; })) << "the taps did not arrive";
    EXPECT_EQ(mRecorder.mClicks, (std::vector<int>{1, 2}));
    mRecorder.Resize(0, 0, 0, 0);
}

} // namespace
} // namespace Veze
