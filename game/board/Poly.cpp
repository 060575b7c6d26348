// Polygons: the outline and its lines (from a rectangle or from points, closing, rotating,
// scaling, moving the reference point), lazy placement of the lines, the ball's collision with
// the outline including the push out of a ball caught inside, the per-tick rotation, grow and
// flash counters, the "movetoggle" behaviour with its bubbles, and the record.
#include "game/board/Poly.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/util/MTRand.h"
#include "framework/util/MathUtil.h"
#include "game/board/BoardObjectHost.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// One outline point: x, then y.
struct SyncPointFunc
{
    // Both the outline points and the rotated points go through this, so the order of the two
    // floats is part of the record format.
    void operator()(DataSync& sync, VezeVector2& point) const
    {
        sync.SyncFloat(point.x);
        sync.SyncFloat(point.y);
    }
};

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kGrowTicks = 20;
constexpr int kFlashTicks = 100;
// Bits of mGrowType. Update tests the hiding bit first, so a polygon that has both bits hides and
// does not flash.
constexpr int kGrowHides = 0x100;
constexpr int kGrowFlashes = 0x1000;

// The crossing rule of the even-odd test: the line crosses the ray from (x, y) towards +x.
// Points on a line's lower-y end count, those on its upper-y end do not.
bool CrossesRay(const Line& line, float x, float y)
{
    const float x1 = line.mX1;
    const float y1 = line.mY1;
    const float x2 = line.mX2;
    const float y2 = line.mY2;
    // A level line has no single crossing with the ray, and the division below would be by zero.
    if (y1 == y2)
        return false;
    // The half-open range makes a corner shared by a rising and a further rising line count once,
    // which the odd-or-even result depends on.
    if (!((y1 <= y && y < y2) || (y2 <= y && y < y1)))
        return false;
    // On the line from (0, 0) to (10, 10), y 4 gives a crossing at x 4: a point at x 3 counts, one
    // at x 4 does not.
    return x < x1 + (y - y1) * (x2 - x1) / (y2 - y1);
}

} // namespace

Poly::Poly()
{
    mKind = KIND_POLY;
    InitDefaults();
    mCenterX = 0;
    mCenterY = 0;
    mIsRect = false;
    mConvex = true;
    mClosed = true;
}

Poly::~Poly() = default;

int Poly::GetClass() const
{
    return CLASS_POLY;
}

// These values stand for whatever a record omits, so they must agree with the "has" tests in
// SyncCommon, such as 1 for mNormalDir and mScale. This hides the base method and does not call
// it.
void Poly::InitDefaults()
{
    mRotation = 0;
    mAngularVel = 0;
    mScale = 1;
    mDrawRotation = 0;
    mImageTile = false;
    mImageMirror = false;
    mNormalDir = 1;
    mGrowCount = 0;
    mGrowType = 0;
    mFlashCount = 0;
    mFlashOnGrow = true;
    mPendingRotation = false;
    mPendingPos = false;
    mRotationStopped = false;
}

// The size counts both border units: x 10 with width 101 gives hw 50 and centre 60, so the sides
// lie at 10 and 110. The fifth point repeats the first, which closes the outline.
void Poly::InitFromRect(float x, float y, float width, float height)
{
    mPoints.clear();
    const float hw = (width - 1) / 2;
    const float hh = (height - 1) / 2;
    mPoints.emplace_back(-hw, -hh);
    mPoints.emplace_back(-hw, hh);
    mPoints.emplace_back(hw, hh);
    mPoints.emplace_back(hw, -hh);
    mPoints.emplace_back(-hw, -hh);
    mCenterX = x + hw;
    mCenterY = y + hh;
    mIsRect = true;
    InitFromPoints();
}

void Poly::AddPoint(float x, float y)
{
    mPoints.emplace_back(x, y);
}

void Poly::Close()
{
    if (mPoints.size() < 2)
        return;
    // Ends less than 10 units apart are merged by moving the first point onto the last; otherwise
    // a closing point is added. Either way the two become exactly equal, as CheckConvex requires.
    if ((mPoints.front() - mPoints.back()).MagnitudeSquared() < 100)
        mPoints.front() = mPoints.back();
    else
        mPoints.push_back(mPoints.front());
    InitFromPoints();
}

