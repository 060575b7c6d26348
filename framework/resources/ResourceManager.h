// The resource manager as the game's resource binding uses it: the lookups that must succeed,
// which record the first failure and throw, and the recorded error. The tables behind the
// lookups, the resource maps and group loading build on this class.
#pragma once

#include "framework/resources/ResourceManagerException.h"
#include "framework/resources/SharedImageRef.h"

#include <string>

namespace Veze
{

class Font;
class Image;
class VezeAppBase;

class ResourceManager
{
public:
    explicit ResourceManager(VezeAppBase* app = nullptr) : mApp(app) {}
    virtual ~ResourceManager() = default;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Each answers the loaded resource of the id (compared exactly, case included); an id that
    // is unknown or not loaded records "<Kind> resource not found: " and the id, unless an error
    // is already recorded, and throws ResourceManagerException with the recorded text. Without
    // tables of its own, this class knows no id.
    virtual SharedImageRef GetImageThrow(const std::string& id);
    virtual SharedImageRef GetAtlasThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    // A new image on the atlas entry's area of its loaded atlas, owned by the caller.
    virtual Image* GetAtlasImageThrow(const std::string& id);

    // Records an error unless one is recorded already; always false.
    bool Fail(const std::string& text);
    bool HadError() const { return mHadError; }
    std::string GetErrorText() const { return mErrorText; }

    VezeAppBase* mApp; // not owned

protected:
    // Fail with the text, then throw it.
    [[noreturn]] void FailThrow(const std::string& text);

    std::string mErrorText;
    bool mHadError = false;
};

} // namespace Veze
