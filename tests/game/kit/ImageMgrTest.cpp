// The image cache: one entry per name whatever its case, loads through the application's
// loader, retries of failed loads, deletion of everything it owns, and the picture read ahead
// that outlives the clears until its load comes.
#include "game/kit/ImageMgr.h"

#include "tests/framework/app/CountedImage.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Loads a counted image for every name but "missing.png", and records the names.
class LoaderApp : public Veze::Test::TestApp
{
public:
    using TestApp::TestApp;

    DDImage* GetImage(const std::string& path, bool) override
    {
        mLoads.push_back(path);
        return path == "missing.png" ? nullptr : new Veze::Test::CountedImage(&mDeleted);
    }

    std::vector<std::string> mLoads;
    int mDeleted = 0;
};

class ImageMgrTest : public testing::Test
{
protected:
    ImageMgrTest() { Veze::Test::ResetHost(); }

    Veze::Test::TempDir mDir{"imagemgr"};
    LoaderApp mApp{mDir.File("prefs")};
    ImageMgr mImages{&mApp};
};

TEST_F(ImageMgrTest, NamesDifferingInCaseShareOneLoadedEntry)
{
    bool cached = true;
    Image* first = mImages.GetImage("Pegs/Ball.png", &cached, true);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(cached) << "the first call loads, even when the load succeeds";
    EXPECT_EQ(mImages.GetImage("pegs/ball.PNG", &cached, true), first);
    EXPECT_TRUE(cached);
    EXPECT_EQ(mImages.GetImage("pegs/ball.png", nullptr, true), first);
    EXPECT_EQ(mApp.mLoads, (std::vector<std::string>{"Pegs/Ball.png"}));
}

TEST_F(ImageMgrTest, AFailedLoadIsRetriedOnEveryCall)
{
    bool cached = true;
    EXPECT_EQ(mImages.GetImage("missing.png", &cached, true), nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(mImages.GetImage("missing.png", &cached, true), nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(mApp.mLoads.size(), 2u);
}

TEST_F(ImageMgrTest, ClearDeletesCachedAndHandedOverImagesOnceAndLoadsAnew)
{
    mImages.Clear();
    mImages.GetImage("a.png", nullptr, true);
    auto* handed = new Veze::Test::CountedImage(&mApp.mDeleted);
    mImages.AddDeleteImage(handed);
    mImages.AddDeleteImage(handed);
    mImages.AddDeleteImage(nullptr);
    mImages.Clear();
    EXPECT_EQ(mApp.mDeleted, 2);
    bool cached = true;
    EXPECT_NE(mImages.GetImage("a.png", &cached, true), nullptr);
    EXPECT_FALSE(cached);
    EXPECT_EQ(mApp.mLoads.size(), 2u);
}

TEST_F(ImageMgrTest, APictureReadAheadOutlivesClearsUntilItIsAskedFor)
{
    mImages.GetImage("level1.png", nullptr, true);
    Image* ahead = mImages.ReadAhead("Level2.png");
    ASSERT_NE(ahead, nullptr);
    mImages.Clear();
    EXPECT_EQ(mApp.mDeleted, 1) << "the last level's picture goes, the one read ahead stays";
    mImages.Clear();
    bool cached = false;
    EXPECT_EQ(mImages.GetImage("level2.PNG", &cached, true), ahead);
    EXPECT_TRUE(cached);
    // Taken by its load, it goes with the next clear like any other.
    mImages.Clear();
    EXPECT_EQ(mApp.mDeleted, 2);

    // Only the last picture read ahead is kept; one that cannot be read keeps none.
    mImages.ReadAhead("level3.png");
    mImages.ReadAhead("level4.png");
    mImages.Clear();
    EXPECT_EQ(mApp.mDeleted, 3);
    EXPECT_EQ(mImages.ReadAhead("missing.png"), nullptr);
    mImages.Clear();
    EXPECT_EQ(mApp.mDeleted, 4);
    EXPECT_EQ(mApp.mLoads.size(), 5u);
}

TEST_F(ImageMgrTest, AKeptPictureOutlivesClearsWithoutALoadAndOnlyWhenCached)
{
    Image* level = mImages.GetImage("level1.png", nullptr, true);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(mApp.mLoads.size(), 1u);
    // A picture not in the cache is not loaded to be kept.
    EXPECT_FALSE(mImages.Keep("level2.png"));
    EXPECT_EQ(mApp.mLoads.size(), 1u);
    EXPECT_TRUE(mImages.Keep("LEVEL1.png"));
    mImages.Clear();
    EXPECT_EQ(mApp.mDeleted, 0) << "the level loaded again keeps its picture";
    bool cached = false;
    EXPECT_EQ(mImages.GetImage("level1.png", &cached, true), level);
    EXPECT_TRUE(cached);
    EXPECT_EQ(mApp.mLoads.size(), 1u);
    // Taken by its load, it goes with the next clear like any other.
    mImages.Clear();
    EXPECT_EQ(mApp.mDeleted, 1);
}

} // namespace
} // namespace Veze
