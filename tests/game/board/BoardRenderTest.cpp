// The first pictures of the board: pegs, a brick, a polygon, the launcher and its aiming guide,
// and holes without an image, drawn on headless Mesa and read back at a few pixels.
#include "tests/framework/graphics/HeadlessScreen.h"
#include "tests/game/board/PhysicsTestSupport.h"
#include "tests/game/effects/TextTestSupport.h"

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

// A white disc on a clear ground, SIZE pixels square: the circle picture that ellipses stretch.
std::unique_ptr<Image> DiscImage(int size)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size * size), 0);
    const float r = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - r;
            const float dy = static_cast<float>(y) + 0.5f - r;
            if (dx * dx + dy * dy <= r * r)
                pixels[static_cast<size_t>(y * size + x)] = 0xFFFFFFFF;
        }
    return std::make_unique<Image>(PixelFormat_RGBA8888, size, size, pixels.data());
}

TEST_F(BoardRenderTest, HolesWithoutAPictureDrawTheirShapeInTheirColoursWithTheScore)
{
    PlainFontScope font;
    font.mFont.mFill = true;
    const std::unique_ptr<Image> disc = DiscImage(256);
    Image* const savedCircle = IMAGE_CIRCLE;
    IMAGE_CIRCLE = disc.get();
    constexpr uint32_t kGround = 0x808080;
    constexpr uint32_t kFill = 0x0000FF;
    constexpr uint32_t kBorder = 0xFFFF00;

    // A 100 x 40 rectangle about (200, 200) scoring 5, and a 300 x 200 ellipse about (400, 500).
    SmartPtr<Hole> box(new Hole());
    box->SetSize(100, 40);
    box->SetPos(200, 200);
    box->mScore = 5;
    SmartPtr<Hole> ellipse(new Hole());
    ellipse->SetSize(300, 200);
    ellipse->SetPos(400, 500);
    ellipse->mCircular = true;
    for (Hole* hole : {box.get(), ellipse.get()})
    {
        hole->mSolidColor = kFill;
        hole->mOutlineColor = kBorder;
    }

    const auto draw = [&]
    {
        BeginFrame();
        Graphics screen;
        screen.SetColor(Color(kGround));
        screen.FillRect(0, 0, 768, 1024);
        box->Draw(&screen);
        ellipse->Draw(&screen);
        EndFrame();
        SwitchToMainContext();
    };
    draw();
    IMAGE_CIRCLE = savedCircle;

    // The rectangle's fill spans x 150 to 249 and y 180 to 219; its border's outer lines lie at
    // x 150 and 250 and y 180 and 220, three pixels thick inwards; the black frame one further out.
    EXPECT_TRUE(LooksLike(Pixel(150, 190), kBorder));
    EXPECT_TRUE(LooksLike(Pixel(152, 190), kBorder));
    EXPECT_TRUE(LooksLike(Pixel(153, 190), kFill));
    EXPECT_TRUE(LooksLike(Pixel(240, 218), kBorder));
    EXPECT_TRUE(LooksLike(Pixel(240, 217), kFill));
    EXPECT_TRUE(LooksLike(Pixel(149, 190), 0x000000));
    EXPECT_TRUE(LooksLike(Pixel(251, 221), 0x000000));
    EXPECT_TRUE(LooksLike(Pixel(252, 190), kGround));
    // "5", 10 wide and 25 high (ascent 20), centred: drawn from x 195 on the baseline 208 in the
    // border colour (a block at x 196 to 204, y 190 to 205), its black shadow 2 pixels down right.
    EXPECT_TRUE(LooksLike(Pixel(200, 198), kBorder));
    EXPECT_TRUE(LooksLike(Pixel(205, 207), 0x000000));
    EXPECT_TRUE(LooksLike(Pixel(194, 198), kFill));
    ASSERT_EQ(font.mFont.mDraws.size(), 2u);
    EXPECT_EQ(font.mFont.mDraws[1], "5 195,208 #255,255,0,255");

    // The ellipse: fill inside radii 147 x 97, border out to 150 x 100, the box's corners bare.
    EXPECT_TRUE(LooksLike(Pixel(400, 500), kFill));
    EXPECT_TRUE(LooksLike(Pixel(540, 500), kFill));
    EXPECT_TRUE(LooksLike(Pixel(548, 500), kBorder));
    EXPECT_TRUE(LooksLike(Pixel(400, 598), kBorder));
    EXPECT_TRUE(LooksLike(Pixel(400, 401), kBorder));
    EXPECT_TRUE(LooksLike(Pixel(540, 590), kGround));
    EXPECT_TRUE(LooksLike(Pixel(552, 500), kGround));
    EXPECT_TRUE(LooksLike(Pixel(550, 500), 0x000000) || LooksLike(Pixel(551, 500), 0x000000));

    // In the bright phase of a flash the fill and the border trade colours, the score's too.
    box->SetFlashCount(100);
    ellipse->SetFlashCount(100);
    IMAGE_CIRCLE = disc.get();
    draw();
    IMAGE_CIRCLE = savedCircle;
    EXPECT_TRUE(LooksLike(Pixel(151, 190), kFill));
    EXPECT_TRUE(LooksLike(Pixel(160, 190), kBorder));
    EXPECT_TRUE(LooksLike(Pixel(200, 198), kFill));
    EXPECT_TRUE(LooksLike(Pixel(400, 500), kBorder));
    EXPECT_TRUE(LooksLike(Pixel(548, 500), kFill));
}

} // namespace
} // namespace Veze::Test
