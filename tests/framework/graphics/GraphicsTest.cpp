// The drawing context: defaults, translation and clipping, saved states, the transform stack
// and the choice of render target.
#include "RecordingFixture.h"

#include "framework/graphics/MemoryImage.h"

#include <string>
#include <vector>

namespace Veze
{
namespace
{

using Strings = std::vector<std::string>;

// Adds nothing of its own to the recording fixture; the empty type just gives this suite its name.
// The tests read the GL calls recorded in mGL and the renderer's shared variables, such as
// VertexCount and LastDrawTarget, so what one step leaves pending is visible to the next.
class GraphicsTest : public Test::RecordingFixture
{
};

void ExpectRect(const TRect<int>& r, int x, int y, int w, int h)
{
    EXPECT_EQ(r.mX, x);
    EXPECT_EQ(r.mY, y);
    EXPECT_EQ(r.mWidth, w);
    EXPECT_EQ(r.mHeight, h);
}

TEST_F(GraphicsTest, NewScreenContextDefaults)
{
    Graphics g;
    EXPECT_EQ(g.mTransX, 0);
    EXPECT_EQ(g.mTransY, 0);
    EXPECT_EQ(g.mScaleX, 1);
    EXPECT_EQ(g.mScaleY, 1);
    ExpectRect(g.mClipRect, 0, 0, 1024, 768);
    EXPECT_FALSE(g.GetColor() != Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetFont(), nullptr);
    EXPECT_EQ(g.GetDrawMode(), 0);
    EXPECT_TRUE(g.mWriteColoredString);
    EXPECT_FALSE(g.mColorizeImages || g.mFastStretch || g.mLinearBlend);
    EXPECT_EQ(g.mDestImage, nullptr);
    EXPECT_TRUE(g.Is3D());
}

TEST_F(GraphicsTest, ClipRectsAreTranslatedAndCutToTheTarget)
{
    struct Case
    {
        int tx, ty;
        bool narrow; // ClipRect instead of SetClipRect
        int x, y, w, h;
        int wantX, wantY, wantW, wantH;
    };
    // Edges are cut against the 1024 x 768 screen: -5 + 20 leaves 15, and a 100 x 100 rectangle at
    // (1000, 700) leaves 1024 - 1000 = 24 by 768 - 700 = 68. Disjoint rectangles collapse to all
    // zeros, while one that merely touches an edge keeps its position with zero width.
    const Case cases[] = {
        {10, 20, false, 0, 0, 50, 50, 10, 20, 50, 50},
        {0, 0, false, -5, -5, 20, 20, 0, 0, 15, 15},
        {0, 0, false, 1000, 700, 100, 100, 1000, 700, 24, 68},
        {0, 0, true, 2000, 2000, 5, 5, 0, 0, 0, 0},   // disjoint
        {0, 0, true, 1024, 10, 5, 5, 1024, 10, 0, 5}, // touches the right edge
    };
    for (const Case& c : cases)
    {
        Graphics g;
        g.Translate(c.tx, c.ty);
        if (c.narrow)
            g.ClipRect(c.x, c.y, c.w, c.h);
        else
            g.SetClipRect(c.x, c.y, c.w, c.h);
        ExpectRect(g.mClipRect, c.wantX, c.wantY, c.wantW, c.wantH);
    }
    Graphics g;
    g.SetClipRect(0, 0, 100, 100);
    // Narrowing keeps the overlap of the old and the new rectangle: 50..150 against 0..100 leaves
    // 50..100 on both axes.
    g.ClipRect(TRect<int>(50, 50, 100, 100));
    ExpectRect(g.mClipRect, 50, 50, 50, 50);
    g.SetClipRect(TRect<int>(0, 0, 2000, 10)); // SetClipRect starts again from the whole target
    ExpectRect(g.mClipRect, 0, 0, 1024, 10);
}

TEST_F(GraphicsTest, ScaleCentreIsFixedInTranslatedCoordinates)
{
    Graphics g;
    g.Translate(10, 0);
    // The translation in force is added when the scale is set: 100 + 10 = 110 across, 100 + 0 =
    // 100 down.
    g.SetScale(2, 2, 100, 100);
    EXPECT_EQ(g.mScaleOrigX, 110);
    EXPECT_EQ(g.mScaleOrigY, 100);
    EXPECT_EQ(g.mScaleX, 2);
}

TEST_F(GraphicsTest, PopStateRestoresAndAnEmptyStackChangesNothing)
{
    Graphics g;
    g.PopState();
    EXPECT_EQ(g.mTransX, 0);
    g.PushState();
    g.SetColor(Color(255, 0, 0));
    g.Translate(5, 5);
    g.PopState();
    EXPECT_FALSE(g.GetColor() != Color::Black);
    EXPECT_EQ(g.mTransX, 0);
    EXPECT_TRUE(g.mStateStack.empty());

    g.PushState();
    g.Translate(3, 4);
    // A copy takes over the current translation but starts with an empty state stack, so popping
    // on the copy cannot undo the push made on g.
    Graphics copy(g);
    EXPECT_TRUE(copy.mStateStack.empty());
    EXPECT_EQ(copy.mTransX, 3);
    copy.PopState();
    EXPECT_EQ(copy.mTransY, 4);
    // Create follows the same rule as the copy constructor; the caller owns the result and deletes
    // it.
    Graphics* heap = g.Create();
    EXPECT_EQ(heap->mTransX, 3);
    EXPECT_TRUE(heap->mStateStack.empty());
    delete heap;
}

TEST_F(GraphicsTest, TransformStackConcatenatesOntoItsTop)
{
    VezeTransform2D m1;
    m1.Translate(1, 0);
    VezeTransform2D m2;
    m2.Scale(2, 2);
    VezeTransform2D m3;
    m3.Translate(0, 7);
    Graphics::PushTransform(m1, true);
    Graphics::PushTransform(m2, true);
    Graphics::PushTransform(m3, false);
    // This refers to the live stack, so the check after the pops sees its current contents.
    const std::vector<VezeMatrix3>& stack = Graphics::GetTransformStack();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[0].m[0][2], 1);
    // m2 x m1: m1 acts first, so its translation is scaled by m2
    EXPECT_EQ(stack[1].m[0][2], 2);
    EXPECT_EQ(stack[1].m[0][0], 2);
    // (1 + 1) * 2 = 4: translated first, then scaled.
    EXPECT_EQ((stack[1] * VezeVector2(1, 1)).x, 4);
    // Pushed with false, m3 stands alone instead of extending the entry below it, so the scale is
    // back to 1.
    EXPECT_EQ(stack[2].m[1][2], 7);
    EXPECT_EQ(stack[2].m[0][0], 1);
    Graphics::PopTransform();
    Graphics::PopTransform();
    Graphics::PopTransform();
    // One pop more than there were pushes: on an empty stack it must do nothing.
    Graphics::PopTransform();
    EXPECT_TRUE(stack.empty());
}

TEST_F(GraphicsTest, DestroyingAContextOnAnImageSubmitsTheBatch)
{
    MemoryImage target;
    target.Create(32, 32, PixelFormat_RGBA8888);
    {
        Graphics screen;
        screen.SetupDestContext();
        BeginPrimitive(3, GL_TRIANGLES);
        for (int i = 0; i < 3; ++i)
            AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    }
    // The screen context is gone by now, yet its three vertices still wait; the end of the context
    // on an image is what submits them below.
    EXPECT_EQ(VertexCount, 3);
    {
        Graphics* g = target.GetGraphics();
        delete g;
    }
    EXPECT_EQ(VertexCount, 0);
}

TEST_F(GraphicsTest, SetupDestContextSwitchesTargetsOnlyWhenTheyChange)
{
    MemoryImage target;
    target.Create(300, 20, PixelFormat_Default);
    Graphics screen;
    mGL.ClearRecord();
    screen.SetupDestContext();
    EXPECT_EQ(LastDrawTarget, 0u);
    EXPECT_EQ(mGL.Calls("BindFramebufferOES"), Strings{"BindFramebufferOES(36160, 7)"});
    mGL.ClearRecord();
    // The target is already current, so a repeated call must send nothing to GL.
    screen.SetupDestContext();
    EXPECT_TRUE(mGL.mCalls.empty());

    Graphics* g = target.GetGraphics();
    ExpectRect(g->mClipRect, 0, 0, 300, 20);
    g->SetupDestContext();
    EXPECT_EQ(LastDrawTarget, unsigned(target.mRenderTargetId));
    const std::string fb = std::to_string(target.mFrameBuffer);
    // The clip keeps the image's 300 x 20, but viewport and projection cover its power-of-two
    // texture, 512 x 32. Flush() has to precede the binding of the new framebuffer.
    EXPECT_EQ(mGL.Describe(),
              (Strings{"Flush()", "BindFramebufferOES(36160, " + fb + ")", "Viewport(0, 0, 512, 32)",
                       "MatrixMode(5889)", "LoadIdentity()", "Orthof(0, 512, 0, 32, 1, -1)",
                       "MatrixMode(5888)", "LoadIdentity()", "Scalef(0.125, 0.125, 1)"}));
    EXPECT_TRUE(NoTextureBound);
    delete g;
    SwitchToMainContext();
    EXPECT_EQ(LastDrawTarget, 0u);
}

TEST_F(GraphicsTest, ClearSubmitsPendingDrawingBeforeClearing)
{
    MemoryImage target;
    target.Create(16, 16, PixelFormat_RGBA8888);
    Graphics* g = target.GetGraphics();
    g->SetupDestContext();
    BeginPrimitive(3, GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    // Dropping the record here leaves just what Clear itself sends: the three waiting vertices
    // first, then the clear. In the other order the triangles would land on the cleared image.
    mGL.ClearRecord();
    g->Clear();
    EXPECT_EQ(mGL.Describe(), (Strings{"DrawArrays(4, 0, 3)", "ClearColor(0, 0, 0, 0)", "Clear(16384)"}));
    delete g;
}

} // namespace
} // namespace Veze
