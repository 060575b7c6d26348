// The cache of images that levels, board objects, particle emitters and characters name by file
// name: each image is loaded once, on first use, and kept until the cache is cleared, so that
// many objects share it. The application owns one cache, made with itself as the loader, and
// installs it with SetImageMgr; the board clears it for every level, so that the pictures of one
// level go before the next one's come. The one picture read ahead for the level to come
// outlives a clear until that level's load takes it. The character manager keeps another cache.
#pragma once

#include "framework/resources/StringLessNoCase.h"

#include <map>
#include <set>
#include <string>

namespace Veze
{

class AppServices;
class Image;
class MemoryImage;

class ImageMgr
{
public:
    // LOADER (not owned) loads what is not cached; a cache without one loads nothing.
    explicit ImageMgr(AppServices* loader = nullptr) : mLoader(loader) {}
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
    // Loads NAME as GetImage does and keeps it through the clears that come before a GetImage
    // asks for it again: the picture of a level read before the level is loaded. Only the picture
    // read ahead last is kept so.
    Image* ReadAhead(const std::string& name);
    // Keeps NAME, when it is cached, through the clears as ReadAhead does, without loading it:
    // the picture of a level that is loaded again. False when it is not cached.
    bool Keep(const std::string& name);
    // Deletes every image the cache owns but the one read ahead and not yet asked for; every
    // other pointer it handed out becomes invalid.
    void Clear();

    std::map<std::string, MemoryImage*, StringLessNoCase> mImageMap;
    std::set<Image*> mDeleteImages;
    // The name of the picture read ahead and not yet asked for; empty when there is none.
    std::string mReadAhead;

private:
    AppServices* mLoader;
};

// The installed cache, or null before the application has one.
ImageMgr* GetImageMgr();
void SetImageMgr(ImageMgr* imageMgr);

} // namespace Veze
