// Line segments: the swept edge and vertex contacts, kisses along vertical walls, the overlap
// push-out, editor geometry and the record in its two forms.
#include "tests/game/board/PhysicsTestSupport.h"

namespace Veze::Test
{
namespace
{

class LineTest : public PhysicsTest
{
};

struct Contact
{
    bool hit = false;
    float time = 1;
    VezeVector2 hitPos, normal, hitVel;
};

Contact Check(Line* line, VezeVector2 pos, VezeVector2 vel, float r, bool checkEndVertex = true)
{
    Contact c;
    c.hit = line->CheckCollision(pos, vel, r, c.time, c.hitPos, c.normal, c.hitVel, checkEndVertex);
    return c;
}

TEST_F(LineTest, BallFallingOntoAFloorTouchesItAtTheSkinDistance)
{
    // Either endpoint order gives the normal towards the ball.
    for (const bool reversed : {false, true})
    {
        SmartPtr<Line> floor(reversed ? new Line(100, 100, 0, 100) : new Line(0, 100, 100, 100));
        floor->SetVelocity(0, -1);
        const Contact c = Check(floor, {50, 90}, {0, 5}, 6);
        ASSERT_TRUE(c.hit) << reversed;
        // ((r - 0.01) - d - pos . n) / vn in single precision, in this order.
        EXPECT_EQ(c.time, ((6.0f - 0.01f) - 100.0f - -90.0f) / -5.0f);
        EXPECT_NEAR(c.time, 0.802f, 1e-6f);
        EXPECT_EQ(c.normal, VezeVector2(0, -1));
        EXPECT_FLOAT_EQ(c.hitPos.y, 90 + 5 * 0.802f - 0.01f);
        EXPECT_EQ(c.hitVel, VezeVector2(0, -1));
    }
}

TEST_F(LineTest, OneSidedLineIgnoresTheEdgeFromBehindButNotItsEndpoints)
{
    // The normal of this segment points down (+y), away from a ball above it.
    SmartPtr<Line> line(new Line(0, 100, 100, 100));
    line->mOneSided = true;
    EXPECT_FALSE(Check(line, {50, 90}, {0, 5}, 6).hit);
    // Coming down onto P1 from above still collides with the vertex.
    const Contact c = Check(line, {0, 90}, {0, 5}, 6);
    ASSERT_TRUE(c.hit);
    EXPECT_EQ(c.normal, VezeVector2(0, -1));
}

TEST_F(LineTest, SlowApproachThresholds)
{
    SmartPtr<Line> floor(new Line(0, 100, 100, 100));
    // Moving away at 0.15 is still tested, but a ball farther than r - 0.01 gets t < 0.
    EXPECT_FALSE(Check(floor, {50, 90}, {0, -0.15f}, 6).hit);
    EXPECT_FALSE(Check(floor, {50, 90}, {0, -0.25f}, 6).hit);
    // A ball that does not move gets no time-of-impact contact at all.
    EXPECT_FALSE(Check(floor, {50, 90}, {0, 0}, 6).hit);
}

TEST_F(LineTest, KissIsReportedOncePerUpdateAndOnlyAlongVerticalLines)
{
    SmartPtr<Line> wall(new Line(100, 0, 100, 200));
    const ScopedValue kiss(Line::mAllowKissCollision, true);
    const Contact c = Check(wall, {94, 100}, {0, 3}, 6);
    ASSERT_TRUE(c.hit);
    EXPECT_EQ(c.time, 0);
    EXPECT_EQ(c.hitPos, VezeVector2(94, 100));
    EXPECT_EQ(c.normal, VezeVector2(-1, 0));
    EXPECT_EQ(c.hitVel, VezeVector2(0, 0));
    EXPECT_FALSE(Line::mAllowKissCollision);
    EXPECT_FALSE(Check(wall, {94, 100}, {0, 3}, 6).hit);

    SmartPtr<Line> floor(new Line(0, 100, 200, 100));
    Line::mAllowKissCollision = true;
    EXPECT_FALSE(Check(floor, {100, 94}, {3, 0}, 6).hit);
    EXPECT_TRUE(Line::mAllowKissCollision);
}

TEST_F(LineTest, OverlapIsPushedOutToExactlyTheRadius)
{
    SmartPtr<Line> floor(new Line(0, 100, 100, 100));
    Contact c;
    c.time = 0.5f;
    c.hit = floor->CheckCollision({50, 96}, {0, 3}, 6, c.time, c.hitPos, c.normal, c.hitVel, true);
    ASSERT_TRUE(c.hit);
    EXPECT_EQ(c.time, 0);
    EXPECT_EQ(c.hitPos, VezeVector2(50, 94));
    EXPECT_EQ(c.normal, VezeVector2(0, -1));
}

TEST_F(LineTest, OverlapOfAnEndpointPushesAlongTheSegmentThenOffTheVertex)
{
    SmartPtr<Line> floor(new Line(0, 100, 100, 100));
    const Contact c = Check(floor, {104, 98}, {0, 0}, 6);
    ASSERT_TRUE(c.hit);
    EXPECT_EQ(c.time, 0);
    // Pushed by the vertex-to-crossing distance along +x, then 0.01 along the new normal:
    // the centre ends at the full radius from P2.
    const VezeVector2 fromVertex = c.hitPos - VezeVector2(100, 100);
    EXPECT_NEAR(fromVertex.Magnitude(), 6.0f, 1e-4f);
    EXPECT_GT(c.hitPos.x, 104);
    EXPECT_NEAR(c.normal.x * fromVertex.y - c.normal.y * fromVertex.x, 0, 1e-5f);
}

TEST_F(LineTest, EndVertexIsTestedOnlyWhenAsked)
{
    SmartPtr<Line> floor(new Line(0, 100, 100, 100));
    const Contact withEnd = Check(floor, {112, 100}, {-10, 0}, 6, true);
    ASSERT_TRUE(withEnd.hit);
    EXPECT_NEAR(withEnd.time, 0.601f - 0.001f, 1e-3f);
    EXPECT_EQ(withEnd.normal, VezeVector2(1, 0));
    EXPECT_FALSE(Check(floor, {112, 100}, {-10, 0}, 6, false).hit);
}

TEST_F(LineTest, BallAlongTheCarryingLineMeetsTheNearerEndpoint)
{
    SmartPtr<Line> floor(new Line(0, 100, 100, 100));
    const Contact c = Check(floor, {-15, 100}, {10, 0}, 6);
    ASSERT_TRUE(c.hit);
    EXPECT_EQ(c.normal, VezeVector2(-1, 0));
}

TEST_F(LineTest, ZeroLengthSegmentIsOnlyAPoint)
{
    SmartPtr<Line> dot(new Line(50, 50, 50, 50));
    EXPECT_EQ(dot->mNormal, VezeVector2(0, 0));
    EXPECT_FALSE(dot->mSteep);
    EXPECT_EQ(dot->CircleIntersect(50, 50, 5, nullptr, nullptr), 0);
    const Contact c = Check(dot, {50, 40}, {0, 10}, 6);
    ASSERT_TRUE(c.hit);
    EXPECT_EQ(c.normal, VezeVector2(0, -1));
}

TEST_F(LineTest, MovingKeepsDirectionAndNormal)
{
    SmartPtr<Line> line(new Line(0, 0, 30, 40));
    line->Translate(10, 5);
    EXPECT_EQ(line->mX2, 40);
    EXPECT_EQ(line->mY2, 45);
    EXPECT_EQ(line->mMinX, 10);
    EXPECT_EQ(line->mMaxY, 45);
    EXPECT_TRUE(line->mSteep);
    EXPECT_FLOAT_EQ(line->mD, -VezeVector2(10, 5).Dot(line->mNormal));
}

TEST_F(LineTest, DistanceAndRectangleQueries)
{
    SmartPtr<Line> line(new Line(0, 0, 100, 0));
    EXPECT_FLOAT_EQ(line->GetDistanceFromPoint(50, 7), 7);
    // Beyond the end the endpoint distance counts, even though the perpendicular one is 1.
    EXPECT_FLOAT_EQ(line->GetDistanceFromPoint(103, 4), 5);

    SmartPtr<Line> diagonal(new Line(0, 15, 15, 0));
    EXPECT_FALSE(diagonal->IsPartlyInsideRect(TRect<int>(10, 10, 10, 10)));
    EXPECT_TRUE(diagonal->IsPartlyInsideRect(TRect<int>(5, 5, 10, 10)));
    EXPECT_TRUE(line->IsPartlyInsideRect(TRect<int>(40, -5, 10, 10)));
}

TEST_F(LineTest, RecordRebuildsOrCarriesTheDerivedValues)
{
    for (const int syncType : {0, 3})
    {
        const ScopedValue form(PhysObj::mSyncType, syncType);
        SmartPtr<Line> line(new Line(10, 20, 40, 60));
        line->mOneSided = true;
        line->SetVelocity(0, 2);
        // A carried direction that Init would not produce shows which form was read.
        line->mDX = 3;
        line->mDY = 4;
        SmartPtr<Line> copy(new Line());
        ReadBytes(WriteBytes(87, [&](DataSync& s) { line->SyncState(s); }), 87,
                  [&](DataSync& s) { copy->SyncState(s); });
        EXPECT_TRUE(copy->mOneSided);
        EXPECT_EQ(copy->mVelX, 0);
        EXPECT_EQ(copy->mVelY, 2);
        EXPECT_EQ(copy->mNormal, line->mNormal);
        if (syncType == 3)
        {
            EXPECT_EQ(copy->mX2, 13);
            EXPECT_EQ(copy->mY2, 24);
        }
        else
        {
            EXPECT_EQ(copy->mX2, 40);
            EXPECT_EQ(copy->mDY, 40);
        }
    }
}

} // namespace
} // namespace Veze::Test
