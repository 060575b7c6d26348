// A picture held in an OpenGL ES texture: its size, where it lies inside a shared texture, its
// grid of cels and optionally how the cels animate.
#pragma once

#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TriVertex.h"
#include "framework/graphics/VezeMatrix3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Veze
{

// Where a new texture is made: in the context that the graphics lock guards (the main one, or one
// that hands its textures to it under the lock), or in a worker's own context, which shares the
// main one's textures but no drawing state, without the lock.
enum class TextureContext
{
    Shared,
    WorkersOwn,
};

class Image
{
public:
    Image() = default;
    // A piece of owner's texture at (x, y) of size w x h; owner owns its texture.
    Image(Image* owner, int x, int y, int w, int h);
    // Creates and fills a texture; pixels hold w x h pixels in the format's layout.
    Image(PixelFormat format, int w, int h, void* pixels, TextureContext context = TextureContext::Shared);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // Deletes an owned texture under the graphics lock, drawing first what the batch still holds
    // of it.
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

    // The blits: a source rectangle of this image becomes textured triangles in the vertex
    // batch, tinted by color (premultiplied on the way) in draw mode 0 (normal) or 1 (additive).
    // The caller holds the graphics lock and has set up the target. Blt, BltF and BltMirror do
    // not clip; the others clip against clip.
    void Blt(int x, int y, const TRect<int>& src, const Color& color, int drawMode);
    void BltF(float x, float y, const TRect<int>& src, const Color& color, int drawMode);
    // Drawn reversed left to right in the same place as Blt.
    void BltMirror(int x, int y, const TRect<int>& src, const Color& color, int drawMode);
    // A negative destination width mirrors as well.
    void StretchBlt(const TRect<int>& dest, const TRect<int>& src, const TRect<int>& clip, const Color& color,
                    int drawMode, bool fastStretch, bool mirror);
    // rot in radians about (cx, cy) from the top-left corner, which lands at (x, y). The last
    // flag is not used: rotation always filters linearly.
    void BltRotated(float x, float y, const TRect<int>& src, const TRect<int>& clip, const Color& color,
                    int drawMode, double rot, float cx, float cy, bool unused);
    // m acts about the middle of src, which lands at (x, y).
    void BltMatrix(float x, float y, const VezeMatrix3& m, const TRect<int>& clip, const Color& color,
                   int drawMode, const TRect<int>& src, bool blend);
    // clip may be null. With centre, m acts about the middle of src. The top of the transform
    // stack applies on top of m.
    void BltTransformed(const TRect<int>* clip, const Color& color, int drawMode, const TRect<int>& src,
                        const VezeMatrix3& m, bool linearFilter, float x, float y, bool centre);
    void TexBltTransformed(const VezeMatrix3& m, const TRect<int>& src, const Color& color, int drawMode,
                           bool linearFilter, const TRect<int>* clip, float x, float y, bool centre);
    // Six vertices straight into the batch, keeping the texture's recorded filter; a draw at whole
    // pixels samples nearest, and an opaque picture drawn so draws without blending (the same
    // pixels, less work for a software renderer).
    void FastBlt(float x, float y, const TRect<int>& src, const Color& color, int drawMode, bool mirror);
    // Unclipped and untransformed; count * 3 must fit the batch. Corner u and v are fractions of
    // this image.
    void BltTrianglesTex(const TriVertex (*triangles)[3], int count, const TRect<int>& clip,
                         const Color& color, int drawMode, float tx, float ty, bool blend);

    // Whether every pixel of src (this image's pixels) is fully transparent, or fully opaque; false
    // when not known (a picture not made from pixels, a render target).
    bool IsAreaClear(const TRect<int>& src) const;
    bool IsAreaOpaque(const TRect<int>& src) const;

    // A texture filled in a staging context, which shares nothing, reaches the shared contexts by
    // its storage. DropTexture deletes the texture in the staging context, which is current, and
    // leaves the image without one (no batch of that context can hold it: no lock is taken).
    void DropTexture();
    // The image takes a new texture of the current context, sampled as made ones are, whose
    // storage `attach` sets while it is bound; false, and no texture, when attach fails. The
    // caller holds the graphics lock.
    bool AttachTexture(bool (*attach)(void* storage), void* storage);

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
    // Whether the texture samples nearest although its recorded filter is linear: a draw that
    // lays the texels one to one on the pixels switches it (either filter gives those pixels).
    bool mSampledNearest = false;
    // Every pixel of the picture is fully opaque (known for pictures made from pixels).
    bool mOpaque = false;

private:
    // Which 2 by 2 blocks of a texture's pixels are all transparent and which all opaque, known
    // for textures made from pixels: a bit per block, rows of 64-bit words.
    struct AlphaBlocks
    {
        int mColumns = 0;
        int mRows = 0;
        int mWordsPerRow = 0;
        std::vector<uint64_t> mClear;
        std::vector<uint64_t> mOpaque;
    };
    static std::unique_ptr<AlphaBlocks> MapAlphaBlocks(PixelFormat format, const void* pixels, int w, int h);
    bool AllBlocks(const TRect<int>& src, const std::vector<uint64_t> AlphaBlocks::*bits) const;
    std::unique_ptr<AlphaBlocks> mAlphaBlocks;

    // Creates and fills the texture of the size and format already set, in bands of rows or whole.
    void MakeTexture(void* pixels, bool inBands);
};

class GLDispatch;
// A new texture, bound, filtered linearly and clamped at its edges, as every picture's is made.
unsigned NewTexture(GLDispatch& gl);

} // namespace Veze
