// The board object base: creation numbers, activation, countdowns, the path step, slow motion,
// cycle positions and the type bits.
#include "tests/game/board/BoardTestSupport.h"

namespace Veze::Test
{
namespace
{

// Drives PhysObj one call at a time and checks its state afterwards. MakeMoving supplies an object
// on a known path, and PointObj records what the base class passes to SetPos and SetVelocity, so
// path steps can be read as positions and velocities. On that path x is 300 at tick 0, 200 at tick
// 25 and 100 at tick 50, and the expected values rest on these points. mMoveUpdateCnt holds the
// tick, and mMoving decides whether Update advances it.
class PhysObjTest : public BoardTest
{
};

// A point object that records where it was placed and its velocity.
struct PointObj : PhysObj
{
    // Collapses the bounds to one point, so the position getters give back what was passed in. The
    // counter makes a placement at an unchanged spot visible.
    void SetPos(float x, float y) override
    {
        mMinX = mMaxX = x;
        mMinY = mMaxY = y;
        ++placements;
    }
    void SetVelocity(float vx, float vy) override { velocity = VezeVector2(vx, vy); }
    // Starts at (-1, -1) so that a zero velocity can only come from a call.
    VezeVector2 velocity{-1, -1};
    int placements = 0;
};

// A point object on a horizontal path of radius 100 and period 100 about (200, 300).
SmartPtr<PointObj> MakeMoving()
{
    SmartPtr<PointObj> obj(new PointObj());
    obj->mMover = new Mover();
    obj->mMover->mType = 2;
    obj->mMover->mRadius = 100;
    obj->mMover->mTime = 100;
    obj->mMover->SetPos(200, 300);
    // Runs last, once the path is complete, and puts the object at the path's starting point, x =
    // 200 + 100 = 300.
    obj->SyncPosWithMover();
    return obj;
}

TEST_F(PhysObjTest, CreationNumbersCountUpFromTheLastReset)
{
    const ScopedValue fresh(PhysObj::mCurSortId, 0);
    SmartPtr<PhysObj> a(new PhysObj());
    SmartPtr<PhysObj> b(new PhysObj());
    EXPECT_EQ(a->mSortId, 1);
    EXPECT_EQ(b->mSortId, 2);
    // The counter is raised before it is used, so a reset to 0 gives the next object number 1.
    PhysObj::mCurSortId = 0;
    SmartPtr<PhysObj> c(new PhysObj());
    EXPECT_EQ(c->mSortId, 1);
}

TEST_F(PhysObjTest, DeactivationCountdownSwitchesTheObjectOff)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    obj->mDeactivateCnt = 2;
    // The count goes from 2 to 1 and nothing changes yet; the update that reaches 0 clears both
    // flags.
    obj->Update();
    EXPECT_TRUE(obj->IsCollidable() && obj->IsVisible());
    obj->Update();
    EXPECT_FALSE(obj->IsCollidable());
    EXPECT_FALSE(obj->IsVisible());
    EXPECT_EQ(obj->mDeactivateCnt, 0);
}

TEST_F(PhysObjTest, UpdateStepsThePathAndReportsTheMove)
{
    SmartPtr<PointObj> obj = MakeMoving();
    EXPECT_EQ(obj->GetXPos(), 300);
    obj->Update();
    EXPECT_EQ(obj->mMoveUpdateCnt, 1);
    // Velocity is the distance covered in this tick. The path starts at its rightmost point, so
    // the first step goes left and the value is negative.
    EXPECT_FLOAT_EQ(obj->velocity.x, obj->GetXPos() - 300);
    EXPECT_LT(obj->velocity.x, 0);

    // Standing: placed at the same spot with no velocity, every tick.
    obj->mMoving = false;
    const int placements = obj->placements;
    obj->Update();
    EXPECT_EQ(obj->mMoveUpdateCnt, 1);
    EXPECT_EQ(obj->placements, placements + 1);
    EXPECT_EQ(obj->velocity, VezeVector2(0, 0));
}

TEST_F(PhysObjTest, StandingObjectFollowsItsBasePath)
{
    SmartPtr<PointObj> obj = MakeMoving();
    SmartPtr<Mover> base(new Mover());
    obj->mMover->mBaseMover = base;
    // Notes where the base stands now, so that only its later movement counts. The base then
    // shifts by 5 and takes the object from 300 to 305, though the object's own tick stays at 0.
    obj->mMover->mBasePos = base->mPos;
    obj->mMoving = false;
    base->mPos = VezeVector2(5, 0);
    obj->Update();
    EXPECT_EQ(obj->mMoveUpdateCnt, 0);
    EXPECT_EQ(obj->GetXPos(), 305);
    EXPECT_EQ(obj->velocity, VezeVector2(5, 0));
}

TEST_F(PhysObjTest, SlowMotionPlacesBetweenFramesWithoutAdvancing)
{
    SmartPtr<PointObj> obj = MakeMoving();
    obj->Update();
    const VezeVector2 pos = obj->mMover->mPos;
    obj->UpdateSlowMo(0.5f);
    EXPECT_EQ(obj->mMoveUpdateCnt, 1);
    EXPECT_EQ(obj->mMover->mPos, pos);
    // Half a frame lies between tick 0 (x = 300) and tick 1 (about 299.8), so the object is placed
    // behind the path's own position, which stays put.
    EXPECT_GT(obj->GetXPos(), pos.x);
    EXPECT_LT(obj->GetXPos(), 300);
}

TEST_F(PhysObjTest, MovingPercentRunsOrJumpsToACyclePosition)
{
    SmartPtr<PointObj> obj = MakeMoving();
    obj->mMoving = false;
    obj->SetMovingPercent(0.5f, false);
    EXPECT_TRUE(obj->mMoving);
    // Half of the 100-tick cycle leaves 50 updates to run, after which mMoving clears itself.
    EXPECT_EQ(obj->mMoveStopCnt, 50);
    for (int i = 0; i < 50; ++i)
        obj->Update();
    EXPECT_FALSE(obj->mMoving);
    EXPECT_NEAR(obj->GetXPos(), 100, 1e-3);

    // Already at 0.5: nothing, unless a whole cycle is asked for.
    obj->SetMovingPercent(0.5f, false);
    EXPECT_FALSE(obj->mMoving);
    // A negative share names the same position but demands movement even when the object is
    // already there: one full cycle of 100 ticks.
    obj->SetMovingPercent(-0.5f, false);
    EXPECT_TRUE(obj->mMoving);
    EXPECT_EQ(obj->mMoveStopCnt, 100);

    SmartPtr<PointObj> jumper = MakeMoving();
    jumper->mMoving = false;
    // With true the tick is set at once to 0.25 * 100 = 25, a quarter turn, where x equals the
    // centre's 200. The object stays standing.
    jumper->SetMovingPercent(0.25f, true);
    EXPECT_FALSE(jumper->mMoving);
    EXPECT_EQ(jumper->mMoveUpdateCnt, 25);
    EXPECT_NEAR(jumper->GetXPos(), 200, 1e-3);
}

TEST_F(PhysObjTest, FutureXLeavesThePathWhereItWas)
{
    SmartPtr<PointObj> obj = MakeMoving();
    EXPECT_NEAR(obj->GetFutureX(50), 100, 1e-3);
    EXPECT_EQ(obj->mMover->mPos.x, 300);
    obj->mMoving = false;
    // A standing object will not advance, so its present x is the answer.
    EXPECT_EQ(obj->GetFutureX(50), 300);
}

TEST_F(PhysObjTest, TypeFlagsDescribeTheObject)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    EXPECT_EQ(obj->GetTypeFlags(), 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x20000);

