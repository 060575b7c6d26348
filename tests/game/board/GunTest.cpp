// The launcher and its aiming guide: outline and muzzle, turning the short way at 0.2 radians a
// tick, the steady angle, firing, the record, and the prediction and zid search run through the
// real ball update and collision manager.
#include "tests/game/board/PhysicsTestSupport.h"

#include "game/board/Gun.h"

#include <cmath>
#include <limits>

namespace Veze::Test
{
namespace
{

constexpr float kPi = 3.1415927f;

// A board with rules: its collision manager, state and timers for the launcher.
class GunBoard : public FakeBoardHost
{
public:
    CollisionMgr* GetCollisionMgr() override { return &mMgr; }
    int GetLogicState() const override { return mState; }
    int GetLogicStateTimer() const override { return mTimer; }
    int GetReloadCounter() const override { return mReload; }

    CollisionMgr mMgr;
    int mState = 0;
    int mTimer = 0;
    int mReload = 0;
};

class GunTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        mGun = new Gun(&mBoard);
        mGun->SetPos(400, 20);
    }
    void TearDown() override
    {
        for (PhysObj* obj : mRegistered)
            mBoard.mMgr.RemoveObj(obj);
        mRegistered.clear();
        mObjs.clear();
        mGun = nullptr;
        PhysicsTest::TearDown();
    }

    template <class T> T* AddToBoard(T* obj)
    {
        mObjs.emplace_back(obj);
        mBoard.mMgr.AddObj(obj);
        mRegistered.push_back(obj);
        return obj;
    }

    GunBoard mBoard;
    SmartPtr<Gun> mGun;
    std::vector<SmartPtr<PhysObj>> mObjs;
    std::vector<PhysObj*> mRegistered;
};

TEST_F(GunTest, OutlineTipAndMuzzleFollowTheAngleAndTheLoadedBall)
{
    mGun->SetAngle(3 * kPi / 2, true); // straight down
    ASSERT_EQ(mGun->mLines.size(), 3u);
    EXPECT_NEAR(mGun->mLines[0]->mX1, 400, 1e-3);
    EXPECT_NEAR(mGun->mLines[0]->mY1, 20 + 90, 1e-3);
    // The muzzle sits 98 units along the barrel and 2 to its side.
    EXPECT_NEAR(mGun->mBallY, 20 + 98, 1e-3);
    EXPECT_NEAR(mGun->mBallX, 400 - 2, 1e-3);

    Ball* ball = new Ball(false);
    mGun->Reload(ball);
    EXPECT_TRUE(ball->mHeld);
    EXPECT_TRUE(mGun->CanFire());
    EXPECT_FLOAT_EQ(ball->mX, mGun->mBallX);
    mGun->SetFireball(true);
    EXPECT_NEAR(mGun->mBallY, 20 + 98 + 4, 1e-3); // fireball radius 10 instead of 6
    EXPECT_TRUE(mGun->mFireball);
    mGun->Reload(new Ball(false));
    EXPECT_FALSE(mGun->mFireball);
}

TEST_F(GunTest, AimRequestsAndTheirHistory)
{
    EXPECT_FALSE(mGun->SetAngle(0, false));
    EXPECT_TRUE(mGun->SetAngle(0.5f, false));
    EXPECT_EQ(mGun->mTurnHistory.size(), 1u);
    EXPECT_TRUE(mGun->SetAngle(0.5f, false));
    EXPECT_EQ(mGun->mTurnHistory.size(), 1u);
    mGun->SetAngle(0.6f, false); // same direction: the history restarts
    EXPECT_EQ(mGun->mTurnHistory.size(), 1u);
    mGun->SetAngle(6.0f, false); // the other way
    EXPECT_EQ(mGun->mTurnHistory.size(), 2u);
    for (int i = 0; i < 25; ++i)
        mGun->Update();
    EXPECT_EQ(mGun->CalcAngularVelocity(), 0); // entries older than 20 ticks are dropped
}

