// Bricks: the outline from the shape parameters, the corner points, the textured strip and its
// drawing, and the record.
#include "game/board/Brick.h"

#include "framework/data/DataSync.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/board/BoardObjectHost.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

namespace
{

// Turns a few shape numbers into a closed outline, a textured triangle strip and a record.
// InitFromParams computes the points and four corner indices, and those indices tell
// ConfigureBrick where the inner and outer edges run and GetCorners which lines to read. DrawBrick
// builds the strip while its count is 0 and reuses the screen positions between draws when the
// brick has hardly moved. SyncState carries the shape numbers and, after reading, rebuilds the
// outline unless the sync type is 3.
constexpr float kDegToRad = 3.1415927f / 180.0f;

// The comma operator gives the constant a value, so the registration runs as part of static
// initialisation.
const bool gBrickRegistered =
    (PhysObj::RegisterClass(CLASS_BRICK, [] { return static_cast<PhysObj*>(new Brick()); }), true);

// The y part is negated: radius 100 at 90 degrees gives (0, -100).
VezeVector2 PolarPoint(float r, float angle)
{
    return VezeVector2(r * std::cos(angle), -r * std::sin(angle));
}

// Removes the small error that sine and cosine leave, so that an edge meant to be vertical or
// horizontal is exactly so. At most one coordinate of e1 changes, and e0 stays.
void SnapEnds(const VezeVector2& e0, VezeVector2& e1)
{
    if (std::fabs(e0.x - e1.x) < 0.01f)
        e1.x = e0.x;
    else if (std::fabs(e0.y - e1.y) < 0.01f)
        e1.y = e0.y;
}

} // namespace

Brick::Brick()
{
    (void)gBrickRegistered;
}

Brick::~Brick() = default;

int Brick::GetClass() const
{
    return CLASS_BRICK;
}

bool Brick::EditGetSetValHook(const std::string&, bool)
{
    return false;
}

void Brick::EditReloadImage() {}

void Brick::ZidChangedHook(bool) {}

void Brick::DrawShadow(Graphics*) {}

// A brick without zid info is drawn as a plain polygon.
void Brick::Draw(Graphics* g)
{
    if (mZidInfo != nullptr)
        mZidInfo->DrawBrick(this, g, false);
    else
        Poly::Draw(g);
}

