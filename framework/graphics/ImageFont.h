// Bitmap fonts as the resource manager loads them: font data shared between a font and its
// duplicates, loaded from a font descriptor (".txt") or a compiled font file (".dat"), and the
// font's tags, which choose its active layers. The descriptor language and the glyph layers are
// not read yet: the font data counts as loaded when its file can be read.
#pragma once

#include "framework/graphics/Font.h"

#include <memory>
#include <string>
#include <vector>

namespace Veze
{

class Image;
class VezeAppBase;

class FontData
{
public:
    bool mInitialized = false;
    std::string mPath;
};

class ImageFont : public Font
{
public:
    ImageFont(VezeAppBase* app, const std::string& path);
    // A font on the image (not owned) with the metrics file at the path.
    ImageFont(Image* image, const std::string& path);

    // A new font that copies this one and shares its font data; the caller owns it.
    Font* Duplicate() const;
    // Adds the tag in upper case unless the font has it; true when it was added.
    bool AddTag(const std::string& tag);
    bool HasTag(const std::string& tag) const;
    // Regenerates the active layers when the tags changed since the last time.
    void Prepare();

    std::shared_ptr<FontData> mFontData;
    Image* mImage = nullptr; // not owned
    std::vector<std::string> mTags;
    bool mActiveListValid = false;
    int mPrepareCount = 0;
};

} // namespace Veze
