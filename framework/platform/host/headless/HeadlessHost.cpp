// The headless host over the surfaceless EGL display.
#include "framework/platform/host/headless/HeadlessHost.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/platform/host/PreferencesStore.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/EglDevice.h"
#include "framework/platform/host/LaunchPicture.h"
#include "framework/platform/host/PresentPass.h"
#include "framework/platform/host/gst/GstMoviePlayer.h"
#include "framework/platform/host/headless/HeadlessAudioDevice.h"
#include "framework/util/TickCount.h"

#include <algorithm>
#include <atomic>

namespace Veze
{
namespace
{

// The host whose virtual clock the tick clock reads.
std::atomic<HeadlessHost*> gClockHost{nullptr};

// The time source is a plain function without an argument, so it finds the host through the atomic
// pointer; with no host alive the time is zero.
double VirtualSeconds()
{
    HeadlessHost* host = gClockHost.load();
    return host != nullptr ? host->Uptime() : 0.0;
}

} // namespace

HeadlessHost::HeadlessHost(int orientation) : mOrientation(orientation)
{
    // The host is published before the source is set, so a read through the new source finds it.
    gClockHost = this;
    Win32Emulation::SetAbsoluteTimeSource(&VirtualSeconds);
    Win32Emulation::SetGenesis();
}

HeadlessHost::~HeadlessHost()
{
    // The launch picture has a context of its own and needs the device to free it, so it goes
    // separately from the window's objects.
    ReleaseLaunchPicture();
    if (mDevice != nullptr && mPresentContext != nullptr)
    {
        void* previous = EglDevice::CurrentContext();
        // The other contexts' framebuffer objects went with their contexts.
        if (mDevice->MakeCurrent(mPresentContext))
        {
            // The lookup adds a zero entry when the present context has not drawn into the window,
            // and the test below then skips the deletion.
            const unsigned frameBuffer = mWindowFrameBuffers[mPresentContext];
            if (frameBuffer != 0)
                GL().DeleteFramebuffersOES(1, &frameBuffer);
            if (mWindowTexture != 0)
                GL().DeleteTextures(1, &mWindowTexture);
        }
        // The context that was current comes back, unless it is the one about to be destroyed;
        // then none is left current.
        mDevice->MakeCurrent(previous != mPresentContext ? previous : nullptr);
        mDevice->DestroyContext(mPresentContext);
    }
    // The source is taken away before the pointer it reads is cleared.
    Win32Emulation::SetAbsoluteTimeSource(nullptr);
    Win32Emulation::SetGenesis();
    gClockHost = nullptr;
}

void HeadlessHost::PushEvent(HostEvent event)
{
    // The stamp replaces whatever time the caller put into the event.
    event.mTime = mClock.Now();
    std::lock_guard lock(mEventLock);
    mEvents.push_back(std::move(event));
}

void HeadlessHost::PushEvent(HostEvent::Type type)
{
    HostEvent event;
    event.mType = type;
    PushEvent(std::move(event));
}

void HeadlessHost::Tap(float x, float y)
{
    HostEvent event;
    event.mX = x;
    event.mY = y;
    event.mTapCount = 1;
    event.mType = HostEvent::TouchBegan;
    // The event is passed by value, so the same object can be changed and pushed again. Unless the
    // clock is advanced in between, both halves of the tap carry the same time.
    PushEvent(event);
    event.mType = HostEvent::TouchEnded;
    PushEvent(event);
}

void HeadlessHost::Advance(double seconds)
{
    mClock.Advance(seconds);
}

// Never blocks. Without free running it returns at once and leaves the clock to Advance.
void HeadlessHost::WaitForEvent(double untilUptime)
{
    if (!mFreeRunning)
        return;
    {
        // A waiting event ends the wait with the clock where it stands, so the event is handled
        // before time moves on. The block releases the lock before the clock is touched.
        std::lock_guard lock(mEventLock);
        if (!mEvents.empty())
            return;
    }
    // At 2.0 with a wait until 2.5 the clock moves by 0.5; a time already past leaves it alone, so
    // it does not run backwards.
    if (untilUptime > mClock.Now())
        mClock.Advance(untilUptime - mClock.Now());
}

void HeadlessHost::SetWindowSize(int width, int height)
{
    // Only the numbers change here; the window texture follows at the next bind, which compares
    // its size with these.
    mWindowWidth = width;
    mWindowHeight = height;
}

bool HeadlessHost::OpenWindow(const std::string& title)
{
    // Has to come before the contexts are made: without a device CreateGLContext returns null and
    // BindWindow fails.
    mDevice = EglDevice::Surfaceless();
    return mDevice != nullptr;
}

void HeadlessHost::GetWindowSize(int* width, int* height) const
{
    *width = mWindowWidth;
    *height = mWindowHeight;
}

bool HeadlessHost::PollEvent(HostEvent* event)
{
    std::lock_guard lock(mEventLock);
    if (mEvents.empty())
        return false;
    *event = std::move(mEvents.front());
    mEvents.pop_front();
    return true;
}

void* HeadlessHost::CreateGLContext(void* share)
{
    if (mDevice == nullptr)
        return nullptr;
    void* context = mDevice->CreateContext(share);
    if (mRootContext == nullptr)
        mRootContext = context;
    return context;
}

void HeadlessHost::DestroyGLContext(void* context)
{
    // The framebuffer name dies with its context. Were the entry kept, a later context at the same
    // address would be taken to own it.
    mWindowFrameBuffers.erase(context);
    if (mDevice != nullptr)
        mDevice->DestroyContext(context);
    // The next context created becomes the root; until then BindWindow fails.
    if (context == mRootContext)
        mRootContext = nullptr;
}

bool HeadlessHost::MakeCurrent(void* context)
{
    return mDevice != nullptr && mDevice->MakeCurrent(context);
}

void* HeadlessHost::GetCurrentContext() const
{
    return EglDevice::CurrentContext();
}

void HeadlessHost::FinishGL()
{
    EglDevice::Finish();
}

void* HeadlessHost::GetGLProcAddress(const char* name) const
{
    return EglDevice::GetProcAddress(name);
}

bool HeadlessHost::CanHandOverTextures() const
{
    return mDevice != nullptr && mDevice->CanHandOverTextures();
}

void* HeadlessHost::ExportTexture(unsigned texture)
{
    return mDevice != nullptr ? mDevice->ExportTexture(texture) : nullptr;
}

bool HeadlessHost::ImportTexture(void* storage)
{
    return mDevice != nullptr && mDevice->ImportTexture(storage);
}

void HeadlessHost::ReleaseTextureStorage(void* storage)
{
    if (mDevice != nullptr)
        mDevice->ReleaseTextureStorage(storage);
}

bool HeadlessHost::BindWindow()
{
    if (mDevice == nullptr || mRootContext == nullptr)
        return false;
    // Made on first use and kept. Sharing with the root lets it sample the frame's texture and use
    // the window texture. It stays current on return, so callers put the previous context back.
    if (mPresentContext == nullptr)
        mPresentContext = mDevice->CreateContext(mRootContext);
    return mPresentContext != nullptr && mDevice->MakeCurrent(mPresentContext) &&
           BindWindowFrameBuffer(mPresentContext);
}

bool HeadlessHost::BindWindowFrameBuffer(void* context)
{
    GLDispatch& gl = GL();
    // A new size gives the texture new storage under the same name, so framebuffers in other
    // contexts that have it attached need not be made again. Going from 1024 x 768 to 800 x 600
    // takes this path once, and later binds skip it.
    if (mWindowTexture == 0 || mWindowTextureWidth != mWindowWidth || mWindowTextureHeight != mWindowHeight)
    {
        if (mWindowTexture == 0)
            gl.GenTextures(1, &mWindowTexture);
        gl.BindTexture(GL_TEXTURE_2D, mWindowTexture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, int(GL_RGBA), mWindowWidth, mWindowHeight, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, nullptr);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        mWindowTextureWidth = mWindowWidth;
        mWindowTextureHeight = mWindowHeight;
    }
    // A reference into the map: a context seen for the first time gets a zero entry, which the
    // generated name then fills in place.
    unsigned& frameBuffer = mWindowFrameBuffers[context];
    if (frameBuffer == 0)
    {
        gl.GenFramebuffersOES(1, &frameBuffer);
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, frameBuffer);
        gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                   mWindowTexture, 0);
    }
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, frameBuffer);
    return gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
}

