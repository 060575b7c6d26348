// Textures of new images, the blits of Image and the release of owned textures.
#include "framework/graphics/Image.h"

#include "framework/graphics/Graphics.h"
#include "tests/framework/graphics/BatchReader.h"
#include "tests/framework/graphics/RecordingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

using Veze::Test::BatchVertices;
using Veze::Test::BoundsOf;
using Veze::Test::MakeTestImage;

// Gives the tests an image to fill and a clip that covers the logical screen. Blits leave their
// vertices in the renderer's shared batch, where BatchVertices and BoundsOf read them back, while
// texture and state changes are looked up in the GL record. Several tests set VertexCount to 0
// between blits, since the batch otherwise keeps growing and the indices and bounds would take in
// earlier quads.
class ImageBlitTest : public Veze::Test::RecordingFixture
{
protected:
    Image mImg;
    const TRect<int> mScreen{0, 0, 1024, 768};
};

TEST_F(ImageBlitTest, TextureSizesAndLimits)
{
    struct Case
    {
        int mW;
        int mH;
        bool mNpot;
        int mTexW;
        int mTexH;
        float mMaxU;
        float mMaxV;
    };
    // Without the extension each side is rounded up to a power of two, and the limits say how much
    // of the texture the picture fills: 100 / 128 = 0.78125 and 60 / 64 = 0.9375. With it the
    // texture has the picture's own size and both limits are 1.
    const Case cases[] = {
        {100, 60, false, 128, 64, 0.78125f, 0.9375f},
        {10, 10, false, 16, 16, 0.625f, 0.625f},
        {64, 32, false, 64, 32, 1, 1},
        {100, 60, true, 100, 60, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mW << "x" << c.mH << (c.mNpot ? " npot" : ""));
        // Set before the image is constructed, since that is when the texture's size is chosen.
        mGL.mExtensions = c.mNpot ? "GL_OES_framebuffer_object GL_APPLE_texture_2D_limited_npot" : "";
        mGL.ClearRecord();
        std::vector<uint32_t> pixels(size_t(c.mW * c.mH), 0xFFFFFFFF);
        Image img(PixelFormat_RGBA8888, c.mW, c.mH, pixels.data());
        EXPECT_FLOAT_EQ(img.mMaxU, c.mMaxU);
        EXPECT_FLOAT_EQ(img.mMaxV, c.mMaxV);
        const auto uploads = mGL.Calls("TexImage2D");
        ASSERT_EQ(uploads.size(), 1u);
        const std::string size = std::to_string(c.mTexW) + ", " + std::to_string(c.mTexH);
        EXPECT_NE(uploads[0].find(size), std::string::npos) << uploads[0];
        // A picture that fills its texture needs the one TexImage2D call; a smaller one is
        // followed by a TexSubImage2D.
        EXPECT_EQ(mGL.Calls("TexSubImage2D").size(), c.mTexW == c.mW && c.mTexH == c.mH ? 0u : 1u);
    }
}

TEST_F(ImageBlitTest, OwnedTextureGoesAfterThePendingDrawing)
{
    std::vector<uint32_t> pixels(16 * 16, 0);
    // Held by pointer so that the test decides when the image dies, with its blit still waiting in
    // the batch.
    auto img = std::make_unique<Image>(PixelFormat_RGBA8888, 16, 16, pixels.data());
    // Noted now because the image no longer exists when the deletion is looked up.
    const unsigned texture = img->mTexture;
    img->Blt(0, 0, TRect<int>(0, 0, 16, 16), Color::White, 0);
    mGL.ClearRecord();
    img.reset();
    const auto calls = mGL.Describe();
    const auto draw = std::find_if(calls.begin(), calls.end(),
                                   [](const std::string& c) { return c.rfind("DrawArrays", 0) == 0; });
    const auto del =
        std::find(calls.begin(), calls.end(), "DeleteTextures(1, " + std::to_string(texture) + ")");
    ASSERT_NE(draw, calls.end());
    ASSERT_NE(del, calls.end());
    // The waiting quad samples this texture, so it must be submitted before the texture is
    // deleted.
    EXPECT_LT(draw - calls.begin(), del - calls.begin());
    EXPECT_EQ(VertexCount, 0);
    // GL drops its binding of a deleted texture and may hand the same name out again, so the
    // renderer must not go on believing it is bound.
    EXPECT_TRUE(NoTextureBound);

    // A sub-image owns nothing.
    Image owner;
    MakeTestImage(owner, 32, 32);
    mGL.ClearRecord();
    {
        // The piece draws from the owner's texture. Deleting it here would leave the owner, which
        // is still alive, without its picture.
        Image piece(&owner, 0, 0, 8, 8);
    }
    EXPECT_TRUE(mGL.Calls("DeleteTextures").empty());
}

