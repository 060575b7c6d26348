// Rotated, matrix and transform drawing of the context, and textured triangles split to fit the
// batch, read back from the vertex batch.
#include "framework/graphics/Graphics.h"

#include "framework/graphics/Transform.h"
#include "framework/graphics/TriVertex.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace Veze
{
namespace
{

using Veze::Test::BatchVertices;
using Veze::Test::BoundsOf;
using Veze::Test::MakeTestImage;

class TransformDrawingTest : public Veze::Test::RecordingFixture
{
protected:
    // The middle of the only quad in the batch (its first and last corners are opposite).
    void ExpectCentre(float x, float y)
    {
        const auto v = BatchVertices();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_NEAR((v[0].mX + v[5].mX) / 2, x, 0.2);
        EXPECT_NEAR((v[0].mY + v[5].mY) / 2, y, 0.2);
    }
    void ExpectBounds(float left, float top, float right, float bottom)
    {
        const auto b = BoundsOf(BatchVertices(), 0, 6);
        EXPECT_NEAR(b.mLeft, left, 0.2);
        EXPECT_NEAR(b.mTop, top, 0.2);
        EXPECT_NEAR(b.mRight, right, 0.2);
        EXPECT_NEAR(b.mBottom, bottom, 0.2);
    }

    Graphics mG;
    Image mImg;
};

TEST_F(TransformDrawingTest, RotationCentreDefaultsToHalfTheSource)
{
    MakeTestImage(mImg, 64, 32);
    mG.Translate(5, 7);
    // A half turn puts the top-left corner at twice the centre from it.
    mG.DrawImageRotatedF(&mImg, 10, 20, std::numbers::pi, nullptr);
    auto v = BatchVertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0].mX, 15 + 64, 0.2);
    EXPECT_NEAR(v[0].mY, 27 + 32, 0.2);

    // Integer halves of an odd source: centre (3, 4).
    VertexCount = 0;
    const TRect<int> src(0, 0, 7, 9);
    mG.DrawImageRotatedF(&mImg, 10, 20, std::numbers::pi, &src);
    v = BatchVertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0].mX, 15 + 6, 0.2);
    EXPECT_NEAR(v[0].mY, 27 + 8, 0.2);
}

TEST_F(TransformDrawingTest, MatrixDrawIsCentredOnItsPosition)
{
    MakeTestImage(mImg, 20, 10);
    VezeTransform2D m;
    m.Scale(2, 3);
    mG.DrawImageMatrix(&mImg, m, 100, 50);
    ExpectCentre(100, 50);
    ExpectBounds(80, 35, 120, 65);
}

TEST_F(TransformDrawingTest, SimpleTransformsTakeTheCheapPaths)
{
    MakeTestImage(mImg, 20, 10);
    struct Case
    {
        const char* mName;
        void (*mBuild)(Transform&);
        float mBounds[4];
        bool mMirrored;
    };
    const Case cases[] = {
        {"translate", [](Transform& t) { t.Translate(5, 0); }, {95, 45, 115, 55}, false},
        {"scale then translate",
         [](Transform& t)
         {
             t.Scale(2, 2);
             t.Translate(5, 0);
         },
         {85, 40, 125, 60},
         false},
        {"mirror", [](Transform& t) { t.Scale(-1, 1); }, {90, 45, 110, 55}, true},
        {"mirror stretched", [](Transform& t) { t.Scale(-1, 2); }, {90, 40, 110, 60}, true},
        {"translate then scale (complex)",
         [](Transform& t)
         {
             t.Translate(5, 0);
             t.Scale(2, 2);
         },
         {90, 40, 130, 60},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        VertexCount = 0;
        Transform t;
        c.mBuild(t);
        mG.DrawImageTransform(&mImg, t, 100, 50);
        ExpectBounds(c.mBounds[0], c.mBounds[1], c.mBounds[2], c.mBounds[3]);
        // Mirrored: the leftmost corner shows the image's right edge.
        const auto v = BatchVertices();
        ASSERT_EQ(v.size(), 6u);
        const auto& left = v[0].mX < v[5].mX ? v[0] : v[5];
        EXPECT_NEAR(left.mU, c.mMirrored ? 1 : 0, 1e-3);
    }
}

TEST_F(TransformDrawingTest, RotatedTransformPivotsAboutTheFirstTranslation)
{
    MakeTestImage(mImg, 20, 10);
    Transform t;
    t.Translate(-10, -5); // the top-left corner becomes the pivot
    t.RotateRad(std::numbers::pi_v<float>);
    t.Translate(3, 4);
    // Relative to the middle, the corners (-10..10, -5..5) move by (-10, -5), turn half round
    // and move by (3, 4): (103, 54)..(123, 64), with the pivot on (103, 54). The cheap rotated
    // path and the exact matrix agree.
    mG.DrawImageTransform(&mImg, t, 100, 50);
    ExpectBounds(103, 54, 123, 64);
    VertexCount = 0;
    mG.DrawImageTransformF(&mImg, t, 100, 50);
    ExpectBounds(103, 54, 123, 64);

    VertexCount = 0;
    Transform plain;
    mG.DrawImageTransformF(&mImg, plain, 100, 50);
    ExpectCentre(100, 50);
}

TEST_F(TransformDrawingTest, TrianglesAreSplitToFitTheBatch)
{
    MakeTestImage(mImg, 20, 10);
    std::vector<TriVertex> corners(6000 * 3, TriVertex(1, 2, 0, 0));
    const auto* triangles = reinterpret_cast<const TriVertex(*)[3]>(corners.data());
    mG.Translate(10, 0);
    mG.DrawTrianglesTex(&mImg, triangles, 6000);
    FlushGraphics();
    ASSERT_EQ(mGL.mDraws.size(), 3u);
    EXPECT_EQ(mGL.mDraws[0].mCount, 2698 * 3);
    EXPECT_EQ(mGL.mDraws[1].mCount, 2698 * 3);
    EXPECT_EQ(mGL.mDraws[2].mCount, 604 * 3);
    EXPECT_EQ(mGL.mDraws[2].mXY[0], 11 * 8);

    mGL.ClearRecord();
    mG.DrawTriangleTex(&mImg, TriVertex(0, 0, 0, 0), TriVertex(5, 0, 1, 0), TriVertex(0, 5, 0, 1));
    const auto v = BatchVertices();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[1].mX, 15);
}

} // namespace
} // namespace Veze
