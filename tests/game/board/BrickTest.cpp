// Bricks: outlines from the shape parameters, corners, the textured strip and its drawing, and
// the record with its stored quirks and clamped segment counts.
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/board/PhysicsTestSupport.h"

#include "game/board/Brick.h"
#include "game/kit/GameUtil.h"

#include <cmath>

namespace Veze::Test
{
namespace
{

// Checks how a brick turns its shape parameters into a closed outline, and how it is then saved,
// dragged and drawn. A test sets parameters on a fresh brick and calls InitFromParams, which
// builds the points and corners that later checks read; the record tests pass the brick through
// RoundTrip and inspect the copy. The drawing test has its own fixture, which swaps two globals
// for the length of a test so that the picture's size and the scale are known.
class BrickTest : public PhysicsTest
{
};

// Writer and reader must use the same stream version, here 87. The check for no bytes left catches
// a reader that takes fewer fields than the writer put out, which comparing single members would
// miss.
SmartPtr<Brick> RoundTrip(Brick* brick)
{
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& s) { brick->SyncState(s); });
    SmartPtr<Brick> back(new Brick());
    EXPECT_EQ(ReadBytes(bytes, 87, [&](DataSync& s) { back->SyncState(s); }), 0u);
    return back;
}

TEST_F(BrickTest, ConstructorValuesGiveNinePointsAndTheirCorners)
{
    SmartPtr<Brick> brick(new Brick());
    VezeVector2 corners[4];
    EXPECT_FALSE(brick->GetCorners(corners)); // no outline yet
    brick->InitFromParams();
    EXPECT_EQ(brick->mPoints.size(), 9u);
    // The nine points are eight distinct ones plus a repeat of the first to close the ring. Points
    // 0 to 3 run along the inner arc and 4 to 7 along the outer, so the corners are the ends of
    // those two runs.
    EXPECT_EQ(brick->mCornerIdx[0], 3);
    EXPECT_EQ(brick->mCornerIdx[1], 4);
    EXPECT_EQ(brick->mCornerIdx[2], 0);
    EXPECT_EQ(brick->mCornerIdx[3], 7);
    EXPECT_EQ(brick->mPoints.front(), brick->mPoints.back());
    ASSERT_TRUE(brick->GetCorners(corners));
    // The inner corners lie 35 from the ring's centre, the outer 55; the first end is 15 degrees
    // right of straight down (angle -105).
    const float a0 = -105 * 3.1415927f / 180;
    // Works back from a corner to the ring's centre, as the brick does not sit there itself. The
    // sine is negated because y grows downwards on the board.
    const VezeVector2 ring = corners[0] - VezeVector2(35 * std::cos(a0), -35 * std::sin(a0));
    EXPECT_NEAR((corners[1] - ring).Magnitude(), 55, 1e-3);
    EXPECT_NEAR((corners[2] - ring).Magnitude(), 35, 1e-3);
}

// A straight brick needs only four corners and the closing point, hence five points. The exact
// comparison of x matters: a cosine or sine rounded in float would leave the two ends a hair
// apart.
TEST_F(BrickTest, StraightBricksAreCutToSixHundredAndSnapNearlyEqualEnds)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mBrickType = BRICK_STRAIGHT;
    brick->mRadius = 800;
    brick->mAngle = 0;
    brick->InitFromParams();
    EXPECT_EQ(brick->mRadius, 600);
    EXPECT_EQ(brick->mPoints.size(), 5u);
    // Angle 0: a vertical bar whose inner ends share x exactly.
    EXPECT_EQ(brick->mPoints[0].x, brick->mPoints[1].x);
    // The copy is read from a record made after the cut, so the stored length is 600 and not the
    // 800 first asked for.
    EXPECT_EQ(RoundTrip(brick.get())->mRadius, 600);
}

// Comparing sizes shows the cost of a non-zero second skew: 8 bytes, two copies of a 4-byte value.
// The reader has to consume both, or every field after them would shift.
TEST_F(BrickTest, RecordWritesTheSecondSkewTwiceAndReadsTwoSegmentsAsOne)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mBrickType = BRICK_STRAIGHT;
    brick->mEndSkew1 = 10;
    const size_t withSkew = WriteBytes(87, [&](DataSync& s) { brick->SyncState(s); }).size();
    brick->mEndSkew1 = 0;
    const size_t without = WriteBytes(87, [&](DataSync& s) { brick->SyncState(s); }).size();
    EXPECT_EQ(withSkew - without, 8u);
    brick->mEndSkew1 = 10;
    EXPECT_EQ(RoundTrip(brick.get())->mEndSkew1, 10);

    // The outline has 5 + 2 * segments points. A count of 2 comes back as 1 and gives 7 points,
    // while 3 keeps its 11 and 0 its 5. The copy's points exist without a call to InitFromParams
    // here, so reading rebuilds them.
    for (int segments : {2, 3, 0})
    {
        SmartPtr<Brick> curved(new Brick());
        curved->mSegments = segments;
        curved->InitFromParams();
        SmartPtr<Brick> back = RoundTrip(curved.get());
        const int expected = segments == 2 ? 1 : segments;
        EXPECT_EQ(back->mSegments, expected);
        EXPECT_EQ(back->mPoints.size(), static_cast<size_t>(5 + 2 * expected));
    }
}

