// Holes: the hit test by the ball's centre, the flash and its phases, the size properties, the
// record and the score plank a bonus hole shows.
#include "tests/game/board/PhysicsTestSupport.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/platform/host/HostServices.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/ResourceIds.h"
#include "tests/support/ScopedValue.h"

#include <map>
#include <string>

namespace Veze::Test
{
namespace
{

// Builds a single hole for each case and reads its fields after a ball test, an update, an editor
// call or a record read. The hit tests put a ball on or near the hole and, once the contact log is
// installed, follow the flash counter down to zero. The record tests write one hole into bytes and
// read them into a second hole. The plank test replaces global image pointers, resource folders
// and the image cache through objects that live as long as the test.
class HoleTest : public PhysicsTest
{
};

// The position is the centre, not a corner: at (0, 0) with size 100 by 20 the hole spans x -50 to
// 50 and y -10 to 10.
SmartPtr<Hole> MakeHole(float x, float y, int w, int h, bool circular)
{
    SmartPtr<Hole> hole(new Hole());
    hole->SetPos(x, y);
    hole->SetSize(w, h);
    hole->mCircular = circular;
    return hole;
}

TEST_F(HoleTest, HitTestByTheBallsCentre)
{
    struct Case
    {
        bool circular;
        VezeVector2 centre;
        bool inside;
    };
    // The circular results fit an ellipse with half axes 50 and 10. At (40, 9) the sum is 0.64 +
    // 0.81 = 1.45, above 1, so the ball misses although the box contains it; (50, 0) gives exactly
    // 1 and counts.
    const Case cases[] = {
        {false, {50, 10}, true}, // on the corner: edges count
        {false, {50.5f, 0}, false}, {true, {50, 0}, true}, {true, {40, 9}, false},
        {true, {50, 10}, false},    {true, {0, 0}, true},
    };
    SmartPtr<Ball> ball(MakeBall(0, 0, 0, 0));
    for (const Case& c : cases)
    {
        SmartPtr<Hole> hole = MakeHole(0, 0, 100, 20, c.circular);
        ball->SetPos(c.centre.x, c.centre.y);
        EXPECT_EQ(hole->CheckCollision(ball), c.inside)
            << c.centre.x << "," << c.centre.y << " " << c.circular;
    }
}

TEST_F(HoleTest, HitWithASinkReportsAndFlashes)
{
    SmartPtr<Hole> hole = MakeHole(0, 0, 100, 20, false);
    SmartPtr<Ball> ball(MakeBall(0, 0, 0, 0));
    // Without a sink the hole still answers but neither reports nor flashes.
    EXPECT_TRUE(hole->CheckCollision(ball));
    EXPECT_EQ(hole->mFlashCount, 0);

    ContactLog::Install();
    EXPECT_TRUE(hole->CheckCollision(ball));
    // This hit lands while the hole is already flashing: it is reported as well, and the counter
    // stays at 100 instead of adding up.
    EXPECT_TRUE(hole->CheckCollision(ball));
    EXPECT_EQ(ContactLog::Contacts().size(), 2u);
    EXPECT_EQ(hole->mFlashCount, 100);

    // Bright at 100 to 90, 74 to 60, 44 to 30 and 14 to 1.
    std::vector<int> brightStarts;
    // Starts as dark so that 100 is noted as the first bright start. The loop counts down, as
    // Update does, and notes just the changes from dark to bright.
    bool wasBright = false;
    for (int count = 100; count > 0; --count)
    {
        hole->SetFlashCount(count);
        if (hole->IsFlashBright() && !wasBright)
            brightStarts.push_back(count);
        wasBright = hole->IsFlashBright();
    }
    EXPECT_EQ(brightStarts, (std::vector<int>{100, 74, 44, 14}));

    hole->SetFlashCount(100);
    // Each update takes one off, so 100 of them reach 0; one more must not take the counter below
    // it.
    for (int i = 0; i < 100; ++i)
        hole->Update();
    EXPECT_EQ(hole->mFlashCount, 0);
    hole->Update();
    EXPECT_EQ(hole->mFlashCount, 0);
}

TEST_F(HoleTest, SizeProperties)
{
    SmartPtr<Hole> hole = MakeHole(100, 100, 100, 20, false);
    // A width of 0 is raised to 1 and the bounds follow: the right edge is 100 + 1 / 2 = 100.5.
    EditVal zero(0.0);
    EXPECT_TRUE(hole->EditGetSetVal("poly_width", zero, true, false));
    EXPECT_EQ(hole->mWidth, 1);
    EXPECT_FLOAT_EQ(hole->mMaxX, 100.5f);
    EditVal delay(30.0);
    EXPECT_TRUE(hole->EditGetSetVal("hole_outdelay", delay, true, false));
    EXPECT_EQ(hole->mOutDelay, 30);
    EditVal any(1.0);
    EXPECT_FALSE(hole->EditGetSetVal("ball_radius", any, true, false));
}

TEST_F(HoleTest, RecordRoundTrip)
{
    SmartPtr<Hole> hole = MakeHole(30, 40, 60, 10, true);
    hole->mScore = 5000;
    hole->mOutDelay = 12;
    hole->mFlashCount = 7;
    hole->mExitObj = MakePeg(200, 300);
    hole->SetVelocity(1, 0);
    SmartPtr<Hole> copy(new Hole());
    // The copy starts with another exit object, so finding x = 200 afterwards shows that the read
    // replaced it.
    copy->mExitObj = MakePeg(1, 1);
    EXPECT_EQ(ReadBytes(WriteBytes(87, [&](DataSync& s) { hole->SyncState(s); }), 87,
                        [&](DataSync& s) { copy->SyncState(s); }),
              0u);
    EXPECT_TRUE(copy->mCircular);
    EXPECT_EQ(copy->mScore, 5000);
    EXPECT_EQ(copy->mOutDelay, 12);
    EXPECT_EQ(copy->mFlashCount, 7);
    ASSERT_NE(copy->mExitObj, nullptr);
    EXPECT_EQ(copy->mExitObj->GetXPos(), 200);
    EXPECT_EQ(copy->mVelX, 1);
    // The bounds fit the position and size read: 30 - 60 / 2 = 0 and 40 + 10 / 2 = 45.
    EXPECT_EQ(copy->mMinX, 0);
    EXPECT_EQ(copy->mMaxY, 45);

    // A record whose velocity bit is clear leaves no velocity behind.
    hole->SetVelocity(0, 0);
    // Goes into the same copy, whose mVelX is still 1 from the first record, so the 0 below has to
    // come from this read.
    ReadBytes(WriteBytes(87, [&](DataSync& s) { hole->SyncState(s); }), 87,
              [&](DataSync& s) { copy->SyncState(s); });
    EXPECT_EQ(copy->mVelX, 0);
}

TEST_F(HoleTest, HoleOnAPathTakesItsPositionFromThePath)
{
    SmartPtr<Hole> hole = MakeHole(0, 0, 40, 40, false);
    hole->mMover = new Mover();
    hole->mMover->SetPos(250, 120);
    // Moves the hole from (0, 0) to its path before writing, since the copy is compared with this
    // hole.
    hole->SyncPosWithMover();
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& s) { hole->SyncState(s); });
    SmartPtr<Hole> copy(new Hole());
    ReadBytes(bytes, 87, [&](DataSync& s) { copy->SyncState(s); });
    EXPECT_EQ(copy->GetXPos(), hole->GetXPos());
    EXPECT_EQ(copy->GetYPos(), hole->GetYPos());
}

