// Image construction, texture creation and release, and cel arithmetic.
#include "framework/graphics/Image.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/GLDispatch.h"
#include "framework/graphics/VertexBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Veze
{

// Creates the GL texture behind an image, notes where its pixels are clear or opaque, and answers
// questions about areas, cels and texture coordinates. An image either has a texture of its own or
// is a part of another image, using that owner's texture and alpha map through an offset, so the
// owner has to outlive its parts. MakeTexture uploads the pixels and scans them in the same call,
// because they are not kept. MakeTexture and AttachTexture put back the texture binding they
// found.
bool GetGLPixelFormat(PixelFormat format, unsigned* glFormat, unsigned* glType)
{
    switch (format)
    {
    case PixelFormat_RGBA8888:
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_BYTE;
        return true;
    case PixelFormat_RGBA4444:
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_SHORT_4_4_4_4;
        return true;
    case PixelFormat_RGBA5551:
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_SHORT_5_5_5_1;
        return true;
    case PixelFormat_RGB565:
        *glFormat = GL_RGB;
        *glType = GL_UNSIGNED_SHORT_5_6_5;
        return true;
    default:
        // The outputs stay as they were, and MakeTexture then gives its texture no storage.
        return false;
    }
}

// Takes over the owner's texture name, limits and full size as they are now. x and y count from
// the corner of the texture: the owner's own offset is not added, so the owner should not be a
// part itself.
Image::Image(Image* owner, int x, int y, int w, int h)
    : mWidth(w), mHeight(h), mTexture(owner->mTexture), mMaxU(owner->mMaxU), mMaxV(owner->mMaxV),
      mTexOffsetX(x), mTexOffsetY(y), mPixelFormat(owner->mPixelFormat), mIsSubImage(true),
      mParentImage(owner), mFullWidth(owner->mFullWidth), mFullHeight(owner->mFullHeight),
      mLinearFilter(owner->mLinearFilter)
{
}

namespace
{

// The bytes of a band of rows that a worker fills at a time.
constexpr size_t kTextureBandBytes = 256 * 1024;

// Whether every pixel of a picture in the format is fully opaque; stops at the first that is not.
bool AllOpaque(PixelFormat format, const void* pixels, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    switch (format)
    {
    case PixelFormat_RGBA8888:
        for (size_t i = 0; i < count; ++i)
            if (bytes[i * 4 + 3] != 0xFF)
                return false;
        return true;
    case PixelFormat_RGBA4444:
    case PixelFormat_RGBA5551:
    {
        // Alpha is the low bits of each little-endian 16-bit pixel: 4 bits, or 1.
        const uint8_t mask = format == PixelFormat_RGBA4444 ? 0x0F : 0x01;
        // Only the first byte of each pixel is read, since the low bits are there.
        for (size_t i = 0; i < count; ++i)
            if ((bytes[i * 2] & mask) != mask)
                return false;
        return true;
    }
    case PixelFormat_RGB565:
        return true;
    default:
        return false;
    }
}


} // namespace

// Leaves the new texture bound for the caller to fill, so the caller has to save the old binding
// first.
unsigned NewTexture(GLDispatch& gl)
{
    unsigned texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter expects mipmaps; as none are made, the texture would count as
    // incomplete without this.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

Image::Image(PixelFormat format, int w, int h, void* pixels, TextureContext context)
    : mWidth(w), mHeight(h), mPixelFormat(format), mFullWidth(w), mFullHeight(h)
{
    // The shared context is guarded by GraphicsCritSect and takes the picture in one upload;
    // otherwise the upload runs without that lock, in bands.
    if (context == TextureContext::Shared)
    {
        AutoCrit lock(GraphicsCritSect);
        MakeTexture(pixels, false);
    }
    else
        MakeTexture(pixels, true);
}

void Image::MakeTexture(void* pixels, bool inBands)
{
    const PixelFormat format = mPixelFormat;
    const int w = mWidth;
    const int h = mHeight;
    GLDispatch& gl = GL();
    int texW = w;
    int texH = h;
    // Without this extension the sides are raised to powers of two of at least 16, and the picture
    // may fill only part of the texture.
    if (!IsGLExtensionSupported("GL_APPLE_texture_2D_limited_npot"))
    {
        texW = std::max(16, GetClosestPowerOf2Above(w));
        texH = std::max(16, GetClosestPowerOf2Above(h));
    }
    int previousTexture = 0;
    int previousAlignment = 4;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    // The rows are tightly packed. Three 16-bit pixels take 6 bytes, but at an alignment of 4 GL
    // would step 8 bytes per row and skew the picture.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    mTexture = NewTexture(gl);
    mOwnsTexture = true;
    mLinearFilter = true;
    unsigned glFormat = 0;
    unsigned glType = 0;
    const bool hasStorage = GetGLPixelFormat(format, &glFormat, &glType);
    if (texW == w && texH == h && !inBands)
    {
        if (hasStorage)
            gl.TexImage2D(GL_TEXTURE_2D, 0, int(glFormat), w, h, 0, glFormat, glType, pixels);
    }
    else if (hasStorage)
    {
        gl.TexImage2D(GL_TEXTURE_2D, 0, int(glFormat), texW, texH, 0, glFormat, glType, nullptr);
        if (!inBands || pixels == nullptr)
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, glFormat, glType, pixels);
        else
        {
            // A renderer that fills a texture under a lock that its drawing contexts share holds
            // it for one band at a time, not for the whole picture.
            const size_t rowBytes = size_t(std::max(w, 1)) * (format == PixelFormat_RGBA8888 ? 4 : 2);
            // A 1024 pixel RGBA8888 row has 4096 bytes, so a band is 64 rows, and a height of 100
            // goes as 64 and 36. The minimum of one row keeps the loop moving when a single row
            // exceeds the band size.
            const int rows = std::max(1, int(kTextureBandBytes / rowBytes));
            for (int y = 0; y < h; y += rows)
                gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, std::min(rows, h - y), glFormat, glType,
                                 static_cast<const uint8_t*>(pixels) + size_t(y) * rowBytes);
        }
    }
    // The share of the texture that the picture covers: 100 of 128 columns give 0.78125.
    // GetTexCoord scales by it.
    mMaxU = float(w) / float(texW);
    mMaxV = float(h) / float(texH);
    // CurrentTexture is not updated here, so the binding that was there before has to come back.
    gl.BindTexture(GL_TEXTURE_2D, unsigned(previousTexture));
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    mOpaque =
        hasStorage && pixels != nullptr && w > 0 && h > 0 && AllOpaque(format, pixels, size_t(w) * size_t(h));
    mAlphaBlocks.reset();
    // A fully opaque picture needs no map: IsAreaOpaque answers from mOpaque, and IsAreaClear is
    // false without a map.
    if (hasStorage && pixels != nullptr && w > 0 && h > 0 && !mOpaque)
        mAlphaBlocks = MapAlphaBlocks(format, pixels, w, h);
}