TEST_F(GunTest, TurningTakesTheShortWayAtMostPointTwoATick)
{
    struct Case
    {
        float from, to;
        int ticks;
    };
    const Case cases[] = {
        {350 * kPi / 180, 2 * kPi / 180, 2}, // across 0 the short way: 12 degrees
        {4.0f, 4.5f, 3},                     // snaps onto the target on the third tick
        {4.5f, 4.0f, 3},
        {kPi, 0.1f, 17}, // the downward half is continuous: from the left round through the bottom
    };
    for (const Case& c : cases)
    {
        mGun->SetAngle(c.from, true);
        mGun->SetAngle(c.to, false);
        int ticks = 0;
        float last = mGun->mAngle;
        while (mGun->mAngle != c.to && ticks < 40)
        {
            mGun->Update();
            ++ticks;
            if (mGun->mAngle != c.to)
            {
                EXPECT_NEAR(std::fabs(mGun->mAngle - last), 0.2f, 1e-4) << c.from;
            }
            last = mGun->mAngle;
        }
        EXPECT_EQ(ticks, c.ticks) << c.from << " to " << c.to;
        EXPECT_EQ(mGun->mTargetAngle, c.to);
    }
}

// Angles from a damaged saved game: the difference comes back at once and stays a half turn at
// most (the turning loops never ended on these).
TEST_F(GunTest, DamagedAnglesGiveABoundedDifference)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[][2] = {{1e30f, 0.0f}, {0.0f, 1e30f}, {-1e30f, 1e30f}, {inf, 0.0f},
                              {0.0f, -inf},  {NAN, 1.0f},   {2.0f, -3e9f}};
    for (const auto& c : cases)
    {
        const float d = CalcAngleDiff(c[0], c[1]);
        EXPECT_TRUE(std::isfinite(d) && std::fabs(d) <= kPi + 1e-3f) << c[0] << " " << c[1];
    }
    EXPECT_NEAR(CalcAngleDiff(350 * kPi / 180, 2 * kPi / 180 + 20 * kPi), 12 * kPi / 180, 1e-4);
    mGun->SetAngle(1e30f, true);
    mGun->SetAngle(0.5f, false);
    mGun->Update();
}

TEST_F(GunTest, FiringUsesTheSteadyAngleOnlyWithinTenTicks)
{
    // The tick that starts the turn still confirms the old angle, so WAIT ticks after the request
    // are WAIT - 1 after the last confirmation.
    for (int wait : {6, 11})
    {
        mGun->SetAngle(4.0f, true);
        for (int i = 0; i < 31; ++i)
            mGun->Update(); // steady from here
        mGun->SetAngle(4.3f, false);
        for (int i = 0; i < wait; ++i)
            mGun->Update();
        mGun->Reload(new Ball(false));
        const float current = mGun->mAngle;
        SmartPtr<Ball> ball = mGun->Fire(true);
        ASSERT_NE(ball, nullptr);
        const float used = wait - 1 < 10 ? 4.0f : current;
        EXPECT_FLOAT_EQ(mGun->mShotAngle, used) << wait;
        EXPECT_FLOAT_EQ(ball->mVelX, 4 * std::cos(used));
        EXPECT_FLOAT_EQ(ball->mVelY, -4 * std::sin(used));
        EXPECT_FALSE(ball->mHeld);
        EXPECT_EQ(mGun->mAngle, current); // the displayed aim returns
        EXPECT_FALSE(mGun->CanFire());
        EXPECT_EQ(mGun->Fire(true), nullptr);
    }

    mGun->SetAngle(4.0f, true);
    for (int i = 0; i < 31; ++i)
        mGun->Update();
    mGun->SetAngle(4.2f, true);
    mGun->Reload(new Ball(false));
    mGun->Fire(true);
    EXPECT_FLOAT_EQ(mGun->mShotAngle, 4.2f);
}

