// An image whose texture can also be drawn into: Create gives it a texture of its own and a
// framebuffer object on it, GetGraphics a context that draws there. Its pixels live only in the
// GL texture. DDImage is the kind the application's image loader returns.
#pragma once

#include "framework/graphics/Image.h"

namespace Veze
{

class Graphics;

class MemoryImage : public Image
{
public:
    MemoryImage();
    MemoryImage(PixelFormat format, int w, int h, void* pixels,
                TextureContext context = TextureContext::Shared);
    ~MemoryImage() override;

    // Makes the image a render target of w x h pixels; format 0 (or -1) means RGBA 4444.
    void Create(int w, int h, PixelFormat format);
    // A new context drawing into this image; the caller deletes it.
    Graphics* GetGraphics();
    // The whole image becomes transparent black.
    void Clear();

    unsigned int mFrameBuffer = 0;
    int mRenderTargetId = 0; // unique for the program's life; 0 when not a render target
    int mTextureWidth = 0;
    int mTextureHeight = 0;
};

class DDImage : public MemoryImage
{
public:
    DDImage() = default;
    DDImage(PixelFormat format, int w, int h, void* pixels, TextureContext context = TextureContext::Shared)
        : MemoryImage(format, w, h, pixels, context)
    {
    }
    ~DDImage() override = default;
};

// The id the next render target gets; starts at 1 so that 0 stands for the screen.
extern int NextId;

} // namespace Veze
