// Movement paths: cycle positions with pauses and phases, time till a phase, the path kinds, base
// paths and the record.
#include "tests/game/board/BoardTestSupport.h"

#include "framework/data/DataReaderException.h"
#include "game/board/Mover.h"

#include <climits>

namespace Veze::Test
{
namespace
{

// Checks how a Mover turns a frame number into a place and an angle. GetMovePos gives the fraction
// of the cycle, with offsets, phases and pauses counted in, while CalcPos sets mPos and mAngle for
// the path kind. The tests fill the fields by hand and compare chosen frames with values worked
// out from the centre (100, 100). A base path has to be calculated before the path that rides on
// it. The last tests cover the record, including shared and circular base paths.
class MoverTest : public BoardTest
{
};

// With the default of 200 ticks, frame 50 is a quarter cycle and frame 25 an eighth. SetPos gives
// both the centre and the starting mPos.
SmartPtr<Mover> MakePath(int type, int radius, int time = 200)
{
    SmartPtr<Mover> mover(new Mover());
    mover->mType = type;
    mover->mRadius = radius;
    mover->mTime = time;
    mover->SetPos(100, 100);
    return mover;
}

TEST(MyModTest, NegativeMultiplesGiveTheDivisor)
{
    // A negative remainder is added to the divisor: -3 gives 10 - 3 = 7, while -10 leaves 0 and
    // gives 10 itself, so the result can equal the divisor.
    EXPECT_EQ(MyMod(-10, 10), 10);
    EXPECT_EQ(MyMod(-3, 10), 7);
    EXPECT_EQ(MyMod(13, 10), 3);
    EXPECT_EQ(MyMod(0, 10), 0);
}

TEST_F(MoverTest, PausesHoldTheCyclePosition)
{
    SmartPtr<Mover> mover = MakePath(2, 10, 100);
    mover->mPause1 = 20;
    mover->mPhase1 = 50;
    struct Case
    {
        int frame;
        float pos;
    };
    // The pause lengthens the cycle to 100 + 20 = 120 ticks. Frames 50 to 70 stay at 0.5, frame 71
    // gives (71 - 20) / 100 = 0.51, and frame 120 starts over.
    for (const Case& c : {Case{0, 0}, Case{25, 0.25f}, Case{50, 0.5f}, Case{60, 0.5f}, Case{70, 0.5f},
                          Case{71, 0.51f}, Case{119, 0.99f}, Case{120, 0}})
        EXPECT_FLOAT_EQ(mover->GetMovePos(c.frame), c.pos) << c.frame;

    // A second pause needs a first one.
    SmartPtr<Mover> second = MakePath(2, 10, 100);
    second->mPause2 = 20;
    second->mPhase2 = 50;
    EXPECT_FLOAT_EQ(second->GetMovePos(60), 0.6f);
}

TEST_F(MoverTest, AbsurdPausesAndPhasesFromAFileStayInTheCycle)
{
    // Level files are outside input: sums of pauses and phases near the int range must neither
    // overflow nor leave the path.
    SmartPtr<Mover> mover = MakePath(2, 10, 100);
    // The two pauses alone add up to 4,294,966,000, about twice what an int holds, and the phase
    // of 3.0e9 is out of its range as well.
    mover->mPause1 = 2147483000;
    mover->mPause2 = 2147483000;
    mover->mPhase1 = 2147483000;
    mover->mPhase2 = -2147483000;
    mover->mOffset = 2147483000;
    mover->mPostDelayPhase = 3.0e9f;
    for (int frame : {0, 1000, 2147483000})
    {
        const float pos = mover->GetMovePos(frame);
        // A negative position is allowed, since a negative offset can give one.
        EXPECT_GT(pos, -1.0f) << frame;
        EXPECT_LT(pos, 1.0f) << frame;
    }
}

TEST_F(MoverTest, OffsetsAndPhasesShiftTheCycle)
{
    SmartPtr<Mover> mover = MakePath(2, 10, 100);
    mover->mOffset = 10;
    EXPECT_FLOAT_EQ(mover->GetMovePos(5), 0.15f);
    mover->mPhase = 0.5f;
    EXPECT_FLOAT_EQ(mover->GetMovePos(5), 0.65f);
    // Tick 5 - 20 = -15 keeps its sign and gives -0.15, not the 0.85 of a wrapped cycle.
    mover->mOffset = -20;
    mover->mPhase = 0;
    EXPECT_FLOAT_EQ(mover->GetMovePos(5), -0.15f);

    SmartPtr<Mover> paused = MakePath(2, 10, 100);
    paused->mPause1 = 20;
    paused->mPhase1 = 50;
    paused->mPostDelayPhase = 0.5f;
    // Frame 0 lands at 60 of the 120-tick cycle: inside the pause.
    EXPECT_FLOAT_EQ(paused->GetMovePos(0), 0.5f);
}

TEST_F(MoverTest, TimeTillPhaseCountsPausesAndWholeCycles)
{
    SmartPtr<Mover> mover = MakePath(2, 10, 100);
    EXPECT_EQ(mover->GetTimeTillPhase(0, 0.5f), 50);
    EXPECT_EQ(mover->GetTimeTillPhase(50, 0.5f), 0);
    // Frame 150 is at 0.5 too, yet a whole cycle is expected: 50 - 150 = -100 is a negative
    // multiple, for which MyMod gives the divisor and not 0.
    EXPECT_EQ(mover->GetTimeTillPhase(150, 0.5f), 100);
    mover->mPause1 = 20;
    mover->mPhase1 = 50;
    // 0.75 lies behind the pause, so the wait is 75 + 20 = 95; 0.25 lies before it and takes 25.
    EXPECT_EQ(mover->GetTimeTillPhase(0, 0.75f), 95);
    EXPECT_EQ(mover->GetTimeTillPhase(0, 0.25f), 25);
    // A path without a cycle length answers 0, as there is nothing to divide by.
    mover->mTime = 0;
    EXPECT_EQ(mover->GetTimeTillPhase(0, 0.25f), 0);

    // Level values whose sums pass the int range: a wait within the wide cycle, no overflow.
    mover->mTime = INT_MAX;
    mover->mPause1 = INT_MAX;
    mover->mPause2 = INT_MAX;
    mover->mPhase1 = 0;
    mover->mPhase2 = 0;
    mover->mOffset = INT_MAX;
    const int wait = mover->GetTimeTillPhase(INT_MAX, 1.0f);
    EXPECT_GE(wait, 0);
    mover->mPause1 = 0;
    EXPECT_GE(mover->GetTimeTillPhase(INT_MIN, 0.5f), 0);
}

TEST_F(MoverTest, CircleRunsCounterClockwiseAndBackwardsWhenNegative)
{
    SmartPtr<Mover> mover = MakePath(3, 50);
    mover->CalcPos(0, 0);
    EXPECT_FLOAT_EQ(mover->mPos.x, 150);
    EXPECT_FLOAT_EQ(mover->mPos.y, 100);
    // y grows downwards, so a counter-clockwise quarter turn goes up, from y 100 to 50; the
    // negative kind goes down to 150.
    mover->CalcPos(50, 0);
    EXPECT_NEAR(mover->mPos.x, 100, 1e-4);
    EXPECT_NEAR(mover->mPos.y, 50, 1e-4);
    mover->mType = -3;
    mover->CalcPos(50, 0);
    EXPECT_NEAR(mover->mPos.y, 150, 1e-4);
}

TEST_F(MoverTest, PathKindsAtAQuarterCycle)
{
    // Frame 50 of 200: t = 0.25, a = pi / 2. Radius 40, vertical radius 20.
    struct Case
    {
        int type;
        float x;
        float y;
        float angle;
    };
    // Kinds 1, 5, 6 and 13 sit a full vertical radius up, at 100 - 20 = 80; kinds 11 and 12 have
    // gone a quarter of a radius, 20 / 4 = 5 and 40 / 4 = 10. The angle is mRotation itself,
    // except that kind 8 adds a (0.25 + 1.5707964) and the tangent of kind 13 points along -pi
    // (0.25 - 3.1415927).
    const Case cases[] = {
        {1, 100, 80, 0.25f},  {2, 100, 100, 0.25f},  {4, 100, 100, 0.25f},
        {5, 100, 80, 0.25f},  {6, 100, 80, 0.25f},   {8, 100, 100, 1.8207964f},
        {11, 100, 95, 0.25f}, {12, 110, 100, 0.25f}, {13, 100, 80, -2.8915927f},
    };
    for (const Case& c : cases)
    {
        SmartPtr<Mover> mover = MakePath(c.type, 40);
        mover->mRadius2 = 20;
        mover->mRotation = 0.25f;
        mover->CalcPos(50, 0);
        EXPECT_NEAR(mover->mPos.x, c.x, 1e-3) << c.type;
        EXPECT_NEAR(mover->mPos.y, c.y, 1e-3) << c.type;
        EXPECT_NEAR(mover->mAngle, c.angle, 1e-5) << c.type;
    }

    // Kind 15 traces a flower of four- and three-fold waves; frame 20 (a = 0.2 pi) weighs every
    // term of it.
    SmartPtr<Mover> flower = MakePath(15, 40);
    // At a quarter cycle sin 4a and cos 3a are both 0, which would hide a term built on either.
    flower->mRadius2 = 20;
    flower->CalcPos(20, 0);
    EXPECT_NEAR(flower->mPos.x, 71.63932f, 1e-3);
    EXPECT_NEAR(flower->mPos.y, 82.69940f, 1e-3);
}

TEST_F(MoverTest, SpinAndTurningCircleAngles)
{
    SmartPtr<Mover> spin = MakePath(-8, 0);
    spin->mMaxAngle = 1.0f;
    // The expected angle is mMaxAngle, not the a of about 2.42 that frame 77 gives; the negative
    // kind turns its sign.
    spin->CalcPos(77, 0);
    EXPECT_FLOAT_EQ(spin->mAngle, -1.0f);

    // Kind 13 turns with a when the path has one radius, with the tangent when it has two.
    SmartPtr<Mover> round = MakePath(13, 40);
    // Frame 25 gives a = pi / 4. Two equal radii make a circle, whose tangent is a quarter turn
    // further on, hence the added pi / 2 below.
    round->CalcPos(25, 0);
    EXPECT_NEAR(round->mAngle, 3.1415927f / 4, 1e-5);
    round->mRadius2 = 40;
    round->CalcPos(25, 0);
    EXPECT_NEAR(round->mAngle, 3.1415927f / 4 + 3.1415927f / 2, 1e-5);
}

TEST_F(MoverTest, StillPathsAndUnknownKinds)
{
    // Kind 0 returns to its centre and takes mRotation as its angle, while kind 10 leaves the old
    // position and angle alone.
    SmartPtr<Mover> none = MakePath(0, 40);
    none->mPos = VezeVector2(1, 1);
    none->mRotation = 0.5f;
    none->CalcPos(10, 0);
    EXPECT_EQ(none->mPos, VezeVector2(100, 100));
    EXPECT_EQ(none->mAngle, 0.5f);

    SmartPtr<Mover> kind10 = MakePath(10, 40);
    kind10->mPos = VezeVector2(1, 2);
    kind10->mAngle = 3;
    kind10->CalcPos(10, 0);
    EXPECT_EQ(kind10->mPos, VezeVector2(1, 2));
    EXPECT_EQ(kind10->mAngle, 3);
}

TEST_F(MoverTest, WholePathRotationTurnsAboutTheCentre)
{
    SmartPtr<Mover> mover = MakePath(2, 40);
    // Unturned, frame 0 lies at (140, 100). A quarter turn takes the offset (40, 0) to (0, -40),
    // hence (100, 60).
    mover->mMoveRotation = 3.1415927f / 2;
    mover->CalcPos(0, 0);
    EXPECT_NEAR(mover->mPos.x, 100, 1e-4);
    EXPECT_NEAR(mover->mPos.y, 60, 1e-4);
}

TEST_F(MoverTest, BasePathCarriesTheCentre)
{
    SmartPtr<Mover> base = MakePath(2, 10);
    SmartPtr<Mover> rider = MakePath(0, 0);
    rider->mBaseMover = base;
    // Noted before the base moves: the rider's centre shifts by the difference, (110, 100) - (100,
    // 100) = (10, 0). With the rider calculated first, that difference would still be zero.
    rider->mBasePos = base->mPos;
    base->CalcPos(0, 0);
    rider->CalcPos(0, 0);
    EXPECT_EQ(rider->mCenter, VezeVector2(110, 100));
    EXPECT_EQ(rider->mPos, VezeVector2(110, 100));
}

TEST_F(MoverTest, RestingPathRecordHoldsTypeCentrePeriodAndBits)
{
    SmartPtr<Mover> mover(new Mover());
    mover->mType = -2;
    mover->SetPos(1, 2);
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& sync) { mover->SyncState(sync); });
    // 0xFE is -2 in one byte. The floats 1 and 2 follow, low byte first, then the default period
    // of 200 (0xC8) and clear bits.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFE, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0xC8, 0, 0, 0}));
}

