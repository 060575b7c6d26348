// The image file readers: extension search, alpha companions, PNG and JPEG through their
// libraries, and our GIF and TGA readers on good and damaged files.
#include "framework/graphics/ImageLib.h"

#include "tests/support/ImageFiles.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <zlib.h>

namespace Veze
{
namespace
{

namespace Files = Veze::Test;
using ImageLib::Image;
using ImagePtr = std::unique_ptr<Image>;

// Pixel words hold alpha in the top byte, then blue, green and red in the lowest byte. The
// expected values in the tests below are written in this order.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;

std::vector<uint32_t> Pixels(const Image& image)
{
    return image.mBits;
}

// A 2 x 1 RGBA PNG whose pixels have the given red values (green 0x20, blue 0x30, alpha 0xFF).
void WriteReds(const std::string& path, uint8_t r0, uint8_t r1, int width = 2)
{
    Files::PngSpec spec;
    spec.mWidth = width;
    // Only the first pixel takes r0; the others take r1, so a wider picture can be made for the
    // size mismatch test.
    for (int x = 0; x < width; ++x)
        spec.mPixels.insert(spec.mPixels.end(), {x == 0 ? r0 : r1, 0x20, 0x30, 0xFF});
    Files::WritePNG(path, spec);
}

TEST(ImageLibTest, ExtensionlessPathTriesEveryReaderInOrder)
{
    Files::TempDir dir;
    // Both a PNG and a GIF exist: the PNG comes first in the search order.
    WriteReds(dir.File("ball.png"), 1, 2);
    // The GIF is a single pixel and the PNG is two wide, so the width alone tells which file was
    // read.
    Files::GifSpec gif;
    gif.mColors = {0x0000FF, 0x00FF00};
    gif.mIndices = {1};
    Files::WriteFile(dir.File("ball.gif"), Files::GifBytes(gif));
    Files::WriteFile(dir.File("only.gif"), Files::GifBytes(gif));

    // The second argument asks for alpha companions; false reads the picture alone.
    ImagePtr image(ImageLib::GetImage(dir.File("ball"), false));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, 2);
    ImagePtr gifOnly(ImageLib::GetImage(dir.File("only"), false));
    ASSERT_TRUE(gifOnly);
    EXPECT_EQ(Pixels(*gifOnly), std::vector<uint32_t>{kGreen});
}

TEST(ImageLibTest, ExtensionMatchesIgnoringCaseAndOpensTheLowerCaseFile)
{
    Files::TempDir dir;
    WriteReds(dir.File("Ball.png"), 1, 2);
    // The file on disk ends in .png: the extension is put in lower case for opening, while the
    // rest of the name keeps its capital B.
    ImagePtr upper(ImageLib::GetImage(dir.File("Ball.PNG"), false));
    EXPECT_TRUE(upper);
    // A known extension reads only its own format; an unknown one reads nothing.
    EXPECT_FALSE(ImagePtr(ImageLib::GetImage(dir.File("Ball.gif"), false)));
    Files::WriteFile(dir.File("Ball.bmp"), "BM");
    EXPECT_FALSE(ImagePtr(ImageLib::GetImage(dir.File("Ball.bmp"), false)));
    // A dot inside a folder name is not an extension.
    Files::TempDir dotted("a.b");
    // Taking the last dot of the whole path would find the one in the folder name, and the search
    // through the readers' extensions would not start.
    WriteReds(dotted.File("pic.png"), 1, 2);
    EXPECT_TRUE(ImagePtr(ImageLib::GetImage(dotted.File("pic"), false)));
}

TEST(ImageLibTest, AlphaCompanionGivesTheAlphaFromItsRedChannel)
{
    Files::TempDir dir;
    WriteReds(dir.File("ball.png"), 0x11, 0x22);
    WriteReds(dir.File("_ball.png"), 0x80, 0x40);
    ImagePtr image(ImageLib::GetImage(dir.File("ball.png"), true));
    ASSERT_TRUE(image);
    // Only the alpha byte changes: the companion's reds 0x80 and 0x40 replace 0xFF, and the
    // colours stay those of ball.png.
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x80302011, 0x40302022}));

    // Without the flag, or with a companion of another size, the file's own alpha stays.
    ImagePtr plain(ImageLib::GetImage(dir.File("ball.png"), false));
    EXPECT_EQ(plain->mBits[0], 0xFF302011u);
    // Three pixels against two: the companion is ignored, but the picture itself still loads.
    WriteReds(dir.File("_ball.png"), 0x80, 0x40, 3);
    ImagePtr mismatched(ImageLib::GetImage(dir.File("ball.png"), true));
    EXPECT_EQ(mismatched->mBits[0], 0xFF302011u);
}