// Rebuilds the lines from mPoints, which are unrotated offsets from the centre. There is one line
// fewer than there are points, so a closed rectangle of 5 points has 4 lines. Existing Line
// objects are kept when the count still fits, and only new ones take their one-sided flag from
// mNormalDir.
void Poly::InitFromPoints()
{
    const size_t n = mPoints.empty() ? 0 : mPoints.size() - 1;
    if (mLines.size() != n)
    {
        mLines.clear();
        mRotatedPoints.clear();
        for (size_t i = 0; i < n; ++i)
        {
            SmartPtr<Line> line(new Line(0, 0, 0, 0));
            line->mOneSided = mNormalDir != 0;
            mLines.push_back(line);
            mRotatedPoints.emplace_back(0, 0);
        }
    }

    if (mRotation == 0)
    {
        for (size_t i = 0; i < n; ++i)
        {
            Line& line = *mLines[i].get();
            line.Init(mPoints[i].x + mCenterX, mPoints[i].y + mCenterY, mPoints[i + 1].x + mCenterX,
                      mPoints[i + 1].y + mCenterY);
            // Each entry is the offset of its line's start from the centre, which ActualSetPos
            // uses to move the line without turning the points again.
            mRotatedPoints[i] = VezeVector2(line.mX1 - mCenterX, line.mY1 - mCenterY);
        }
        CalcBoundingBox();
    }
    else
    {
        InitRotatedFromPoints(mRotation);
    }
    CheckConvex();
}

void Poly::InitRotatedFromPoints(float angle)
{
    if (mPoints.size() < 2)
        return;
    // The lines are about to be placed for the current centre as well as the angle, so this
    // settles both kinds of pending work.
    mPendingRotation = false;
    mPendingPos = false;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // A quarter turn (c 0, s 1) takes (10, 0) to (0, -10). The delayed version and the spin
    // velocity in CheckCollision follow the same direction and have to change together with it.
    auto rot = [c, s](const VezeVector2& p) { return VezeVector2(p.x * c + p.y * s, p.y * c - p.x * s); };

    const size_t n = std::min(mLines.size(), mPoints.size() - 1);
    VezeVector2 start = rot(mPoints[0]);
    for (size_t i = 0; i < n; ++i)
    {
        const VezeVector2 end = rot(mPoints[i + 1]);
        Line& line = *mLines[i].get();
        line.Init(mCenterX + start.x, mCenterY + start.y, mCenterX + end.x, mCenterY + end.y);
        mRotatedPoints[i] = VezeVector2(line.mX1 - mCenterX, line.mY1 - mCenterY);
        start = end;
    }
    CalcBoundingBox();
}

// Brings just the bounding box up to date and leaves the lines at their old place until
// EnsureLines. That call turns them by mRotation and not by this argument, so the caller must
// store the angle in mRotation too.
void Poly::DelayedInitRotatedFromPoints(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    mMinX = mMinY = 1e12f;
    mMaxX = mMaxY = -1e12f;
    for (const VezeVector2& p : mPoints)
    {
        const float x = mCenterX + (p.x * c + p.y * s);
        const float y = mCenterY + (p.y * c - p.x * s);
        mMinX = std::min(mMinX, x);
        mMaxX = std::max(mMaxX, x);
        mMinY = std::min(mMinY, y);
        mMaxY = std::max(mMaxY, y);
    }
    mPendingRotation = true;
}

// Must run before the lines are read, since moves and turns may have updated only the box. The
// rotation comes first because it also uses the present centre and so covers a pending move.
void Poly::EnsureLines()
{
    if (mPendingRotation)
        InitRotatedFromPoints(mRotation);
    else if (mPendingPos)
        ActualSetPos(mCenterX, mCenterY);
}

// With no lines the box stays inverted (minimum 1e12, maximum -1e12), and CheckCollision's box
// test then rejects the ball.
void Poly::CalcBoundingBox()
{
    mMinX = mMinY = 1e12f;
    mMaxX = mMaxY = -1e12f;
    for (const SmartPtr<Line>& line : mLines)
    {
        mMinX = std::min(mMinX, line->mMinX);
        mMinY = std::min(mMinY, line->mMinY);
        mMaxX = std::max(mMaxX, line->mMaxX);
        mMaxY = std::max(mMaxY, line->mMaxY);
    }
}