TEST_F(HoleTest, SizeFromARecordIsKeptPositive)
{
    SmartPtr<Hole> hole = MakeHole(0, 0, 0, -5, true);
    SmartPtr<Hole> copy(new Hole());
    ReadBytes(WriteBytes(87, [&](DataSync& s) { hole->SyncState(s); }), 87,
              [&](DataSync& s) { copy->SyncState(s); });
    EXPECT_EQ(copy->mWidth, 1);
    EXPECT_EQ(copy->mHeight, 1);
    SmartPtr<Ball> ball(MakeBall(0, 0, 0, 0));
    EXPECT_TRUE(copy->CheckCollision(ball));
}

// The picture files a cache hands out by path, installed for its life.
class PlankFiles : public ImageMgr
{
public:
    // Remembers the manager in place before installing itself; the destructor puts that one back,
    // so nested caches must end in reverse order.
    PlankFiles() : mPrevious(GetImageMgr()) { SetImageMgr(this); }
    ~PlankFiles() override { SetImageMgr(mPrevious); }
    Image* GetImage(const std::string& path, bool* wasCached, bool load) override
    {
        const auto found = mImages.find(path);
        return found == mImages.end() ? nullptr : found->second;
    }
    // Borrowed pointers: the images must outlive the cache.
    std::map<std::string, Image*> mImages;

private:
    ImageMgr* mPrevious;
};

