// Texture file writing.
#include "tools/resources/TextureFileWriter.h"

#include <zlib.h>

#include <cstdio>

namespace Veze
{
namespace
{

void PutU16(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

int BytesPerPixel(PixelFormat format)
{
    return format == PixelFormat_RGBA8888 ? 4 : 2;
}

} // namespace

TexturePixels PackTexture(const std::vector<uint32_t>& rgba, int width, int height, PixelFormat format)
{
    TexturePixels texture;
    // Settled before packing, so that mFormat names the real layout of the pixels.
    if (format == PixelFormat_Default)
        format = PixelFormat_RGBA8888;
    // Packing rewrites the buffer in place, so it works on a copy and the caller's pixels stay as
    // they are.
    std::vector<uint32_t> pixels = rgba;
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * height ||
        !PremultiplyAndPackPixels(pixels.data(), pixels.size(), format))
        return texture;
    texture.mFormat = format;
    texture.mWidth = width;
    texture.mHeight = height;
    // The packed pixels lie at the front of the buffer. For 4 x 2 pixels in a two-byte format, the
    // first 16 of its 32 bytes are taken.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    texture.mPixels.assign(bytes, bytes + pixels.size() * size_t(BytesPerPixel(format)));
    return texture;
}

std::vector<uint8_t> EncodeTextureFile(const TexturePixels& texture, bool compressed)
{
    std::vector<uint8_t> out;
    // The header holds each side in 16 bits, hence the limit of 65535. The pixel bytes must match
    // exactly, as the file stores no length for them.
    if (texture.mWidth <= 0 || texture.mWidth > 0xFFFF || texture.mHeight <= 0 || texture.mHeight > 0xFFFF ||
        texture.mFormat < PixelFormat_RGBA8888 || texture.mFormat > PixelFormat_RGB565 ||
        texture.mPixels.size() !=
            size_t(texture.mWidth) * texture.mHeight * size_t(BytesPerPixel(texture.mFormat)))
        return out;
    PutU16(out, kTextureFileMagic);
    PutU16(out, unsigned(texture.mWidth));
    PutU16(out, unsigned(texture.mHeight));
    PutU16(out, unsigned(texture.mFormat));
    if (!compressed)
    {
        out.insert(out.end(), texture.mPixels.begin(), texture.mPixels.end());
        return out;
    }
    // compressBound gives the worst case, so the body is large enough at first. compress2 then
    // sets size to the length really used, and only that much is appended.
    uLongf size = compressBound(uLong(texture.mPixels.size()));
    std::vector<uint8_t> body(size);
    // The header is already in out, so a failure returns a new empty vector, which callers take as
    // the sign of refusal.
    if (compress2(body.data(), &size, texture.mPixels.data(), uLong(texture.mPixels.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.insert(out.end(), body.begin(), body.begin() + long(size));
    return out;
}

bool WriteTextureFile(const std::string& path, const TexturePixels& texture, bool compressed)
{
    const std::vector<uint8_t> bytes = EncodeTextureFile(texture, compressed);
    // Tested before opening, so a refused texture does not empty an existing file.
    if (bytes.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace Veze
