// CPU clipping of polygons against a clip rectangle (Sutherland-Hodgman, one edge at a time),
// interpolating texture coordinates and colours at each cut; the result is emitted as a
// triangle fan into the vertex batch. The caller has already chosen texture and draw mode.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/graphics/VertexList.h"

namespace Veze
{

// The vertex's x for coord 0, its y for coord 1, 0 otherwise.
float GetCoord(const VERTEX& v, int coord);
// The vertex at fraction t along the edge from -> to.
VERTEX Interpolate(const VERTEX& from, const VERTEX& to, float t);

// Pred(coordinate, boundary) tells whether a point lies outside the boundary.
template <typename Pred> class PointClipper
{
public:
    // Appends to out the closed polygon in, clipped against one boundary.
    void ClipPoints(int coord, float boundary, const VertexList& in, VertexList& out) const
    {
        const int n = in.size();
        if (n < 2)
            return;
        // The closing edge comes first, so the output starts with what it contributes.
        ClipPoint(coord, boundary, in[n - 1], in[0], out);
        for (int i = 0; i + 1 < n; ++i)
            ClipPoint(coord, boundary, in[i], in[i + 1], out);
    }

    void ClipPoint(int coord, float boundary, const VERTEX& from, const VERTEX& to, VertexList& out) const
    {
        const float a = GetCoord(from, coord);
        const float b = GetCoord(to, coord);
        const bool fromInside = !Pred()(a, boundary);
        const bool toInside = !Pred()(b, boundary);
        if (fromInside && toInside)
            out.push_back(to);
        else if (fromInside || toInside)
        {
            out.push_back(Interpolate(from, to, (boundary - a) / (b - a)));
            if (toInside)
                out.push_back(to);
        }
    }
};

struct ClipLess
{
    bool operator()(float v, float boundary) const { return v < boundary; }
};

struct ClipGreaterEqual
{
    bool operator()(float v, float boundary) const { return v >= boundary; }
};

// clipRect must not be null. Not re-entrant: it keeps two working lists across calls.
void DrawPolyClipped(const TRect<int>* clipRect, const VertexList& polygon);

} // namespace Veze
