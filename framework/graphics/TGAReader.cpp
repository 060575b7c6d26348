// Reads uncompressed 32-bit TGA files stored top row first with 8 alpha bits.
#include "framework/graphics/ImageLib.h"

#include <memory>

namespace Veze::ImageLib
{

namespace
{

constexpr int kHeaderSize = 18;
constexpr int kPixelDepth = 32;
// 8 alpha bits, top row stored first.
constexpr int kTopFirstWithAlpha = 0x28;

int Little16(const unsigned char* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

} // namespace

Image* ReadTGAImage(std::FILE* file)
{
    unsigned char header[kHeaderSize];
    if (std::fread(header, 1, kHeaderSize, file) != size_t(kHeaderSize))
        return nullptr;
    // ID length, colour-map type and fields, image type and offsets are not used.
    const int width = Little16(header + 12);
    const int height = Little16(header + 14);
    const int pixelDepth = header[16];
    const int descriptor = header[17];
    if (pixelDepth != kPixelDepth || descriptor != kTopFirstWithAlpha)
        return nullptr;
    if (width == 0 || height == 0)
        return nullptr;
    const uint64_t left = BytesLeftInFile(file);
    if (!CheckPictureSize("TGA file", uint64_t(width), uint64_t(height),
                          left == kUnboundedPixels ? left : left / 4))
        return nullptr;

    auto image = std::make_unique<Image>();
    image->mWidth = width;
    image->mHeight = height;
    // A file shorter than its header promises leaves the missing pixels transparent black, so
    // the count read needs no check.
    image->mBits.assign(size_t(width) * size_t(height), 0);
    static_cast<void>(std::fread(image->GetBits(), 4, image->mBits.size(), file));
    return image.release();
}

} // namespace Veze::ImageLib
