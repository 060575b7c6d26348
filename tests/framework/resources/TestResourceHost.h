// A resource host for the resource manager tests: a bundle in a temporary folder, a real shared
// image cache, and a sound manager that only keeps slots and records what it was told.
#pragma once

#include "framework/app/ImageLoading.h"
#include "framework/app/SharedImageCache.h"
#include "framework/resources/ResourceHost.h"
#include "framework/util/SoundManager.h"
#include "tests/support/TempDir.h"
#include "tools/resources/TextureFileWriter.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Veze::Test
{

// Sounds are slots that map an id to a path, with no audio behind them. The maps and lists are
// public so that a test can read them directly. Volumes and pans are kept apart from the slots, so
// releasing a sound leaves its last recorded values in place.
class FakeSoundManager : public SoundManager
{
public:
    void Enable(bool) override {}
    bool Initialized() override { return true; }
    bool LoadSound(unsigned int id, const std::string& path) override
    {
        // Recorded before the checks, so refused loads appear in the list too.
        mLoadedPaths.push_back(path);
        // The unsigned comparison also refuses a negative id that was converted on the way in. A
        // refused load leaves whatever the slot held before.
        if (id >= unsigned(kMaxSounds) || !std::filesystem::exists(path))
            return false;
        mSlots[id] = path;
        return true;
    }
    int LoadSound(const std::string&) override { return -1; }
    void ReleaseSound(unsigned int id) override
    {
        // Noted even when the slot is empty, so a repeated release shows up twice; ReleaseSounds
        // adds nothing here.
        mReleased.push_back(int(id));
        mSlots.erase(id);
    }
    void SetVolume(double) override {}
    bool SetBaseVolume(unsigned int id, double volume) override
    {
        mBaseVolumes[id] = volume;
        return true;
    }
    bool SetBasePan(unsigned int id, int pan) override
    {
        mBasePans[id] = pan;
        return true;
    }
    SoundInstance* GetSoundInstance(unsigned int) override { return nullptr; }
    void ReleaseSounds() override { mSlots.clear(); }
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return 1.0; }
    void SetMasterVolume(double) override {}
    void Flush() override {}
    void StopAllSounds() override {}
    // Finds the lowest empty slot, or -1 when all are taken: with 0 and 2 loaded it gives 1.
    // Nothing is reserved, so the same id comes back until a LoadSound fills it.
    int GetFreeSoundId() override
    {
        for (int id = 0; id < kMaxSounds; ++id)
        {
            if (mSlots.count(unsigned(id)) == 0)
                return id;
        }
        return -1;
    }
    int GetNumSounds() override { return int(mSlots.size()); }

    std::map<unsigned, std::string> mSlots;
    std::map<unsigned, double> mBaseVolumes;
    std::map<unsigned, int> mBasePans;
    std::vector<std::string> mLoadedPaths;
    std::vector<int> mReleased;
};

class TestResourceHost : public ResourceHost
{
public:
    // The loader captures this host, so the host must stay at one address while the cache can
    // still call it.
    TestResourceHost()
        : mCache(
              [this](const std::string& path, PixelFormat format)
              {
                  // Counted before the file is read, so failed attempts count as well. A request
                  // the cache answers without calling the loader leaves the count unchanged.
                  ++mImageLoads;
                  mLoadedFormats.push_back(format);
                  return GetImageFromFile(path, format);
              })
    {
    }

    std::string GetResourceDir() override { return mBundle.Path() + "/"; }
    std::string GetResourceDir(const std::string& path) override
    {
        const std::string full = GetResourceDir() + path;
        // A missing file or a folder gives an empty string, unlike FileExists, which accepts
        // folders too.
        return std::filesystem::is_regular_file(full) ? full : std::string();
    }
    std::string GetResPathPrefix() override { return mResPathPrefix; }
    bool FileExists(const std::string& path) override { return std::filesystem::exists(path); }
    SharedImageRef GetSharedImage(const std::string& name, PixelFormat format, const std::string& variant,
                                  bool* isNew) override
    {
        return mCache.GetSharedImage(name, format, variant, isNew);
    }
    Image* GetImage(const std::string& path, bool) override
    {
        // Goes around mCache, so neither mImageLoads nor mLoadedFormats changes.
        return GetImageFromFile(path, PixelFormat_Default);
    }
    SoundManager* GetSoundManager() override { return &mSounds; }
    bool Is3DAccelerated() override { return m3DAccelerated; }
    void SetUpdateAllowInputTimeStamp() override { ++mAllowInputCount; }

    // Writes a bundle file, making its folders.
    void AddFile(const std::string& relative, const std::string& bytes = "data")
    {
        const std::filesystem::path full = GetResourceDir() + relative;
        // Does nothing for folders that already exist, so several files can share one.
        std::filesystem::create_directories(full.parent_path());
        WriteFile(full.string(), bytes);
    }
    // Writes a small ".tex" picture of the size into the bundle.
    void AddTexture(const std::string& relative, int width = 2, int height = 2)
    {
        TexturePixels texture;
        texture.mFormat = PixelFormat_RGBA8888;
        texture.mWidth = width;
        texture.mHeight = height;
        // Four bytes per pixel, all 0x80 including alpha: the default 2 by 2 picture takes 16
        // bytes. The cast comes first so that the product is computed as size_t.
        texture.mPixels.assign(size_t(width) * height * 4, 0x80);
        const std::vector<uint8_t> bytes = EncodeTextureFile(texture, false);
        // Built from a range because the encoded bytes may contain zeros, which would end a C
        // string early.
        AddFile(relative, std::string(bytes.begin(), bytes.end()));
    }

    TempDir mBundle{"bundle"};
    std::string mResPathPrefix = "hd/";
    SharedImageCache mCache;
    FakeSoundManager mSounds;
    bool m3DAccelerated = true;
    int mAllowInputCount = 0;
    int mImageLoads = 0;
    std::vector<PixelFormat> mLoadedFormats;
};

} // namespace Veze::Test
