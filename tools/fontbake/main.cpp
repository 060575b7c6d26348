// fontbake: bakes a TrueType font into a bitmap font for the game's resources: a PNG of the
// glyphs and a font descriptor (".txt") or a compiled font file (".dat").
//
// fontbake FONT.ttf PIXELS OUT_DIR NAME [--dat IMAGE_NAME] [--chars TEXT] [--width PIXELS]
//   writes OUT_DIR/NAME.png and OUT_DIR/NAME.txt, or with --dat OUT_DIR/NAME.dat whose layer
//   image is IMAGE_NAME relative to the resource folder (e.g. "fonts/NAME.png").
#include "tools/fonts/CompiledFontWriter.h"
#include "tools/fonts/FontBaker.h"

#include "framework/util/StringUtil.h"
#include "framework/util/VezeCommon.h"

#include <cstdio>
#include <string>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: fontbake FONT.ttf PIXELS OUT_DIR NAME [--dat IMAGE_NAME] [--chars TEXT] "
                         "[--width PIXELS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Veze;
    if (argc < 5)
        return Usage();
    FontBakeOptions options;
    options.mFontPath = argv[1];
    options.mChars = PrintableAscii();
    const std::string outDir = argv[3];
    const std::string name = argv[4];
    std::string datImage;
    bool compiled = false;
    if (!StringToInt(std::string(argv[2]), options.mPixelSize) || options.mPixelSize < 4 ||
        options.mPixelSize > 512)
        return Usage();
    for (int i = 5; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (option == "--dat")
        {
            compiled = true;
            datImage = value;
        }
        else if (option == "--chars")
            options.mChars = VezeCommon::UTF8StringToWString(value);
        else if (option == "--width")
        {
            if (!StringToInt(value, options.mImageWidth) || options.mImageWidth < 16 ||
                options.mImageWidth > 4096)
                return Usage();
        }
        else
            return Usage();
    }

    FontData data;
    GlyphAtlas atlas;
    std::string error;
    if (!BakeFont(options, &data, &atlas, &error))
    {
        std::fprintf(stderr, "fontbake: %s\n", error.c_str());
        return 1;
    }
    const std::string base = outDir + "/" + name;
    if (!WriteGlyphAtlasPng(atlas, base + ".png"))
    {
        std::fprintf(stderr, "fontbake: cannot write %s.png\n", base.c_str());
        return 1;
    }
    bool written = false;
    if (compiled)
    {
        data.mLayers.front().mImagePath = datImage;
        written = WriteCompiledFont(data, base + ".dat");
    }
    else
        written = WriteFontDescriptor(data, name + ".png", base + ".txt");
    if (!written)
    {
        std::fprintf(stderr, "fontbake: cannot write the font file for %s\n", base.c_str());
        return 1;
    }
    return 0;
}
