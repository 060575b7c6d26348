// The aiming guide: the prediction that sends a copy of the loaded ball through the real ball
// update and the collision manager's lone-ball stepping, the search for the first unlit zid a
// shot would touch, and the drawing of the straight guide and the bouncing ribbon.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "framework/graphics/TriVertex.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/CollisionMgr.h"
#include "game/board/Gun.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

constexpr double kPi = 3.141592653589793;

// Draws the image at x, y, turned to the direction from the first point to the second. y1 - y2
// makes upward positive: from (0, 0) to (10, -10) gives a quarter of pi. With snap the position
// goes through DrawImageTransform, else through DrawImageTransformF.
void DrawGuideImage(Graphics* g, Image* image, float x1, float y1, float x2, float y2, float x, float y,
                    bool snap)
{
    if (image == nullptr)
        return;
    Transform transform;
    transform.RotateRad(static_cast<float>(std::atan2(y1 - y2, x2 - x1)));
    if (snap)
        g->DrawImageTransform(image, transform, BoardToScreen(x), BoardToScreen(y));
    else
        g->DrawImageTransformF(image, transform, BoardToScreen(x), BoardToScreen(y));
}

// Whether one of the objects near the ball this step rides a moving path.
bool TouchesMovingObject(const CollisionMgr& mgr)
{
    // The candidates belong to the manager's latest step, so this has to be asked right after
    // UpdateOneBall. Having a mover is not enough; the object must also be moving now.
    for (PhysObj* obj : mgr.mCandidates)
        if (obj->mMover != nullptr && obj->IsMoving())
            return true;
    return false;
}

} // namespace

void DrawGuideLine(Graphics* g, float x1, float y1, float x2, float y2, float x, float y)
{
    DrawGuideImage(g, IMAGE_GUIDERECT, x1, y1, x2, y2, x, y, false);
}

void DrawGuideTriangle(Graphics* g, float x1, float y1, float x2, float y2, float x, float y)
{
    DrawGuideImage(g, IMAGE_GUIDEARROW, x1, y1, x2, y2, x, y, true);
}

void Gun::SetDoBouncyGuide(bool on)
{
    mDoBouncyGuide = on;
    // The old path was computed for the other mode. The next UpdateBouncyGuide fills it again.
    mGuidePath.clear();
}

int Gun::GetMaxGuideLength() const
{
    // Counted in ball updates, the same unit as mGuideHitStep and the index into mGuidePath.
    return mDoBouncyGuide ? 80 : 50;
}

bool Gun::NeedDrawMouseClick() const
{
    // Without the bouncing guide, a hit at step 30 gives false, while no hit, or one at step 70,
    // past the limit of 50, gives true. With the bouncing guide a missing hit also gives false,
    // since -1 is within the limit of 80.
    return !((mDoBouncyGuide || mGuideHitStep >= 0) && mGuideHitStep <= GetMaxGuideLength());
}

