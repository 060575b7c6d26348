// The cache of images that levels, board objects, particle emitters and characters name by file
// name: each image is loaded once, on first use, and kept until the cache is cleared, so that
// many objects share it. The application owns one cache and installs it with SetImageMgr; the
// character manager keeps another.
#pragma once

#include "framework/resources/StringLessNoCase.h"

#include <map>
#include <set>
#include <string>

namespace Veze
{

class Image;
class MemoryImage;

class ImageMgr
{
public:
    ImageMgr() = default;
    virtual ~ImageMgr();
    ImageMgr(const ImageMgr&) = delete;
    ImageMgr& operator=(const ImageMgr&) = delete;

    // The cached image of NAME (names compared without regard to case); on a miss with LOAD set
    // it is loaded through the application's image loader and kept. *WAS_CACHED (when given)
    // tells whether the entry held an image already. Null when the image cannot be loaded; such
    // an entry is tried again on the next call. Virtual so that board tests can hand out images
    // of their own.
    virtual Image* GetImage(const std::string& name, bool* wasCached, bool load);
    // Takes IMAGE for deletion at the next Clear; null is ignored, a second hand-over kept once.
    void AddDeleteImage(Image* image);
    // Deletes every image the cache owns; every pointer it handed out becomes invalid.
    void Clear();

    std::map<std::string, MemoryImage*, StringLessNoCase> mImageMap;
    std::set<Image*> mDeleteImages;
};

// The installed cache, or null before the application has one.
ImageMgr* GetImageMgr();
void SetImageMgr(ImageMgr* imageMgr);

} // namespace Veze
