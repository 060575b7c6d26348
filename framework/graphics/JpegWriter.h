// The one JPEG encoder (libjpeg): the photo picker's stored pictures and the tools' test files go
// through it.
#pragma once

#include <cstdint>
#include <vector>

namespace Veze
{

// A baseline JPEG file's bytes of a picture: rgb holds width x height pixels, three bytes each,
// row by row from the top; quality from 1 to 100. Empty when the picture cannot be encoded.
std::vector<uint8_t> EncodeJPEG(int width, int height, const std::vector<uint8_t>& rgb, int quality);

} // namespace Veze