// Runs the guide's ball step by step from the muzzle, storing its positions and details of the
// first hit, until a second hit, the floor, a countdown or the step limit ends it. The drawing
// methods and TryFindCollisionZid do not change these results, so they stay as of the last call.
void Gun::UpdateBouncyGuide()
{
    // Results are reset before the manager is looked up, so without a manager an empty path and
    // steps of -1 remain.
    mGuidePath.clear();
    mGuideHitStep = -1;
    mGuideHoleOutStep = -1;
    CollisionMgr* mgr = mBoard != nullptr ? mBoard->GetCollisionMgr() : nullptr;
    if (mgr == nullptr)
        return;

    const float r = mBall != nullptr ? mBall->mRadius : Ball::mDefRadius;
    Ball* ball = mGuideBall.get();
    ball->SetPos(mBallX, mBallY);
    ball->mRadius = r;
    ball->mRealBall = false;
    // The same velocity as Fire gives the real ball, from the same muzzle point; a change to one
    // has to be made in the other or the guide no longer fits the shot.
    ball->SetVelocity(mSpeed * std::cos(mAngle), -mSpeed * std::sin(mAngle));
    const int limit = mZenShot ? 300 : 200;

    mgr->mHoleHit = false;
    // The flag sits on the board's own manager, so it is cleared again after the loop. The loop is
    // left by break and not by return for that reason.
    mgr->mIgnorePegs = mBall != nullptr && mBall->mFireball;
    if (mgr->mIgnorePegs)
        ball->SetFireballRadius();
    // The prediction must never reach the rules.
    PhysObj::mNotifyCollisionFunc = nullptr;
    mgr->BeginUpdateOneBall(ball);

    mGuideHitMoving = false;
    const float floor = static_cast<float>(mBoard->GetPlayRect().mHeight + 20);
    int hits = 0;
    // Zero means that no countdown is running. Once set, it is the number of path points still to
    // be added, this step's included.
    int remaining = 0;
    for (int step = 0; step < limit; ++step)
    {
        ball->Update();
        VezeVector2 point;
        if (mgr->UpdateOneBall(ball, &point))
        {
            if (hits == 0)
            {
                mGuideHitStep = step;
                mGuideHitPos = point;
                const bool moving = TouchesMovingObject(*mgr);
                // The direction is taken once after Clear has asked for it, not on each
                // prediction, so the change compares one measured guide with the next.
                if (mMeasureHitDir)
                {
                    const VezeVector2 dir = VezeVector2(ball->mVelX, ball->mVelY).Normalize();
                    // After the first measurement the value is at most 1, so being below 1000 also
                    // tells that mHitDir holds an earlier direction.
                    if (mHitDirChange < 1000.0f)
                    {
                        // The angle between the two lines of travel is scaled so that a right
                        // angle is 1: at 60 degrees the dot product is 0.5 and the result 0.667.
                        // The absolute value treats opposite directions as equal, and the limit of
                        // 1 keeps rounding from giving acos an argument out of its range.
                        const double dot = std::min(1.0, std::fabs(static_cast<double>(dir.Dot(mHitDir))));
                        mHitDirChange =
                            static_cast<float>(std::clamp(std::acos(dot) / (kPi / 2), 0.0001, 1.0));
                    }
                    else
                    {
                        mHitDirChange = 1.0f;
                    }
                    mHitDir = dir;
                    mMeasureHitDir = false;
                }
                mGuideHitAngle =
                    static_cast<float>(std::atan2(static_cast<double>(ball->mVelY), ball->mVelX));
                // A first hit near a moving object leaves five path points, the hit's included. As
                // the countdown is then no longer zero, the longer one below is not started.
                if (moving)
                {
                    mGuideHitMoving = true;
                    if (remaining < 1 || remaining > 5)
                        remaining = 5;
                }
            }
            ++hits;
            // Without the bouncing guide the count of 1 runs out in this same step, so the path
            // ends at the hit. With it, up to 100 points follow.
            if (hits == 1 && remaining == 0)
                remaining = mDoBouncyGuide ? 100 : 1;
        }
        if (mGuideHoleOutStep == -1 && mgr->mHoleHit)
            mGuideHoleOutStep = step;
        // The second hit ends the path before its own point is added.
        if (hits > 1)
            break;
        if (ball->mY > floor)
            break;
        // Each step that gets here adds one point, so the index in mGuidePath equals the step
        // number. Both drawing methods rely on this when they use mGuideHitStep as an index.
        mGuidePath.emplace_back(ball->mX, ball->mY);
        if (remaining != 0 && --remaining == 0)
            break;
    }
    mGuideNoHoleOut = !mgr->mHoleHit;
    mgr->mIgnorePegs = false;
}

void Gun::FIndCollisionZidNotify(PhysObj*, PhysObj* other)
{
    // Objects without zid info, already hit or invisible are passed over. If several qualify
    // within one step, the last one reported remains.
    if (other != nullptr && other->mZidInfo != nullptr && !other->mZidInfo->mHit && other->IsVisible())
        mTryFindCollisionZid = other;
}

