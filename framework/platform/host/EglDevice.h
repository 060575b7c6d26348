// EGL displays, OpenGL ES 1.1 contexts and window surfaces. Headless runs use the process's one
// surfaceless display (Mesa's surfaceless platform, no window, no X server); the SDL host opens
// one on its window's X11 display. Contexts are made current without a surface
// (EGL_KHR_surfaceless_context), so that the start-up and loading threads can use them.
// The header has no EGL types: handles are opaque.
#pragma once

#include <memory>

namespace Veze
{

class EglDevice
{
public:
    // The surfaceless display of the process, opened on first use and never terminated
    // (terminating unloads the driver); null when EGL or the surfaceless platform is missing.
    static EglDevice* Surfaceless();
    // A display on an X11 connection (a `Display*`), whose windows can be drawn into; null when
    // EGL cannot use it or cannot make contexts current without a surface.
    static std::unique_ptr<EglDevice> OpenX11(void* xDisplay);

    ~EglDevice();
    EglDevice(const EglDevice&) = delete;
    EglDevice& operator=(const EglDevice&) = delete;

    // A new OpenGL ES 1.1 context that shares textures and buffers with `share` (or none).
    void* CreateContext(void* share);
    void DestroyContext(void* context);
    // Makes the context current on the calling thread with the surface (none: surfaceless); a
    // null context leaves the thread without one.
    bool MakeCurrent(void* context, void* surface = nullptr);
    static void* CurrentContext();
    static void* CurrentSurface();

    // A window surface of a native window of the display's platform (for X11, a pointer to the
    // `Window`); null on failure.
    void* CreateWindowSurface(void* nativeWindow);
    void DestroySurface(void* surface);
    bool SwapBuffers(void* surface);
    // No waiting for the display's refresh: the shell paces its own frames.
    void SetSwapInterval(int interval);

    static void* GetProcAddress(const char* name);
    // glFinish of the current context.
    static void Finish();

    // Texture storage handed between contexts that share nothing (EGL images). Whether the
    // display and its contexts can.
    bool CanHandOverTextures() const;
    // A handle on the storage of a texture of the current context, which outlives the texture;
    // null on failure.
    void* ExportTexture(unsigned texture);
    // The texture bound to GL_TEXTURE_2D in the current context takes the storage.
    bool ImportTexture(void* storage);
    void ReleaseTextureStorage(void* storage);

    // The display and its configuration.
    struct Egl;

private:
    explicit EglDevice(std::unique_ptr<Egl> egl);
    std::unique_ptr<Egl> mEgl;
};

} // namespace Veze