TEST(ImageLibTest, AlphaImageAloneTakesTheComposeColour)
{
    Files::TempDir dir;
    // The second place looked at: the base name followed by "_", any reader.
    WriteReds(dir.File("glow_.png"), 0x80, 0x00);
    // There is no glow.png here, so the colour comes wholly from gAlphaComposeColor, white by
    // default, and the alpha from the companion's red.
    ImagePtr white(ImageLib::GetImage(dir.File("glow.png"), true));
    ASSERT_TRUE(white);
    EXPECT_EQ(Pixels(*white), (std::vector<uint32_t>{0x80FFFFFF, 0x00FFFFFF}));

    ImageLib::gAlphaComposeColor = 0x123456;
    // No reader takes .bmp, yet the companion is found, since it is looked up by the base name
    // with its own extension.
    ImagePtr tinted(ImageLib::GetImage(dir.File("glow.bmp"), true));
    // The colour is a global, so it is set back before the assertion: a failed ASSERT leaves the
    // test at once and would pass the tint on to later tests.
    ImageLib::gAlphaComposeColor = 0xFFFFFF;
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->mBits[0], 0x80123456u);
}

TEST(ImageLibTest, MixedSeparatorsEndTheFolderAtTheLaterOne)
{
    // A folder literally named "a\\b": the folder part ends at the later '/', so the companion
    // is looked for beside the file, not as "a\\_b/ball.png".
    Files::TempDir dir;
    // This relies on a file system where a backslash is an ordinary character in a name.
    const std::string folder = dir.File("a\\b");
    std::filesystem::create_directory(folder);
    WriteReds(folder + "/ball.png", 0x11, 0x22);
    WriteReds(folder + "/_ball.png", 0x80, 0x40);
    ImagePtr image(ImageLib::GetImage(folder + "/ball.png", true));
    ASSERT_TRUE(image);
    // An alpha of 0x80 can only come from the companion, as the picture's own is 0xFF.
    EXPECT_EQ(image->mBits[0] >> 24, 0x80u);
}

