// The curve maths under the curved values: Hermite pieces, the parametric spline fit and the
// pivoting solver behind it.
#include "game/effects/BSpline.h"
#include "game/effects/EquationSystem.h"
#include "game/effects/VezeMathHermite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Veze::Test
{
namespace
{

// Each point is x, y and slope; the curve runs over x from 0 to 1.
VezeMathHermite TwoPointCurve(float y0, float y1, float m0, float m1)
{
    VezeMathHermite h;
    h.mPoints.emplace_back(0.0f, y0, m0);
    h.mPoints.emplace_back(1.0f, y1, m1);
    return h;
}

TEST(HermiteTest, ZeroSlopesGiveSmoothstepThatExtrapolatesBeforeAndHoldsAfter)
{
    VezeMathHermite h = TwoPointCurve(0, 1, 0, 0);
    // Between the points the curve is t * t * (3 - 2 * t): 0.25 gives 0.0625 * 2.5 = 0.15625. The
    // same formula goes on before the first point, so -1 gives 5, while from the last point on the
    // value stays 1.
    const struct
    {
        float t;
        float want;
    } cases[] = {{0.25f, 0.15625f}, {0.5f, 0.5f}, {-1.0f, 5.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(h.Evaluate(c.t), c.want) << c.t;
    // Nothing built the curve explicitly; the first Evaluate did.
    EXPECT_TRUE(h.mIsBuilt);
}

TEST(HermiteTest, SlopesAtTheEndsAreHonoured)
{
    VezeMathHermite h = TwoPointCurve(0, 0, 1, 1);
    const float e = 1e-3f;
    EXPECT_NEAR((h.Evaluate(e) - h.Evaluate(0)) / e, 1.0f, 1e-2f);
    // Both samples lie before 1, because from the last point on the value is held and the slope
    // would read wrong.
    EXPECT_NEAR((h.Evaluate(1 - e) - h.Evaluate(1 - 2 * e)) / e, 1.0f, 1e-2f);
}

TEST(HermiteTest, InnerPointStartsItsPieceAndTooFewPointsReadZero)
{
    VezeMathHermite h;
    h.mPoints = {{0, 0, 0}, {0.5f, 0.8f, 0}, {1, 0.2f, 0}};
    EXPECT_FLOAT_EQ(h.Evaluate(0.5f), 0.8f);
    // Three points make two pieces, and x 0.5 is read from the start of the second.
    EXPECT_EQ(h.mPieces.size(), 2u);

    VezeMathHermite none;
    EXPECT_EQ(none.Evaluate(0.3f), 0.0f);
    EXPECT_FALSE(none.mIsBuilt);
    none.mPoints.emplace_back(0.2f, 0.7f, 0);
    EXPECT_EQ(none.Evaluate(0.3f), 0.0f);
}

TEST(HermiteTest, PointsSharingAnXGiveTheLeftY)
{
    VezeMathHermite h;
    // The first piece has no width, so dividing by it must not let a NaN through.
    h.mPoints = {{0.5f, 0.3f, 1}, {0.5f, 0.9f, 0}, {1, 1, 0}};
    EXPECT_FLOAT_EQ(h.Evaluate(0.2f), 0.3f);
    EXPECT_FALSE(std::isnan(h.Evaluate(0.7f)));
}

TEST(BSplineTest, TwoPointsFitTheSmoothstepAndClampTheParameter)
{
    BSpline s;
    s.AddPoint(0, 0);
    s.AddPoint(1, 1);
    s.CalculateSpline(false);
    ASSERT_EQ(s.mYCoeffs.size(), 4u);
    // Coefficients run from the highest power down: -2t^3 + 3t^2, the smoothstep again. Unlike the
    // Hermite curve, the parameter is clamped at both ends.
    const float want[] = {-2, 3, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s.mYCoeffs[static_cast<size_t>(i)], want[i], 1e-6f);
    EXPECT_FLOAT_EQ(s.GetYPoint(-0.5f), 0);
    EXPECT_FLOAT_EQ(s.GetYPoint(3), 1);
    EXPECT_FLOAT_EQ(s.GetYPoint(0.25f), 0.15625f);
    ASSERT_EQ(s.mArcLengths.size(), 1u);
    // The length of the straight line from (0, 0) to (1, 1).
    EXPECT_FLOAT_EQ(s.mArcLengths[0], std::sqrt(2.0f));
}

TEST(BSplineTest, ManyPointsPassThroughEveryPointAndLinearIsStraight)
{
    BSpline s;
    const float ys[] = {0, 0.7f, 0.2f, 1, 0.5f};
    for (int i = 0; i < 5; ++i)
        s.AddPoint(static_cast<float>(i) / 4, ys[i]);
    s.CalculateSpline(false);
    for (int i = 0; i < 5; ++i)
    {
        // The parameter counts points, so a whole number i lands on point i, whose x is i / 4.
        EXPECT_NEAR(s.GetYPoint(static_cast<float>(i)), ys[i], 1e-5f) << i;
        EXPECT_NEAR(s.GetXPoint(static_cast<float>(i)), static_cast<float>(i) / 4, 1e-5f) << i;
    }
    s.CalculateSpline(true);
    // Halfway between points 1 and 2: (0.7 + 0.2) / 2 = 0.45.
    EXPECT_NEAR(s.GetYPoint(1.5f), 0.45f, 1e-6f);
}

TEST(EquationSystemTest, PivotsOnTheLargestRowAndSolves)
{
    EquationSystem system(2);
    // Without a row argument the values go into the current equation, and NextEquation moves to
    // the next: x + 2y = 5, then 3x + 4y = 6.
    system.SetCoefficient(0, 1);
    system.SetCoefficient(1, 2);
    system.SetConstantTerm(5);
    system.NextEquation();
    system.SetCoefficient(0, 3);
    system.SetCoefficient(1, 4);
    system.SetConstantTerm(6);
    system.Solve();
    EXPECT_FLOAT_EQ(system.mResult[0], -4);
    EXPECT_FLOAT_EQ(system.mResult[1], 4.5f);
    // The pivot row (3 4 | 6) was swapped to the top.
    EXPECT_EQ(system.mMatrix[0], 3);
}

TEST(EquationSystemTest, AZeroPivotGivesZeros)
{
    EquationSystem system(2);
    system.SetCoefficient(0, 0, 1);
    system.SetCoefficient(0, 1, 2);
    system.SetConstantTerm(0, 5);
    // The second row's coefficients are twice the first's, so elimination leaves a pivot of 0, and
    // the result is zeros instead of a division by it.
    system.SetCoefficient(1, 0, 2);
    system.SetCoefficient(1, 1, 4);
    system.SetConstantTerm(1, 6);
    system.Solve();
    EXPECT_EQ(system.mResult[0], 0);
    EXPECT_EQ(system.mResult[1], 0);
}

} // namespace
} // namespace Veze::Test
