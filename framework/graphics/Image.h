// A picture held in an OpenGL ES texture: its size, where it lies inside a shared texture, its
// grid of cels and optionally how the cels animate.
#pragma once

#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/TRect.h"

namespace Veze
{

class Image
{
public:
    Image() = default;
    // A piece of owner's texture at (x, y) of size w x h; owner owns its texture.
    Image(Image* owner, int x, int y, int w, int h);
    // Creates and fills a texture; pixels hold w x h pixels in the format's layout.
    Image(PixelFormat format, int w, int h, void* pixels);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetCelWidth() const { return mWidth / mNumCols; }
    int GetCelHeight() const { return mHeight / mNumRows; }
    TRect<int> GetCelRect(int cel) const;
    TRect<int> GetCelRect(int col, int row) const;
    int GetAnimCel(int time) const { return mAnimInfo ? mAnimInfo->GetCel(time) : 0; }
    // u and v of pixel (x, y) of this image in the shared texture.
    void GetTexCoord(int x, int y, float* u, float* v) const;
    // The same for fractions of the image, truncated to whole pixels.
    void GetTexCoordF(float fx, float fy, float* u, float* v) const;

    int mWidth = 0;
    int mHeight = 0;
    int mNumRows = 1;
    int mNumCols = 1;
    AnimInfo* mAnimInfo = nullptr; // owned
    unsigned int mTexture = 0xFFFFFFFF;
    float mMaxU = 0;
    float mMaxV = 0;
    int mTexOffsetX = 0;
    int mTexOffsetY = 0;
    PixelFormat mPixelFormat = PixelFormat_Default;
    bool mIsSubImage = false;
    const char* mFilePath = "";
    Image* mParentImage = nullptr; // owner of the shared texture; not owned
    int mFullWidth = 0;
    int mFullHeight = 0;
    bool mOwnsTexture = false;
    bool mLinearFilter = true;
};

} // namespace Veze
