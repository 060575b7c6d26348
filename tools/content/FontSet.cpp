// Font baking for the bundle.
#include "tools/content/FontSet.h"
#include "framework/util/StringUtil.h"

#include "tools/content/Canvas.h"
#include "tools/fonts/CompiledFontWriter.h"
#include "tools/fonts/FontBaker.h"
#include "tools/resources/TextureFileWriter.h"

#include <algorithm>
#include <cctype>

namespace Veze::Content
{
namespace
{

// Grows every glyph's alpha by the radius (a disc-shaped maximum).
std::vector<uint8_t> Dilate(const GlyphAtlas& atlas, int radius)
{
    // Writes to a separate buffer because each pixel reads its neighbours' original alpha; growing
    // in place would spread a glyph further with each pixel visited.
    std::vector<uint8_t> out(atlas.mAlpha.size(), 0);
    for (int y = 0; y < atlas.mHeight; ++y)
        for (int x = 0; x < atlas.mWidth; ++x)
        {
            uint8_t best = 0;
            // Full alpha cannot be exceeded, so the remaining rows of the disc are skipped once it
            // is found.
            for (int dy = -radius; dy <= radius && best < 255; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                {
                    // The extra radius in the limit rounds the disc out instead of leaving
                    // single-pixel tips. With radius 2 the limit is 6: (2, 1) gives 5 and counts,
                    // (2, 2) gives 8 and does not.
                    if (dx * dx + dy * dy > radius * radius + radius)
                        continue;
                    const int sx = x + dx, sy = y + dy;
                    // Without this check a sample left of column 0 would read the end of the row
                    // above.
                    if (sx < 0 || sy < 0 || sx >= atlas.mWidth || sy >= atlas.mHeight)
                        continue;
                    best = std::max(best, atlas.mAlpha[size_t(sy) * size_t(atlas.mWidth) + size_t(sx)]);
                }
            out[size_t(y) * size_t(atlas.mWidth) + size_t(x)] = best;
        }
    return out;
}

// Combines coverage and colour into one texture. Despite its name, rowColours holds one colour per
// pixel, indexed like alpha, so it must be either empty (all white) or as long as alpha.
bool WriteLayerImage(const std::string& path, int width, int height, const std::vector<uint8_t>& alpha,
                     const std::vector<uint32_t>& rowColours)
{
    std::vector<uint32_t> rgba(alpha.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const uint32_t rgb = rowColours.empty() ? 0xFFFFFFu : rowColours[i];
            // Alpha goes in the top byte, so the colours passed in must leave that byte zero or it
            // would leak into the coverage.
            rgba[i] = rgb | uint32_t(alpha[i]) << 24;
        }
    return WriteTextureFile(path, PackTexture(rgba, width, height, PixelFormat_RGBA8888), true);
}

// Colours of the gradient layer: each glyph runs from top to bottom colour over the line's
// ascent, so all glyphs share one gradient along the baseline.
std::vector<uint32_t> GradientColours(const FontSpec& spec, const FontLayer& layer, const GlyphAtlas& atlas)
{
    // Pixels outside the glyph rectangles stay white.
    std::vector<uint32_t> colours(atlas.mAlpha.size(), 0xFFFFFF);
    const Rgb top = RgbOf(spec.mTop), bottom = RgbOf(spec.mBottom);
    // At least 1, so a layer without ascent does not divide by zero.
    const double span = std::max(1, layer.mAscent);
    for (const CharData& entry : layer.mCharData)
    {
        const TRect<int>& r = entry.mImageRect;
        for (int row = 0; row < r.mHeight; ++row)
        {
            // The glyph's offset makes the row relative to the line rather than to the atlas. With
            // an ascent of 28, row 4 of a glyph offset by 10 gives 14 / 28 = 0.5; rows past the
            // ascent, as in descenders, keep the bottom colour.
            const double t = std::clamp((entry.mOffset.mY + row) / span, 0.0, 1.0);
            const Rgb c = Mix(top, bottom, t);
            // Red lands in the low byte here, the reverse of the 0xRRGGBB order in the specs.
            // Adding 0.5 rounds to the nearest value.
            const uint32_t packed =
                uint32_t(c.r * 255 + 0.5) | uint32_t(c.g * 255 + 0.5) << 8 | uint32_t(c.b * 255 + 0.5) << 16;
            for (int col = 0; col < r.mWidth; ++col)
                colours[size_t(r.mY + row) * size_t(atlas.mWidth) + size_t(r.mX + col)] = packed;
        }
    }
    return colours;
}

std::wstring FontCharacters()
{
    std::wstring chars = PrintableAscii();
    chars += L"\u00A9\u00AE\u00B0\u00D7\u00E9\u00E8\u00E0\u00FC\u00F6\u00E4\u00F1\u2022\u2026";
    return chars;
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<FontSpec>& AllFontSpecs()
{
    // Columns follow the member order of FontSpec, so reordering its fields means reordering every
    // row. Rows that stop after the colours leave mLineHeight at 0.
    static const std::vector<FontSpec> specs = {
        {"FONT_BONK", 30, true, false, 2, 0xFFF2A0, 0xFF8A2A},
        {"FONT_BUTTON", 20, true, false, 0, 0, 0},
        {"FONT_CAPTION", 26, true, false, 2, 0, 0},
        {"FONT_OVERLOAD10", 15, true, false, 0, 0, 0},
        {"FONT_OVERLOAD10OUTLINE", 15, true, false, 2, 0, 0},
        {"FONT_OVERLOAD12", 18, true, false, 0, 0, 0},
        {"FONT_OVERLOAD12OUTLINE", 18, true, false, 2, 0, 0},
        {"FONT_OVERLOAD16", 24, true, false, 0, 0, 0},
        {"FONT_OVERLOAD16OUTLINE", 24, true, false, 2, 0, 0},
        {"FONT_OVERLOAD16OUTLINE2", 24, true, false, 3, 0, 0},
        {"FONT_OVERLOAD24", 36, true, false, 0, 0, 0},
        {"FONT_OVERLOAD24GRAD1", 36, true, false, 3, 0xFFF6B0, 0xF5A623},
        {"FONT_OVERLOAD24GRAD2", 36, true, false, 3, 0xFFFFFF, 0xF5B841},
        {"FONT_OVERLOAD24GRAD_BLUE", 36, true, false, 3, 0xC8ECFF, 0x2E7FC7},
        {"FONT_OVERLOAD24GRAD_ORANGE", 36, true, false, 3, 0xFFE27A, 0xFF5A1A},
        {"FONT_OVERLOAD24GRAD_PURPLE", 36, true, false, 3, 0xF4C8FF, 0x8E5BD8},
        {"FONT_OVERLOAD24OUTLINE", 36, true, false, 3, 0, 0},
        {"FONT_OVERLOADMONO12", 18, true, true, 0, 0, 0},
        {"FONT_PLAIN", 18, false, false, 0, 0, 0},
        {"FONT_PLAIN2", 15, false, false, 0, 0, 0},
        {"FONT_PLAIN2OUTLINE", 15, false, false, 2, 0, 0},
        {"FONT_PLAINOUTLINE", 18, false, false, 2, 0, 0},
        {"FONT_SCORE_DISP", 24, true, true, 0, 0, 0},
        {"FONT_SMALL", 13, false, false, 0, 0, 0},
        // The board's score tickers show one line at a time: a line as tall as their pod, so
        // the next line waits below the pod's band until it scrolls up.
        {"FONT_SMALL_DISP", 18, true, false, 0, 0, 0, 34},
        {"FONT_STAGE", 44, true, false, 3, 0xFFF6B0, 0xF5A623},
    };
    return specs;
}

// Bakes the glyphs once and derives every layer from that atlas. Both root and the relative paths
// are joined without a separator, so root needs its own trailing slash. A failure leaves images
// already written on disk.
bool WriteFont(const FontSpec& spec, const std::string& root, std::string* datPath, std::string* error)
{
    FontBakeOptions options;
    options.mFontPath = FontFile(spec.mBold, spec.mMono);
    options.mPixelSize = spec.mPixelSize;
    options.mChars = FontCharacters();
    // Room for the outlines of two neighbouring glyphs: with an outline of 2 the padding is 6, of
    // which they take 2 each.
    options.mPadding = 2 * spec.mOutline + 2;
    options.mLineHeight = spec.mLineHeight;
    options.mImageWidth = spec.mPixelSize > 30 ? 1024 : 512;
    FontData data;
    GlyphAtlas atlas;
    if (!BakeFont(options, &data, &atlas, error))
        return false;

    // Drops the "FONT_" prefix, so "FONT_BONK" gives "fonts/bonk_main.txz". Ids must start with
    // those five characters.
    const std::string name = StringToLower(spec.mId.substr(5));
    FontLayer& main = data.mLayers.front();
    const bool gradient = spec.mTop != 0 || spec.mBottom != 0;
    const std::string mainImage = "fonts/" + name + "_main.txz";
    if (!WriteLayerImage(root + mainImage, atlas.mWidth, atlas.mHeight, atlas.mAlpha,
                         gradient ? GradientColours(spec, main, atlas) : std::vector<uint32_t>()))
    {
        *error = "cannot write " + mainImage;
        return false;
    }
    main.mImagePath = mainImage;

    if (spec.mOutline > 0)
    {
        const int r = spec.mOutline;
        // Both main and the pointer put in mLayerMap rely on mLayers keeping its elements in place
        // when it grows.
        FontLayer& outline = data.mLayers.emplace_back(&data);
        outline.mName = "OUTLINE";
        data.mLayerMap[outline.mName] = &outline;
        outline.mCharData = main.mCharData;
        for (CharData& entry : outline.mCharData)
        {
            // The rectangle grows by r on each side and the offset moves back by r, so the outline
            // stays centred on its glyph. With r = 2, a 12 by 15 glyph at (10, 10) becomes 16 by
            // 19 at (8, 8).
            entry.mImageRect = TRect<int>(entry.mImageRect.mX - r, entry.mImageRect.mY - r,
                                          entry.mImageRect.mWidth + 2 * r, entry.mImageRect.mHeight + 2 * r);
            entry.mOffset = TPoint<int>(entry.mOffset.mX - r, entry.mOffset.mY - r);
        }
        outline.mKerningPairs = main.mKerningPairs;
        outline.mAscent = main.mAscent;
        outline.mHeight = main.mHeight;
        outline.mDefaultHeight = main.mDefaultHeight;
        outline.mLineSpacingOffset = main.mLineSpacingOffset;
        // The outline image itself is written white; this multiplier makes it dark.
        outline.mColorMult = Color(24, 18, 40, 255);
        outline.mBaseOrder = -1;
        const std::string outlineImage = "fonts/" + name + "_outline.txz";
        // The dilated image keeps the atlas's size, so the rectangles copied from the main layer
        // still address the right glyphs.
        if (!WriteLayerImage(root + outlineImage, atlas.mWidth, atlas.mHeight, Dilate(atlas, r), {}))
        {
            *error = "cannot write " + outlineImage;
            return false;
        }
        outline.mImagePath = outlineImage;
    }
    *datPath = "fonts/" + name + ".dat";
    // Written last, since the font data must already hold the image paths of its layers. By now
    // datPath is set, even if this write fails.
    if (!WriteCompiledFont(data, root + *datPath))
    {
        *error = "cannot write " + *datPath;
        return false;
    }
    return true;
}

} // namespace Veze::Content
