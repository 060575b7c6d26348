// The game's 26 fonts, baked with FreeType from the DejaVu faces at the sizes their names say:
// plain white layers tinted by the text colour, dark outline layers under them for the
// "OUTLINE" fonts and vertical colour gradients for the "GRAD" fonts. Each becomes a compiled
// font file whose layer images are texture files beside it.
#pragma once

#include <string>
#include <vector>

namespace Veze::Content
{

struct FontSpec
{
    std::string mId;
    int mPixelSize = 16;
    bool mBold = true;
    bool mMono = false;
    int mOutline = 0;               // outline radius in pixels, 0 for none
    unsigned mTop = 0, mBottom = 0; // gradient colours (0xRRGGBB); both 0 for a white layer
    int mLineHeight = 0;            // 0 for the face's own line height
};

const std::vector<FontSpec>& AllFontSpecs();

// Bakes the font and writes "fonts/<name>.dat" and its layer textures under root. The paths
// written into the file are bundle-relative. False with the reason in error.
bool WriteFont(const FontSpec& spec, const std::string& root, std::string* datPath, std::string* error);

} // namespace Veze::Content
