// Board object images: the lookup order of image names (level prop images, the emitters folder,
// bundle paths), names that would leave the resource folder, and drawing in board units with
// offset, rotation, mirroring and partial wipes.
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/board/BoardTestSupport.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/platform/host/HostServices.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

// An image cache that knows a few paths and records every request.
class FakeImageMgr : public ImageMgr
{
public:
    // Logs the request before the lookup, so the log shows misses and the order of the tries.
    // wasCached may be null, and it becomes true only for a found image while cached is set.
    Image* GetImage(const std::string& path, bool* wasCached, bool load) override
    {
        requests.push_back(path);
        EXPECT_TRUE(load);
        const auto found = images.find(path);
        if (wasCached != nullptr)
            *wasCached = found != images.end() && cached;
        return found == images.end() ? nullptr : found->second;
    }

    std::map<std::string, Image*> images;
    std::vector<std::string> requests;
    bool cached = false;
};

class PhysObjLoadImageTest : public BoardTest
{
protected:
    // The old folders are saved before they are replaced, so that TearDown can put them back. With
    // /res/ and hd/ fixed, the expected paths can be written out in full.
    void SetUp() override
    {
        BoardTest::SetUp();
        SetImageMgr(&mImages);
        mSavedBundleDir = GetHostServices().mBundleDir;
        mSavedPrefix = VezeAppBase::mResPathPrefix;
        GetHostServices().mBundleDir = "/res/";
        VezeAppBase::mResPathPrefix = "hd/";
    }
    void TearDown() override
    {
        // mImages is a member of this fixture and dies with it, so the global manager must stop
        // pointing to it first.
        SetImageMgr(nullptr);
        GetHostServices().mBundleDir = mSavedBundleDir;
        VezeAppBase::mResPathPrefix = mSavedPrefix;
        BoardTest::TearDown();
    }

    FakeImageMgr mImages;
    Image mPicture;
    std::string mSavedBundleDir;
    std::string mSavedPrefix;
};

TEST_F(PhysObjLoadImageTest, LevelPropImagesComeFromTheResourceSet)
{
    Image* const saved = IMAGE_LEVEL_BUMPERA;
    // The global pointer is put back on the last line of the test. The checks in between go on
    // after a failure, so that line is still reached.
    IMAGE_LEVEL_BUMPERA = &mPicture;
    SmartPtr<PhysObj> obj(new PhysObj());
    // Only the part after the last slash picks the prop image. Case matters: Bumpera misses and is
    // looked up in the emitters folder. Its request is the only one logged, so the two prop names
    // never reached the cache.
    for (const char* name : {"bumpera", "any/folder/bumpera"})
    {
        obj->mImageName = name;
        EXPECT_TRUE(obj->LoadImage()) << name;
        EXPECT_EQ(obj->mImage, &mPicture);
    }
    obj->mImageName = "Bumpera";
    EXPECT_FALSE(obj->LoadImage());
    EXPECT_EQ(mImages.requests, (std::vector<std::string>{"/res/images/hd/emitters/Bumpera"}));
    IMAGE_LEVEL_BUMPERA = saved;
}

TEST_F(PhysObjLoadImageTest, BareNamesComeFromTheEmittersFolderAndPathsFromTheBundleFirst)
{
    mImages.images["/res/images/hd/emitters/spark.png"] = &mPicture;
    mImages.cached = true;
    SmartPtr<PhysObj> obj(new PhysObj());
    obj->mImageName = "spark.png";
    EXPECT_TRUE(obj->LoadImage());
    EXPECT_EQ(obj->mImage, &mPicture);
    EXPECT_TRUE(obj->mImageCached);

    mImages.requests.clear();
    // A backslash alone or mixed with slashes still makes this a path. The whole name is tried
    // under the bundle folder first; after that miss, just its last part is tried in the emitters
    // folder.
    obj->mImageName = "images\\levels/spark.png";
    EXPECT_TRUE(obj->LoadImage());
    EXPECT_EQ(mImages.requests, (std::vector<std::string>{"/res/images\\levels/spark.png",
                                                          "/res/images/hd/emitters/spark.png"}));

    mImages.images["/res/images/levels/back.jpg"] = &mPicture;
    // mImageCached is still true from the earlier loads, so this load has to turn it off again. A
    // hit in the bundle ends the search after one request.
    mImages.cached = false;
    mImages.requests.clear();
    obj->mImageName = "images/levels/back.jpg";
    EXPECT_TRUE(obj->LoadImage());
    EXPECT_FALSE(obj->mImageCached);
    EXPECT_EQ(mImages.requests.size(), 1u);
}