// Draws the frame into the window by one of two paths: in the context already current, or in the
// present context when none is current or the host was told to use its own. The caller's context
// is current again afterwards.
bool HeadlessHost::Present(unsigned colourTexture, int width, int height)
{
    void* current = EglDevice::CurrentContext();
    bool ok = false;
    if (current != nullptr && !mPresentFromOwnContext)
    {
        // The frame's own context draws it into the window: its commands run in order, so
        // nothing waits for the frame to complete, and no other context is made current.
        ok = BindWindowFrameBuffer(current);
        if (ok)
            DrawPresentPass(colourTexture, width, height, mWindowWidth, mWindowHeight, mOrientation);
        // Runs after a failed bind too, since the bind has by then changed the framebuffer
        // binding.
        RestoreGLState();
    }
    else
    {
        // Another context may sample the frame only once it is complete: switching contexts only
        // flushes, and the rasteriser may still be writing.
        if (current != nullptr)
            EglDevice::Finish();
        ok = BindWindow();
        if (ok)
        {
            DrawPresentPass(colourTexture, width, height, mWindowWidth, mWindowHeight, mOrientation);
            // Submits the drawing before the context is switched away.
            GL().Flush();
        }
        if (mDevice != nullptr)
            mDevice->MakeCurrent(current);
    }
    // Failed presents do not count: ReadWindowPixels shows a held launch picture for as long as
    // this is zero.
    if (ok)
        ++mPresentCount;
    return ok;
}

