// Font baking: glyphs rendered by FreeType, packed row by row into an atlas, and their metrics
// turned into the layer records of a bitmap font.
#include "tools/fonts/FontBaker.h"

#include "framework/util/StringUtil.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace Veze
{
namespace
{

// Rasterises the wanted characters of a font file and turns them into an alpha atlas and one
// bitmap font layer, which two writers save as a PNG and a text descriptor. BakeFont drives the
// first half: RenderGlyph fills a Glyph per character, PackGlyphs gives each its place and copies
// its pixels into the atlas, and the layer records are then made from the same glyphs. Packing has
// to come before the records, because their image rectangles are the packed positions.
// FreeTypeFace owns the library handles, so each early return of BakeFont releases them.
struct FreeTypeFace
{
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    ~FreeTypeFace()
    {
        // The face goes first, since FT_Done_FreeType also destroys the faces of its library;
        // either handle is still null when opening stopped early.
        if (mFace != nullptr)
            FT_Done_Face(mFace);
        if (mLibrary != nullptr)
            FT_Done_FreeType(mLibrary);
    }
};

// One character between rendering and packing. mAlpha holds mWidth * mHeight coverage bytes
// without row padding, mLeft and mTop place the bitmap relative to the pen and the baseline, and
// mX and mY stay 0 until PackGlyphs sets them.
struct Glyph
{
    wchar_t mChar = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mLeft = 0;
    int mTop = 0;
    int mAdvance = 0;
    std::vector<uint8_t> mAlpha;
    int mX = 0;
    int mY = 0;
};

// Converts FreeType's 26.6 fixed point (64 units to a pixel) to whole pixels, rounding up: 64
// gives 1 and 65 gives 2.
int CeilPixels(FT_Pos v)
{
    return int((v + 63) >> 6);
}

bool RenderGlyph(FT_Face face, wchar_t c, Glyph* glyph)
{
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    // The face has a single glyph slot that the next load overwrites, so everything needed later
    // is copied out here.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph->mChar = c;
    glyph->mWidth = int(bitmap.width);
    glyph->mHeight = int(bitmap.rows);
    glyph->mLeft = slot->bitmap_left;
    glyph->mTop = slot->bitmap_top;
    // Adding half a pixel rounds to the nearest one: an advance of 95 units gives 1 pixel, 96
    // gives 2.
    glyph->mAdvance = int((slot->advance.x + 32) >> 6);
    glyph->mAlpha.resize(size_t(glyph->mWidth) * size_t(glyph->mHeight));
    // Copied row by row because the bitmap's pitch can exceed its width. A blank such as the space
    // normally has no rows and keeps only its advance.
    for (int row = 0; row < glyph->mHeight; ++row)
        std::copy_n(bitmap.buffer + row * bitmap.pitch, glyph->mWidth,
                    glyph->mAlpha.begin() + row * glyph->mWidth);
    return true;
}

// Shelf packing in character order; the atlas height becomes the next power of two.
bool PackGlyphs(std::vector<Glyph>& glyphs, const FontBakeOptions& options, GlyphAtlas* atlas)
{
    int x = options.mPadding;
    int y = options.mPadding;
    int rowHeight = 0;
    for (Glyph& glyph : glyphs)
    {
        if (glyph.mWidth + 2 * options.mPadding > options.mImageWidth)
            return false;
        // Starts a new row when the glyph and its right padding no longer fit. With width 64,
        // padding 1 and glyphs 20 wide, x runs 1, 22, 43; the third ends exactly at 64 and stays,
        // the fourth wraps.
        if (x + glyph.mWidth + options.mPadding > options.mImageWidth)
        {
            x = options.mPadding;
            y += rowHeight + options.mPadding;
            rowHeight = 0;
        }
        glyph.mX = x;
        glyph.mY = y;
        x += glyph.mWidth + options.mPadding;
        rowHeight = std::max(rowHeight, glyph.mHeight);
    }
    // Content ending at 62 gives a height of 64, and so does content ending at exactly 64.
    int height = 1;
    while (height < y + rowHeight + options.mPadding)
        height *= 2;
    atlas->mWidth = options.mImageWidth;
    atlas->mHeight = height;
    // The pixels are copied in a second pass, since the height is known only once every glyph is
    // placed. The zero fill leaves the padding transparent.
    atlas->mAlpha.assign(size_t(atlas->mWidth) * size_t(height), 0);
    for (const Glyph& glyph : glyphs)
        for (int row = 0; row < glyph.mHeight; ++row)
            std::copy_n(glyph.mAlpha.begin() + row * glyph.mWidth, glyph.mWidth,
                        atlas->mAlpha.begin() + (glyph.mY + row) * atlas->mWidth + glyph.mX);
    return true;
}

void AddKerning(FT_Face face, const std::vector<Glyph>& glyphs, FontLayer* layer)
{
    if (!FT_HAS_KERNING(face))
        return;
    // Asks for every ordered pair, as "AV" and "VA" may differ, so the cost grows with the square
    // of the glyph count: 95 glyphs make 9025 lookups.
    for (const Glyph& first : glyphs)
        for (const Glyph& second : glyphs)
        {
            FT_Vector delta{};
            FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(first.mChar)),
                           FT_Get_Char_Index(face, FT_ULong(second.mChar)), FT_KERNING_DEFAULT, &delta);
            // The distance comes in 64ths of a pixel, so -64 becomes -1; pairs that round to 0 are
            // not stored.
            const int offset = int(std::lround(double(delta.x) / 64.0));
            if (offset != 0)
                layer->mKerningPairs.push_back(
                    KernPair{KerningKey(first.mChar, second.mChar), int16_t(offset)});
        }
    std::stable_sort(layer->mKerningPairs.begin(), layer->mKerningPairs.end(), CompareKerningPairs);
}