// Sends a ball of its own from the muzzle for up to 120 steps and returns the object the callback
// stored, or null. Using a separate ball leaves the guide's ball and path untouched. Contacts that
// the callback passes over do not end the search.
PhysObj* Gun::TryFindCollisionZid()
{
    CollisionMgr* mgr = mBoard != nullptr ? mBoard->GetCollisionMgr() : nullptr;
    if (mgr == nullptr)
        return nullptr;
    const float r = mBall != nullptr ? mBall->mRadius : Ball::mDefRadius;
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetPos(mBallX, mBallY);
    ball->mRadius = r;
    ball->mRealBall = false;
    mTryFindCollisionZid = nullptr;
    ball->SetVelocity(mSpeed * std::cos(mAngle), -mSpeed * std::sin(mAngle));

    // The callback has to be in place before the first step and is removed after the loop, so that
    // later collisions do not write into the static result.
    PhysObj::mNotifyCollisionFunc = &Gun::FIndCollisionZidNotify;
    mgr->BeginUpdateOneBall(ball.get());
    PhysObj* result = nullptr;
    for (int step = 0; step < 120 && result == nullptr; ++step)
    {
        ball->Update();
        VezeVector2 point;
        mgr->UpdateOneBall(ball.get(), &point);
        result = mTryFindCollisionZid;
    }
    PhysObj::mNotifyCollisionFunc = nullptr;
    mTryFindCollisionZid = nullptr;
    return result;
}

// The position after n steps from the formula for free flight, with no collisions. Aimed straight
// down at speed 4, ten steps give y + 40 + 50 * mGravity.
VezeVector2 Gun::GuidePoint(float x, float y, float angle, float speed, int n) const
{
    const float fn = static_cast<float>(n);
    return VezeVector2(x + speed * std::cos(angle) * fn,
                       y - speed * std::sin(angle) * fn + 0.5f * mGravity * fn * fn);
}

void Gun::DrawGuide(Graphics* g, bool showStraight)
{
    const int t = mBoard != nullptr ? mBoard->GetReloadCounter() : 0;
    const int maxLength = GetMaxGuideLength();
    if (showStraight)
    {
        // After a reload count of 10 the guide grows by 4 steps per count: 20 steps at 15, and the
        // full 50 from 23 on. From 1 to 10 it is not drawn. The arrow appears once the full length
        // is reached.
        if (t > 10)
        {
            const int length = std::min((t - 10) * 4, maxLength);
            DoDrawGuide(g, mBallX, mBallY, mAngle, mSpeed, mGuideHitStep, length, 2, length >= maxLength);
        }
        else if (t == 0)
        {
            DoDrawGuide(g, mBallX, mBallY, mAngle, mSpeed, mGuideHitStep, maxLength, 2, true);
        }
    }
    if (!mDoBouncyGuide || t != 0)
        return;
    const int state = mBoard != nullptr ? mBoard->GetLogicState() : 0;
    // After the launch the guide is drawn from the stored shot, and its start follows the state
    // timer six counts behind, so segments disappear from the muzzle onward.
    int s = (mBoard != nullptr ? mBoard->GetLogicStateTimer() : 0) - 6;
    if (state == 2 && s < 100 && mGuideNoHoleOut)
    {
        s = std::max(s, 0);
        int length = mGuideHitStep;
        bool full = false;
        // With no hit, or one beyond the limit, the guide takes its full length and ends in an
        // arrow.
        if (mGuideHitStep < 0 || mGuideHitStep >= maxLength)
        {
            length = maxLength;
            full = true;
        }
        if (s < length && mShotSpeed != 0)
            DoDrawGuide(g, mShotX, mShotY, mShotAngle, mShotSpeed, mGuideHitStep, length, s, full);
    }
    DrawBouncyGuide(g);
}