// Lays out the inner edge from the end angle a1 back to a0, then the outer edge from a0 to a1, and
// closes the loop. Corners 0 and 1 are the inner and outer points at a0, 2 and 3 those at a1. With
// both edges curved and 3 segments there are 11 points: inner 0 to 4, outer 5 to 9 and the closing
// point 10, so the corner indices are 4, 5, 0 and 9.
void Brick::InitFromParams()
{
    const int t = mBrickType;
    const bool innerCurved = t != BRICK_FLAT_INNER && t != BRICK_PARALLEL_INNER && t != BRICK_STRAIGHT;
    const bool outerCurved = t != BRICK_FLAT_OUTER && t != BRICK_PARALLEL_OUTER && t != BRICK_STRAIGHT;
    if (t == BRICK_STRAIGHT && mRadius > 600.0f)
        mRadius = 600.0f;
    // Segment counts come from records: more than the strip holds would overrun it.
    mSegments = std::min(mSegments, kMaxSegments);
    const int n = std::max(mSegments, 0);
    // Four corners and the closing point make 5; a curved edge adds its n points in between. The
    // fill below relies on this count matching the same two flags.
    mPoints.assign(5 + (innerCurved ? n : 0) + (outerCurved ? n : 0), VezeVector2(0, 0));

    const float a = mAngle * kDegToRad;
    const float a0 = (mAngle - mSweepAngle / 2) * kDegToRad;
    const float a1 = (mAngle + mSweepAngle / 2) * kDegToRad;
    const float rin = mRadius;
    const float rout = mRadius + mWidth;
    const VezeVector2 dir(std::cos(a), -std::sin(a));
    int i = 0;
    VezeVector2 mi;
    VezeVector2 innerE0;
    VezeVector2 innerE1;

    if (innerCurved)
    {
        mCornerIdx[2] = i;
        mPoints[i++] = PolarPoint(rin, a1);
        for (int k = 0; k < n; ++k)
        {
            // Divides the arc evenly without touching its ends: one segment point lies at 0.5,
            // three lie at 0.25, 0.5 and 0.75.
            const float f = static_cast<float>(k + 1) / static_cast<float>(n + 1);
            mPoints[i++] = PolarPoint(rin, f * a0 + (1 - f) * a1);
        }
        mCornerIdx[0] = i;
        mPoints[i++] = PolarPoint(rin, a0);
        // The middle of the arc's n + 2 points. For n = 3 both indices are 2, the middle point
        // itself; for n = 2 they are 1 and 2, and the average is taken.
        mi = (mPoints[(n + 1) / 2] + mPoints[(n + 2) / 2]) / 2;
    }
    else
    {
        if (t == BRICK_STRAIGHT)
        {
            // A straight brick uses mRadius as the length of its inner edge, since the ends lie
            // half of it to either side of k. The distance of k from the origin drops out when the
            // points are centred.
            const VezeVector2 k = PolarPoint(mRadius, a);
            const VezeVector2 h(mRadius * std::sin(a) / 2, mRadius * std::cos(a) / 2);
            innerE0 = k + h;
            innerE1 = k - h;
        }
        else if (t == BRICK_PARALLEL_INNER)
        {
            // Shifts the outer arc's ends back along the middle direction, which makes the two
            // sides parallel instead of radial.
            innerE0 = PolarPoint(rout, a0) - dir * mWidth;
            innerE1 = PolarPoint(rout, a1) - dir * mWidth;
        }
        else
        {
            innerE0 = PolarPoint(rin, a0);
            innerE1 = PolarPoint(rin, a1);
        }
        // Must come before the outer edge is built, because a straight brick derives its outer
        // ends from these.
        SnapEnds(innerE0, innerE1);
        mCornerIdx[2] = i;
        mPoints[i++] = innerE1;
        mCornerIdx[0] = i;
        mPoints[i++] = innerE0;
        mi = (innerE0 + innerE1) / 2;
    }

    const int s = i;
    VezeVector2 mo;
    if (outerCurved)
    {
        mCornerIdx[1] = i;
        mPoints[i++] = PolarPoint(rout, a0);
        for (int k = 0; k < n; ++k)
        {
            const float f = static_cast<float>(k + 1) / static_cast<float>(n + 1);
            mPoints[i++] = PolarPoint(rout, (1 - f) * a0 + f * a1);
        }
        mCornerIdx[3] = i;
        mPoints[i++] = PolarPoint(rout, a1);
        mo = (mPoints[s + (n + 1) / 2] + mPoints[s + (n + 2) / 2]) / 2;
    }
    else
    {
        VezeVector2 e0;
        VezeVector2 e1;
        if (t == BRICK_STRAIGHT)
        {
            // The skews, in degrees, tilt the two sides on their own; at 0 a side stands square to
            // the inner edge.
            e0 = innerE0 + PolarPoint(mWidth, a + mEndSkew0 * kDegToRad);
            e1 = innerE1 + PolarPoint(mWidth, a + mEndSkew1 * kDegToRad);
        }
        else if (t == BRICK_PARALLEL_OUTER)
        {
            e0 = PolarPoint(rin, a0) + dir * mWidth;
            e1 = PolarPoint(rin, a1) + dir * mWidth;
        }
        else
        {
            e0 = PolarPoint(rout, a0);
            e1 = PolarPoint(rout, a1);
        }
        SnapEnds(e0, e1);
        mCornerIdx[1] = i;
        mPoints[i++] = e0;
        mCornerIdx[3] = i;
        mPoints[i++] = e1;
        mo = (e0 + e1) / 2;
    }
    mPoints[i] = mPoints[0];

    // Moves the origin from the arc's centre to the midpoint between the two edges, shifted by the
    // pivot offset.
    const VezeVector2 c = (mi + mo) / 2 + VezeVector2(mPivotOffsetX, mPivotOffsetY);
    for (VezeVector2& p : mPoints)
        p = p - c;
    InitFromPoints();
}

