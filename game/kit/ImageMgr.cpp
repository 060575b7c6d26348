// The image cache and the installed instance.
#include "game/kit/ImageMgr.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/MemoryImage.h"

namespace Veze
{

namespace
{

ImageMgr* gImageMgr = nullptr;

} // namespace

ImageMgr::~ImageMgr()
{
    Clear();
}

Image* ImageMgr::GetImage(const std::string& name, bool* wasCached, bool load)
{
    MemoryImage*& entry = mImageMap[name];
    if (entry == nullptr)
    {
        if (load && gVezeAppBase != nullptr)
            entry = gVezeAppBase->GetImage(name, true);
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

void ImageMgr::Clear()
{
    for (auto& [name, image] : mImageMap)
        delete image;
    for (Image* image : mDeleteImages)
        delete image;
    mImageMap.clear();
    mDeleteImages.clear();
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