// A character as a quoted descriptor string.
std::string Quote(const std::wstring& text)
{
    // Quotes and backslashes inside the text get a backslash before them, so a lone apostrophe is
    // written as '\''.
    std::string quoted = "'";
    for (const char c : WStringToString(text))
    {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

} // namespace

std::wstring PrintableAscii()
{
    std::wstring chars;
    // Starts after the space, which BakeFont adds by itself.
    for (wchar_t c = L'!'; c <= L'~'; ++c)
        chars += c;
    return chars;
}

bool BakeFont(const FontBakeOptions& options, FontData* data, GlyphAtlas* atlas, std::string* error)
{
    FreeTypeFace ft;
    // The second call runs only if the first succeeded; index 0 picks the first face of the file.
    if (FT_Init_FreeType(&ft.mLibrary) != 0 ||
        FT_New_Face(ft.mLibrary, options.mFontPath.c_str(), 0, &ft.mFace) != 0)
    {
        *error = "cannot read the font " + options.mFontPath;
        return false;
    }
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(ft.mFace, 0, FT_UInt(options.mPixelSize)) != 0)
    {
        *error = "the font has no size " + std::to_string(options.mPixelSize);
        return false;
    }
    std::wstring chars = options.mChars;
    if (chars.find(L' ') == std::wstring::npos)
        chars.insert(chars.begin(), L' ');
    // unique drops only neighbouring duplicates, hence the sort before it: "BAB" with the added
    // space ends as " AB", one glyph per character.
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());

    std::vector<Glyph> glyphs;
    for (const wchar_t c : chars)
    {
        Glyph glyph;
        if (FT_Get_Char_Index(ft.mFace, FT_ULong(c)) == 0 && c != L' ')
            continue; // the font lacks it: the layer leaves it out
        if (!RenderGlyph(ft.mFace, c, &glyph))
        {
            *error = "cannot render character " + std::to_string(int(c));
            return false;
        }
        glyphs.push_back(std::move(glyph));
    }
    if (!PackGlyphs(glyphs, options, atlas))
    {
        *error = "a glyph is wider than the image";
        return false;
    }

    const FT_Size_Metrics& metrics = ft.mFace->size->metrics;
    FontLayer& layer = data->mLayers.emplace_back(data);
    layer.mName = "MAIN";
    // The map points at the layer stored in mLayers, not at a copy.
    data->mLayerMap[layer.mName] = &layer;
    layer.mAscent = CeilPixels(metrics.ascender);
    // The descender is negative below the baseline, so it is negated: ascender 1216 and descender
    // -320 give an ascent of 19 and a height of 24.
    layer.mHeight = layer.mAscent + CeilPixels(-metrics.descender);
    // A taller requested line puts half of the extra space above the glyphs and any odd pixel
    // below: from 24 to 29 the ascent grows by 2 and the space below by 3.
    if (options.mLineHeight > layer.mHeight)
    {
        layer.mAscent += (options.mLineHeight - layer.mHeight) / 2;
        layer.mHeight = options.mLineHeight;
    }
    layer.mLineSpacingOffset = std::max(0, CeilPixels(metrics.height) - layer.mHeight);
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const Glyph& glyph = glyphs[i];
        CharData entry;
        entry.mChar = uint16_t(glyph.mChar);
        entry.mImageRect = TRect<int>(glyph.mX, glyph.mY, glyph.mWidth, glyph.mHeight);
        // The glyph's top goes bitmap_top above the baseline.
        entry.mOffset = TPoint<int>(glyph.mLeft, layer.mAscent - glyph.mTop);
        entry.mWidth = glyph.mAdvance;
        layer.mCharData.push_back(entry);
        // Being strict, the test lets the first of several equally tall glyphs set the offset.
        if (glyph.mHeight > layer.mMaxCharHeight)
        {
            layer.mMaxCharHeight = glyph.mHeight;
            layer.mMaxCharOffsetY = entry.mOffset.mY;
            layer.mMaxCharIndex = int(i);
            layer.mMaxCharLayerName = layer.mName;
        }
        // Tracks the lowest bottom edge, measured from the top of the line: a glyph 14 high at
        // offset 9 reaches 23.
        layer.mDefaultHeight = std::max(layer.mDefaultHeight, glyph.mHeight + entry.mOffset.mY);
    }
    std::stable_sort(layer.mCharData.begin(), layer.mCharData.end(), CompareCharData);
    AddKerning(ft.mFace, glyphs, &layer);
    data->mInitialized = true;
    return true;
}

