// The surfaceless EGL context and the main framebuffer object of headless runs.
#include "framework/platform/host/headless/HeadlessGLContext.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/platform/MainFrameBuffer.h"
#include "framework/platform/host/GLESDispatch.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace Veze
{

namespace
{

// One surfaceless display for the whole process, opened on first use and never terminated:
// terminating unloads the driver, and reopening it for every context is slow.
EGLDisplay SharedDisplay()
{
    static const EGLDisplay display = []() -> EGLDisplay
    {
        const auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr)
            return EGL_NO_DISPLAY;
        const EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor))
            return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

} // namespace

struct HeadlessGLContext::Egl
{
    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLContext mContext = EGL_NO_CONTEXT;
};

HeadlessGLContext::HeadlessGLContext() : mEgl(std::make_unique<Egl>()) {}

HeadlessGLContext::~HeadlessGLContext()
{
    if (mDispatch)
    {
        if (mFrameBuffer != 0)
            mDispatch->DeleteFramebuffersOES(1, &mFrameBuffer);
        if (mTexture != 0)
            mDispatch->DeleteTextures(1, &mTexture);
        SetGLDispatch(mPreviousDispatch);
        SetMainFrameBuffer(0);
    }
    if (mEgl->mDisplay != EGL_NO_DISPLAY)
    {
        eglMakeCurrent(mEgl->mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (mEgl->mContext != EGL_NO_CONTEXT)
            eglDestroyContext(mEgl->mDisplay, mEgl->mContext);
    }
}

bool HeadlessGLContext::Create(int width, int height)
{
    mEgl->mDisplay = SharedDisplay();
    if (mEgl->mDisplay == EGL_NO_DISPLAY)
        return false;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint numConfigs = 0;
    if (!eglChooseConfig(mEgl->mDisplay, configAttribs, &config, 1, &numConfigs) || numConfigs < 1)
        return false;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    mEgl->mContext = eglCreateContext(mEgl->mDisplay, config, EGL_NO_CONTEXT, contextAttribs);
    if (mEgl->mContext == EGL_NO_CONTEXT)
        return false;
    if (!eglMakeCurrent(mEgl->mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mEgl->mContext))
        return false;

    std::unique_ptr<GLDispatch> dispatch = CreateGLESDispatch();
    if (!dispatch)
        return false;
    mDispatch = std::move(dispatch);
    mPreviousDispatch = SetGLDispatch(mDispatch.get());

    GLDispatch& gl = *mDispatch;
    gl.GenTextures(1, &mTexture);
    gl.BindTexture(GL_TEXTURE_2D, mTexture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexImage2D(GL_TEXTURE_2D, 0, int(GL_RGBA), width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.GenFramebuffersOES(1, &mFrameBuffer);
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, mFrameBuffer);
    gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, mTexture, 0);
    if (gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
        return false;
    SetMainFrameBuffer(mFrameBuffer);
    return true;
}

std::vector<uint32_t> HeadlessGLContext::ReadPixels(unsigned framebuffer, int x, int y, int w, int h) const
{
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    if (!mDispatch || w <= 0 || h <= 0)
        return pixels;
    int previous = 0;
    mDispatch->GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    mDispatch->BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    mDispatch->PixelStorei(GL_PACK_ALIGNMENT, 4);
    mDispatch->ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    mDispatch->BindFramebufferOES(GL_FRAMEBUFFER_OES, unsigned(previous));
    return pixels;
}

} // namespace Veze
