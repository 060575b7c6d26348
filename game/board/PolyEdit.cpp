// Level-editor hooks of the polygon: outlines and handles, picking, dragging the centre, a
// corner or an edge of a rectangle, or one point of an outline, and mirroring.
#include "framework/graphics/Graphics.h"
#include "framework/util/MathUtil.h"
#include "game/board/Poly.h"

#include <algorithm>
#include <cmath>

namespace Veze
{

// Lets the level editor show, pick and reshape a polygon. EditGetDragMode turns a press into a
// number in mEditDragMode, and EditDoPointDrag reads that number on each move, so the first must
// run before the second. The number is 0 for nothing, -1 for the centre, 1 to 8 for the handles of
// an unrotated rectangle, or the one-based index of a point in any other outline. Edits change
// mPoints, which are relative to the centre and unrotated, or rebuild the rectangle; the lines
// follow from those.
void DrawHalfLineOutline(Graphics* g, float x1, float y1, float x2, float y2)
{
    const VezeVector2 u = VezeVector2(x2 - x1, y2 - y1).Normalize() * 3;
    // A quarter turn of the direction, subtracted below: the segment (0,0) to (10,0) gives (0,-3),
    // so the line is drawn from (0,3) to (10,3).
    const VezeVector2 o(u.y, -u.x);
    g->DrawLine(static_cast<int>(x1 - o.x), static_cast<int>(y1 - o.y), static_cast<int>(x2 - o.x),
                static_cast<int>(y2 - o.y));
}

void Poly::EditDrawOutline(Graphics* g)
{
    EnsureLines();
    TRect<int> rect;
    if (GetStandardRect(rect))
    {
        rect.Inflate(3, 3);
        g->DrawRect(rect);
        return;
    }
    for (const SmartPtr<Line>& line : mLines)
        DrawHalfLineOutline(g, line->mX1, line->mY1, line->mX2, line->mY2);
}

void Poly::EditDrawPoints(Graphics* g)
{
    EnsureLines();
    const VezeVector2 b((mMinX + mMaxX) / 2, (mMinY + mMaxY) / 2);
    const VezeVector2 c(mCenterX, mCenterY);
    const bool far = std::fabs(c.x - b.x) > 10 || std::fabs(c.y - b.y) > 10;
    // A centre lying well away from the shape gets a dotted trail to the middle of the box, to
    // show which polygon it belongs to.
    if (far && !PointInside(c.x, c.y))
    {
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
        {
            // With the centre at x 0 and the box middle at x 100, the dots fall at 10, 30, 50, 70
            // and 90.
            const VezeVector2 p = b * t + c * (1 - t);
            g->FillRect(static_cast<int>(p.x), static_cast<int>(p.y), 1, 1);
        }
        g->FillRect(static_cast<int>(b.x), static_cast<int>(b.y), 1, 1);
    }
    g->FillRect(static_cast<int>(c.x) - 1, static_cast<int>(c.y) - 1, 3, 3);
    for (const SmartPtr<Line>& line : mLines)
        g->FillRect(static_cast<int>(line->mX1) - 1, static_cast<int>(line->mY1) - 1, 3, 3);
}

void Poly::EditGetDragMode(float x, float y)
{
    TRect<double> r;
    if (GetStandardRectF(r))
    {
        const double x0 = r.mX, y0 = r.mY, x1 = r.mX + r.mWidth, y1 = r.mY + r.mHeight;
        const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
        // Index 0 is the centre; 1 to 8 run row by row from the lowest x and y, and
        // EditDoPointDrag's switch relies on this order.
        const double hx[9] = {mCenterX, x0, xm, x1, x0, x1, x0, xm, x1};
        const double hy[9] = {mCenterY, y0, y0, y0, ym, ym, y1, y1, y1};
        int choice = -1;
        double best = 1e30;
        for (int i = 0; i < 9; ++i)
        {
            const double d = (hx[i] - x) * (hx[i] - x) + (hy[i] - y) * (hy[i] - y);
            const bool edgeMiddle = i == 2 || i == 4 || i == 5 || i == 7;
            // Distances are squared, so 100 means 10 units. Edge middles have no limit: on a
            // rectangle from 0 to 100 both ways, a press at (30,2) is too far from the corner
            // (904) but takes the middle of the first edge (404), mode 2.
            if (d < best && (d <= 100 || edgeMiddle))
            {
                best = d;
                choice = i;
            }
        }
        if (choice < 0)
            mEditDragMode = 0;
        else if (choice == 0)
            mEditDragMode = mNormalDir == -1 ? 0 : -1;
        else
            mEditDragMode = choice;
        return;
    }

    EnsureLines();
    auto dist = [x, y](float px, float py) { return (px - x) * (px - x) + (py - y) * (py - y); };
    // The centre is the starting candidate, so a point must be strictly nearer to win.
    int candidate = -1;
    float best = dist(mCenterX, mCenterY);
    for (size_t i = 0; i < mLines.size(); ++i)
    {
        const float d = dist(mLines[i]->mX1, mLines[i]->mY1);
        if (d < best)
        {
            best = d;
            // Line i starts at point i, so the stored mode is that index plus one.
            candidate = static_cast<int>(i) + 1;
        }
    }
    if (!mClosed && !mLines.empty())
    {
        // An open outline has a final point that starts no line, so it is tested separately.
        const float d = dist(mLines.back()->mX2, mLines.back()->mY2);
        if (d < best)
        {
            best = d;
            candidate = static_cast<int>(mPoints.size());
        }
    }
    mEditDragMode = best > 100 ? 0 : candidate;
}

void Poly::EditDoPointDrag(float x, float y)
{
    if (mEditDragMode == 0)
        return;
    if (mEditDragMode == -1)
    {
        MoveCenterTo(x, y);
        return;
    }
    TRect<double> r;
    if (GetStandardRectF(r))
    {
        float x0 = static_cast<float>(r.mX), y0 = static_cast<float>(r.mY);
        float x1 = static_cast<float>(r.mX + r.mWidth), y1 = static_cast<float>(r.mY + r.mHeight);
        switch (mEditDragMode)
        {
        case 1:
            x0 = x;
            y0 = y;
            break;
        case 2:
            y0 = y;
            break;
        case 3:
            x1 = x;
            y0 = y;
            break;
        case 4:
            x0 = x;
            break;
        case 5:
            x1 = x;
            break;
        case 6:
            x0 = x;
            y1 = y;
            break;
        case 7:
            y1 = y;
            break;
        case 8:
            x1 = x;
            y1 = y;
            break;
        default:
            return;
        }
        // Dragging an edge past the opposite one swaps them: the low edge of 0 to 100 pulled to
        // 120 gives 100 to 120.
        if (x1 < x0)
            std::swap(x0, x1);
        if (y1 < y0)
            std::swap(y0, y1);
        // The added 1 matches the size convention of InitFromRect; without it the rectangle would
        // shrink by one unit on every move.
        InitFromRect(x0, y0, std::max(x1 - x0 + 1, 1.0f), std::max(y1 - y0 + 1, 1.0f));
        return;
    }
    if (mEditDragMode < 1 || mEditDragMode > static_cast<int>(mPoints.size()))
        return;
    // The points are stored unrotated, so the mouse position is turned back about the centre
    // first.
    if (mRotation != 0)
        RotateXY(x, y, mCenterX, mCenterY, -mRotation);
    // Must be tested before the write below, since moving the first point would make it differ
    // from its copy at the end.
    const bool closed = mPoints.size() > 1 && mPoints.back() == mPoints.front();
    mPoints[mEditDragMode - 1] = VezeVector2(x - mCenterX, y - mCenterY);
    if (mEditDragMode == 1 && closed)
        mPoints.back() = mPoints.front();
    InitFromPoints();
}

void Poly::EditFinishDrag() {}

bool Poly::EditContains(float x, float y, bool generous)
{
    EnsureLines();
    const float tolerance = generous ? 20.0f : 5.0f;
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    TRect<int> r;
    // Such a rectangle is picked only near its first corner, so a press inside it or on its other
    // edges returns false unless GENEROUS is set.
    if (mNormalDir == -1 && !generous && GetStandardRect(r))
        return TRect<int>(r.mX - 5, r.mY - 5, 10, 10).Contains(ix, iy);
    if (TRect<int>(static_cast<int>(mCenterX - 5), static_cast<int>(mCenterY - 5), 10, 10).Contains(ix, iy))
        return true;
    // A quick rejection by the box, widened by the tolerance so that near misses of an edge still
    // reach the line test.
    if (x < mMinX - tolerance || x > mMaxX + tolerance || y < mMinY - tolerance || y > mMaxY + tolerance)
        return false;
    for (const SmartPtr<Line>& line : mLines)
        if (line->GetDistanceFromPoint(x, y) < tolerance)
            return true;
    return mClosed && PointInside(x, y);
}

bool Poly::EditIntersects(const TRect<int>& rect)
{
    EnsureLines();
    TRect<int> r;
    if (mNormalDir == -1 && GetStandardRect(r))
        return TRect<int>(r.mX - 5, r.mY - 5, 10, 10).Intersects(rect);
    const TRect<int> box(static_cast<int>(mMinX), static_cast<int>(mMinY), static_cast<int>(mMaxX - mMinX),
                         static_cast<int>(mMaxY - mMinY));
    if (!box.Intersects(rect))
        return false;
    // Only the lines count: a selection rectangle wholly inside a large polygon and touching no
    // line does not select it.
    for (const SmartPtr<Line>& line : mLines)
        if (line->IsPartlyInsideRect(rect))
            return true;
    return false;
}

void Poly::EditReflect(float x, float y, bool horizontal, bool mirrorShape)
{
    PhysObj::EditReflect(x, y, horizontal, mirrorShape);
    if (!mirrorShape)
        return;
    for (VezeVector2& p : mPoints)
    {
        if (horizontal)
            p.x = -p.x;
        else
            p.y = -p.y;
    }
    // Negating one axis reverses the direction in which the outline runs; reversing the points
    // restores it, so the normals keep facing the same side of the shape.
    std::reverse(mPoints.begin(), mPoints.end());
    InitFromPoints();
}

} // namespace Veze
