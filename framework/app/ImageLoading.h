// Image loading of the application object: the framework's texture files (".tex" raw, ".txz"
// zlib-compressed: an 8-byte header of magic 0x0A75, width, height and pixel format, then the
// pixels as uploaded) and ordinary image files, premultiplied by alpha and packed into the
// requested pixel format. Nothing here keeps state, so the loading thread and the main thread may
// load at the same time.
#pragma once

#include "framework/graphics/PixelFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Veze
{

class DDImage;
namespace ImageLib
{
class Image;
}

constexpr uint16_t kTextureFileMagic = 0x0A75;
constexpr int kTextureHeaderSize = 8;
// Texture files are held to the size rule of every image reader (ImageLib::CheckPictureSize):
// a picture too large, or larger than the file's body can fill, is refused before its pixels
// are allocated.

// The pixels of a texture file as stored.
struct TexturePixels
{
    PixelFormat mFormat = PixelFormat_Default;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};

// 4 for RGBA 8888; 2 for the three 16-bit formats; any other code prints
// "Unsupported pixel format!" and gives -1.
int GetBytesPerPixel(PixelFormat format);

// Inflates the rest of the file into out (size bytes). 0 when the zlib stream ended exactly there;
// -1 on a read error; otherwise a negative zlib status (-3 for a stream that is damaged, needs a
// dictionary, ends early or does not fit).
int UncompressFileToBuffer(FILE* file, char* out, int size);

// Reads a ".tex" file (compressed false) or a ".txz" file (compressed true) by the extension
// rules of the loaders below, without making an image. False when the path is not of that kind or
// the file is missing or invalid.
bool LoadTexturePixels(const char* path, bool compressed, TexturePixels* texture);

// A new image from a ".tex" file: the path ends in ".tex" in any letter case, or has no extension
// and gets ".tex" appended. Null otherwise; a file whose body does not match its header prints
// "LoadTexImage - invalid file %s".
DDImage* LoadTexImage(const char* path);
// The same for ".txz" (the extension compared exactly); a body that does not inflate to exactly
// the header's pixels gives no image.
DDImage* LoadCompressedTexImage(const char* path);

// Premultiplies the 32-bit pixels (bytes red, green, blue, alpha) by their alpha and packs them in
// place into the format (0 counts as RGBA 8888): the 16-bit results, little-endian, fill the front
// of the buffer. False for a format that has no packing.
bool PremultiplyAndPackPixels(uint32_t* pixels, size_t count, PixelFormat format);

// The application object's image loading: a texture file in its own format (".txz", then ".tex"),
// else an image file converted to the requested format. A new image owned by the caller, or null.
DDImage* GetImageFromFile(const std::string& path, PixelFormat format);
// GetImageFromFile for a picture the caller has already decoded from this path (ImageLib::GetImage with
// its alpha mask): a texture file of the path still comes first, else the picture's pixels are
// converted instead of being read and decoded a second time.
DDImage* GetImageFromPicture(const std::string& path, PixelFormat format, const ImageLib::Image& decoded);

} // namespace Veze
