// Render targets: a power-of-two texture with a framebuffer object on it.
#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/VertexBatch.h"

#include <algorithm>

namespace Veze
{

// Create turns an empty image into a render target: it reserves a texture, attaches a framebuffer
// object, falls back to 8888 storage if needed and clears the result. Clear does its work through
// a short-lived context from GetGraphics. Creation and destruction hold GraphicsCritSect, which
// also guards this counter while Create takes an id from it. The constructor taking pixels makes
// no framebuffer, so such an image keeps mFrameBuffer at 0.
int NextId = 1;

MemoryImage::MemoryImage()
{
    mTexture = 0;
}

MemoryImage::MemoryImage(PixelFormat format, int w, int h, void* pixels, TextureContext context)
    : Image(format, w, h, pixels, context)
{
}

MemoryImage::~MemoryImage()
{
    AutoCrit lock(GraphicsCritSect);
    // The name stays 0 when Create never ran, and then there is nothing to delete.
    if (mFrameBuffer != 0)
        GL().DeleteFramebuffersOES(1, &mFrameBuffer);
}

void MemoryImage::Create(int w, int h, PixelFormat format)
{
    AutoCrit lock(GraphicsCritSect);
    GLDispatch& gl = GL();
    mRenderTargetId = NextId++;
    mPixelFormat = (format == PixelFormat_Default || int(format) == -1) ? PixelFormat_RGBA4444 : format;
    mWidth = mFullWidth = w;
    mHeight = mFullHeight = h;
    // The texture is at least 16 texels on each side, even for a smaller image.
    mTextureWidth = std::max(16, GetClosestPowerOf2Above(w));
    mTextureHeight = std::max(16, GetClosestPowerOf2Above(h));

    FlushGraphics();
    gl.Flush();

    // The texture bound on entry is remembered and bound again at the end, so the caller's binding
    // survives.
    int previousTexture = 0;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    gl.GenTextures(1, &mTexture);
    gl.BindTexture(GL_TEXTURE_2D, mTexture);
    mOwnsTexture = true;
    unsigned glFormat = GL_RGBA;
    unsigned glType = GL_UNSIGNED_BYTE;
    GetGLPixelFormat(mPixelFormat, &glFormat, &glType);
    // The null pointer only reserves storage; its contents are undefined until the Clear below.
    gl.TexImage2D(GL_TEXTURE_2D, 0, int(glFormat), mTextureWidth, mTextureHeight, 0, glFormat, glType,
                  nullptr);

    gl.GenFramebuffersOES(1, &mFrameBuffer);
    gl.BindFramebufferOES(GL_FRAMEBUFFER_OES, mFrameBuffer);
    gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, mTexture, 0);
    if (gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES &&
        mPixelFormat != PixelFormat_RGBA8888)
    {
        // Some GL implementations cannot render into 16-bit textures (Mesa may report such a
        // framebuffer incomplete); the target then uses RGBA 8888 storage instead.
        mPixelFormat = PixelFormat_RGBA8888;
        // The same texture name, still bound, gets new storage and is attached again, so mTexture
        // and mFrameBuffer keep their values.
        gl.TexImage2D(GL_TEXTURE_2D, 0, int(GL_RGBA), mTextureWidth, mTextureHeight, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, nullptr);
        gl.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, mTexture, 0);
        gl.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    }

    // GL's default minifying filter needs mipmaps, and this texture has only level 0.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    mLinearFilter = true;
    mSampledNearest = false;
    // The image fills only part of the texture: 100 pixels in a width of 128 give mMaxU = 0.78125.
    mMaxU = float(w) / float(mTextureWidth);
    mMaxV = float(h) / float(mTextureHeight);

    Clear();
    gl.BindTexture(GL_TEXTURE_2D, unsigned(previousTexture));
}

Graphics* MemoryImage::GetGraphics()
{
    return new Graphics(this);
}

void MemoryImage::Clear()
{
    Graphics* const g = GetGraphics();
    g->Clear();
    delete g;
}

} // namespace Veze
