// The host layer: everything the platform shell needs from the machine, behind one narrow
// interface grouped by concern. Two implementations exist: the SDL window with EGL on its X11
// display (host/sdl) and the headless one on EGL's surfaceless platform with a virtual clock and
// scripted events (host/headless). Nothing else in the program includes SDL or EGL.
#pragma once

#include "framework/platform/host/AudioDevice.h"
#include "framework/platform/host/MoviePlayback.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Veze
{

class PreferencesStore;

class FrameClock;

// One event of the window system, already in the shell's terms.
struct HostEvent
{
    enum Type
    {
        None,
        // Life cycle: focus gained / lost, minimized / restored, quit.
        BecameActive,
        ResignedActive,
        EnteredBackground,
        EnteringForeground,
        Terminate,
        MemoryWarning,
        // Touches: the mouse's left button is one finger, touch-screen fingers are touches.
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        // Text entry for the shared text field: UTF-8 text typed, the erase key, the return key.
        TextInput,
        TextErase,
        TextReturn,
        // A key went down or up: mKey is its key code (27 Escape, 32 space, 37 to 40 left, up, right,
        // down).
        KeyDown,
        KeyUp,
        // The mouse wheel turned by mWheel notches.
        MouseWheel,
        // The display turned to an interface orientation (1 to 4).
        Orientation,
    };

    Type mType = None;
    // Seconds of uptime, the clock of Uptime().
    double mTime = 0.0;
    // Which finger; the mouse is finger 0.
    long mFinger = 0;
    // Window pixels.
    float mX = 0.0f;
    float mY = 0.0f;
    int mTapCount = 0;
    int mOrientation = 0;
    std::string mText;
    // The key code of a key event.
    int mKey = 0;
    // Notches of a wheel turn: positive away from the user (up), negative towards.
    int mWheel = 0;
};

class Host
{
public:
    virtual ~Host() = default;

    // Window and events.
    // Opens the window (or its stand-in); false when there is no display.
    virtual bool OpenWindow(const std::string& title) = 0;
    virtual void GetWindowSize(int* width, int* height) const = 0;
    // The next pending event; false when there is none.
    virtual bool PollEvent(HostEvent* event) = 0;
    // Waits for an event at most until the uptime given (or returns at once when one is pending).
    virtual void WaitForEvent(double untilUptime) = 0;
    // The interface orientation the display is held in; the present pass turns the picture by it.
    virtual int GetDisplayOrientation() const = 0;
    // The physical display in the portrait frame, in pixels (the long side is the height).
    virtual void GetDisplaySize(int* width, int* height) const
    {
        *width = 768;
        *height = 1024;
    }
    virtual void SetDisplayOrientation(int orientation) = 0;
    virtual void StartTextInput() {}
    virtual void StopTextInput() {}

    // GL contexts and surfaces. Contexts are OpenGL ES 1.1 and made current without a surface:
    // every frame is drawn into the portrait main framebuffer object, which the present pass
    // draws into the window.
    // A new context sharing textures and buffers with `share` (none: the first context).
    virtual void* CreateGLContext(void* share) = 0;
    virtual void DestroyGLContext(void* context) = 0;
    // Makes the context (or none) current on the calling thread.
    virtual bool MakeCurrent(void* context) = 0;
    virtual void* GetCurrentContext() const = 0;
    // Waits until every GL command of the current context has completed.
    virtual void FinishGL() = 0;
    // The GL function lookup of the contexts, for the GL dispatch.
    virtual void* GetGLProcAddress(const char* name) const = 0;
    // Texture storage handed between contexts that share nothing: a worker fills a texture in a
    // context of its own, holding no lock that the drawing contexts take, and the shared contexts
    // take its storage. Whether the host can; the three below fail when it cannot.
    virtual bool CanHandOverTextures() const { return false; }
    // A handle on the storage of a texture of the current context, which outlives the texture.
    virtual void* ExportTexture(unsigned texture) { return nullptr; }
    // The texture bound to GL_TEXTURE_2D in the current context takes the storage.
    virtual bool ImportTexture(void* storage) { return false; }
    // Lets the handle go: the textures that took the storage keep it.
    virtual void ReleaseTextureStorage(void* storage) {}
    // Draws the portrait colour buffer (a texture of width by height) into the window, turned by
    // the display orientation and letterboxed, and shows it. The calling thread's current
    // context is current again on return.
    virtual bool Present(unsigned colourTexture, int width, int height) = 0;
    // The launch picture: the window shows the portrait picture (width by height pixels, bytes
    // red, green, blue, alpha, top row first) as it shows a frame held in the orientation, from
    // now until the first Present, drawn again whenever the window needs it. Drawn on the
    // calling thread with a context of the host's own. False when the host cannot show it.
    virtual bool ShowLaunchPicture(const uint32_t* pixels, int width, int height, int orientation)
    {
        return false;
    }
    // Lets the launch picture go; the window keeps what it shows until the next Present.
    virtual void ReleaseLaunchPicture() {}

    // Clock.
    // Seconds since an arbitrary origin; event time stamps use this clock.
    virtual double Uptime() = 0;
    // The same clock for the application's frame loop.
    virtual FrameClock& GetFrameClock() = 0;

    // Folders, each ending in "/": the resource bundle, documents, caches and preferences.
    virtual std::string GetBundleDir() const;
    // A preferences store of the host's own, installed as the process's store while the shell
    // runs; null for the store in the config folder.
    virtual PreferencesStore* GetPreferences() { return nullptr; }
    virtual std::string GetDocumentsDir() const;
    virtual std::string GetCachesDir() const;
    virtual std::string GetConfigDir() const;
    // The user's language from the environment ("LANG" and friends), "en" by default.
    virtual std::string GetLanguage() const;

    // Audio device.
    virtual std::unique_ptr<AudioDevice> CreateAudioDevice() = 0;

    // URL opening: true when the machine accepted the address.
    virtual bool OpenURL(const std::string& url) = 0;

    // The machine's own chooser of a picture file. It never blocks the calling thread: DONE gets
    // the chosen file's path, or an empty one when the user cancelled or no chooser could be
    // shown, later and from any thread.
    virtual void PickPicture(std::function<void(const std::string& path)> done) { done({}); }
    // A movie (a file path or a URL) preloading at once, to be played full screen over the window;
    // its reports come through EVENTS. Null when the host has no movie player.
    virtual std::unique_ptr<MoviePlayback> CreateMoviePlayback(const std::string& content, MovieEvents events)
    {
        return nullptr;
    }
};

// The host of a run on the desktop, held in the interface orientation given; null when this
// machine has no window system or GL for it. The choice of backend stays in this folder.
std::unique_ptr<Host> CreateDesktopHost(int orientation = 3);

} // namespace Veze