TEST(ImageLibTest, PngVariantsBecomeEightBitRGBA)
{
    Files::TempDir dir;
    struct Case
    {
        const char* mName;
        Files::PngSpec mSpec;
        std::vector<uint32_t> mExpected;
    };
    Files::PngSpec palette;
    palette.mWidth = 3;
    palette.mColorType = 3;
    palette.mPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    // Only two of the three palette entries have an alpha here; the third is opaque. The first
    // keeps its red although its alpha is 0.
    palette.mTransparency = {0x00, 0x80};
    palette.mPixels = {0, 1, 2};
    Files::PngSpec grey;
    grey.mWidth = 2;
    grey.mColorType = 0;
    grey.mPixels = {0x10, 0xF0};
    Files::PngSpec lowGrey = grey;
    lowGrey.mBitDepth = 2;
    // Two-bit samples are packed from the high bits down: 01 and 11, then four unused bits. They
    // widen to the full range, 1 to 0x55 and 3 to 0xFF.
    lowGrey.mPixels = {0b01110000}; // samples 1 and 3
    Files::PngSpec rgb16;
    rgb16.mWidth = 1;
    rgb16.mColorType = 2;
    rgb16.mBitDepth = 16;
    // Each sample is two bytes, high byte first, and only the high one is kept: 0x12, 0x56 and
    // 0x9A.
    rgb16.mPixels = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    Files::PngSpec greyAlpha;
    greyAlpha.mColorType = 4;
    greyAlpha.mPixels = {0x40, 0x7F};
    const Case cases[] = {
        {"palette", palette, {0x000000FF, 0x8000FF00, 0xFFFF0000}},
        {"grey", grey, {0xFF101010, 0xFFF0F0F0}},
        {"grey2bit", lowGrey, {0xFF555555, 0xFFFFFFFF}},
        {"rgb16", rgb16, {0xFF9A5612}},
        {"greyalpha", greyAlpha, {0x7F404040}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const std::string path = dir.File(std::string(c.mName) + ".png");
        Files::WritePNG(path, c.mSpec);
        ImagePtr image(ImageLib::GetPNGImage(path));
        ASSERT_TRUE(image);
        EXPECT_EQ(Pixels(*image), c.mExpected);
    }
}

TEST(ImageLibTest, InterlacedPngReadsEveryPass)
{
    Files::TempDir dir;
    Files::PngSpec spec;
    // The interlace pattern repeats every 8 pixels, so a side of 9 makes all passes non-empty and
    // runs into a second, partial tile.
    spec.mWidth = 9;
    spec.mHeight = 9;
    spec.mColorType = 0;
    spec.mInterlaced = true;
    for (int i = 0; i < 81; ++i)
        spec.mPixels.push_back(uint8_t(i * 3));
    Files::WritePNG(dir.File("i.png"), spec);
    ImagePtr image(ImageLib::GetPNGImage(dir.File("i.png")));
    ASSERT_TRUE(image);
    for (int i = 0; i < 81; ++i)
        ASSERT_EQ(image->mBits[size_t(i)] & 0xFF, uint32_t(i * 3)) << i;
}

TEST(ImageLibTest, DamagedPngAndJpegGiveNull)
{
    Files::TempDir dir;
    WriteReds(dir.File("good.png"), 1, 2);
    const std::string good = Files::ReadFile(dir.File("good.png"));
    Files::WriteFile(dir.File("cut.png"), good.substr(0, good.size() / 2));
    std::string corrupt = good;
    corrupt[40] = char(corrupt[40] ^ 0x55); // inside the image data: CRC error
    Files::WriteFile(dir.File("crc.png"), corrupt);
    // The file starts with true JPEG markers, so the failure comes after the signature, inside the
    // library.
    Files::WriteFile(dir.File("junk.jpg"), "\xFF\xD8\xFF\xE0 not really");
    for (const char* name : {"cut.png", "crc.png", "missing.png"})
        EXPECT_FALSE(ImagePtr(ImageLib::GetPNGImage(dir.File(name)))) << name;
    EXPECT_FALSE(ImagePtr(ImageLib::GetJPEGImage(dir.File("junk.jpg"))));
    EXPECT_FALSE(ImagePtr(ImageLib::GetJPEG2000Image(dir.File("good.png"))));
}

TEST(ImageLibTest, JpegGivesOpaqueRGB)
{
    Files::TempDir dir;
    // Neither side is a multiple of 8, so the last blocks are only partly used. The tolerance of 2
    // below allows for lossy coding.
    Files::WriteJPEG(dir.File("flat.jpg"), 17, 9, 200, 100, 50);
    ImagePtr image(ImageLib::GetImage(dir.File("flat"), false));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->mWidth, 17);
    EXPECT_EQ(image->mHeight, 9);
    for (const uint32_t pixel : image->mBits)
    {
        EXPECT_EQ(pixel >> 24, 0xFFu);
        EXPECT_NEAR(int(pixel & 0xFF), 200, 2);
        EXPECT_NEAR(int((pixel >> 8) & 0xFF), 100, 2);
        EXPECT_NEAR(int((pixel >> 16) & 0xFF), 50, 2);
    }
}

