// SDL2 window and events, EGL on the window's X11 display, and the present pass.
#include "framework/platform/host/sdl/SdlHost.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/DesktopPicturePicker.h"
#include "framework/platform/host/DetachedProcess.h"
#include "framework/platform/host/EglDevice.h"
#include "framework/platform/host/LaunchPicture.h"
#include "framework/platform/host/PresentPass.h"
#include "framework/platform/host/TapCounter.h"
#include "framework/platform/host/gst/GstMoviePlayer.h"
#include "framework/platform/host/sdl/SdlAudioDevice.h"
#include "framework/platform/host/sdl/SdlLibrary.h"
#include "framework/util/FrameClock.h"

#include <X11/Xlib.h>

namespace Veze
{
namespace
{

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;

class SdlHost : public Host
{
public:
    SdlHost(const SdlLibrary& sdl, int orientation) : mSdl(sdl), mOrientation(orientation) {}
    ~SdlHost() override;

    bool OpenWindow(const std::string& title) override;
    void GetWindowSize(int* width, int* height) const override;
    bool PollEvent(HostEvent* event) override;
    void WaitForEvent(double untilUptime) override;
    int GetDisplayOrientation() const override { return mOrientation; }
    void SetDisplayOrientation(int orientation) override { mOrientation = orientation; }
    void StartTextInput() override { mSdl.StartTextInput(); }
    void StopTextInput() override { mSdl.StopTextInput(); }

    void* CreateGLContext(void* share) override;
    void DestroyGLContext(void* context) override;
    bool MakeCurrent(void* context) override { return mDevice && mDevice->MakeCurrent(context); }
    void* GetCurrentContext() const override { return EglDevice::CurrentContext(); }
    void FinishGL() override { EglDevice::Finish(); }
    void* GetGLProcAddress(const char* name) const override { return EglDevice::GetProcAddress(name); }
    bool CanHandOverTextures() const override { return mDevice && mDevice->CanHandOverTextures(); }
    void* ExportTexture(unsigned texture) override
    {
        return mDevice ? mDevice->ExportTexture(texture) : nullptr;
    }
    bool ImportTexture(void* storage) override { return mDevice && mDevice->ImportTexture(storage); }
    void ReleaseTextureStorage(void* storage) override
    {
        if (mDevice)
            mDevice->ReleaseTextureStorage(storage);
    }
    bool Present(unsigned colourTexture, int width, int height) override;
    bool ShowLaunchPicture(const uint32_t* pixels, int width, int height, int orientation) override;
    void ReleaseLaunchPicture() override;

    double Uptime() override { return static_cast<double>(mSdl.GetTicks64()) / 1000.0; }
    FrameClock& GetFrameClock() override { return mClock; }

    std::unique_ptr<AudioDevice> CreateAudioDevice() override { return CreateSdlAudioDevice(); }
    bool OpenURL(const std::string& url) override;
    void PickPicture(std::function<void(const std::string& path)> done) override
    {
        mPicker.Pick(std::move(done));
    }
    // The movie's picture fills the game's window, over the frames it no longer draws.
    std::unique_ptr<MoviePlayback> CreateMoviePlayback(const std::string& content,
                                                       MovieEvents events) override
    {
        MovieOutput output;
        output.mWindow = mXWindow;
        GetWindowSize(&output.mWidth, &output.mHeight);
        return CreateGstMoviePlayback(content, std::move(events), output);
    }

private:
    // The present pass into the window surface with the current context, and the swap.
    bool DrawIntoWindow(unsigned colourTexture, int width, int height);
    bool CreateSurface();
    // The launch picture into the window with its own context, which is current on return.
    bool DrawLaunchPicture();
    // Turns one SDL event into host events; false when it means nothing to the shell.
    bool Translate(const SDL_Event& e, HostEvent* event);
    // A key going down: while a text field edits, its erase and return keys; otherwise the key
    // (TranslateKey) and the character it types.
    bool TranslateKeyDown(const SDL_Event& e, HostEvent* event);
    // The arrow keys and space going down (repeats left out) or up; false for other keys.
    static bool TranslateKey(const SDL_Event& e, HostEvent* event);
    // An event delivered after the one being translated; null when two wait already.
    HostEvent* Queue(HostEvent::Type type, double time);

