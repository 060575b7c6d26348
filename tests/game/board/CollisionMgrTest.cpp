// The collision manager: which objects pair, the order of the pair walk, pairs following the
// boxes through the sorts, removal during an update, the contact list and the lone-ball mode.
#include "tests/game/board/PhysicsTestSupport.h"

namespace Veze::Test
{
namespace
{

// Checks which objects the collision manager pairs, in what order it walks the pairs, and what it
// does with the contacts it finds. Tests add objects through the fixture and read mPairs directly,
// or move the objects and call Update to bring the pairs up to date. Contacts leave through a
// static callback on PhysObj, which tests can replace. The last test uses the separate mode for a
// single ball that is never added to the manager.
class CollisionMgrTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        // Takes the objects out while both they and the manager are alive, since mObjs is
        // destroyed before mMgr. One test has already removed a hole by then, so RemoveObj must
        // accept an object it no longer holds.
        for (SmartPtr<PhysObj>& obj : mObjs)
            mMgr.RemoveObj(obj.get());
        PhysicsTest::TearDown();
    }

    template <class T> T* Add(T* obj)
    {
        // The fixture takes ownership first, so the raw pointer returned stays valid for the whole
        // test, even after the manager drops the object.
        mObjs.emplace_back(obj);
        mMgr.AddObj(obj);
        return obj;
    }

    // Keeps the manager's order, because several tests compare the whole list and so check the
    // walk order as well as the members.
    std::vector<std::pair<PhysObj*, PhysObj*>> Pairs() const
    {
        std::vector<std::pair<PhysObj*, PhysObj*>> pairs;
        for (const CollisionPair& p : mMgr.mPairs)
            pairs.emplace_back(p.mObj1, p.mObj2);
        return pairs;
    }

    CollisionMgr mMgr;
    std::vector<SmartPtr<PhysObj>> mObjs;
};

using PairList = std::vector<std::pair<PhysObj*, PhysObj*>>;

// Two pegs 5 apart overlap but make no pair, as neither can move into the other. The ball then
// pairs with both and stands first in the pair, although the pegs were added before it.
TEST_F(CollisionMgrTest, OnlyPairsWithABallInPlay)
{
    Ball* pegA = Add(MakePeg(100, 100));
    Add(MakePeg(105, 100));
    EXPECT_TRUE(mMgr.mPairs.empty());
    Ball* ball = Add(MakeBall(108, 100, 0, 0));
    EXPECT_EQ(Pairs().size(), 2u);
    EXPECT_EQ(Pairs()[0], std::make_pair(static_cast<PhysObj*>(ball), static_cast<PhysObj*>(pegA)));
}

TEST_F(CollisionMgrTest, TwoBallsPairOnlyWhenBothAreReal)
{
    Ball* first = Add(MakeBall(100, 100, 0, 0));
    Ball* sim = MakeBall(104, 100, 0, 0);
    // Cleared before Add, since pairs are formed as an object is added.
    sim->mRealBall = false;
    Add(sim);
    EXPECT_TRUE(mMgr.mPairs.empty());
    // Only the two real balls pair, although the simulated one lies within 4 units of both.
    Ball* second = Add(MakeBall(102, 100, 0, 0));
    EXPECT_EQ(Pairs(), (PairList{{first, second}}));
}

// Everything overlaps around (100, 100), so the list shows the order alone: for each ball, holes,
// then balls, pegs, lines and polygons.
TEST_F(CollisionMgrTest, WalkOrderIsBallThenKindThenCreation)
{
    Ball* ball = Add(MakeBall(100, 100, 0, 0));
    Poly* poly = new Poly();
    poly->InitFromRect(90, 90, 21, 21);
    Add(poly);
    Line* line = Add(new Line(80, 100, 120, 100));
    Ball* pegLate = MakePeg(98, 100);
    Ball* pegEarly = MakePeg(102, 100);
    // Created after the polygon, the line and the pegs yet walked before them, which shows that
    // kind outranks creation order.
    Hole* hole = new Hole();
    hole->SetPos(100, 100);
    Add(hole);
    Add(pegLate);
    Add(pegEarly);
    Ball* other = Add(MakeBall(101, 100, 0, 0));
    // Pegs by creation number, not by the order they were added.
    EXPECT_EQ(Pairs(), (PairList{{ball, hole},
                                 {ball, other},
                                 {ball, pegLate},
                                 {ball, pegEarly},
                                 {ball, line},
                                 {ball, poly},
                                 {other, hole},
                                 {other, pegLate},
                                 {other, pegEarly},
                                 {other, line},
                                 {other, poly}}));
}

