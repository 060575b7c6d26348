// Texture files, zlib bodies, the extension rules of the loaders and the premultiplication and
// packing of decoded images.
#include "framework/app/ImageLoading.h"

#include "framework/graphics/MemoryImage.h"
#include "tests/support/TempDir.h"
#include "tools/resources/TextureFileWriter.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace Veze
{
namespace
{

using Test::TempDir;
using Test::WriteFile;

// Builds the 8 header bytes of a texture file: four 16-bit values with the low byte first, so the
// magic 0x0A75 is written as 75 0A. The values are not checked, which lets the tests write broken
// headers.
std::string Header(uint16_t magic, uint16_t width, uint16_t height, uint16_t format)
{
    std::string bytes;
    for (uint16_t v : {magic, width, height, format})
    {
        bytes.push_back(char(v & 0xFF));
        bytes.push_back(char(v >> 8));
    }
    return bytes;
}

// Compresses to a zlib stream. At first size holds the worst-case length from compressBound;
// compress overwrites it with the real length, to which the string is then cut, as unused zero
// bytes would otherwise follow the stream.
std::string Deflate(const std::string& data)
{
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
             uLong(data.size()));
    out.resize(size);
    return out;
}

// Fills a picture with a pattern in which each byte is 7 more than the last, modulo 256, so that
// lost or shifted bytes show up in a comparison. A 3 x 5 RGBA8888 picture takes 60 bytes, and one
// in a 16-bit format 30.
TexturePixels MakeTexture(PixelFormat format, int width, int height)
{
    TexturePixels texture;
    texture.mFormat = format;
    texture.mWidth = width;
    texture.mHeight = height;
    const size_t size = size_t(width) * height * (format == PixelFormat_RGBA8888 ? 4 : 2);
    for (size_t i = 0; i < size; ++i)
        texture.mPixels.push_back(uint8_t(i * 7));
    return texture;
}

// What one loader call gave: the image, owned here and null on refusal, and the text it printed to
// standard output.
struct Loaded
{
    std::unique_ptr<DDImage> image;
    std::string output;
};

// Takes ownership of the loader's raw pointer and captures standard output around the call. The
// capture ends before the result is returned, so calls can follow one another but not nest.
template <typename Loader> Loaded Load(Loader loader, const std::string& path)
{
    testing::internal::CaptureStdout();
    Loaded loaded;
    loaded.image.reset(loader(path.c_str()));
    loaded.output = testing::internal::GetCapturedStdout();
    return loaded;
}

TEST(ImageLoadingTest, BytesPerPixelOfEachFormat)
{
    EXPECT_EQ(GetBytesPerPixel(PixelFormat_RGBA8888), 4);
    EXPECT_EQ(GetBytesPerPixel(PixelFormat_RGBA4444), 2);
    EXPECT_EQ(GetBytesPerPixel(PixelFormat_RGBA5551), 2);
    EXPECT_EQ(GetBytesPerPixel(PixelFormat_RGB565), 2);
    // Codes that name no format give -1 as well as a message, so a caller has to test the result
    // before multiplying by it.
    for (int code : {0, 5, -1})
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(GetBytesPerPixel(PixelFormat(code)), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unsupported pixel format!\n");
    }
}

TEST(ImageLoadingTest, BothFileKindsReadTheirPixelsAsStored)
{
    TempDir dir;
    for (PixelFormat format :
         {PixelFormat_RGBA8888, PixelFormat_RGBA4444, PixelFormat_RGBA5551, PixelFormat_RGB565})
    {
        // Unequal sides reveal a loader that swaps width and height.
        const TexturePixels texture = MakeTexture(format, 3, 5);
        for (bool compressed : {false, true})
        {
            SCOPED_TRACE(std::to_string(format) + (compressed ? " txz" : " tex"));
            const std::string path = dir.File(compressed ? "pic.txz" : "pic.tex");
            ASSERT_TRUE(WriteTextureFile(path, texture, compressed));
            TexturePixels read;
            ASSERT_TRUE(LoadTexturePixels(path.c_str(), compressed, &read));
            EXPECT_EQ(read.mFormat, format);
            EXPECT_EQ(read.mWidth, 3);
            EXPECT_EQ(read.mHeight, 5);
            EXPECT_EQ(read.mPixels, texture.mPixels);
            std::unique_ptr<DDImage> image(compressed ? LoadCompressedTexImage(path.c_str())
                                                      : LoadTexImage(path.c_str()));
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->GetWidth(), 3);
            EXPECT_EQ(image->GetHeight(), 5);
            EXPECT_EQ(image->mPixelFormat, format);
        }
    }
}