    const SdlLibrary& mSdl;
    int mOrientation;
    SDL_Window* mWindow = nullptr;
    Window mXWindow = 0;
    std::unique_ptr<EglDevice> mDevice;
    void* mRootContext = nullptr;
    void* mPresentContext = nullptr;
    void* mSurface = nullptr;
    // The launch picture and the context it is drawn with, until the shell lets it go.
    std::unique_ptr<LaunchPicture> mLaunch;
    void* mLaunchContext = nullptr;
    SteadyFrameClock mClock;
    // The life cycle as the shell has been told it: active (has focus) and in the background.
    bool mActive = false;
    bool mBackground = false;
    bool mMouseDown = false;
    // The tap counts of the touch screen's fingers (the mouse's come with its clicks).
    TapCounter mTaps;
    // Events made from one SDL event beyond the first, delivered before the next SDL event.
    HostEvent mPending[2];
    int mPendingCount = 0;
    // Gone first: a chooser still up closes while the window is still there.
    DesktopPicturePicker mPicker;
};

SdlHost::~SdlHost()
{
    ReleaseLaunchPicture();
    if (mDevice)
    {
        mDevice->MakeCurrent(nullptr);
        mDevice->DestroySurface(mSurface);
        mDevice->DestroyContext(mPresentContext);
    }
    mDevice.reset();
    if (mWindow != nullptr)
        mSdl.DestroyWindow(mWindow);
    mSdl.QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlHost::OpenWindow(const std::string& title)
{
    // EGL uses the window's X connection from the start-up and loading threads too.
    XInitThreads();
    mSdl.SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Fingers and the mouse stay apart: each becomes touches of its own.
    mSdl.SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    mSdl.SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (mSdl.InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        mSdl.Log("SDL: %s", mSdl.GetError());
        return false;
    }
    mWindow = mSdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (mWindow == nullptr)
        return false;
    // SDL's video starts with text input on, which turns the keys into text alone: it is on only
    // while the shell's text field edits (StartTextInput / StopTextInput).
    mSdl.StopTextInput();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!mSdl.GetWindowWMInfo(mWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    mXWindow = info.info.x11.window;
    mDevice = EglDevice::OpenX11(info.info.x11.display);
    if (!mDevice)
        return false;
    // The first activation of the launch: a window without a window manager never gets focus.
    Queue(HostEvent::BecameActive, Uptime());
    return true;
}

void SdlHost::GetWindowSize(int* width, int* height) const
{
    mSdl.GetWindowSizeInPixels(mWindow, width, height);
}

HostEvent* SdlHost::Queue(HostEvent::Type type, double time)
{
    if (mPendingCount >= 2)
        return nullptr;
    HostEvent& event = mPending[mPendingCount++];
    event = HostEvent();
    event.mType = type;
    event.mTime = time;
    if (type == HostEvent::BecameActive)
        mActive = true;
    else if (type == HostEvent::ResignedActive)
        mActive = false;
    return &event;
}

bool SdlHost::PollEvent(HostEvent* event)
{
    for (;;)
    {
        if (mPendingCount > 0)
        {
            *event = mPending[0];
            mPending[0] = mPending[1];
            --mPendingCount;
            return true;
        }
        SDL_Event e;
        if (mSdl.PollEvent(&e) == 0)
            return false;
        if (Translate(e, event))
            return true;
    }
}

void SdlHost::WaitForEvent(double untilUptime)
{
    if (mPendingCount > 0)
        return;
    const double wait = (untilUptime - Uptime()) * 1000.0;
    if (wait >= 1.0)
        mSdl.WaitEventTimeout(nullptr, static_cast<int>(wait));
}

bool SdlHost::Translate(const SDL_Event& e, HostEvent* event)
{
    const double time = static_cast<double>(e.common.timestamp) / 1000.0;
    *event = HostEvent();
    event->mTime = time;
    switch (e.type)
    {
    case SDL_QUIT:
        event->mType = HostEvent::Terminate;
        return true;
    case SDL_APP_LOWMEMORY:
        event->mType = HostEvent::MemoryWarning;
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!mActive && !mBackground)
                Queue(HostEvent::BecameActive, time);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mActive)
                Queue(HostEvent::ResignedActive, time);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (mActive)
                Queue(HostEvent::ResignedActive, time);
            if (!mBackground)
                Queue(HostEvent::EnteredBackground, time);
            mBackground = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Until the first frame the window shows the launch picture, whatever happens to it.
            if (mLaunch)
            {
                void* const current = EglDevice::CurrentContext();
                void* const surface = EglDevice::CurrentSurface();
                DrawLaunchPicture();
                mDevice->MakeCurrent(current, surface);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (mBackground)
                Queue(HostEvent::EnteringForeground, time);
            mBackground = false;
            if (!mActive)
                Queue(HostEvent::BecameActive, time);
            break;
        default:
            break;
        }
        return false;
    case SDL_DISPLAYEVENT:
        if (e.display.event != SDL_DISPLAYEVENT_ORIENTATION)
            return false;
        event->mType = HostEvent::Orientation;
        switch (e.display.data1)
        {
        case SDL_ORIENTATION_LANDSCAPE:
            event->mOrientation = 3;
            break;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
            event->mOrientation = 4;
            break;
        case SDL_ORIENTATION_PORTRAIT:
            event->mOrientation = 1;
            break;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED:
            event->mOrientation = 2;
            break;
        default:
            return false;
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID)
            return false;
        mMouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        event->mType = mMouseDown ? HostEvent::TouchBegan : HostEvent::TouchEnded;
        event->mX = static_cast<float>(e.button.x);
        event->mY = static_cast<float>(e.button.y);
        event->mTapCount = e.button.clicks;
        return true;
    case SDL_MOUSEMOTION:
        if (!mMouseDown || e.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        event->mType = HostEvent::TouchMoved;
        event->mX = static_cast<float>(e.motion.x);
        event->mY = static_cast<float>(e.motion.y);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        int width = 0;
        int height = 0;
        mSdl.GetWindowSize(mWindow, &width, &height);
        event->mType = e.type == SDL_FINGERDOWN ? HostEvent::TouchBegan
                       : e.type == SDL_FINGERUP ? HostEvent::TouchEnded
                                                : HostEvent::TouchMoved;
        // The mouse is finger 0; touch fingers count from 1.
        event->mFinger = static_cast<long>(e.tfinger.fingerId) + 1;
        event->mX = e.tfinger.x * static_cast<float>(width);
        event->mY = e.tfinger.y * static_cast<float>(height);
        if (e.type == SDL_FINGERDOWN)
            event->mTapCount = mTaps.Began(event->mFinger, event->mX, event->mY, time);
        else if (e.type == SDL_FINGERUP)
            event->mTapCount = mTaps.Ended(event->mFinger, event->mX, event->mY, time);
        else
            event->mTapCount = mTaps.Moved(event->mFinger, event->mX, event->mY);
        return true;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0)
            return false;
        event->mType = HostEvent::MouseWheel;
        // A desktop with natural scrolling flips what the wheel reports: the notches count as
        // the wheel itself turned.
        event->mWheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        return true;
    case SDL_TEXTINPUT:
        event->mType = HostEvent::TextInput;
        event->mText = e.text.text;
        return true;
    case SDL_KEYUP:
        return TranslateKey(e, event);
    case SDL_KEYDOWN:
        return TranslateKeyDown(e, event);
    default:
        return false;
    }
}

bool SdlHost::TranslateKeyDown(const SDL_Event& e, HostEvent* event)
{
    const SDL_Keycode sym = e.key.keysym.sym;
    if (mSdl.IsTextInputActive())
    {
        // The field takes the text from SDL's text events; no key reaches the application.
        if (sym == SDLK_BACKSPACE)
            event->mType = HostEvent::TextErase;
        else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
            event->mType = HostEvent::TextReturn;
        else
            return false;
        return true;
    }
    const bool key = TranslateKey(e, event);
    // With text input off SDL types nothing: a printable key types its own character, once per
    // press and without the shift, for the focused widget (space pauses, letters spell words).
    constexpr SDL_Keymod kCommandKeys = static_cast<SDL_Keymod>(KMOD_CTRL | KMOD_ALT | KMOD_GUI);
    if (e.key.repeat != 0 || sym < SDLK_SPACE || sym >= SDLK_DELETE || (e.key.keysym.mod & kCommandKeys) != 0)
        return key;
    const std::string typed(1, static_cast<char>(sym));
    if (!key)
    {
        event->mType = HostEvent::TextInput;
        event->mText = typed;
        return true;
    }
    if (HostEvent* text = Queue(HostEvent::TextInput, event->mTime))
        text->mText = typed;
    return true;
}

bool SdlHost::TranslateKey(const SDL_Event& e, HostEvent* event)
{
    if (e.type == SDL_KEYDOWN && e.key.repeat != 0)
        return false;
    switch (e.key.keysym.sym)
    {
    case SDLK_ESCAPE:
        event->mKey = 27;
        break;
    case SDLK_SPACE:
        event->mKey = 32;
        break;
    case SDLK_LEFT:
        event->mKey = 37;
        break;
    case SDLK_UP:
        event->mKey = 38;
        break;
    case SDLK_RIGHT:
        event->mKey = 39;
        break;
    case SDLK_DOWN:
        event->mKey = 40;
        break;
    default:
        return false;
    }
    event->mType = e.type == SDL_KEYDOWN ? HostEvent::KeyDown : HostEvent::KeyUp;
    return true;
}

void* SdlHost::CreateGLContext(void* share)
{
    if (!mDevice)
        return nullptr;
    void* context = mDevice->CreateContext(share);
    if (mRootContext == nullptr)
        mRootContext = context;
    return context;
}

void SdlHost::DestroyGLContext(void* context)
{
    if (mDevice)
        mDevice->DestroyContext(context);
    if (context == mRootContext)
        mRootContext = nullptr;
}

bool SdlHost::CreateSurface()
{
    if (mSurface == nullptr)
        mSurface = mDevice->CreateWindowSurface(&mXWindow);
    return mSurface != nullptr;
}

bool SdlHost::Present(unsigned colourTexture, int width, int height)
{
    if (!mDevice || mRootContext == nullptr || !CreateSurface())
        return false;
    void* current = EglDevice::CurrentContext();
    // Where the window surface takes the frame's own context, that context draws the frame into
    // the window: its commands run in order, so nothing waits for the frame to complete.
    if (current != nullptr && mDevice->MakeCurrent(current, mSurface))
    {
        const bool ok = DrawIntoWindow(colourTexture, width, height);
        mDevice->MakeCurrent(current);
        RestoreGLState();
        return ok;
    }
    // Otherwise a context of its own, which may sample the frame only once it is complete:
    // switching contexts only flushes, and the rasteriser may still be writing.
    if (mPresentContext == nullptr)
        mPresentContext = mDevice->CreateContext(mRootContext);
    if (current != nullptr)
        EglDevice::Finish();
    const bool ok = mPresentContext != nullptr && mDevice->MakeCurrent(mPresentContext, mSurface) &&
                    DrawIntoWindow(colourTexture, width, height);
    mDevice->MakeCurrent(current);
    return ok;
}

bool SdlHost::DrawIntoWindow(unsigned colourTexture, int width, int height)
{
    int windowWidth = 0;
    int windowHeight = 0;
    GetWindowSize(&windowWidth, &windowHeight);
    mDevice->SetSwapInterval(0);
    GL().BindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    DrawPresentPass(colourTexture, width, height, windowWidth, windowHeight, mOrientation);
    return mDevice->SwapBuffers(mSurface);
}

bool SdlHost::ShowLaunchPicture(const uint32_t* pixels, int width, int height, int orientation)
{
    // The main thread has no context yet: the start-up thread makes the game's.
    if (!mDevice || mLaunch || !CreateSurface())
        return false;
    mLaunchContext = mDevice->CreateContext(nullptr);
    mLaunch = std::make_unique<LaunchPicture>();
    const bool ok = mLaunchContext != nullptr && mDevice->MakeCurrent(mLaunchContext, mSurface) &&
                    mLaunch->Load(pixels, width, height, orientation) && DrawLaunchPicture();
    mDevice->MakeCurrent(nullptr);
    if (!ok)
        ReleaseLaunchPicture();
    return ok;
}

bool SdlHost::DrawLaunchPicture()
{
    if (!mDevice->MakeCurrent(mLaunchContext, mSurface))
        return false;
    int windowWidth = 0;
    int windowHeight = 0;
    GetWindowSize(&windowWidth, &windowHeight);
    mDevice->SetSwapInterval(0);
    mLaunch->Dispatch()->BindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    mLaunch->Draw(windowWidth, windowHeight);
    return mDevice->SwapBuffers(mSurface);
}

void SdlHost::ReleaseLaunchPicture()
{
    if (!mDevice || mLaunchContext == nullptr)
    {
        mLaunch.reset();
        return;
    }
    void* const current = EglDevice::CurrentContext();
    void* const surface = EglDevice::CurrentSurface();
    if (mLaunch && mDevice->MakeCurrent(mLaunchContext))
        mLaunch->Release();
    mDevice->MakeCurrent(current, surface);
    mDevice->DestroyContext(mLaunchContext);
    mLaunchContext = nullptr;
    mLaunch.reset();
}

bool SdlHost::OpenURL(const std::string& url)
{
    // Only web addresses, passed as one argument with no shell between: the address cannot
    // become an option or a command.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return false;
    // The opener is never waited for: the frame loop goes on while it starts a browser.
    return SpawnDetached({"xdg-open", url});
}

} // namespace

std::unique_ptr<Host> CreateSdlHost(int orientation)
{
    const SdlLibrary* sdl = Sdl();
    if (sdl == nullptr)
        return nullptr;
    return std::make_unique<SdlHost>(*sdl, orientation);
}

} // namespace Veze