TEST_F(PhysObjLoadImageTest, EmptyOrMissingNames)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    // An empty name leaves the old image in place, while a name that finds nothing clears it.
    obj->mImage = &mPicture;
    EXPECT_FALSE(obj->LoadImage());
    EXPECT_EQ(obj->mImage, &mPicture);
    obj->mImageName = "nothing";
    EXPECT_FALSE(obj->LoadImage());
    EXPECT_EQ(obj->mImage, nullptr);
}

TEST_F(PhysObjLoadImageTest, NamesThatLeaveTheResourceFolderFindNoImage)
{
    // The emitters folder does hold a passwd, so a name cut down to its last part would be found
    // there. The null results and the empty log show that these names are turned down whole,
    // before the cache is asked.
    mImages.images["/res/images/hd/emitters/passwd"] = &mPicture;
    SmartPtr<PhysObj> obj(new PhysObj());
    for (const char* name :
         {"../secret.png", "/etc/passwd", "images/../../passwd", "a\\..\\..\\passwd", "\\x", ".."})
    {
        obj->mImage = &mPicture;
        obj->mImageName = name;
        EXPECT_FALSE(obj->LoadImage()) << name;
        EXPECT_EQ(obj->mImage, nullptr) << name;
    }
    EXPECT_TRUE(mImages.requests.empty());
    // Two dots inside a longer part are no step upwards, so this name is tried in the bundle and
    // then in the emitters folder.
    obj->mImageName = "images/..hidden/x..png";
    obj->LoadImage();
    EXPECT_EQ(mImages.requests.size(), 2u);
}

TEST_F(PhysObjLoadImageTest, RecordsLoadTheImageUnlessFastLoading)
{
    mImages.images["/res/images/hd/emitters/glow"] = &mPicture;
    SmartPtr<PhysObj> obj(new PhysObj());
    // The record carries the name, and obj itself never loads, so an image in the copy can only
    // come from a lookup during the read.
    obj->mImageName = "glow";
    const auto bytes = WriteBytes(87, [&](DataSync& sync) { obj->SyncState(sync); });
    for (const bool fast : {false, true})
    {
        const ScopedValue fastLoad(PhysObj::mFastLoad, fast);
        SmartPtr<PhysObj> back(new PhysObj());
        ReadBytes(bytes, 87, [&](DataSync& sync) { back->SyncState(sync); });
        EXPECT_EQ(back->mImage, fast ? nullptr : &mPicture);
    }
}