// Fills corners in the order of mCornerIdx, from the start points of the lines. On false, entries
// before the failing one have already been written.
bool Brick::GetCorners(VezeVector2* corners)
{
    EnsureLines();
    for (int k = 0; k < 4; ++k)
    {
        const int index = mCornerIdx[k];
        if (index < 0 || index >= static_cast<int>(mLines.size()))
            return false;
        corners[k] = VezeVector2(mLines[index]->mX1, mLines[index]->mY1);
    }
    return true;
}

// Valid indices are 0 to 7, and both picture sets rely on consecutive resource ids.
Image* Brick::GetBrickImage(int index) const
{
    if (mZidInfo == nullptr || index < 0 || index > 7)
        return nullptr;
    return GetImageById((ZidInfo::mColorblind ? IMAGE_BRICKCB0_ID : IMAGE_BRICK0_ID) + index);
}

// Builds the strip in the brick's own coordinates by walking both edges from the a0 end to the a1
// end, adding an inner and an outer point per step. Without a usable image it returns early, so a
// strip count of 0 stays 0 and the next draw tries again.
void Brick::ConfigureBrick(int index)
{
    Image* image = GetBrickImage(index);
    if (image == nullptr || image->GetWidth() < 1 || image->GetHeight() < 1)
        return;
    const float w = static_cast<float>(image->GetWidth());
    const float h = static_cast<float>(image->GetHeight());
    // Keeps the texture coordinates one texel inside the picture: a width of 64 gives 1/64 to
    // 63/64.
    const float uLo = 1 / w;
    const float uHi = (w - 1) / w;
    float vIn = 1 / h;
    float vOut = (h - 1) / h;
    if (mFlipTexture)
        std::swap(vIn, vOut);

    // Point count and walking direction of each edge. The inner edge is stored from a1 to a0, so
    // its direction is usually -1 while the outer one is 1.
    const int ci = std::abs(mCornerIdx[2] - mCornerIdx[0]) + 1;
    const int di = mCornerIdx[2] > mCornerIdx[0] ? 1 : -1;
    const int co = std::abs(mCornerIdx[3] - mCornerIdx[1]) + 1;
    const int dO = mCornerIdx[3] > mCornerIdx[1] ? 1 : -1;
    const int steps = std::max(ci, co);
    const int points = static_cast<int>(mPoints.size());
    mStripCount = 0;
    // The segment count is clamped when the outline is built; a strip that still would not fit
    // (or corners outside the points) is not built.
    if (2 * steps > kMaxStrip)
        return;
    for (int k = 0; k < steps; ++k)
    {
        int ji = mCornerIdx[0] + k * di;
        int jo = mCornerIdx[1] + k * dO;
        // The shorter edge repeats points to keep pace with the longer one. A flat inner edge of 2
        // points against 5 outer ones uses offsets 0, 0, 0, 1, 1.
        if (ci > co)
            jo = mCornerIdx[1] + dO * (k * co / steps);
        else if (ci < co)
            ji = mCornerIdx[0] + di * (k * ci / steps);
        if (ji < 0 || ji >= points || jo < 0 || jo >= points)
        {
            mStripCount = 0;
            return;
        }
        // The share of the way along the point's own edge, so repeated points also repeat their
        // texture position. An edge of one point would divide by zero and takes 0.
        const float ti =
            ci > 1 ? static_cast<float>(std::abs(ji - mCornerIdx[0])) / static_cast<float>(ci - 1) : 0;
        const float to =
            co > 1 ? static_cast<float>(std::abs(jo - mCornerIdx[1])) / static_cast<float>(co - 1) : 0;
        mLocalStrip[mStripCount++] = TriVertex(mPoints[ji].x, mPoints[ji].y, ti * uHi + (1 - ti) * uLo, vIn);
        mLocalStrip[mStripCount++] = TriVertex(mPoints[jo].x, mPoints[jo].y, to * uHi + (1 - to) * uLo, vOut);
    }

    VezeVector2 lo(32767, 32767);
    VezeVector2 hi(-32767, -32767);
    for (int j = 0; j < mStripCount; ++j)
    {
        lo.x = std::min(lo.x, mLocalStrip[j].x);
        lo.y = std::min(lo.y, mLocalStrip[j].y);
        hi.x = std::max(hi.x, mLocalStrip[j].x);
        hi.y = std::max(hi.y, mLocalStrip[j].y);
    }
    mImageDX = (lo.x + hi.x) / 2;
    mImageDY = (lo.y + hi.y) / 2;
    // Left and top are moved out by 1 and the sizes grow by 1: an extent from -10 to 10 is kept as
    // -11 with width 21.
    mStripRect[0] = lo.x - 1;
    mStripRect[1] = lo.y - 1;
    mStripRect[2] = hi.x - (lo.x - 1);
    mStripRect[3] = hi.y - (lo.y - 1);
}

