// Clipping polygons against the clip rectangle and emitting them as triangle fans.
#include "RecordingFixture.h"

#include "framework/graphics/PointClipper.h"

#include <vector>

namespace Veze
{
namespace
{

class PointClipperTest : public Test::RecordingFixture
{
protected:
    // Texture bound so that texture coordinates reach the batch.
    void SetUp() override
    {
        // The base SetUp resets NoTextureBound to true, so the flag can only be cleared after it.
        RecordingFixture::SetUp();
        NoTextureBound = false;
    }

    // The batch stores positions as fixed-point numbers with 8 steps to a pixel. Dividing by 8
    // gives pixels again, so the tests can compare plain coordinates.
    std::vector<float> Positions() const
    {
        std::vector<float> out;
        for (int i = 0; i < VertexCount; ++i)
        {
            out.push_back(Vertices[i].x / 8.0f);
            out.push_back(Vertices[i].y / 8.0f);
        }
        return out;
    }
};

VertexList Polygon(std::initializer_list<VERTEX> vertices)
{
    VertexList list;
    for (const VERTEX& v : vertices)
        list.push_back(v);
    return list;
}

// The corners run round the outline in order. A fan needs this, since it joins the first corner to
// each following pair.
const VertexList kSquare = Polygon({{0, 0, 0xFFFFFFFF, 0, 0},
                                    {10, 0, 0xFFFFFFFF, 1, 0},
                                    {10, 10, 0xFFFFFFFF, 1, 1},
                                    {0, 10, 0xFFFFFFFF, 0, 1}});

TEST_F(PointClipperTest, QuadInsideComesOutAsTwoTriangles)
{
    const TRect<int> clip(0, 0, 100, 100);
    DrawPolyClipped(&clip, kSquare);
    EXPECT_EQ(CurrentPrimitive, GL_TRIANGLES);
    // The fan turns corners 0 1 2 3 into the triangles 0 1 2 and 0 2 3, so six vertices are stored
    // for four corners.
    EXPECT_EQ(Positions(), (std::vector<float>{0, 0, 10, 0, 10, 10, 0, 0, 10, 10, 0, 10}));
}

TEST_F(PointClipperTest, QuadOutsideAnyEdgeEmitsNothing)
{
    // Each rectangle misses the square by a different edge: left, top, right, bottom. The last two
    // end exactly at 0, where the square begins, so they also show that the right and bottom edges
    // are exclusive.
    const TRect<int> clips[] = {
        {20, 0, 100, 100}, {0, 20, 100, 100}, {-100, 0, 100, 100}, {0, -100, 100, 100}};
    for (const TRect<int>& clip : clips)
    {
        DrawPolyClipped(&clip, kSquare);
        EXPECT_EQ(VertexCount, 0);
        // A polygon clipped away entirely must not even start a batch.
        EXPECT_EQ(CurrentPrimitive, kNoPrimitive);
    }
}

TEST_F(PointClipperTest, LeftCutInterpolatesTextureCoordinates)
{
    const TRect<int> clip(5, 0, 100, 100);
    DrawPolyClipped(&clip, kSquare);
    // Fan of (5,0) (10,0) (10,10) (5,10)
    EXPECT_EQ(Positions(), (std::vector<float>{5, 0, 10, 0, 10, 10, 5, 0, 10, 10, 5, 10}));
    // Texture coordinates are packed as u * 2048 - 32768. The cut at x = 5 is halfway along an
    // edge whose u runs from 0 to 1, so u is 0.5 and the stored value is 1024 - 32768 = -31744.
    EXPECT_EQ(Vertices[0].s, static_cast<int16_t>(0.5f * 2048 - 32768));
    EXPECT_EQ(Vertices[1].s, static_cast<int16_t>(1.0f * 2048 - 32768));
}

TEST_F(PointClipperTest, RightAndBottomEdgesAreOutsideLeftAndTopInside)
{
    VertexList out;
    // The first argument selects the axis (0 is x), the second is the clip line, and the
    // comparison tells which side is outside. Since 10 >= 10 holds, the end point is outside and
    // only the cut is emitted. With ClipLess, 0 < 0 fails, so a point on the line stays inside.
    PointClipper<ClipGreaterEqual>().ClipPoint(0, 10, VERTEX{0, 0, 0, 0, 0}, VERTEX{10, 0, 0, 0, 0}, out);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].x, 10); // the cut point, not the end point
    out.clear();
    PointClipper<ClipLess>().ClipPoint(0, 0, VERTEX{0, 0, 0, 0, 0}, VERTEX{5, 0, 0, 0, 0}, out);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].x, 5); // both inside: only the end point
}

TEST_F(PointClipperTest, ColoursAreInterpolatedPerChannel)
{
    const VERTEX red{0, 0, 0xFFFF0000, 0, 0};
    const VERTEX blue{10, 0, 0xFF0000FF, 0, 0};
    // Half of 255 is 127.5, which is cut down to 0x7F in red and blue, while alpha is 0xFF at both
    // ends and stays so.
    EXPECT_EQ(Interpolate(red, blue, 0.5f).color, 0xFF7F007Fu);
    EXPECT_EQ(Interpolate(red, red, 0.5f).color, 0xFFFF0000u);
    EXPECT_EQ(GetCoord(red, 2), 0.0f);

    const TRect<int> clip(5, 0, 100, 100);
    // Both edges that cross x = 5 run between red and blue and are cut halfway, so either cut
    // vertex would carry the same colour.
    DrawPolyClipped(&clip, Polygon({red, {10, 0, 0xFF0000FF, 0, 0}, {10, 10, 0xFF0000FF, 0, 0}}));
    // The cut vertex carries the premultiplied, interpolated colour (0xAABBGGRR).
    EXPECT_GT(ColorsCount, 0);
    EXPECT_EQ(VertexColors[0], 0xFF7F007Fu);
}

TEST_F(PointClipperTest, TriangleCutByACornerBecomesAFan)
{
    const TRect<int> clip(0, 0, 10, 10);
    // The edges from (-4, -4) cross y = 0 at x = 6.4 and x = 0 at y = 6.4. The clip corner (0, 0)
    // lies inside the triangle and becomes a vertex too, which with the two untouched corners
    // makes five.
    DrawPolyClipped(&clip, Polygon({{-4, -4, 0, 0, 0}, {9, 1, 0, 0, 0}, {1, 9, 0, 0, 0}}));
    EXPECT_EQ(VertexCount, 9); // five vertices, three triangles
}

TEST_F(PointClipperTest, PolygonsLongerThanTheBatchAreEmittedInRuns)
{
    VertexList many;
    // The points span 0 to 49 by 0 to 179, all inside the clip, so nothing is cut. A fan of 9000
    // vertices has 8998 triangles, or 26994 batch vertices, far more than one batch takes.
    for (int i = 0; i < 9000; ++i)
        many.push_back(VERTEX{float(i % 50), float(i / 50), 0xFFFFFFFF, 0, 0});
    const TRect<int> clip(0, 0, 1000, 1000);
    DrawPolyClipped(&clip, many);
    EXPECT_GE(mGL.mDrawCount, 3);
    EXPECT_LE(VertexCount, kMaxBatchVertices);
}

} // namespace
} // namespace Veze
