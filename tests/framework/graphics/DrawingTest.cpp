// Shape and image drawing of the context: clipping on the CPU, source rectangles handed to the
// blits, scale, mirroring, cels and nine-part boxes, read back from the vertex batch.
#include "framework/graphics/Graphics.h"

#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Veze
{
namespace
{

using Veze::Test::BatchVertices;
using Veze::Test::BoundsOf;
using Veze::Test::MakeTestImage;

class DrawingTest : public Veze::Test::RecordingFixture
{
protected:
    // The quad of the only blit in the batch: top-left and bottom-right corner.
    void ExpectQuad(float x1, float y1, float x2, float y2, float u1, float u2)
    {
        const auto v = BatchVertices();
        ASSERT_EQ(v.size(), 6u);
        // Positions are stored in eighths of a unit.
        EXPECT_NEAR(v[0].mX, x1, 0.13);
        EXPECT_NEAR(v[0].mY, y1, 0.13);
        EXPECT_NEAR(v[5].mX, x2, 0.13);
        EXPECT_NEAR(v[5].mY, y2, 0.13);
        EXPECT_NEAR(v[0].mU, u1, 1e-3);
        EXPECT_NEAR(v[5].mU, u2, 1e-3);
    }

    Graphics mG;
    Image mImg;
};

TEST_F(DrawingTest, FillRectClipsAndSkipsEmptyOrTransparent)
{
    mG.SetColor(Color(255, 0, 0));
    mG.FillRect(10, 10, 0, 5);
    mG.FillRect(10, 10, 5, -1);
    mG.SetColor(Color(255, 0, 0, 0));
    mG.FillRect(10, 10, 5, 5);
    EXPECT_EQ(VertexCount, 0);

    mG.SetColor(Color(255, 0, 0, 128));
    mG.FillRect(-5, -5, 10, 10);
    const auto v = BatchVertices();
    ASSERT_EQ(v.size(), 6u);
    const float expected[6][2] = {{0, 0}, {5, 0}, {0, 5}, {5, 0}, {0, 5}, {5, 5}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(v[size_t(i)].mX, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[size_t(i)].mY, expected[i][1]) << i;
    }
    EXPECT_EQ(v[0].mColour, 0x80000080u); // premultiplied 0xAABBGGRR
}

TEST_F(DrawingTest, FillRectMapsTheClippedCornersByTheTransformStack)
{
    VezeTransform2D shift;
    shift.Translate(100, 0);
    Graphics::PushTransform(shift, false);
    mG.SetColor(Color::White);
    mG.FillRect(-5, 0, 10, 10);
    const auto b = BoundsOf(BatchVertices(), 0, 6);
    // Clipped to 0..5 first, then moved.
    EXPECT_FLOAT_EQ(b.mLeft, 100);
    EXPECT_FLOAT_EQ(b.mRight, 105);
}

TEST_F(DrawingTest, DrawRectIsFourFillsCoveringCornersOnce)
{
    mG.SetColor(Color::White);
    mG.DrawRect(0, 0, 10, 5);
    const auto v = BatchVertices();
    ASSERT_EQ(v.size(), 24u);
    const Veze::Test::Box expected[] = {{0, 0, 11, 1}, {0, 5, 11, 6}, {0, 1, 1, 5}, {10, 1, 11, 5}};
    for (size_t i = 0; i < 4; ++i)
    {
        const auto b = BoundsOf(v, i * 6, 6);
        EXPECT_FLOAT_EQ(b.mLeft, expected[i].mLeft) << i;
        EXPECT_FLOAT_EQ(b.mTop, expected[i].mTop) << i;
        EXPECT_FLOAT_EQ(b.mRight, expected[i].mRight) << i;
        EXPECT_FLOAT_EQ(b.mBottom, expected[i].mBottom) << i;
    }
}

// A line is not clipped; its ends are moved by the transform stack as a fill's corners are, so
// that an outline stays on its filled shape under a zoom (doubled about (50, 50) here).
TEST_F(DrawingTest, LinesAreNotClippedAndFollowTheTransformStackAsFillsDo)
{
    mG.Translate(1, 2);
    mG.SetClipRect(10, 10, 10, 10);
    mG.SetColor(Color::White);
    mG.DrawLine(-100, -50, 2000, 50);
    auto v = BatchVertices();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(CurrentPrimitive, GL_LINES);
    EXPECT_FLOAT_EQ(v[0].mX, -99);
    EXPECT_FLOAT_EQ(v[0].mY, -48);
    EXPECT_FLOAT_EQ(v[1].mX, 2001);

    VezeTransform2D zoom;
    zoom.Translate(-50, -50);
    zoom.Scale(2, 2);
    zoom.Translate(50, 50);
    Graphics::PushTransform(zoom, false);
    mG.ClearClipRect();
    VertexCount = 0;
    mG.FillRect(19, 28, 20, 10);
    const auto fill = BoundsOf(BatchVertices(), 0, 6);
    EXPECT_FLOAT_EQ(fill.mLeft, -10);
    EXPECT_FLOAT_EQ(fill.mTop, 10);
    VertexCount = 0;
    mG.DrawLine(19, 28, 39, 28);
    v = BatchVertices();
    ASSERT_EQ(v.size(), 2u);
    // The line runs along the fill's top edge, from its left corner to its right one.
    EXPECT_FLOAT_EQ(v[0].mX, fill.mLeft);
    EXPECT_FLOAT_EQ(v[0].mY, fill.mTop);
    EXPECT_FLOAT_EQ(v[1].mX, fill.mRight);
    EXPECT_FLOAT_EQ(v[1].mY, fill.mTop);
}

TEST_F(DrawingTest, PolyFillNeedsThreePointsAndClipsToTheClipRect)
{
    mG.SetColor(Color::White);
    const TPoint<int> points[] = {{-10, 0}, {20, 0}, {20, 20}};
    mG.PolyFill(points, 2);
    EXPECT_EQ(VertexCount, 0);
    // A transparent colour draws nothing rather than an opaque polygon.
    mG.SetColor(Color(255, 255, 255, 0));
    mG.PolyFill(points, 3);
    EXPECT_EQ(VertexCount, 0);

    mG.SetColor(Color::White);
    mG.PolyFill(points, 3);
    const auto v = BatchVertices();
    ASSERT_GE(v.size(), 3u);
    EXPECT_GE(BoundsOf(v, 0, v.size()).mLeft, 0);
}

TEST_F(DrawingTest, UnscaledImagesAreClippedBeforeTheBlit)
{
    MakeTestImage(mImg, 100, 50);
    mG.DrawImage(&mImg, -30, 0);
    // Source (30, 0, 70, 50) at (0, 0).
    ExpectQuad(0, 0, 70, 50, 0.30f, 1.0f);

    VertexCount = 0;
    mG.DrawImageMirror(&mImg, -30, 0, true);
    // The cut left side of the screen shows the image's right side: source (0, 0, 70, 50),
    // drawn reversed.
    ExpectQuad(0, 0, 70, 50, 0.70f, 0.0f);

    VertexCount = 0;
    mG.DrawImage(&mImg, 2000, 0);
    mG.DrawImageMirror(&mImg, 0, 0, TRect<int>(40, 0, 61, 50), true);
    mG.DrawImageMirror(&mImg, 0, 0, TRect<int>(40, 0, 61, 50), false);
    EXPECT_EQ(VertexCount, 0);
}

TEST_F(DrawingTest, PartsKeepTheirOffsetAndTintFollowsColourising)
{
    MakeTestImage(mImg, 100, 50);
    mG.Translate(5, 0);
    mG.SetColor(Color(0, 0, 255, 255));
    mG.DrawImage(&mImg, -10, 0, TRect<int>(20, 10, 30, 20));
    ExpectQuad(0, 0, 25, 20, 0.25f, 0.50f);
    EXPECT_EQ(BatchVertices()[0].mColour, 0xFFFFFFFFu);

    VertexCount = 0;
    mG.SetColorizeImages(true);
    mG.DrawImage(&mImg, 0, 0, TRect<int>(20, 10, 30, 20));
    EXPECT_EQ(BatchVertices()[0].mColour, 0xFFFF0000u);
}

TEST_F(DrawingTest, ScaledDrawsStretchAboutTheScaleCentre)
{
    MakeTestImage(mImg, 100, 50);
    mG.SetScale(2, 2, 0, 0);
    mG.DrawImage(&mImg, 3, 0, TRect<int>(0, 0, 10, 10));
    ExpectQuad(6, 0, 26, 20, 0.0f, 0.10f);

    // The stretched form with an explicit size ignores the scale.
    VertexCount = 0;
    mG.DrawImage(&mImg, 3, 0, 40, 20);
    ExpectQuad(3, 0, 43, 20, 0.0f, 1.0f);
}

TEST_F(DrawingTest, SubPixelDrawsRoundTheWholeImageAndTruncateParts)
{
    MakeTestImage(mImg, 10, 10);
    mG.DrawImageF(&mImg, 0.5f, 0.5f);
    ExpectQuad(0.5f, 0.5f, 10.5f, 10.5f, 0.0f, 1.0f);

    // Visible width 9.6: the part form draws 9 pixels, the whole-image form 10.
    mG.SetClipRect(0, 0, 10, 768);
    VertexCount = 0;
    mG.DrawImageF(&mImg, 0.4f, 0, TRect<int>(0, 0, 10, 10));
    ExpectQuad(0.4f, 0, 9.4f, 10, 0.0f, 0.9f);
    VertexCount = 0;
    mG.DrawImageF(&mImg, 0.4f, 0);
    ExpectQuad(0.4f, 0, 10.4f, 10, 0.0f, 1.0f);
}

TEST_F(DrawingTest, CelsOfAGrid)
{
    MakeTestImage(mImg, 100, 50, 4, 2);
    mG.DrawImageCel(&mImg, 0, 0, 7);
    // Column 3, row 1 of 25 x 25 cels.
    const auto v = BatchVertices();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0].mU, 0.75, 1e-3);
    EXPECT_NEAR(v[0].mV, 0.5, 1e-3);

    VertexCount = 0;
    mG.DrawImageCel(&mImg, 0, 0, 8);
    mG.DrawImageCel(&mImg, 0, 0, -1);
    mG.DrawImageCel(&mImg, 0, 0, 4, 0);
    EXPECT_EQ(VertexCount, 0);

    // Into a rectangle of another size the cel is stretched.
    mG.DrawImageCel(&mImg, TRect<int>(10, 10, 50, 50), 0);
    ExpectQuad(10, 10, 60, 60, 0.0f, 0.25f);
}

