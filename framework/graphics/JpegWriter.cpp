// Encodes JPEG into memory through libjpeg; a library error ends the encoding with no bytes.
#include "framework/graphics/JpegWriter.h"

#include "framework/graphics/JpegErrors.h"

#include <cstdlib>
#include <memory>

namespace Veze
{

std::vector<uint8_t> EncodeJPEG(int width, int height, const std::vector<uint8_t>& rgb, int quality)
{
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
        return {};
    jpeg_compress_struct jpeg;
    JpegErrorManager error;
    jpeg.err = jpeg_std_error(&error.mPublic);
    error.mPublic.error_exit = JpegErrorExit;
    // The library's memory destination: a buffer it grows, known only once the encoding ends.
    // Encoding pixels already in memory fails only when memory runs out.
    struct Destination
    {
        unsigned char* mBuffer = nullptr;
        unsigned long mSize = 0;
    };
    const auto destination = std::make_unique<Destination>();
    if (setjmp(error.mJump))
    {
        jpeg_destroy_compress(&jpeg);
        return {};
    }
    jpeg_create_compress(&jpeg);
    jpeg_mem_dest(&jpeg, &destination->mBuffer, &destination->mSize);
    jpeg.image_width = JDIMENSION(width);
    jpeg.image_height = JDIMENSION(height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height)
    {
        JSAMPROW rows[1] = {
            const_cast<JSAMPLE*>(rgb.data() + size_t(jpeg.next_scanline) * size_t(width) * 3)};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    std::vector<uint8_t> bytes(destination->mBuffer, destination->mBuffer + destination->mSize);
    jpeg_destroy_compress(&jpeg);
    std::free(destination->mBuffer);
    return bytes;
}

} // namespace Veze
