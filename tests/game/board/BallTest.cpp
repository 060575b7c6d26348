// Balls: construction, the per-tick update (gravity, speed limit, swept box, still check, hole
// transfer), the hat, the contact filter, states and loop sounds, the named radius and the
// record.
#include "tests/game/board/PhysicsTestSupport.h"

namespace Veze::Test
{
namespace
{

// Drives one ball at a time through its public calls and reads its fields back. Update prepares a
// tick by changing the velocity, counters and box but leaves the centre alone, and
// DoNonCollideUpdate then makes the move, so tests that need real travel call the two in that
// order. Hat and sound tests first set up a FakeBoardHost, whose lists show what the ball asked
// the board to add, remove, play or fade. Record tests write a ball with SyncState at a given
// stream version and read the bytes into a second ball with the same method.
class BallTest : public PhysicsTest
{
};

TEST_F(BallTest, NewBallsAndRoundZids)
{
    SmartPtr<Ball> ball(new Ball(false));
    EXPECT_EQ(ball->mKind, KIND_BALL);
    EXPECT_EQ(ball->GetClass(), 4);
    EXPECT_EQ(ball->GetRadius(), 6.0f);
    // The box is the centre plus and minus the radius, so a ball at the origin with radius 6 spans
    // -6 to 6.
    EXPECT_EQ(ball->mMinX, -6);
    EXPECT_EQ(ball->mMaxY, 6);
    EXPECT_EQ(ball->mBallId, ball->mSortId);
    // A soft contact sets this counter to 0, so the huge start value keeps a new ball from looking
    // as if it had just rolled.
    EXPECT_EQ(ball->mTicksSinceRoll, 1000000);
    EXPECT_EQ(ball->mAuxTicks, 1000000);
    EXPECT_EQ(ball->mLastHitTick, -1000);
    EXPECT_EQ(ball->mBucketMinY, 10000);
    EXPECT_TRUE(ball->mRealBall);
    EXPECT_FALSE(ball->mHeld);

    SmartPtr<Ball> zid(new Ball(true));
    // The constructor flag makes a round zid, which starts out held and so takes no part in
    // gravity or movement.
    EXPECT_EQ(zid->mKind, KIND_ZID);
    EXPECT_EQ(zid->GetClass(), 5);
    EXPECT_TRUE(zid->mHeld);
}

TEST_F(BallTest, UpdateAppliesGravityAndSetsTheSweptBox)
{
    SmartPtr<Ball> ball(MakeBall(100, 100, 3, -4));
    // Both flags are set beforehand so that the checks at the end prove Update clears them for the
    // new tick.
    ball->mMovedThisTick = true;
    ball->mCollidedThisTick = true;
    ball->Update();
    EXPECT_EQ(ball->mVelX, 3);
    // Gravity adds 0.05 per update: -4 + 0.05 = -3.95.
    EXPECT_FLOAT_EQ(ball->mVelY, -3.95f);
    // The box covers the whole move of the coming tick. In x it runs from 100 - 6 = 94 to 100 + 3
    // + 6 = 109; in y from 100 - 3.95 - 6 = 90.05 to 100 + 6 = 106. It uses the velocity after
    // gravity.
    EXPECT_EQ(ball->mMinX, 94);
    EXPECT_EQ(ball->mMaxX, 109);
    EXPECT_FLOAT_EQ(ball->mMinY, 90.05f);
    EXPECT_EQ(ball->mMaxY, 106);
    // The centre stays put because the move itself belongs to the later collide or non-collide
    // step.
    EXPECT_EQ(ball->GetCenter(), VezeVector2(100, 100));
    EXPECT_FALSE(ball->mMovedThisTick);
    EXPECT_FALSE(ball->mCollidedThisTick);
}

TEST_F(BallTest, SpeedIsLimitedAfterGravity)
{
    SmartPtr<Ball> ball(MakeBall(0, 0, 20, 0));
    ball->Update();
    EXPECT_FLOAT_EQ(VezeVector2(ball->mVelX, ball->mVelY).Magnitude(), 15);
    // The limit scales the whole vector and keeps its direction. Gravity makes it (20, 0.05), and
    // cutting the length to 15 leaves a y speed of about 0.0375; clamping x alone would leave
    // 0.05.
    const VezeVector2 dir = VezeVector2(20, 0.05f).Normalize();
    EXPECT_FLOAT_EQ(ball->mVelY, dir.y * 15);
}

TEST_F(BallTest, HeldBallDoesNotFall)
{
    SmartPtr<Ball> ball(MakeBall(10, 10, 0, 0));
    ball->mHeld = true;
    ball->Update();
    EXPECT_EQ(ball->mVelY, 0);
    // A held ball is marked as already moved, and its velocity gets no gravity.
    EXPECT_TRUE(ball->mMovedThisTick);
}

TEST_F(BallTest, StillCheckCountsARestingBallAndResetsAMovingOne)
{
    // With gravity on, the balls below would speed up downwards and the distances would no longer
    // follow from the velocities given.
    const ScopedValue gravity(PhysObj::mGravity, 0.0f);
    SmartPtr<Ball> resting(MakeBall(100, 100, 0, 0));
    for (int i = 0; i < 50; ++i)
        resting->Update();
    EXPECT_EQ(resting->mStillTicks, 50);

    SmartPtr<Ball> moving(MakeBall(100, 100, 1, 0));
    for (int i = 1; i <= 20; ++i)
    {
        moving->Update();
        moving->DoNonCollideUpdate();
        // The count has to reach 19 first, which shows that the 20th update resets it and that it
        // was not being held at zero all along. By then the ball has made 19 moves of 1 unit.
        if (i == 19)
        {
            EXPECT_EQ(moving->mStillTicks, 19);
        }
    }
    EXPECT_EQ(moving->mStillTicks, 0);

    // A drift of a few tenths only slows the count by 5.
    SmartPtr<Ball> drifting(MakeBall(100, 100, 0.03f, 0));
    for (int i = 0; i < 20; ++i)
    {
        drifting->Update();
        drifting->DoNonCollideUpdate();
    }
    // After 19 moves of 0.03 the ball is about 0.57 away, so the 20th update takes 5 off instead
    // of resetting: 20 - 5 = 15.
    EXPECT_EQ(drifting->mStillTicks, 15);
}

TEST_F(BallTest, HoleTransfer)
{
    SmartPtr<Ball> exit(MakePeg(300, 50));
    SmartPtr<Ball> now(MakeBall(10, 10, 1, 2));
    // With no delay the transfer happens inside the call. The last, drawn and hat positions jump
    // along with the centre, so none of them still refers to the place the ball left.
    now->SetHoleOut(exit, 0);
    EXPECT_EQ(now->GetCenter(), VezeVector2(300, 50));
    EXPECT_EQ(now->mLastX, 300);
    EXPECT_EQ(now->mDrawY, 50);
    EXPECT_EQ(now->mHatX, 300);

    SmartPtr<Ball> later(MakeBall(10, 10, 1, 2));
    // With a delay the ball is hidden and cannot be hit, and it keeps its old position until the
    // wait runs out.
    later->SetHoleOut(exit, 3);
    EXPECT_FALSE(later->IsCollidable());
    EXPECT_FALSE(later->IsVisible());
    later->Update();
    later->Update();
    // During the wait the ball counts as moved and gravity is skipped, so its speed down is still
    // 2.
    EXPECT_TRUE(later->mMovedThisTick);
    EXPECT_EQ(later->GetCenter(), VezeVector2(10, 10));
    EXPECT_EQ(later->mVelY, 2);
    // The third update ends the wait, places the ball at the exit and already applies gravity,
    // giving 2 + 0.05. It also drops the reference to the exit object.
    later->Update();
    EXPECT_TRUE(later->IsCollidable());
    EXPECT_EQ(later->GetCenter(), VezeVector2(300, 50));
    EXPECT_FLOAT_EQ(later->mVelY, 2.05f);
    EXPECT_EQ(later->mHoleOutObj, nullptr);
}

TEST_F(BallTest, MissingExitObjectLeavesTheBallInPlace)
{
    SmartPtr<Ball> now(MakeBall(10, 10, 1, 2));
    now->SetHoleOut(nullptr, 0);
    EXPECT_EQ(now->GetCenter(), VezeVector2(10, 10));
    EXPECT_TRUE(now->IsCollidable());

    SmartPtr<Ball> later(MakeBall(10, 10, 1, 2));
    // Even without an exit the wait must end normally, or the ball would stay hidden and
    // untouchable.
    later->SetHoleOut(nullptr, 1);
    later->Update();
    EXPECT_TRUE(later->IsCollidable());
    EXPECT_EQ(later->GetCenter(), VezeVector2(10, 10));
}

TEST_F(BallTest, FireballRadiusChangesTheBoxOnlyAtTheNextPlacement)
{
    SmartPtr<Ball> ball(MakeBall(0, 0, 0, 0));
    ball->SetFireball(true);
    EXPECT_EQ(ball->GetRadius(), 10.0f);
    // SetFireball changes the radius but not the box, which is still 0 + 6 until SetPos rebuilds
    // it with 10.
    EXPECT_EQ(ball->mMaxX, 6);
    ball->SetPos(0, 0);
    EXPECT_EQ(ball->mMaxX, 10);
    ball->SetFireball(false);
    EXPECT_EQ(ball->GetRadius(), 6.0f);
}

TEST_F(BallTest, MagicHatMakesOneHatBallThatTrailsTheWearer)
{
    FakeBoardHost board;
    SmartPtr<Ball> ball(MakeBall(300, 100, 0, 0));
    ball->SetHat(true, true);
    // The repeated call must not add a second hat ball to the board.
    ball->SetHat(true, true);
    ASSERT_EQ(board.mAdded.size(), 1u);
    Ball* hat = ball->mHatBall.get();
    EXPECT_TRUE(hat->mPassMode);
    EXPECT_TRUE(hat->mFireball);
    EXPECT_FALSE(hat->IsCollidable());
    EXPECT_EQ(hat->GetRadius(), 20.0f);
    // The hat starts 200 to the side and 200 above: 300 + 200 = 500 and 100 - 200 = -100. The ball
    // at x 400 further down gets its hat from the other side, at 400 - 200 = 200.
    EXPECT_EQ(ball->mHatX, 500);
    EXPECT_EQ(ball->mHatY, -100);

    ball->Update();
    // Each update closes a quarter of the gap to the wearer: 500 - 200 / 4 = 450.
    EXPECT_FLOAT_EQ(hat->GetX(), 500 + (300 - 500) / 4.0f);

    ball->SetHat(false, false);
    ASSERT_EQ(board.mRemoved.size(), 1u);
    EXPECT_EQ(board.mRemoved[0], hat);
    EXPECT_EQ(ball->mHatBall, nullptr);

    SmartPtr<Ball> right(MakeBall(400, 100, 0, 0));
    // Without the second flag the hat still gets a position, but no hat ball is made.
    right->SetHat(true, false);
    EXPECT_EQ(right->mHatX, 200);
    EXPECT_EQ(right->mHatBall, nullptr);
}

TEST_F(BallTest, ContactFilter)
{
    SmartPtr<Ball> peg(MakePeg(0, 0));
    SmartPtr<Ball> ball(MakeBall(0, 0, 0, 0));
    SmartPtr<Line> line(new Line(0, 0, 10, 0));

    // A held ball meets only balls in play.
    EXPECT_TRUE(peg->IsCollidableWith(ball));
    // The peg is a held zid, so it refuses the line although the line itself can be hit.
    EXPECT_FALSE(peg->IsCollidableWith(line));
    EXPECT_TRUE(ball->IsCollidableWith(line));
    // The filter also looks at the other object's flag, so switching off the line is enough.
    line->mCollidable = false;
    EXPECT_FALSE(ball->IsCollidableWith(line));

    // The hat ball ignores everything until its 11th update, and lit pegs always.
    SmartPtr<Ball> hat(MakeBall(0, 0, 0, 0));
    hat->mPassMode = true;
    for (int i = 0; i < 10; ++i)
        hat->Update();
    EXPECT_FALSE(hat->IsCollidableWith(peg));
    hat->Update();
    EXPECT_TRUE(hat->IsCollidableWith(peg));
    peg->mZidInfo->SetHit(true);
    EXPECT_FALSE(hat->IsCollidableWith(peg));
    // Past its waiting time the hat ball still refuses an ordinary ball, so the delay is not its
    // sole restriction.
    EXPECT_FALSE(hat->IsCollidableWith(ball));
}

TEST_F(BallTest, RadiusProperty)
{
    struct Case
    {
        double set;
        float stored;
    };
    // The property is kept between 2 and 200: 500 is stored as 200, 1 as 2, and 12 passes
    // unchanged.
    for (const Case c : {Case{500, 200}, Case{1, 2}, Case{12, 12}})
    {
        SmartPtr<Ball> ball(MakeBall(50, 50, 0, 0));
        EditVal val(c.set);
        EXPECT_TRUE(ball->EditGetSetVal("ball_radius", val, true, false));
        EXPECT_EQ(ball->GetRadius(), c.stored);
        // Unlike SetFireball, setting the property rebuilds the box at once; for 500 the right
        // edge is 50 + 200 = 250.
        EXPECT_EQ(ball->mMaxX, 50 + c.stored);
    }
    SmartPtr<Ball> ball(MakeBall(0, 0, 0, 0));
    SmartPtr<Ball> peg(MakePeg(0, 0));
    EditVal val(5.0);
    // A ball in play does not accept this property, while a round zid does.
    EXPECT_FALSE(ball->EditGetSetVal("mover_type", val, true, false));
    EXPECT_TRUE(peg->EditGetSetVal("mover_type", val, true, false));
}

TEST_F(BallTest, LoopSoundsStartStopAndWait)
{
    FakeBoardHost board;
    SmartPtr<Ball> ball(MakeBall(0, 0, 0, 0));
    // The second argument delays the loop by 40 updates: nothing is requested during the first 39,
    // and the 40th starts it.
    ball->SetElectrified(true, 40);
    EXPECT_TRUE(board.mSounds.empty());
    for (int i = 0; i < 39; ++i)
        ball->Update();
    EXPECT_TRUE(board.mSounds.empty());
    ball->Update();
    ASSERT_EQ(board.mSounds.size(), 1u);
    EXPECT_TRUE(board.mSounds[0]->mPlaying);
    EXPECT_EQ(board.mSoundIds[0], SOUND_LIGHTNING_LOOP);
    ball->SetElectrified(false, 0);
    ASSERT_EQ(board.mFaded.size(), 1u);
    // The ball must let go of its pointer once the sound is handed over for fading.
    EXPECT_EQ(ball->mLightningSound, nullptr);

    // A simulation ball never starts a loop; a replay starts none either.
    SmartPtr<Ball> sim(MakeBall(0, 0, 0, 0));
    sim->mRealBall = false;
    sim->SetFireball(true);
    // The count is still 1 from the lightning loop above, so neither fireball call asked for a
    // sound.
    EXPECT_EQ(board.mSounds.size(), 1u);
    board.mReplaying = true;
    ball->SetFireball(true);
    EXPECT_EQ(board.mSounds.size(), 1u);
}

TEST_F(BallTest, LoopHeldWithoutABoardIsGivenUpWithTheBall)
{
    // Declared outside the block so that it outlives the ball, whose destruction has to release it
    // exactly once even though no board is set up here.
    FakeSound sound;
    {
        SmartPtr<Ball> ball(MakeBall(0, 0, 0, 0));
        ball->mFireballSound = &sound;
    }
    EXPECT_EQ(sound.mReleased, 1);
}

// A ball in play with every field away from its default.
SmartPtr<Ball> MakeBusyBall()
{
    SmartPtr<Ball> ball(MakeBall(120, 80, 2.5f, -1.25f));
    ball->mLastX = 118;
    ball->mDrawY = 81;
    ball->mStillTicks = 17;
    ball->mStillPos[3] = VezeVector2(4, 5);
    ball->mStillNudged = true;
    ball->mHasCollided = true;
    ball->mStreakTicks = 9;
    ball->mLastHitTick = 400;
    ball->mStreakCount = 3;
    ball->mHitFlipper = true;
    ball->mWrapped = true;
    ball->mBucketTick = 77;
    ball->mBucketCount = 2;
    ball->mBucketMinY = 500;
    ball->mTicksSinceRoll = 12;
    ball->mAuxTicks = 5;
    ball->mHoleOutTicks = 4;
    // The exit object is part of the ball's record, so the round trip also covers an object nested
    // inside it.
    ball->mHoleOutObj = MakePeg(1, 2);
    ball->mWallTick = 30;
    ball->mWallCount = 1;
    ball->mSpooky = true;
    return ball;
}

TEST_F(BallTest, RecordRoundTripOfABallInPlay)
{
    SmartPtr<Ball> ball = MakeBusyBall();
    SmartPtr<Ball> copy(new Ball(false));
    // ReadBytes returns the number of bytes left over. Zero means that reading consumed exactly
    // what writing produced, which a field handled in one direction alone would upset.
    const uint64_t left = ReadBytes(WriteBytes(87, [&](DataSync& s) { ball->SyncState(s); }), 87,
                                    [&](DataSync& s) { copy->SyncState(s); });
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(copy->GetCenter(), VezeVector2(120, 80));
    EXPECT_EQ(copy->mVelX, 2.5f);
    EXPECT_EQ(copy->mVelY, -1.25f);
    EXPECT_EQ(copy->mLastX, 118);
    EXPECT_EQ(copy->mDrawY, 81);
    EXPECT_EQ(copy->mStillTicks, 17);
    EXPECT_EQ(copy->mStillPos[3], VezeVector2(4, 5));
    EXPECT_TRUE(copy->mStillNudged && copy->mHasCollided && copy->mHitFlipper && copy->mWrapped &&
                copy->mSpooky);
    EXPECT_EQ(copy->mStreakTicks, 9);
    EXPECT_EQ(copy->mLastHitTick, 400);
    EXPECT_EQ(copy->mStreakCount, 3);
    EXPECT_EQ(copy->mBucketTick, 77);
    EXPECT_EQ(copy->mBucketMinY, 500);
    EXPECT_EQ(copy->mTicksSinceRoll, 12);
    EXPECT_EQ(copy->mAuxTicks, 5);
    EXPECT_EQ(copy->mHoleOutTicks, 4);
    ASSERT_NE(copy->mHoleOutObj, nullptr);
    // The exit arrives as a zid with its own position, x = 1, as set by MakeBusyBall.
    EXPECT_EQ(copy->mHoleOutObj->GetClass(), CLASS_ZID);
    EXPECT_EQ(copy->mHoleOutObj->GetXPos(), 1);
    EXPECT_EQ(copy->mWallTick, 30);
    EXPECT_EQ(copy->mBallId, ball->mBallId);
    // The box matches the restored centre and radius: 120 + 6 = 126.
    EXPECT_EQ(copy->mMaxX, 126);
    EXPECT_EQ(copy->mHatX, 120);
}

TEST_F(BallTest, OldStreamsHoldFewerRows)
{
    // Only fields that a version-12 stream can hold are set.
    SmartPtr<Ball> ball(MakeBall(120, 80, 2.5f, -1.25f));
    ball->mStillPos[3] = VezeVector2(4, 5);
    ball->mTicksSinceRoll = 12;
    ball->mHoleOutTicks = 4;
    SmartPtr<Ball> copy(new Ball(false));
    // A marker value: it survives the read because a version-12 stream carries no ball id.
    copy->mBallId = 999;
    const uint64_t left = ReadBytes(WriteBytes(12, [&](DataSync& s) { ball->SyncState(s); }), 12,
                                    [&](DataSync& s) { copy->SyncState(s); });
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(copy->mStillPos[3], VezeVector2(4, 5));
    EXPECT_EQ(copy->mTicksSinceRoll, 12);
    EXPECT_EQ(copy->mHoleOutTicks, 4);
    // Rows of later versions keep their reset or initial values.
    EXPECT_EQ(copy->mAuxTicks, 1000000);
    EXPECT_EQ(copy->mStreakTicks, 0);
    EXPECT_EQ(copy->mLastHitTick, -1000);
    EXPECT_FALSE(copy->mStillNudged);
    EXPECT_EQ(copy->mBallId, 999);
    EXPECT_EQ(copy->mBucketTick, 0);
    EXPECT_EQ(copy->mWallTick, 0);
}

TEST_F(BallTest, RoundZidRecordEndsAfterTheRadius)
{
    SmartPtr<Ball> peg(MakePeg(40, 50));
    peg->SetRadius(9);
    const std::vector<uint8_t> pegBytes = WriteBytes(87, [&](DataSync& s) { peg->SyncState(s); });
    SmartPtr<Ball> copy(new Ball(true));
    EXPECT_EQ(ReadBytes(pegBytes, 87, [&](DataSync& s) { copy->SyncState(s); }), 0u);
    EXPECT_EQ(copy->GetCenter(), VezeVector2(40, 50));
    EXPECT_EQ(copy->GetRadius(), 9);
    EXPECT_NE(copy->mZidInfo, nullptr);

    SmartPtr<Ball> plain(new Ball(true));
    plain->SetPos(40, 50);
    const size_t plainSize = WriteBytes(87, [&](DataSync& s) { plain->SyncState(s); }).size();
    // The qualified call writes the base part alone, so the comparison holds whatever length that
    // part has.
    const size_t physObjSize = WriteBytes(87, [&](DataSync& s) { plain->PhysObj::SyncState(s); }).size();
    // Two bit groups, the centre and the radius.
    EXPECT_EQ(plainSize, physObjSize + 2 + 12);
}

TEST_F(BallTest, RecordPlacingTheBallOnAMissingPathIsRejected)
{
    SmartPtr<Ball> peg(new Ball(true));
    std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& s) { peg->SyncState(s); });
    // The base record comes first, so its size is also the index of the ball's first own byte,
    // where the bit is cleared.
    const size_t ballPart = WriteBytes(87, [&](DataSync& s) { peg->PhysObj::SyncState(s); }).size();
    // The ball's "no path" bit cleared while the common record names no path.
    bytes[ballPart] &= static_cast<uint8_t>(~0x02);
    SmartPtr<Ball> copy(new Ball(true));
    EXPECT_THROW(ReadBytes(bytes, 87, [&](DataSync& s) { copy->SyncState(s); }), DataReaderException);
}

TEST_F(BallTest, RadiusFromARecordIsKeptInRange)
{
    for (const float radius : {0.0f, -5.0f, 1e9f, std::nanf("")})
    {
        SmartPtr<Ball> peg(MakePeg(0, 0));
        // Written straight to the field so that the bad value reaches the stream without passing
        // through a setter.
        peg->mRadius = radius;
        SmartPtr<Ball> copy(new Ball(true));
        ReadBytes(WriteBytes(87, [&](DataSync& s) { peg->SyncState(s); }), 87,
                  [&](DataSync& s) { copy->SyncState(s); });
        // NaN fails every ordered comparison, so these two checks also prove that it was replaced
        // by a real number.
        EXPECT_GE(copy->GetRadius(), 2.0f) << radius;
        EXPECT_LE(copy->GetRadius(), 200.0f) << radius;
    }
}

} // namespace
} // namespace Veze::Test