TEST(ImageLibTest, TgaReadsOnlyTopFirst32BitFiles)
{
    Files::TempDir dir;
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    // In the descriptor byte 0x28 the bit 0x20 says that the top row comes first, and the low bits
    // give 8 alpha bits. The rejected 0x08 lacks the first.
    Files::WriteFile(dir.File("ok.tga"), Files::TgaBytes(2, 1, 32, 0x28, bytes));
    ImagePtr image(ImageLib::GetTGAImage(dir.File("ok.tga")));
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x04030201, 0x08070605}));

    // Short files keep the missing pixels transparent black.
    Files::WriteFile(dir.File("short.tga"), Files::TgaBytes(2, 2, 32, 0x28, bytes));
    ImagePtr shortImage(ImageLib::GetTGAImage(dir.File("short.tga")));
    ASSERT_TRUE(shortImage);
    EXPECT_EQ(shortImage->mBits[2], 0u);
    EXPECT_EQ(shortImage->mBits[3], 0u);

    const std::pair<const char*, std::string> rejected[] = {
        {"24 bits", Files::TgaBytes(2, 1, 24, 0x28, bytes)},
        {"bottom first", Files::TgaBytes(2, 1, 32, 0x08, bytes)},
        {"zero width", Files::TgaBytes(0, 1, 32, 0x28, bytes)},
        {"huge", Files::TgaBytes(60000, 60000, 32, 0x28, bytes)},
        {"header cut", Files::TgaBytes(2, 1, 32, 0x28, {}).substr(0, 10)},
    };
    for (const auto& [name, file] : rejected)
    {
        Files::WriteFile(dir.File("bad.tga"), file);
        EXPECT_FALSE(ImagePtr(ImageLib::GetTGAImage(dir.File("bad.tga")))) << name;
    }
}

// The indices stay empty: each test adds its own, row by row. A GIF colour table has a power of
// two entries, so three colours take a table of four.
Files::GifSpec ThreeColours(int width, int height)
{
    Files::GifSpec spec;
    spec.mWidth = width;
    spec.mHeight = height;
    spec.mColors = {0x0000FF, 0x00FF00, 0xFF0000};
    return spec;
}

ImagePtr ReadGif(const Files::TempDir& dir, const Files::GifSpec& spec)
{
    // Each call overwrites the same file, so a test can read several variants in turn. The
    // returned pointer owns the image.
    Files::WriteFile(dir.File("t.gif"), Files::GifBytes(spec));
    return ImagePtr(ImageLib::GetGIFImage(dir.File("t.gif")));
}

TEST(ImageLibTest, GifDecodesLzwWithRepeatsAndGrowingCodes)
{
    Files::TempDir dir;
    // Long runs make the encoder use codes it has only just defined; 64 x 64 pixels of a few
    // colours make the code size grow several times.
    Files::GifSpec spec = ThreeColours(64, 64);
    std::vector<uint32_t> expected;
    const uint32_t colors[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 64 * 64; ++i)
    {
        // Runs of 7 equal pixels are shifted by one colour every 61 pixels, which gives repeats
        // without a pattern that lines up with the rows.
        const int index = (i / 7 + i / 61) % 3;
        spec.mIndices.push_back(uint8_t(index));
        expected.push_back(colors[index]);
    }
    spec.mWithExtensions = true;
    ImagePtr image = ReadGif(dir, spec);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), expected);

    // The second round moves the colours to the image's own table and must decode to the same
    // pixels.
    spec.mLocalTable = true;
    spec.mWithExtensions = false;
    ImagePtr local = ReadGif(dir, spec);
    ASSERT_TRUE(local);
    EXPECT_EQ(Pixels(*local), expected);
}

TEST(ImageLibTest, GifKeepsDecodingOnceTheCodeTableIsFull)
{
    // Random pixels of 256 colours fill the 4096 codes long before the end, and the encoder
    // sends no clear code: the rest is coded with the full table.
    Files::TempDir dir;
    Files::GifSpec spec;
    spec.mWidth = 128;
    spec.mHeight = 128;
    spec.mMinCodeSize = 8;
    // Colour i has i as its red, so the expected word below is just the index with full alpha.
    for (int i = 0; i < 256; ++i)
        spec.mColors.push_back(uint32_t(i));
    // A fixed seed makes the same picture in every run. The index is taken from bits 16 to 23,
    // because the low bits of such a generator repeat after short periods.
    uint32_t seed = 12345;
    for (int i = 0; i < 128 * 128; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        spec.mIndices.push_back(uint8_t(seed >> 16));
    }
    ImagePtr image = ReadGif(dir, spec);
    ASSERT_TRUE(image);
    for (size_t i = 0; i < spec.mIndices.size(); ++i)
        ASSERT_EQ(image->mBits[i], 0xFF000000u | spec.mIndices[i]) << i;
}

