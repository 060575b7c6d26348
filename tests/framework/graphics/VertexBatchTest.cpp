// The vertex batch: encodings, colour promotion, submission rules and the GL state caches.
#include "RecordingFixture.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/VertexList.h"

#include <string>
#include <vector>

namespace Veze
{
namespace
{

using Strings = std::vector<std::string>;

// The inherited mGL keeps the GL calls as text, so tests compare whole sequences in order.
// Constants appear as numbers: 3553 is GL_TEXTURE_2D, 32884, 32886 and 32888 are the vertex,
// colour and texture coordinate arrays, and draw mode 4 is GL_TRIANGLES.
class VertexBatchTest : public Test::RecordingFixture
{
};

TEST_F(VertexBatchTest, PositionsAndTextureCoordinatesAreEncoded)
{
    Image img;
    img.mTexture = 5;
    SetupDraw(&img, 0, true);
    BeginPrimitive(3, GL_TRIANGLES);
    AddVertex(0.9f, -0.1f, 0xFFFFFFFF, 0, 1);
    AddVertex(-4096, 4095.875f, 0xFFFFFFFF, 0.5f, 31.99f);
    AddVertex(1, 2, 0xFFFFFFFF, 1, 0);
    // Positions are stored in eighths and cut toward zero: 0.9 * 8 = 7.2 gives 7, and -0.1 * 8 =
    // -0.8 gives 0, not -1.
    EXPECT_EQ(Vertices[0].x, 7);
    EXPECT_EQ(Vertices[0].y, 0);
    // A texture coordinate becomes -32768 + 2048 * value, so 0 lands on the lowest int16_t and 1
    // on -30720.
    EXPECT_EQ(Vertices[0].s, -32768);
    EXPECT_EQ(Vertices[0].t, -30720);
    // The ends of the position range: -4096 * 8 = -32768 and 4095.875 * 8 = 32767 just fit an
    // int16_t.
    EXPECT_EQ(Vertices[1].x, -32768);
    EXPECT_EQ(Vertices[1].y, 32767);
    EXPECT_EQ(Vertices[1].s, -31744);
    // 31.99 * 2048 is about 65515.5, and taking 32768 off leaves 32747 after the cut; a coordinate
    // of 32 would no longer fit.
    EXPECT_EQ(Vertices[1].t, 32747);
    FlushGraphics();
    ASSERT_EQ(mGL.mDraws.size(), 1u);
    EXPECT_TRUE(mGL.mDraws[0].mTextured);
    EXPECT_EQ(mGL.mDraws[0].mXY, (std::vector<int16_t>{7, 0, -32768, 32767, 8, 16}));
}

TEST_F(VertexBatchTest, UntexturedVerticesLeaveTextureSlotsAlone)
{
    // With no texture set up, AddVertex must not write s, so the marker survives although 0.5 is
    // passed.
    Vertices[0].s = 123;
    BeginPrimitive(1, GL_TRIANGLES);
    AddVertex(1, 1, 0xFF0000FF, 0.5f, 0.5f);
    EXPECT_EQ(Vertices[0].s, 123);
}

TEST_F(VertexBatchTest, OneColourBatchUsesGlColorOnly)
{
    FlushGraphics();
    BeginPrimitive(6, GL_TRIANGLES);
    for (int i = 0; i < 6; ++i)
        AddVertex(float(i), 0, 0xFF0000FF, 0, 0);
    // While the vertices agree, the colour lives in GlobalColor alone and no per-vertex entry is
    // written, hence the count of 0.
    EXPECT_EQ(GlobalColor, 0xFF0000FFu);
    EXPECT_EQ(ColorsCount, 0);
    EndFrame();
    // Red is the lowest byte of the packed colour, then green, blue and alpha: 0xFF0000FF is sent
    // as (255, 0, 0, 255).
    EXPECT_EQ(mGL.Describe(), (Strings{"Color4ub(255, 0, 0, 255)", "DrawArrays(4, 0, 6)"}));
    EXPECT_TRUE(mGL.mDraws[0].mColors.empty());
    EXPECT_EQ(mGL.mDraws[0].mColor, 0xFF0000FFu);
}

TEST_F(VertexBatchTest, ASecondColourPromotesTheBatchToAColourArray)
{
    BeginPrimitive(6, GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        AddVertex(0, 0, 0xFF00FF00, 0, 0);
    AddVertex(0, 0, 0x80000080, 0, 0);
    AddVertex(0, 0, 0xFF00FF00, 0, 0);
    AddVertex(0, 0, 0xFF00FF00, 0, 0);
    // The fourth vertex is the first to differ. The three before it get their green entries filled
    // in at that point, and the later ones are stored as they come, so the count equals the six
    // vertices.
    EXPECT_EQ(ColorsCount, 6);
    FlushGraphics();
    EXPECT_EQ(mGL.Describe(), (Strings{"EnableClientState(32886)", "DrawArrays(4, 0, 6)"}));
    EXPECT_EQ(mGL.mDraws[0].mColors, (std::vector<uint32_t>{0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0x80000080,
                                                            0xFF00FF00, 0xFF00FF00}));
    EXPECT_EQ(GlobalColor, 0xFF00FF00u);

    // Back to one colour: the array goes off and glColor4ub takes the shared colour.
    BeginPrimitive(3, GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        AddVertex(0, 0, 0xFF00FF00, 0, 0);
    mGL.ClearRecord();
    FlushGraphics();
    // GlobalColor was already this green, yet the colour must be sent: the batch before drew from
    // the array without a Color4ub, and GL's current colour can't be relied on after such a draw.
    EXPECT_EQ(mGL.Describe(),
              (Strings{"DisableClientState(32886)", "Color4ub(0, 255, 0, 255)", "DrawArrays(4, 0, 3)"}));
}

TEST_F(VertexBatchTest, BeginPrimitiveFlushesOnlyWhenTheBatchCannotTakeTheVertices)
{
    struct Case
    {
        int inBatch;
        unsigned mode;
        bool flushes;
    };
    // The batch holds 8096 vertices: 8090 + 6 = 8096 still fits, while 8091 + 6 = 8097 must flush
    // first. A change of mode flushes at any fill level, but an empty batch has nothing to draw.
    const Case cases[] = {{8090, GL_TRIANGLES, false},
                          {8091, GL_TRIANGLES, true},
                          {6, GL_LINES, true},
                          {0, GL_TRIANGLES, false}};
    for (const Case& c : cases)
    {
        ::Veze::Test::ResetRenderer();
        mGL.ClearRecord();
        // AddVertex is called without BeginPrimitive here, so the mode of the waiting vertices is
        // set by hand; the GL_LINES case needs it to differ.
        CurrentPrimitive = GL_TRIANGLES;
        for (int i = 0; i < c.inBatch; ++i)
            AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
        BeginPrimitive(6, c.mode);
        EXPECT_EQ(mGL.mDrawCount, c.flushes ? 1 : 0) << c.inBatch << " " << c.mode;
        EXPECT_EQ(VertexCount, c.flushes ? 0 : c.inBatch);
        EXPECT_EQ(CurrentPrimitive, c.mode);
        // Each case expects only its own 0 or 1 draws, so the count must not carry over.
        mGL.mDrawCount = 0;
    }
}

TEST_F(VertexBatchTest, FlushResetsThePrimitiveEvenWhenEmpty)
{
    CurrentPrimitive = GL_LINES;
    FlushGraphics();
    EXPECT_EQ(CurrentPrimitive, kNoPrimitive);
    EXPECT_TRUE(mGL.mCalls.empty());
}

TEST_F(VertexBatchTest, RepeatedSetupDrawMakesNoGlCall)
{
    Image img;
    img.mTexture = 9;
    SetupDraw(&img, 0, true);
    // Only the bind is sent: linear filtering and blend mode 0 already match the cached state.
    EXPECT_EQ(mGL.Describe(), (Strings{"BindTexture(3553, 9)"}));
    BeginPrimitive(3, GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    mGL.ClearRecord();
    SetupDraw(&img, 0, true);
    EXPECT_TRUE(mGL.mCalls.empty());
    // The waiting vertices stay in the batch, so draws that share a texture and state can be
    // merged into one DrawArrays.
    EXPECT_EQ(VertexCount, 3);
}

TEST_F(VertexBatchTest, FilterChangeIsStoredOnTheTextureOwner)
{
    Image owner;
    owner.mTexture = 4;
    Image piece(&owner, 0, 0, 1, 1);
    SetupDraw(&piece, 0, false);
    // The piece has no texture of its own and binds its owner's texture 4. 10241 and 10240 are the
    // min and mag filters, 9728 is GL_NEAREST.
    EXPECT_EQ(mGL.Describe(), (Strings{"BindTexture(3553, 4)", "TexParameteri(3553, 10241, 9728)",
                                       "TexParameteri(3553, 10240, 9728)"}));
    EXPECT_FALSE(owner.mLinearFilter);
    EXPECT_FALSE(piece.mLinearFilter);
    mGL.ClearRecord();
    // Filtering belongs to the GL texture, so the owner must already know about the change made
    // through its piece; otherwise the same parameters would be sent again.
    SetupDraw(&owner, 0, false);
    EXPECT_TRUE(mGL.mCalls.empty());
}

TEST_F(VertexBatchTest, AdditiveUntexturedAfterTexturedNormalDrawing)
{
    Image img;
    img.mTexture = 3;
    SetupDraw(&img, 0, true);
    BeginPrimitive(3, GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    mGL.ClearRecord();

    SetupDraw(nullptr, 1, true);
    // Waiting vertices are drawn under the old state before the new one is set. Texturing is
    // switched on only at that flush, which is why Enable stands right before the draw, and the
    // unbind and additive BlendFunc(1, 1) come after it.
    EXPECT_EQ(mGL.Describe(), (Strings{"Enable(3553)", "EnableClientState(32888)", "DrawArrays(4, 0, 3)",
                                       "BindTexture(3553, 0)", "BlendFunc(1, 1)"}));
    BeginPrimitive(3, GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        AddVertex(0, 0, 0xFFFFFFFF, 0, 0);
    mGL.ClearRecord();

    SetupDraw(nullptr, 0, true);
    // The untextured batch turns texturing off at its own flush. Texture 0 is already bound, so
    // only the blend function follows; 771 is GL_ONE_MINUS_SRC_ALPHA.
    EXPECT_EQ(mGL.Describe(), (Strings{"Disable(3553)", "DisableClientState(32888)", "DrawArrays(4, 0, 3)",
                                       "BlendFunc(1, 771)"}));
}

TEST_F(VertexBatchTest, ExtensionNamesMatchWholeWordsOnly)
{
    // The wanted framebuffer name occurs first as the start of a longer word and only at the end
    // as a whole one, so the search must go on after a partial hit.
    mGL.mExtensions = "GL_OES_framebuffer_object_extra GL_OES_rgb8_rgba8 GL_X GL_OES_framebuffer_object";
    struct Case
    {
        const char* name;
        bool want;
    };
    // GL_OES_rgb8 fails on the word's right edge and OES_rgb8_rgba8 on its left edge; an empty
    // name is never supported.
    const Case cases[] = {{"GL_OES_framebuffer_object", true},
                          {"GL_OES_rgb8", false},
                          {"GL_X", true},
                          {"", false},
                          {"GL_X GL_OES_rgb8_rgba8", false},
                          {"OES_rgb8_rgba8", false},
                          {"GL_APPLE_texture_2D_limited_npot", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsGLExtensionSupported(c.name), c.want) << c.name;
}

TEST_F(VertexBatchTest, PowersOfTwoAndFullScreenClip)
{
    // An exact power maps to itself despite the "Above" in the name, and zero or a negative number
    // gives 1.
    const int cases[][2] = {{0, 1}, {1, 1}, {3, 4}, {64, 64}, {65, 128}, {-5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetClosestPowerOf2Above(c[0]), c[1]) << c[0];
    CurrentRenderTargetLogicalWidth = 1024;
    CurrentRenderTargetLogicalHeight = 768;
    const TRect<int> full(0, 0, 1024, 768);
    const TRect<int> shorter(0, 0, 1024, 767);
    EXPECT_TRUE(IsFullScreenClip(&full));
    EXPECT_FALSE(IsFullScreenClip(&shorter));
}

TEST_F(VertexBatchTest, InitGraphicsSetsThePortraitFramebufferAndRotation)
{
    SetWorldRotation(90);
    // A target other than 0 makes InitGraphics go through the switch back to the screen first.
    LastDrawTarget = 3;
    InitGraphics();
    // Switching back to the screen sets the main target up, then InitGraphics sets it up again.
    const Strings setup = {"BindFramebufferOES(36160, 7)",
                           "Viewport(0, 0, 768, 1024)",
                           "MatrixMode(5889)",
                           "LoadIdentity()",
                           "Orthof(0, 768, 1024, 0, 1, -1)",
                           "MatrixMode(5888)",
                           "LoadIdentity()",
                           "Translatef(384, 512, 0)",
                           "Rotatef(90, 0, 0, 1)",
                           "Translatef(-512, -384, 0)",
                           "Scalef(0.125, 0.125, 1)"};
    const Strings got = mGL.Describe();
    const size_t n = setup.size();
    // Guards the iterator ranges and indices below, which reach got[2 * n + 1].
    ASSERT_GE(got.size(), 2 * n + 2);
    EXPECT_EQ(got[0], "Flush()");
    EXPECT_EQ(Strings(got.begin() + 1, got.begin() + 1 + n), setup);
    // The second setup lacks the BindFramebufferOES call, hence the n - 1 entries compared from
    // setup.begin() + 1.
    EXPECT_EQ(Strings(got.begin() + 1 + n, got.begin() + 2 * n), Strings(setup.begin() + 1, setup.end()));
    EXPECT_EQ(got[2 * n], "EnableClientState(32884)");
    EXPECT_EQ(got[2 * n + 1], "Enable(3042)");
    EXPECT_EQ(LastDrawTarget, 0u);
    EXPECT_EQ(CurrentRenderTargetLogicalWidth, 1024);
    EXPECT_EQ(mGL.Calls("BlendFunc"), Strings{"BlendFunc(1, 771)"});
    EXPECT_EQ(mGL.Calls("TexCoordPointer").size(), 1u);
    // Texture coordinates are read straight from the interleaved vertex array, starting at the
    // first vertex's s.
    EXPECT_EQ(mGL.mTexCoordPtr, &Vertices[0].s);
}

TEST_F(VertexBatchTest, BeginFrameAppliesAPendingRotationOnce)
{
    SetWorldRotation(-90);
    BeginFrame();
    EXPECT_EQ(mGL.Calls("Rotatef"), Strings{"Rotatef(-90, 0, 0, 1)"});
    EXPECT_EQ(mGL.Calls("Clear"), Strings{"Clear(16384)"});
    mGL.ClearRecord();
    BeginFrame();
    // The first frame used up the pending rotation, so an unchanged one costs no matrix calls.
    EXPECT_TRUE(mGL.Calls("Rotatef").empty());
    EXPECT_TRUE(NoTextureBound);
}

TEST_F(VertexBatchTest, SwitchToMainContextActsOnlyAwayFromTheScreen)
{
    // The drawing target is the screen already, so the switch has nothing to undo.
    SwitchToMainContext();
    EXPECT_TRUE(mGL.mCalls.empty());
}

TEST(VertexListTest, GrowsOnTheHeapAfterItsInsideRoom)
{
    VertexList list;
    for (int i = 0; i < 100; ++i)
        list.push_back(VERTEX{float(i), 0, 0, 0, 0});
    // The first 100 vertices fit the room inside the list; the 101st moves them all to the heap
    // with room for 200, and element 57 shows that the old contents came along.
    EXPECT_EQ(list.capacity(), 100);
    list.push_back(VERTEX{100, 0, 0, 0, 0});
    EXPECT_EQ(list.capacity(), 200);
    EXPECT_EQ(list[57].x, 57);

    VertexList big;
    for (int i = 0; i < 300; ++i)
        big.push_back(VERTEX{float(i), 0, 0, 0, 0});
    VertexList copy;
    copy = big;
    // Assignment into a fresh list makes room for exactly the 300 copied vertices.
    EXPECT_EQ(copy.capacity(), 300);
    EXPECT_EQ(copy.size(), 300);
    EXPECT_EQ(copy[299].x, 299);
    copy.clear();
    EXPECT_EQ(copy.size(), 0);
    // Clearing drops the vertices but keeps the memory for the next fill.
    EXPECT_EQ(copy.capacity(), 300);
}

} // namespace
} // namespace Veze