TEST(ImageLoadingTest, ATexFileMustBeExactlyHeaderAndPixels)
{
    TempDir dir;
    const std::string path = dir.File("a.tex");
    const std::string body(2 * 2 * 2, 'x');
    // A 2 x 2 RGBA5551 picture: 8 header bytes and 2 bytes per pixel.
    WriteFile(path, Header(0x0A75, 2, 2, 3) + body);
    EXPECT_EQ(std::filesystem::file_size(path), 16u);
    Loaded loaded = Load(LoadTexImage, path);
    ASSERT_NE(loaded.image, nullptr);
    EXPECT_EQ(loaded.image->mPixelFormat, PixelFormat_RGBA5551);
    EXPECT_EQ(loaded.output, "");

    // One byte too many and one too few, which makes files of 17 and 15 bytes instead of 16.
    for (const std::string& wrong : {body + "x", body.substr(1)})
    {
        WriteFile(path, Header(0x0A75, 2, 2, 3) + wrong);
        loaded = Load(LoadTexImage, path);
        EXPECT_EQ(loaded.image, nullptr);
        EXPECT_EQ(loaded.output, "LoadTexImage - invalid file " + path + "\n");
    }
}

TEST(ImageLoadingTest, BadHeadersGiveNoImage)
{
    TempDir dir;
    struct Case
    {
        const char* name;
        std::string bytes;
        // Expected output for the same bytes read as .tex and as .txz. An unsupported format makes
        // both loaders print the message about the format, and the raw loader adds a line with the
        // path. The other defects are refused silently.
        std::string texOutput;
        std::string txzOutput;
    } cases[] = {
        {"format 0", Header(0x0A75, 1, 1, 0) + "abcd",
         "Unsupported pixel format!\nLoadTexImage - invalid file ", "Unsupported pixel format!\n"},
        {"format 5", Header(0x0A75, 1, 1, 5) + "abcd",
         "Unsupported pixel format!\nLoadTexImage - invalid file ", "Unsupported pixel format!\n"},
        {"header only", Header(0x0A75, 1, 1, 1), "", ""},
        {"wrong magic", Header(0x0A76, 1, 1, 1) + "abcd", "", ""},
        {"zero width", Header(0x0A75, 0, 1, 1) + "abcd", "", ""},
        {"zero height", Header(0x0A75, 1, 0, 1) + "abcd", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string tex = dir.File("b.tex");
        const std::string txz = dir.File("b.txz");
        WriteFile(tex, c.bytes);
        WriteFile(txz, c.bytes);
        Loaded loaded = Load(LoadTexImage, tex);
        EXPECT_EQ(loaded.image, nullptr);
        // The path is known only here, so it is added to the raw loader's expected text; where
        // silence is expected, nothing is added.
        EXPECT_EQ(loaded.output, c.texOutput.empty() ? "" : c.texOutput + tex + "\n");
        loaded = Load(LoadCompressedTexImage, txz);
        EXPECT_EQ(loaded.image, nullptr);
        EXPECT_EQ(loaded.output, c.txzOutput);
    }
}

// Texture files follow the size rule of every image reader: a picture over 64 MiB of pixels,
// or one that its body cannot fill, is refused with a reason before its pixels are allocated.
TEST(ImageLoadingTest, HugeOrUnfillableTexturesAreRefusedWithAReason)
{
    TempDir dir;
    const std::string tiny = Deflate(std::string(64, '\x11'));
    struct Case
    {
        const char* name;
        const char* file;
        std::string bytes;
        // Part of the message to look for. Format 1 takes 4 bytes per pixel, so 8192 x 8192 needs
        // 256 MiB and breaks the limit, whereas 4096 x 4096 needs exactly 64 MiB and passes it.
        // That one is refused because deflate expands data by a factor of about a thousand at
        // most, and the body is far too short for that.
        std::string reason;
    } cases[] = {
        {"raw 8192 x 8192", "a.tex", Header(0x0A75, 8192, 8192, 1) + "abcd",
         "8192 x 8192 pixels: more than the 64 MiB a picture may take"},
        {"compressed 8192 x 8192", "a.txz", Header(0x0A75, 8192, 8192, 1) + tiny,
         "8192 x 8192 pixels: more than the 64 MiB a picture may take"},
        {"compressed 4096 x 4096 from a few bytes", "b.txz", Header(0x0A75, 4096, 4096, 1) + tiny,
         "4096 x 4096 pixels: its data can fill at most"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.file);
        WriteFile(path, c.bytes);
        Loaded loaded =
            Load(std::string(c.file).ends_with(".tex") ? LoadTexImage : LoadCompressedTexImage, path);
        const std::string& said = loaded.output;
        EXPECT_EQ(loaded.image, nullptr);
        EXPECT_NE(said.find("refused a texture file of " + c.reason), std::string::npos) << said;
    }
}

// A body that does not inflate to exactly the header's pixels is refused, and sizes above the
// limit are refused before anything is allocated.
TEST(ImageLoadingTest, ACompressedBodyMustInflateToExactlyThePixels)
{
    TempDir dir;
    const std::string path = dir.File("c.txz");
    // The 4 x 4 picture needs 64 bytes; the cases with too few and too many pixels offer 63 and
    // 65.
    const std::string pixels(4 * 4 * 4, '\x11');
    const std::string good = Deflate(pixels);
    struct Case
    {
        const char* name;
        // A zlib stream ends with a 4-byte checksum, so the stream without its last 4 bytes still
        // holds all 64 pixel bytes; it is refused because its end is never reached. The damaged
        // one fails at once, since a zlib header needs 8 in the low four bits of its first byte
        // and 0x55 has 5. At 9000 x 9000 the picture would take 324,000,000 bytes.
        std::string bytes;
        bool loads;
        // What the log says of it.
        std::string said = "";
    } cases[] = {
        {"whole stream", Header(0x0A75, 4, 4, 1) + good, true},
        {"stream cut short", Header(0x0A75, 4, 4, 1) + good.substr(0, good.size() / 2), false},
        {"stream without its end", Header(0x0A75, 4, 4, 1) + good.substr(0, good.size() - 4), false},
        {"too few pixels", Header(0x0A75, 4, 4, 1) + Deflate(pixels.substr(1)), false},
        {"too many pixels", Header(0x0A75, 4, 4, 1) + Deflate(pixels + "x"), false},
        {"damaged stream", Header(0x0A75, 4, 4, 1) + std::string(40, '\x55'), false},
        {"beyond the size limit", Header(0x0A75, 9000, 9000, 1) + good, false,
         "refused a texture file of 9000 x 9000 pixels: more than the 64 MiB a picture may take\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        Loaded loaded = Load(LoadCompressedTexImage, path);
        EXPECT_EQ(loaded.image != nullptr, c.loads);
        EXPECT_EQ(loaded.output, c.said);
    }
    // The file of the last case is read from its very start, so zlib meets the texture header
    // instead of a stream. Its first byte is 0x75, whose low four bits are 5 and not 8, hence the
    // data error.
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char out[8];
    EXPECT_EQ(UncompressFileToBuffer(file, out, sizeof(out)), Z_DATA_ERROR);
    std::fclose(file);
}

TEST(ImageLoadingTest, ExtensionRulesChooseTheLoader)
{
    TempDir dir;
    std::filesystem::create_directories(dir.File("a.b"));
    const TexturePixels texture = MakeTexture(PixelFormat_RGBA8888, 1, 1);
    // These files all hold valid pictures, so where one of them is refused below, the extension is
    // the reason.
    ASSERT_TRUE(WriteTextureFile(dir.File("a.b/image.tex"), texture, false));
    ASSERT_TRUE(WriteTextureFile(dir.File("upper.TEX"), texture, false));
    ASSERT_TRUE(WriteTextureFile(dir.File("upper.TXZ"), texture, true));
    ASSERT_TRUE(WriteTextureFile(dir.File("plain.txz"), texture, true));

    // The only dot lies in a folder name: no extension, ".tex" is appended.
    EXPECT_NE(Load(LoadTexImage, dir.File("a.b/image")).image, nullptr);
    // The raw loader accepts .TEX, but the compressed one wants .txz in lower case, and the raw
    // loader refuses that extension in either case.
    EXPECT_NE(Load(LoadTexImage, dir.File("upper.TEX")).image, nullptr);
    EXPECT_EQ(Load(LoadCompressedTexImage, dir.File("upper.TXZ")).image, nullptr);
    EXPECT_EQ(Load(LoadTexImage, dir.File("upper.TXZ")).image, nullptr);
    EXPECT_NE(Load(LoadCompressedTexImage, dir.File("plain")).image, nullptr);
    EXPECT_EQ(Load(LoadTexImage, dir.File("plain.txz")).image, nullptr);
    EXPECT_EQ(Load(LoadTexImage, dir.File("missing")).image, nullptr);
}

TEST(ImageLoadingTest, PremultiplyingAndPackingFollowTheBitLayouts)
{
    struct Case
    {
        PixelFormat format;
        // The first pixel is premultiplied to 100, 50, 25, 128, as 200 * 128 / 255 is 100 when
        // rounded down. RGBA4444 keeps the top 4 bits of each channel: 6, 3, 1 and 8 give 0x6318,
        // stored low byte first as 18 63. RGBA5551 packs 12, 6, 3 and a set alpha bit into 0x6187,
        // and RGB565 packs 12, 12 and 3 into 0x6183.
        std::vector<uint8_t> bytes;
    } cases[] = {
        {PixelFormat_Default, {100, 50, 25, 128}}, {PixelFormat_RGBA8888, {100, 50, 25, 128}},
        {PixelFormat_RGBA4444, {0x18, 0x63}},      {PixelFormat_RGBA5551, {0x87, 0x61}},
        {PixelFormat_RGB565, {0x83, 0x61}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        uint8_t pixels[8] = {200, 100, 50, 128, 255, 255, 255, 255};
        // Packing works in place, so with a 2-byte format the second result lands at offset 2,
        // inside what was the first input pixel.
        ASSERT_TRUE(PremultiplyAndPackPixels(reinterpret_cast<uint32_t*>(pixels), 2, c.format));
        EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + c.bytes.size()), c.bytes);
        // The second (opaque white) pixel follows right behind the first.
        const size_t second = c.bytes.size();
        EXPECT_EQ(pixels[second], 0xFF);
        EXPECT_EQ(pixels[second + 1], 0xFF);
    }
    uint32_t pixel = 0;
    EXPECT_FALSE(PremultiplyAndPackPixels(&pixel, 1, PixelFormat(7)));
}

class ImageFileTest : public ::testing::Test
{
protected:
    // Writes a PNG whose bytes are all 0x80, colour and alpha alike. The libpng struct has to be
    // zeroed and given its version before use, and a row stride of 0 lets libpng work it out from
    // the width. The return type must be void because ASSERT_TRUE returns from the function it
    // stands in.
    void WritePNG(const std::string& path, int width, int height)
    {
        png_image png;
        std::memset(&png, 0, sizeof(png));
        png.version = PNG_IMAGE_VERSION;
        png.width = unsigned(width);
        png.height = unsigned(height);
        png.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(size_t(width) * height * 4, 0x80);
        ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr));
    }

    TempDir mDir;
};