void Poly::CheckConvex()
{
    const size_t count = mPoints.size();
    if (count <= 2)
        return;
    mClosed = mPoints.back() == mPoints.front();
    if (!mClosed)
    {
        mConvex = false;
        return;
    }
    mConvex = true;
    // The last point repeats the first, so the edge that leads into the first point starts at the
    // last but one.
    VezeVector2 e0 = mPoints[0] - mPoints[count - 2];
    float sign = 0;
    for (size_t i = 1; i < count; ++i)
    {
        const VezeVector2 e = mPoints[i] - mPoints[i - 1];
        const float cross = e0.x * e.y - e0.y * e.x;
        // All turns must go the same way round. A cross product of 0, from points in a straight
        // row, fits either direction and does not set the sign.
        if ((sign < 0 && cross > 0) || (sign > 0 && cross < 0))
        {
            mConvex = false;
            return;
        }
        if (sign == 0 && cross != 0)
            sign = cross;
        e0 = e;
    }
}

void Poly::SetNormalDir(int dir)
{
    if (dir == -mNormalDir)
    {
        ReverseLines();
    }
    else if (dir == 0)
    {
        for (SmartPtr<Line>& line : mLines)
            line->mOneSided = false;
    }
    mNormalDir = dir;
}

void Poly::ReverseLines()
{
    std::reverse(mPoints.begin(), mPoints.end());
    InitFromPoints();
}

// Moves the reference point and takes the opposite amount from the points and the image offset. On
// an unrotated polygon with centre 60, a point at -50 lies at 10; moving the centre to 70 makes it
// -60, which is still 10.
void Poly::MoveCenterTo(float x, float y)
{
    const VezeVector2 delta(x - mCenterX, y - mCenterY);
    for (VezeVector2& p : mPoints)
        p -= delta;
    mCenterX += delta.x;
    mCenterY += delta.y;
    mImageDX -= delta.x;
    mImageDY -= delta.y;
    if (mMover != nullptr)
        mMover->Translate(delta.x, delta.y);
    InitFromPoints();
}

void Poly::SetRotation(float angle)
{
    if (angle == mRotation)
        return;
    const float a = GetCanonicalAngleRad(angle);
    mRotation = a;
    mDrawRotation = a;
    if (mMover != nullptr)
        mMover->mRotation = a;
    // The lines are turned at once here, unlike in Update, which leaves them pending.
    InitRotatedFromPoints(a);
}

void Poly::SetScale(float scale)
{
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0))
        return;
    // mPoints already carry the old scale, so only the ratio is applied: going from 2 to 3
    // multiplies them by 1.5.
    const float factor = scale / mScale;
    for (VezeVector2& p : mPoints)
        p *= factor;
    mScale = scale;
    InitFromPoints();
}

// Shifts the box by the same amount as the centre, so it stays right while the lines lag behind.
// Repeating the call with the same position adds 0, which lets EnsureLines pass the current centre
// through ActualSetPos.
void Poly::ShiftCenter(float x, float y)
{
    const float dx = x - mCenterX;
    const float dy = y - mCenterY;
    mCenterX = x;
    mCenterY = y;
    mMinX += dx;
    mMaxX += dx;
    mMinY += dy;
    mMaxY += dy;
}

void Poly::SetPos(float x, float y)
{
    ShiftCenter(x, y);
    mPendingPos = true;
}

void Poly::ActualSetPos(float x, float y)
{
    ShiftCenter(x, y);
    mPendingPos = false;
    for (size_t i = 0; i < mLines.size(); ++i)
        mLines[i]->SetPos(mCenterX + mRotatedPoints[i].x, mCenterY + mRotatedPoints[i].y);
}

void Poly::Translate(float dx, float dy)
{
    SetPos(mCenterX + dx, mCenterY + dy);
}

void Poly::SetVelocity(float vx, float vy)
{
    for (SmartPtr<Line>& line : mLines)
        line->SetVelocity(vx, vy);
}

