// fuzzseeds: writes small valid image files as starting inputs of the image reader fuzz targets,
// so that fuzzing reaches past the headers into the pixel data.
//
// fuzzseeds SEED_DIR
//   writes SEED_DIR/PNGReader/, SEED_DIR/JPEGReader/, SEED_DIR/GIFReader/ and SEED_DIR/TGAReader/.
#include "tools/writers/ImageFileWriters.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace Veze;

// Byte i holds i * step modulo 256, so a fixed step gives varied yet repeatable data: with step 37
// the bytes run 0, 37, 74 and so on, and byte 7 wraps from 259 to 3.
std::vector<uint8_t> Ramp(size_t count, int step)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * size_t(step));
    return bytes;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode keeps newline bytes in the image data from being translated; the temporary
    // stream flushes and closes at the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

void WritePngSeeds(const std::filesystem::path& dir)
{
    PngSpec rgba;
    rgba.mWidth = 3;
    rgba.mHeight = 2;
    rgba.mPixels = Ramp(3 * 2 * 4, 37);
    WritePNG((dir / "rgba.png").string(), rgba);

    PngSpec palette;
    palette.mWidth = palette.mHeight = 4;
    palette.mColorType = 3;
    palette.mBitDepth = 2;
    palette.mPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    // One alpha for each of the first three palette entries; PNG takes an entry past the end of
    // the list, here the fourth, as opaque.
    palette.mTransparency = {255, 128, 0};
    // At two bits an index, a row of four pixels is one byte, leftmost pixel in the high bits:
    // 0x1B gives 0, 1, 2, 3 and 0xE4 gives 3, 2, 1, 0.
    palette.mPixels = {0x1B, 0xE4, 0x00, 0xFF};
    WritePNG((dir / "palette-transparent.png").string(), palette);

    PngSpec grey;
    // Five is the smallest side at which each of the seven Adam7 passes holds a pixel: the second
    // pass starts at column 4 and the third at row 4.
    grey.mWidth = grey.mHeight = 5;
    grey.mColorType = 0;
    grey.mBitDepth = 16;
    grey.mInterlaced = true;
    grey.mPixels = Ramp(5 * 5 * 2, 11);
    WritePNG((dir / "grey16-interlaced.png").string(), grey);

    PngSpec greyAlpha;
    greyAlpha.mWidth = greyAlpha.mHeight = 2;
    greyAlpha.mColorType = 4;
    greyAlpha.mPixels = Ramp(2 * 2 * 2, 60);
    WritePNG((dir / "grey-alpha.png").string(), greyAlpha);
}

void WriteJpegSeeds(const std::filesystem::path& dir)
{
    WriteJPEG((dir / "flat-16x16.jpg").string(), 16, 16, 200, 100, 50);
    // Neither side is a multiple of eight, so the picture ends part way through a block on both
    // axes.
    WriteJPEG((dir / "odd-9x7.jpg").string(), 9, 7, 10, 220, 140);
}

void WriteGifSeeds(const std::filesystem::path& dir)
{
    GifSpec plain;
    plain.mWidth = 4;
    plain.mHeight = 3;
    plain.mColors = {0x0000FF, 0x00FF00, 0xFF0000};
    plain.mIndices = {0, 1, 2, 1, 1, 1, 0, 0, 2, 2, 2, 1};
    WriteBytes(dir / "plain.gif", GifBytes(plain));

    GifSpec dressed = plain;
    dressed.mInterlaced = true;
    dressed.mTransparent = 2;
    dressed.mLocalTable = true;
    dressed.mWithExtensions = true;
    WriteBytes(dir / "interlaced-transparent.gif", GifBytes(dressed));

    GifSpec wide;
    wide.mWidth = 16;
    wide.mHeight = 8;
    wide.mMinCodeSize = 4;
    for (uint32_t c = 0; c < 16; ++c)
        wide.mColors.push_back(c * 0x101010);
    wide.mIndices = Ramp(16 * 8, 1);
    // The ramp counts 0 to 127, but the table has 16 colours; the remainder keeps each index
    // inside it, so every row runs 0 to 15.
    for (uint8_t& index : wide.mIndices)
        index %= 16;
    WriteBytes(dir / "sixteen-colours.gif", GifBytes(wide));
}

void WriteTgaSeeds(const std::filesystem::path& dir)
{
    WriteBytes(dir / "rgba-2x2.tga", TgaBytes(2, 2, 32, 0x28, Ramp(2 * 2 * 4, 23)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzzseeds SEED_DIR\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    const struct
    {
        const char* target;
        void (*write)(const std::filesystem::path&);
    } kinds[] = {{"PNGReader", WritePngSeeds},
                 {"JPEGReader", WriteJpegSeeds},
                 {"GIFReader", WriteGifSeeds},
                 {"TGAReader", WriteTgaSeeds}};
    try
    {
        for (const auto& kind : kinds)
        {
            const std::filesystem::path dir = root / kind.target;
            // Must come before the writer, since opening a file does not create its folder.
            // Existing folders are accepted, and a failure throws to the handler below, which ends
            // the run with 1.
            std::filesystem::create_directories(dir);
            kind.write(dir);
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "fuzzseeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
