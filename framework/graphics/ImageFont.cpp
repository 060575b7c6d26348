// Bitmap fonts: shared font data and tags.
#include "framework/graphics/ImageFont.h"

#include "framework/util/StringUtil.h"

#include <algorithm>
#include <cstdio>

namespace Veze
{
namespace
{

std::shared_ptr<FontData> LoadFontData(const std::string& path)
{
    auto data = std::make_shared<FontData>();
    data->mPath = path;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        data->mInitialized = true;
        std::fclose(file);
    }
    return data;
}

} // namespace

ImageFont::ImageFont(VezeAppBase* app, const std::string& path) : mFontData(LoadFontData(path)) {}

ImageFont::ImageFont(Image* image, const std::string& path) : mFontData(LoadFontData(path)), mImage(image) {}

Font* ImageFont::Duplicate() const
{
    return new ImageFont(*this);
}

bool ImageFont::AddTag(const std::string& tag)
{
    if (HasTag(tag))
        return false;
    mTags.push_back(StringToUpper(tag));
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const
{
    return std::find(mTags.begin(), mTags.end(), StringToUpper(tag)) != mTags.end();
}

void ImageFont::Prepare()
{
    if (mActiveListValid)
        return;
    ++mPrepareCount;
    mActiveListValid = true;
}

} // namespace Veze
