// The play field drawn on headless Mesa and read back: pegs where the level puts them, a lit
// peg in its lit look, a cleared peg gone.
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/rules/BoardFixture.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"

#include <cstdlib>
#include <memory>

namespace Veze::Test
{
namespace
{

std::unique_ptr<Image> SolidImage(int w, int h, uint32_t abgr)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), abgr);
    return std::make_unique<Image>(PixelFormat_RGBA8888, w, h, pixels.data());
}

bool LooksLike(uint32_t pixel, uint32_t rgb)
{
    const int r = static_cast<int>(pixel & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>((pixel >> 16) & 0xFF);
    return std::abs(r - static_cast<int>((rgb >> 16) & 0xFF)) <= 4 &&
           std::abs(g - static_cast<int>((rgb >> 8) & 0xFF)) <= 4 &&
           std::abs(b - static_cast<int>(rgb & 0xFF)) <= 4;
}

class BoardDrawTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        ResetRenderer();
        mHasContext = mContext.Create();
        if (!mHasContext)
            GTEST_SKIP() << "no EGL surfaceless GLES 1.1 context";
        SetScreenSize(768, 1024);
        SetWorldRotation(0);
        InitGraphics();
        gPhysicalDisplayHeight = 600;              // board units are pixels
        mGoal = SolidImage(12, 12, 0xFF0080FF);    // orange
        mGoalLit = SolidImage(12, 12, 0xFF00FFFF); // yellow
        mSaved = {IMAGE_BALLPEG1, IMAGE_BALLPEG5};
        IMAGE_BALLPEG1 = mGoal.get();
        IMAGE_BALLPEG5 = mGoalLit.get();
    }
    void TearDown() override
    {
        if (mHasContext)
        {
            IMAGE_BALLPEG1 = mSaved[0];
            IMAGE_BALLPEG5 = mSaved[1];
        }
        mGoal.reset();
        mGoalLit.reset();
        ResetRenderer();
        BoardFixture::TearDown();
    }

    void DrawBoard()
    {
        BeginFrame();
        Graphics screen;
        mBoard->Draw(&screen);
        EndFrame();
        SwitchToMainContext();
    }

    // The pixel at play-area coordinates (x, y).
    uint32_t PlayPixel(int x, int y) const
    {
        const int sx = mBoard->mPlayRect.mX + x;
        const int sy = mBoard->mPlayRect.mY + y + 1;
        return mContext.ReadPixels(mContext.MainFrameBuffer(), sx, HeadlessGLContext::kMainHeight - 1 - sy, 1,
                                   1)[0];
    }

    HeadlessGLContext mContext;
    bool mHasContext = false;
    // Made once the context exists, so that their textures upload.
    std::unique_ptr<Image> mGoal;
    std::unique_ptr<Image> mGoalLit;
    std::vector<Image*> mSaved;
};

TEST_F(BoardDrawTest, PegsShowWhereTheLevelPutsThemLitAndCleared)
{
    ASSERT_TRUE(mBoard->LoadLevel(
        WriteFile("_three", LevelBytes({NewPeg(100, 200), NewPeg(300, 200), NewPeg(500, 400)}))));
    ASSERT_EQ(Logic().mGoalPegs.size(), 3u);
    DrawBoard();
    EXPECT_TRUE(LooksLike(PlayPixel(100, 200), 0xFF8000));
    EXPECT_TRUE(LooksLike(PlayPixel(300, 200), 0xFF8000));
    EXPECT_TRUE(LooksLike(PlayPixel(500, 400), 0xFF8000));
    EXPECT_TRUE(LooksLike(PlayPixel(200, 300), 0x000000));

    PhysObj* second = std::next(Logic().mPegs.begin())->get();
    Ball ball(false);
    Logic().SetState(LOGIC_SHOT);
    Logic().ZidHit(&ball, second, true);
    DrawBoard();
    EXPECT_TRUE(LooksLike(PlayPixel(300, 200), 0xFFFF00));
    EXPECT_TRUE(LooksLike(PlayPixel(100, 200), 0xFF8000));

    Logic().RemoveHitPegs();
    for (int i = 0; i < 40; ++i)
        second->Update();
    DrawBoard();
    EXPECT_FALSE(LooksLike(PlayPixel(300, 200), 0xFFFF00));
    EXPECT_FALSE(LooksLike(PlayPixel(300, 200), 0xFF8000));
    EXPECT_TRUE(LooksLike(PlayPixel(100, 200), 0xFF8000));
}

} // namespace
} // namespace Veze::Test