void Gun::DoDrawGuide(Graphics* g, float x, float y, float angle, float speed, int hitStep, int length,
                      int start, bool arrowEnd)
{
    g->SetDrawMode(1);
    g->SetColorizeImages(true);
    int colour = 0x109090;
    // The first match decides, so a fireball's colour goes before the lightning ball's, and that
    // before the zen ball's.
    if (mFireball)
        colour = 0x903010;
    else if (mBoard != nullptr && mBoard->IsLightningBallActive())
        colour = 0x8C389A;
    else if (mZenShot || (mBoard != nullptr && mBoard->IsZenBallReady()))
        colour = 0xAAAA60;
    g->SetColor(Color(colour));

    bool noHit = hitStep == -1;
    bool passed = false;
    start = std::max(start, 1);
    int i = 2;
    // Segments cover four steps each: 2 to 6, 6 to 10 and so on. Their ends come from the formula
    // and give the direction, while the image stands on the simulated path. For i = 6 that is
    // index 3, the position after four updates, halfway along the segment.
    VezeVector2 last = GuidePoint(x, y, angle, speed, 2);
    while (i < length)
    {
        i += 4;
        const VezeVector2 prev = last;
        const VezeVector2 cur = GuidePoint(x, y, angle, speed, i);
        last = cur;
        const VezeVector2 image = i - 3 < static_cast<int>(mGuidePath.size()) ? mGuidePath[i - 3] : cur;
        const bool final = i >= length && arrowEnd;
        // The closing arrow is allowed two steps past the hit. With a length of 50 and a hit at
        // step 49, the last i is 50, which is not above 51, so the arrow is drawn and not the hit
        // mark.
        const int h = final ? hitStep + 2 : hitStep;
        if (!noHit && i > h)
        {
            noHit = true;
            passed = true;
        }
        // The hit is tested before this skip and passed stays set, so a hit inside a skipped
        // segment still gets its mark at the first segment that is not skipped.
        if (i < start)
            continue;
        if (!passed)
        {
            if (final)
                DrawGuideTriangle(g, prev.x, prev.y, cur.x, cur.y, image.x, image.y);
            else
                DrawGuideLine(g, prev.x, prev.y, cur.x, cur.y, image.x, image.y);
            continue;
        }
        if (mDoBouncyGuide && !mGuidePath.empty())
        {
            if (IMAGE_ALPHABALL != nullptr)
            {
                Transform transform;
                transform.RotateRad(static_cast<float>(3 * kPi / 2 - mGuideHitAngle));
                for (int k = 0; k < 2; ++k)
                    g->DrawImageTransformF(IMAGE_ALPHABALL, transform, BoardToScreen(mGuideHitPos.x),
                                           BoardToScreen(mGuideHitPos.y));
            }
        }
        else if (IMAGE_GUIDEHIT != nullptr)
        {
            // The mark has its own draw mode and colour; saving the state keeps them apart from
            // the guide's settings.
            g->PushState();
            g->SetDrawMode(0);
            g->SetColorizeImages(true);
            g->SetColor(Color(0xFFFFFF));
            Transform transform;
            transform.RotateRad(static_cast<float>(std::atan2(prev.y - cur.y, cur.x - prev.x)));
            g->DrawImageTransformF(IMAGE_GUIDEHIT, transform, BoardToScreen(mGuideHitPos.x),
                                   BoardToScreen(mGuideHitPos.y));
            g->PopState();
        }
        break;
    }
    g->SetDrawMode(0);
    g->SetColorizeImages(false);
}

