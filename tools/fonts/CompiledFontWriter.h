// Writes font data as a compiled font file (".dat"): the binary image of the finished layers
// that the framework loads without parsing.
#pragma once

#include <string>

namespace Veze
{

class FontData;

// Writes every layer of data; a layer's mImagePath is stored as its image name, which the reader
// resolves against the resource folder. Tables are written sorted. Strings longer than 255 bytes
// and more than 65535 characters, pairs, tags or 32767 layers cannot be stored: the result is then
// false and no file is left. The file is written beside the path and renamed into place.
bool WriteCompiledFont(const FontData& data, const std::string& path);

} // namespace Veze
