// Feeds arbitrary bytes to the JPEG reader.
#include "framework/graphics/ImageLib.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// Opens the input as an in-memory stream for ReadJPEGImage, so no scratch file is needed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Mode "rb" never writes through the cast pointer.
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    std::unique_ptr<Veze::ImageLib::Image> image(Veze::ImageLib::ReadJPEGImage(file));
    std::fclose(file);
    return 0;
}
