// A resource manager for the binding tests: it holds the ids it is told are loaded, answers
// empty images and fonts for them (never drawn, only compared) and records every lookup in order.
#pragma once

#include "framework/graphics/Font.h"
#include "framework/resources/ResourceManager.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Veze::Test
{

class FakeResourceManager : public ResourceManager
{
public:
    void LoadImage(const std::string& id) { mImages[id].mImage = NewObject<DDImage>(); }
    void LoadAtlas(const std::string& id) { mAtlases[id].mImage = NewObject<DDImage>(); }
    void LoadFont(const std::string& id) { mFonts[id] = NewObject<Font>(); }
    void LoadSound(const std::string& id, int number) { mSounds[id] = number; }
    void AddAtlasEntry(const std::string& id) { mAtlasEntries.insert(id); }

    SharedImageRef GetImageThrow(const std::string& id) override
    {
        mCalls.push_back("image " + id);
        auto found = mImages.find(id);
        if (found == mImages.end())
            return ResourceManager::GetImageThrow(id);
        return SharedImageRef(&found->second);
    }

    SharedImageRef GetAtlasThrow(const std::string& id) override
    {
        mCalls.push_back("atlas " + id);
        auto found = mAtlases.find(id);
        if (found == mAtlases.end())
            return ResourceManager::GetAtlasThrow(id);
        return SharedImageRef(&found->second);
    }

    Font* GetFontThrow(const std::string& id) override
    {
        mCalls.push_back("font " + id);
        auto found = mFonts.find(id);
        return found != mFonts.end() ? found->second : ResourceManager::GetFontThrow(id);
    }

    int GetSoundThrow(const std::string& id) override
    {
        mCalls.push_back("sound " + id);
        auto found = mSounds.find(id);
        return found != mSounds.end() ? found->second : ResourceManager::GetSoundThrow(id);
    }

    // A new image each time, like the manager's new image on the atlas entry, handed to the caller
    // (the binding deletes it when the group is unbound).
    Image* GetAtlasImageThrow(const std::string& id) override
    {
        mCalls.push_back("sub-image " + id);
        if (mAtlasEntries.count(id) == 0)
            return ResourceManager::GetAtlasImageThrow(id);
        return new DDImage();
    }

    std::map<std::string, SharedImage> mImages;
    std::map<std::string, SharedImage> mAtlases;
    std::map<std::string, Font*> mFonts;
    std::map<std::string, int> mSounds;
    std::set<std::string> mAtlasEntries;
    std::vector<std::string> mCalls;

private:
    // Empty objects that live as long as the manager.
    template <typename T> T* NewObject()
    {
        auto object = std::make_unique<T>();
        T* raw = object.get();
        mStorage.push_back(std::move(object));
        return raw;
    }

    std::vector<std::shared_ptr<void>> mStorage;
};

} // namespace Veze::Test