void Gun::DrawBouncyGuide(Graphics* g)
{
    if (mGuidePath.empty())
        return;
    const int n = static_cast<int>(mGuidePath.size());
    const int maxLength = GetMaxGuideLength();
    // The ribbon begins where the straight guide meets its first hit, at index 1 or later. Without
    // a hit it begins one past the guide's limit, at 81 in the bouncing mode.
    int s = mGuideHitStep > 1 ? mGuideHitStep : (mGuideHitStep >= 0 ? 1 : maxLength + 1);
    s = std::min(s, maxLength + 1);

    const int state = mBoard != nullptr ? mBoard->GetLogicState() : 0;
    const int timer = mBoard != nullptr ? mBoard->GetLogicStateTimer() : 0;
    // In state 2 the start also moves forward with the timer, ten counts behind, so the ribbon is
    // used up from its beginning. Apart from that it is drawn in states 1 and 10.
    if (state == 2 && mGuideNoHoleOut && mShotSpeed != 0)
        s = std::max(s, timer - 10);
    else if (state != 1 && state != 10)
        return;
    if (s >= n)
        return;

    Color colour(0x208888, 255);
    if (mFireball)
    {
        colour = Color(0xAA4020);
    }
    else if (mZenShot)
    {
        if (state == 2 && timer > 10)
            return;
        colour = Color(0xFFFF60, 255);
    }

    g->SetDrawMode(1);
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(colour);
    Image* texture = IMAGE_GUIDERECT2;

    const std::vector<VezeMatrix3>& stack = Graphics::GetTransformStack();
    const bool transformed = !stack.empty();
    const float savedX = g->mTransX;
    const float savedY = g->mTransY;
    // toScreen applies the top matrix and the saved offset itself, so the offset in g is zero
    // while the triangles are drawn, or it would count twice. It is put back after the loop.
    if (transformed)
    {
        g->mTransX = 0;
        g->mTransY = 0;
    }
    auto toScreen = [&](const VezeVector2& p)
    {
        VezeVector2 px(BoardToScreen(p.x), BoardToScreen(p.y));
        if (transformed)
            px = stack.back() * (px + VezeVector2(savedX, savedY));
        return px;
    };

    VezeVector2 prev = mGuidePath[s];
    VezeVector2 lastOffset;
    int k = 0;
    for (int idx = s; idx < n; ++idx, ++k)
    {
        const VezeVector2 p = mGuidePath[idx];
        VezeVector2 d = prev - p;
        float w = 7;
        // The last five points narrow toward the end: the half width goes from 7 * sqrt(5/6),
        // about 6.4, down to 7 * sqrt(1/6), about 2.9.
        if (n - s - k < 6)
            w = 7 * std::sqrt(std::fabs(static_cast<float>(n - s - k) / 6));
        if (d.x != 0 || d.y != 0)
            d = d.Normalize() * w;
        // The offset is at right angles to the travel. On the first pass p equals prev, so it is
        // zero and the piece has no area.
        const VezeVector2 o(-d.y, d.x);
        const VezeVector2 a = p + o;
        const VezeVector2 b = p - o;
        const bool noLast = lastOffset.x == 0 && lastOffset.y == 0;
        // A piece starts from the edge on which the one before it ended, so no gap opens at a
        // bend. After a zero offset there is no such edge and the piece uses its own offset.
        const VezeVector2 e = noLast ? prev + o : prev + lastOffset;
        const VezeVector2 f = noLast ? prev - o : prev - lastOffset;
        lastOffset = o;
        if (texture != nullptr)
        {
            const VezeVector2 pa = toScreen(a), pb = toScreen(b), pe = toScreen(e), pf = toScreen(f);
            // Two triangles sharing the edge from f to a make up the piece. The texture runs from
            // 0 to 1 across the width and stays at 0.5 along it.
            g->DrawTriangleTex(texture, TriVertex(pe.x, pe.y, 0.5f, 0), TriVertex(pf.x, pf.y, 0.5f, 1),
                               TriVertex(pa.x, pa.y, 0.5f, 0));
            g->DrawTriangleTex(texture, TriVertex(pf.x, pf.y, 0.5f, 1), TriVertex(pa.x, pa.y, 0.5f, 0),
                               TriVertex(pb.x, pb.y, 0.5f, 1));
        }
        prev = p;
    }
    if (transformed)
    {
        g->mTransX = savedX;
        g->mTransY = savedY;
    }
    g->SetColorizeImages(false);
    g->PopState();
    g->SetDrawMode(0);
}

} // namespace Veze
