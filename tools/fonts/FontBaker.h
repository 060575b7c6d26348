// Bakes a TrueType font at one pixel size into a one-layer bitmap font: the glyphs packed into
// an alpha image (white glyphs, so the text colour tints them) and the layer's characters,
// rectangles, offsets, advances, kerning and metrics, ready to be written as a font descriptor
// or a compiled font file.
#pragma once

#include "framework/graphics/FontData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veze
{

struct FontBakeOptions
{
    std::string mFontPath;
    int mPixelSize = 24;
    // The characters to bake; the space is always added.
    std::wstring mChars;
    int mImageWidth = 512;
    int mPadding = 1; // empty pixels around every glyph
    // The height of a line; 0 for the face's own (ascent plus descent). A taller line centres
    // the glyphs in it.
    int mLineHeight = 0;
};

struct GlyphAtlas
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mAlpha; // mWidth x mHeight, row by row
};

// The printable ASCII characters, "!" to "~".
std::wstring PrintableAscii();

// Fills data with one layer named "MAIN" (its image path left empty) and atlas with the glyphs.
// False with a message in error when the font cannot be read or a glyph does not fit.
bool BakeFont(const FontBakeOptions& options, FontData* data, GlyphAtlas* atlas, std::string* error);

// The atlas as a PNG of white pixels with the glyphs' alpha.
bool WriteGlyphAtlasPng(const GlyphAtlas& atlas, const std::string& path);

// Writes the layer of data as a font descriptor whose layer image is imageFile, relative to the
// descriptor's folder.
bool WriteFontDescriptor(const FontData& data, const std::string& imageFile, const std::string& path);

} // namespace Veze