// The limit has to hold on both ways in, through InitFromParams and through a record, because the
// strip has a fixed capacity.
TEST_F(BrickTest, SegmentCountsBeyondTheStripAreClamped)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mSegments = 200;
    brick->InitFromParams();
    EXPECT_EQ(brick->mSegments, Brick::kMaxSegments);
    // A record asking for 255 segments reads back clamped as well.
    brick->mSegments = 200;
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& s) { brick->SyncState(s); });
    SmartPtr<Brick> back(new Brick());
    ReadBytes(bytes, 87, [&](DataSync& s) { back->SyncState(s); });
    EXPECT_EQ(back->mSegments, Brick::kMaxSegments);
    EXPECT_EQ(back->mPoints.size(), static_cast<size_t>(5 + 2 * Brick::kMaxSegments));
}

// PhysObj itself answers physobj_xpos, so a brick refuses even the keys its base class knows.
TEST_F(BrickTest, BricksAnswerNoNamedProperty)
{
    SmartPtr<Brick> brick(new Brick());
    EditVal val;
    EXPECT_FALSE(brick->EditGetSetVal("physobj_xpos", val, false, false));
    EXPECT_FALSE(brick->EditGetSetVal("poly_rotation", val, false, false));
}

// With one end anchored, a drag changes the length and keeps that end in place. The drag goes to 1
// unit from the anchored end's middle, so the length stops at the minimum of 5, and corner 0 must
// stay within 0.01 of where it was although the brick shrank from 100.
TEST_F(BrickTest, AnchoredBricksStretchFromTheFreeEndAndBothAnchorsRefuse)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mBrickType = BRICK_STRAIGHT;
    brick->mRadius = 100;
    brick->InitFromParams();
    brick->SetPos(300, 300);
    brick->mAnchor0 = true;
    VezeVector2 before[4];
    ASSERT_TRUE(brick->GetCorners(before));
    brick->EditGetDragMode(0, 0);
    EXPECT_EQ(brick->mEditDragMode, -2);
    const VezeVector2 anchored = (before[0] + before[1]) / 2;
    brick->EditDoPointDrag(anchored.x + 1, anchored.y); // never shorter than 5
    EXPECT_EQ(brick->mRadius, 5);
    VezeVector2 after[4];
    ASSERT_TRUE(brick->GetCorners(after));
    EXPECT_NEAR(after[0].x, before[0].x, 1e-2);
    EXPECT_NEAR(after[0].y, before[0].y, 1e-2);

    brick->mAnchor1 = true;
    // An arbitrary marker: finding 7 again afterwards proves that the call left the mode untouched
    // when both ends are anchored.
    brick->mEditDragMode = 7;
    brick->EditGetDragMode(0, 0);
    EXPECT_EQ(brick->mEditDragMode, 7);
    EXPECT_FALSE(brick->AnchoredStretch(0, 0, false, true));
}

// A press 5 units from the position picks the pivot, one 60 units away does not. The offset is the
// pointer minus the brick's position: (210, 204) - (200, 200) gives (10, 4).
TEST_F(BrickTest, DraggingNearTheCentreMovesThePivot)
{
    SmartPtr<Brick> brick(new Brick());
    brick->InitFromParams();
    brick->SetPos(200, 200);
    brick->EditGetDragMode(205, 200);
    EXPECT_EQ(brick->mEditDragMode, -1);
    brick->EditDoPointDrag(210, 204);
    EXPECT_FLOAT_EQ(brick->mPivotOffsetX, 10);
    EXPECT_FLOAT_EQ(brick->mPivotOffsetY, 4);
    brick->EditGetDragMode(260, 200);
    EXPECT_EQ(brick->mEditDragMode, 0);
}

class BrickDrawTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        mSavedHeight = gPhysicalDisplayHeight;
        gPhysicalDisplayHeight = 600;
        mSaved = IMAGE_BRICK1;
        MakeTestImage(mPicture, 64, 16);
        IMAGE_BRICK1 = &mPicture;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture, so it must be put back before the fixture
        // is destroyed or it would dangle.
        IMAGE_BRICK1 = mSaved;
        gPhysicalDisplayHeight = mSavedHeight;
        RecordingFixture::TearDown();
    }

    Graphics mG;
    Image mPicture;
    Image* mSaved = nullptr;
    int mSavedHeight = 0;
};

TEST_F(BrickDrawTest, AGoalBrickDrawsItsStripOfTrianglesAroundItsCentre)
{
    SmartPtr<Brick> brick(new Brick());
    brick->InitFromParams();
    brick->SetPos(300, 200);
    brick->SetIsZid(true);
    brick->mZidInfo->mType = ZID_GOAL;
    brick->Draw(&mG);
    EXPECT_EQ(brick->mStripCount, 8);
    // A strip of n vertices holds n - 2 triangles, and the batch stores three vertices for each,
    // so 8 become 18.
    EXPECT_EQ(VertexCount, 6 * 3); // 6 triangles of a strip of 8
    const Box box = BoundsOf(BatchVertices(), 0, VertexCount);
    EXPECT_NEAR((box.mLeft + box.mRight) / 2, 300, 2);
    EXPECT_NEAR((box.mTop + box.mBottom) / 2, 200, 12);
    // Texture u runs from just inside the left edge to just inside the right edge.
    EXPECT_FLOAT_EQ(brick->mLocalStrip[0].u, 1.0f / 64);
    EXPECT_FLOAT_EQ(brick->mLocalStrip[6].u, 63.0f / 64);

    // Types outside the four kinds draw nothing.
    VertexCount = 0;
    // The zid state stays attached and only its type changes, so it is the type that stops the
    // drawing.
    brick->mZidInfo->mType = ZID_NONE;
    brick->Draw(&mG);
    EXPECT_EQ(VertexCount, 0);
}

} // namespace
} // namespace Veze::Test
