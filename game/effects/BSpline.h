// An interpolating cubic spline in parametric form: x and y are each fitted as a cubic spline
// over the point index (u = k is point k), with zero slope at both ends. The curved values sample
// it to fill their lookup tables. Single precision.
#pragma once

#include <vector>

namespace Veze
{

class BSpline
{
public:
    BSpline() = default;

    void AddPoint(float x, float y);
    // Fits both coordinates; with LINEAR, straight segments instead of cubics.
    void CalculateSpline(bool linear);
    // The coordinate at parameter U, held at the first point before 0 and at the last point from
    // the last index on.
    float GetXPoint(float u) { return GetCoordinate(u, mXs, mXCoeffs); }
    float GetYPoint(float u) { return GetCoordinate(u, mYs, mYCoeffs); }

    void CalcArcLengths();
    // Four coefficients (a, b, c, d) per segment of a s^3 + b s^2 + c s + d, s from 0 to 1.
    void CalculateSplinePrv(std::vector<float>& values, std::vector<float>& coeffs);
    void CalculateSplinePrvLinear(std::vector<float>& values, std::vector<float>& coeffs);
    float GetPoint(float u, std::vector<float>& coeffs);

    std::vector<float> mXs;
    std::vector<float> mYs;
    std::vector<float> mArcLengths;
    std::vector<float> mXCoeffs;
    std::vector<float> mYCoeffs;

private:
    // A spline of one point is that point; of none, 0.
    float GetCoordinate(float u, std::vector<float>& values, std::vector<float>& coeffs);
};

} // namespace Veze
