// The shared image cache: its table is read and changed only under the graphics lock; loading
// runs outside it, the reference taken under the lock keeping the entry alive meanwhile.
#include "framework/app/SharedImageCache.h"
#include "framework/util/Log.h"

#include "framework/app/ImageLoading.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/ProcessHeap.h"
#include "framework/util/CritSect.h"
#include "framework/util/StringUtil.h"

#include <cstdio>

namespace Veze
{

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
                delete image;
                texturesGone = true;
            }
            it = mSharedImageMap.erase(it);
        }
        mSharedImagesDirty = false;
    }
    if (texturesGone)
        MapLargeBlocksApart();
}

} // namespace Veze
