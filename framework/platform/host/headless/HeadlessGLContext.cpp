// The surfaceless EGL context and the main framebuffer object of headless runs.
#include "framework/platform/host/headless/HeadlessGLContext.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/MainFrameBuffer.h"
#include "framework/platform/host/EglDevice.h"
#include "framework/platform/host/GLESDispatch.h"

namespace Veze
{

// Builds a surfaceless context whose main framebuffer is backed by a texture. Create takes the
// device, the context and the dispatch in that order, since each step needs the one before, then
// makes the GL objects. When a step fails it returns at once and leaves what it has made to the
// destructor, which checks how far it got. ReadPixels works through the same dispatch and needs
// the context to be current.
struct HeadlessGLContext::Egl
{
    EglDevice* mDevice = nullptr;
    void* mContext = nullptr;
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
        // The previous dispatch goes back before the member is freed, so the installed pointer
        // does not outlive its object.
        SetGLDispatch(mPreviousDispatch);
        SetMainFrameBuffer(0);
    }
    if (mEgl->mDevice != nullptr)
    {
        mEgl->mDevice->MakeCurrent(nullptr);
        mEgl->mDevice->DestroyContext(mEgl->mContext);
    }
}

bool HeadlessGLContext::Create(int width, int height)
{
    mEgl->mDevice = EglDevice::Surfaceless();
    if (mEgl->mDevice == nullptr)
        return false;
    mEgl->mContext = mEgl->mDevice->CreateContext(nullptr);
    if (mEgl->mContext == nullptr || !mEgl->mDevice->MakeCurrent(mEgl->mContext))
        return false;

    std::unique_ptr<GLDispatch> dispatch = CreateGLESDispatch(&EglDevice::GetProcAddress);
    if (!dispatch)
        return false;
    // The member takes ownership first; the dispatch installed next is a plain pointer to it.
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
    // The binding found here is put back after the read, so the caller's drawing target is
    // unchanged.
    int previous = 0;
    mDispatch->GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    mDispatch->BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    // Four-byte pixels fill rows without padding: 3 pixels take 12 bytes. An alignment of 8 would
    // stretch that row to 16 and overrun the vector.
    mDispatch->PixelStorei(GL_PACK_ALIGNMENT, 4);
    mDispatch->ReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    mDispatch->BindFramebufferOES(GL_FRAMEBUFFER_OES, unsigned(previous));
    return pixels;
}

} // namespace Veze
