// The launch picture's texture and drawing.
#include "framework/platform/host/LaunchPicture.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/platform/host/EglDevice.h"
#include "framework/platform/host/GLESDispatch.h"
#include "framework/platform/host/PresentPass.h"

#include <algorithm>
#include <vector>

namespace Veze
{

// Keeps one picture as a GL texture and hands it to the present pass on each Draw. Load creates
// the dispatch once, flips the rows and uploads them; Draw does nothing until that has left a
// texture name. Load, Draw and Release all use the texture, so they need its context current.
LaunchPicture::LaunchPicture() = default;

LaunchPicture::~LaunchPicture() = default;

bool LaunchPicture::Load(const uint32_t* pixels, int width, int height, int orientation)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return false;
    if (!mGL)
        mGL = CreateGLESDispatch(&EglDevice::GetProcAddress);
    if (!mGL)
        return false;
    // The present pass reads its picture bottom row first, as frames are drawn.
    std::vector<uint32_t> rows(size_t(width) * size_t(height));
    // With a height of 3, output row 0 is copied from source row 2, row 1 from row 1 and row 2
    // from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + size_t(height - 1 - y) * size_t(width), width, rows.begin() + size_t(y) * size_t(width));
    GLDispatch& gl = *mGL;
    // A repeated Load reuses the texture name and replaces its image.
    if (mTexture == 0)
        gl.GenTextures(1, &mTexture);
    gl.BindTexture(GL_TEXTURE_2D, mTexture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.TexImage2D(GL_TEXTURE_2D, 0, int(GL_RGBA), width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    gl.BindTexture(GL_TEXTURE_2D, 0);
    mWidth = width;
    mHeight = height;
    mOrientation = orientation;
    return mTexture != 0;
}

void LaunchPicture::Draw(int windowWidth, int windowHeight)
{
    if (mGL && mTexture != 0)
        DrawPresentPass(*mGL, mTexture, mWidth, mHeight, windowWidth, windowHeight, mOrientation);
}

void LaunchPicture::Release()
{
    if (mGL && mTexture != 0)
        mGL->DeleteTextures(1, &mTexture);
    // Zero makes a later Draw or Release do nothing and lets Load generate a new name.
    mTexture = 0;
}

} // namespace Veze