bool HeadlessHost::ShowLaunchPicture(const uint32_t* pixels, int width, int height, int orientation)
{
    // A second picture is refused while one is held; ReleaseLaunchPicture makes room for another.
    if (mDevice == nullptr || mLaunchContext != nullptr)
        return false;
    void* const previous = EglDevice::CurrentContext();
    mLaunchContext = mDevice->CreateContext(nullptr);
    mLaunch = std::make_unique<LaunchPicture>();
    // The order matters: Load makes its GL objects in the current context, so the launch context
    // has to be current first.
    bool ok = mLaunchContext != nullptr && mDevice->MakeCurrent(mLaunchContext) &&
              mLaunch->Load(pixels, width, height, orientation);
    if (ok)
    {
        // A window of the launch context's own: the window's texture belongs to the game's.
        GLDispatch& gl = *mLaunch->Dispatch();
        gl.GenTextures(1, &mLaunchWindowTexture);
        gl.BindTexture(GL_TEXTURE_2D, mLaunchWindowTexture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, int(GL_RGBA), mWindowWidth, mWindowHeight, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, nullptr);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        gl.GenFramebuffersOES(1, &mLaunchFrameBuffer);
        gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, mLaunchFrameBuffer);
        gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                   mLaunchWindowTexture, 0);
        ok = gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
        if (ok)
        {
            mLaunch->Draw(mWindowWidth, mWindowHeight);
            // The picture is completed before the thread leaves this context.
            EglDevice::Finish();
        }
    }
    mDevice->MakeCurrent(previous);
    // Frees whatever was made before the failure, so HasLaunchPicture is false again and another
    // attempt can be made.
    if (!ok)
        ReleaseLaunchPicture();
    return ok;
}

void HeadlessHost::ReleaseLaunchPicture()
{
    // Also reached when creating the context failed: there are no GL objects then, only the
    // picture object to drop. A repeated release ends here too.
    if (mDevice == nullptr || mLaunchContext == nullptr)
    {
        mLaunch.reset();
        return;
    }
    void* const previous = EglDevice::CurrentContext();
    // The names belong to the launch context and can be deleted only while it is current. If it
    // cannot be made current, they go with the context below.
    if (mLaunch && mLaunch->Dispatch() != nullptr && mDevice->MakeCurrent(mLaunchContext))
    {
        GLDispatch& gl = *mLaunch->Dispatch();
        if (mLaunchFrameBuffer != 0)
            gl.DeleteFramebuffersOES(1, &mLaunchFrameBuffer);
        if (mLaunchWindowTexture != 0)
            gl.DeleteTextures(1, &mLaunchWindowTexture);
        mLaunch->Release();
    }
    mDevice->MakeCurrent(previous);
    mDevice->DestroyContext(mLaunchContext);
    mLaunchContext = nullptr;
    mLaunchFrameBuffer = 0;
    mLaunchWindowTexture = 0;
    mLaunch.reset();
}

