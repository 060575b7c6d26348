// Texture file reading, zlib inflation and pixel packing for the application's image loading.
#include "framework/app/ImageLoading.h"
#include "framework/util/Log.h"

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"

#include <libdeflate.h>
#include <sys/stat.h>
#include <zlib.h>

#include <memory>
#include <new>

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

struct DecompressorFree
{
    void operator()(libdeflate_decompressor* inflater) const { libdeflate_free_decompressor(inflater); }
};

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

// Where the pixels of a texture file go: a buffer of at least the asked size, or null.
class PixelStore
{
public:
    virtual uint8_t* Reserve(size_t bytes) = 0;

protected:
    ~PixelStore() = default;
};

// The caller's TexturePixels, sized to the picture.
class VectorStore final : public PixelStore
{
public:
    explicit VectorStore(std::vector<uint8_t>* pixels) : mPixels(pixels) {}
    uint8_t* Reserve(size_t bytes) override
    {
        mPixels->resize(bytes);
        return mPixels->data();
    }

private:
    std::vector<uint8_t>* mPixels;
};

// The pixels of texture files on their way into a GL texture, which copies them. Each thread keeps
// its own buffer between files (the loading thread's goes when it ends): a fresh buffer for every
// picture costs a page fault per 4 KB and a zero fill, which together cost about as much as the
// inflation itself. Its bytes are not cleared: every byte handed out is written before use.
class ScratchStore final : public PixelStore
{
public:
    uint8_t* Reserve(size_t bytes) override
    {
        if (bytes > mSize)
        {
            mData.reset();
            mData.reset(new (std::nothrow) uint8_t[bytes]);
            mSize = mData ? bytes : 0;
        }
        return mData.get();
    }
    uint8_t* Data() const { return mData.get(); }

private:
    std::unique_ptr<uint8_t[]> mData;
    size_t mSize = 0;
};

thread_local ScratchStore tScratch;

bool ReadRawBody(FILE* file, const char* path, long fileSize, const TextureHeader& header, PixelStore& store)
{
    const long expected =
        long(GetBytesPerPixel(PixelFormat(header.mFormat))) * header.mHeight * header.mWidth;
    if (!WithinSizeLimit(header, ImageLib::kUnboundedPixels) || fileSize - kTextureHeaderSize != expected)
    {
        LogFormat(LogLevel::Error, "app", "LoadTexImage - invalid file %s", path);
        return false;
    }
    uint8_t* out = store.Reserve(size_t(expected));
    return out != nullptr && std::fread(out, 1, size_t(expected), file) == size_t(expected);
}

bool ReadCompressedBody(FILE* file, long fileSize, const TextureHeader& header, PixelStore& store)
{
    const int bytesPerPixel = GetBytesPerPixel(PixelFormat(header.mFormat));
    if (bytesPerPixel < 0 ||
        !WithinSizeLimit(header, ImageLib::DeflateFillablePixels(uint64_t(fileSize - kTextureHeaderSize),
                                                                 uint64_t(bytesPerPixel) * 8)))
        return false;
    const size_t bytes = size_t(bytesPerPixel) * header.mWidth * header.mHeight;
    uint8_t* out = store.Reserve(bytes);
    return out != nullptr && UncompressFileToBuffer(file, reinterpret_cast<char*>(out), int(bytes)) == Z_OK;
}

// Reads a texture file by the extension rules of LoadTexturePixels into the store; the header's
// fields go to texture, whose pixels are left alone.
bool ReadTextureFile(const char* path, bool compressed, TexturePixels* texture, PixelStore& store)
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
    return compressed ? ReadCompressedBody(file.get(), size, header, store)
                      : ReadRawBody(file.get(), path, size, header, store);
}