TEST_F(ImageBlitTest, TransparentTintEmitsNothing)
{
    MakeTestImage(mImg, 20, 10);
    // Alpha 0 is the point here: the blits below return without emitting vertices, whatever the
    // tint's colour.
    const Color clear(255, 255, 255, 0);
    const TRect<int> src(0, 0, 20, 10);
    VezeTransform2D m;
    const TriVertex tri[1][3] = {};
    mImg.Blt(0, 0, src, clear, 0);
    mImg.BltF(0, 0, src, clear, 0);
    mImg.BltMirror(0, 0, src, clear, 0);
    mImg.StretchBlt(TRect<int>(0, 0, 40, 20), src, mScreen, clear, 0, false, false);
    mImg.BltRotated(0, 0, src, mScreen, clear, 0, 1.0, 10, 5, false);
    mImg.BltMatrix(50, 50, m, mScreen, clear, 0, src, true);
    EXPECT_EQ(VertexCount, 0);
    // Triangles have no alpha test.
    mImg.BltTrianglesTex(tri, 1, mScreen, clear, 0, 0, 0, true);
    EXPECT_EQ(VertexCount, 3);
}

TEST_F(ImageBlitTest, MirrorDrawsReversedInTheSamePlaceWithOrWithoutATransform)
{
    MakeTestImage(mImg, 20, 10);
    const TRect<int> src(0, 0, 20, 10);
    for (const bool stacked : {false, true})
    {
        SCOPED_TRACE(stacked ? "transform stack" : "fast path");
        // The transform stack is shared by all contexts, so it is emptied before each round
        // chooses its path.
        Graphics::GetTransformStack().clear();
        // An identity transform moves nothing but makes the stack non-empty, so the same positions
        // are expected from the transformed path.
        if (stacked)
            Graphics::PushTransform(VezeTransform2D(), false);
        VertexCount = 0;
        mImg.Blt(30, 40, src, Color::White, 0);
        mImg.BltMirror(30, 40, src, Color::White, 0);
        const auto v = BatchVertices();
        // Two quads of two triangles: 0 to 5 are the plain blit, 6 to 11 the mirrored one.
        ASSERT_EQ(v.size(), 12u);
        // Each corner of the plain blit has a corner of the mirrored one at the same place,
        // showing the texture reversed left to right.
        for (size_t i = 0; i < 6; ++i)
        {
            // Matching goes by position because the two blits need not emit their corners in the
            // same order. The corners that the two triangles share occur twice, but either one
            // will do.
            const auto twin = std::find_if(v.begin() + 6, v.end(),
                                           [&](const Veze::Test::BatchVert& m)
                                           { return m.mX == v[i].mX && m.mY == v[i].mY; });
            ASSERT_NE(twin, v.end()) << i;
            // The test image spans the full 0 to 1 across, so a corner showing u in one blit shows
            // 1 - u in the other; v is unchanged.
            EXPECT_NEAR(v[i].mU, 1 - twin->mU, 1e-3) << i;
            EXPECT_NEAR(v[i].mV, twin->mV, 1e-3) << i;
        }
    }
}

