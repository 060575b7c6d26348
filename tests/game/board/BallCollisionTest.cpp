// The ball's collision step and responses: bounces and soft contacts on lines, walls and round
// zids, two balls meeting, the fireball passing pegs, the 20-contact cap and the cases in
// which the step does nothing.
#include "tests/game/board/PhysicsTestSupport.h"

namespace Veze::Test
{
namespace
{

class BallCollisionTest : public PhysicsTest
{
};

TEST_F(BallCollisionTest, LineResponses)
{
    struct Case
    {
        const char* name;
        VezeVector2 vel;
        VezeVector2 normal;
        VezeVector2 expected;
        bool soft;
    };
    const Case cases[] = {
        {"resting on a floor", {2, 0.05f}, {0, -1}, {2, 0}, true},
        {"falling onto a floor", {0, 3}, {0, -1}, {0, -2.46f}, false},
        {"into a wall", {3, 0}, {-1, 0}, {-2.46f, 0}, false},
        // Against a wall the approach counts five times against the softness 1.4: 0.27 x 5 = 1.35
        // is still soft and the ball loses its speed into the wall; 0.3 x 5 = 1.5 bounces.
        {"slowly into a wall", {0.27f, 0}, {-1, 0}, {0, 0}, true},
        {"a little faster into a wall", {0.3f, 0}, {-1, 0}, {-0.246f, 0}, false},
    };
    for (const Case& c : cases)
    {
        SmartPtr<Ball> ball(MakeBall(50, 50, c.vel.x, c.vel.y));
        SmartPtr<Line> line(new Line(0, 0, 1, 0));
        VezeVector2 vel = c.vel;
        VezeVector2 normal = c.normal;
        VezeVector2 contact(50, 50);
        VezeVector2 hitVel, spinVel;
        ball->DoLineCollision(vel, line, normal, contact, hitVel, spinVel);
        EXPECT_FLOAT_EQ(ball->mVelX, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(ball->mVelY, c.expected.y) << c.name;
        EXPECT_EQ(ball->mTicksSinceRoll == 0, c.soft) << c.name;
        EXPECT_EQ(ball->mLastNormal, c.normal) << c.name;
    }
}

TEST_F(BallCollisionTest, SurfaceMaterialAndMotion)
{
    ContactLog::Install();
    SmartPtr<Ball> ball(MakeBall(50, 50, 0, 10));
    SmartPtr<Line> line(new Line(0, 0, 1, 0));
    line->mBouncy = 0.5f;
    line->mMaxBounceVel = 2;
    line->mBallStopReset = true;
    ball->mStillTicks = 30;
    VezeVector2 vel(0, 10), normal(0, -1), contact(50, 40), hitVel, spinVel;
    ball->DoLineCollision(vel, line, normal, contact, hitVel, spinVel);
    EXPECT_EQ(ball->GetCenter(), VezeVector2(50, 40));
    EXPECT_FLOAT_EQ(ball->mVelY, -2);
    EXPECT_EQ(ball->mStillTicks, 0);
    EXPECT_FLOAT_EQ(ball->mLastImpact, 10);
    ASSERT_EQ(ContactLog::Contacts().size(), 1u);

    // A ball already leaving the surface gets no response and no report.
    VezeVector2 away(0, -1);
    ball->DoLineCollision(away, line, normal, contact, hitVel, spinVel);
    EXPECT_EQ(ball->mLastImpact, 0);
    EXPECT_EQ(ContactLog::Contacts().size(), 1u);

    // A surface moving into the ball carries it along.
    SmartPtr<Line> lift(new Line(0, 0, 1, 0));
    SmartPtr<Ball> carried(MakeBall(50, 50, 0, 3));
    VezeVector2 v(0, 3), rising(0, -2), hitPos(50, 50), noSpin;
    carried->DoLineCollision(v, lift, normal, hitPos, rising, noSpin);
    EXPECT_FLOAT_EQ(carried->mY, 50 - 2 * 1.82f);
    EXPECT_FLOAT_EQ(carried->mVelY, -3 * 0.82f - 2 * 1.82f);
}

TEST_F(BallCollisionTest, HeadOnIntoARoundZid)
{
    SmartPtr<Ball> peg(MakePeg(14, 0));
    SmartPtr<Ball> ball(MakeBall(2.01f, 0, 3, 0));
    ball->DoBallZidCollision(peg);
    EXPECT_NEAR(ball->mVelX, -2.4f, 1e-4f);
    EXPECT_EQ(ball->mVelY, 0);
    EXPECT_FLOAT_EQ(ball->mLastImpact, 5.4f);
    EXPECT_NEAR(peg->mX - ball->mX, 12.0f, 1e-5f);
    EXPECT_EQ(ball->mLastNormal, VezeVector2(-1, 0));
    EXPECT_EQ(peg->mVelX, 0);

    // Slow enough to count as soft: the impulse is not doubled.
    SmartPtr<Ball> slow(MakeBall(2, 0, 1, 0));
    slow->DoBallZidCollision(peg);
    EXPECT_EQ(slow->mTicksSinceRoll, 0);
    EXPECT_NEAR(slow->mVelX, 0.1f, 1e-5f);
}

TEST_F(BallCollisionTest, StepFindsTheZidAndMovesOnWithTheRemainingTime)
{
    ContactLog::Install();
    SmartPtr<Ball> peg(MakePeg(14, 0));
    SmartPtr<Ball> ball(MakeBall(0, 0, 3, 0));
    std::vector<PhysObj*> candidates = {peg.get()};
    VezeVector2 first;
    EXPECT_TRUE(ball->DoCollideUpdate(candidates, &first));
    EXPECT_NEAR(first.x, 2.01f, 1e-5f);
    EXPECT_TRUE(ball->mMovedThisTick);
    EXPECT_TRUE(ball->mCollidedThisTick);
    EXPECT_TRUE(ball->mHasCollided);
    EXPECT_LT(ball->mX, 2.0f);
    // Drawn where the contact left it, before the rest of the tick's move.
    EXPECT_NEAR(ball->mDrawX, 2.0f, 1e-4f);
    ASSERT_EQ(ContactLog::Contacts().size(), 1u);
    EXPECT_EQ(ContactLog::Contacts()[0].second, peg.get());
}

TEST_F(BallCollisionTest, TwoBallsMeetingHeadOn)
{
    ContactLog::Install();
    SmartPtr<Ball> a(MakeBall(0, 0, 2, 0));
    SmartPtr<Ball> b(MakeBall(10, 0, -2, 0));
    EXPECT_TRUE(a->CheckBallCollision(b));
    EXPECT_FLOAT_EQ(a->mVelX, -1.8f);
    EXPECT_FLOAT_EQ(b->mVelX, 1.8f);
    EXPECT_FLOAT_EQ(a->mLastImpact, 7.6f);
    EXPECT_FLOAT_EQ(b->mLastImpact, 7.6f);
    // Overlapping by 2: each is pushed 1 apart.
    EXPECT_EQ(a->mX, -1);
    EXPECT_EQ(b->mX, 11);
    ASSERT_EQ(ContactLog::Contacts().size(), 1u);
    EXPECT_EQ(ContactLog::Contacts()[0].first, a.get());

    // Exactly the sum of the radii apart: no contact (0.01 margin).
    SmartPtr<Ball> c(MakeBall(0, 50, 2, 0));
    SmartPtr<Ball> d(MakeBall(12, 50, -2, 0));
    EXPECT_FALSE(c->CheckBallCollision(d));
    EXPECT_EQ(c->mVelX, 2);
}

TEST_F(BallCollisionTest, HeldBallsMeetOnlyBallsInPlay)
{
    SmartPtr<Ball> held(MakeBall(0, 0, 0, 0));
    held->mHeld = true;
    SmartPtr<Ball> moving(MakeBall(11, 0, -3, 0));
    held->DoBallCollision(moving);
    EXPECT_GT(moving->mVelX, 0);
    EXPECT_EQ(held->mVelX, 0);

    SmartPtr<Ball> otherHeld(MakeBall(5, 0, 0, 0));
    otherHeld->mHeld = true;
    held->DoBallCollision(otherHeld);
    EXPECT_EQ(otherHeld->GetCenter(), VezeVector2(5, 0));
}

TEST_F(BallCollisionTest, FireballPassesPegsAndStillBouncesOffAWall)
{
    ContactLog::Install();
    SmartPtr<Ball> first(MakePeg(17, 0));
    SmartPtr<Ball> second(MakePeg(19, 0));
    SmartPtr<Line> wall(new Line(22, -50, 22, 50));
    SmartPtr<Ball> ball(MakeBall(0, 0, 15, 0));
    ball->SetFireball(true);
    std::vector<PhysObj*> candidates = {first.get(), second.get(), wall.get()};
    EXPECT_TRUE(ball->DoCollideUpdate(candidates, nullptr));
    const std::vector<std::pair<PhysObj*, PhysObj*>> expected = {
        {ball.get(), first.get()}, {ball.get(), second.get()}, {ball.get(), wall.get()}};
    EXPECT_EQ(ContactLog::Contacts(), expected);
    EXPECT_FLOAT_EQ(ball->mVelX, -15 * 0.82f);
    // The pierced pegs left the caller's list.
    EXPECT_EQ(candidates, std::vector<PhysObj*>{wall.get()});

    // Without the wall the fireball keeps its velocity through both pegs.
    ContactLog::Install();
    SmartPtr<Ball> free(MakeBall(0, 0, 15, 0));
    free->SetFireball(true);
    std::vector<PhysObj*> pegs = {first.get(), second.get()};
    EXPECT_FALSE(free->DoCollideUpdate(pegs, nullptr));
    EXPECT_EQ(ContactLog::Contacts().size(), 2u);
    EXPECT_EQ(free->mVelX, 15);
    EXPECT_EQ(free->mX, 15);
}

TEST_F(BallCollisionTest, AtMostTwentyContactsPerTick)
{
    ContactLog::Install();
    // Two floors 10 apart around a ball of radius 6: every iteration finds an overlap.
    SmartPtr<Line> lower(new Line(0, 10, 100, 10));
    SmartPtr<Line> upper(new Line(0, 0, 100, 0));
    SmartPtr<Ball> ball(MakeBall(50, 5, 0, 0));
    std::vector<PhysObj*> candidates = {lower.get(), upper.get()};
    EXPECT_TRUE(ball->DoCollideUpdate(candidates, nullptr));
    EXPECT_EQ(ContactLog::Contacts().size(), 20u);
    // The last contact places the ball; the rest of the tick is dropped.
    const PhysObj* last = ContactLog::Contacts().back().second;
    EXPECT_EQ(ball->mY, last == lower.get() ? 4 : 6);
}

TEST_F(BallCollisionTest, HatBallReportsUnlitPegsWithoutMoving)
{
    ContactLog::Install();
    SmartPtr<Ball> a(MakePeg(0, 0));
    SmartPtr<Ball> b(MakePeg(10, 5));
    SmartPtr<Ball> hat(MakeBall(5, 0, 0, 0));
    hat->mPassMode = true;
    hat->mFireball = true;
    hat->mCollidable = false;
    hat->mRadius = 20;
    std::vector<PhysObj*> candidates = {a.get(), b.get()};
    hat->DoCollideUpdate(candidates, nullptr);
    EXPECT_EQ(ContactLog::Contacts().size(), 2u);
    EXPECT_EQ(hat->GetCenter(), VezeVector2(5, 0));
}

TEST_F(BallCollisionTest, StepDoesNothingForHeldOrInactiveBalls)
{
    SmartPtr<Line> floor(new Line(0, 10, 100, 10));
    std::vector<PhysObj*> candidates = {floor.get()};
    SmartPtr<Ball> held(MakeBall(50, 5, 0, 1));
    held->mHeld = true;
    EXPECT_FALSE(held->DoCollideUpdate(candidates, nullptr));
    EXPECT_FALSE(held->mMovedThisTick);

    SmartPtr<Ball> inactive(MakeBall(50, 5, 0, 1));
    inactive->SetActive(false);
    EXPECT_FALSE(inactive->DoCollideUpdate(candidates, nullptr));
    EXPECT_FALSE(inactive->mMovedThisTick);
    EXPECT_EQ(inactive->GetCenter(), VezeVector2(50, 5));
}

TEST_F(BallCollisionTest, SweptTestAgainstOneObject)
{
    SmartPtr<Ball> ball(MakeBall(0, 0, 3, 0));
    SmartPtr<Ball> peg(MakePeg(17, 0));
    SmartPtr<Line> line(new Line(5, -10, 5, 10));
    EXPECT_FALSE(ball->CheckCollision(peg, 1, 0));
    EXPECT_TRUE(ball->CheckCollision(peg, 1, 3));
    EXPECT_FALSE(ball->CheckCollision(line, 1, 0));
    EXPECT_EQ(ball->GetCenter(), VezeVector2(0, 0));
}

} // namespace
} // namespace Veze::Test
