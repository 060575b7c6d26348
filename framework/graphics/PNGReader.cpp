// Reads PNG files through libpng into 8-bit RGBA pixels: palettes, low-bit and grey images are
// expanded, a transparency chunk becomes alpha, a missing alpha is filled with 0xFF, 16-bit
// channels are reduced to 8 bits and interlaced files are read pass by pass.
#include "framework/graphics/ImageLib.h"

#include <png.h>

#include <csetjmp>
#include <memory>

namespace Veze::ImageLib
{

namespace
{

// Sets up the transformations to RGBA 8888; false when the header is outside what is read.
// FILEBYTES bound the compressed data, which must be able to fill the picture.
bool SetUpTransforms(png_structp png, png_infop info, uint64_t fileBytes, png_uint_32* width,
                     png_uint_32* height, int* passes)
{
    int bitDepth = 0;
    int colorType = 0;
    int interlaceType = 0;
    png_get_IHDR(png, info, width, height, &bitDepth, &colorType, &interlaceType, nullptr, nullptr);
    if (*width == 0 || *height == 0)
        return false;
    const uint64_t bitsPerPixel = uint64_t(bitDepth) * png_get_channels(png, info);
    if (!CheckPictureSize("PNG file", *width, *height, DeflateFillablePixels(fileBytes, bitsPerPixel)))
        return false;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(*width) * 4;
}

} // namespace

Image* ReadPNGImage(std::FILE* file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // Written after setjmp and read after a jump back, hence volatile.
    Image* volatile image = nullptr;
    if (setjmp(png_jmpbuf(png)))
    {
        delete image;
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    const uint64_t fileBytes = BytesLeftInFile(file);
    png_init_io(png, file);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
    if (!SetUpTransforms(png, info, fileBytes, &width, &height, &passes))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    image = new Image;
    image->mWidth = int(width);
    image->mHeight = int(height);
    image->mBits.assign(size_t(width) * height, 0);
    for (int pass = 0; pass < passes; ++pass)
    {
        for (png_uint_32 y = 0; y < height; ++y)
        {
            png_bytep row = reinterpret_cast<png_bytep>(image->GetBits() + size_t(y) * width);
            png_read_rows(png, &row, nullptr, 1);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

} // namespace Veze::ImageLib
