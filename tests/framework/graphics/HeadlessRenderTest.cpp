// End-to-end drawing on headless Mesa: pixels read back from the main framebuffer after world
// rotation, a render target drawn into and then onto the screen, and an image file read, made
// into a texture and drawn plain and mirrored.
#include "RecordingFixture.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/ImageLib.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PremultiplyColor.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"

namespace Veze
{
namespace
{

constexpr uint32_t kRed = 0xFF0000FF; // 0xAABBGGRR
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kClear = 0x00000000;

class HeadlessRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::Veze::Test::ResetRenderer();
        ASSERT_TRUE(mContext.Create()) << "no EGL surfaceless GLES 1.1 context";
    }
    void TearDown() override { ::Veze::Test::ResetRenderer(); }

    // The pixel at logical-framebuffer position (x, y) with y growing downward.
    uint32_t ScreenPixel(int x, int y) const
    {
        return mContext.ReadPixels(mContext.MainFrameBuffer(), x, HeadlessGLContext::kMainHeight - 1 - y, 1,
                                   1)[0];
    }

    static void Quad(float x, float y, float w, float h, uint32_t colour, float u1 = 0, float v1 = 0,
                     float u2 = 0, float v2 = 0)
    {
        BeginPrimitive(6, GL_TRIANGLES);
        AddVertex(x, y, colour, u1, v1);
        AddVertex(x + w, y, colour, u2, v1);
        AddVertex(x, y + h, colour, u1, v2);
        AddVertex(x + w, y, colour, u2, v1);
        AddVertex(x, y + h, colour, u1, v2);
        AddVertex(x + w, y + h, colour, u2, v2);
    }

    HeadlessGLContext mContext;
};

TEST_F(HeadlessRenderTest, WorldRotationTurnsTheLandscapeScreenIntoThePortraitFramebuffer)
{
    struct Case
    {
        float degrees;
        int insideX, insideY;   // framebuffer position covered by logical (0, 0, 100, 50)
        int outsideX, outsideY; // and one just beside it
    };
    // At 90 degrees logical (0, 0) lands on the framebuffer's top-right corner and the rectangle
    // runs down its right edge; at -90 it lands on the bottom-left corner.
    const Case cases[] = {{90, 740, 60, 740, 110}, {-90, 25, 960, 60, 960}};
    for (const Case& c : cases)
    {
        SetScreenSize(1024, 768);
        SetWorldRotation(c.degrees);
        InitGraphics();
        BeginFrame();
        Graphics screen;
        {
            AutoCrit lock(GraphicsCritSect);
            screen.SetupDestContext();
            SetupDraw(nullptr, 0, true);
            Quad(0, 0, 100, 50, kRed);
        }
        EndFrame();
        EXPECT_EQ(ScreenPixel(c.insideX, c.insideY), kRed) << c.degrees;
        EXPECT_EQ(ScreenPixel(c.outsideX, c.outsideY), kClear) << c.degrees;
        EXPECT_EQ(ScreenPixel(384, 512), kClear) << c.degrees;
    }
}

TEST_F(HeadlessRenderTest, RenderTargetDrawnIntoThenOntoTheScreen)
{
    SetScreenSize(768, 1024); // portrait logical screen: logical and framebuffer positions agree
    SetWorldRotation(0);
    InitGraphics();
    BeginFrame();

    MemoryImage target;
    target.Create(64, 32, PixelFormat_Default);
    RecordProperty("RenderTargetPixelFormat", int(target.mPixelFormat)); // 2, or 1 after a fallback
    {
        Graphics* g = target.GetGraphics();
        AutoCrit lock(GraphicsCritSect);
        g->SetupDestContext();
        SetupDraw(nullptr, 0, true);
        Quad(0, 0, 32, 16, kGreen); // the image's top-left quarter
        delete g;
    }
    {
        Graphics screen;
        AutoCrit lock(GraphicsCritSect);
        screen.SetupDestContext();
        SetupDraw(&target, 0, false);
        float u1, v1, u2, v2;
        target.GetTexCoord(0, 0, &u1, &v1);
        target.GetTexCoord(64, 32, &u2, &v2);
        Quad(100, 200, 64, 32, 0xFFFFFFFF, u1, v1, u2, v2);
    }
    EndFrame();
    SwitchToMainContext();

    EXPECT_EQ(ScreenPixel(110, 205), kGreen); // top-left quarter of the image
    EXPECT_EQ(ScreenPixel(130, 214), kGreen);
    EXPECT_EQ(ScreenPixel(150, 205), kClear); // top-right: cleared, transparent
    EXPECT_EQ(ScreenPixel(110, 225), kClear); // bottom-left
    EXPECT_EQ(ScreenPixel(90, 205), kClear);  // beside the image
}