// Sums up the alpha in blocks of 2 by 2 pixels, with one bit per block in mClear and one in
// mOpaque. A block of mixed or partial alpha has neither bit set.
std::unique_ptr<Image::AlphaBlocks> Image::MapAlphaBlocks(PixelFormat format, const void* pixels, int w,
                                                          int h)
{
    const size_t bytesPerPixel = format == PixelFormat_RGBA8888 ? 4 : 2;
    if (format != PixelFormat_RGBA8888 && format != PixelFormat_RGBA4444 && format != PixelFormat_RGBA5551)
        return nullptr;
    // The alpha of a pixel and its fully opaque value: 16-bit pixels are little-endian words
    // with alpha in the low bits.
    const unsigned full = format == PixelFormat_RGBA8888   ? 0xFF
                          : format == PixelFormat_RGBA4444 ? 0x0F
                                                           : 0x01;
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    const auto alpha = [&](int x, int y)
    {
        const uint8_t* p = bytes + (size_t(y) * size_t(w) + size_t(x)) * bytesPerPixel;
        return bytesPerPixel == 4 ? unsigned(p[3]) : unsigned(p[0]) & full;
    };
    auto map = std::make_unique<AlphaBlocks>();
    // Odd sizes round up: 5 pixels make 3 columns, and 65 columns need 2 words.
    map->mColumns = (w + 1) / 2;
    map->mRows = (h + 1) / 2;
    map->mWordsPerRow = (map->mColumns + 63) / 64;
    map->mClear.assign(size_t(map->mWordsPerRow) * size_t(map->mRows), 0);
    map->mOpaque.assign(map->mClear.size(), 0);
    for (int by = 0; by < map->mRows; ++by)
    {
        const int y0 = 2 * by;
        // The last row of an odd height is paired with itself.
        const int y1 = std::min(y0 + 1, h - 1);
        uint64_t* clear = &map->mClear[size_t(by) * size_t(map->mWordsPerRow)];
        uint64_t* opaque = &map->mOpaque[size_t(by) * size_t(map->mWordsPerRow)];
        int bx = 0;
        if (bytesPerPixel == 4)
        {
            // Two pixels of a row at a time: their alpha bytes are the top bytes of each half.
            constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
            const uint8_t* row0 = bytes + size_t(y0) * size_t(w) * 4;
            const uint8_t* row1 = bytes + size_t(y1) * size_t(w) * 4;
            // Takes complete blocks only. bx carries on into the loop below, which handles an odd
            // last column, or the entire row for 16-bit formats.
            for (; bx < w / 2; ++bx)
            {
                uint64_t top = 0;
                uint64_t bottom = 0;
                // Copied rather than read through a 64-bit pointer, as the pixels need not be
                // aligned to 8 bytes.
                std::memcpy(&top, row0 + size_t(bx) * 8, 8);
                std::memcpy(&bottom, row1 + size_t(bx) * 8, 8);
                const uint64_t bit = uint64_t(1) << (bx & 63);
                // The OR is zero only when all four alphas are 0; the AND keeps the full mask only
                // when all four are 255.
                if (((top | bottom) & kAlphas) == 0)
                    clear[bx >> 6] |= bit;
                else if ((top & bottom & kAlphas) == kAlphas)
                    opaque[bx >> 6] |= bit;
            }
        }
        for (; bx < map->mColumns; ++bx)
        {
            // A block cut by the picture's edge is judged by the pixels it holds.
            const int x0 = 2 * bx;
            const int x1 = std::min(x0 + 1, w - 1);
            const unsigned a[4] = {alpha(x0, y0), alpha(x1, y0), alpha(x0, y1), alpha(x1, y1)};
            const uint64_t bit = uint64_t(1) << (bx & 63);
            if ((a[0] | a[1] | a[2] | a[3]) == 0)
                clear[bx >> 6] |= bit;
            else if ((a[0] & a[1] & a[2] & a[3]) == full)
                opaque[bx >> 6] |= bit;
        }
    }
    return map;
}

