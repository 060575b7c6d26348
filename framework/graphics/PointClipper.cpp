// Clipping a polygon in four stages and emitting it as a fan of triangles.
#include "framework/graphics/PointClipper.h"

#include "framework/graphics/GLConstants.h"
#include "framework/graphics/PremultiplyColor.h"
#include "framework/graphics/VertexBatch.h"

#include <algorithm>
#include <utility>

namespace Veze
{

float GetCoord(const VERTEX& v, int coord)
{
    return coord == 0 ? v.x : coord == 1 ? v.y : 0.0f;
}

VERTEX Interpolate(const VERTEX& from, const VERTEX& to, float t)
{
    VERTEX r = from;
    r.x = from.x + t * (to.x - from.x);
    r.y = from.y + t * (to.y - from.y);
    r.u = from.u + t * (to.u - from.u);
    r.v = from.v + t * (to.v - from.v);
    if (from.color != to.color)
    {
        unsigned packed = 0;
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            const int a = int((from.color >> shift) & 0xFF);
            const int b = int((to.color >> shift) & 0xFF);
            const int c = static_cast<int>(float(a) + t * float(b - a));
            packed |= (unsigned(c) & 0xFF) << shift;
        }
        r.color = packed;
    }
    return r;
}

void DrawPolyClipped(const TRect<int>* clipRect, const VertexList& polygon)
{
    // Kept for the program's life so that clipping allocates nothing in the usual case.
    static VertexList listA;
    static VertexList listB;
    VertexList* in = &listA;
    VertexList* out = &listB;
    in->clear();
    out->clear();
    *in = polygon;
    const float left = float(clipRect->mX);
    const float top = float(clipRect->mY);
    const float right = float(clipRect->mX + clipRect->mWidth);
    const float bottom = float(clipRect->mY + clipRect->mHeight);

    const auto stage = [&](auto clipper, int coord, float boundary)
    {
        clipper.ClipPoints(coord, boundary, *in, *out);
        std::swap(in, out);
        out->clear();
    };
    // Points on the left or top edge stay; points on the right or bottom edge are cut.
    stage(PointClipper<ClipLess>(), 0, left);
    stage(PointClipper<ClipLess>(), 1, top);
    stage(PointClipper<ClipGreaterEqual>(), 0, right);
    stage(PointClipper<ClipGreaterEqual>(), 1, bottom);

    VertexList& result = *in;
    const int n = result.size();
    if (n <= 2)
        return;
    for (int i = 0; i < n; ++i)
        result[i].color = PremultiplyColor(result[i].color);
    // A fan longer than the batch holds is emitted in runs that fit, so the batch never overflows.
    const int maxTriangles = kMaxBatchVertices / 3;
    for (int first = 1; first + 1 < n; first += maxTriangles)
    {
        const int last = std::min(first + maxTriangles, n - 1);
        BeginPrimitive((last - first) * 3, GL_TRIANGLES);
        for (int i = first; i < last; ++i)
        {
            for (const int k : {0, i, i + 1})
            {
                const VERTEX& v = result[k];
                AddVertex(v.x, v.y, v.color, v.u, v.v);
            }
        }
    }
}

} // namespace Veze