void Poly::Update()
{
    PhysObj::Update();

    if (mMover != nullptr)
    {
        const float pr = mMover->mAngle;
        if (pr == mRotation)
        {
            // The flag is raised on the tick in which a turning polygon is first found at rest,
            // while the old angular velocity is still there to tell.
            if (mAngularVel != 0)
                mRotationStopped = true;
            mAngularVel = 0;
        }
        else
        {
            // The change of one tick, the short way round.
            mAngularVel = pr - mRotation;
            // An absurd angle from a level file is brought near the range first, where stepping
            // by a full turn still changes it.
            if (std::abs(mAngularVel) > 8 * kPi)
                mAngularVel = std::fmod(mAngularVel, kTwoPi);
            // Going from 3.1 to -3.1 gives -6.2, and adding a full turn makes it about 0.083, the
            // small step actually taken.
            while (mAngularVel > kPi)
                mAngularVel -= kTwoPi;
            while (mAngularVel < -kPi)
                mAngularVel += kTwoPi;
            mRotation = pr;
            mDrawRotation = pr;
            DelayedInitRotatedFromPoints(pr);
        }
    }

    // An equality test, so the flip belongs to the moment the stop counter stands at 40 and is not
    // repeated at other values. Negating the offset keeps an off-centre image mirrored about the
    // polygon's centre.
    if (mLogic == "movetoggle" && mMoveStopCnt == 40)
    {
        mImageMirror = !mImageMirror;
        mImageDX = -mImageDX;
        AddBubbles(SOUND_FLIP);
    }

    if (mGrowCount > 0)
    {
        --mGrowCount;
        // Set to hide, the polygon stays visible while the count runs and disappears when it
        // reaches 0: started at 20, it is hidden on the twentieth update.
        if ((mGrowType & kGrowHides) != 0)
            mVisible = mGrowCount != 0;
        else if ((mGrowType & kGrowFlashes) != 0 && mFlashOnGrow)
            mFlashCount = kFlashTicks;
    }
    if (mFlashCount > 0)
        --mFlashCount;
}

void Poly::UpdateSlowMo(float fraction)
{
    if (mMover == nullptr)
        return;
    // The path's angle is put back after the partial step and mRotation is left alone, so the next
    // full Update still measures the change of a whole tick. Only the drawn rotation and the lines
    // take the in-between angle.
    const float saved = mMover->mAngle;
    PhysObj::UpdateSlowMo(fraction);
    const float r = mMover->mAngle;
    mMover->mAngle = saved;
    mDrawRotation = r;
    if (r != mRotation)
        InitRotatedFromPoints(r);
}

bool Poly::CheckCollision(const VezeVector2& pos, const VezeVector2& vel, float r, float& time,
                          VezeVector2& hitPos, VezeVector2& normal, VezeVector2& hitVel, VezeVector2& spinVel)
{
    // The box is current even when the lines are not, so a distant ball is turned away before
    // EnsureLines has to do any work.
    if (pos.x + r < mMinX - 20 || mMaxX + 20 < pos.x - r || pos.y + r < mMinY - 20 || mMaxY + 20 < pos.y - r)
        return false;
    EnsureLines();

    const bool convex = mConvex;
    // The push out needs a closed outline with the default normal direction; otherwise only
    // contacts with the single lines count.
    const bool insideTest = mNormalDir == 1 && mClosed;
    float best = 1e7f;
    Line* nearest = nullptr;
    Line* hitLine = nullptr;
    int crossings = 0;

    // Lines in outline order: the earliest swept contact wins with ties to the earlier line,
    // and a later penetration (time 0) overwrites an earlier one.
    for (const SmartPtr<Line>& linePtr : mLines)
    {
        Line* line = linePtr.get();
        if (line->CheckCollision(pos, vel, r, time, hitPos, normal, hitVel, false))
            hitLine = line;
        if (!insideTest)
            continue;
        // The distance behind the line, measured against its normal: positive on the inner side,
        // negative in front.
        const float depth = -line->mNormal.Dot(pos - VezeVector2(line->mX1, line->mY1));
        if (convex)
        {
            // For a convex outline the smallest depth decides everything: if even that is above 0,
            // the point is behind every line and therefore inside.
            if (depth < best)
            {
                best = depth;
                nearest = line;
            }
        }
        else
        {
            if (CrossesRay(*line, pos.x, pos.y))
                ++crossings;
            // A concave outline can have lines that the inside point lies in front of, so those
            // are passed over here and the crossing count decides whether it is inside.
            if (depth > 0 && depth < best)
            {
                best = depth;
                nearest = line;
            }
        }
    }
    if (insideTest && convex && best > 0)
        crossings = 1;

    if (crossings % 2 == 1 && nearest != nullptr && time != 0)
    {
        // Caught inside without touching a line: out through the line it is least deep behind.
        time = 0;
        // Depth plus radius puts the ball's centre one radius outside the line: 3 deep with radius
        // 10 moves it 13 along the normal.
        hitPos = pos + nearest->mNormal * (best + r);
        nearest->CalcEdgeHitVelocity(nearest->mNormal, hitVel);
        normal = nearest->mNormal;
        hitLine = nearest;
    }

    if (hitLine == nullptr)
        return false;
    // The outline's own speed at the contact point, added to what spinVel holds. A contact 50 to
    // the right of the centre at 0.1 radians per tick contributes (0, -5).
    if (mAngularVel != 0)
        spinVel += VezeVector2((hitPos.y - mCenterY) * mAngularVel, -(hitPos.x - mCenterX) * mAngularVel);
    return true;
}

