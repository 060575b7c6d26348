// The image cache and the installed instance.
#include "game/kit/ImageMgr.h"

#include "framework/app/AppServices.h"
#include "framework/graphics/MemoryImage.h"

#include <utility>

namespace Veze
{

namespace
{

// Hands out shared images by name, loading them on request and owning them until Clear or the
// destructor deletes them. One name can be marked in mReadAhead: Clear carries its image over, and
// the next GetImage for that name removes the mark. The pointer here only publishes an instance;
// SetImageMgr neither creates nor deletes one.
ImageMgr* gImageMgr = nullptr;

} // namespace

ImageMgr::~ImageMgr()
{
    // With the mark still set, Clear would put that image back into the map and it would never be
    // deleted.
    mReadAhead.clear();
    Clear();
}

Image* ImageMgr::GetImage(const std::string& name, bool* wasCached, bool load)
{
    // The load the picture was read ahead for has come: from now on it goes with the next clear.
    if (!mReadAhead.empty() && strcasecmp(name.c_str(), mReadAhead.c_str()) == 0)
        mReadAhead.clear();
    MemoryImage*& entry = mImageMap[name];
    if (entry == nullptr)
    {
        if (load && mLoader != nullptr)
            entry = mLoader->GetImage(name, true);
        if (wasCached != nullptr)
            *wasCached = false;
    }
    else if (wasCached != nullptr)
    {
        *wasCached = true;
    }
    return entry;
}

void ImageMgr::AddDeleteImage(Image* image)
{
    if (image != nullptr)
        mDeleteImages.insert(image);
}

Image* ImageMgr::ReadAhead(const std::string& name)
{
    Image* image = GetImage(name, nullptr, true);
    // Set only after the call above, because GetImage erases a mark that carries the same name.
    mReadAhead = image != nullptr ? name : std::string();
    return image;
}

bool ImageMgr::Keep(const std::string& name)
{
    const auto found = mImageMap.find(name);
    if (found == mImageMap.end() || found->second == nullptr)
        return false;
    mReadAhead = name;
    return true;
}

void ImageMgr::Clear()
{
    MemoryImage* kept = nullptr;
    if (!mReadAhead.empty())
    {
        const auto found = mImageMap.find(mReadAhead);
        // The entry is nulled so that the loop below deletes nothing for it; the image goes back
        // under its name once the map is empty.
        if (found != mImageMap.end())
            kept = std::exchange(found->second, nullptr);
    }
    for (auto& [name, image] : mImageMap)
        delete image;
    for (Image* image : mDeleteImages)
        delete image;
    mImageMap.clear();
    mDeleteImages.clear();
    if (kept != nullptr)
        mImageMap[mReadAhead] = kept;
}

ImageMgr* GetImageMgr()
{
    return gImageMgr;
}

void SetImageMgr(ImageMgr* imageMgr)
{
    gImageMgr = imageMgr;
}

} // namespace Veze
