// The application object's image loading and its shared image cache.
#include "framework/app/ImageLoading.h"
#include "framework/app/PictureReadAhead.h"
#include "framework/app/SharedImageCache.h"
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <memory>

namespace Veze
{

// Asks the read-ahead for a picture of this path and format first, and loads from the file on this
// thread only when there is no read-ahead or Take has nothing to give.
DDImage* VezeAppBase::GetImage(const std::string& path, PixelFormat format, bool unused)
{
    if (DDImage* image = mPictureReadAhead ? mPictureReadAhead->Take(path, format) : nullptr)
        return image;
    return GetImageFromFile(path, format);
}

DDImage* VezeAppBase::GetImage(const std::string& path, bool flag)
{
    return GetImage(path, PixelFormat_Default, false);
}

// Makes a new image of the rectangle's size in the source's pixel format and draws the source into
// it. The caller receives the raw pointer, and the source is only read.
DDImage* VezeAppBase::CopyImage(Image* image, const TRect<int>& rect)
{
    auto* copy = new DDImage();
    copy->Create(rect.mWidth, rect.mHeight, image->mPixelFormat);
    // Drawn shifted so that the rectangle's top-left corner lands on the copy's (0, 0).
    const std::unique_ptr<Graphics> g(copy->GetGraphics());
    // With a rectangle at (10, 20) the source is drawn at (-10, -20), so its pixel (10, 20)
    // becomes the copy's (0, 0).
    g->DrawImage(image, -rect.mX, -rect.mY);
    return copy;
}

// Copies the whole image by passing a rectangle at (0, 0) with its full size.
DDImage* VezeAppBase::CopyImage(Image* image)
{
    return CopyImage(image, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
}

SharedImageRef VezeAppBase::GetSharedImage(const std::string& name, PixelFormat format,
                                           const std::string& variant, bool* isNew)
{
    return mSharedImageCache->GetSharedImage(name, format, variant, isNew);
}

// Same lookup in the default pixel format.
SharedImageRef VezeAppBase::GetSharedImage(const std::string& name, const std::string& variant, bool* isNew)
{
    return GetSharedImage(name, PixelFormat_Default, variant, isNew);
}

SharedImageRef VezeAppBase::SetSharedImage(const std::string& name, const std::string& variant,
                                           DDImage* image, bool* isNew)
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
