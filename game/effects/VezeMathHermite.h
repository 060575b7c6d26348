// A piecewise cubic Hermite curve: it passes through each point with the slope given there, one
// cubic piece per pair of neighbouring points. Each piece is kept in Newton's divided-difference
// form over the doubled end nodes, built on the first evaluation after the points changed. The
// curved values evaluate their tangent curves with it. Single precision throughout.
#pragma once

#include <vector>

namespace Veze
{

class VezeMathHermite
{
public:
    struct SPoint
    {
        SPoint() = default;
        SPoint(float x, float y, float slope) : mX(x), mY(y), mSlope(slope) {}
        float mX = 0;
        float mY = 0;
        float mSlope = 0;
    };

    struct SPiece
    {
        float mC[4] = {0, 0, 0, 0};
    };

    VezeMathHermite() = default;

    // Marks the pieces stale; the owner calls it after changing mPoints.
    void Rebuild() { mIsBuilt = false; }
    // Rebuilds mPieces from mPoints; false with fewer than two points.
    bool BuildCurve();
    // The piece between P[0] and P[1]. Points sharing one x give a flat piece at the left y.
    static void CreatePiece(const SPoint* p, SPiece* piece);
    // The piece's value at T; P[1] is the piece's end point.
    static float EvaluatePiece(float t, const SPoint* p, const SPiece* piece);
    // The curve at T: the first piece whose end lies beyond T (so T before the first point
    // extrapolates the first piece), the last point's y at and beyond the last point, 0 for a
    // curve of fewer than two points.
    float Evaluate(float t);

    std::vector<SPoint> mPoints;
    std::vector<SPiece> mPieces;
    bool mIsBuilt = false;
};

} // namespace Veze
