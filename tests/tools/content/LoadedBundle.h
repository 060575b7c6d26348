// One application over the generated bundle with every group loaded and bound, and the pixels
// of its pictures read from their texture files.
#pragma once

#include "framework/app/ImageLoading.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/app/TestApp.h"
#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Veze::Test
{

inline const std::string kBundle = Veze::Test::BundleDir() + "/";
inline const std::string kPrefix = "1024x768/";

// One application over the generated bundle with every group loaded and bound.
class LoadedBundle : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sSavedBundle = GetHostServices().mBundleDir;
        sSavedPrefix = VezeAppBase::mResPathPrefix;
        Veze::Test::ResetHost();
        GetHostServices().mBundleDir = kBundle;
        VezeAppBase::mResPathPrefix = kPrefix;
        sPrefs = std::make_unique<Veze::Test::TempDir>("prefs");
        sApp = std::make_unique<Veze::Test::TestApp>(sPrefs->File("prefs"));
        sApp->Init();
        sApp->mResourceManager->ReadAllMaps();
    }
    static void TearDownTestSuite()
    {
        // The pictures bound here go with this suite's application; the next suite binds its own.
        if (sLoaded)
        {
            for (const ResourceGroupInfo& group : gResourceGroups)
                UnbindResourcesByName(group.mName);
            DeleteAtlasSubImages();
        }
        sLoaded = false;
        sApp.reset();
        sPrefs.reset();
        GetHostServices().mBundleDir = sSavedBundle;
        VezeAppBase::mResPathPrefix = sSavedPrefix;
    }
    static ResourceManager& Manager() { return *sApp->mResourceManager; }
    static void LoadAll()
    {
        if (sLoaded)
            return;
        sLoaded = true;
        for (const ResourceGroupInfo& group : gResourceGroups)
        {
            EXPECT_TRUE(Manager().LoadResources(group.mName))
                << group.mName << ": " << Manager().GetErrorText();
            EXPECT_TRUE(ExtractResourcesByName(&Manager(), group.mName, true)) << group.mName;
            EXPECT_FALSE(Manager().HadError()) << group.mName << ": " << Manager().GetErrorText();
        }
    }
    static Image* ImageOf(int id) { return GetImageById(id); }

    static inline std::string sSavedBundle;
    static inline std::string sSavedPrefix;
    static inline std::unique_ptr<Veze::Test::TempDir> sPrefs;
    static inline std::unique_ptr<Veze::Test::TestApp> sApp;
    static inline bool sLoaded = false;
};

// The pixels of a bound image, read once from its texture file (premultiplied RGBA bytes); an
// atlas sub-image reads its part of the atlas.
class PicturePixels
{
public:
    PicturePixels(ResourceManager& manager, const std::string& id)
    {
        std::string path;
        if (auto entry = manager.mAtlasImageMap.find(id); entry != manager.mAtlasImageMap.end())
        {
            const auto* sub = static_cast<const AtlasImageRes*>(entry->second.get());
            path = sub->mAtlas->mPath;
            mX = sub->mX;
            mY = sub->mY;
        }
        else
            path = manager.mImageMap.at(id)->mPath;
        EXPECT_TRUE(LoadTexturePixels((kBundle + path).c_str(), true, &mTexture)) << path;
    }
    uint32_t At(int x, int y) const
    {
        const size_t at = (size_t(mY + y) * size_t(mTexture.mWidth) + size_t(mX + x)) * 4;
        if (at + 3 >= mTexture.mPixels.size())
            return 0;
        return uint32_t(mTexture.mPixels[at]) | uint32_t(mTexture.mPixels[at + 1]) << 8 |
               uint32_t(mTexture.mPixels[at + 2]) << 16 | uint32_t(mTexture.mPixels[at + 3]) << 24;
    }
    int Alpha(int x, int y) const { return static_cast<int>(At(x, y) >> 24); }

private:
    TexturePixels mTexture;
    int mX = 0;
    int mY = 0;
};

inline uint32_t PixelOf(ResourceManager& manager, const std::string& id, int x, int y)
{
    return PicturePixels(manager, id).At(x, y);
}

} // namespace Veze::Test
