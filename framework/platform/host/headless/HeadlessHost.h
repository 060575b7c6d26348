// The headless host: EGL's surfaceless platform on Mesa, a virtual clock that moves only when
// told to, scripted events, and an offscreen 1024 x 768 "window" that the present pass draws into
// and tests read back. Tests and CI run the shell on it.
#pragma once

#include "framework/platform/host/Host.h"
#include "framework/util/FrameClock.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Veze
{

class EglDevice;
class HeadlessAudioDevice;
class LaunchPicture;

class HeadlessHost : public Host
{
public:
    static constexpr int kWindowWidth = 1024;
    static constexpr int kWindowHeight = 768;

    // While it lives, the millisecond tick clock reads the virtual clock too.
    explicit HeadlessHost(int orientation = 3);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // The script: events are delivered in the order pushed, stamped with the virtual time.
    void PushEvent(HostEvent event);
    void PushEvent(HostEvent::Type type);
    // A tap of the mouse at a window point: touch began then ended.
    void Tap(float x, float y);
    void Advance(double seconds);
    // Free running: waiting for an event moves the virtual clock straight to the time waited for,
    // so that a whole run goes as fast as the frames can be made (the program's headless runs).
    void SetFreeRunning(bool freeRunning) { mFreeRunning = freeRunning; }
    void SetWindowSize(int width, int height);
    // The physical display reported to the shell (portrait frame), 768 x 1024 by default.
    void SetDisplaySize(int width, int height);
    // The resource bundle's folder; empty (the default) for the usual lookup.
    void SetBundleDir(const std::string& dir) { mBundleDir = dir; }
    // The sound device made last, which whoever drives the host renders; null before the first.
    HeadlessAudioDevice* GetAudioDevice() const { return mAudioDevice; }
    // Pixels of the window as the last present (or, before the first, the launch picture) left
    // them, 0xAABBGGRR, top row first.
    std::vector<uint32_t> ReadWindowPixels(int x, int y, int width, int height);
    int GetPresentCount() const { return mPresentCount; }
    // Presents from a context of its own, waiting for each frame to complete first: what a host
    // does when its window surface cannot take the frame's context (for comparison and tests).
    void SetPresentFromOwnContext(bool own) { mPresentFromOwnContext = own; }
    const std::vector<std::string>& GetOpenedURLs() const { return mOpenedURLs; }
    // The scripted answer of the picture chooser: a file's path, or empty for a cancel. It goes to
    // the chooser up now, or else to the next one that comes up.
    void AnswerPicturePicker(const std::string& path);
    bool IsPicturePickerUp() const { return static_cast<bool>(mPickerDone); }

    bool OpenWindow(const std::string& title) override;
    void GetWindowSize(int* width, int* height) const override;
    bool PollEvent(HostEvent* event) override;
    void WaitForEvent(double untilUptime) override;
    int GetDisplayOrientation() const override { return mOrientation; }
    void GetDisplaySize(int* width, int* height) const override;
    std::string GetBundleDir() const override;
    // A store of this host's own in the config folder as it is when first asked, so that each
    // host reads the preferences file afresh.
    PreferencesStore* GetPreferences() override;
    void SetDisplayOrientation(int orientation) override { mOrientation = orientation; }

    void* CreateGLContext(void* share) override;
    void DestroyGLContext(void* context) override;
    bool MakeCurrent(void* context) override;
    void* GetCurrentContext() const override;
    void FinishGL() override;
    void* GetGLProcAddress(const char* name) const override;
    bool CanHandOverTextures() const override;
    void* ExportTexture(unsigned texture) override;
    bool ImportTexture(void* storage) override;
    void ReleaseTextureStorage(void* storage) override;
    bool Present(unsigned colourTexture, int width, int height) override;
    bool ShowLaunchPicture(const uint32_t* pixels, int width, int height, int orientation) override;
    void ReleaseLaunchPicture() override;
    // The launch picture is held (shown until the first present).
    bool HasLaunchPicture() const { return mLaunchContext != nullptr; }

    double Uptime() override { return mClock.Now(); }
    FrameClock& GetFrameClock() override { return mClock; }

    std::unique_ptr<AudioDevice> CreateAudioDevice() override;
    // Records the address; there is nothing to open it with.
    bool OpenURL(const std::string& url) override;
    // Answered by AnswerPicturePicker.
    void PickPicture(std::function<void(const std::string& path)> done) override;
    // Plays into sinks that drop the picture and the sound, as fast as the movie decodes.
    std::unique_ptr<MoviePlayback> CreateMoviePlayback(const std::string& content, MovieEvents events) override;

private:
    // Makes the present context current with the window's framebuffer bound.
    bool BindWindow();
    // Binds the window's framebuffer in the current context (framebuffer objects belong to one
    // context; the window texture is shared), making the texture on first use.
    bool BindWindowFrameBuffer(void* context);

    EglDevice* mDevice = nullptr;
    ManualFrameClock mClock;
    std::mutex mEventLock;
    std::deque<HostEvent> mEvents;
    int mOrientation;
    int mWindowWidth = kWindowWidth;
    int mWindowHeight = kWindowHeight;
    // The first context made: the one every other context shares with.
    void* mRootContext = nullptr;
    void* mPresentContext = nullptr;
    bool mPresentFromOwnContext = false;
    bool mFreeRunning = false;
    // The window's framebuffer object of each context that drew into it.
    std::map<void*, unsigned> mWindowFrameBuffers;
    unsigned mWindowTexture = 0;
    int mWindowTextureWidth = 0;
    int mWindowTextureHeight = 0;
    int mPresentCount = 0;
    // The launch picture, its context (sharing nothing) and the window it drew, which stands
    // for the window until the first present.
    std::unique_ptr<LaunchPicture> mLaunch;
    void* mLaunchContext = nullptr;
    unsigned mLaunchWindowTexture = 0;
    unsigned mLaunchFrameBuffer = 0;
    std::vector<std::string> mOpenedURLs;
    std::function<void(const std::string& path)> mPickerDone;
    std::deque<std::string> mPickerAnswers;
    int mDisplayWidth = 768;
    int mDisplayHeight = 1024;
    std::string mBundleDir;
    std::unique_ptr<PreferencesStore> mPreferences;
    // Owned by the audio output that asked for it.
    HeadlessAudioDevice* mAudioDevice = nullptr;
};

} // namespace Veze
