// Matrices, their building steps and the lazily built transform.
#include "framework/graphics/Transform.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Veze
{
namespace
{

// The tolerance absorbs float rounding, since a quarter turn built from a float pi does not give
// exact zeros.
void ExpectMaps(const VezeMatrix3& m, float x, float y, float wantX, float wantY)
{
    const VezeVector2 p = m * VezeVector2(x, y);
    EXPECT_NEAR(p.x, wantX, 1e-5f);
    EXPECT_NEAR(p.y, wantY, 1e-5f);
}

void ExpectSameMatrix(const VezeMatrix3& a, const VezeMatrix3& b)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-5f) << i << "," << j;
}

TEST(VezeTransform2DTest, StepsApplyInCallOrder)
{
    VezeTransform2D ts;
    ts.Translate(1, 2);
    ts.Scale(2, 2);
    // The origin moves to (1, 2) and is then doubled to (2, 4), so the scale also acts on the
    // earlier translation. In the reverse order below, the translation stays (1, 2).
    ExpectMaps(ts, 0, 0, 2, 4);
    VezeTransform2D st;
    st.Scale(2, 2);
    st.Translate(1, 2);
    ExpectMaps(st, 0, 0, 1, 2);

    VezeTransform2D rot;
    rot.RotateRad(std::numbers::pi_v<float> / 2);
    ExpectMaps(rot, 1, 0, 0, -1); // counter-clockwise as seen with y downwards

    // With a third component of 1 the translation applies in full: (1 + 1) * 2 = 4 and (1 + 2) * 2
    // = 6, while z stays 1.
    const VezeVector3 v = ts * VezeVector3(1, 1, 1);
    EXPECT_FLOAT_EQ(v.x, 4);
    EXPECT_FLOAT_EQ(v.y, 6);
    EXPECT_FLOAT_EQ(v.z, 1);
}

TEST(TransformTest, TranslateRotateTranslateStaysSimple)
{
    Transform t;
    t.Translate(10, 0);
    t.RotateRad(std::numbers::pi_v<float> / 2);
    t.Translate(5, 5);
    // A translation, a rotation and a second translation can be held as separate values, so no
    // general matrix is needed yet. Translations before the rotation go to the first pair, later
    // ones to the second.
    EXPECT_FALSE(t.mComplex);
    EXPECT_EQ(t.mTransX1, 10);
    EXPECT_EQ(t.mTransX2, 5);
    EXPECT_EQ(t.mTransY2, 5);
    // The origin moves to (10, 0), the quarter turn takes it to (0, -10), and adding (5, 5) gives
    // (5, -5).
    ExpectMaps(t.GetMatrix(), 0, 0, 5, -5);
    // Asking for the matrix builds it and clears the flag.
    EXPECT_FALSE(t.mNeedCalcMatrix);
}

TEST(TransformTest, ScaleStaysSimpleOnlyWithoutFirstTranslationOrRotation)
{
    struct Case
    {
        float firstTx;
        float sx;
        bool complex;
    };
    // A scale after a first translation would have to scale that too, which the simple form cannot
    // hold, so it turns complex. Without one, a factor of 2 or a pure mirror of -1 stays simple,
    // but -2, a mirror and a stretch at once, does not.
    const Case cases[] = {{3, 2, true}, {0, 2, false}, {0, -1, false}, {0, -2, true}};
    for (const Case& c : cases)
    {
        Transform t;
        t.Translate(c.firstTx, 0);
        t.Scale(c.sx, 1);
        EXPECT_EQ(t.mComplex, c.complex) << c.firstTx << " " << c.sx;
    }
    Transform t;
    t.Scale(2, 2);
    t.Translate(3, 0);
    EXPECT_FALSE(t.mComplex);
    // After a scale, the translation goes to the second pair and is not scaled itself: (1, 1)
    // becomes (2, 2), then (5, 2).
    EXPECT_EQ(t.mTransX2, 3);
    ExpectMaps(t.GetMatrix(), 1, 1, 5, 2);
}

TEST(TransformTest, MixingRotationAndScaleMatchesThePlainMatrix)
{
    const float r = 0.3f;
    Transform scaleThenRotate;
    scaleThenRotate.Scale(2, 3);
    scaleThenRotate.RotateRad(r);
    scaleThenRotate.Translate(4, 5);
    // The same steps on the plain matrix serve as the reference, because that type multiplies at
    // each call and has no shortcut to get wrong.
    VezeTransform2D plain1;
    plain1.Scale(2, 3);
    plain1.RotateRad(r);
    plain1.Translate(4, 5);
    EXPECT_TRUE(scaleThenRotate.mComplex);
    ExpectSameMatrix(scaleThenRotate.GetMatrix(), plain1);

    // The opposite order, with a translation in front, checks that the values gathered in simple
    // form are carried into the matrix when the scale makes it complex.
    Transform rotateThenScale;
    rotateThenScale.Translate(1, 1);
    rotateThenScale.RotateRad(r);
    rotateThenScale.Scale(2, 2);
    VezeTransform2D plain2;
    plain2.Translate(1, 1);
    plain2.RotateRad(r);
    plain2.Scale(2, 2);
    EXPECT_TRUE(rotateThenScale.mComplex);
    ExpectSameMatrix(rotateThenScale.GetMatrix(), plain2);
}

} // namespace
} // namespace Veze
