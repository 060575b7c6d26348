// The application's shared image cache: images loaded once per (file name, variant), both
// compared in upper case, handed out as counted references. An entry whose last reference went
// away stays until the next clean-up (every update tick), so an image released and asked for
// again within one tick is not loaded twice. The application object holds one and forwards its
// GetSharedImage, SetSharedImage and CleanSharedImages here.
#pragma once

#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/SharedImageRef.h"

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Veze
{

class SharedImageCache
{
public:
    // Loads the image of a name that does not begin with "!"; null when it cannot.
    using ImageLoader = std::function<DDImage*(const std::string& path, PixelFormat format)>;

    // Without a loader, images are loaded by GetImageFromFile.
    explicit SharedImageCache(ImageLoader loader = nullptr);
    // Frees every image whatever the counts.
    ~SharedImageCache();
    SharedImageCache(const SharedImageCache&) = delete;
    SharedImageCache& operator=(const SharedImageCache&) = delete;

    // The entry of (name, variant), made and loaded on the first request: a name beginning with
    // "!" gets a new empty image, any other is loaded from the file (a failure prints
    // "ERROR Image not loaded: %s" and leaves the entry without image until it is cleaned away).
    SharedImageRef GetSharedImage(const std::string& name, PixelFormat format, const std::string& variant,
                                  bool* isNew);
    SharedImageRef GetSharedImage(const std::string& name, const std::string& variant, bool* isNew);
    // Puts the caller's image under the key when the key is new (the cache then owns it);
    // otherwise answers the existing entry and leaves the image to the caller.
    SharedImageRef SetSharedImage(const std::string& name, const std::string& variant, DDImage* image,
                                  bool* isNew);
    // When a count has dropped to 0 since the last clean-up, removes every entry nobody refers to
    // and deletes its image (sub-images share their parent's texture and are not deleted). A large
    // texture's storage, where the host can hand it over, is freed by a worker once its texture
    // has gone: handing its pages back to the system takes milliseconds.
    void CleanSharedImages();

    using Key = std::pair<std::string, std::string>;
    std::map<Key, SharedImage> mSharedImageMap;
    std::atomic<bool> mSharedImagesDirty{false};

private:
    SharedImageRef FindOrInsert(const std::string& name, const std::string& variant, bool* inserted,
                                const std::string** upperName);

    ImageLoader mLoader;
    // The workers freeing the storage of textures that went; waited for by the destructor.
    std::vector<std::future<void>> mStorageReleases;
};

} // namespace Veze