// True is certain, while false may only mean not known, because blocks are tested whole. An area
// at x = 3 with width 2 touches blocks 1 and 2 and so depends on pixels 2 to 5. A missing map and
// an empty or outlying area give false.
bool Image::AllBlocks(const TRect<int>& src, const std::vector<uint64_t> AlphaBlocks::*bits) const
{
    const Image* owner = mParentImage != nullptr ? mParentImage : this;
    const AlphaBlocks* map = owner->mAlphaBlocks.get();
    if (map == nullptr || src.mWidth <= 0 || src.mHeight <= 0 || src.mX < 0 || src.mY < 0 ||
        src.mX + src.mWidth > mWidth || src.mY + src.mHeight > mHeight)
        return false;
    // Every block that holds a pixel of the area, in the owner's texture.
    const int x = mTexOffsetX + src.mX;
    const int y = mTexOffsetY + src.mY;
    const int firstColumn = x / 2;
    const int lastColumn = (x + src.mWidth - 1) / 2;
    const int firstRow = y / 2;
    const int lastRow = (y + src.mHeight - 1) / 2;
    if (lastColumn >= map->mColumns || lastRow >= map->mRows)
        return false;
    const std::vector<uint64_t>& words = map->*bits;
    for (int row = firstRow; row <= lastRow; ++row)
    {
        const uint64_t* line = &words[size_t(row) * size_t(map->mWordsPerRow)];
        for (int column = firstColumn; column <= lastColumn;)
        {
            // Goes one 64-bit word at a time: columns 60 to 70 are tested as 60 to 63 with 4 bits,
            // then 64 to 70 with 7. A full word gets its mask directly, since a shift by 64 is
            // undefined.
            const int end = std::min(lastColumn + 1, (column & ~63) + 64);
            const int count = end - column;
            const uint64_t mask = (count == 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1))
                                  << (column & 63);
            if ((line[column >> 6] & mask) != mask)
                return false;
            column = end;
        }
    }
    return true;
}