bool WriteGlyphAtlasPng(const GlyphAtlas& atlas, const std::string& path)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, atlas.mWidth, atlas.mHeight);
    // Cairo reports failure through the status of the returned surface rather than a null pointer,
    // so a failed surface is destroyed as well.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < atlas.mHeight; ++y)
    {
        // The stride counts bytes, so the row address is worked out before the cast to 32-bit
        // pixels.
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
        for (int x = 0; x < atlas.mWidth; ++x)
        {
            // Premultiplied white: every channel equals the alpha.
            const uint32_t a = atlas.mAlpha[size_t(y) * size_t(atlas.mWidth) + size_t(x)];
            // Coverage 0x80 becomes 0x80808080, which the PNG stores unpremultiplied as white at
            // half opacity.
            row[x] = (a << 24) | (a << 16) | (a << 8) | a;
        }
    }
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool WriteFontDescriptor(const FontData& data, const std::string& imageFile, const std::string& path)
{
    if (data.mLayers.empty())
        return false;
    const FontLayer& layer = data.mLayers.front();
    std::ostringstream out;
    out << "# Bitmap font baked from a TrueType font: one white layer tinted by the text colour.\n";
    out << "CreateLayer Main;\n";
    out << "LayerSetImage Main " << Quote(StringToWString(imageFile)) << ";\n";
    out << "LayerSetAscent Main " << layer.mAscent << ";\n";
    out << "LayerSetHeight Main " << layer.mHeight << ";\n";
    out << "LayerSetLineSpacingOffset Main " << layer.mLineSpacingOffset << ";\n";
    std::string chars, rects, widths, offsets;
    // The tallest glyph first, so that the image map records it and its offset at index 0.
    std::vector<const CharData*> order;
    for (const CharData& entry : layer.mCharData)
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(),
                     [](const CharData* a, const CharData* b)
                     { return a->mImageRect.mHeight > b->mImageRect.mHeight; });
    // The four lists grow in step, because the commands below match characters to their values by
    // position alone.
    for (const CharData* entry : order)
    {
        const std::string separator = chars.empty() ? "" : ", ";
        chars += separator + Quote(std::wstring(1, wchar_t(entry->mChar)));
        const TRect<int>& r = entry->mImageRect;
        rects += separator + "(" + std::to_string(r.mX) + ", " + std::to_string(r.mY) + ", " +
                 std::to_string(r.mWidth) + ", " + std::to_string(r.mHeight) + ")";
        widths += separator + std::to_string(entry->mWidth);
        offsets += separator + "(" + std::to_string(entry->mOffset.mX) + ", " +
                   std::to_string(entry->mOffset.mY) + ")";
    }
    out << "Define Chars (" << chars << ");\n";
    out << "LayerSetImageMap Main Chars (" << rects << ");\n";
    out << "LayerSetCharWidths Main Chars (" << widths << ");\n";
    out << "LayerSetCharOffsets Main Chars (" << offsets << ");\n";
    if (!layer.mKerningPairs.empty())
    {
        std::string pairs, amounts;
        for (const KernPair& pair : layer.mKerningPairs)
        {
            const std::string separator = pairs.empty() ? "" : ", ";
            // Splits the key into the first character in the high 16 bits and the second in the
            // low ones: 0x00410056 gives "AV".
            const std::wstring text{wchar_t(pair.mKey >> 16), wchar_t(pair.mKey & 0xFFFF)};
            pairs += separator + Quote(text);
            amounts += separator + std::to_string(pair.mOffset);
        }
        out << "LayerSetKerningPairs Main (" << pairs << ") (" << amounts << ");\n";
    }
    std::string text = out.str();
    // Characters beyond ASCII are written in UTF-8, which the reader recognises by its mark.
    if (std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c >= 0x80; }))
        text.insert(0, "\xEF\xBB\xBF");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closed before the test so that a failed final flush is reported too.
    file.close();
    return bool(file);
}

} // namespace Veze
