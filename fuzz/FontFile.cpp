// Fuzzing entry for the font readers: the first byte picks a compiled font file (even) or a font
// descriptor (odd) for the rest; a font made from it measures and queues a string.
#include "framework/graphics/FontImageSource.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "fuzz/ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

// Every layer image is one 512 x 512 image, so image maps are checked against its bounds.
void ConnectImages()
{
    static Veze::DDImage image;
    static Veze::SharedImage entry;
    if (entry.mImage != nullptr)
        return;
    image.mWidth = image.mFullWidth = 512;
    image.mHeight = image.mFullHeight = 512;
    image.mMaxU = image.mMaxV = 1;
    entry.mImage = &image;
    Veze::SetFontImageLoader([](Veze::VezeAppBase*, const std::string&, Veze::PixelFormat)
                             { return Veze::SharedImageRef(&entry); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConnectImages();
    if (size == 0)
        return 0;
    const bool descriptor = (data[0] & 1) != 0;
    const std::string named =
        FuzzScratch::WriteFile(descriptor ? "font.txt" : "font.dat", data + 1, size - 1);
    if (!named.empty())
    {
        std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
        Veze::ImageFont font(static_cast<Veze::VezeAppBase*>(nullptr), named);
        font.AddTag("bold");
        font.Prepare();
        const Veze::VezeString text = L"AV To, \u00e9 ^FF0000^x";
        volatile int width = font.StringWidth(text) + font.GetLineSpacing() + font.GetCenteredHeight();
        (void)width;
        Veze::Graphics g;
        int drawn = 0;
        font.DrawStringEx(&g, 0, 20, text, Veze::Color::White, &g.mClipRect, nullptr, &drawn);
        (void)quiet;
        std::remove(named.c_str());
    }
    return 0;
}