bool Image::IsAreaClear(const TRect<int>& src) const
{
    return AllBlocks(src, &AlphaBlocks::mClear);
}

bool Image::IsAreaOpaque(const TRect<int>& src) const
{
    const Image* owner = mParentImage != nullptr ? mParentImage : this;
    // An opaque owner has no map, so its flag answers for an area of positive size.
    if (owner->mOpaque)
        return src.mWidth > 0 && src.mHeight > 0;
    return AllBlocks(src, &AlphaBlocks::mOpaque);
}

// Takes no lock and does not flush the batch, unlike the destructor. Clearing mOwnsTexture keeps
// the name from being deleted a second time.
void Image::DropTexture()
{
    if (mOwnsTexture)
        GL().DeleteTextures(1, &mTexture);
    mOwnsTexture = false;
    mTexture = 0;
}

// attach runs while the new texture is bound and has to fill that binding. If it fails, the image
// ends up with texture 0 and owns nothing. The old name is overwritten, so a texture that is still
// owned has to be dropped beforehand.
bool Image::AttachTexture(bool (*attach)(void* storage), void* storage)
{
    GLDispatch& gl = GL();
    int previousTexture = 0;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    unsigned texture = NewTexture(gl);
    const bool attached = attach(storage);
    if (!attached)
    {
        gl.DeleteTextures(1, &texture);
        texture = 0;
    }
    gl.BindTexture(GL_TEXTURE_2D, unsigned(previousTexture));
    mTexture = texture;
    mOwnsTexture = attached;
    mLinearFilter = true;
    return attached;
}

Image::~Image()
{
    if (mOwnsTexture)
    {
        AutoCrit lock(GraphicsCritSect);
        // Vertices waiting for this texture are drawn before it goes, and the batch forgets it
        // was bound: GL unbinds a deleted texture and may hand its name to the next one.
        if (!NoTextureBound && CurrentTexture == mTexture)
        {
            FlushGraphics();
            GL().DeleteTextures(1, &mTexture);
            GL().BindTexture(GL_TEXTURE_2D, 0);
            NoTextureBound = true;
        }
        else
            GL().DeleteTextures(1, &mTexture);
    }
    // The constructor for parts does not copy the owner's pointer, as both images would then
    // delete it.
    delete mAnimInfo;
}

// Cels are numbered row by row: with 4 columns, cel 6 is column 2 of row 1. mNumCols must not be
// 0.
TRect<int> Image::GetCelRect(int cel) const
{
    const int cw = GetCelWidth();
    const int ch = GetCelHeight();
    return TRect<int>(cw * (cel % mNumCols), ch * (cel / mNumCols), cw, ch);
}

TRect<int> Image::GetCelRect(int col, int row) const
{
    const int cw = GetCelWidth();
    const int ch = GetCelHeight();
    return TRect<int>(cw * col, ch * row, cw, ch);
}

// Turns a pixel of this image into its share of the full picture, then scales that to the covered
// part of the texture. With offset 64, x = 36, full width 200 and mMaxU 0.78125, u is 100 / 200 *
// 0.78125 = 0.390625. x may equal mWidth, which gives the far edge.
void Image::GetTexCoord(int x, int y, float* u, float* v) const
{
    *u = float(x + mTexOffsetX) / float(mFullWidth) * mMaxU;
    *v = float(y + mTexOffsetY) / float(mFullHeight) * mMaxV;
}

// fx and fy are fractions of the image's size, cut down to whole pixels: 0.33 of a width of 50
// gives 16.
void Image::GetTexCoordF(float fx, float fy, float* u, float* v) const
{
    GetTexCoord(static_cast<int>(fx * float(mWidth)), static_cast<int>(fy * float(mHeight)), u, v);
}

} // namespace Veze