TEST_F(ImageBlitTest, TransformStackMovesBlits)
{
    MakeTestImage(mImg, 20, 10);
    VezeTransform2D shift;
    shift.Translate(100, 0);
    Graphics::PushTransform(shift, false);
    mImg.Blt(5, 5, TRect<int>(0, 0, 20, 10), Color::White, 0);
    const auto b = BoundsOf(BatchVertices(), 0, 6);
    // 5 + 100 = 105 on the left, and 20 more on the right.
    EXPECT_FLOAT_EQ(b.mLeft, 105);
    EXPECT_FLOAT_EQ(b.mRight, 125);

    // A matrix blit at a position goes through top x T(x, y) x m x T(-w/2, -h/2).
    VertexCount = 0;
    mImg.BltMatrix(50, 50, VezeTransform2D(), mScreen, Color::White, 0, TRect<int>(0, 0, 20, 10), true);
    const auto c = BoundsOf(BatchVertices(), 0, 6);
    // The position is the picture's centre, and the pushed shift still applies: 50 + 100 - 20 / 2
    // = 140 across and 50 - 10 / 2 = 45 down.
    EXPECT_FLOAT_EQ(c.mLeft, 140);
    EXPECT_FLOAT_EQ(c.mTop, 45);
}

TEST_F(ImageBlitTest, TransformedQuadsStayWholeOnAFullScreenClipAndAreCutOnANarrowOne)
{
    MakeTestImage(mImg, 100, 100);
    const TRect<int> src(0, 0, 100, 100);
    // Partly off screen but inside the batch's range: two triangles.
    mImg.BltRotated(-60, -60, src, mScreen, Color::White, 0, 0.3, 50, 50, false);
    EXPECT_EQ(VertexCount, 6);
    const auto whole = BoundsOf(BatchVertices(), 0, 6);
    // Part of the quad really lies left of the screen, so the six vertices show that it was left
    // whole there.
    EXPECT_LT(whole.mLeft, 0);

    VertexCount = 0;
    const TRect<int> narrow(0, 0, 30, 30);
    mImg.BltRotated(-60, -60, src, narrow, Color::White, 0, 0.3, 50, 50, false);
    const auto v = BatchVertices();
    // Cutting may produce a different number of triangles, so just their presence is required; the
    // bounds below would say nothing about an empty batch.
    ASSERT_GT(v.size(), 0u);
    const auto cut = BoundsOf(v, 0, v.size());
    EXPECT_GE(cut.mLeft, 0);
    EXPECT_GE(cut.mTop, 0);
    EXPECT_LE(cut.mRight, 30);
    EXPECT_LE(cut.mBottom, 30);
}

TEST_F(ImageBlitTest, StretchingFiltersAsAskedAndEmptySourcesDrawNothing)
{
    MakeTestImage(mImg, 20, 10);
    mImg.StretchBlt(TRect<int>(10, 10, 40, 20), TRect<int>(0, 0, 20, 10), mScreen, Color::White, 0, true,
                    false);
    // The fast stretch asked for by the argument before last switches the image to nearest
    // sampling.
    EXPECT_FALSE(mImg.mLinearFilter);
    const auto b = BoundsOf(BatchVertices(), 0, 6);
    // The destination alone decides the size: 10 + 40 = 50 and 10 + 20 = 30, twice the source.
    EXPECT_FLOAT_EQ(b.mRight, 50);
    EXPECT_FLOAT_EQ(b.mBottom, 30);

    VertexCount = 0;
    // The source is 0 wide here while the destination has an area, so it is the source that stops
    // the draw.
    mImg.StretchBlt(TRect<int>(10, 10, 40, 20), TRect<int>(0, 0, 0, 10), mScreen, Color::White, 0, false,
                    false);
    EXPECT_EQ(VertexCount, 0);
}

