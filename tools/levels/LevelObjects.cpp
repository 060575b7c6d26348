// Board object builders for the level designer.
#include "tools/levels/LevelObjects.h"

#include "game/board/Ball.h"
#include "game/board/Brick.h"
#include "game/board/Hole.h"
#include "game/board/Line.h"
#include "game/board/Poly.h"

#include <cmath>

namespace Veze::Levels
{

SmartPtr<Ball> MakePeg(float x, float y, float radius)
{
    SmartPtr<Ball> peg(new Ball(true));
    peg->SetRadius(radius);
    peg->SetPos(x, y);
    peg->SetIsZid(true);
    return peg;
}

SmartPtr<Brick> MakeCurvedBrick(float cx, float cy, float r, float angle, float sweep, float width)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mBrickType = BRICK_CURVED;
    brick->mRadius = r;
    brick->mSweepAngle = sweep;
    brick->mWidth = width;
    brick->mAngle = angle;
    brick->mSegments = 3;
    brick->InitFromParams();
    // The outline is built about the brick's own middle, halfway across its width.
    const double a = angle * M_PI / 180;
    const double middle = r + width / 2;
    brick->SetPos(float(cx + middle * std::cos(a)), float(cy - middle * std::sin(a)));
    brick->SetIsZid(true);
    return brick;
}

SmartPtr<Brick> MakeStraightBrick(float x, float y, float length, float angle, float width)
{
    SmartPtr<Brick> brick(new Brick());
    brick->mBrickType = BRICK_STRAIGHT;
    brick->mRadius = length;
    brick->mWidth = width;
    brick->mAngle = angle;
    brick->mSegments = 1;
    brick->InitFromParams();
    brick->SetPos(x, y);
    brick->SetIsZid(true);
    return brick;
}

SmartPtr<Poly> MakePoly(float x, float y, const std::vector<VezeVector2>& points, uint32_t fill,
                        uint32_t outline)
{
    // The outline runs the way a rectangle's does (negative signed area with y down), so that
    // its lines face outwards; it starts from the first point either way (the board fills a
    // polygon as a fan of triangles from its first corner).
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const VezeVector2& a = points[i];
        const VezeVector2& b = points[(i + 1) % points.size()];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    SmartPtr<Poly> poly(new Poly());
    if (area > 0 && !points.empty())
    {
        poly->AddPoint(points.front().x, points.front().y);
        for (auto it = points.rbegin(); it + 1 != points.rend(); ++it)
            poly->AddPoint(it->x, it->y);
    }
    else
        for (const VezeVector2& p : points)
            poly->AddPoint(p.x, p.y);
    poly->mCenterX = 0;
    poly->mCenterY = 0;
    poly->Close();
    poly->ActualSetPos(x, y);
    poly->mSolidColor = fill;
    poly->mOutlineColor = outline;
    return poly;
}

SmartPtr<Poly> MakeRegularPoly(float x, float y, int n, float radius, float angle, uint32_t fill,
                               uint32_t outline)
{
    std::vector<VezeVector2> points;
    for (int i = 0; i < n; ++i)
    {
        const double a = angle + 2 * M_PI * i / n;
        points.emplace_back(float(radius * std::cos(a)), float(radius * std::sin(a)));
    }
    return MakePoly(x, y, points, fill, outline);
}

SmartPtr<Poly> MakeBox(float x, float y, float w, float h, uint32_t fill, uint32_t outline)
{
    SmartPtr<Poly> box(new Poly());
    box->InitFromRect(x - w / 2, y - h / 2, w, h);
    box->ActualSetPos(x, y);
    box->mSolidColor = fill;
    box->mOutlineColor = outline;
    return box;
}

SmartPtr<Hole> MakeHole(float x, float y, int w, int h, int score)
{
    SmartPtr<Hole> hole(new Hole());
    hole->SetSize(w, h);
    hole->SetPos(x, y);
    hole->mScore = score;
    return hole;
}

SmartPtr<Line> MakeLine(float x1, float y1, float x2, float y2)
{
    return SmartPtr<Line>(new Line(x1, y1, x2, y2));
}

Mover* Ride(PhysObj* obj, const VezeVector2& centre, const Path& path)
{
    SmartPtr<Mover> mover(new Mover());
    mover->mType = path.mType;
    mover->mRadius = path.mRadius;
    mover->mRadius2 = path.mRadius2;
    mover->mTime = path.mTime;
    mover->mPhase = path.mPhase;
    mover->mMaxAngle = path.mMaxAngle;
    mover->mCenter = centre;
    mover->mPos = centre;
    mover->CalcPos(obj->mMoveUpdateCnt, 0);
    // Placed before the path is attached: moving a polygon or a hole moves its path along.
    obj->mMover = nullptr;
    obj->SetPos(mover->mPos.x, mover->mPos.y);
    if (obj->mKind == KIND_POLY && mover->mAngle != 0)
        static_cast<Poly*>(obj)->SetRotation(mover->mAngle);
    obj->mMover = mover;
    return mover.get();
}

} // namespace Veze::Levels