void Brick::DrawBrick(Graphics* g, int index)
{
    BoardObjectHost* board = GetBoard();
    const bool magnified =
        board != nullptr && board->GetMagnification() > 0 && board->IsMagnificationEnabled();
    if (mStripCount == 0)
    {
        ConfigureBrick(index);
        for (int j = 0; j < mStripCount; ++j)
        {
            mScreenStrip[j].u = mLocalStrip[j].u;
            mScreenStrip[j].v = mLocalStrip[j].v;
        }
    }
    // The half size and base must match the corner subtraction below; base plus pivot gives back
    // the brick's centre.
    const VezeVector2 half((mStripRect[2] + 3) / 2, (mStripRect[3] + 3) / 2);
    const VezeVector2 base = VezeVector2(mCenterX, mCenterY) + VezeVector2(mImageDX, mImageDY) - half;
    Image* image = GetBrickImage(index);
    const bool linear = g->GetLinearBlend();
    g->SetLinearBlend(true);

    // Screen positions are reused while the brick is unrotated, unmagnified and within one unit of
    // where they were last computed. Slow drift therefore adds up until it reaches a unit. A
    // stopped rotation forces one more computation, or the brick would stay drawn at its last
    // angle.
    const bool keep = !magnified && !mLastDrawMagnified && std::fabs(base.x - mLastDrawX) < 1 &&
                      std::fabs(base.y - mLastDrawY) < 1 && mDrawRotation == 0 && !mRotationStopped;
    if (!keep)
    {
        mRotationStopped = false;
        const float r = mDrawRotation;
        const VezeVector2 corner(mStripRect[0], mStripRect[1]);
        if (r != 0)
            mLastDrawAngle = r;
        const VezeVector2 pivot = half - VezeVector2(mImageDX, mImageDY);
        const float c = std::cos(r);
        const float s = std::sin(r);
        for (int j = 0; j < mStripCount; ++j)
        {
            const VezeVector2 local(mLocalStrip[j].x, mLocalStrip[j].y);
            VezeVector2 screen;
            if (r != 0)
            {
                // Turns about the brick's centre in the same sense as PolarPoint: a quarter turn
                // takes (1, 0) to (0, -1).
                const VezeVector2 e = (local - corner) - pivot;
                screen = base + pivot + VezeVector2(e.x * c + e.y * s, e.y * c - e.x * s);
            }
            else
            {
                screen = local - corner + base;
            }
            mScreenStrip[j].x = BoardToScreen(screen.x);
            mScreenStrip[j].y = BoardToScreen(screen.y);
        }
        mLastDrawX = base.x;
        mLastDrawY = base.y;
    }
    mLastDrawMagnified = magnified;

    if (image != nullptr)
    {
        if (!magnified)
        {
            // Each run of three neighbouring vertices is a triangle, so 10 vertices give 8.
            for (int j = 0; j + 2 < mStripCount; ++j)
                g->DrawTriangleTex(image, mScreenStrip[j], mScreenStrip[j + 1], mScreenStrip[j + 2]);
        }
        else
        {
            // The translation is added to the vertices by hand, before the top matrix is applied,
            // so it is set to zero for the draw calls and restored afterwards.
            const float savedX = g->mTransX;
            const float savedY = g->mTransY;
            g->mTransX = 0;
            g->mTransY = 0;
            const std::vector<VezeMatrix3>& stack = Graphics::GetTransformStack();
            for (int j = 0; j + 2 < mStripCount; ++j)
            {
                TriVertex v[3] = {mScreenStrip[j], mScreenStrip[j + 1], mScreenStrip[j + 2]};
                for (TriVertex& vertex : v)
                {
                    VezeVector2 p(vertex.x + savedX, vertex.y + savedY);
                    if (!stack.empty())
                        p = stack.back() * p;
                    vertex.x = p.x;
                    vertex.y = p.y;
                }
                g->DrawTriangleTex(image, v[0], v[1], v[2]);
            }
            g->mTransX = savedX;
            g->mTransY = savedY;
        }
    }
    g->SetLinearBlend(linear);
}