// A large picture laid on whole pixels samples nearest, and blends not at all when it and its tint
// are opaque; at half a pixel, small, or see-through, it draws as recorded. A later draw that is
// not one to one finds the recorded linear filter again.
TEST_F(ImageBlitTest, OneToOneBlitsOfLargePicturesSampleNearestAndOpaqueOnesDoNotBlend)
{
    // Inputs of one draw, then the two shortcuts it may take. They are separate flags because a
    // see-through picture may still sample nearest while it needs blending.
    struct Case
    {
        const char* mName;
        int mSize;
        float mX;
        uint32_t mCorner; // the first pixel; the others are opaque white
        int mTintAlpha;
        bool mNearest;
        bool mBlendingOff;
    };
    // Each row after the first changes one condition. A single see-through pixel or a tint alpha
    // of 200 costs the blending shortcut alone; half a pixel of offset or a side of 100 instead of
    // 128 costs both.
    const Case cases[] = {
        {"opaque at whole pixels", 128, 10, 0xFFFFFFFF, 255, true, true},
        {"one see-through pixel", 128, 10, 0x7F7F7F7F, 255, true, false},
        {"see-through tint", 128, 10, 0xFFFFFFFF, 200, true, false},
        {"half a pixel over", 128, 10.5f, 0xFFFFFFFF, 255, false, false},
        {"small", 100, 10, 0xFFFFFFFF, 255, false, false},
    };
    // Recorded calls show GL enums as numbers: 3553 is GL_TEXTURE_2D, 10240 GL_TEXTURE_MAG_FILTER,
    // 9728 GL_NEAREST and 9729 GL_LINEAR. The 3042 below is GL_BLEND.
    const std::string nearest = "TexParameteri(3553, 10240, 9728)";
    const std::string linear = "TexParameteri(3553, 10240, 9729)";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::vector<uint32_t> pixels(size_t(c.mSize) * size_t(c.mSize), 0xFFFFFFFF);
        pixels[0] = c.mCorner;
        Image img(PixelFormat_RGBA8888, c.mSize, c.mSize, pixels.data());
        mGL.ClearRecord();
        img.BltF(c.mX, 20, TRect<int>(0, 0, c.mSize, c.mSize), Color(255, 255, 255, c.mTintAlpha), 0);
        FlushGraphics();
        const auto calls = mGL.Describe();
        const auto has = [&](const std::string& call)
        { return std::count(calls.begin(), calls.end(), call) > 0; };
        EXPECT_EQ(has(nearest), c.mNearest);
        EXPECT_EQ(has("Disable(3042)"), c.mBlendingOff);
        EXPECT_EQ(BlendingOff, c.mBlendingOff);
        // Nearest sampling is a matter of this draw; the filter recorded in the image stays
        // linear, which is what the next draw goes back to.
        EXPECT_TRUE(img.mLinearFilter);

        mGL.ClearRecord();
        // Half a pixel off the grid, so neither shortcut applies. The linear filter and blending
        // are sent again exactly where the draw before had turned them off, and otherwise no call
        // is wasted.
        img.BltF(10.5f, 20, TRect<int>(0, 0, c.mSize, c.mSize), Color::White, 0);
        FlushGraphics();
        const auto after = mGL.Describe();
        EXPECT_EQ(std::count(after.begin(), after.end(), linear), c.mNearest ? 1 : 0);
        EXPECT_EQ(std::count(after.begin(), after.end(), std::string("Enable(3042)")),
                  c.mBlendingOff ? 1 : 0);
        EXPECT_FALSE(BlendingOff);
    }
}

TEST_F(ImageBlitTest, PicturesOfEveryFormatKnowWhetherTheyAreOpaque)
{
    struct Case
    {
        PixelFormat mFormat;
        uint32_t mPixel; // the second of two pixels; the first is opaque in every format
        bool mOpaque;
    };
    // 16-bit pixels are little-endian words with alpha in the low bits.
    const Case cases[] = {
        {PixelFormat_RGBA8888, 0xFFFFFFFF, true}, {PixelFormat_RGBA8888, 0xFEFFFFFF, false},
        {PixelFormat_RGBA4444, 0xFFFF, true},     {PixelFormat_RGBA4444, 0xFFFE, false},
        {PixelFormat_RGBA5551, 0x0001, true},     {PixelFormat_RGBA5551, 0xFFFE, false},
        {PixelFormat_RGB565, 0x0000, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.mFormat) << " " << std::hex << c.mPixel);
        uint32_t pixels[2] = {0xFFFFFFFF, c.mPixel};
        if (c.mFormat != PixelFormat_RGBA8888)
        {
            // Packs both 16-bit pixels into the first four bytes of the buffer, so that one
            // constructor call serves the 16-bit and the 32-bit formats.
            const uint16_t words[2] = {0xFFFF, uint16_t(c.mPixel)};
            std::memcpy(pixels, words, sizeof(words));
        }
        Image img(c.mFormat, 2, 1, pixels);
        // Colour does not count: 0x0001 in 5551 is black with its alpha bit set and is opaque,
        // 0xFFFE lacks the bit and is not. RGB565 stores no alpha, so even 0x0000 is opaque.
        EXPECT_EQ(img.mOpaque, c.mOpaque);
    }
}