TEST_F(CollisionMgrTest, PairsFollowTheBoxesThroughTheSorts)
{
    Ball* peg = Add(MakePeg(100, 100));
    // Overlapping on x only: no pair.
    Ball* ball = Add(MakeBall(100, 150, 0, 0));
    EXPECT_TRUE(mMgr.mPairs.empty());
    // Moves the ball along y only, so the x overlap that was already there now completes a pair.
    ball->SetPos(100, 112);
    mMgr.Update(false);
    EXPECT_EQ(Pairs(), (PairList{{ball, peg}}));
    // Boxes touching exactly at an edge overlap.
    EXPECT_TRUE(ball->CheckRectCollision(peg));
    // Apart on y again: the pair goes.
    ball->SetPos(100, 130);
    mMgr.Update(false);
    EXPECT_TRUE(mMgr.mPairs.empty());
}

TEST_F(CollisionMgrTest, UpdateMovesOnlyPairedBallsAndListsContacts)
{
    Add(new Line(0, 110, 200, 110));
    Ball* falling = Add(MakeBall(100, 100, 0, 0));
    Ball* lonely = Add(MakeBall(500, 100, 0, 0));
    falling->SetVelocity(0, 5);
    // Each ball works out its own step first; the manager's Update then handles the paired ones.
    // The lonely ball has no pair, so the manager leaves it unmoved at (500, 100).
    falling->Update();
    lonely->Update();
    mMgr.Update(true);
    EXPECT_TRUE(falling->mMovedThisTick);
    EXPECT_FALSE(lonely->mMovedThisTick);
    EXPECT_EQ(lonely->GetCenter(), VezeVector2(500, 100));
    ASSERT_EQ(mMgr.mCollisions.size(), 1u);
    EXPECT_EQ(mMgr.mCollisions[0].mBall.get(), falling);
    EXPECT_EQ(mMgr.mCollisions[0].mObj->mKind, KIND_LINE);
    // The listing callback is in place only while Update(true) runs. Left behind, it would go on
    // sending contacts to this manager.
    EXPECT_EQ(PhysObj::mNotifyCollisionFunc, nullptr);
}

TEST_F(CollisionMgrTest, ContactSinkListsTheBallFirst)
{
    SmartPtr<Ball> ball(MakeBall(0, 0, 0, 0));
    SmartPtr<Ball> peg(MakePeg(0, 0));
    SmartPtr<Line> line(new Line(0, 0, 1, 0));
    // NotifyCollision is static, so it finds the manager to fill through this pointer.
    const ScopedValue<void*> data(PhysObj::mNotifyCollisionData, &mMgr);
    // Neither a peg nor a line is a ball in play, so nothing is listed.
    CollisionMgr::NotifyCollision(peg, line);
    EXPECT_TRUE(mMgr.mCollisions.empty());
    // Passed with the ball second, to show that the entry is put in order.
    CollisionMgr::NotifyCollision(peg, ball);
    ASSERT_EQ(mMgr.mCollisions.size(), 1u);
    EXPECT_EQ(mMgr.mCollisions[0].mBall.get(), ball.get());
    EXPECT_EQ(mMgr.mCollisions[0].mObj.get(), peg.get());
}

// Removes the first hole it hears of from the manager of the test.
CollisionMgr* gRemovingMgr = nullptr;
// The callback is a plain function pointer and cannot capture the test's manager, hence the
// global. Recording comes before the count is read, so a size of 1 means the very first contact.
void RemoveHitHole(PhysObj* ball, PhysObj* hole)
{
    ContactLog::Record(ball, hole);
    if (ContactLog::Contacts().size() == 1)
        gRemovingMgr->RemoveObj(hole);
}

