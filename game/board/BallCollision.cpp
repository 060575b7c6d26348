// The ball's collision step: the contact search over its candidates (lines, polygons, round
// zids) with up to 20 contacts per tick, and the responses against lines and polygons, round
// zids and other balls.
//
// Determinism: candidates are tested in the order the collision manager hands them over (pair
// order), every test lowers one shared bound so the earliest contact wins with ties to the
// earlier candidate, and all arithmetic is single precision in the order written. The step
// allocates nothing: erasing a pierced zid from the caller's list only shifts it.
#include "game/board/Ball.h"

#include "game/board/Line.h"
#include "game/board/Poly.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Veze
{

namespace
{

// Carries a ball through one tick: find the earliest contact along its velocity, respond, then go
// on with the time that is left. A response works by changing the ball's position and velocity
// members, which the next pass reads afresh. Contacts between two balls come in separately,
// through an overlap test at their current positions, and use the zid response when one of the two
// is held. A bounce is reported through Notify after position and velocity are set.
constexpr int kMaxIterations = 20;
// Shrinks the reach of the round tests. Radii 6 and 10 overlap below a distance of 15.99, while
// the zid response sets the ball at 16, so the next pass does not start inside the same zid.
constexpr float kBallMargin = 0.01f;
constexpr float kZidBouncy = 0.9f;
constexpr float kZidRolly = 1.0f;
constexpr float kLineBouncy = 0.82f;
constexpr float kLineRolly = 1.4f;
constexpr float kBallBallBouncy = 0.95f;
constexpr float kBallMass = 1.0f;
constexpr float kZidMass = 1e12f;

void Notify(PhysObj* ball, PhysObj* other)
{
    if (PhysObj::mNotifyCollisionFunc != nullptr)
        PhysObj::mNotifyCollisionFunc(ball, other);
}

} // namespace

// Times are shares of a tick. Contacts at 0.4 and then 0.25 later take remaining from 1 to 0.6 to
// 0.35, and the last pass moves the ball by 0.35 of its velocity. If all 20 passes find a contact,
// the time left is dropped. A tick that meets nothing but pierced zids returns false.
bool Ball::DoCollideUpdate(std::vector<PhysObj*>& candidates, VezeVector2* firstContact)
{
    if (mHeld || (!mCollidable && !mPassMode))
        return false;

    bool result = false;
    mMovedThisTick = true;
    float remaining = 1.0f;
    float bound = 1.0f;
    Line::mAllowKissCollision = true;

    for (int iteration = 0; iteration < kMaxIterations; ++iteration)
    {
        const VezeVector2 p(mX, mY);
        VezeVector2 v(mVelX, mVelY);
        VezeVector2 contact, normal, hitVel, spinVel;
        PhysObj* hit = nullptr;

        for (PhysObj* obj : candidates)
        {
            switch (obj->mKind)
            {
            case KIND_LINE:
                assert(dynamic_cast<Line*>(obj) != nullptr);
                if (static_cast<Line*>(obj)->CheckCollision(p, v, mRadius, bound, contact, normal, hitVel,
                                                            true))
                {
                    hit = obj;
                    // An earlier polygon may have left its spin here, and a line that beats it
                    // must not inherit it.
                    spinVel = VezeVector2(0, 0);
                }
                break;
            case KIND_POLY:
            {
                assert(dynamic_cast<Poly*>(obj) != nullptr);
                VezeVector2 s;
                if (static_cast<Poly*>(obj)->CheckCollision(p, v, mRadius, bound, contact, normal, hitVel, s))
                {
                    hit = obj;
                    spinVel = s;
                }
                break;
            }
            case KIND_ZID:
                assert(dynamic_cast<Ball*>(obj) != nullptr);
                if (static_cast<Ball*>(obj)->CheckCollision(p, v, mRadius, bound, contact))
                    hit = obj;
                break;
            default:
                break;
            }
        }

        if (hit == nullptr)
        {
            // The box keeps the swept box until the next Update.
            mX += v.x * remaining;
            mY += v.y * remaining;
            break;
        }

        if (mFireball && hit->mZidInfo != nullptr)
        {
            // A fireball passes the zid: reported once, then out of this tick's search.
            Notify(this, hit);
            const auto found = std::find(candidates.begin(), candidates.end(), hit);
            if (found != candidates.end())
                candidates.erase(found);
            // The ball has not moved, so the next pass searches the whole remaining time from the
            // same place.
            bound = remaining;
            continue;
        }

        mCollidedThisTick = true;
        mHasCollided = true;
        result = true;
        if (firstContact != nullptr && iteration == 0)
            *firstContact = contact;
        if (hit->mKind == KIND_ZID)
        {
            SetPos(contact.x, contact.y);
            DoBallZidCollision(static_cast<Ball*>(hit));
        }
        else
        {
            DoLineCollision(v, hit, normal, contact, hitVel, spinVel);
        }
        mDrawX = mX;
        mDrawY = mY;
        remaining = remaining - bound;
        bound = remaining;
    }
    return result;
}

void Ball::DoNonCollideUpdate()
{
    Translate(mVelX, mVelY);
}

// This ball is the obstacle; pos, vel and radius belong to the moving one. Solves for the time at
// which the centres are r apart: from (0, 0) at velocity (10, 0) with r 15.99, a zid at (20, 0) is
// met at time 0.401 and contact (4.01, 0), the moving ball's centre. An existing overlap counts as
// a hit at time 0, whatever the direction. A miss leaves time and contact unchanged.
bool Ball::CheckCollision(const VezeVector2& pos, const VezeVector2& vel, float radius, float& time,
                          VezeVector2& contact)
{
    const VezeVector2 q(mX, mY);
    const float r = radius + (mRadius - kBallMargin);
    const VezeVector2 d = pos - q;
    if (d.Dot(d) < r * r)
    {
        time = 0;
        contact = pos;
        return true;
    }
    const float a = vel.Dot(vel);
    // A ball that does not move has no time of impact (and the roots would divide by zero).
    if (a == 0)
        return false;
    const float b = 2 * d.Dot(vel);
    const float c = pos.Dot(pos) + q.Dot(q) - 2 * pos.Dot(q) - r * r;
    const float disc = b * b - 4 * a * c;
    if (disc < 0)
        return false;
    const float root = std::sqrt(disc);
    // The smaller root is the moment of entry. From outside the circle both roots share a sign,
    // so, rounding aside, a negative one means the ball is moving away.
    float t = (-b - root) / (2 * a);
    if (t < 0)
        t = (-b + root) / (2 * a);
    if (t < 0 || t >= time)
        return false;
    time = t;
    contact = pos + vel * t;
    return true;
}

// Asks whether the present path would meet the object before maxTime, with the radius widened by
// extraRadius. The contact details are dropped and the ball is not changed. Lines answer false
// here.
bool Ball::CheckCollision(PhysObj* obj, float maxTime, float extraRadius)
{
    const VezeVector2 p(mX, mY);
    const VezeVector2 v(mVelX, mVelY);
    const float r = mRadius + extraRadius;
    float time = maxTime;
    VezeVector2 contact, normal, hitVel, spinVel;
    if (obj->mKind == KIND_POLY)
        return static_cast<Poly*>(obj)->CheckCollision(p, v, r, time, contact, normal, hitVel, spinVel);
    if (obj->mKind == KIND_ZID)
        return static_cast<Ball*>(obj)->CheckCollision(p, v, r, time, contact);
    return false;
}

bool Ball::CheckBallCollision(Ball* other)
{
    const float dx = other->mX - mX;
    const float dy = other->mY - mY;
    const float reach = mRadius + other->mRadius - kBallMargin;
    if (dx * dx + dy * dy > reach * reach)
        return false;
    DoBallCollision(other);
    return true;
}

// The held ball acts as the obstacle and the free one gets the response; with both held nothing
// happens.
void Ball::DoBallCollision(Ball* other)
{
    if (!mHeld)
    {
        if (!other->mHeld)
            DoBallBallCollision(other);
        else
            DoBallZidCollision(other);
    }
    else if (!other->mHeld)
    {
        other->DoBallZidCollision(this);
    }
}

void Ball::DoBallBallCollision(Ball* other)
{
    const VezeVector2 delta(other->mX - mX, other->mY - mY);
    const VezeVector2 n = delta.Normalize();
    const float dist = delta.Magnitude();
    const VezeVector2 v1(mVelX, mVelY);
    const VezeVector2 v2(other->mVelX, other->mVelY);
    // Each ball gets half of j, in opposite directions. Velocity (4, 0) into a resting ball
    // straight ahead gives 7.6, and the two leave at 0.2 and 3.8.
    const float j = n.Dot(v1 - v2) * kBallBallBouncy * 2.0f;
    mLastImpact = std::fabs(j);
    other->mLastImpact = std::fabs(j);

    const float j1 = j / 2;
    const float j2 = -j / 2;
    const VezeVector2 nv1 = v1 + n * j2;
    const VezeVector2 nv2 = v2 + n * j1;
    mVelX = nv1.x;
    mVelY = nv1.y;
    other->mVelX = nv2.x;
    other->mVelY = nv2.y;

    const float pen = (mRadius + other->mRadius) - dist;
    if (pen > 0)
    {
        const VezeVector2 half = n * pen / 2;
        other->Translate(half.x, half.y);
        Translate(-half.x, -half.y);
    }
    Notify(this, other);
}

void Ball::DoBallZidCollision(Ball* zid)
{
    const VezeVector2 delta(zid->mX - mX, zid->mY - mY);
    const VezeVector2 n = delta.Normalize();
    const float dist = delta.Magnitude();
    const VezeVector2 v1(mVelX, mVelY);
    const VezeVector2 v2(zid->mVelX, zid->mVelY);
    mLastNormal = -n;

    const float e = zid->mBouncy != 0 ? zid->mBouncy : kZidBouncy;
    const float soft = zid->mRolly != 0 ? zid->mRolly : kZidRolly;
    // A soft contact applies the impulse once and nearly cancels the closing speed; a hard one
    // doubles it into a rebound. With the defaults, closing at 1 gives 0.9 and leaves 0.1, while
    // closing at 5 gives 4.5, doubled to 9, and the ball departs at 4.
    float j = n.Dot(v1 - v2) * e;
    if (std::fabs(static_cast<double>(j)) <= static_cast<double>(soft))
        mTicksSinceRoll = 0;
    else
        j = 2 * j;
    mLastImpact = std::fabs(j);

    // DoCollideUpdate sorts out pierced zids itself, but a contact through DoBallCollision can
    // still arrive here with the fireball on.
    if (!(mFireball && zid->mZidInfo != nullptr))
    {
        // The zid's mass is so large that the ball takes (almost) the whole impulse; the
        // product form is kept because it fixes the rounding of the result.
        const float j1 = kBallMass * j / (kBallMass + kZidMass);
        const float j2 = -j1 * kZidMass / kBallMass;
        const VezeVector2 nv = v1 + n * j2;
        mVelX = nv.x;
        mVelY = nv.y;
        const VezeVector2 out = -n * (mRadius + zid->mRadius - dist);
        Translate(out.x, out.y);
        if (zid->mBallStopReset)
            mStillTicks = 0;
    }
    Notify(this, zid);
}

void Ball::DoLineCollision(VezeVector2& vel, PhysObj* obj, VezeVector2& normal, VezeVector2& contact,
                           VezeVector2& hitVel, VezeVector2& spinVel)
{
    const VezeVector2 n = normal;
    mLastNormal = n;
    if (mFireball && obj->mZidInfo != nullptr)
    {
        Notify(this, obj);
        return;
    }
    SetPos(contact.x, contact.y);

    // The closing speed with the surface's own motion taken off. Below zero the two are parting,
    // so the ball keeps its velocity and nothing is reported.
    float a = -(vel - hitVel - spinVel).Dot(n);
    if (a < 0)
    {
        mLastImpact = 0;
        return;
    }
    mLastImpact = a;
    const float e = obj->mBouncy != 0 ? obj->mBouncy : kLineBouncy;
    const float soft = obj->mRolly != 0 ? obj->mRolly : kLineRolly;
    // Walls rarely count as soft: the approach speed against a nearly vertical surface counts
    // five times for the decision.
    if (std::fabs(static_cast<double>(n.x)) > 0.99)
        a = 5 * a;

    // With the default limit of 1.4, an approach of 0.3 rolls on a floor but counts as 1.5 against
    // a wall and bounces.
    if (a <= soft)
    {
        mTicksSinceRoll = 0;
        const VezeVector2 tangent = vel - n * n.Dot(vel);
        const float spinAlong = spinVel.Dot(n);
        // Of the spin, just an outward push counts, so a surface turning away does not drag the
        // ball with it.
        spinVel = spinAlong > 0 ? n * spinAlong : VezeVector2(0, 0);
        const VezeVector2 nv = tangent + hitVel + spinVel;
        mVelX = nv.x;
        mVelY = nv.y;
    }
    else
    {
        // The bounce factor scales the whole reflected vector: (3, 4) on a floor with normal (0,
        // -1) becomes (2.46, -3.28) at 0.82. A ball already moving away was caught up by the
        // surface and gets the push alone.
        if (vel.Dot(n) < 0)
            vel = (vel - n * (2 * n.Dot(vel))) * e;
        const VezeVector2 push = (hitVel + spinVel) * (1 + e);
        if (push.Dot(n) > 0)
            Translate(push.x, push.y);
        vel = vel + push;
        mVelX = vel.x;
        mVelY = vel.y;
        // A limit of zero or less means no cap.
        if (obj->mMaxBounceVel > 0 && mVelX * mVelX + mVelY * mVelY > obj->mMaxBounceVel * obj->mMaxBounceVel)
        {
            const VezeVector2 capped = VezeVector2(mVelX, mVelY).Normalize() * obj->mMaxBounceVel;
            mVelX = capped.x;
            mVelY = capped.y;
        }
    }

    if (obj->mBallStopReset)
        mStillTicks = 0;
    Notify(this, obj);
}

} // namespace Veze
