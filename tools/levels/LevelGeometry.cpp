// Outlines and clearances of level objects.
#include "tools/levels/LevelGeometry.h"

#include "game/board/Ball.h"
#include "game/board/Mover.h"
#include "game/board/Poly.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veze::Levels
{
namespace
{

// Turns board objects into outlines, a circle or a chain of points, at a tick of their path, and
// measures the gaps between them. OutlineAt and ShapeAt build an outline with its box; Clearance
// compares two outlines, and PairClearance and ClearanceFromFixed repeat that over a period,
// trying cheap box distances first. Placing a moving object writes to its mover and then puts the
// values back. The path helpers read the mover unchecked, so Moves must hold before they are
// called. This constant is the number of samples per period: a period of 320 is looked at every
// second tick, with nothing measured in between.
constexpr int kPathSamples = 160;

float Dot(const VezeVector2& a, const VezeVector2& b)
{
    return a.x * b.x + a.y * b.y;
}

float Length(const VezeVector2& v)
{
    return std::sqrt(Dot(v, v));
}

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is to that end. A segment of no length counts as the point a.
float PointSegment(const VezeVector2& p, const VezeVector2& a, const VezeVector2& b)
{
    const VezeVector2 ab = b - a;
    const float len2 = Dot(ab, ab);
    float t = len2 > 0 ? Dot(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return Length(p - (a + ab * t));
}

float Cross(const VezeVector2& a, const VezeVector2& b)
{
    return a.x * b.y - a.y * b.x;
}

// Each segment must have its ends on different sides of the other's line, told by the signs of the
// cross products. Parallel segments give false; mere touching may give either answer, which does
// no harm because SegmentSegment then finds a distance of 0 anyway.
bool SegmentsCross(const VezeVector2& a, const VezeVector2& b, const VezeVector2& c, const VezeVector2& d)
{
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

float SegmentSegment(const VezeVector2& a, const VezeVector2& b, const VezeVector2& c, const VezeVector2& d)
{
    if (SegmentsCross(a, b, c, d))
        return 0;
    // Segments that do not cross are nearest at an end of one of them, so four point distances are
    // enough.
    return std::min(std::min(PointSegment(a, c, d), PointSegment(b, c, d)),
                    std::min(PointSegment(c, a, b), PointSegment(d, a, b)));
}

bool Closed(const Outline& o)
{
    // A triangle with its first point repeated has four points, so a two-point line can never
    // count as closed.
    return o.mPoints.size() > 3 && o.mPoints.front() == o.mPoints.back();
}

// Casts a ray from p towards larger x and flips the answer at each edge it crosses; an odd count
// means inside. Open chains have no inside.
bool Inside(const Outline& o, const VezeVector2& p)
{
    if (!Closed(o))
        return false;
    bool in = false;
    // The last point repeats the first, so j starts at the one before it, which makes the first
    // edge tested the closing one.
    for (size_t i = 0, j = o.mPoints.size() - 2; i + 1 < o.mPoints.size(); j = i++)
    {
        const VezeVector2& a = o.mPoints[i];
        const VezeVector2& b = o.mPoints[j];
        // The division cannot be by zero: the first test passes only when the edge's ends differ
        // in y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

float CircleChain(const Outline& circle, const Outline& chain)
{
    // A centre inside the chain gives minus the radius, a mark of overlap and not a measured
    // depth. Without this a small circle deep inside a large polygon would seem clear of its
    // edges.
    if (Inside(chain, circle.mCentre))
        return -circle.mRadius;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < chain.mPoints.size(); ++i)
        best = std::min(best, PointSegment(circle.mCentre, chain.mPoints[i], chain.mPoints[i + 1]));
    return best - circle.mRadius;
}

// The period of the object's movement in ticks.
int Period(const PhysObj& obj)
{
    const Mover& m = *obj.mMover.get();
    return std::max(1, m.mTime + m.mPause1 + m.mPause2);
}

// Equal times, pauses and starting counts mean that both objects repeat together, so sampling one
// period covers both.
bool SameMotion(const PhysObj& a, const PhysObj& b)
{
    const Mover& m = *a.mMover.get();
    const Mover& n = *b.mMover.get();
    return m.mTime == n.mTime && m.mPause1 == n.mPause1 && m.mPause2 == n.mPause2 &&
           a.mMoveUpdateCnt == b.mMoveUpdateCnt;
}

// Where a moving object's path has it FRAME ticks after the level starts, and its turn there.
void PathPlaceAt(const PhysObj& obj, int frame, VezeVector2* centre, float* angle)
{
    Mover& m = *obj.mMover.get();
    // CalcPos leaves its result in the mover itself, so the place and turn are saved here and
    // restored below; otherwise measuring would shift the object.
    const VezeVector2 savedPos = m.mPos;
    const float savedAngle = m.mAngle;
    m.CalcPos(obj.mMoveUpdateCnt + frame, 0);
    *centre = m.mPos;
    *angle = m.mAngle;
    m.mPos = savedPos;
    m.mAngle = savedAngle;
}

} // namespace

// A chain must hold at least one point, since the box starts from the first.
void FitBox(Outline* out)
{
    if (out->mCircle)
    {
        out->mMin = out->mCentre - VezeVector2(out->mRadius, out->mRadius);
        out->mMax = out->mCentre + VezeVector2(out->mRadius, out->mRadius);
        return;
    }
    out->mMin = out->mMax = out->mPoints.front();
    for (const VezeVector2& p : out->mPoints)
    {
        out->mMin = VezeVector2(std::min(out->mMin.x, p.x), std::min(out->mMin.y, p.y));
        out->mMax = VezeVector2(std::max(out->mMax.x, p.x), std::max(out->mMax.y, p.y));
    }
}

// Code that goes on to read the mover relies on this check for it not being null. A path without a
// type or with no time counts as standing still.
bool Moves(const PhysObj& obj)
{
    return obj.mMover != nullptr && obj.mMoving && obj.mMover->mType != 0 && obj.mMover->mTime > 0;
}

bool OutlineAt(const PhysObj& obj, int frame, Outline* out)
{
    // On false the outline is left as it was, so callers must not read it.
    if (!obj.mCollidable || (obj.mKind != KIND_ZID && obj.mKind != KIND_POLY && obj.mKind != KIND_LINE))
        return false;
    VezeVector2 centre = obj.GetCenter();
    float angle = 0;
    if (obj.mKind == KIND_POLY)
        angle = static_cast<const Poly&>(obj).mRotation;
    if (Moves(obj))
        PathPlaceAt(obj, frame, &centre, &angle);
    // Callers reuse one outline for many samples and the polygon branch appends, so old points
    // have to go first.
    out->mPoints.clear();
    if (obj.mKind == KIND_ZID)
    {
        const Ball& ball = static_cast<const Ball&>(obj);
        if (!Moves(obj))
            centre = VezeVector2(ball.mX, ball.mY);
        out->mCircle = true;
        out->mCentre = centre;
        out->mRadius = ball.mRadius;
        out->mMin = centre - VezeVector2(ball.mRadius, ball.mRadius);
        out->mMax = centre + VezeVector2(ball.mRadius, ball.mRadius);
        return true;
    }
    out->mCircle = false;
    if (obj.mKind == KIND_LINE)
    {
        const Line& line = static_cast<const Line&>(obj);
        out->mPoints = {VezeVector2(line.mX1, line.mY1), VezeVector2(line.mX2, line.mY2)};
    }
    else
    {
        const Poly& poly = static_cast<const Poly&>(obj);
        if (!Moves(obj))
            centre = VezeVector2(poly.mCenterX, poly.mCenterY);
        const float c = std::cos(angle), s = std::sin(angle);
        // The polygon's points are relative to its centre. A quarter turn takes (1, 0) to (0, -1).
        for (const VezeVector2& p : poly.mPoints)
            out->mPoints.emplace_back(centre.x + p.x * c + p.y * s, centre.y + p.y * c - p.x * s);
    }
    FitBox(out);
    return true;
}

void ShapeAt(const PhysObj& obj, int frame, Outline* out)
{
    if (OutlineAt(obj, frame, out))
        return;
    // The box the object stands in at the start, carried along its path.
    VezeVector2 shift;
    if (Moves(obj))
    {
        VezeVector2 centre;
        float angle = 0;
        PathPlaceAt(obj, frame, &centre, &angle);
        // Only the change of place is used, not the turn: the box slides along the path without
        // rotating.
        shift = centre - obj.GetCenter();
    }
    // The stored corners may come in either order, so they are sorted before the shift is added.
    const VezeVector2 min =
        VezeVector2(std::min(obj.mMinX, obj.mMaxX), std::min(obj.mMinY, obj.mMaxY)) + shift;
    const VezeVector2 max =
        VezeVector2(std::max(obj.mMinX, obj.mMaxX), std::max(obj.mMinY, obj.mMaxY)) + shift;
    out->mCircle = false;
    // Repeating the first corner closes the chain, which lets Inside find things within the box.
    out->mPoints = {min, VezeVector2(max.x, min.y), max, VezeVector2(min.x, max.y), min};
    FitBox(out);
}

float Clearance(const Outline& a, const Outline& b)
{
    if (a.mCircle && b.mCircle)
        return Length(a.mCentre - b.mCentre) - a.mRadius - b.mRadius;
    if (a.mCircle)
        return CircleChain(a, b);
    if (b.mCircle)
        return CircleChain(b, a);
    // One point of each is enough: if neither chain holds the other's first point, any remaining
    // overlap has crossing edges, which give 0 below.
    if (Inside(a, b.mPoints.front()) || Inside(b, a.mPoints.front()))
        return -1;
    // Segments whose boxes lie at least the best distance so far apart cannot come nearer.
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < a.mPoints.size(); ++i)
    {
        const VezeVector2 &p = a.mPoints[i], &q = a.mPoints[i + 1];
        const float minX = std::min(p.x, q.x), maxX = std::max(p.x, q.x);
        const float minY = std::min(p.y, q.y), maxY = std::max(p.y, q.y);
        for (size_t j = 0; j + 1 < b.mPoints.size(); ++j)
        {
            const VezeVector2 &r = b.mPoints[j], &t = b.mPoints[j + 1];
            const float dx = std::max({std::min(r.x, t.x) - maxX, minX - std::max(r.x, t.x), 0.0f});
            const float dy = std::max({std::min(r.y, t.y) - maxY, minY - std::max(r.y, t.y), 0.0f});
            // The gap along one axis is never more than the true distance, so with a best of 5 a
            // pair 6 apart in x is skipped. Once best is 0 all remaining pairs are skipped.
            if (dx >= best || dy >= best)
                continue;
            best = std::min(best, SegmentSegment(p, q, r, t));
        }
    }
    return best;
}

// On each axis at most one difference is positive, and 0 means the spans meet. Boxes 3 apart in x
// and 4 in y give 5; boxes that only touch give -1.
float BoxGap(const Box& a, const Box& b)
{
    const float dx = std::max({b.mMin.x - a.mMax.x, a.mMin.x - b.mMax.x, 0.0f});
    const float dy = std::max({b.mMin.y - a.mMax.y, a.mMin.y - b.mMax.y, 0.0f});
    if (dx == 0 && dy == 0)
        return -1;
    return std::sqrt(dx * dx + dy * dy);
}

Box SweptBox(const PhysObj& obj)
{
    Box box;
    VezeVector2* min = &box.mMin;
    VezeVector2* max = &box.mMax;
    Outline o;
    const int samples = Moves(obj) ? kPathSamples : 1;
    const int period = Moves(obj) ? Period(obj) : 1;
    bool first = true;
    for (int i = 0; i < samples; ++i)
    {
        // The frame is the sample's share of the period: with a period of 400 the first samples
        // fall on ticks 0, 2, 5 and 7.
        if (!OutlineAt(obj, static_cast<int>(static_cast<long>(period) * i / samples), &o))
            continue;
        if (first)
        {
            *min = o.mMin;
            *max = o.mMax;
            first = false;
        }
        *min = VezeVector2(std::min(min->x, o.mMin.x), std::min(min->y, o.mMin.y));
        *max = VezeVector2(std::max(max->x, o.mMax.x), std::max(max->y, o.mMax.y));
    }
    // An object without an outline gets a box of no size at its centre.
    if (first)
        *min = *max = obj.GetCenter();
    return box;
}

float PairClearance(const PhysObj& a, const PhysObj& b, const Box& boxA, const Box& boxB)
{
    const float boxes = BoxGap(boxA, boxB);
    // The box distance is at most the true clearance, so it already proves the gap is wide enough;
    // the value returned is then a lower bound.
    if (boxes >= kMinGap)
        return boxes;
    Outline oa, ob;
    // An object the ball does not touch can never be too close, hence the largest value.
    if (!OutlineAt(a, 0, &oa) || !OutlineAt(b, 0, &ob))
        return std::numeric_limits<float>::max();
    const bool am = Moves(a), bm = Moves(b);
    if (!am && !bm)
        return Clearance(oa, ob);
    // Two different motions may meet at any pair of places, so only the swept boxes count. The
    // result can be -1 even if the objects never meet.
    if (am && bm && !SameMotion(a, b))
        return boxes;
    const int period = am ? Period(a) : Period(b);
    // The outline of one that stands still is the same at every sample; a sample whose two boxes
    // lie at least the best clearance so far apart cannot come nearer.
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < kPathSamples; ++i)
    {
        const int frame = static_cast<int>(static_cast<long>(period) * i / kPathSamples);
        if (am)
            OutlineAt(a, frame, &oa);
        if (bm)
            OutlineAt(b, frame, &ob);
        const float boxGap = BoxGap(Box{oa.mMin, oa.mMax}, Box{ob.mMin, ob.mMax});
        // Overlapping boxes give -1 and must still be measured: with a best of -3, the second test
        // alone would skip a deeper overlap.
        if (boxGap >= 0 && boxGap >= best)
            continue;
        best = std::min(best, Clearance(oa, ob));
    }
    return best;
}

// Uses ShapeAt, so unlike PairClearance it also measures objects the ball does not touch. The
// fixed outlines must have their boxes set beforehand.
float ClearanceFromFixed(const PhysObj& obj, const std::vector<Outline>& fixed, float enough)
{
    const auto join = [](const Box& a, const VezeVector2& min, const VezeVector2& max)
    {
        return Box{VezeVector2(std::min(a.mMin.x, min.x), std::min(a.mMin.y, min.y)),
                   VezeVector2(std::max(a.mMax.x, max.x), std::max(a.mMax.y, max.y))};
    };
    if (fixed.empty())
        return std::numeric_limits<float>::max();
    Box fixedBox{fixed.front().mMin, fixed.front().mMax};
    for (const Outline& other : fixed)
        fixedBox = join(fixedBox, other.mMin, other.mMax);

    const int samples = Moves(obj) ? kPathSamples : 1;
    const int period = Moves(obj) ? Period(obj) : 1;
    // Every sampled shape is kept, so the swept box and the measuring below share one walk along
    // the path.
    std::vector<Outline> shapes(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
        ShapeAt(obj, static_cast<int>(static_cast<long>(period) * i / samples),
                &shapes[static_cast<size_t>(i)]);
    Box swept{shapes.front().mMin, shapes.front().mMax};
    for (const Outline& shape : shapes)
        swept = join(swept, shape.mMin, shape.mMax);
    const float far = BoxGap(swept, fixedBox);
    // When the whole sweep lies far enough from the box around all fixed outlines, no single pair
    // needs a look.
    if (far >= enough)
        return far;

    float best = std::numeric_limits<float>::max();
    for (const Outline& shape : shapes)
        for (const Outline& other : fixed)
        {
            const float boxes = BoxGap(Box{shape.mMin, shape.mMax}, Box{other.mMin, other.mMax});
            if (boxes >= 0 && boxes >= best)
                continue;
            // The result is exact only below enough: with enough at 14, a pair whose boxes are 20
            // apart counts as 20, though its outlines may be farther apart.
            best = std::min(best, boxes >= enough ? boxes : Clearance(shape, other));
        }
    return best;
}

} // namespace Veze::Levels