// Drawing at a display height of 600 pixels, so board units are pixels.
class PhysObjDrawImageTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        mSavedHeight = gPhysicalDisplayHeight;
        gPhysicalDisplayHeight = 600;
        // Centred on (200, 100), an image of 100 by 60 covers x 150 to 250 and y 70 to 130, the
        // numbers most checks below start from.
        mPicture.mWidth = mPicture.mFullWidth = 100;
        mPicture.mHeight = mPicture.mFullHeight = 60;
        mPicture.mMaxU = mPicture.mMaxV = 1;
        mPicture.mTexture = 5;
        mObj = new PhysObj();
        mObj->mImage = &mPicture;
    }
    void TearDown() override
    {
        gPhysicalDisplayHeight = mSavedHeight;
        RecordingFixture::TearDown();
    }

    // The first quad's corners in pixels, whatever order the batch holds its six vertices in:
    // corner 0 is the top-left, 1 the top-right, 2 the bottom-left and 4 the bottom-right of the
    // drawn rectangle; unrotated quads only.
    static int Corner(int k)
    {
        const bool right = k == 1 || k == 4;
        const bool bottom = k == 2 || k == 4;
        // Finds the vertex furthest towards the wanted side, by x first and by y on a tie. The
        // factors 1 and -1 let one comparison serve both directions.
        int best = 0;
        for (int i = 1; i < 6; ++i)
        {
            const float dx = (Vertices[i].x - Vertices[best].x) * (right ? 1 : -1);
            const float dy = (Vertices[i].y - Vertices[best].y) * (bottom ? 1 : -1);
            if (dx > 0 || (dx == 0 && dy > 0))
                best = i;
        }
        return best;
    }
    static float X(int k) { return Vertices[Corner(k)].x / 8.0f; }
    static float Y(int k) { return Vertices[Corner(k)].y / 8.0f; }
    // Undoes the packing of texture coordinates: -32768 is 0 and the full range is 2048 steps, so
    // an s of -30720 gives 1.
    static float U(int k) { return (Vertices[Corner(k)].s + 32768) / 2048.0f; }
    // The centre of the first quad, for rotated quads.
    static float CentreX() { return (Vertices[0].x + Vertices[1].x + Vertices[2].x + Vertices[3].x + Vertices[4].x + Vertices[5].x) / 48.0f; }
    // 48 is six vertices times eight steps per pixel. The two corners that both triangles share
    // lie opposite each other, so counting them twice does not move the mean.
    static float CentreY() { return (Vertices[0].y + Vertices[1].y + Vertices[2].y + Vertices[3].y + Vertices[4].y + Vertices[5].y) / 48.0f; }
    // Whether a vertex of the first quad lies within a quarter pixel of (x, y).
    static bool HasCorner(float x, float y)
    {
        for (int i = 0; i < 6; ++i)
            if (std::fabs(Vertices[i].x / 8.0f - x) <= 0.25f && std::fabs(Vertices[i].y / 8.0f - y) <= 0.25f)
                return true;
        return false;
    }

    Graphics mG;
    Image mPicture;
    SmartPtr<PhysObj> mObj;
    int mSavedHeight = 0;
};

TEST_F(PhysObjDrawImageTest, UnrotatedImagesAreCentredOnTheBoardPosition)
{
    // The left edge, 200.75 - 50 = 150.75, is cut to 150 here; the second call passes true as its
    // fifth argument and keeps the fraction.
    mObj->DrawImage(&mG, 200.75f, 100, 0, false, false);
    EXPECT_EQ(X(0), 150);
    EXPECT_EQ(Y(0), 70);
    EXPECT_EQ(X(4), 250);
    // Empties the batch so that the next quad starts at vertex 0, where the helpers read.
    VertexCount = 0;
    mObj->DrawImage(&mG, 200.75f, 100, 0, true, false);
    EXPECT_EQ(X(0), 150.75f);
}

TEST_F(PhysObjDrawImageTest, RotationTurnsAboutTheBoardPositionEvenWhenOffset)
{
    mObj->DrawImage(&mG, 200, 100, 3.1415927f / 2, false, false);
    // A quarter turn swaps the half sizes to 30 across and 50 down, which puts a corner at (200 -
    // 30, 100 + 50).
    EXPECT_TRUE(HasCorner(170, 150));

    VertexCount = 0;
    mObj->mImageDX = 10;
    // The image's own rotation and the one passed in add up to a quarter turn.
    mObj->mImageRot = 3.1415927f / 4;
    mObj->DrawImage(&mG, 200, 100, 3.1415927f / 4, false, false);
    // The image centre (210, 100) turns a quarter about (200, 100) to (200, 90).
    EXPECT_NEAR(CentreX(), 200, 0.25f);
    EXPECT_NEAR(CentreY(), 90, 0.25f);
}

TEST_F(PhysObjDrawImageTest, MirroringIgnoresEveryRotation)
{
    // Neither this rotation nor the 2 passed in may show: the rectangle stays upright in its usual
    // place, and the left and right texture edges trade places.
    mObj->mImageRot = 1;
    mObj->DrawImage(&mG, 200, 100, 2, false, true);
    EXPECT_EQ(X(0), 150);
    EXPECT_EQ(Y(0), 70);
    EXPECT_EQ(U(0), 1);
    EXPECT_EQ(U(1), 0);

    VertexCount = 0;
    mObj->DrawImage(&mG, 200, 100, 2, true, true);
    EXPECT_EQ(X(0), 150);
    EXPECT_EQ(Y(0), 70);
    EXPECT_EQ(U(0), 1);
}