bool Poly::PointInside(float x, float y)
{
    EnsureLines();
    int count = 0;
    for (const SmartPtr<Line>& line : mLines)
        if (CrossesRay(*line.get(), x, y))
            ++count;
    return count % 2 == 1;
}

void Poly::NotifyCollision(PhysObj*)
{
    // The test of mTime also protects the modulo below from a zero period.
    if (mLogic != "movetoggle" || IsMoving() || mMover == nullptr || mMover->mTime <= 0)
        return;
    const int phase = MyMod(mMoveUpdateCnt, mMover->mTime);
    // Within the first 10 ticks of the cycle the polygon is sent to the half-way phase, otherwise
    // back to the start. The image is set to the matching side first, with its offset negated only
    // when the side really changes.
    if (phase < 10)
    {
        if (mImageMirror)
        {
            mImageMirror = false;
            mImageDX = -mImageDX;
        }
        SetMovingPercent(0.5f, false);
    }
    else
    {
        if (!mImageMirror)
        {
            mImageMirror = true;
            mImageDX = -mImageDX;
        }
        SetMovingPercent(0, false);
    }
    AddBubbles(SOUND_BUBBLES);
}

void Poly::AddBubbles(int soundId)
{
    BoardObjectHost* board = GetBoard();
    // Copies made for the computer opponent leave before any random draw, so its search does not
    // advance the global generator.
    if (mAICopy || board == nullptr)
        return;
    if (soundId >= 0)
        board->AddSound(soundId, 30);
    const int x0 = static_cast<int>(mImageMirror ? mMaxX : mMinX);
    const int y0 = static_cast<int>(mCenterY);
    // The draws come from the global generator in a fixed order per bubble (x, y, delay).
    const int count = Rand() % 3 + 2;
    for (int i = 0; i < count; ++i)
    {
        const int dx = Rand() % 21 - 10;
        const int dy = Rand() % 21 - 10;
        const int delay = Rand() % 20;
        board->AddBubble(static_cast<float>(x0 + dx), static_cast<float>(y0 + dy), delay);
    }
}

void Poly::SetActiveWithGrowAnim(bool active)
{
    // A polygon still shrinking away counts as hidden already, so showing it again in
    // mid-animation restarts the growth.
    const bool shown = mVisible && (mGrowCount == 0 || (mGrowType & kGrowHides) == 0);
    SetActive(active);
    if (shown == active)
        return;
    if (active)
    {
        mGrowType &= ~kGrowHides;
    }
    else
    {
        mGrowType |= kGrowHides;
        // SetActive has just been told to switch the polygon off, but it must remain drawn while
        // it shrinks; Update clears the flag when the count runs out.
        mVisible = true;
    }
    mGrowCount = kGrowTicks;
}

void Poly::SyncState(DataSync& sync)
{
    SyncCommon(sync, true);
}