TEST_F(CollisionMgrTest, RemovalDuringAnUpdateContinuesWithTheNextPair)
{
    Ball* ball = Add(MakeBall(100, 100, 0, 0));
    Hole* first = new Hole();
    first->SetPos(100, 100);
    Add(first);
    Hole* second = new Hole();
    second->SetPos(100, 100);
    Add(second);
    Ball* peg = Add(MakePeg(100, 112));
    // The callback counts from an empty log; older entries would keep it from removing anything.
    ContactLog::Contacts().clear();
    gRemovingMgr = &mMgr;
    const ScopedValue<PhysObj::NotifyCollisionFunc> sink(PhysObj::mNotifyCollisionFunc, &RemoveHitHole);
    ball->Update();
    // With false the test's own callback stays in use instead of the manager's list.
    mMgr.Update(false);
    // All three contacts arrive, so erasing the current pair neither skips the second hole nor
    // repeats one. The first hole is then missing from the remaining pairs.
    const PairList expected = {{ball, first}, {ball, second}, {ball, peg}};
    EXPECT_EQ(ContactLog::Contacts(), expected);
    EXPECT_EQ(Pairs(), (PairList{{ball, second}, {ball, peg}}));
}

TEST_F(CollisionMgrTest, LoneBallMode)
{
    Ball* peg = Add(MakePeg(100, 130));
    Ball* farPeg = Add(MakePeg(600, 100));
    Ball* exit = Add(MakePeg(400, 400));
    Hole* plainHole = new Hole();
    plainHole->SetPos(100, 60);
    Add(plainHole);
    Hole* transfer = new Hole();
    transfer->SetPos(300, 100);
    transfer->mExitObj = exit;
    Add(transfer);

    SmartPtr<Ball> sim(MakeBall(100, 60, 0, 0));
    sim->mRealBall = false;
    mMgr.BeginUpdateOneBall(sim);
    // A copy, because the manager collects the region anew as the ball moves on.
    const std::vector<PhysObj*> region = mMgr.mRegionObjs;
    EXPECT_NE(std::find(region.begin(), region.end(), peg), region.end());
    EXPECT_EQ(std::find(region.begin(), region.end(), farPeg), region.end());

    // A plain hole does nothing; the ball falls onto the peg.
    bool ended = false;
    // The bound of 80 ticks makes a ball that never lands fail the check below instead of looping
    // for ever.
    for (int i = 0; i < 80 && !ended; ++i)
    {
        sim->Update();
        ended = mMgr.UpdateOneBall(sim, nullptr);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(mMgr.mCandidates, std::vector<PhysObj*>{peg});
    // The ball started right on the plain hole at (100, 60), which has no exit and so does not
    // count as a hit.
    EXPECT_FALSE(mMgr.mHoleHit);

    // Leaving the region recollects it; a transfer hole moves the ball at once but ends
    // nothing while neither end moves.
    sim->SetAbsPos(300, 100);
    sim->SetVelocity(0, 0);
    sim->Update();
    EXPECT_FALSE(mMgr.UpdateOneBall(sim, nullptr));
    EXPECT_TRUE(mMgr.mHoleHit);
    // The ball now stands at the x of the exit peg, 400, while the call above still returned
    // false.
    EXPECT_NEAR(sim->GetX(), 400, 1e-4f);

    // Ignoring pegs: a simulated fireball collects none.
    mMgr.mIgnorePegs = true;
    sim->SetAbsPos(100, 60);
    mMgr.BeginUpdateOneBall(sim);
    // The ball is back at the place where this peg was collected before, so only the flag can have
    // kept it out. The flag is set before the region is collected.
    EXPECT_EQ(std::find(mMgr.mRegionObjs.begin(), mMgr.mRegionObjs.end(), peg), mMgr.mRegionObjs.end());
    EXPECT_TRUE(mMgr.mOneBallPairs.empty());
}

} // namespace
} // namespace Veze::Test