TEST(ImageLibTest, GifTransparentIndexGivesWordZero)
{
    Files::TempDir dir;
    Files::GifSpec spec = ThreeColours(4, 1);
    // Indices 5 and 7 get the same grey. Only 5 becomes word zero, so transparency goes by index
    // and not by colour.
    spec.mColors.resize(8, 0x808080);
    spec.mMinCodeSize = 3;
    spec.mTransparent = 5;
    spec.mIndices = {5, 0, 5, 7};
    ImagePtr image = ReadGif(dir, spec);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0, kRed, 0, 0xFF808080}));
}

TEST(ImageLibTest, InterlacedGifFillsRowsInPassOrder)
{
    Files::TempDir dir;
    struct Case
    {
        int mHeight;
        std::vector<int> mOrder;
    };
    // The passes take every 8th row from 0, every 8th from 4, every 4th from 2 and every 2nd from
    // 1. At height 3 the second pass has no row and must be skipped without using up a stored one.
    const Case cases[] = {{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}, {3, {0, 2, 1}}, {1, {0}}};
    for (const Case& c : cases)
    {
        // The n-th stored row holds colour n.
        Files::GifSpec spec = ThreeColours(1, c.mHeight);
        spec.mMinCodeSize = 4;
        spec.mColors.clear();
        for (int i = 0; i < 16; ++i)
            spec.mColors.push_back(uint32_t(i));
        spec.mInterlaced = true;
        for (int i = 0; i < c.mHeight; ++i)
            spec.mIndices.push_back(uint8_t(i));
        ImagePtr image = ReadGif(dir, spec);
        ASSERT_TRUE(image);
        // The picture is one pixel wide, so the row number is also the index into mBits.
        for (int stored = 0; stored < c.mHeight; ++stored)
            EXPECT_EQ(image->mBits[size_t(c.mOrder[size_t(stored)])], 0xFF000000u | uint32_t(stored))
                << "height " << c.mHeight << " stored row " << stored;
    }
}

TEST(ImageLibTest, GifStreamEndingEarlyKeepsTheFullSizeCleared)
{
    Files::TempDir dir;
    Files::GifSpec spec = ThreeColours(4, 3);
    // Five of twelve pixels: one full row and the first pixel of the next.
    spec.mIndices = {1, 1, 1, 1, 2};
    ImagePtr image = ReadGif(dir, spec);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->mBits.size(), 12u);
    EXPECT_EQ(image->mBits[3], kGreen);
    // The row in which the stream ended is not finished and nothing after it is decoded.
    EXPECT_EQ(image->mBits[4], kBlue);
    EXPECT_EQ(image->mBits[5], 0u);
    EXPECT_EQ(image->mBits[11], 0u);
}

// A PNG written chunk by chunk: the header claims WIDTH x HEIGHT RGBA pixels, the data is a few
// deflated bytes.
std::string PngClaiming(uint32_t width, uint32_t height)
{
    // A PNG chunk is its length, type, data and checksum, with numbers high byte first. The
    // checksum covers type and data but not the length, hence the separate body.
    auto chunk = [](const char* type, const std::string& data)
    {
        std::string out;
        for (int shift : {24, 16, 8, 0})
            out.push_back(char(data.size() >> shift));
        const std::string body = type + data;
        out += body;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
        for (int shift : {24, 16, 8, 0})
            out.push_back(char(crc >> shift));
        return out;
    };
    std::string header;
    for (uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0})
            header.push_back(char(v >> shift));
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // The five bytes are 8 bits per sample, colour type 6 for RGBA, and zeros for compression,
    // filter and interlace.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    const std::string raw(64, '\0');
    uLongf size = compressBound(uLong(raw.size()));
    std::string data(size, '\0');
    // compress replaces size, the room available, with the bytes really written; the resize below
    // drops the rest.
    compress(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    data.resize(size);
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", data) + chunk("IEND", "");
}