TEST_F(ImageFileTest, APathWithoutExtensionTriesTxzThenTexThenImageFiles)
{
    // The three files share one base name and differ in width, 3, 5 and 7, so the width tells
    // which was read. Each file written takes precedence over those before it.
    const std::string base = mDir.File("pic");
    WritePNG(base + ".png", 3, 2);
    std::unique_ptr<DDImage> image(GetImageFromFile(base, PixelFormat_RGBA4444));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    // The decoded PNG is packed into the requested format; the texture files below keep the format
    // in their header, whatever was requested.
    EXPECT_EQ(image->mPixelFormat, PixelFormat_RGBA4444);

    ASSERT_TRUE(WriteTextureFile(base + ".tex", MakeTexture(PixelFormat_RGB565, 5, 5), false));
    image.reset(GetImageFromFile(base, PixelFormat_RGBA4444));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 5);
    EXPECT_EQ(image->mPixelFormat, PixelFormat_RGB565);

    ASSERT_TRUE(WriteTextureFile(base + ".txz", MakeTexture(PixelFormat_RGBA5551, 7, 7), true));
    image.reset(GetImageFromFile(base, PixelFormat_RGBA4444));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 7);
    EXPECT_EQ(image->mPixelFormat, PixelFormat_RGBA5551);
}

TEST_F(ImageFileTest, ImageFilesTakeTheRequestedFormat)
{
    const std::string path = mDir.File("pic.png");
    WritePNG(path, 2, 2);
    std::unique_ptr<DDImage> image(GetImageFromFile(path, PixelFormat_Default));
    ASSERT_NE(image, nullptr);
    // Without a particular format requested, the pixels stay at 8 bits per channel.
    EXPECT_EQ(image->mPixelFormat, PixelFormat_RGBA8888);

    testing::internal::CaptureStdout();
    image.reset(GetImageFromFile(path, PixelFormat(6)));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "VezeAppBase::GetImage - unsupported pixel format for " + path + "\n");
    EXPECT_EQ(GetImageFromFile(mDir.File("none.png"), PixelFormat_Default), nullptr);
}

} // namespace
} // namespace Veze