// A bucket shows the plank of what it pays: the resource table's planks for their scores, the
// duel's halves of 25,000 and 5,000 their own picture files, and any other score the 10,000
// plank; each with its lit twin.
TEST_F(HoleTest, EachBonusHoleShowsThePlankOfItsScore)
{
    // The first five are the lit planks and the last five the plain ones in the same order, so
    // plank i + 5 pairs with plank i.
    Image planks[10];
    const ScopedValue<Image*> p0(IMAGE_BONUS_00_100000LIGHT, &planks[0]);
    const ScopedValue<Image*> p1(IMAGE_BONUS_01_50000LIGHT, &planks[1]);
    const ScopedValue<Image*> p2(IMAGE_BONUS_02_25000LIGHT, &planks[2]);
    const ScopedValue<Image*> p3(IMAGE_BONUS_03_10000LIGHT, &planks[3]);
    const ScopedValue<Image*> p4(IMAGE_BONUS_04_5000LIGHT, &planks[4]);
    const ScopedValue<Image*> p5(IMAGE_BONUS_05_100000, &planks[5]);
    const ScopedValue<Image*> p6(IMAGE_BONUS_06_50000, &planks[6]);
    const ScopedValue<Image*> p7(IMAGE_BONUS_07_25000, &planks[7]);
    const ScopedValue<Image*> p8(IMAGE_BONUS_08_10000, &planks[8]);
    const ScopedValue<Image*> p9(IMAGE_BONUS_09_5000, &planks[9]);
    // Fixed folders make the looked-up paths match the cache's keys: /res/, images/, hd/, planks/,
    // then the score, as in 12500.png.
    const ScopedValue<std::string> bundle(GetHostServices().mBundleDir, std::string("/res/"));
    const ScopedValue<std::string> prefix(VezeAppBase::mResPathPrefix, std::string("hd/"));
    Image files[4];
    PlankFiles cache;
    cache.mImages = {{"/res/images/hd/planks/12500.png", &files[0]},
                     {"/res/images/hd/planks/12500light.png", &files[1]},
                     {"/res/images/hd/planks/2500.png", &files[2]},
                     {"/res/images/hd/planks/2500light.png", &files[3]}};
    struct Row
    {
        int mScore;
        const Image* mPlank;
        const Image* mLit;
    };
    // 7500 has neither a plank in the table nor a file in the cache, so both lookups end at the
    // 10,000 pair.
    const Row rows[] = {
        {100000, &planks[5], &planks[0]}, {50000, &planks[6], &planks[1]}, {25000, &planks[7], &planks[2]},
        {10000, &planks[8], &planks[3]},  {5000, &planks[9], &planks[4]},  {12500, &files[0], &files[1]},
        {2500, &files[2], &files[3]},     {7500, &planks[8], &planks[3]},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mScore);
        SmartPtr<Hole> hole = MakeHole(100, 100, 80, 20, false);
        ASSERT_EQ(hole->GetScorePlank(false), &planks[8]) << "a hole without a score";
        hole->mScore = row.mScore;
        EXPECT_EQ(hole->GetScorePlank(false), row.mPlank);
        EXPECT_EQ(hole->GetScorePlank(true), row.mLit);
    }
}

} // namespace
} // namespace Veze::Test