// A small flat JPEG whose frame header is changed to claim WIDTH x HEIGHT.
std::string JpegClaiming(const Files::TempDir& dir, int width, int height)
{
    Files::WriteJPEG(dir.File("small.jpg"), 16, 16, 10, 20, 30);
    std::string bytes = Files::ReadFile(dir.File("small.jpg"));
    // FF C0 starts the baseline frame header. After the marker come two bytes of length and one of
    // precision, so height is at 5 and width at 7, high byte first.
    const size_t frame = bytes.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width);
    return bytes;
}

// Every reader refuses, before allocating its pixels, a picture whose width x height x 4 bytes
// pass 64 MiB or that is larger than its data can fill, and says why.
TEST(ImageLibTest, HugeOrUnfillableHeadersAreRefusedWithAReason)
{
    Files::TempDir dir;
    const std::vector<uint8_t> eightBytes = {1, 2, 3, 4, 5, 6, 7, 8};
    // The two sizes reach different checks. 8192 x 8192 x 4 is 256 MiB, over the limit; 4000 x
    // 4000 x 4 is 64,000,000 bytes, just under the 67,108,864 of 64 MiB, so only the fill bound
    // can refuse it.
    Files::GifSpec gif = ThreeColours(8192, 8192);
    gif.mIndices = {1, 2};
    Files::GifSpec gifWide = ThreeColours(4000, 4000);
    gifWide.mIndices = {1, 2};
    const std::string tooLarge = "more than the 64 MiB a picture may take";
    const std::string unfillable = "its data can fill at most";
    struct Case
    {
        const char* name;
        const char* file;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"GIF 8192 x 8192", "a.gif", Files::GifBytes(gif), "GIF file of 8192 x 8192 pixels: " + tooLarge},
        {"GIF 4000 x 4000", "b.gif", Files::GifBytes(gifWide),
         "GIF file of 4000 x 4000 pixels: " + unfillable},
        {"TGA 8192 x 8192", "a.tga", Files::TgaBytes(8192, 8192, 32, 0x28, eightBytes),
         "TGA file of 8192 x 8192 pixels: " + tooLarge},
        {"TGA 4000 x 4000", "b.tga", Files::TgaBytes(4000, 4000, 32, 0x28, eightBytes),
         "TGA file of 4000 x 4000 pixels: " + unfillable + " 2 of them"},
        {"PNG 8192 x 8192", "a.png", PngClaiming(8192, 8192), "PNG file of 8192 x 8192 pixels: " + tooLarge},
        {"PNG 4000 x 4000", "b.png", PngClaiming(4000, 4000),
         "PNG file of 4000 x 4000 pixels: " + unfillable},
        {"JPEG 8192 x 8192", "a.jpg", JpegClaiming(dir, 8192, 8192),
         "JPEG file of 8192 x 8192 pixels: " + tooLarge},
        {"JPEG 4000 x 4000", "b.jpg", JpegClaiming(dir, 4000, 4000),
         "JPEG file of 4000 x 4000 pixels: " + unfillable},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Files::WriteFile(dir.File(c.file), c.bytes);
        // The reason is printed to standard output, so it is captured around the single call and
        // compared by its text.
        testing::internal::CaptureStdout();
        ImagePtr image(ImageLib::GetImage(dir.File(c.file), false));
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(image);
        EXPECT_NE(said.find("refused a " + c.reason), std::string::npos) << said;
    }
}

