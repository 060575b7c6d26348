// EGL over Mesa: the surfaceless and X11 displays, contexts and window surfaces.
#include "framework/platform/host/EglDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdint>
#include <cstring>

namespace Veze
{

// Sets up OpenGL ES 1.1 through EGL, either with no window system or on an X11 display, and passes
// GL textures on as EGL images. A device is made only once OpenDisplay has succeeded, so its
// contexts and window surfaces share one valid display and configuration. Handles go out as void
// pointers, with null for EGL's no-object values. The current context belongs to the calling
// thread. To hand over a texture, ExportTexture runs with the source context current,
// ImportTexture with the receiving one, and ReleaseTextureStorage ends the image.
struct EglDevice::Egl
{
    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLConfig mConfig = nullptr;
    // Null unless the display makes images of GL textures and GL ES takes them.
    PFNEGLCREATEIMAGEKHRPROC mCreateImage = nullptr;
    PFNEGLDESTROYIMAGEKHRPROC mDestroyImage = nullptr;
    PFNGLEGLIMAGETARGETTEXTURE2DOESPROC mImageTargetTexture = nullptr;
};

namespace
{

// Matches whole names in a space-separated list. A plain strstr would find EGL_KHR_image inside
// EGL_KHR_image_base; here the character after that match is an underscore, so the search goes on
// from the next position. A null list, which eglQueryString gives on failure, holds nothing.
bool HasExtension(const char* list, const char* name)
{
    if (list == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name))
    {
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

void FindTextureImages(EglDevice::Egl* egl)
{
    const char* extensions = eglQueryString(egl->mDisplay, EGL_EXTENSIONS);
    // eglGetProcAddress may give an address even for a function the display does not support, so
    // the extension list is asked first. Without both names the pointers stay null.
    if (!HasExtension(extensions, "EGL_KHR_image_base") ||
        !HasExtension(extensions, "EGL_KHR_gl_texture_2D_image"))
        return;
    egl->mCreateImage = reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR"));
    egl->mDestroyImage = reinterpret_cast<PFNEGLDESTROYIMAGEKHRPROC>(eglGetProcAddress("eglDestroyImageKHR"));
    egl->mImageTargetTexture = reinterpret_cast<PFNGLEGLIMAGETARGETTEXTURE2DOESPROC>(
        eglGetProcAddress("glEGLImageTargetTexture2DOES"));
}

// Opens the display of a platform and chooses one OpenGL ES 1.1 configuration for all its
// contexts; false when any step fails.
bool OpenDisplay(EglDevice::Egl* egl, EGLenum platform, void* native, EGLint surfaceType)
{
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return false;
    const EGLDisplay display = getPlatformDisplay(platform, native, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return false;
    // MakeCurrent can be given a context without a surface, which needs this extension.
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return false;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    // The 8-bit sizes are minimums. surfaceType differs by caller: pbuffer for the surfaceless
    // display, window for X11.
    const EGLint attribs[] = {EGL_RENDERABLE_TYPE,
                              EGL_OPENGL_ES_BIT,
                              EGL_SURFACE_TYPE,
                              surfaceType,
                              EGL_RED_SIZE,
                              8,
                              EGL_GREEN_SIZE,
                              8,
                              EGL_BLUE_SIZE,
                              8,
                              EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig succeeds with a count of 0 when nothing matches, so the count is tested too.
    if (!eglChooseConfig(display, attribs, &egl->mConfig, 1, &count) || count < 1)
        return false;
    egl->mDisplay = display;
    FindTextureImages(egl);
    return true;
}

} // namespace

EglDevice::EglDevice(std::unique_ptr<Egl> egl) : mEgl(std::move(egl)) {}

// The display stays initialised: terminating it unloads the driver, which other devices of the
// process may still use.
EglDevice::~EglDevice() = default;

EglDevice* EglDevice::Surfaceless()
{
    // Built once for the process, even if several threads ask at the same time; a failure is kept
    // as null and not tried again.
    static const std::unique_ptr<EglDevice> device = []() -> std::unique_ptr<EglDevice>
    {
        auto egl = std::make_unique<Egl>();
        if (!OpenDisplay(egl.get(), EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, EGL_PBUFFER_BIT))
            return nullptr;
        return std::unique_ptr<EglDevice>(new EglDevice(std::move(egl)));
    }();
    return device.get();
}

std::unique_ptr<EglDevice> EglDevice::OpenX11(void* xDisplay)
{
    auto egl = std::make_unique<Egl>();
    if (!OpenDisplay(egl.get(), EGL_PLATFORM_X11_KHR, xDisplay, EGL_WINDOW_BIT))
        return nullptr;
    return std::unique_ptr<EglDevice>(new EglDevice(std::move(egl)));
}

void* EglDevice::CreateContext(void* share)
{
    // The bound API is state of each thread, and the caller need not be on the thread that opened
    // the display.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    const EGLContext context =
        eglCreateContext(mEgl->mDisplay, mEgl->mConfig, share != nullptr ? share : EGL_NO_CONTEXT, attribs);
    return context != EGL_NO_CONTEXT ? context : nullptr;
}

void EglDevice::DestroyContext(void* context)
{
    if (context == nullptr)
        return;
    // EGL puts off destroying a context while it is current, so it is released here first. This
    // covers only the calling thread; a context current on another thread lives on until that
    // thread lets it go.
    if (eglGetCurrentContext() == context)
        eglMakeCurrent(mEgl->mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(mEgl->mDisplay, context);
}

bool EglDevice::MakeCurrent(void* context, void* surface)
{
    const EGLSurface s = surface != nullptr ? surface : EGL_NO_SURFACE;
    return eglMakeCurrent(mEgl->mDisplay, s, s, context != nullptr ? context : EGL_NO_CONTEXT) == EGL_TRUE;
}

void* EglDevice::CurrentContext()
{
    const EGLContext context = eglGetCurrentContext();
    return context != EGL_NO_CONTEXT ? context : nullptr;
}

void* EglDevice::CurrentSurface()
{
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    return surface != EGL_NO_SURFACE ? surface : nullptr;
}

void* EglDevice::CreateWindowSurface(void* nativeWindow)
{
    // On X11, EGL expects nativeWindow to point to the Window id, not to be the id itself.
    const EGLSurface surface =
        eglCreatePlatformWindowSurface(mEgl->mDisplay, mEgl->mConfig, nativeWindow, nullptr);
    return surface != EGL_NO_SURFACE ? surface : nullptr;
}

void EglDevice::DestroySurface(void* surface)
{
    if (surface != nullptr)
        eglDestroySurface(mEgl->mDisplay, surface);
}

bool EglDevice::SwapBuffers(void* surface)
{
    return eglSwapBuffers(mEgl->mDisplay, surface) == EGL_TRUE;
}

void EglDevice::SetSwapInterval(int interval)
{
    // EGL applies the interval to the surface current on this thread, so a window surface has to
    // be current first.
    eglSwapInterval(mEgl->mDisplay, interval);
}

void* EglDevice::GetProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

void EglDevice::Finish()
{
    glFinish();
}

bool EglDevice::CanHandOverTextures() const
{
    return mEgl->mCreateImage != nullptr && mEgl->mDestroyImage != nullptr &&
           mEgl->mImageTargetTexture != nullptr;
}

void* EglDevice::ExportTexture(unsigned texture)
{
    const EGLContext context = eglGetCurrentContext();
    // A texture name has meaning only in its own context and those sharing with it, so one of
    // these must be current. Name 0 is the default texture and cannot be exported.
    if (!CanHandOverTextures() || context == EGL_NO_CONTEXT || texture == 0)
        return nullptr;
    // EGL_IMAGE_PRESERVED_KHR keeps the texture's pixels, which could otherwise become undefined
    // when the image is made.
    const EGLint attribs[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_IMAGE_PRESERVED_KHR, EGL_TRUE, EGL_NONE};
    const EGLImageKHR image =
        mEgl->mCreateImage(mEgl->mDisplay, context, EGL_GL_TEXTURE_2D_KHR,
                           reinterpret_cast<EGLClientBuffer>(uintptr_t(texture)), attribs);
    return image != EGL_NO_IMAGE_KHR ? image : nullptr;
}

bool EglDevice::ImportTexture(void* storage)
{
    if (!CanHandOverTextures() || storage == nullptr)
        return false;
    // Errors left from earlier calls of the context are not this call's.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    // The image becomes the storage of the texture bound to GL_TEXTURE_2D in the current context,
    // so the caller binds the receiving texture first. The call returns nothing; a failure shows
    // only in glGetError.
    mEgl->mImageTargetTexture(GL_TEXTURE_2D, storage);
    return glGetError() == GL_NO_ERROR;
}

void EglDevice::ReleaseTextureStorage(void* storage)
{
    // Textures already made from the image keep its storage alive, so they stay usable after this.
    if (storage != nullptr && mEgl->mDestroyImage != nullptr)
        mEgl->mDestroyImage(mEgl->mDisplay, storage);
}

} // namespace Veze
