// Effects and floating texts drawn on headless Mesa and read back: the time bomb's red disc, a
// scaled, rotated text through its own text image, and the space blast's wedges cut from the
// board's background.
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelFormat.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/graphics/HeadlessScreen.h"
#include "tests/game/effects/EffectHostSupport.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/effects/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Veze::Test
{
namespace
{

// A white disc filling a SIZE x SIZE image, transparent around it.
std::unique_ptr<Image> DiscImage(int size)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size * size), 0);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) <= r)
                pixels[static_cast<size_t>(y * size + x)] = 0xFFFFFFFF;
    return std::make_unique<Image>(PixelFormat_RGBA8888, size, size, pixels.data());
}

class EffectsRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mScreen.Start()) << "no EGL surfaceless GLES 1.1 context";
        mSavedHeight = gPhysicalDisplayHeight;
        mSavedCircle = IMAGE_CIRCLE;
    }
    void TearDown() override
    {
        IMAGE_CIRCLE = mSavedCircle;
        gPhysicalDisplayHeight = mSavedHeight;
    }

    HeadlessScreen mScreen;
    int mSavedHeight = 0;
    Image* mSavedCircle = nullptr;
};

TEST_F(EffectsRenderTest, ExplosionIsARedDiscAroundItsPoint)
{
    const std::unique_ptr<Image> disc = DiscImage(64);
    IMAGE_CIRCLE = disc.get();
    gPhysicalDisplayHeight = 768;
    EffectMgr mgr;
    mgr.AddEffect(EffectType::Explosion, 400, 300, 2, false)->mSize = 80;

    BeginFrame();
    Graphics screen;
    mgr.Draw(&screen, 2);
    EndFrame();
    SwitchToMainContext();
    const std::vector<uint32_t> frame = mScreen.Frame();
    auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * HeadlessGLContext::kMainWidth + x)]; };

    // Red at alpha 150 over black, radius 102.4 around (512, 384).
    for (auto [x, y] : {std::pair{512, 384}, std::pair{512 + 95, 384}, std::pair{512, 384 - 95}})
    {
        EXPECT_NEAR(Red(at(x, y)), 150, 6) << x << "," << y;
        EXPECT_LT(Green(at(x, y)) + Blue(at(x, y)), 8);
    }
    for (auto [x, y] : {std::pair{512 + 110, 384}, std::pair{512 - 110, 384}, std::pair{512, 384 + 110},
                        std::pair{512 + 80, 384 + 80}})
        EXPECT_EQ(at(x, y) & 0xFFFFFF, 0u) << x << "," << y;
}

TEST_F(EffectsRenderTest, ScaledRotatedTextDrawsOnlyInsideItsImage)
{
    PlainFontScope font;
    font.mFont.mFill = true;
    gPhysicalDisplayHeight = 600; // board units are pixels
    FloatingTextMgr mgr;
    FloatingText* text = mgr.AddText();
    text->mFontId = BlockFont::kId;
    text->mColor = 0xFFFF00;
    text->mX = 300;
    text->mY = 400;
    text->mLayer = 3;
    text->SetText("WWW");
    text->mScale = 2.0f;
    const float angle = 0.3f;
    text->mAngle = angle;

    BeginFrame();
    Graphics screen;
    mgr.Draw(&screen, 3);
    EndFrame();
    SwitchToMainContext();
    ASSERT_NE(text->mTextImage, nullptr);
    EXPECT_TRUE(text->mTextImage->mPixelFormat == PixelFormat_RGBA4444 ||
                text->mTextImage->mPixelFormat == PixelFormat_RGBA8888);
    const float halfW = static_cast<float>(text->mTextImage->GetWidth()) / 2;
    const float halfH = static_cast<float>(text->mTextImage->GetHeight()) / 2;
    ASSERT_EQ(halfW, 45);
    ASSERT_EQ(halfH, 30);

    // Every lit pixel maps back (unrotated, unscaled about (300, 400)) into the glyph blocks: in
    // the 90 x 60 image the line of three 18-wide characters is centred, its baseline at y 43 and
    // each block 16 x 16 from 2 below the top of the ascent; most of the blocks' area is lit.
    const std::vector<uint32_t> frame = mScreen.Frame();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    int lit = 0;
    int outside = 0;
    for (int y = 0; y < HeadlessGLContext::kMainHeight; ++y)
    {
        for (int x = 0; x < HeadlessGLContext::kMainWidth; ++x)
        {
            const uint32_t p = frame[static_cast<size_t>(y * HeadlessGLContext::kMainWidth + x)];
            if (Red(p) < 128 || Green(p) < 128)
            {
                EXPECT_LT(Red(p) + Green(p) + Blue(p), 40) << x << "," << y;
                continue;
            }
            ++lit;
            const float dx = static_cast<float>(x) + 0.5f - 300;
            const float dy = static_cast<float>(y) + 0.5f - 400;
            const float lx = (c * dx - s * dy) / 2;
            const float ly = (s * dx + c * dy) / 2;
            if (std::fabs(lx) > 26 + 1.5f || ly < 25 - halfH - 1.5f || ly > 41 - halfH + 1.5f)
                ++outside;
        }
    }
    EXPECT_EQ(outside, 0);
    // Three blocks of 16 x 16 image pixels, four screen pixels each.
    EXPECT_GT(lit, 3 * 16 * 16 * 4 * 8 / 10);
    EXPECT_LT(lit, 3 * 16 * 16 * 4 * 12 / 10);
}