TEST_F(PhysObjDrawImageTest, PartialDrawingShowsTheWipedPart)
{
    struct Case
    {
        int mode;
        float fraction;
        float left, right, top, bottom, u0, u1;
    };
    // With 0x100 set the fraction is the part shown, without it the part left out: 0.25 of 100
    // pixels shows 25 in mode 0x102 but 75 in mode 2.
    const Case cases[] = {
        {0x102, 0.25f, 225, 250, 70, 130, 0.75f, 1},    // right quarter in place
        {2, 0.25f, 175, 250, 70, 130, 0.25f, 1},        // right three quarters in place
        {3, 0.25f, 150, 225, 70, 130, 0.25f, 1},        // right part at the left edge
        {0x104, 0.5f, 200, 250, 70, 130, 0, 0.5f},      // left half shifted right
        {0x105, 0.5f, 175, 225, 70, 130, 0.25f, 0.75f}, // centred strip
        {0x106, 0.5f, 150, 250, 100, 130, 0, 1},        // bottom half in place
        {8, 0.9f, 150, 250, 70, 130, 0, 1},             // whole image
        {0x100, 2.0f, 150, 250, 70, 130, 0, 1},         // fraction clamped to 1
    };
    for (const Case& c : cases)
    {
        VertexCount = 0;
        mObj->DrawImage(&mG, 200, 100, 0, false, c.mode, c.fraction);
        EXPECT_EQ(X(0), c.left) << std::hex << c.mode;
        EXPECT_EQ(X(4), c.right) << std::hex << c.mode;
        EXPECT_EQ(Y(0), c.top) << std::hex << c.mode;
        EXPECT_EQ(Y(4), c.bottom) << std::hex << c.mode;
        EXPECT_EQ(U(0), c.u0) << std::hex << c.mode;
        EXPECT_EQ(U(1), c.u1) << std::hex << c.mode;
    }
}

TEST_F(PhysObjDrawImageTest, EditorOutlinesOfThePathAndTheBox)
{
    mObj->mMover = new Mover();
    mObj->mMover->mType = 2;
    mObj->mMover->mRadius = 50;
    mObj->mMover->mPause1 = 30;
    mObj->mMover->SetPos(100, 200);
    // Drawing the outline must leave the mover as it was, so this position and the pause are
    // compared afterwards. The path itself starts at 100 + 50 = 150.
    mObj->mMover->mPos = VezeVector2(1, 2);
    mObj->EditDrawMovement(&mG);
    ASSERT_EQ(VertexCount, 20);
    EXPECT_EQ(Vertices[0].x / 8.0f, 150);
    EXPECT_EQ(Vertices[0].y / 8.0f, 200);
    EXPECT_EQ(Vertices[19].x / 8.0f, 150); // the last segment closes the loop
    EXPECT_EQ(mObj->mMover->mPos, VezeVector2(1, 2));
    EXPECT_EQ(mObj->mMover->mPause1, 30);

    VertexCount = 0;
    // The bounds are cut to 10 and 30 and the right one is exclusive. Pixel 29 ends at 30, which
    // is the right edge expected below.
    mObj->mMinX = 10.9f;
    mObj->mMaxX = 30.5f;
    mObj->mMaxY = 5;
    mObj->EditDrawOutline(&mG);
    ASSERT_GT(VertexCount, 0);
    float left = Vertices[0].x;
    float right = Vertices[0].x;
    for (int i = 1; i < VertexCount; ++i)
    {
        left = std::min(left, float(Vertices[i].x));
        right = std::max(right, float(Vertices[i].x));
    }
    // The outline of the box from x 10 to 29 covers the pixels 10 to 29.
    EXPECT_EQ(left / 8.0f, 10);
    EXPECT_EQ(right / 8.0f, 30);
}

} // namespace
} // namespace Veze::Test