TEST_F(MoverTest, RecordRoundTripsEveryField)
{
    SmartPtr<Mover> base = MakePath(2, 10);
    SmartPtr<Mover> mover = MakePath(-14, -30, 300);
    mover->mOffset = -5;
    mover->mPhase = 0.25f;
    mover->mMoveRotation = 0.5f;
    mover->mRadius2 = 12;
    // 40000 does not fit a signed 16-bit field, so a narrower record would change it.
    mover->mPause1 = 40000;
    mover->mPhase1 = -20;
    mover->mPause2 = 7;
    mover->mPhase2 = 90;
    mover->mPostDelayPhase = -0.5f;
    mover->mMaxAngle = 1.5f;
    mover->mAngle = 0.125f;
    mover->mRotation = 2;
    mover->mBaseMover = base;
    mover->mBasePos = VezeVector2(3, 4);
    mover->mPos = VezeVector2(7, 8);

    const auto bytes = WriteBytes(87, [&](DataSync& sync) { DataSync_SyncSmartPtr(sync, mover); });
    SmartPtr<Mover> back;
    const uint64_t left = ReadBytes(bytes, 87, [&](DataSync& sync) { DataSync_SyncSmartPtr(sync, back); });
    EXPECT_EQ(left, 0u);
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->mType, -14);
    EXPECT_EQ(back->mRadius, -30);
    EXPECT_EQ(back->mTime, 300);
    EXPECT_EQ(back->mOffset, -5);
    EXPECT_EQ(back->mPhase, 0.25f);
    EXPECT_EQ(back->mMoveRotation, 0.5f);
    EXPECT_EQ(back->mRadius2, 12);
    EXPECT_EQ(back->mPause1, 40000);
    EXPECT_EQ(back->mPhase1, -20);
    EXPECT_EQ(back->mPause2, 7);
    EXPECT_EQ(back->mPhase2, 90);
    EXPECT_EQ(back->mPostDelayPhase, -0.5f);
    EXPECT_EQ(back->mMaxAngle, 1.5f);
    EXPECT_EQ(back->mAngle, 0.125f);
    EXPECT_EQ(back->mRotation, 2);
    EXPECT_EQ(back->mBasePos, VezeVector2(3, 4));
    EXPECT_EQ(back->mPos, VezeVector2(7, 8));
    EXPECT_EQ(back->mCenter, VezeVector2(100, 100));
    ASSERT_NE(back->mBaseMover.get(), nullptr);
    EXPECT_EQ(back->mBaseMover->mRadius, 10);
}

