// Polygons: outlines from rectangles and points, closing, rotation from a path, the push out of
// a ball caught inside, the spin of a turning polygon, the grow and flash states and the record.
#include "tests/game/board/PhysicsTestSupport.h"

namespace Veze::Test
{
namespace
{

// Builds polygons from a rectangle or from added points, then checks the outline, the lines and
// the contacts that result. Corners are kept relative to the centre and the lines in board
// coordinates, so a new rotation leaves the lines stale until they are rebuilt from the corners.
// Contact tests go through Check, which hands one ball position, velocity and radius to
// CheckCollision and gathers what comes back. Later tests step the grow and flash counters with
// Update and carry a polygon through a record into a fresh copy.
class PolyTest : public PhysicsTest
{
};

struct Contact
{
    bool hit = false;
    // Goes into CheckCollision by reference as 1 and comes back as 0 for a ball that is already
    // caught inside.
    float time = 1;
    VezeVector2 hitPos, normal, hitVel, spinVel;
};

Contact Check(Poly* poly, VezeVector2 pos, VezeVector2 vel, float r)
{
    Contact c;
    c.hit = poly->CheckCollision(pos, vel, r, c.time, c.hitPos, c.normal, c.hitVel, c.spinVel);
    return c;
}

// An L-shaped outline about (0, 0): a bar 20 wide and 100 high with a foot to the right.
SmartPtr<Poly> MakeL()
{
    SmartPtr<Poly> poly(new Poly());
    // The points start down the left side, the same order InitFromRect uses, so the normals face
    // outward.
    for (const VezeVector2 p : {VezeVector2(0, 0), VezeVector2(0, 100), VezeVector2(100, 100),
                                VezeVector2(100, 80), VezeVector2(20, 80), VezeVector2(20, 0)})
        poly->AddPoint(p.x, p.y);
    // The last point is 20 away from the first, too far to be joined to it, so Close appends (0,
    // 0) as a seventh point.
    poly->Close();
    return poly;
}

TEST_F(PolyTest, RectangleOutline)
{
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(100, 50, 21, 11);
    // A width of 21 spans 20 units, from 100 to 120, which puts the centre at 110 and the corners
    // 10 to either side; a height of 11 gives 5 around 55. The first corner is repeated at the
    // end, so five points make four lines.
    const std::vector<VezeVector2> expected = {{-10, -5}, {-10, 5}, {10, 5}, {10, -5}, {-10, -5}};
    EXPECT_EQ(poly->mPoints, expected);
    EXPECT_EQ(poly->GetCenter(), VezeVector2(110, 55));
    EXPECT_EQ(poly->mMinX, 100);
    EXPECT_EQ(poly->mMaxX, 120);
    EXPECT_EQ(poly->mMinY, 50);
    EXPECT_EQ(poly->mMaxY, 60);
    EXPECT_TRUE(poly->mIsRect);
    EXPECT_TRUE(poly->mConvex);
    ASSERT_EQ(poly->mLines.size(), 4u);
    // Outward normals: the left side faces -x.
    EXPECT_EQ(poly->mLines[0]->mNormal, VezeVector2(-1, 0));
    EXPECT_TRUE(poly->mLines[0]->mOneSided);
}

TEST_F(PolyTest, CloseJoinsANearEndOrAppendsTheFirstPoint)
{
    struct Case
    {
        float lastY;
        size_t points;
    };
    // The last point lies 9 or 11 away from the first. At 9 it becomes the first point and three
    // remain; at 11 the first point is appended as a fourth. Both ways the ends are equal and
    // there is one line fewer than points.
    for (const Case c : {Case{9, 3u}, Case{11, 4u}})
    {
        SmartPtr<Poly> poly(new Poly());
        poly->AddPoint(0, 0);
        poly->AddPoint(50, 50);
        poly->AddPoint(0, c.lastY);
        poly->Close();
        EXPECT_EQ(poly->mPoints.size(), c.points) << c.lastY;
        EXPECT_EQ(poly->mPoints.front(), poly->mPoints.back());
        EXPECT_TRUE(poly->mClosed);
        EXPECT_EQ(poly->mLines.size(), c.points - 1);
    }
}

TEST_F(PolyTest, PathRotationIsWrappedAndAppliedLazily)
{
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(0, 0, 41, 21);
    poly->mMover = new Mover();
    poly->mMover->mPos = VezeVector2(20, 10);
    poly->mMoving = false;
    // Going from 3 to -3 is a step of -6, which wraps to 2 pi - 6, about 0.2832. Unwrapped, the
    // polygon would seem to spin almost a full turn the other way in one tick.
    poly->mRotation = 3.0f;
    poly->mMover->mAngle = -3.0f;
    poly->Update();
    EXPECT_FLOAT_EQ(poly->mAngularVel, 0.2831855f);
    EXPECT_EQ(poly->mRotation, -3.0f);
    EXPECT_TRUE(poly->mPendingRotation);

    // Reading the lines rebuilds them at the rotation.
    poly->EnsureLines();
    EXPECT_FALSE(poly->mPendingRotation);
    const float c = std::cos(-3.0f);
    const float s = std::sin(-3.0f);
    // The first corner is (-20, -10) from the centre (20, 10), turned as x cos + y sin. The spin
    // at a contact follows the same sign convention.
    EXPECT_FLOAT_EQ(poly->mLines[0]->mX1, 20 + (-20 * c + -10 * s));

    // The first tick without change stops the rotation once.
    poly->Update();
    EXPECT_EQ(poly->mAngularVel, 0);
    EXPECT_TRUE(poly->mRotationStopped);
}

TEST_F(PolyTest, BallCaughtInsideAConvexPolygonLeavesThroughTheNearestSide)
{
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(0, 0, 101, 101);
    // The ball is 30 from the left side, 50 from the top and bottom and 70 from the right. With
    // radius 6 it touches none of them, so the hit comes from the inside test, which sets it at 0
    // - 6.
    const Contact c = Check(poly, {30, 50}, {0, 0}, 6);
    ASSERT_TRUE(c.hit);
    EXPECT_EQ(c.time, 0);
    EXPECT_EQ(c.normal, VezeVector2(-1, 0));
    EXPECT_EQ(c.hitPos, VezeVector2(-6, 50));
}

TEST_F(PolyTest, BallInsideANonConvexPolygonIsDecidedByCrossings)
{
    SmartPtr<Poly> poly = MakeL();
    ASSERT_FALSE(poly->mConvex);
    // Inside the bar, 8 from its left side and 12 from its right, so the left side is nearer and x
    // becomes 0 - 3.
    const Contact inside = Check(poly, {8, 40}, {0, 0}, 3);
    ASSERT_TRUE(inside.hit);
    EXPECT_EQ(inside.time, 0);
    EXPECT_EQ(inside.hitPos, VezeVector2(-3, 40));
    EXPECT_EQ(inside.normal, VezeVector2(-1, 0));
    // In the notch beside the bar the ball is outside.
    EXPECT_FALSE(Check(poly, {60, 40}, {0, 0}, 3).hit);
    EXPECT_TRUE(poly->PointInside(8, 40));
    EXPECT_FALSE(poly->PointInside(60, 40));
}

TEST_F(PolyTest, OnlyAClosedOutlineWithNormalDirectionOnePushesOut)
{
    SmartPtr<Poly> twoSided(new Poly());
    twoSided->InitFromRect(0, 0, 101, 101);
    // No side is within the ball's radius, so a hit could only come from the push out of the
    // interior, which direction 0 turns off.
    twoSided->SetNormalDir(0);
    EXPECT_FALSE(Check(twoSided, {30, 50}, {0, 0}, 6).hit);

    SmartPtr<Poly> open(new Poly());
    for (const VezeVector2 p :
         {VezeVector2(0, 0), VezeVector2(0, 100), VezeVector2(100, 100), VezeVector2(100, 0)})
        open->AddPoint(p.x, p.y);
    // Called in place of Close, this leaves (100, 0) and (0, 0) unjoined, so the outline has no
    // interior to push a ball out of.
    open->InitFromPoints();
    EXPECT_FALSE(open->mClosed);
    EXPECT_FALSE(Check(open, {30, 50}, {0, 0}, 6).hit);
}

TEST_F(PolyTest, TurningPolygonAddsTheSpinAtTheContact)
{
    SmartPtr<Poly> poly(new Poly());
    // Centred on (0, 0), so the contact position is also the arm from the centre. The right side
    // is at 24 and the ball stops with its centre at 24 + 6 = 30, giving a spin of -30 * 0.1 = -3
    // along y.
    poly->InitFromRect(-24, -50, 49, 101);
    poly->mAngularVel = 0.1f;
    const Contact c = Check(poly, {40, 0}, {-12, 0}, 6);
    ASSERT_TRUE(c.hit);
    EXPECT_EQ(c.normal, VezeVector2(1, 0));
    EXPECT_FLOAT_EQ(c.spinVel.x, c.hitPos.y * 0.1f);
    EXPECT_FLOAT_EQ(c.spinVel.y, -c.hitPos.x * 0.1f);
    EXPECT_NEAR(c.spinVel.y, -3.0f, 0.01f);
}

TEST_F(PolyTest, LaterPenetratingLineWins)
{
    // A thin bar: a ball overlapping both long sides is pushed by the later one.
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(0, 0, 101, 5);
    // Direction 0 rules out the interior push, so the lines alone decide. The centre is 2 from
    // both y = 0 and y = 4, well within the radius of 6.
    poly->SetNormalDir(0);
    const Contact c = Check(poly, {50, 2}, {0, 0}, 6);
    ASSERT_TRUE(c.hit);
    // The lines run down the left, along the bottom, up the right and back along the top:
    // the top line comes last and pushes the ball down, out of the bar.
    EXPECT_EQ(c.normal, VezeVector2(0, 1));
    EXPECT_EQ(c.hitPos, VezeVector2(50, 6));
}

TEST_F(PolyTest, ReversingTheNormalDirection)
{
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(0, 0, 11, 11);
    poly->SetNormalDir(-1);
    EXPECT_EQ(poly->mPoints[1], VezeVector2(5, -5));
    EXPECT_TRUE(poly->mLines[0]->mOneSided);
    EXPECT_EQ(poly->mLines[0]->mNormal, VezeVector2(0, 1));

    SmartPtr<Poly> flat(new Poly());
    flat->InitFromRect(0, 0, 11, 11);
    flat->SetNormalDir(0);
    flat->SetNormalDir(0);
    // Two calls with 0 add up to one reversal, so setting 0 again does not bring back the order
    // the rectangle was built with.
    EXPECT_EQ(flat->mPoints[1], VezeVector2(5, -5));
}

TEST_F(PolyTest, DeactivationShrinksThenHides)
{
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(0, 0, 11, 11);
    poly->SetActiveWithGrowAnim(false);
    EXPECT_FALSE(poly->IsCollidable());
    // Collision stops at once, but the shrink lasts 20 ticks, so one tick before its end the
    // polygon still shows.
    for (int i = 0; i < 19; ++i)
        poly->Update();
    EXPECT_TRUE(poly->IsVisible());
    // Re-activated while shrinking: a fresh 20-tick grow.
    poly->SetActiveWithGrowAnim(true);
    EXPECT_EQ(poly->mGrowCount, 20);
    EXPECT_EQ(poly->mGrowType & 0x100, 0);
    poly->SetActiveWithGrowAnim(false);
    for (int i = 0; i < 20; ++i)
        poly->Update();
    EXPECT_FALSE(poly->IsVisible());
}

TEST_F(PolyTest, GrowingWithTheFlashBitFlashesAfterwards)
{
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(0, 0, 11, 11);
    poly->mGrowType = 0x1000;
    // Gives the grow an inactive polygon to start from; the type is set beforehand because
    // activation reads its flash bit.
    poly->SetActive(false);
    poly->SetActiveWithGrowAnim(true);
    poly->Update();
    EXPECT_EQ(poly->mFlashCount, 99);
    for (int i = 0; i < 19; ++i)
        poly->Update();
    EXPECT_EQ(poly->mGrowCount, 0);
    EXPECT_EQ(poly->mFlashCount, 99);
    // Twenty ticks have ended the grow, yet the flash count has been held at 99. With the flag
    // cleared, the next tick counts down.
    poly->mFlashOnGrow = false;
    poly->Update();
    EXPECT_EQ(poly->mFlashCount, 98);
}

TEST_F(PolyTest, MoveToggleSwimsToTheOtherEndWithBubbles)
{
    FakeBoardHost board;
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(0, 0, 11, 11);
    poly->mLogic = "movetoggle";
    poly->mMover = new Mover();
    poly->mMover->mTime = 200;
    poly->mMoving = false;
    poly->mMoveUpdateCnt = 205;
    poly->NotifyCollision(nullptr);
    EXPECT_FALSE(poly->mImageMirror);
    // The number of bubbles varies, so only its range is checked; the sound plays once whatever
    // the number.
    EXPECT_GE(board.mBubbles, 2);
    EXPECT_LE(board.mBubbles, 4);
    ASSERT_EQ(board.mPlayed.size(), 1u);

    // An AI copy makes no sound, so the count of played sounds must stay at 1.
    poly->mAICopy = true;
    poly->AddBubbles(SOUND_BUBBLES);
    EXPECT_EQ(board.mPlayed.size(), 1u);
}

TEST_F(PolyTest, RecordKeepsTheOutlineAndRotation)
{
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(10, 20, 31, 21);
    poly->SetRotation(0.5f);
    poly->mGrowCount = 7;
    // Both record forms must rebuild the same turned lines. The scoped value restores the static
    // form after each pass, so it does not leak into other tests.
    for (const int syncType : {0, 3})
    {
        const ScopedValue form(PhysObj::mSyncType, syncType);
        SmartPtr<Poly> copy(new Poly());
        ReadBytes(WriteBytes(87, [&](DataSync& s) { poly->SyncState(s); }), 87,
                  [&](DataSync& s) { copy->SyncState(s); });
        EXPECT_EQ(copy->mPoints, poly->mPoints);
        EXPECT_EQ(copy->mRotation, 0.5f);
        EXPECT_EQ(copy->mGrowCount, 7);
        ASSERT_EQ(copy->mLines.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(copy->mLines[i]->mX1, poly->mLines[i]->mX1) << syncType;
            EXPECT_EQ(copy->mLines[i]->mNormal, poly->mLines[i]->mNormal) << syncType;
        }
        EXPECT_EQ(copy->mMaxY, poly->mMaxY);
    }
}

TEST_F(PolyTest, CopyWhoseLineListDisagreesIsRejected)
{
    const ScopedValue form(PhysObj::mSyncType, 3);
    SmartPtr<Poly> poly(new Poly());
    poly->InitFromRect(0, 0, 11, 11);
    // Leaves the rotated list one point shorter than the outline, so the two no longer describe
    // the same lines and the reader must throw.
    poly->mRotatedPoints.pop_back();
    SmartPtr<Poly> copy(new Poly());
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& s) { poly->SyncState(s); });
    EXPECT_THROW(ReadBytes(bytes, 87, [&](DataSync& s) { copy->SyncState(s); }), DataReaderException);
}

} // namespace
} // namespace Veze::Test
