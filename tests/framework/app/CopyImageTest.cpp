// Copying images on headless Mesa: a rectangle of a render target becomes a new image of the
// rectangle's size whose top-left corner is the rectangle's; the whole-image form copies it all.
#include "framework/app/VezeAppBase.h"
#include "framework/graphics/GLConstants.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "tests/framework/graphics/RecordingFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Veze
{
namespace
{

constexpr uint32_t kRed = 0xFF0000FF; // 0xAABBGGRR
constexpr uint32_t kGreen = 0xFF00FF00;

class CopyImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::Veze::Test::ResetRenderer();
        // A failed assertion here ends SetUp and gtest skips the test body, so no drawing is tried
        // without a context.
        ASSERT_TRUE(mContext.Create()) << "no EGL surfaceless GLES 1.1 context";
        SetScreenSize(768, 1024);
        SetWorldRotation(0);
        InitGraphics();
    }
    void TearDown() override { ::Veze::Test::ResetRenderer(); }

    // Draws the rectangle as two triangles sharing a diagonal. The right and bottom edges are
    // exclusive: x 4 with width 16 covers columns 4 to 19.
    static void Fill(MemoryImage& image, int x, int y, int w, int h, uint32_t colour)
    {
        const std::unique_ptr<Graphics> g(image.GetGraphics());
        AutoCrit lock(GraphicsCritSect);
        g->SetupDestContext();
        SetupDraw(nullptr, 0, true);
        BeginPrimitive(6, GL_TRIANGLES);
        const float l = float(x), t = float(y), r = float(x + w), b = float(y + h);
        AddVertex(l, t, colour, 0, 0);
        AddVertex(r, t, colour, 0, 0);
        AddVertex(l, b, colour, 0, 0);
        AddVertex(r, t, colour, 0, 0);
        AddVertex(l, b, colour, 0, 0);
        AddVertex(r, b, colour, 0, 0);
    }

    // The pixel at (x, y) of a render target, y growing downward as the image's own rows do.
    uint32_t Pixel(MemoryImage& image, int x, int y)
    {
        AutoCrit lock(GraphicsCritSect);
        // Vertices are batched, so they must be flushed to the frame buffer before its pixels are
        // read.
        FlushGraphics();
        return mContext.ReadPixels(image.mFrameBuffer, x, y, 1, 1)[0];
    }

    HeadlessGLContext mContext;
};

TEST_F(CopyImageTest, ARectangleLandsAtTheCopysOriginAndTheWholeImageCopiesAll)
{
    MemoryImage source;
    source.Create(64, 32, PixelFormat_RGBA8888);
    Fill(source, 0, 0, 64, 32, kRed);
    // Green covers columns 4 to 19 and rows 2 to 9, so (5, 3) is inside it and (21, 3) is still
    // red.
    Fill(source, 4, 2, 16, 8, kGreen);
    ASSERT_EQ(Pixel(source, 5, 3), kGreen);
    ASSERT_EQ(Pixel(source, 21, 3), kRed);

    // The last two numbers are width and height, not a corner. The copy takes columns 4 to 23 and
    // rows 2 to 11, which is the green block plus four red columns and two red rows.
    const std::unique_ptr<DDImage> part(VezeAppBase::CopyImage(&source, TRect<int>(4, 2, 20, 10)));
    EXPECT_EQ(part->GetWidth(), 20);
    EXPECT_EQ(part->GetHeight(), 10);
    EXPECT_EQ(part->mPixelFormat, source.mPixelFormat);
    EXPECT_EQ(Pixel(*part, 0, 0), kGreen);
    // Copy pixel (15, 7) is source (19, 9), the last green one. The next two checks map to (20, 2)
    // and (4, 10), just past the right and bottom edges, so a shifted or flipped copy would fail.
    EXPECT_EQ(Pixel(*part, 15, 7), kGreen);
    EXPECT_EQ(Pixel(*part, 16, 0), kRed);
    EXPECT_EQ(Pixel(*part, 0, 8), kRed);

    const std::unique_ptr<DDImage> whole(VezeAppBase::CopyImage(&source));
    EXPECT_EQ(whole->GetWidth(), 64);
    EXPECT_EQ(whole->GetHeight(), 32);
    // With no rectangle the coordinates match the source, so the green corners stay at (4, 2) and
    // (19, 9).
    EXPECT_EQ(Pixel(*whole, 0, 0), kRed);
    EXPECT_EQ(Pixel(*whole, 4, 2), kGreen);
    EXPECT_EQ(Pixel(*whole, 19, 9), kGreen);
    EXPECT_EQ(Pixel(*whole, 63, 31), kRed);
}

} // namespace
} // namespace Veze
