// Holes: the hit test by the ball's centre, the flash and its phases, the size properties and
// the record.
#include "tests/game/board/PhysicsTestSupport.h"

namespace Veze::Test
{
namespace
{

class HoleTest : public PhysicsTest
{
};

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
    EXPECT_TRUE(hole->CheckCollision(ball));
    EXPECT_EQ(ContactLog::Contacts().size(), 2u);
    EXPECT_EQ(hole->mFlashCount, 100);

    // Bright at 100 to 90, 74 to 60, 44 to 30 and 14 to 1.
    std::vector<int> brightStarts;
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
    for (int i = 0; i < 100; ++i)
        hole->Update();
    EXPECT_EQ(hole->mFlashCount, 0);
    hole->Update();
    EXPECT_EQ(hole->mFlashCount, 0);
}

TEST_F(HoleTest, SizeProperties)
{
    SmartPtr<Hole> hole = MakeHole(100, 100, 100, 20, false);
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
    EXPECT_EQ(copy->mMinX, 0);
    EXPECT_EQ(copy->mMaxY, 45);

    // A record whose velocity bit is clear leaves no velocity behind.
    hole->SetVelocity(0, 0);
    ReadBytes(WriteBytes(87, [&](DataSync& s) { hole->SyncState(s); }), 87,
              [&](DataSync& s) { copy->SyncState(s); });
    EXPECT_EQ(copy->mVelX, 0);
}

TEST_F(HoleTest, HoleOnAPathTakesItsPositionFromThePath)
{
    SmartPtr<Hole> hole = MakeHole(0, 0, 40, 40, false);
    hole->mMover = new Mover();
    hole->mMover->SetPos(250, 120);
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

} // namespace
} // namespace Veze::Test
