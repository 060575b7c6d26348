// The image file readers as the image loading of the application object uses them: a decoded
// picture of 32-bit pixels (bytes red, green, blue, alpha) and the reader that picks a file by
// its extension. Only PNG files are read so far.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Veze::ImageLib
{

// Pictures wider or taller than this are refused before any pixel buffer is allocated.
constexpr int kMaxImageSide = 8192;

class Image
{
public:
    virtual ~Image() = default;

    // width x height pixels, row by row, each the bytes red, green, blue, alpha.
    uint32_t* GetBits() { return mBits.data(); }

    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mBits;
};

// The colour (0x00RRGGBB) given to pictures that carry only an alpha mask.
extern uint32_t gAlphaComposeColor;

// A new picture read from the file, chosen by the path's extension (without one, each known
// extension in turn). Separate alpha-mask files are not read yet, so the flag has no effect.
// Null when no file could be read.
Image* GetImage(const std::string& path, bool withAlphaMask);

} // namespace Veze::ImageLib