void Poly::SyncCommon(DataSync& sync, bool withPoints)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    // The base record has reset only the base fields, so the polygon's own are reset here before
    // the bits are read. Stream type 3 stores the lines themselves, so when writing they must
    // first be brought to their present place.
    if (reading)
        InitDefaults();
    else if (mSyncType == 3)
        EnsureLines();

    const bool hasMover = mMover != nullptr;
    bool hasNormalDir = mNormalDir != 1;
    // A still polygon keeps its rotation too: its points are stored unrotated.
    bool hasRotation = mRotation != 0;
    bool hasAngularVel = mAngularVel != 0;
    bool hasCenter = !hasMover;
    bool hasScale = mScale != 1 && mSyncType == 1;
    sync.SyncBoolBit(mIsRect);
    sync.SyncBoolBit(hasNormalDir);
    sync.SyncBoolBit(hasRotation);
    sync.SyncBoolBit(hasAngularVel);
    sync.SyncBoolBit(hasCenter);
    sync.SyncBoolBit(hasScale);
    sync.SyncBoolBit(mImageTile);
    sync.SyncBoolBit(mImageMirror);
    sync.EndBit();

    // Records up to version 34 lack this byte and the values at the end, and keep the defaults set
    // above.
    const bool hasAnimBits = sync.GetVersion() > 34;
    bool hasGrowCount = mGrowCount != 0;
    bool hasGrowType = mGrowType != 0;
    bool hasFlashCount = mFlashCount != 0;
    if (hasAnimBits)
    {
        sync.SyncBoolBit(hasGrowCount);
        sync.SyncBoolBit(hasGrowType);
        sync.SyncBoolBit(hasFlashCount);
        sync.SyncBoolBit(mFlashOnGrow);
        sync.EndBit();
    }

    if (hasRotation)
        sync.SyncFloat(mRotation);
    if (hasAngularVel)
        sync.SyncFloat(mAngularVel);
    // Assigned directly and not through SetScale, because the stored points already include the
    // scale.
    if (hasScale)
        sync.SyncFloat(mScale);
    if (hasNormalDir)
        sync.SyncSByte(mNormalDir);
    if (hasCenter)
    {
        sync.SyncFloat(mCenterX);
        sync.SyncFloat(mCenterY);
    }
    // With a path, the centre is not written by default and the path's position and angle replace
    // what was read. This has to happen before InitFromPoints places the lines.
    if (reading && hasMover)
    {
        mRotation = mMover->mAngle;
        mCenterX = mMover->mPos.x;
        mCenterY = mMover->mPos.y;
    }
    if (reading)
        mDrawRotation = mRotation;

    if (withPoints)
    {
        DataSync_SyncSTLVectorImplSimple(sync, mPoints, SyncPointFunc(), true);
        // Type 3 carries the box, rotated points and lines as they stand; other types store the
        // outline alone and rebuild the rest on reading.
        if (mSyncType == 3)
        {
            sync.SyncFloat(mMinX);
            sync.SyncFloat(mMaxX);
            sync.SyncFloat(mMinY);
            sync.SyncFloat(mMaxY);
            DataSync_SyncSTLVectorImplSimple(sync, mRotatedPoints, SyncPointFunc(), true);
            DataSync_SyncSTLVectorImplSimple(sync, mLines, DataSyncFunc_SyncSmartPtr<Line>(), true);
            // The lines are used by index against the points: a copy whose lists disagree, or
            // that names no line, is damaged.
            if (reading)
            {
                const bool sizesAgree = mLines.size() == (mPoints.empty() ? 0 : mPoints.size() - 1) &&
                                        mRotatedPoints.size() == mLines.size();
                const bool allLines = std::none_of(
                    mLines.begin(), mLines.end(), [](const SmartPtr<Line>& l) { return l.get() == nullptr; });
                if (!sizesAgree || !allLines)
                    throw DataReaderException(L"a shape whose points and lines disagree");
            }
        }
        else if (reading)
        {
            InitFromPoints();
        }
    }

    if (hasAnimBits)
    {
        if (hasGrowCount)
            sync.SyncByte(mGrowCount);
        if (hasGrowType)
            sync.SyncLong(mGrowType);
        if (hasFlashCount)
            sync.SyncShort(mFlashCount);
    }
}

} // namespace Veze
