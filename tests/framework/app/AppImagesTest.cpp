// The application object's images: its shared image cache loads through its GetImage and is
// cleaned every tick, its resource manager loads groups from the bundle, and destruction frees
// every cached image after the manager has let go of its references.
#include "framework/app/SharedImageCache.h"
#include "framework/graphics/FontImageSource.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "tests/framework/app/CountedImage.h"
#include "tests/framework/app/TestApp.h"
#include "tools/resources/ResourceMapWriter.h"
#include "tools/resources/TextureFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace Veze
{
namespace
{

using Test::CountedImage;

// Loads no file: records each request and hands out counted images, none for a "missing" path.
class ImageApp : public Veze::Test::TestApp
{
public:
    ImageApp(const std::string& preferencesPath, int* deleted) : TestApp(preferencesPath), mDeleted(deleted) {}

    using VezeAppBase::GetImage;
    DDImage* GetImage(const std::string& path, PixelFormat format, bool unused) override
    {
        mLoads.emplace_back(path, format);
        return path.find("missing") != std::string::npos ? nullptr : new CountedImage(mDeleted);
    }

    int* mDeleted;
    std::vector<std::pair<std::string, PixelFormat>> mLoads;
};

// A bundle in a folder of its own holding one 2 by 2 texture, "images/ball.tex", and an image
// map that files it as IMAGE_BALL in group "Game" under the resolution folder "hd/".
class AppImagesTest : public ::testing::Test
{
protected:
    AppImagesTest() : mSavedBundle(GetHostServices().mBundleDir), mSavedPrefix(VezeAppBase::mResPathPrefix)
    {
        Veze::Test::ResetHost();
        GetHostServices().mBundleDir = mBundle.Path() + "/";
        VezeAppBase::mResPathPrefix = "hd/";
        std::filesystem::create_directories(mBundle.File("images"));
        std::filesystem::create_directories(mBundle.File("data_res/hd"));
        TexturePixels texture;
        texture.mFormat = PixelFormat_RGBA8888;
        texture.mWidth = texture.mHeight = 2;
        texture.mPixels.assign(16, 0x80);
        EXPECT_TRUE(WriteTextureFile(mBundle.File("images/ball.tex"), texture, false));
        ImageRes ball;
        ball.mId = "IMAGE_BALL";
        ball.mResGroup = "Game";
        ball.mPath = "images/ball.tex";
        ball.mRows = ball.mCols = 1;
        ResourceMapWriter map;
        map.AddImage(ball);
        EXPECT_TRUE(map.WriteFile(mBundle.File("data_res/hd/imageMap.dat")));
    }
    ~AppImagesTest() override
    {
        GetHostServices().mBundleDir = mSavedBundle;
        VezeAppBase::mResPathPrefix = mSavedPrefix;
    }

    std::string mSavedBundle;
    std::string mSavedPrefix;
    Veze::Test::TempDir mBundle{"bundle"};
    Veze::Test::TempDir mDir{"images"};
};

TEST_F(AppImagesTest, SharedImagesLoadThroughTheApplicationAndGoOnTheTickAfterTheirLastRelease)
{
    int deleted = 0;
    ImageApp app(mDir.File("prefs"), &deleted);
    bool isNew = false;
    SharedImageRef first = app.GetSharedImage("images/Ball", PixelFormat_RGBA4444, "", &isNew);
    EXPECT_TRUE(isNew);
    SharedImageRef second = app.GetSharedImage("IMAGES/BALL", "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(static_cast<DDImage*>(first), static_cast<DDImage*>(second));
    DDImage mine;
    EXPECT_EQ(static_cast<DDImage*>(app.SetSharedImage("images/ball", "", &mine, &isNew)),
              static_cast<DDImage*>(first));
    EXPECT_FALSE(isNew);
    app.SetSharedImage("!made", "", new CountedImage(&deleted), &isNew);
    EXPECT_TRUE(isNew);
    testing::internal::CaptureStdout();
    EXPECT_EQ(static_cast<DDImage*>(app.GetSharedImage("images/missing", "", nullptr)), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR Image not loaded: images/missing\n");
    EXPECT_EQ(app.mLoads, (std::vector<std::pair<std::string, PixelFormat>>{
                              {"images/Ball", PixelFormat_RGBA4444}, {"images/missing", PixelFormat_Default}}));

    // Released in this tick and asked for again: still there, not loaded again.
    first.Release();
    second.Release();
    second = app.GetSharedImage("images/ball", "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(app.mLoads.size(), 2u);
    app.UpdateFrames();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(app.mSharedImageCache->mSharedImageMap.size(), 1u);

    second.Release();
    app.UpdateFrames();
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(app.mSharedImageCache->mSharedImageMap.empty());

    // The one-flag form asks the application's own loader for the default format.
    std::unique_ptr<DDImage> plain(app.GetImage("images/plain", true));
    EXPECT_EQ(app.mLoads.back(), std::make_pair(std::string("images/plain"), PixelFormat_Default));
}

TEST_F(AppImagesTest, TheResourceManagerLoadsAGroupFromTheBundle)
{
    Veze::Test::TestApp app(mDir.File("prefs"));
    ResourceManager& manager = *app.mResourceManager;
    manager.ReadAllMaps();
    ASSERT_EQ(manager.mImageMap.count("IMAGE_BALL"), 1u);
    VezeAppBase::UpdateAllowInputTimeStamp();

    EXPECT_TRUE(manager.LoadResources("Game")) << manager.GetErrorText();
    EXPECT_TRUE(manager.IsGroupLoaded("Game"));
    EXPECT_TRUE(VezeAppBase::UpdateAllowInputTimeStamp());
    const SharedImageRef ball = manager.GetImageThrow("IMAGE_BALL");
    const DDImage* image = ball;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 2);
    EXPECT_EQ(image->mHeight, 2);
    bool isNew = true;
    const SharedImageRef cached = app.GetSharedImage(mBundle.File("images/ball.tex"), "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(static_cast<const DDImage*>(cached), image);

    // The sound manager the resources load into is the application's, once Init has made it.
    EXPECT_EQ(manager.mHost->GetSoundManager(), nullptr);
    app.Init();
    ASSERT_NE(app.mSoundManager, nullptr);
    EXPECT_EQ(manager.mHost->GetSoundManager(), app.mSoundManager.get());
}

TEST_F(AppImagesTest, DestructionFreesEveryCachedImageAfterTheManagerLetGo)
{
    int deleted = 0;
    {
        ImageApp app(mDir.File("prefs"), &deleted);
        app.mResourceManager->ReadAllMaps();
        ASSERT_TRUE(app.mResourceManager->LoadResources("Game"));
        EXPECT_EQ(app.mLoads.front().first, mBundle.File("images/ball.tex"));
        // One entry still referred to by the manager, one whose last reference went this tick.
        app.GetSharedImage("images/released", "", nullptr);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 2);
}

TEST_F(AppImagesTest, FontsFindTheirImagesInTheCacheAndTheirFilesInTheBundleWhileTheApplicationLives)
{
    int deleted = 0;
    {
        ImageApp app(mDir.File("prefs"), &deleted);
        EXPECT_EQ(GetFontResourceDir(&app), mBundle.Path() + "/");
        SharedImageRef glyphs = GetFontSharedImage(&app, "fonts/glyphs", PixelFormat_RGBA4444);
        EXPECT_NE(static_cast<DDImage*>(glyphs), nullptr);
        EXPECT_EQ(app.mLoads.back(), std::make_pair(std::string("fonts/glyphs"), PixelFormat_RGBA4444));
    }
    EXPECT_EQ(GetFontResourceDir(nullptr), "");
}

} // namespace
} // namespace Veze