std::vector<uint32_t> HeadlessHost::ReadWindowPixels(int x, int y, int width, int height)
{
    // A negative side counts as zero, so an empty or inverted rectangle returns an empty vector
    // before any GL call. If no framebuffer can be bound later, the pixels stay zero.
    std::vector<uint32_t> rows(size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0));
    if (rows.empty())
        return rows;
    void* previous = EglDevice::CurrentContext();
    // The last present may have been drawn by this thread's context: complete before reading.
    if (previous != nullptr)
        EglDevice::Finish();
    GLDispatch* gl = nullptr;
    // Until a present succeeds, a held launch picture stands for the window. Its framebuffer
    // exists only in its own context, so both the context and the dispatch come from the launch
    // side.
    if (mLaunchContext != nullptr && mPresentCount == 0)
    {
        if (mDevice->MakeCurrent(mLaunchContext))
        {
            gl = mLaunch->Dispatch();
            gl->BindFramebufferOES(GL_FRAMEBUFFER_OES, mLaunchFrameBuffer);
        }
    }
    else if (BindWindow())
    {
        gl = &GL();
    }
    if (gl != nullptr)
    {
        // GL reads bottom row first; the window's top row is GL's last.
        std::vector<uint32_t> glRows(rows.size());
        gl->PixelStorei(GL_PACK_ALIGNMENT, 4);
        // The y given counts from the top and GL's from the bottom: in a window 768 high, y 10
        // with height 20 starts at GL row 738. The loop then turns the rows over, so row 0 of the
        // result is GL row 19.
        gl->ReadPixels(x, mWindowHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, glRows.data());
        for (int row = 0; row < height; ++row)
            std::copy_n(glRows.begin() + size_t(height - 1 - row) * size_t(width), width,
                        rows.begin() + size_t(row) * size_t(width));
    }
    if (mDevice != nullptr)
        mDevice->MakeCurrent(previous);
    return rows;
}

std::unique_ptr<AudioDevice> HeadlessHost::CreateAudioDevice()
{
    auto device = std::make_unique<HeadlessAudioDevice>();
    // The caller owns the device; this pointer is for whoever renders it, is valid only while the
    // caller keeps the device, and is replaced by the next call.
    mAudioDevice = device.get();
    return device;
}

void HeadlessHost::SetDisplaySize(int width, int height)
{
    mDisplayWidth = width;
    mDisplayHeight = height;
}

void HeadlessHost::GetDisplaySize(int* width, int* height) const
{
    *width = mDisplayWidth;
    *height = mDisplayHeight;
}

std::string HeadlessHost::GetBundleDir() const
{
    if (mBundleDir.empty())
        return Host::GetBundleDir();
    // The result ends in a slash, so file names can be appended directly: "/data/game" becomes
    // "/data/game/".
    return mBundleDir.back() == '/' ? mBundleDir : mBundleDir + "/";
}

PreferencesStore* HeadlessHost::GetPreferences()
{
    if (!mPreferences)
        mPreferences = std::make_unique<PreferencesStore>(PreferencesStore::DefaultPath());
    return mPreferences.get();
}

bool HeadlessHost::OpenURL(const std::string& url)
{
    mOpenedURLs.push_back(url);
    return false;
}

void HeadlessHost::PickPicture(std::function<void(const std::string& path)> done)
{
    // With no answer queued the chooser stays up, holding its callback until AnswerPicturePicker
    // is called. Otherwise the callback runs before this returns.
    if (mPickerAnswers.empty())
    {
        mPickerDone = std::move(done);
        return;
    }
    const std::string path = mPickerAnswers.front();
    // Taken off the queue before the callback runs, so a callback that opens another chooser gets
    // the next answer and not this one again.
    mPickerAnswers.pop_front();
    done(path);
}

void HeadlessHost::AnswerPicturePicker(const std::string& path)
{
    if (!mPickerDone)
    {
        mPickerAnswers.push_back(path);
        return;
    }
    const auto done = std::move(mPickerDone);
    // Cleared before the call, because a moved-from function need not be empty. The callback may
    // open a new chooser, and clearing afterwards would lose that one's callback.
    mPickerDone = nullptr;
    done(path);
}

std::unique_ptr<MoviePlayback> HeadlessHost::CreateMoviePlayback(const std::string& content, MovieEvents events)
{
    MovieOutput output;
    // The window and size fields keep their defaults, since a discarded picture is not shown.
    output.mDiscard = true;
    return CreateGstMoviePlayback(content, std::move(events), output);
}

} // namespace Veze