// A path whose base path is itself, or one riding on it, would hold itself: the record is damaged
// and the read refused, with nothing left behind (the leak checker tells). A base path shared by
// two riders is not a circle.
TEST_F(MoverTest, ARecordOfAPathRidingOnItselfIsRefused)
{
    for (int length = 1; length <= 3; ++length)
    {
        SCOPED_TRACE(length);
        std::vector<SmartPtr<Mover>> paths;
        for (int i = 0; i < length; ++i)
            paths.push_back(MakePath(2, 10 + i));
        // Each path rides on the next and the last on the first; with length 1 the path is its own
        // base.
        for (int i = 0; i < length; ++i)
            paths[size_t(i)]->mBaseMover = paths[size_t((i + 1) % length)];
        const auto bytes = WriteBytes(87, [&](DataSync& sync) { DataSync_SyncSmartPtr(sync, paths[0]); });
        // The bytes are already written, so the circle can be cut here; otherwise the paths would
        // keep each other alive.
        for (SmartPtr<Mover>& path : paths)
            path->mBaseMover = nullptr;

        SmartPtr<Mover> back;
        EXPECT_THROW(ReadBytes(bytes, 87, [&](DataSync& sync) { DataSync_SyncSmartPtr(sync, back); }),
                     DataReaderException);
        EXPECT_EQ(back.get(), nullptr);
    }

    SmartPtr<Mover> base = MakePath(2, 10);
    SmartPtr<Mover> first = MakePath(3, 20);
    SmartPtr<Mover> second = MakePath(3, 30);
    first->mBaseMover = base;
    second->mBaseMover = base;
    const auto bytes = WriteBytes(87,
                                  [&](DataSync& sync)
                                  {
                                      DataSync_SyncSmartPtr(sync, first);
                                      DataSync_SyncSmartPtr(sync, second);
                                  });
    SmartPtr<Mover> firstBack;
    SmartPtr<Mover> secondBack;
    ReadBytes(bytes, 87,
              [&](DataSync& sync)
              {
                  DataSync_SyncSmartPtr(sync, firstBack);
                  DataSync_SyncSmartPtr(sync, secondBack);
              });
    ASSERT_NE(firstBack.get(), nullptr);
    ASSERT_NE(secondBack.get(), nullptr);
    // Compares the pointers: the shared base must come back as one object, not as two equal
    // copies.
    EXPECT_EQ(firstBack->mBaseMover.get(), secondBack->mBaseMover.get());
    EXPECT_EQ(firstBack->mBaseMover->mRadius, 10);
}

} // namespace
} // namespace Veze::Test
