// Small image files of every kind the readers take, for the reader tests and the fuzzing seeds:
// PNG (framework/graphics/PngWriter.h) and JPEG through their libraries, GIF and TGA byte by byte.
#pragma once

#include "framework/graphics/PngWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veze
{

// A baseline JPEG of one flat colour.
void WriteJPEG(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b);
// A baseline JPEG of a picture: rgb holds width x height pixels, three bytes each, row by row.
void WriteJPEG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, int quality);

struct GifSpec
{
    int mWidth = 1;
    int mHeight = 1;
    std::vector<uint32_t> mColors; // 0x00BBGGRR; becomes the global table (padded to 2^n)
    bool mLocalTable = false;
    bool mInterlaced = false;
    int mTransparent = -1; // index named by a graphic control extension
    int mMinCodeSize = 2;
    std::vector<uint8_t> mIndices; // in stored order (interlaced files in pass order)
    bool mWithExtensions = false;  // adds a comment and an application extension first
};
// A GIF whose pixel indices are LZW-coded as an encoder would; indices are written as given.
std::string GifBytes(const GifSpec& spec);
// The LZW code stream alone (minimum code size byte, sub-blocks, terminator).
std::string LzwStream(int minCodeSize, const std::vector<uint8_t>& indices);

// An uncompressed TGA: pixel bytes written as given (4 a pixel), header fields as given.
std::string TgaBytes(int width, int height, int pixelDepth, int descriptor,
                     const std::vector<uint8_t>& pixelBytes);

} // namespace Veze