TEST_F(EffectsRenderTest, SpaceBlastWedgesShowTheBackgroundAroundTheBlast)
{
    // A background blue on its left half and green on its right.
    constexpr int kSide = 128;
    std::vector<uint32_t> pixels(static_cast<size_t>(kSide * kSide));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[static_cast<size_t>(y * kSide + x)] = x < kSide / 2 ? 0xFFFF0000u : 0xFF00FF00u;
    Image background(PixelFormat_RGBA8888, kSide, kSide, pixels.data());
    Image* savedBurst = IMAGE_SPACEBURST;
    IMAGE_SPACEBURST = nullptr; // the wedges alone, without the glow
    gPhysicalDisplayHeight = 768;
    EffectHost board;
    board.mBackground = &background;
    Effect cracks;
    cracks.mType = EffectType::SpaceCracks;
    // The blast point sits on the middle of the background.
    cracks.mX = 2 + 827 * 0.5f;
    cracks.mY = 12.5f + 696 * 0.5f;
    cracks.mDuration = 40;
    cracks.mUpdateCnt = 10;

    BeginFrame();
    Graphics screen;
    cracks.Draw(&screen);
    EndFrame();
    SwitchToMainContext();
    IMAGE_SPACEBURST = savedBurst;
    const std::vector<uint32_t> frame = mScreen.Frame();
    auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * HeadlessGLContext::kMainWidth + x)]; };
    const int cx = static_cast<int>(BoardToScreen(cracks.mX));
    const int cy = static_cast<int>(BoardToScreen(cracks.mY));
    // Left of the blast the wedges show the blue half, right of it the green one; the pushed
    // wedges leave thin cracks between them.
    int blueLeft = 0;
    int greenLeft = 0;
    int blueRight = 0;
    int greenRight = 0;
    for (int dy = -20; dy <= 20; ++dy)
    {
        for (int dx = 15; dx <= 45; ++dx)
        {
            blueLeft += Blue(at(cx - dx, cy + dy)) > 100 ? 1 : 0;
            greenLeft += Green(at(cx - dx, cy + dy)) > 100 ? 1 : 0;
            blueRight += Blue(at(cx + dx, cy + dy)) > 100 ? 1 : 0;
            greenRight += Green(at(cx + dx, cy + dy)) > 100 ? 1 : 0;
        }
    }
    const int box = 41 * 31;
    EXPECT_GT(blueLeft, box / 2);
    EXPECT_GT(greenRight, box / 2);
    EXPECT_EQ(greenLeft, 0);
    EXPECT_EQ(blueRight, 0);
    EXPECT_EQ(at(cx + 300, cy) & 0xFFFFFF, 0u) << "nothing far from the blast";
}

} // namespace
} // namespace Veze::Test