// Areas of a picture made from pixels know whether they are all transparent or all opaque, in a
// piece of a shared texture too, judged by the 2 by 2 blocks of the texture that hold them;
// pictures without pixels know nothing.
TEST_F(ImageBlitTest, AreasKnowWhetherTheyAreClearOrOpaque)
{
    // 9 x 7: columns 0-5 clear but for one faint pixel at (4, 3), columns 6-8 opaque.
    std::vector<uint32_t> pixels(9 * 7, 0xFF8040C0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 6; ++x)
            pixels[size_t(y) * 9 + size_t(x)] = 0;
    // Row 3, column 4 with alpha 0x40. It spoils its block, columns 4-5 and rows 2-3, for both
    // questions.
    pixels[3 * 9 + 4] = 0x40000000;
    Image sheet(PixelFormat_RGBA8888, 9, 7, pixels.data());
    // Areas of the piece are counted from its own corner: column 4 of the piece is column 6 of the
    // sheet.
    Image piece(&sheet, 2, 2, 7, 5); // columns 2-8, rows 2-6 of the sheet
    struct Case
    {
        const Image* mImage;
        TRect<int> mArea;
        bool mClear;
        bool mOpaque;
    };
    // An area reaching outside its image answers no to both questions, as does an empty one. {-1,
    // 0, 2, 5} of the piece is refused although the sheet is clear there. {2, 2, 2, 3} of the
    // piece is columns 4-5, rows 4-6 of the sheet, just below the faint pixel's block, and so is
    // clear; {2, 0, 2, 2} is that very block and is neither.
    const Case cases[] = {
        {&sheet, {0, 0, 4, 7}, true, false},
        {&sheet, {0, 0, 6, 2}, true, false},
        {&sheet, {0, 0, 6, 7}, false, false},
        {&sheet, {6, 0, 3, 7}, false, true},
        {&sheet, {4, 0, 5, 7}, false, false},
        {&sheet, {8, 6, 1, 1}, false, true},
        {&sheet, {4, 4, 2, 3}, true, false},
        {&sheet, {5, 3, 1, 1}, false, false}, // clear, but its block holds the faint pixel
        {&sheet, {0, 0, 10, 7}, false, false},
        {&sheet, {0, 0, 0, 7}, false, false},
        {&piece, {0, 0, 2, 5}, true, false},
        {&piece, {4, 0, 3, 5}, false, true},
        {&piece, {2, 2, 2, 3}, true, false},
        {&piece, {2, 0, 2, 2}, false, false},
        {&piece, {-1, 0, 2, 5}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.mImage == &sheet ? "sheet " : "piece ") << c.mArea.mX << ","
                                        << c.mArea.mY << " " << c.mArea.mWidth << "x" << c.mArea.mHeight);
        EXPECT_EQ(c.mImage->IsAreaClear(c.mArea), c.mClear);
        EXPECT_EQ(c.mImage->IsAreaOpaque(c.mArea), c.mOpaque);
    }
    // 16-bit alpha in the low bits of little-endian words: 4444 and 5551.
    uint16_t fourBits[4] = {0x0000, 0xFFF0, 0x123F, 0xFFFF};
    Image sixteen(PixelFormat_RGBA4444, 4, 1, fourBits);
    EXPECT_TRUE(sixteen.IsAreaClear({0, 0, 2, 1}));
    EXPECT_TRUE(sixteen.IsAreaOpaque({2, 0, 2, 1}));
    uint16_t oneBit[4] = {0xFFFE, 0xFFFE, 0x0001, 0x0001};
    Image stencil(PixelFormat_RGBA5551, 4, 1, oneBit);
    EXPECT_TRUE(stencil.IsAreaClear({0, 0, 2, 1}));
    EXPECT_TRUE(stencil.IsAreaOpaque({2, 0, 2, 1}));
    // With null pixels there is nothing to judge by. Both answers are no, so a caller neither
    // skips such an area nor draws it unblended.
    Image empty(PixelFormat_RGBA8888, 8, 8, nullptr);
    EXPECT_FALSE(empty.IsAreaClear({0, 0, 8, 8}));
    EXPECT_FALSE(empty.IsAreaOpaque({0, 0, 8, 8}));
}

