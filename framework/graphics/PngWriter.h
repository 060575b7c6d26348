// The one PNG writer (libpng): the program's screenshots, the content tools' pictures and the
// readers' test files all go through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Veze
{

struct PngSpec
{
    int mWidth = 1;
    int mHeight = 1;
    int mColorType = 6; // libpng colour type (0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA)
    int mBitDepth = 8;
    bool mInterlaced = false;
    std::vector<uint8_t> mPalette;      // R, G, B triples
    std::vector<uint8_t> mTransparency; // alpha per palette entry
    std::vector<uint8_t> mPixels;       // rows of packed samples as libpng takes them, big-endian 16-bit
};
// Throws std::runtime_error when the file cannot be written.
void WritePNG(const std::string& path, const PngSpec& spec);

} // namespace Veze
