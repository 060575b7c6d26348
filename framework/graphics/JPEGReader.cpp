// Reads JPEG files through libjpeg into RGBA pixels with alpha 0xFF.
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/JpegErrors.h"

namespace Veze::ImageLib
{

namespace
{

// At most how many pixels FILEBYTES of JPEG data fill. With Huffman coding every 8 x 8 block
// of the first component takes one bit at least; arithmetic coding has no such floor.
uint64_t FillablePixels(const jpeg_decompress_struct& jpeg, uint64_t fileBytes)
{
    if (jpeg.arith_code || fileBytes == kUnboundedPixels)
        return kUnboundedPixels;
    return fileBytes * 8 * 64;
}

} // namespace

Image* ReadJPEGImage(std::FILE* file)
{
    jpeg_decompress_struct jpeg;
    JpegErrorManager error;
    jpeg.err = jpeg_std_error(&error.mPublic);
    error.mPublic.error_exit = JpegErrorExit;
    // Written after setjmp and read after a jump back, hence volatile.
    Image* volatile image = nullptr;
    if (setjmp(error.mJump))
    {
        delete image;
        jpeg_destroy_decompress(&jpeg);
        return nullptr;
    }
    const uint64_t fileBytes = BytesLeftInFile(file);
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, file);
    jpeg_read_header(&jpeg, TRUE);
    if (!CheckPictureSize("JPEG file", jpeg.image_width, jpeg.image_height, FillablePixels(jpeg, fileBytes)))
    {
        jpeg_destroy_decompress(&jpeg);
        return nullptr;
    }
    jpeg.out_color_space = JCS_RGB;
    jpeg_start_decompress(&jpeg);
    if (jpeg.output_components != 3 || jpeg.output_width == 0 || jpeg.output_height == 0)
    {
        jpeg_destroy_decompress(&jpeg);
        return nullptr;
    }
    const JDIMENSION width = jpeg.output_width;
    JSAMPARRAY row = (*jpeg.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&jpeg), JPOOL_IMAGE,
                                               width * JDIMENSION(jpeg.output_components), 1);
    image = new Image;
    image->mWidth = int(width);
    image->mHeight = int(jpeg.output_height);
    image->mBits.assign(size_t(width) * jpeg.output_height, 0);
    while (jpeg.output_scanline < jpeg.output_height)
    {
        uint32_t* out = image->GetBits() + size_t(jpeg.output_scanline) * width;
        if (jpeg_read_scanlines(&jpeg, row, 1) != 1)
            break;
        const JSAMPLE* in = row[0];
        for (JDIMENSION x = 0; x < width; ++x, in += 3)
            out[x] = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | 0xFF000000u;
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    return image;
}

} // namespace Veze::ImageLib
