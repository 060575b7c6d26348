// The shared image cache: its table is read and changed only under the graphics lock; loading
// runs outside it, the reference taken under the lock keeping the entry alive meanwhile.
#include "framework/app/SharedImageCache.h"
#include "framework/util/Log.h"

#include "framework/app/ImageLoading.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/ProcessHeap.h"
#include "framework/util/CritSect.h"
#include "framework/util/StringUtil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Veze
{
namespace
{

// The smallest picture whose texture's storage is freed by a worker: a 512 by 512 one, whose
// storage is a mapping of its own once the start is over (ProcessHeap.h).
constexpr long kLargeTexturePixels = 512L * 512L;

// The storage of the image's texture, kept past the texture by a handle the host gives (the
// caller frees it through mReleaseTextureStorage); null for a small picture, a texture the image
// does not own or a host that cannot hand storage over. Called with the image's context current.
void* KeepStorage(const DDImage& image)
{
    const ThreadGLContextHooks& hooks = GetHostServices().mThreadGLContext;
    if (!image.mOwnsTexture || image.mTexture == 0 || !hooks.mExportTexture || !hooks.mReleaseTextureStorage ||
        long(image.mWidth) * long(image.mHeight) < kLargeTexturePixels)
        return nullptr;
    return hooks.mExportTexture(image.mTexture);
}

} // namespace

SharedImageCache::SharedImageCache(ImageLoader loader) : mLoader(std::move(loader))
{
    if (!mLoader)
        mLoader = GetImageFromFile;
}

SharedImageCache::~SharedImageCache()
{
    AutoCrit lock(GraphicsCritSect);
    for (auto& [key, entry] : mSharedImageMap)
    {
        if (entry.mImage != nullptr && !entry.mImage->mIsSubImage)
            delete entry.mImage;
        entry.mImage = nullptr;
        entry.mCacheDirty = nullptr;
    }
    mSharedImageMap.clear();
    // The storage releases still running end with mStorageReleases, whose futures wait for them.
}

SharedImageRef SharedImageCache::FindOrInsert(const std::string& name, const std::string& variant,
                                              bool* inserted, const std::string** upperName)
{
    const Key key(StringToUpper(name), StringToUpper(variant));
    AutoCrit lock(GraphicsCritSect);
    auto [it, isNew] = mSharedImageMap.try_emplace(key);
    // Only a new entry: references held on other threads read the flag of an existing one.
    if (isNew)
        it->second.mCacheDirty = &mSharedImagesDirty;
    *inserted = isNew;
    *upperName = &it->first.first;
    return SharedImageRef(&it->second);
}

SharedImageRef SharedImageCache::GetSharedImage(const std::string& name, PixelFormat format,
                                                const std::string& variant, bool* isNew)
{
    bool inserted = false;
    const std::string* upperName = nullptr;
    SharedImageRef ref = FindOrInsert(name, variant, &inserted, &upperName);
    if (isNew != nullptr)
        *isNew = inserted;
    if (!inserted)
        return ref;
    SharedImage* entry = ref.mSharedImage;
    if (!name.empty() && name[0] == '!')
        entry->mImage = new DDImage();
    else
    {
        entry->mImage = mLoader(name, format);
        if (entry->mImage == nullptr)
            LogFormat(LogLevel::Error, "app", "ERROR Image not loaded: %s", name.c_str());
        else
            entry->mImage->mFilePath = upperName->c_str();
    }
    return ref;
}

SharedImageRef SharedImageCache::GetSharedImage(const std::string& name, const std::string& variant,
                                                bool* isNew)
{
    return GetSharedImage(name, PixelFormat_Default, variant, isNew);
}

SharedImageRef SharedImageCache::SetSharedImage(const std::string& name, const std::string& variant,
                                                DDImage* image, bool* isNew)
{
    bool inserted = false;
    const std::string* upperName = nullptr;
    SharedImageRef ref = FindOrInsert(name, variant, &inserted, &upperName);
    if (isNew != nullptr)
        *isNew = inserted;
    if (inserted)
        ref.mSharedImage->mImage = image;
    return ref;
}

void SharedImageCache::CleanSharedImages()
{
    bool texturesGone = false;
    std::vector<void*> storages;
    {
        AutoCrit lock(GraphicsCritSect);
        if (!mSharedImagesDirty)
            return;
        for (auto it = mSharedImageMap.begin(); it != mSharedImageMap.end();)
        {
            if (it->second.mRefCount > 0)
            {
                ++it;
                continue;
            }
            DDImage* image = it->second.mImage;
            if (image != nullptr && !image->mIsSubImage)
            {
                if (void* storage = KeepStorage(*image))
                    storages.push_back(storage);
                delete image;
                texturesGone = true;
            }
            it = mSharedImageMap.erase(it);
        }
        mSharedImagesDirty = false;
    }
    if (texturesGone)
        MapLargeBlocksApart();
    mStorageReleases.erase(std::remove_if(mStorageReleases.begin(), mStorageReleases.end(),
                                          [](const std::future<void>& release)
                                          { return release.wait_for(std::chrono::seconds(0)) ==
                                                   std::future_status::ready; }),
                           mStorageReleases.end());
    if (storages.empty())
        return;
    // The last hold on each storage: a worker frees it.
    mStorageReleases.push_back(std::async(std::launch::async,
                                          [release = GetHostServices().mThreadGLContext.mReleaseTextureStorage,
                                           storages = std::move(storages)]
                                          {
                                              for (void* storage : storages)
                                                  release(storage);
                                          }));
}

} // namespace Veze