// Large pictures whose files are complete still load: the fill bounds never refuse real data,
// even for the best-compressing content (one flat colour).
TEST(ImageLibTest, LargeCompleteFilesPassTheFillBounds)
{
    Files::TempDir dir;
    constexpr int kSide = 1024;
    Files::PngSpec png;
    png.mWidth = png.mHeight = kSide;
    // At 4 MiB of pixels the size limit is far off, so a refusal here could come only from a fill
    // bound that is too strict.
    png.mPixels.assign(size_t(kSide) * kSide * 4, 0x40);
    Files::WritePNG(dir.File("flat.png"), png);
    Files::WriteJPEG(dir.File("flat.jpg"), kSide, kSide, 10, 20, 30);
    Files::GifSpec gif = ThreeColours(kSide, kSide);
    gif.mIndices.assign(size_t(kSide) * kSide, 1);
    Files::WriteFile(dir.File("flat.gif"), Files::GifBytes(gif));
    for (const char* name : {"flat.png", "flat.jpg", "flat.gif"})
    {
        SCOPED_TRACE(name);
        ImagePtr image(ImageLib::GetImage(dir.File(name), false));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->mWidth, kSide);
        EXPECT_EQ(image->mHeight, kSide);
    }
}

// The fuzzing seeds of the image readers are valid pictures, so that fuzzing starts past the
// headers.
TEST(ImageLibTest, FuzzSeedsAreReadablePictures)
{
    // The readers are called directly, not through GetImage, so the names of the seed files need
    // no particular extension.
    const std::pair<const char*, Image* (*)(const std::string&)> kinds[] = {
        {"PNGReader", ImageLib::GetPNGImage},
        {"JPEGReader", ImageLib::GetJPEGImage},
        {"GIFReader", ImageLib::GetGIFImage},
        {"TGAReader", ImageLib::GetTGAImage},
    };
    for (const auto& [target, reader] : kinds)
    {
        int seeds = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(Files::SourceRoot() + "/fuzz/seeds/" + target))
        {
            SCOPED_TRACE(entry.path().string());
            ImagePtr image(reader(entry.path().string()));
            ASSERT_TRUE(image);
            EXPECT_GT(image->mWidth * image->mHeight, 1);
            ++seeds;
        }
        // An empty folder would pass the loop without checking anything, so at least one seed is
        // demanded for each reader.
        EXPECT_GT(seeds, 0) << target;
    }
}

TEST(ImageLibTest, DamagedGifsAreRejected)
{
    Files::TempDir dir;
    Files::GifSpec good = ThreeColours(2, 1);
    good.mIndices = {0, 1};
    const std::string bytes = Files::GifBytes(good);
    // A comma opens the image descriptor. Counted from it, width is at 5 and height at 7, low byte
    // first, and the code size follows the flags at 10; the edits below use these places.
    const size_t imageStart = bytes.find(',');

    Files::GifSpec outOfTable = good;
    // Three bits let the stream express index 6, so the damage lies in the table being too short
    // and not in the coding.
    outOfTable.mMinCodeSize = 3;
    outOfTable.mIndices = {0, 6}; // the table has 4 entries
    Files::GifSpec noTable = good;
    noTable.mColors.clear();
    std::string bigCodeSize = bytes;
    bigCodeSize[imageStart + 10] = 12;
    std::string zeroWidth = bytes;
    zeroWidth[imageStart + 5] = 0;
    std::string negativeHeight = bytes;
    // This is the high byte of the height: 1 becomes 0x8001, which is negative as a signed 16-bit
    // number.
    negativeHeight[imageStart + 8] = char(0x80);

    const std::pair<const char*, std::string> cases[] = {
        {"signature", "GIF88a" + bytes.substr(6)},
        {"trailer first", bytes.substr(0, imageStart) + ";"},
        {"ends before image", bytes.substr(0, imageStart)},
        {"descriptor cut", bytes.substr(0, imageStart + 4)},
        {"index beyond table", Files::GifBytes(outOfTable)},
        {"no colour table", Files::GifBytes(noTable)},
        {"code size 12", bigCodeSize},
        {"zero width", zeroWidth},
        {"negative height", negativeHeight},
        {"table cut", bytes.substr(0, 16)},
    };
    for (const auto& [name, file] : cases)
    {
        Files::WriteFile(dir.File("bad.gif"), file);
        EXPECT_FALSE(ImagePtr(ImageLib::GetGIFImage(dir.File("bad.gif")))) << name;
    }
}

} // namespace
} // namespace Veze
