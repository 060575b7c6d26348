// What the resource manager asks of the application it serves: the bundle, the shared image
// cache, image loading, the sound manager and the input time-stamp flag. The application object
// implements it; tests put a small host of their own in its place.
#pragma once

#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/SharedImageRef.h"

#include <string>

namespace Veze
{

class Image;
class SoundManager;

class ResourceHost
{
public:
    virtual ~ResourceHost() = default;

    // The bundle's resource folder with a trailing "/".
    virtual std::string GetResourceDir() = 0;
    // The full path of the bundle resource at the relative path; "" when the bundle has none.
    virtual std::string GetResourceDir(const std::string& path) = 0;
    // The resolution folder of the resource maps, with a trailing "/".
    virtual std::string GetResPathPrefix() = 0;
    virtual bool FileExists(const std::string& path) = 0;
    virtual SharedImageRef GetSharedImage(const std::string& name, PixelFormat format,
                                          const std::string& variant, bool* isNew) = 0;
    // A new image from the file, owned by the caller, or null.
    virtual Image* GetImage(const std::string& path, bool flag) = 0;
    // Null when the application has no sound.
    virtual SoundManager* GetSoundManager() = 0;
    virtual bool Is3DAccelerated() = 0;
    // Lets the next input through after a load (the application's mUpdateAllowInputTimeStamp).
    virtual void SetUpdateAllowInputTimeStamp() = 0;
};

} // namespace Veze
