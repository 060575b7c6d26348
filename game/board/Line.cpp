// Line segments: geometry and placement, the swept contact tests of a moving circle against the
// segment and its endpoints, the overlap push-out, the record, drawing and editor hooks.
//
// Every step is single precision and evaluated in the order written, so that the contact times
// and positions are the same on every run and after a save and load.
#include "game/board/Line.h"

#include "framework/data/DataSync.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "game/kit/GameUtil.h"

#include <cmath>

namespace Veze
{

namespace
{

// The gap kept between a ball and the line. Contacts are looked for at the radius less this skin,
// while hit positions are set at the full radius, so a ball just placed does not count as
// overlapping again.
constexpr float kSkin = 0.01f;
// A ball leaving along the normal faster than this cannot hit the edge; at or below it, the
// computed contact time decides.
constexpr float kApproach = 0.2f;
// The early test in CheckCollision does not look at the velocity; this margin around the box
// leaves room for the ball's travel.
constexpr float kBroadMargin = 20.0f;

} // namespace

// Shared by all lines: the first one to report a kiss clears it, and no other can report one until
// it is set again.
bool Line::mAllowKissCollision = false;

Line::Line()
{
    mKind = KIND_LINE;
}

Line::Line(float x1, float y1, float x2, float y2) : Line()
{
    Init(x1, y1, x2, y2);
}

Line::~Line() = default;

int Line::GetClass() const
{
    return CLASS_LINE;
}

// The endpoints may come in any order, so each axis is sorted. A level or upright line has a box
// of no thickness.
void Line::CalcBox()
{
    mMinX = mX1;
    mMaxX = mX2;
    if (mMaxX < mMinX)
        std::swap(mMinX, mMaxX);
    mMinY = mY1;
    mMaxY = mY2;
    if (mMaxY < mMinY)
        std::swap(mMinY, mMaxY);
}

// The one place that derives everything from the endpoints, so any change of length or direction
// must come through here. The normal follows the order of the endpoints, and swapping them turns
// it round, which matters to a one-sided line.
void Line::Init(float x1, float y1, float x2, float y2)
{
    mX1 = x1;
    mY1 = y1;
    mX2 = x2;
    mY2 = y2;
    mDX = x2 - x1;
    mDY = y2 - y1;
    CalcBox();
    // Picks the longer axis for InRange; a tie counts as not steep.
    mSteep = std::fabs(y1 - y2) > std::fabs(x1 - x2);
    mNormal = VezeVector2(y1 - y2, x2 - x1).Normalize();
    // With this offset, a point's dot product with the normal plus mD is its signed distance. For
    // (0, 50) to (100, 50) the normal is (0, 1) and mD is -50, so a point at y 60 lies at +10.
    mD = -VezeVector2(mX1, mY1).Dot(mNormal);
}

// Places P1 and carries P2 along by the stored difference. Moving changes neither the direction
// nor the normal, so only the offset and the box are renewed.
void Line::SetPos(float x, float y)
{
    mX1 = x;
    mY1 = y;
    mX2 = x + mDX;
    mY2 = y + mDY;
    mD = -VezeVector2(mX1, mY1).Dot(mNormal);
    CalcBox();
}

void Line::Translate(float dx, float dy)
{
    SetPos(mX1 + dx, mY1 + dy);
}

void Line::SetVelocity(float vx, float vy)
{
    mVelX = vx;
    mVelY = vy;
}

// Compares along the longer axis alone, where the span is widest; it says nothing of the distance
// to the line.
bool Line::InRange(const VezeVector2& q) const
{
    if (mSteep)
        return mMinY <= q.y && q.y <= mMaxY;
    return mMinX <= q.x && q.x <= mMaxX;
}

// Keeps the part of the line's velocity that lies along the normal: (3, 4) against the normal (0,
// 1) gives (0, 4). Motion along the line itself is not passed on.
void Line::CalcEdgeHitVelocity(const VezeVector2& n, VezeVector2& out) const
{
    out = n * VezeVector2(mVelX, mVelY).Dot(n);
}

// The same projection, but the normal here runs from the endpoint to the ball.
void Line::CalcVertexHitVelocity(const VezeVector2& n, VezeVector2& out) const
{
    out = n * VezeVector2(mVelX, mVelY).Dot(n);
}

// TIME goes in as the limit a contact must come before, and leaves as the time of the contact
// found. On false, TIME and the other outputs are untouched.
bool Line::CheckCollision(const VezeVector2& pos, const VezeVector2& vel, float r, float& time,
                          VezeVector2& hitPos, VezeVector2& normal, VezeVector2& hitVel, bool checkEndVertex)
{
    if (pos.x + r < mMinX - kBroadMargin || mMaxX + kBroadMargin < pos.x - r ||
        pos.y + r < mMinY - kBroadMargin || mMaxY + kBroadMargin < pos.y - r)
        return false;

    // An overlap that exists already is settled first and ends the search at time 0. It may push
    // away from either endpoint, whatever checkEndVertex says.
    if (CheckPenetration(pos, r, hitPos, normal, hitVel))
    {
        time = 0;
        return true;
    }

    // All checks run, in this order: each takes only a contact strictly earlier than the time
    // the previous ones left, so on an exact tie the edge beats P1 and P1 beats P2.
    bool hit = CheckEdgeTimeCollision(pos, vel, r, hitPos, normal, hitVel, time);
    if (CheckVertexTimeCollision(pos, vel, r, time, hitPos, mX1, mY1, normal, hitVel))
        hit = true;
    if (checkEndVertex && CheckVertexTimeCollision(pos, vel, r, time, hitPos, mX2, mY2, normal, hitVel))
        hit = true;
    return hit;
}

bool Line::CheckEdgeTimeCollision(const VezeVector2& pos, const VezeVector2& vel, float r,
                                  VezeVector2& hitPos, VezeVector2& normal, VezeVector2& hitVel, float& time)
{
    VezeVector2 n = mNormal;
    float d = mD;
    // A two-sided line uses the normal that faces the ball. The offset must turn with it so that
    // both still describe the same line; a one-sided line keeps its own normal.
    if (!mOneSided && (pos - VezeVector2(mX1, mY1)).Dot(n) < 0)
    {
        n = -n;
        d = -d;
    }

    const float vn = vel.Dot(n);
    if (vn > kApproach)
        return false;

    // This case has to be dealt with apart, as the time below divides by vn.
    if (vn == 0)
    {
        // Sliding exactly along the line: only a vertical segment may report one kiss per update.
        if (!mAllowKissCollision || n.y != 0)
            return false;
        // The point of the ball nearest the line; it has to lie within the segment, and the line
        // within the ball's radius.
        const VezeVector2 q = pos - n * r;
        if (!InRange(q) || std::fabs(pos.Dot(n) + d) > r)
            return false;
        time = 0;
        hitPos = pos;
        normal = n;
        hitVel = VezeVector2(0, 0);
        mAllowKissCollision = false;
        return true;
    }

    // Solves for the moment the signed distance equals the radius less the skin. With radius 10,
    // distance 29.99 and speed -5 along the normal, t = (9.99 - 29.99) / -5 = 4.
    const float t = ((r - kSkin) - d - pos.Dot(n)) / vn;
    if (!(0 <= t && t < time))
        return false;
    const VezeVector2 c = pos + vel * t;
    const VezeVector2 q = c - n * r;
    // A contact beyond the ends of the segment is not the edge's; the endpoint tests look for it.
    if (!InRange(q))
        return false;

    time = t;
    // At time t the centre is at the radius less the skin; adding the skin puts it at the full
    // radius.
    hitPos = c + n * kSkin;
    normal = n;
    CalcEdgeHitVelocity(n, hitVel);
    return true;
}

bool Line::CheckVertexTimeCollision(const VezeVector2& pos, const VezeVector2& vel, float r, float& time,
                                    VezeVector2& hitPos, float vx, float vy, VezeVector2& normal,
                                    VezeVector2& hitVel)
{
    // Solves for the time at which the centre is at the radius less the skin from the endpoint, a
    // quadratic in t with the coefficients a, b and c.
    const VezeVector2 w = pos - VezeVector2(vx, vy);
    const float rs = r - kSkin;
    const float a = vel.Dot(vel);
    // A ball that does not move has no time of impact (and the roots would divide by zero).
    if (a == 0)
        return false;
    const float b = 2 * w.Dot(vel);
    const float c = w.Dot(w) - rs * rs;
    const float disc = b * b - 4 * a * c;
    if (disc < 0)
        return false;
    // The smaller root is the moment of entry. A ball already within that distance has a negative
    // one and is turned away below.
    float t = (-b - std::sqrt(disc)) / (2 * a);
    if (!(0 <= t && t < time))
        return false;

    // Backs off along the path by the skin. With the endpoint 20 ahead, radius 10 and speed 5, t =
    // 10.01 / 5 = 2.002 becomes 2, and the ball stops at distance 10.
    t = t - kSkin / vel.Magnitude();
    hitPos = pos + vel * t;
    // The position is taken before this clamp, so a ball that starts almost touching may be set
    // back slightly although the time reads 0.
    if (t <= 0)
        t = 0;
    time = t;
    normal = (hitPos - VezeVector2(vx, vy)).Normalize();
    CalcVertexHitVelocity(normal, hitVel);
    return true;
}

bool Line::CheckPenetration(const VezeVector2& pos, float r, VezeVector2& hitPos, VezeVector2& normal,
                            VezeVector2& hitVel)
{
    const float rs = r - kSkin;
    float dist = pos.Dot(mNormal) + mD;
    // A quick test against the endless line; the extent along the longer axis and the true
    // crossings follow.
    if (std::fabs(dist) > rs)
        return false;
    if (mSteep)
    {
        if (pos.y + r < mMinY || pos.y - r > mMaxY)
            return false;
    }
    else if (pos.x + r < mMinX || pos.x - r > mMaxX)
    {
        return false;
    }

    VezeVector2 ip;
    // The count picks the push: two crossings mean the edge cuts through the ball, and one means
    // that an end of the segment lies inside.
    const int k = CircleIntersect(pos.x, pos.y, rs, &ip, nullptr);
    if (k == 0)
        return false;

    if (k == 2)
    {
        normal = mNormal;
        if (!mOneSided && dist < 0)
        {
            normal = -mNormal;
            dist = -dist;
        }
        // Moves the centre out to the full radius: with radius 10 and distance 4, by 6. A
        // one-sided line keeps its sign, so distance -4 moves the ball 14, through to the side of
        // the normal.
        hitPos = pos + normal * (r - dist);
        CalcEdgeHitVelocity(normal, hitVel);
        return true;
    }

    // One crossing: an endpoint lies inside the circle. A tie of the distances takes P2.
    const VezeVector2 p1(mX1, mY1);
    const VezeVector2 p2(mX2, mY2);
    const bool nearP1 = (p1 - pos).MagnitudeSquared() < (p2 - pos).MagnitudeSquared();
    const VezeVector2 v = nearP1 ? p1 : p2;
    const VezeVector2 o = nearP1 ? p2 : p1;
    // Shifts the ball along the line until the crossing falls on the endpoint. For a line from (0,
    // 0) to (100, 0) and a ball of radius 10 at (-6, 0), the crossing is at 3.99, the shift is
    // -3.99, and the skin added below ends it at (-10, 0).
    VezeVector2 push = v - ip;
    // The crossing is the endpoint itself and gives no direction, so the ball is nudged away from
    // the other end.
    if (push.x == 0 && push.y == 0)
        push = (v - o).Normalize() * kSkin;
    hitPos = pos + push;
    normal = (hitPos - v).Normalize();
    hitPos = hitPos + normal * kSkin;
    CalcVertexHitVelocity(normal, hitVel);
    return true;
}

// Returns how many crossings lie within the segment. With two, the first is the one nearer P2; a
// single one goes to FIRST, whichever root it is. Either pointer may be null. A circle that just
// touches has two equal roots and counts as two.
int Line::CircleIntersect(float cx, float cy, float r, VezeVector2* first, VezeVector2* second) const
{
    const VezeVector2 p1(mX1, mY1);
    const VezeVector2 f = p1 - VezeVector2(cx, cy);
    const VezeVector2 dir(mX2 - mX1, mY2 - mY1);
    const float a = dir.Dot(dir);
    // A zero-length segment has no interior to cross.
    if (a == 0)
        return 0;
    const float b = 2 * f.Dot(dir);
    const float c = f.Dot(f) - r * r;
    const float disc = b * b - 4 * a * c;
    if (disc < 0)
        return 0;
    const float s = std::sqrt(disc);
    const float t1 = (-b + s) / (2 * a);
    const float t2 = (-b - s) / (2 * a);

    int count = 0;
    // The parameter runs from 0 at P1 to 1 at P2, so both endpoints count as part of the segment.
    if (0 <= t1 && t1 <= 1)
    {
        if (first != nullptr)
            *first = p1 + dir * t1;
        count = 1;
    }
    if (0 <= t2 && t2 <= 1)
    {
        VezeVector2* out = count == 0 ? first : second;
        if (out != nullptr)
            *out = p1 + dir * t2;
        ++count;
    }
    return count;
}

// Within the span of the longer axis this is the distance to the endless line, and outside it the
// distance to the nearer endpoint. Squares are compared so that a single root is taken.
float Line::GetDistanceFromPoint(float x, float y) const
{
    const VezeVector2 p(x, y);
    if (InRange(p))
        return std::fabs(p.Dot(mNormal) + mD);
    const float d1 = (p - VezeVector2(mX1, mY1)).MagnitudeSquared();
    const float d2 = (p - VezeVector2(mX2, mY2)).MagnitudeSquared();
    return d1 < d2 ? std::sqrt(d1) : std::sqrt(d2);
}

// One bit for each side the point lies beyond: 1 left, 2 above, 4 right, 8 below. For a rectangle
// of 100 by 50 at the origin, (-5, 60) gives 1 + 8 = 9, and a point on the border gives 0.
int CalcClipCode(float x, float y, const TRect<int>& rect)
{
    int code = 0;
    if (x < static_cast<float>(rect.mX))
        code |= 1;
    if (y < static_cast<float>(rect.mY))
        code |= 2;
    if (x > static_cast<float>(rect.mX + rect.mWidth))
        code |= 4;
    if (y > static_cast<float>(rect.mY + rect.mHeight))
        code |= 8;
    return code;
}

// Finds the span of the points along an axis. The axis need not have unit length as long as the
// spans compared use the same one. With no points, min stays above max.
void CalcMinMax(VezeVector2* points, int count, VezeVector2& axis, float& min, float& max)
{
    min = 1e10f;
    max = -1e10f;
    for (int i = 0; i < count; ++i)
    {
        const float v = points[i].Dot(axis);
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
}

bool Line::IsPartlyInsideRect(const TRect<int>& rect) const
{
    const int c1 = CalcClipCode(mX1, mY1, rect);
    const int c2 = CalcClipCode(mX2, mY2, rect);
    if (c1 == 0 || c2 == 0)
        return true;
    // A shared bit puts both ends beyond the same side, so the segment cannot reach the rectangle.
    if ((c1 & c2) != 0)
        return false;

    const float x = static_cast<float>(rect.mX);
    const float y = static_cast<float>(rect.mY);
    const float w = static_cast<float>(rect.mWidth);
    const float h = static_cast<float>(rect.mHeight);
    VezeVector2 corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    VezeVector2 ends[2] = {{mX1, mY1}, {mX2, mY2}};
    // The third axis stands square to the line and catches segments that pass a corner. From (-30,
    // 20) to (20, -30) it is (50, 50): both ends project to -500, while a rectangle with its
    // corner at the origin starts at 0.
    VezeVector2 axes[3] = {{1, 0}, {0, 1}, {mY1 - mY2, mX2 - mX1}};
    for (VezeVector2& axis : axes)
    {
        float rectMin, rectMax, lineMin, lineMax;
        CalcMinMax(corners, 4, axis, rectMin, rectMax);
        CalcMinMax(ends, 2, axis, lineMin, lineMax);
        if (rectMin > lineMax || rectMax < lineMin)
            return false;
    }
    return true;
}

void Line::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;

    // A velocity component of zero costs just its bit. The bits and the fields after them must
    // keep this order for reading and writing alike.
    bool hasVelX = mVelX != 0;
    bool hasVelY = mVelY != 0;
    sync.SyncBoolBit(hasVelX);
    sync.SyncBoolBit(hasVelY);
    sync.SyncBoolBit(mOneSided);
    sync.EndBit();
    sync.SyncFloat(mX1);
    sync.SyncFloat(mY1);
    sync.SyncFloat(mX2);
    sync.SyncFloat(mY2);
    if (hasVelX)
        sync.SyncFloat(mVelX);
    if (hasVelY)
        sync.SyncFloat(mVelY);

    if (mSyncType == 3)
    {
        // The computer opponent's copy carries the derived values, so that the copy collides
        // exactly as the original does without recomputing them.
        sync.SyncFloat(mDX);
        sync.SyncFloat(mDY);
        sync.SyncFloat(mNormal.x);
        sync.SyncFloat(mNormal.y);
        sync.SyncBoolBit(mSteep);
        sync.EndBit();
        // SetPos keeps the synced difference and normal and derives the offset and the box from
        // them; Init would work out the normal anew. The difference must be synced before this, as
        // P2 is placed by it.
        SetPos(mX1, mY1);
    }
    else if (reading)
    {
        // The plain record holds just the endpoints, so the rest is derived again.
        Init(mX1, mY1, mX2, mY2);
    }
}

void Line::Draw(Graphics* g)
{
    g->SetColor(Color(static_cast<int>(mOutlineColor)));
    g->DrawLine(static_cast<int>(BoardToScreen(mX1)), static_cast<int>(BoardToScreen(mY1)),
                static_cast<int>(BoardToScreen(mX2)), static_cast<int>(BoardToScreen(mY2)));
}

void Line::EditDrawOutline(Graphics* g)
{
    // The outline is left out while an endpoint is being dragged.
    if (mEditDragMode != 0)
        return;
    const VezeVector2 u = VezeVector2(mX2 - mX1, mY2 - mY1).Normalize() * 3;
    // The direction, 3 units long, turned by a quarter: a line running right has u (3, 0) and o
    // (0, -3). The frame is thus 6 units wide, and the first corner is repeated to close it.
    const VezeVector2 o(u.y, -u.x);
    const VezeVector2 p1(mX1, mY1);
    const VezeVector2 p2(mX2, mY2);
    const VezeVector2 corners[5] = {p1 + o, p2 + o, p2 - o, p1 - o, p1 + o};
    for (int i = 0; i < 4; ++i)
        g->DrawLine(static_cast<int>(corners[i].x), static_cast<int>(corners[i].y),
                    static_cast<int>(corners[i + 1].x), static_cast<int>(corners[i + 1].y));
}

void Line::EditDrawPoints(Graphics* g)
{
    // Three short strokes one below the other form a small square on each endpoint.
    for (int i = 0; i < 3; ++i)
    {
        g->DrawLine(static_cast<int>(mX1) - 1, static_cast<int>(mY1) - 1 + i, static_cast<int>(mX1) + 1,
                    static_cast<int>(mY1) - 1 + i);
        g->DrawLine(static_cast<int>(mX2) - 1, static_cast<int>(mY2) - 1 + i, static_cast<int>(mX2) + 1,
                    static_cast<int>(mY2) - 1 + i);
    }
}

bool Line::EditContains(float x, float y, bool generous)
{
    return GetDistanceFromPoint(x, y) < (generous ? 20.0f : 5.0f);
}

bool Line::EditIntersects(const TRect<int>& rect)
{
    return IsPartlyInsideRect(rect);
}

void Line::EditGetDragMode(float x, float y)
{
    const VezeVector2 p(x, y);
    const float d1 = (p - VezeVector2(mX1, mY1)).MagnitudeSquared();
    const float d2 = (p - VezeVector2(mX2, mY2)).MagnitudeSquared();
    // Mode 1 drags P1 and mode 2 drags P2; when both are equally far, P2 is taken.
    mEditDragMode = d1 < d2 ? 1 : 2;
}

// Expects EditGetDragMode to have picked the endpoint; any mode but 1 moves P2. Dragging changes
// the direction, so Init has to derive everything again.
void Line::EditDoPointDrag(float x, float y)
{
    if (mEditDragMode == 1)
        Init(x, y, mX2, mY2);
    else
        Init(mX1, mY1, x, y);
}

void Line::EditReflect(float cx, float cy, bool horizontal, bool mirrorShape)
{
    PhysObj::EditReflect(cx, cy, horizontal, mirrorShape);
    if (!mirrorShape)
        return;
    // Exchanging one coordinate of the endpoints mirrors the slope within the same box: (0, 0) to
    // (10, 5) becomes (10, 0) to (0, 5).
    if (horizontal)
        Init(mX2, mY1, mX1, mY2);
    else
        Init(mX1, mY2, mX2, mY1);
}

} // namespace Veze