// A new image from a texture file, its pixels passing through the thread's scratch buffer.
DDImage* LoadTextureImage(const char* path, bool compressed)
{
    TexturePixels texture;
    if (!ReadTextureFile(path, compressed, &texture, tScratch))
        return nullptr;
    return new DDImage(texture.mFormat, texture.mWidth, texture.mHeight, tScratch.Data());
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
        LogFormat(LogLevel::Error, "app", "Unsupported pixel format!");
        return -1;
    }
}

// The rest of the file is read whole and inflated in one call: libdeflate inflates a buffer known
// to fit the picture two to three times as fast as zlib's streaming inflate, and checks the same
// zlib header and Adler-32 sum.
int UncompressFileToBuffer(FILE* file, char* out, int size)
{
    if (size < 0)
        return Z_DATA_ERROR;
    struct stat info = {};
    const long at = std::ftell(file);
    const size_t guess = at >= 0 && fstat(fileno(file), &info) == 0 && info.st_size > at
                             ? size_t(info.st_size - at)
                             : kReadChunk;
    // One byte over the expected size, so that the read that takes everything leaves room and
    // the next one finds the end. Kept by the thread, like the pixels.
    thread_local std::vector<unsigned char> compressed;
    compressed.resize(guess + 1);
    size_t used = 0;
    for (;;)
    {
        const size_t got = std::fread(compressed.data() + used, 1, compressed.size() - used, file);
        used += got;
        if (got == 0)
            break;
        if (used == compressed.size())
            compressed.resize(compressed.size() * 2);
    }
    if (std::ferror(file))
        return -1;
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater)
        return Z_MEM_ERROR;
    // No size out: anything but exactly size bytes is an error (a stream that ends early or does
    // not fit), as is a damaged stream or one that needs a dictionary.
    return libdeflate_zlib_decompress(inflater.get(), compressed.data(), used, out, size_t(size), nullptr) ==
                   LIBDEFLATE_SUCCESS
               ? Z_OK
               : Z_DATA_ERROR;
}

bool LoadTexturePixels(const char* path, bool compressed, TexturePixels* texture)
{
    VectorStore store(&texture->mPixels);
    return ReadTextureFile(path, compressed, texture, store);
}

DDImage* LoadTexImage(const char* path)
{
    return LoadTextureImage(path, false);
}

DDImage* LoadCompressedTexImage(const char* path)
{
    return LoadTextureImage(path, true);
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

namespace
{

// The image of decoded pixels, premultiplied and packed in place.
DDImage* ImageFromPixels(const std::string& path, uint32_t* pixels, size_t count, int width, int height,
                         PixelFormat format)
{
    if (format == PixelFormat_Default)
        format = PixelFormat_RGBA8888;
    if (!PremultiplyAndPackPixels(pixels, count, format))
    {
        LogFormat(LogLevel::Error, "app", "VezeAppBase::GetImage - unsupported pixel format for %s",
                  path.c_str());
        return nullptr;
    }
    return new DDImage(format, width, height, pixels);
}

} // namespace

DDImage* GetImageFromFile(const std::string& path, PixelFormat format)
{
    if (DDImage* image = LoadCompressedTexImage(path.c_str()))
        return image;
    if (DDImage* image = LoadTexImage(path.c_str()))
        return image;
    std::unique_ptr<ImageLib::Image> decoded(ImageLib::GetImage(path, true));
    if (!decoded)
        return nullptr;
    return ImageFromPixels(path, decoded->GetBits(), decoded->mBits.size(), decoded->mWidth, decoded->mHeight,
                           format);
}

DDImage* GetImageFromPicture(const std::string& path, PixelFormat format, const ImageLib::Image& decoded)
{
    if (DDImage* image = LoadCompressedTexImage(path.c_str()))
        return image;
    if (DDImage* image = LoadTexImage(path.c_str()))
        return image;
    std::vector<uint32_t> pixels(decoded.mBits);
    return ImageFromPixels(path, pixels.data(), pixels.size(), decoded.mWidth, decoded.mHeight, format);
}

} // namespace Veze
