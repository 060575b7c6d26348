// Writes the framework's texture files: an 8-byte header (magic 0x0A75, width, height, pixel
// format, little-endian) and the pixels as stored, raw (".tex") or as one zlib stream (".txz").
#pragma once

#include "framework/app/ImageLoading.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veze
{

// Premultiplies RGBA 8888 pixels (bytes red, green, blue, alpha) and packs them into the format,
// as the image loading does for image files. Empty for a format with no packing.
TexturePixels PackTexture(const std::vector<uint32_t>& rgba, int width, int height, PixelFormat format);

// The bytes of a texture file; compressed gives the ".txz" form. Empty when the sizes do not fit
// the header or the pixels do not match them.
std::vector<uint8_t> EncodeTextureFile(const TexturePixels& texture, bool compressed);
// False when the texture cannot be encoded or the file cannot be written.
bool WriteTextureFile(const std::string& path, const TexturePixels& texture, bool compressed);

} // namespace Veze
