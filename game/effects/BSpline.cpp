// The spline fit: one system of equations per coordinate, solved densely, and its evaluation.
#include "game/effects/BSpline.h"

#include "game/effects/EquationSystem.h"

#include <cmath>
#include <cstddef>

namespace Veze
{

// A new point has no effect on the fitted curve until CalculateSpline runs again.
void BSpline::AddPoint(float x, float y)
{
    mXs.push_back(x);
    mYs.push_back(y);
}

// Both coordinates are fitted over the same parameter, which grows by 1 from each point to the
// next, so 1.5 is halfway through the second segment's parameter range.
void BSpline::CalculateSpline(bool linear)
{
    CalcArcLengths();
    if (linear)
    {
        CalculateSplinePrvLinear(mXs, mXCoeffs);
        CalculateSplinePrvLinear(mYs, mYCoeffs);
    }
    else
    {
        CalculateSplinePrv(mXs, mXCoeffs);
        CalculateSplinePrv(mYs, mYCoeffs);
    }
    CalcArcLengths();
}

// These are the straight distances between neighbouring points, not lengths along the curve; a
// step of (3, 4) gives 5. The loop condition avoids subtracting from an unsigned size of 0.
void BSpline::CalcArcLengths()
{
    mArcLengths.clear();
    for (size_t k = 0; k + 1 < mXs.size(); ++k)
    {
        const float dx = mXs[k + 1] - mXs[k];
        const float dy = mYs[k + 1] - mYs[k];
        mArcLengths.push_back(std::sqrt(dx * dx + dy * dy));
    }
}

void BSpline::CalculateSplinePrv(std::vector<float>& values, std::vector<float>& coeffs)
{
    const int n = static_cast<int>(values.size());
    if (n < 2)
        return;
    const int m = n - 1;
    // The equations must come to 4m as well: one for the start, three per segment and one more at
    // each of the m - 1 inner points.
    EquationSystem system(4 * m);
    // Unknowns per segment k: a at 4k, b at 4k + 1, c at 4k + 2, d at 4k + 3.
    system.SetCoefficient(2, 1); // zero slope at the start
    system.NextEquation();
    for (int k = 0; k < m; ++k)
    {
        const int a = 4 * k;
        const float v0 = values[static_cast<size_t>(k)];
        const float v1 = values[static_cast<size_t>(k + 1)];
        // At the segment's start, parameter 0, only d remains, so d is the start value.
        system.SetCoefficient(a + 3, 1);
        system.SetConstantTerm(v0);
        system.NextEquation();
        // At parameter 1 the cubic is a + b + c + d; with d equal to v0, the other three add up to
        // v1 - v0.
        system.SetCoefficient(a, 1);
        system.SetCoefficient(a + 1, 1);
        system.SetCoefficient(a + 2, 1);
        system.SetConstantTerm(v1 - v0);
        system.NextEquation();
        // Slope continuous into the next segment, zero at the end.
        system.SetCoefficient(a, 3);
        system.SetCoefficient(a + 1, 2);
        system.SetCoefficient(a + 2, 1);
        // Index a + 6 is c of the next segment, its slope at parameter 0.
        if (k + 1 < m)
            system.SetCoefficient(a + 6, -1);
        system.NextEquation();
        if (k + 1 < m)
        {
            // Second derivative continuous.
            system.SetCoefficient(a, 6);
            system.SetCoefficient(a + 1, 2);
            // Index a + 5 is b of the next segment, whose second derivative at its start is 2b.
            system.SetCoefficient(a + 5, -2);
            system.NextEquation();
        }
    }
    system.Solve();
    coeffs = system.mResult;
}

// Uses the cubic layout with a and b at 0, so GetPoint evaluates both kinds. Values 10 and 14 give
// 0, 0, 4, 10, and the middle comes to 12.
void BSpline::CalculateSplinePrvLinear(std::vector<float>& values, std::vector<float>& coeffs)
{
    const size_t n = values.size();
    if (n < 2)
        return;
    coeffs.clear();
    for (size_t k = 0; k + 1 < n; ++k)
    {
        coeffs.push_back(0);
        coeffs.push_back(0);
        coeffs.push_back(values[k + 1] - values[k]);
        coeffs.push_back(values[k]);
    }
}

float BSpline::GetPoint(float u, std::vector<float>& coeffs)
{
    const int n = static_cast<int>(mXs.size());
    // Compared before the cast so that a NaN or huge parameter stays in range.
    int i = 0;
    if (!(u >= 0))
    {
        u = 0;
    }
    else if (u >= static_cast<float>(n - 1))
    {
        // The last point is the end of the last segment, not the start of a new one: with four
        // points, 3 gives segment 2 at parameter 1.
        i = n - 2;
        u = static_cast<float>(n - 1);
    }
    else
    {
        i = static_cast<int>(std::floor(u));
    }
    // Catches fewer than two points, a fit not yet made, and segments added since the last fit.
    if (i < 0 || coeffs.size() < static_cast<size_t>(4 * (i + 1)))
        return 0;
    const float s = u - static_cast<float>(i);
    const float* c = &coeffs[static_cast<size_t>(4 * i)];
    const float s2 = s * s;
    const float s3 = s2 * s;
    float value = c[0] * s3 + c[1] * s2;
    value += c[2] * s;
    value += c[3];
    return value;
}

// A single point has no segment to evaluate, so it is returned for every parameter.
float BSpline::GetCoordinate(float u, std::vector<float>& values, std::vector<float>& coeffs)
{
    if (values.empty())
        return 0;
    if (values.size() == 1)
        return values[0];
    return GetPoint(u, coeffs);
}

} // namespace Veze