TEST_F(GunTest, RecordRoundTripAndAbsentShotLeavesTheOldValues)
{
    mGun->SetAngle(4.1f, true);
    for (int i = 0; i < 3; ++i)
        mGun->Update();
    mGun->SetDoBouncyGuide(true);
    mGun->mZenShot = true;
    mGun->Reload(new Ball(false));
    mBoard.mState = 2;
    mGun->Fire(false);
    mGun->Reload(new Ball(false));
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& s) { mGun->SyncState(s); });

    SmartPtr<Gun> back(new Gun(&mBoard));
    EXPECT_EQ(ReadBytes(bytes, 87, [&](DataSync& s) { back->SyncState(s); }), 0u);
    EXPECT_EQ(back->mUpdateCnt, 3);
    EXPECT_TRUE(back->mDoBouncyGuide);
    EXPECT_TRUE(back->mZenShot);
    EXPECT_FLOAT_EQ(back->mAngle, 4.1f);
    EXPECT_FLOAT_EQ(back->mTargetAngle, 4.1f);
    EXPECT_FLOAT_EQ(back->mShotSpeed, 4);
    ASSERT_NE(back->mBall, nullptr);
    EXPECT_FLOAT_EQ(back->mBall->mX, back->mBallX);

    SmartPtr<Gun> plain(new Gun(&mBoard));
    const std::vector<uint8_t> noShot = WriteBytes(87, [&](DataSync& s) { plain->SyncState(s); });
    back->mShotX = 77;
    ReadBytes(noShot, 87, [&](DataSync& s) { back->SyncState(s); });
    EXPECT_FLOAT_EQ(back->mShotX, 77);
    EXPECT_EQ(back->mBall, nullptr);
}

TEST_F(GunTest, PredictionStopsAtTheFirstHitAndNeverReachesTheRules)
{
    mGun->SetAngle(3 * kPi / 2, true);
    Ball* peg = AddToBoard(MakePeg(mGun->mBallX, 300));
    ContactLog::Install();
    mGun->UpdateBouncyGuide();
    EXPECT_EQ(PhysObj::mNotifyCollisionFunc, nullptr);
    EXPECT_TRUE(ContactLog::Contacts().empty());
    ASSERT_GE(mGun->mGuideHitStep, 0);
    EXPECT_EQ(static_cast<int>(mGun->mGuidePath.size()), mGun->mGuideHitStep + 1);
    EXPECT_NEAR(mGun->mGuideHitPos.y, 300 - 6 - 6, 1.5f); // the ball's centre as it touches
    EXPECT_LT(mGun->mGuideHitAngle, 0);                   // bouncing back up
    EXPECT_TRUE(mGun->mGuideNoHoleOut);
    EXPECT_EQ(mGun->mHitDirChange, 1.0f);
    EXPECT_FALSE(mGun->NeedDrawMouseClick());

    // A second measurement of the same direction clamps to the lower bound.
    mGun->mMeasureHitDir = true;
    mGun->UpdateBouncyGuide();
    EXPECT_FLOAT_EQ(mGun->mHitDirChange, 0.0001f);

    // With the bouncing guide the path runs on after the hit.
    mGun->SetDoBouncyGuide(true);
    mGun->UpdateBouncyGuide();
    EXPECT_GT(static_cast<int>(mGun->mGuidePath.size()), mGun->mGuideHitStep + 1);

    peg->SetActive(false);
    mGun->UpdateBouncyGuide();
    EXPECT_EQ(mGun->mGuideHitStep, -1);
    mGun->SetDoBouncyGuide(false);
    mGun->UpdateBouncyGuide();
    EXPECT_TRUE(mGun->NeedDrawMouseClick());
}

TEST_F(GunTest, ZidSearchFindsTheFirstUnlitVisibleZidAndResetsTheSink)
{
    mGun->SetAngle(3 * kPi / 2, true);
    Ball* peg = AddToBoard(MakePeg(mGun->mBallX, 300));
    ContactLog::Install();
    EXPECT_EQ(mGun->TryFindCollisionZid(), peg);
    EXPECT_EQ(PhysObj::mNotifyCollisionFunc, nullptr);
    EXPECT_EQ(Gun::mTryFindCollisionZid, nullptr);

    peg->mZidInfo->mHit = true;
    ContactLog::Install();
    EXPECT_EQ(mGun->TryFindCollisionZid(), nullptr);
    EXPECT_EQ(PhysObj::mNotifyCollisionFunc, nullptr);

    peg->mZidInfo->mHit = false;
    peg->mVisible = false;
    EXPECT_EQ(mGun->TryFindCollisionZid(), nullptr);
}

} // namespace
} // namespace Veze::Test
