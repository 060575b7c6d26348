// PNG files through libpng.
#include "framework/graphics/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

namespace Veze
{

// Writes a PngSpec to a file with libpng in one pass: open, set up the header, add the optional
// palette and transparency, then write all rows and the end chunk. libpng reports errors by
// jumping back to the setjmp point, where the structs and the file are released before the
// exception is thrown.
void WritePNG(const std::string& path, const PngSpec& spec)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("libpng failed writing " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(spec.mWidth), png_uint_32(spec.mHeight), spec.mBitDepth,
                 spec.mColorType, spec.mInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Only whole triples count: 7 palette bytes give 2 entries and the last byte is dropped.
    for (size_t i = 0; i + 2 < spec.mPalette.size(); i += 3)
        palette.push_back({spec.mPalette[i], spec.mPalette[i + 1], spec.mPalette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!spec.mTransparency.empty())
        png_set_tRNS(png, info, spec.mTransparency.data(), int(spec.mTransparency.size()), nullptr);
    png_write_info(png, info);
    // The row stride comes from the data, not from the format: 16 bytes over 2 rows give 8 bytes a
    // row.
    const size_t rowBytes = spec.mPixels.size() / size_t(spec.mHeight);
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.mHeight; ++y)
        rows.push_back(const_cast<png_bytep>(spec.mPixels.data() + size_t(y) * rowBytes));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

} // namespace Veze
