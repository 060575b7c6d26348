// The application object's image loading and its shared image cache.
#include "framework/app/ImageLoading.h"
#include "framework/app/SharedImageCache.h"
#include "framework/app/VezeAppBase.h"

namespace Veze
{

DDImage* VezeAppBase::GetImage(const std::string& path, PixelFormat format, bool unused)
{
    return GetImageFromFile(path, format);
}

DDImage* VezeAppBase::GetImage(const std::string& path, bool flag)
{
    return GetImage(path, PixelFormat_Default, false);
}

SharedImageRef VezeAppBase::GetSharedImage(const std::string& name, PixelFormat format,
                                           const std::string& variant, bool* isNew)
{
    return mSharedImageCache->GetSharedImage(name, format, variant, isNew);
}

SharedImageRef VezeAppBase::GetSharedImage(const std::string& name, const std::string& variant, bool* isNew)
{
    return GetSharedImage(name, PixelFormat_Default, variant, isNew);
}

SharedImageRef VezeAppBase::SetSharedImage(const std::string& name, const std::string& variant, DDImage* image,
                                           bool* isNew)
{
    return mSharedImageCache->SetSharedImage(name, variant, image, isNew);
}

void VezeAppBase::CleanSharedImages()
{
    // The cache is gone only in the last steps of destruction.
    if (mSharedImageCache)
        mSharedImageCache->CleanSharedImages();
}

} // namespace Veze