// Presence bits come first, then the fields they announce, and this order is the record's format.
// When reading, the flags computed here are replaced by the stored bits, and the values reset
// above stand for fields the record leaves out.
void Brick::SyncState(DataSync& sync)
{
    SyncCommon(sync, mSyncType == 3);
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
    {
        mBrickType = BRICK_CURVED;
        // The writer leaves out a count of 2, so such a brick reads back with one segment.
        mSegments = 1;
        mWidth = 20.0f;
        mPivotOffsetX = 0;
        mPivotOffsetY = 0;
    }
    bool hasType = mBrickType != 0;
    bool hasSegments = mSegments != 2 && mBrickType != BRICK_STRAIGHT;
    bool hasSweep = mBrickType != BRICK_STRAIGHT;
    bool hasSkew0 = mEndSkew0 != 0;
    bool hasSkew1 = mEndSkew1 != 0;
    bool hasWidth = mWidth != 20.0f;
    sync.SyncBoolBit(mAnchor0);
    sync.SyncBoolBit(mAnchor1);
    sync.SyncBoolBit(hasType);
    sync.SyncBoolBit(hasSegments);
    sync.SyncBoolBit(hasSweep);
    sync.SyncBoolBit(hasSkew0);
    sync.SyncBoolBit(hasSkew1);
    sync.SyncBoolBit(hasWidth);
    sync.EndBit();
    bool hasPivotX = mPivotOffsetX != 0;
    bool hasPivotY = mPivotOffsetY != 0;
    sync.SyncBoolBit(hasPivotX);
    sync.SyncBoolBit(hasPivotY);
    sync.SyncBoolBit(mFlipTexture);
    sync.EndBit();

    if (hasPivotX)
        sync.SyncFloat(mPivotOffsetX);
    if (hasPivotY)
        sync.SyncFloat(mPivotOffsetY);
    if (hasType)
        sync.SyncByte(mBrickType);
    if (hasSegments)
        sync.SyncByte(mSegments);
    if (hasSkew0)
        sync.SyncFloat(mEndSkew0);
    if (hasSkew1)
    {
        // The second skew is stored twice; a reader keeps the second copy.
        sync.SyncFloat(mEndSkew1);
        sync.SyncFloat(mEndSkew1);
    }
    if (hasSweep)
        sync.SyncFloat(mSweepAngle);
    if (hasWidth)
        sync.SyncFloat(mWidth);
    sync.SyncFloat(mRadius);
    sync.SyncFloat(mAngle);
    for (int& corner : mCornerIdx)
        sync.SyncByte(corner);

    if (reading)
    {
        // Sync type 3 skips InitFromParams and its clamp, so the limit is applied here as well.
        // The corner indices read from the record then stay in use; otherwise the rebuild replaces
        // them.
        mSegments = std::min(mSegments, kMaxSegments);
        if (mSyncType != 3)
            InitFromParams();
    }
}

} // namespace Veze
