// The lightning and dream effects drawn on headless Mesa and read back: a bolt between two pegs,
// the rod with a ring, and the dream image at zero curves against the plain picture.
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/VertexBatch.h"
#include "game/curves/CurvedVal.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/LightningOrb.h"
#include "game/effects/MiscEffectUtil.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "tests/framework/graphics/HeadlessScreen.h"
#include "tests/game/board/PhysicsTestSupport.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Veze::Test
{
namespace
{

// The colour is packed with alpha in the top byte and red in the lowest, so 0xFF0000FF is opaque
// red and 0xFF00FF00 opaque green. The checks on Red, Green and Blue below rely on that order.
std::unique_ptr<Image> SolidImage(int w, int h, uint32_t abgr)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), abgr);
    return std::make_unique<Image>(PixelFormat_RGBA8888, w, h, pixels.data());
}

class LightningRenderTest : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        ASSERT_TRUE(mScreen.Start()) << "no EGL surfaceless GLES 1.1 context";
        mHeight = gPhysicalDisplayHeight;
        gPhysicalDisplayHeight = 600; // board units are pixels
        // TearDown puts these back by index, so the order here and the order there must stay the
        // same; an image added to one needs its place in the other.
        mSaved = {IMAGE_LIGHTNING_BACK,     IMAGE_LIGHTNING_FRONT,         IMAGE_LIGHTNING_FRONT_SMALL,
                  IMAGE_LIGHTNING_ROD_ZAP,  IMAGE_LIGHTNING_ROD_RING_BACK, IMAGE_LIGHTNING_ROD_RING_FRONT,
                  IMAGE_LIGHTNING_BALLSPARK};
    }
    // The tests point these globals at images held by their own locals, which are gone by the time
    // this runs. The old pointers must be back before another test draws.
    void TearDown() override
    {
        IMAGE_LIGHTNING_BACK = mSaved[0];
        IMAGE_LIGHTNING_FRONT = mSaved[1];
        IMAGE_LIGHTNING_FRONT_SMALL = mSaved[2];
        IMAGE_LIGHTNING_ROD_ZAP = mSaved[3];
        IMAGE_LIGHTNING_ROD_RING_BACK = mSaved[4];
        IMAGE_LIGHTNING_ROD_RING_FRONT = mSaved[5];
        IMAGE_LIGHTNING_BALLSPARK = mSaved[6];
        gPhysicalDisplayHeight = mHeight;
        BoardTest::TearDown();
    }

    std::vector<uint32_t> Frame()
    {
        SwitchToMainContext();
        return mScreen.Frame();
    }
    // Rows lie kMainWidth pixels apart, so (200, 230) is read at 230 * kMainWidth + 200. Nothing
    // checks the range: both coordinates must lie inside the frame.
    static uint32_t At(const std::vector<uint32_t>& frame, int x, int y)
    {
        return frame[static_cast<size_t>(y * HeadlessGLContext::kMainWidth + x)];
    }

    HeadlessScreen mScreen;
    int mHeight = 0;
    std::vector<Image*> mSaved;
};

TEST_F(LightningRenderTest, BoltGlowsAndBurnsAlongTheLineBetweenTwoPegs)
{
    // All three pictures are plain white, so any blue that is read back comes from the bolt's own
    // tint and not from the picture.
    const auto back = SolidImage(64, 64, 0xFFFFFFFF);
    const auto front = SolidImage(32, 128, 0xFFFFFFFF);
    const auto small = SolidImage(32, 32, 0xFFFFFFFF);
    IMAGE_LIGHTNING_BACK = back.get();
    IMAGE_LIGHTNING_FRONT = front.get();
    front->mNumCols = 2;
    IMAGE_LIGHTNING_FRONT_SMALL = small.get();
    small->mNumCols = 2;
    FakeBoardHost board;
    SmartPtr<Hole> a(new Hole());
    a->SetPos(200, 200);
    SmartPtr<Hole> b(new Hole());
    b->SetPos(200, 500);
    EffectMgr mgr;
    // With 0 and both flags off the bolt is the sole effect added, so no crackle can light the
    // pixels beside the line.
    mgr.AddLightningBolt(nullptr, a.get(), b.get(), 0, false, false);

    BeginFrame();
    Graphics screen;
    mgr.Draw(&screen, 0);
    EndFrame();
    const std::vector<uint32_t> frame = Frame();

    // The core (about 14 pixels wide) is white, the glow (32 wide) the bolt's blue beside it.
    for (const int y : {230, 350, 470})
    {
        const uint32_t core = At(frame, 200, y);
        EXPECT_GT(Red(core) + Green(core) + Blue(core), 3 * 200) << y;
        // 12 pixels off the centre is past the core's half width of about 7 and within the glow's
        // 16. The points 30 pixels off, checked next, are outside both and must stay black; the
        // mask leaves alpha out of that test.
        const uint32_t glow = At(frame, 212, y);
        EXPECT_GT(Blue(glow), 200) << y;
        EXPECT_LT(Red(glow), 140) << y;
        EXPECT_EQ(At(frame, 230, y) & 0xFFFFFF, 0u) << y;
        EXPECT_EQ(At(frame, 170, y) & 0xFFFFFF, 0u) << y;
    }
    // Both points lie 20 units beyond a peg, so a bolt that overshoots either end fails here.
    EXPECT_EQ(At(frame, 200, 180) & 0xFFFFFF, 0u);
    EXPECT_EQ(At(frame, 200, 520) & 0xFFFFFF, 0u);
}