    obj->SetIsZid(true);
    obj->mZidInfo->mVariable = false;
    obj->mZidInfo->mCrumble = true;
    obj->mSound = 1;
    obj->mCollidable = false;
    obj->mBaseObj = true;
    obj->mKind = KIND_ZID;
    // Compared with the fresh object, 0x1, 0x2, 0x8 and 0x10 take the place of 0x1000, 0x2000,
    // 0x8000 and 0x10000, which mark the opposite states. 0x4000 and 0x20000 stay, and 0x20, 0x40
    // and 0x80 are added.
    EXPECT_EQ(obj->GetTypeFlags(), 0x1 | 0x2 | 0x4000 | 0x8 | 0x10 | 0x20000 | 0x20 | 0x40 | 0x80);

    obj->SetZidType(ZID_NONE);
    // The kind ZID_NONE counts as no zid in this pair: 0x1 goes and 0x1000 returns.
    EXPECT_EQ(obj->GetTypeFlags() & 0x1001, 0x1000);
}

TEST_F(PhysObjTest, ZidStateComesAndGoes)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    obj->SetZidType(ZID_GOAL);
    EXPECT_EQ(obj->mZidInfo.get(), nullptr);
    obj->SetIsZid(true);
    // This pointer does not own the state, so it must not be used after SetIsZid(false) below.
    ZidInfo* zid = obj->mZidInfo;
    obj->SetIsZid(true);
    EXPECT_EQ(obj->mZidInfo.get(), zid);
    obj->SetZidType(ZID_GOAL);
    EXPECT_EQ(zid->mType, ZID_GOAL);
    // A kind out of range is ignored and the earlier one stays.
    obj->SetZidType(static_cast<ZidType>(12));
    EXPECT_EQ(zid->mType, ZID_GOAL);
    obj->SetIsZid(false);
    EXPECT_EQ(obj->mZidInfo.get(), nullptr);
}

TEST_F(PhysObjTest, EditingMovesPathAndObjectTogether)
{
    SmartPtr<PointObj> obj = MakeMoving();
    obj->EditSetPos(250, 310);
    EXPECT_EQ(obj->mMover->mCenter, VezeVector2(250, 310));
    EXPECT_EQ(obj->GetXPos(), 350);
    EXPECT_EQ(obj->GetYPos(), 310);
    obj->EditReflect(400, 0, true, false);
    EXPECT_EQ(obj->GetXPos(), 450);
    // Mirroring about x = 400 sends the object from 350 to 450. The path keeps its phase, so the
    // centre goes to 450 - 100 = 350 and not to its own mirror image at 550.
    EXPECT_EQ(obj->mMover->mCenter.x, 350);

    SmartPtr<PhysObj> box(new PhysObj());
    box->mMaxX = 10;
    box->mMaxY = 10;
    // The bounds are inclusive: 10 is still inside, 10.5 is not.
    EXPECT_TRUE(box->EditContains(10, 0, false));
    EXPECT_FALSE(box->EditContains(10.5f, 0, false));
    EXPECT_TRUE(box->EditIntersects(TRect<int>(5, 5, 10, 10)));
    EXPECT_TRUE(box->CheckRectCollision(10, 10, 20, 20)); // touching corners overlap
    EXPECT_FALSE(box->CheckRectCollision(10.5f, 0, 20, 20));
    EXPECT_TRUE(box->CheckRectCollision(box));
    EXPECT_FALSE(box->EditIntersects(TRect<int>(11, 0, 5, 5)));
}

} // namespace
} // namespace Veze::Test