// The opaque piece of a sheet that also holds see-through pictures draws one to one without
// blending; the see-through piece next to it blends.
TEST_F(ImageBlitTest, OpaquePiecesOfASheetDoNotBlend)
{
    std::vector<uint32_t> pixels(256 * 128, 0xFFFFFFFF);
    for (int y = 0; y < 128; ++y)
        pixels[size_t(y) * 256 + 200] = 0x80808080;
    Image sheet(PixelFormat_RGBA8888, 256, 128, pixels.data());
    // The sheet as a whole must not be opaque, or the first piece would prove nothing: column 200
    // is half transparent and lies in the right half, columns 128-255.
    ASSERT_FALSE(sheet.mOpaque);
    for (const bool opaquePiece : {true, false})
    {
        SCOPED_TRACE(opaquePiece ? "opaque piece" : "see-through piece");
        // The pieces are 128 on a side and drawn at whole pixels, as in the one-to-one cases
        // above, so opacity alone decides about blending. The opaque piece goes first, and the
        // second therefore has to turn blending on again.
        Image piece(&sheet, opaquePiece ? 0 : 128, 0, 128, 128);
        piece.Blt(10, 20, TRect<int>(0, 0, 128, 128), Color::White, 0);
        EXPECT_EQ(BlendingOff, opaquePiece);
        FlushGraphics();
    }
    SetupDraw(nullptr, 0, true);
    EXPECT_FALSE(BlendingOff);
}

TEST_F(ImageBlitTest, TriangleCornersTakeTheirOwnColourOrTheTint)
{
    MakeTestImage(mImg, 20, 10);
    // Corners 0 and 2 keep the colour a TriVertex starts with, which stands for taking the tint.
    TriVertex tri[1][3] = {{TriVertex(0, 0, 0, 0), TriVertex(10, 0, 0.5f, 0), TriVertex(0, 10, 0, 1)}};
    tri[0][1].color = 0x80FF0000; // half-transparent red, packed 0xAARRGGBB
    mImg.BltTrianglesTex(tri, 1, mScreen, Color(0, 0, 255), 0, 100, 200, true);
    const auto v = BatchVertices();
    ASSERT_EQ(v.size(), 3u);
    // Batch colours are packed 0xAABBGGRR, so the opaque blue tint reads FF in the second byte
    // from the top.
    EXPECT_EQ(v[0].mColour, 0xFFFF0000u);
    // The corner's own colour replaces the tint, as no blue is left, and is premultiplied: red 255
    // at alpha 0x80 becomes 0x80, now in the lowest byte.
    EXPECT_EQ(v[1].mColour, 0x80000080u);
    // The offset (100, 200) is added to the corners: 10 + 100 = 110 and 10 + 200 = 210.
    EXPECT_FLOAT_EQ(v[1].mX, 110);
    EXPECT_FLOAT_EQ(v[2].mY, 210);
    EXPECT_NEAR(v[1].mU, 0.5, 1e-3);
}

} // namespace
} // namespace Veze
