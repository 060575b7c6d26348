// The application's image cache as the board objects reach it: images by path, loaded on demand
// and kept by the cache. The application installs its cache with SetImageMgr.
#pragma once

#include <string>

namespace Veze
{

class Image;

class ImageMgr
{
public:
    virtual ~ImageMgr() = default;
    // The cached image of PATH (names compared without regard to case); when it is not cached and
    // LOAD is set, it is loaded and kept. *WAS_CACHED (when given) tells whether it was cached
    // already. Null when there is no such image.
    virtual Image* GetImage(const std::string& path, bool* wasCached, bool load) = 0;
};

// The installed cache, or null before the application has one.
ImageMgr* GetImageMgr();
void SetImageMgr(ImageMgr* imageMgr);

} // namespace Veze
