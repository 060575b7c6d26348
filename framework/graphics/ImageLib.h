// The image file readers: PNG and JPEG through libpng and libjpeg, GIF and uncompressed TGA by
// our own code, each turning a file into 32-bit pixels in main memory (bytes red, green, blue,
// alpha; not premultiplied), and the reader that picks a file by its extension and can merge a
// separate grey alpha image into the result.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Veze::ImageLib
{

// Pictures wider or taller than this are refused before any pixel buffer is allocated.
constexpr int kMaxImageSide = 8192;
// Nor may a picture's pixels (width x height x 4 bytes) take more than this.
constexpr uint64_t kMaxPixelBytes = uint64_t{64} << 20;
// A picture up to this size whose file is cut short is still read (its missing pixels stay
// cleared); above it, a header promising more pixels than the file's data can fill is refused.
constexpr uint64_t kShortFilePixelBytes = uint64_t{1} << 20;
// The pixels that a file's data can fill are not bounded.
constexpr uint64_t kUnboundedPixels = UINT64_MAX;

// Whether a picture of WIDTH x HEIGHT whose data can fill at most FILLABLE pixels may be read.
// A refusal prints why, naming the KIND of file ("GIF", "texture file"...), on the error
// output; the readers ask this before allocating any pixel memory.
bool CheckPictureSize(const char* kind, uint64_t width, uint64_t height, uint64_t fillable);
// The bytes of FILE after its position (which it keeps); kUnboundedPixels when its size is not
// known.
uint64_t BytesLeftInFile(std::FILE* file);
// At most how many pixels COMPRESSED bytes of zlib data fill, one byte of BITSPERPIXEL bits a pixel
// at least (deflate expands a byte to at most 1032).
uint64_t DeflateFillablePixels(uint64_t compressed, uint64_t bitsPerPixel);

class Image
{
public:
    virtual ~Image() = default;

    // width x height pixels, row by row from the top, each the bytes red, green, blue, alpha.
    uint32_t* GetBits() { return mBits.data(); }

    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mBits;
};

// The colour (0x00BBGGRR in pixel order) given to pictures made from an alpha image alone, one
// for each thread. The resource loader sets it around one load and restores 0xFFFFFF afterwards.
extern thread_local uint32_t gAlphaComposeColor;

// A new picture read from the file, chosen by the path's extension (without one, each known
// extension in turn: ".tga", ".jpg", ".png", ".pnx", ".gif", ".jp2"). With withAlphaMask a grey
// image "_name" beside it (or "name_") gives the alpha. Null when nothing could be read; the
// caller owns the result.
Image* GetImage(const std::string& path, bool withAlphaMask);

// The single readers; each opens the file itself and closes it before returning.
Image* GetPNGImage(const std::string& path);
Image* GetJPEGImage(const std::string& path);
Image* GetGIFImage(const std::string& path);
// Only 32-bit pixels stored top row first with 8 alpha bits.
Image* GetTGAImage(const std::string& path);
// JPEG 2000 is recognised by name only: always null.
Image* GetJPEG2000Image(const std::string& path);

// The same readers over a file already open for reading (the caller closes it).
Image* ReadPNGImage(std::FILE* file);
Image* ReadJPEGImage(std::FILE* file);
Image* ReadGIFImage(std::FILE* file);
Image* ReadTGAImage(std::FILE* file);

} // namespace Veze::ImageLib
