// Texture file reading, zlib inflation and pixel packing for the application's image loading.
#include "framework/app/ImageLoading.h"

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"

#include <zlib.h>

#include <memory>

namespace Veze
{
namespace
{

constexpr size_t kReadChunk = 4096;

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

bool ReadU16(FILE* file, uint16_t* value)
{
    uint8_t bytes[2];
    if (std::fread(bytes, 1, 2, file) != 2)
        return false;
    *value = uint16_t(bytes[0] | (bytes[1] << 8));
    return true;
}

// The extension of the last path component, from its last "." on; empty without one.
std::string GetExtension(const std::string& path)
{
    const std::string name = GetFileName(path, false);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

long GetFileSize(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

struct TextureHeader
{
    uint16_t mMagic = 0;
    uint16_t mWidth = 0;
    uint16_t mHeight = 0;
    uint16_t mFormat = 0;
};

// Stops at the first field that cannot be read, a wrong magic or a zero size.
bool ReadHeader(FILE* file, TextureHeader* header)
{
    if (!ReadU16(file, &header->mMagic) || header->mMagic != kTextureFileMagic)
        return false;
    if (!ReadU16(file, &header->mWidth) || header->mWidth == 0)
        return false;
    if (!ReadU16(file, &header->mHeight) || header->mHeight == 0)
        return false;
    return ReadU16(file, &header->mFormat);
}

// The picture size rule of every image reader, with the pixels that the body can fill.
bool WithinSizeLimit(const TextureHeader& header, uint64_t fillable)
{
    return ImageLib::CheckPictureSize("texture file", header.mWidth, header.mHeight, fillable);
}

bool ReadRawBody(FILE* file, const char* path, long fileSize, const TextureHeader& header,
                 TexturePixels* texture)
{
    const long expected =
        long(GetBytesPerPixel(PixelFormat(header.mFormat))) * header.mHeight * header.mWidth;
    if (!WithinSizeLimit(header, ImageLib::kUnboundedPixels) || fileSize - kTextureHeaderSize != expected)
    {
        std::printf("LoadTexImage - invalid file %s\n", path);
        return false;
    }
    texture->mPixels.resize(size_t(expected));
    return std::fread(texture->mPixels.data(), 1, texture->mPixels.size(), file) == texture->mPixels.size();
}

bool ReadCompressedBody(FILE* file, long fileSize, const TextureHeader& header, TexturePixels* texture)
{
    const int bytesPerPixel = GetBytesPerPixel(PixelFormat(header.mFormat));
    if (bytesPerPixel < 0 ||
        !WithinSizeLimit(header, ImageLib::DeflateFillablePixels(uint64_t(fileSize - kTextureHeaderSize),
                                                                 uint64_t(bytesPerPixel) * 8)))
        return false;
    texture->mPixels.resize(size_t(bytesPerPixel) * header.mWidth * header.mHeight);
    return UncompressFileToBuffer(file, reinterpret_cast<char*>(texture->mPixels.data()),
                                  int(texture->mPixels.size())) == Z_OK;
}

DDImage* MakeImage(TexturePixels& texture)
{
    return new DDImage(texture.mFormat, texture.mWidth, texture.mHeight, texture.mPixels.data());
}

void PutU16(uint8_t* at, unsigned value)
{
    at[0] = uint8_t(value & 0xFF);
    at[1] = uint8_t(value >> 8);
}

} // namespace

int GetBytesPerPixel(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat_RGBA8888:
        return 4;
    case PixelFormat_RGBA4444:
    case PixelFormat_RGBA5551:
    case PixelFormat_RGB565:
        return 2;
    default:
        std::printf("Unsupported pixel format!\n");
        return -1;
    }
}

int UncompressFileToBuffer(FILE* file, char* out, int size)
{
    z_stream stream{};
    int status = inflateInit(&stream);
    if (status != Z_OK)
        return status;
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = uInt(size);
    unsigned char chunk[kReadChunk];
    status = Z_OK;
    while (status != Z_STREAM_END)
    {
        const size_t got = std::fread(chunk, 1, sizeof(chunk), file);
        if (std::ferror(file))
        {
            inflateEnd(&stream);
            return -1;
        }
        if (got == 0)
            break;
        stream.next_in = chunk;
        stream.avail_in = uInt(got);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_MEM_ERROR || status == Z_DATA_ERROR)
        {
            inflateEnd(&stream);
            return status;
        }
        if (status == Z_NEED_DICT)
        {
            inflateEnd(&stream);
            return Z_DATA_ERROR;
        }
        // No progress is possible: the output is full before the stream's end.
        if (status == Z_BUF_ERROR)
            break;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && stream.avail_out == 0 ? Z_OK : Z_DATA_ERROR;
}

bool LoadTexturePixels(const char* path, bool compressed, TexturePixels* texture)
{
    const char* kind = compressed ? ".txz" : ".tex";
    const std::string ext = GetExtension(path);
    if (!ext.empty())
    {
        const bool matches = compressed ? ext == kind : strcasecmp(ext.c_str(), kind) == 0;
        if (!matches)
            return false;
    }
    const std::string filePath = ext.empty() ? std::string(path) + kind : std::string(path);
    FilePtr file(std::fopen(filePath.c_str(), "rb"));
    if (!file)
        return false;
    const long size = GetFileSize(file.get());
    if (size <= kTextureHeaderSize)
        return false;
    TextureHeader header;
    if (!ReadHeader(file.get(), &header))
        return false;
    texture->mFormat = PixelFormat(header.mFormat);
    texture->mWidth = header.mWidth;
    texture->mHeight = header.mHeight;
    return compressed ? ReadCompressedBody(file.get(), size, header, texture)
                      : ReadRawBody(file.get(), path, size, header, texture);
}

DDImage* LoadTexImage(const char* path)
{
    TexturePixels texture;
    return LoadTexturePixels(path, false, &texture) ? MakeImage(texture) : nullptr;
}

DDImage* LoadCompressedTexImage(const char* path)
{
    TexturePixels texture;
    return LoadTexturePixels(path, true, &texture) ? MakeImage(texture) : nullptr;
}

bool PremultiplyAndPackPixels(uint32_t* pixels, size_t count, PixelFormat format)
{
    if (format == PixelFormat_Default)
        format = PixelFormat_RGBA8888;
    if (format < PixelFormat_RGBA8888 || format > PixelFormat_RGB565)
        return false;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (size_t i = 0; i < count; ++i)
    {
        uint8_t* pixel = bytes + i * 4;
        const unsigned a = pixel[3];
        const unsigned r = a * pixel[0] / 255;
        const unsigned g = a * pixel[1] / 255;
        const unsigned b = a * pixel[2] / 255;
        // Pixel i's 16-bit result lands at bytes 2i and 2i+1, which pixel i (or an earlier one)
        // has already given up, so packing from the front works in place.
        switch (format)
        {
        case PixelFormat_RGBA8888:
            pixel[0] = uint8_t(r);
            pixel[1] = uint8_t(g);
            pixel[2] = uint8_t(b);
            break;
        case PixelFormat_RGBA4444:
            PutU16(bytes + i * 2, (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | (a >> 4));
            break;
        case PixelFormat_RGBA5551:
            PutU16(bytes + i * 2, (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | (a >> 7));
            break;
        default:
            PutU16(bytes + i * 2, (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            break;
        }
    }
    return true;
}

DDImage* GetImageFromFile(const std::string& path, PixelFormat format)
{
    if (DDImage* image = LoadCompressedTexImage(path.c_str()))
        return image;
    if (DDImage* image = LoadTexImage(path.c_str()))
        return image;
    std::unique_ptr<ImageLib::Image> decoded(ImageLib::GetImage(path, true));
    if (!decoded)
        return nullptr;
    if (format == PixelFormat_Default)
        format = PixelFormat_RGBA8888;
    if (!PremultiplyAndPackPixels(decoded->GetBits(), decoded->mBits.size(), format))
    {
        std::printf("VezeAppBase::GetImage - unsupported pixel format for %s\n", path.c_str());
        return nullptr;
    }
    return new DDImage(format, decoded->mWidth, decoded->mHeight, decoded->GetBits());
}

} // namespace Veze