TEST_F(HeadlessRenderTest, AdditiveBlendingAddsPremultipliedColours)
{
    SetScreenSize(768, 1024);
    SetWorldRotation(0);
    InitGraphics();
    BeginFrame();
    Graphics screen;
    {
        AutoCrit lock(GraphicsCritSect);
        screen.SetupDestContext();
        SetupDraw(nullptr, 0, true);
        Quad(0, 0, 20, 20, kRed);
        SetupDraw(nullptr, 1, true);
        Quad(0, 0, 20, 20, PremultiplyColor(Color(0, 255, 0, 128)));
        SetupDraw(nullptr, 0, true);
        Quad(40, 0, 20, 20, kRed);
        Quad(40, 0, 20, 20, PremultiplyColor(Color(0, 255, 0, 128)));
    }
    EndFrame();
    // additive: (255, 128, 0) with alpha saturated; normal: red under half-transparent green
    EXPECT_EQ(ScreenPixel(10, 10), 0xFF0080FFu);
    const uint32_t over = ScreenPixel(50, 10);
    EXPECT_NEAR(double(over & 0xFF), 127, 1);
    EXPECT_NEAR(double((over >> 8) & 0xFF), 128, 1);
    EXPECT_EQ(over >> 24, 0xFFu);
}

TEST_F(HeadlessRenderTest, ImageFileDrawnPlainAndMirrored)
{
    SetScreenSize(768, 1024);
    SetWorldRotation(0);
    InitGraphics();
    BeginFrame();
    // A 2 x 2 PNG: red, green / blue, white.
    ::Veze::Test::TempDir dir;
    ::Veze::Test::PngSpec spec;
    spec.mWidth = 2;
    spec.mHeight = 2;
    spec.mColorType = 2;
    spec.mPixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    ::Veze::Test::WritePNG(dir.File("quad.png"), spec);
    std::unique_ptr<ImageLib::Image> file(ImageLib::GetImage(dir.File("quad"), false));
    ASSERT_TRUE(file);
    auto image = std::make_unique<Image>(PixelFormat_RGBA8888, 2, 2, file->GetBits());
    {
        Graphics screen;
        screen.SetFastStretch(true);
        screen.DrawImage(image.get(), 100, 200, 20, 20);
        screen.DrawImageMirror(image.get(), TRect<int>(200, 200, 20, 20), TRect<int>(0, 0, 2, 2), true);
    }
    EndFrame();
    SwitchToMainContext();
    image.reset();

    EXPECT_EQ(ScreenPixel(105, 205), kRed);
    EXPECT_EQ(ScreenPixel(115, 205), kGreen);
    EXPECT_EQ(ScreenPixel(105, 215), 0xFFFF0000u);
    EXPECT_EQ(ScreenPixel(115, 215), 0xFFFFFFFFu);
    EXPECT_EQ(ScreenPixel(205, 205), kGreen);
    EXPECT_EQ(ScreenPixel(215, 205), kRed);
    EXPECT_EQ(ScreenPixel(125, 205), kClear);
}

// A large picture drawn at whole pixels samples nearest, and without blending when it is opaque:
// the pixels are the ones the linear, blended draw gives, the screen turned as the game turns it.
TEST_F(HeadlessRenderTest, OneToOneBlitsGiveThePixelsOfTheFilteredBlendedDraw)
{
    constexpr int kW = 200;
    constexpr int kH = 150;
    struct Case
    {
        const char* mName;
        bool mSeeThrough; // some pixels half transparent
    };
    const Case cases[] = {{"opaque", false}, {"see-through", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::vector<uint32_t> pixels(size_t(kW) * kH);
        uint32_t seed = 12345;
        for (uint32_t& pixel : pixels)
        {
            seed = seed * 1664525u + 1013904223u;
            pixel = (seed >> 8) | 0xFF000000u;
            if (c.mSeeThrough && (seed & 3) == 0)
                pixel = (pixel & 0x007F7F7Fu) | 0x80000000u; // premultiplied, alpha 128
        }
        const auto frame = [&](bool oneToOne)
        {
            ::Veze::Test::ResetRenderer();
            SetScreenSize(1024, 768);
            SetWorldRotation(90);
            InitGraphics();
            BeginFrame();
            Image image(PixelFormat_RGBA8888, kW, kH, pixels.data());
            EXPECT_EQ(image.mOpaque, !c.mSeeThrough);
            {
                Graphics screen;
                AutoCrit lock(GraphicsCritSect);
                screen.SetupDestContext();
                SetupDraw(nullptr, 0, true);
                Quad(0, 0, 400, 300, 0xFF204060u); // something under the picture
                if (oneToOne)
                    image.Blt(37, 41, TRect<int>(0, 0, kW, kH), Color::White, 0);
                else
                {
                    SetupDraw(&image, 0, true);
                    float u1, v1, u2, v2;
                    image.GetTexCoord(0, 0, &u1, &v1);
                    image.GetTexCoord(kW, kH, &u2, &v2);
                    Quad(37, 41, kW, kH, 0xFFFFFFFFu, u1, v1, u2, v2);
                }
                EXPECT_EQ(BlendingOff, oneToOne && !c.mSeeThrough);
                FlushGraphics();
            }
            EndFrame();
            SwitchToMainContext();
            return mContext.ReadPixels(mContext.MainFrameBuffer(), 0, 0, HeadlessGLContext::kMainWidth,
                                       HeadlessGLContext::kMainHeight);
        };
        const std::vector<uint32_t> filtered = frame(false);
        const std::vector<uint32_t> oneToOne = frame(true);
        ASSERT_EQ(filtered.size(), oneToOne.size());
        size_t differing = 0;
        for (size_t i = 0; i < filtered.size(); ++i)
            differing += filtered[i] != oneToOne[i];
        EXPECT_EQ(differing, 0u);
    }
}

} // namespace
} // namespace Veze