TEST_F(LightningRenderTest, RodStandsOverItsRing)
{
    // Rod and ring use separate channels, green and red, so one pixel tells which of them is on
    // top.
    const auto rod = SolidImage(40, 80, 0xFF00FF00);
    const auto ring = SolidImage(100, 40, 0xFF0000FF);
    IMAGE_LIGHTNING_ROD_ZAP = rod.get();
    IMAGE_LIGHTNING_ROD_RING_BACK = ring.get();
    // With these two null, the rod and the back ring are all that can light the sampled pixels.
    IMAGE_LIGHTNING_ROD_RING_FRONT = nullptr;
    IMAGE_LIGHTNING_BALLSPARK = nullptr;
    SmartPtr<Hole> bucket(new Hole());
    bucket->SetPos(400, 570);
    FakeOrbOwner owner;
    owner.mBucket = bucket.get();
    LightningOrb orb(&owner);
    orb.mState = LightningOrb::STATE_UP;
    orb.mX = orb.mBaseX = 400;
    orb.mY = 512;
    orb.mRings = {45}; // halfway: alpha 205, 65 x 26, 22 units up

    BeginFrame();
    Graphics screen;
    orb.Draw(&screen);
    EndFrame();
    const std::vector<uint32_t> frame = Frame();

    // Rod 380..420 x 472..552; ring 368..433 x 517..543 behind it.
    const uint32_t rodPixel = At(frame, 400, 490);
    EXPECT_GT(Green(rodPixel), 240);
    EXPECT_LT(Red(rodPixel), 10);
    // x 372 is inside the ring, which starts at 368, but left of the rod's edge at 380, so the
    // ring is seen alone. Full red at alpha 205 over black reads as about 205.
    const uint32_t ringPixel = At(frame, 372, 530);
    EXPECT_NEAR(Red(ringPixel), 205, 6);
    EXPECT_LT(Green(ringPixel), 10);
    EXPECT_EQ(At(frame, 360, 530) & 0xFFFFFF, 0u);
    EXPECT_EQ(At(frame, 400, 460) & 0xFFFFFF, 0u);
}

TEST_F(LightningRenderTest, DreamImageAtZeroCurvesIsThePlainImage)
{
    const int w = 40;
    const int h = 20;
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    // Red grows by 6 a column up to 234 and green by 12 a row up to 228, so neighbouring pixels
    // differ and a shifted or stretched picture shows up in the comparison.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y * w + x)] =
                0xFF000000u | static_cast<uint32_t>(x * 6) | (static_cast<uint32_t>(y * 12) << 8);
    Image image(PixelFormat_RGBA8888, w, h, pixels.data());
    CurvedVal amplitude;
    amplitude = 0.0;
    CurvedVal phase;
    phase = 0.0;

    std::vector<uint32_t> frames[2];
    for (int pass = 0; pass < 2; ++pass)
    {
        BeginFrame();
        Graphics screen;
        // Both passes start from the same black ground, so the frames can differ by the way the
        // image is drawn and by nothing left underneath.
        screen.SetColor(Color(0, 0, 0));
        screen.FillRect(0, 0, 300, 300);
        screen.SetColor(Color(255, 255, 255));
        if (pass == 0)
            MiscEffectUtil::DrawDreamImage(&screen, &image, 25, 20, 0.7, 100, 100, amplitude, phase, 2, 2.5f);
        else
            screen.DrawImage(&image, 100, 100);
        EndFrame();
        frames[pass] = Frame();
    }
    int lit = 0;
    // The window leaves 10 pixels around the 40 x 20 image at (100, 100), so stray pixels outside
    // its edges are compared too.
    for (int y = 90; y < 130; ++y)
    {
        for (int x = 90; x < 150; ++x)
        {
            const uint32_t p = At(frames[0], x, y);
            const uint32_t q = At(frames[1], x, y);
            // A shift of one column changes red by 6, more than the 4 allowed, so the tolerance
            // takes rounding but not a moved image. Blue is left out because the picture has none.
            EXPECT_LE(std::abs(Red(p) - Red(q)) + std::abs(Green(p) - Green(q)), 4) << x << "," << y;
            lit += (p & 0xFFFFFF) != 0 ? 1 : 0;
        }
    }
    // Two black frames would agree perfectly; asking for more than 400 lit pixels of the 800 rules
    // that out.
    EXPECT_GT(lit, w * h / 2);
}

} // namespace
} // namespace Veze::Test