TEST_F(DrawingTest, NinePartBoxTilesEdgesAndCentre)
{
    MakeTestImage(mImg, 30, 30);
    struct Case
    {
        int mWidth;
        int mBlits;
        float mTopEdgeRight; // right end of the top edge tiles
    };
    // 4 corners + 8 top + 8 bottom + 2 left + 2 right + 8 x 2 centre tiles.
    const Case cases[] = {{100, 40, 90}, {95, 40, 85}};
    for (const Case& c : cases)
    {
        VertexCount = 0;
        mG.DrawImageBox(TRect<int>(0, 0, c.mWidth, 40), &mImg);
        const auto v = BatchVertices();
        ASSERT_EQ(v.size(), size_t(c.mBlits) * 6) << c.mWidth;
        // Blits 4..19 alternate top and bottom tiles; the last top tile is cut by the clip.
        const auto lastTop = BoundsOf(v, 18 * 6, 6);
        EXPECT_FLOAT_EQ(lastTop.mLeft, 80) << c.mWidth;
        EXPECT_FLOAT_EQ(lastTop.mRight, c.mTopEdgeRight) << c.mWidth;
        EXPECT_FLOAT_EQ(lastTop.mBottom, 10) << c.mWidth;
    }
    // Narrower than two corners: overlapping corners and the side edges only.
    VertexCount = 0;
    mG.DrawImageBox(TRect<int>(0, 0, 15, 40), &mImg);
    EXPECT_EQ(VertexCount, (4 + 4) * 6);
    // The caller's clip is untouched.
    EXPECT_EQ(mG.mClipRect.mWidth, 1024);
}

// A box whose middle ninth is all transparent, as a dialog frame around a body the game fills
// itself, draws its corners and edges only: the middle would leave every pixel as it was.
TEST_F(DrawingTest, NinePartBoxSkipsAClearMiddle)
{
    struct Case
    {
        const char* mName;
        uint32_t mMiddle; // every pixel of the middle ninth
        int mBlits;
    };
    // 30 x 30 picture, 100 x 40 box: as NinePartBoxTilesEdgesAndCentre.
    const Case cases[] = {{"clear middle", 0x00000000, 24}, {"faint middle", 0x01000000, 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::vector<uint32_t> pixels(30 * 30, 0xFF336699);
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x)
                pixels[size_t(y) * 30 + size_t(x)] = c.mMiddle;
        Image box(PixelFormat_RGBA8888, 30, 30, pixels.data());
        VertexCount = 0;
        mG.DrawImageBox(TRect<int>(0, 0, 100, 40), &box);
        EXPECT_EQ(BatchVertices().size(), size_t(c.mBlits) * 6);
        VertexCount = 0;
    }
}

} // namespace
} // namespace Veze
