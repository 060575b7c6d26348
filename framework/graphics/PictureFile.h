// A picture file as a load asks for it: what else the load takes besides the path decides the
// image it makes.
#pragma once

#include "framework/graphics/PixelFormat.h"

#include <cstdint>
#include <string>

namespace Veze
{

struct PictureFile
{
    std::string mPath;
    PixelFormat mFormat = PixelFormat_Default;
    // The colour (0x00BBGGRR) of a picture made from an alpha image alone, as
    // ImageLib::gAlphaComposeColor holds it during the load.
    uint32_t mAlphaColor = 0xFFFFFF;

    bool operator==(const PictureFile&) const = default;
};

} // namespace Veze
