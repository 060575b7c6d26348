// The first picture of the board: pegs, a brick, a polygon, the launcher and its aiming guide
// drawn on headless Mesa and read back at a few pixels.
#include "tests/framework/graphics/HeadlessScreen.h"
#include "tests/game/board/PhysicsTestSupport.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/PixelFormat.h"
#include "game/board/Brick.h"
#include "game/board/Gun.h"
#include "game/kit/GameUtil.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace Veze::Test
{
namespace
{

constexpr float kDown = 3 * 3.1415927f / 2;

class RenderBoard : public FakeBoardHost
{
public:
    CollisionMgr* GetCollisionMgr() override { return &mMgr; }
    int GetLogicState() const override { return 1; }
    CollisionMgr mMgr;
};

// A solid-colour image of w x h pixels; COLOUR as 0xAABBGGRR.
std::unique_ptr<Image> SolidImage(int w, int h, uint32_t colour)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), colour);
    return std::make_unique<Image>(PixelFormat_RGBA8888, w, h, pixels.data());
}

// Each channel of PIXEL (0xAABBGGRR) within 4 of RGB (0xRRGGBB).
::testing::AssertionResult LooksLike(uint32_t pixel, uint32_t rgb)
{
    const int r = static_cast<int>(pixel & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>((pixel >> 16) & 0xFF);
    const int wr = static_cast<int>((rgb >> 16) & 0xFF);
    const int wg = static_cast<int>((rgb >> 8) & 0xFF);
    const int wb = static_cast<int>(rgb & 0xFF);
    if (std::abs(r - wr) <= 4 && std::abs(g - wg) <= 4 && std::abs(b - wb) <= 4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel r" << r << " g" << g << " b" << b << ", wanted " << std::hex << rgb;
}

class BoardRenderTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        ASSERT_TRUE(mScreen.Start()) << "no EGL surfaceless GLES 1.1 context";
        mSavedHeight = gPhysicalDisplayHeight;
        gPhysicalDisplayHeight = 600; // board units are pixels
        mSaved = {IMAGE_BALLPEG0, IMAGE_BRICK1, IMAGE_GUIDERECT, IMAGE_GUIDEARROW};
    }
    void TearDown() override
    {
        IMAGE_BALLPEG0 = mSaved[0];
        IMAGE_BRICK1 = mSaved[1];
        IMAGE_GUIDERECT = mSaved[2];
        IMAGE_GUIDEARROW = mSaved[3];
        gPhysicalDisplayHeight = mSavedHeight;
        for (PhysObj* obj : mRegistered)
            mBoard.mMgr.RemoveObj(obj);
        PhysicsTest::TearDown();
    }

    uint32_t Pixel(int x, int y) const { return mScreen.Pixel(x, y); }

    HeadlessScreen mScreen;
    RenderBoard mBoard;
    std::vector<PhysObj*> mRegistered;
    std::vector<Image*> mSaved;
    int mSavedHeight = 0;
};

TEST_F(BoardRenderTest, PegsBrickPolygonLauncherAndGuide)
{
    const std::unique_ptr<Image> pegImage = SolidImage(12, 12, 0xFF0080FF);  // orange
    const std::unique_ptr<Image> brickImage = SolidImage(32, 8, 0xFFFF0000); // blue
    const std::unique_ptr<Image> guideImage = SolidImage(6, 6, 0xFFFFFFFF);
    IMAGE_BALLPEG0 = pegImage.get();
    IMAGE_BRICK1 = brickImage.get();
    IMAGE_GUIDERECT = guideImage.get();
    IMAGE_GUIDEARROW = guideImage.get();

    SmartPtr<Ball> peg(MakePeg(300, 320));
    SmartPtr<Ball> peg2(MakePeg(500, 150));
    SmartPtr<Brick> brick(new Brick());
    brick->InitFromParams();
    brick->SetPos(500, 400);
    brick->SetIsZid(true);
    brick->mZidInfo->mType = ZID_GOAL;
    SmartPtr<Poly> block(new Poly());
    block->InitFromRect(50, 500, 100, 40);
    block->mSolidColor = 0xFF0000;
    block->mOutlineColor = 0;
    for (PhysObj* obj : {static_cast<PhysObj*>(peg.get()), static_cast<PhysObj*>(peg2.get()),
                         static_cast<PhysObj*>(brick.get()), static_cast<PhysObj*>(block.get())})
    {
        mBoard.mMgr.AddObj(obj);
        mRegistered.push_back(obj);
    }

    SmartPtr<Gun> gun(new Gun(&mBoard));
    gun->SetPos(300, 40);
    gun->SetAngle(kDown, true);
    gun->mSolidColor = 0x00FF00;
    gun->mOutlineColor = 0;
    gun->Reload(new Ball(false));
    gun->UpdateBouncyGuide();
    ASSERT_GE(gun->mGuideHitStep, 0); // the guide ends on the first peg

    BeginFrame();
    Graphics screen;
    block->Draw(&screen);
    peg->mZidInfo->DrawBall(peg.get(), &screen, false);
    peg2->mZidInfo->DrawBall(peg2.get(), &screen, false);
    brick->Draw(&screen);
    gun->Draw(&screen);
    gun->DrawGuide(&screen, true);
    EndFrame();
    SwitchToMainContext();

    EXPECT_TRUE(LooksLike(Pixel(100, 520), 0xFF0000)); // polygon
    EXPECT_TRUE(LooksLike(Pixel(300, 320), 0xFF8000)); // pegs
    EXPECT_TRUE(LooksLike(Pixel(500, 150), 0xFF8000));
    EXPECT_TRUE(LooksLike(Pixel(500, 400), 0x0000FF)); // brick
    EXPECT_TRUE(LooksLike(Pixel(300, 110), 0x00FF00)); // launcher
    // Guide segments down the barrel's line from the muzzle to the peg, in the guide's colour.
    int guidePixels = 0;
    for (int y = static_cast<int>(gun->mBallY); y < 300; ++y)
        if (LooksLike(Pixel(static_cast<int>(gun->mBallX), y), 0x109090))
            ++guidePixels;
    EXPECT_GE(guidePixels, 20);
    EXPECT_TRUE(LooksLike(Pixel(200, 200), 0x000000)); // empty board
    EXPECT_TRUE(LooksLike(Pixel(300, 420), 0x000000)); // no guide below the hit
}

} // namespace
} // namespace Veze::Test
