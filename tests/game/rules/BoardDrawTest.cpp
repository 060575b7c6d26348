// The play field drawn on headless Mesa and read back: pegs where the level puts them, a lit
// peg in its lit look, a cleared peg gone; the lightning rod only once raised; the portrait, the
// power banner, the launcher head in its poses with the loaded ball, the head's render target, and
// the fire button's picture.
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/rules/BoardFixture.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/platform/host/headless/HeadlessGLContext.h"
#include "game/board/Poly.h"
#include "game/data/PlayerInfo.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/effects/LightningOrb.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"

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

// One character at (500, 80) whose only pose is FACE (40 x 40) with CUTOUT (20 x 20), no eyes.
CharacterMgr& OneFacedCharacter(CharacterMgr& characters, Image* face, Image* cutout)
{
    characters.mCharacters.resize(1);
    CharacterInfo& info = characters.mCharacters[0];
    info.mPos[0] = 500;
    info.mPos[1] = 80;
    CharacterImage frame;
    frame.mImage = face;
    frame.mCutoutImage = cutout;
    frame.mSrcRect = TRect<int>(0, 0, 40, 40);
    frame.mCutoutRect = TRect<int>(0, 0, 20, 20);
    frame.mEyePos[0] = frame.mEyePos[1] = VezeVector2(-1, 0);
    info.mImages.push_back(frame);
    return characters;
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

    void DrawOverlay()
    {
        BeginFrame();
        Graphics screen;
        mBoard->DrawOverlay(&screen);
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

    // The pixel at (x, y) of the frame.
    uint32_t ScreenPixel(int x, int y) const
    {
        return mContext.ReadPixels(mContext.MainFrameBuffer(), x, HeadlessGLContext::kMainHeight - 1 - y, 1,
                                   1)[0];
    }

    // A launcher head of three 40 x 40 cels, red, green and blue from the top.
    static std::unique_ptr<Image> ThreePoseHead()
    {
        std::vector<uint32_t> pixels(40 * 120);
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            const size_t row = i / 40 / 40;
            pixels[i] = row == 0 ? 0xFF0000FF : row == 1 ? 0xFF00FF00 : 0xFFFF0000;
        }
        auto head = std::make_unique<Image>(PixelFormat_RGBA8888, 40, 120, pixels.data());
        head->mNumRows = 3;
        return head;
    }

    // Sets each global to its value until the end of the test.
    class Constants
    {
    public:
        Constants(std::initializer_list<std::pair<int*, int>> values)
        {
            for (const auto& [constant, value] : values)
            {
                mSaved.emplace_back(constant, *constant);
                *constant = value;
            }
        }
        ~Constants()
        {
            for (const auto& [constant, value] : mSaved)
                *constant = value;
        }

    private:
        std::vector<std::pair<int*, int>> mSaved;
    };

    HeadlessGLContext mContext;
    bool mHasContext = false;
    // Made once the context exists, so that their textures upload.
    std::unique_ptr<Image> mGoal;
    std::unique_ptr<Image> mGoalLit;
    std::vector<Image*> mSaved;
};

// While a shot may flip the flippers, the fire button shows their picture, and FIRE again after.
TEST_F(BoardDrawTest, TheFireButtonShowsTheFlippersPictureWhileTheyMayBeFlipped)
{
    auto* fire = dynamic_cast<ZozuvaButton*>(mBoard->mFireButton);
    ASSERT_NE(fire, nullptr);
    Image flip;
    Image* const saved = IMAGE_INT_FIRE_BUTTON_FLIP_TEXT;
    IMAGE_INT_FIRE_BUTTON_FLIP_TEXT = &flip;
    const auto drawOverlay = [this]
    {
        BeginFrame();
        Graphics screen;
        mBoard->DrawOverlay(&screen);
        EndFrame();
        SwitchToMainContext();
    };
    Logic().mState = LOGIC_SHOT;
    Logic().mPowerCount[POWERUP_FLIPPERS][Logic().mCurPlayer] = 1;
    drawOverlay();
    EXPECT_EQ(fire->mComponentImage, &flip);
    EXPECT_EQ(fire->mButtonImage, &flip);
    Logic().mPowerCount[POWERUP_FLIPPERS][Logic().mCurPlayer] = 0;
    drawOverlay();
    EXPECT_EQ(fire->mComponentImage, IMAGE_INT_FIRE);
    IMAGE_INT_FIRE_BUTTON_FLIP_TEXT = saved;
}

TEST_F(BoardDrawTest, PegsShowWhereTheLevelPutsThemLitAndCleared)
{
    ASSERT_TRUE(mBoard->LoadLevel(
        WriteFile("_three", LevelBytes({NewPeg(100, 200), NewPeg(300, 200), NewPeg(500, 400)}))));
    // The pegs appear at the level start; a tap shows them all at once.
    Logic().SpeedTransition();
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

// The lightning rod rides on the bucket once an electrified ball has raised it; at rest nothing of
// it shows, not even where a new level leaves it, at the field's left edge with its top in the
// field's bottom rows.
TEST_F(BoardDrawTest, TheLightningRodShowsOnlyOnceRaised)
{
    ASSERT_TRUE(WriteBaseLevel((mDir / "levels").string(), false));
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("rod", LevelBytes({NewPeg(100, 200)}))));
    Logic().SpeedTransition();
    LightningOrb& orb = *Logic().mLightningOrb;
    ASSERT_EQ(orb.mState, LightningOrb::STATE_REST);
    ASSERT_EQ(orb.mX, 0);
    // A magenta rod as tall as the game's.
    const std::unique_ptr<Image> rod = SolidImage(32, 96, 0xFFFF00FF);
    Image* const saved[] = {IMAGE_LIGHTNING_ROD_ON, IMAGE_LIGHTNING_ROD_ZAP};
    IMAGE_LIGHTNING_ROD_ON = IMAGE_LIGHTNING_ROD_ZAP = rod.get();
    DrawBoard();
    EXPECT_FALSE(LooksLike(PlayPixel(4, mBoard->mPlayRect.mHeight - 4), 0xFF00FF));

    orb.mState = LightningOrb::STATE_UP;
    orb.mX = static_cast<int>(kBucketX);
    orb.mY = 480;
    DrawBoard();
    EXPECT_TRUE(LooksLike(PlayPixel(static_cast<int>(kBucketX), 460), 0xFF00FF));
    IMAGE_LIGHTNING_ROD_ON = saved[0];
    IMAGE_LIGHTNING_ROD_ZAP = saved[1];
}

TEST_F(BoardDrawTest, ThePortraitShowsItsPupilsThroughTheFaceCutOut)
{
    int* constants[] = {&CHAR_MGR_CHAR_IMG_OFFSET_X, &CHAR_MGR_CHAR_IMG_OFFSET_Y, &CHAR_MGR_EYE_OFFSET_Y,
                        &CHAR_MGR_CLIP_RECT_X,       &CHAR_MGR_CLIP_RECT_Y,       &CHAR_MGR_CLIP_RECT_W,
                        &CHAR_MGR_CLIP_RECT_H};
    const int values[] = {0, 0, 0, 449, 22, 125, 140};
    int saved[7];
    for (int i = 0; i < 7; ++i)
    {
        saved[i] = *constants[i];
        *constants[i] = values[i];
    }
    // A red 40 x 40 face at (480, 60); its cut-out covers (490, 70) to (510, 90) in green but for
    // the open middle (495, 75) to (505, 85); a blue pupil sits on (500, 80).
    const std::unique_ptr<Image> face = SolidImage(40, 40, 0xFF0000FF);
    std::vector<uint32_t> cutPixels(400, 0xFF00FF00);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            cutPixels[static_cast<size_t>(y * 20 + x)] = 0;
    const auto cutout = std::make_unique<Image>(PixelFormat_RGBA8888, 20, 20, cutPixels.data());
    const std::unique_ptr<Image> pupil = SolidImage(4, 4, 0xFFFF0000);
    CharacterMgr& characters = mApp.Characters();
    characters.mCharacters.resize(1);
    CharacterInfo& info = characters.mCharacters[0];
    info.mPos[0] = 500;
    info.mPos[1] = 80;
    info.mEyeImage = info.mEyeImage2 = pupil.get();
    CharacterImage frame;
    frame.mImage = face.get();
    frame.mCutoutImage = cutout.get();
    frame.mSrcRect = TRect<int>(0, 0, 40, 40);
    frame.mCutoutRect = TRect<int>(0, 0, 20, 20);
    frame.mCutoutOffset = TPoint<int>(10, 10);
    frame.mEyePos[0] = VezeVector2(20, 20);
    frame.mEyePos[1] = VezeVector2(-1, 0);
    info.mImages.push_back(frame);
    characters.mEyeShown[0] = VezeVector2(500, 80);
    // The power banner: a dim grey cel and a lit yellow one, drawn at (438, 1) while the power is
    // active.
    std::vector<uint32_t> bannerPixels(200, 0xFF808080);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            bannerPixels[static_cast<size_t>(y * 20 + x)] = 0xFF00FFFF;
    Image banners(PixelFormat_RGBA8888, 20, 10, bannerPixels.data());
    banners.mNumCols = 2;
    Image* savedBanners = IMAGE_IP_BANNERS;
    IMAGE_IP_BANNERS = &banners;
    Logic().mPowerType[0] = POWERUP_GUIDE;
    Logic().mPowerCount[POWERUP_GUIDE][0] = 3;
    Logic().SetState(LOGIC_AIMING);

    DrawBoard();
    const auto pixel = [&](int x, int y)
    {
        return mContext.ReadPixels(mContext.MainFrameBuffer(), x, HeadlessGLContext::kMainHeight - 1 - y, 1,
                                   1)[0];
    };
    EXPECT_TRUE(characters.mDrawn);
    EXPECT_TRUE(LooksLike(pixel(500, 80), 0x0000FF));
    EXPECT_TRUE(LooksLike(pixel(492, 72), 0x00FF00));
    EXPECT_TRUE(LooksLike(pixel(484, 64), 0xFF0000));
    EXPECT_TRUE(LooksLike(pixel(497, 77), 0xFF0000));
    EXPECT_TRUE(LooksLike(pixel(443, 5), 0xFFFF00));
    Logic().mPowerCount[POWERUP_GUIDE][0] = 0;
    DrawBoard();
    EXPECT_TRUE(LooksLike(pixel(443, 5), 0x808080));
    IMAGE_IP_BANNERS = savedBanners;
    for (int i = 0; i < 7; ++i)
        *constants[i] = saved[i];
    characters.mCharacters.clear();
}

// The launcher pointing straight down: the head's pose (idle red, firing green, just fired blue)
// shows beside the ball, and the loaded ball lies at its place, hides while the next ball comes
// from the tube and in the firing pose, and slides in at the end of the load.
TEST_F(BoardDrawTest, TheLauncherHeadTakesItsPoseAndTheLoadedBallHidesWhileLoading)
{
    const int savedOffset = CHAR_MGR_SHOOTER_TRANS_OFFEST_Y;
    CHAR_MGR_SHOOTER_TRANS_OFFEST_Y = 100;
    const std::unique_ptr<Image> head = ThreePoseHead();
    const std::unique_ptr<Image> ballImage = SolidImage(12, 12, 0xFFFF00FF); // magenta
    Image* saved[] = {IMAGE_IP_SHOOTER, IMAGE_BALL, IMAGE_BALLSHADOW};
    IMAGE_IP_SHOOTER = head.get();
    IMAGE_BALL = ballImage.get();
    IMAGE_BALLSHADOW = nullptr;
    mApp.Characters().mCharacters.resize(1);

    Gun& gun = *mBoard->mGun.get();
    mBoard->Reload();
    gun.SetAngle(3 * 3.14159265f / 2, true);
    const TRect<int>& play = mBoard->mPlayRect;
    const int pivotX = static_cast<int>(gun.GetXPos()) + play.mX;
    const int pivotY = static_cast<int>(gun.GetYPos()) + play.mY;
    const int ballX = static_cast<int>(gun.mBallX) + play.mX;
    const int ballY = static_cast<int>(gun.mBallY) + play.mY;
    // The head's centre lies 101 below the pivot; read it beside the ball.
    const int headX = pivotX + 14;
    const int headY = pivotY + 101 + 12;

    struct Case
    {
        const char* mName;
        LogicState mState;
        int mStateTicks;
        bool mFireRequest;
        bool mReplaySkipping;
        int mLoad;
        uint32_t mHead;
        // Where the ball shows: 0 nowhere, 1 in its place, 2 eight units back along the barrel.
        int mBall;
    };
    const Case cases[] = {
        {"idle", LOGIC_AIMING, 0, false, false, 0, 0xFF0000, 1},
        {"on its way from the tube", LOGIC_AIMING, 0, false, false, 1, 0xFF0000, 0},
        {"last hidden count", LOGIC_AIMING, 0, false, false, 25, 0xFF0000, 0},
        {"sliding in", LOGIC_AIMING, 0, false, false, 26, 0xFF0000, 2},
        {"fire requested", LOGIC_AIMING, 0, true, false, 0, 0x00FF00, 0},
        {"just fired", LOGIC_SHOT, 3, false, false, 0, 0x0000FF, 1},
        {"fired a while ago", LOGIC_SHOT, 4, false, false, 0, 0xFF0000, 1},
        {"replay skipping ahead", LOGIC_SHOT, 3, false, true, 0, 0xFF0000, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Logic().SetState(c.mState);
        Logic().mStateTicks = c.mStateTicks;
        Logic().mFireRequest = c.mFireRequest;
        Logic().mReplayRunning = c.mReplaySkipping;
        mBoard->mReplaySkipTicks = c.mReplaySkipping ? 10 : 0;
        Logic().mGunLoadState = c.mLoad;
        DrawBoard();
        EXPECT_TRUE(LooksLike(ScreenPixel(headX, headY), c.mHead));
        EXPECT_EQ(LooksLike(ScreenPixel(ballX, ballY + 4), 0xFF00FF), c.mBall == 1);
        EXPECT_EQ(LooksLike(ScreenPixel(ballX, ballY - 10), 0xFF00FF), c.mBall == 2);
    }
    Logic().mFireRequest = false;
    Logic().mReplayRunning = false;
    IMAGE_IP_SHOOTER = saved[0];
    IMAGE_BALL = saved[1];
    IMAGE_BALLSHADOW = saved[2];
    CHAR_MGR_SHOOTER_TRANS_OFFEST_Y = savedOffset;
    mApp.Characters().mCharacters.clear();
}

// The head's render target holds the three poses at their cells, in 16-bit storage where the GL
// renders into it; it is rebuilt for a new orientation, but not while the finale's zoom runs.
TEST_F(BoardDrawTest, TheShooterImageHoldsTheThreePosesAndFollowsTheOrientation)
{
    int* constants[] = {&CHAR_MGR_SHOOTER_X,        &CHAR_MGR_SHOOTER_Y,        &CHAR_MGR_SHOOTER_CELL_0_X,
                        &CHAR_MGR_SHOOTER_CELL_0_Y, &CHAR_MGR_SHOOTER_CELL_1_X, &CHAR_MGR_SHOOTER_CELL_1_Y,
                        &CHAR_MGR_SHOOTER_CELL_2_X, &CHAR_MGR_SHOOTER_CELL_2_Y};
    const int values[] = {106, 218, 10, 0, 10, 70, 10, 132};
    int savedConstants[8];
    for (int i = 0; i < 8; ++i)
    {
        savedConstants[i] = *constants[i];
        *constants[i] = values[i];
    }
    const std::unique_ptr<Image> head = ThreePoseHead();
    Image* savedHead = IMAGE_IP_SHOOTER;
    IMAGE_IP_SHOOTER = head.get();
    CharacterMgr& characters = mApp.Characters();
    characters.mShooterOrientation = -1;
    characters.CreateShooterImage(0x336699);
    MemoryImage* image = characters.mShooterImage;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(characters.mShooterOrientation, static_cast<int>(mApp.mOrientation));
    EXPECT_EQ(image->GetWidth(), 106);
    EXPECT_EQ(image->GetHeight(), 218);
    EXPECT_EQ(image->mNumRows, 3);
    EXPECT_TRUE(image->mPixelFormat == PixelFormat_RGBA4444 || image->mPixelFormat == PixelFormat_RGBA8888);
    const auto pixel = [&](int x, int y)
    {
        AutoCrit lock(GraphicsCritSect);
        FlushGraphics();
        return mContext.ReadPixels(image->mFrameBuffer, x, y, 1, 1)[0];
    };
    EXPECT_TRUE(LooksLike(pixel(30, 20), 0xFF0000));
    EXPECT_TRUE(LooksLike(pixel(30, 90), 0x00FF00));
    EXPECT_TRUE(LooksLike(pixel(30, 152), 0x0000FF));
    EXPECT_EQ(pixel(80, 20) >> 24, 0u) << "transparent beside the cels";
    // Rebuilt without a head picture, the old poses are cleared away.
    IMAGE_IP_SHOOTER = nullptr;
    characters.CreateShooterImage(0);
    EXPECT_EQ(characters.mShooterImage, image) << "the same render target";
    EXPECT_EQ(pixel(30, 20) >> 24, 0u);

    // Drawing the launcher rebuilds it for a changed orientation once the zoom's slow motion is over.
    characters.mCharacters.resize(1);
    characters.mShooterOrientation = -1;
    mBoard->mZoomSlow = true;
    DrawBoard();
    EXPECT_EQ(characters.mShooterOrientation, -1);
    mBoard->mZoomSlow = false;
    DrawBoard();
    EXPECT_EQ(characters.mShooterOrientation, static_cast<int>(mApp.mOrientation));

    characters.mCharacters.clear();
    IMAGE_IP_SHOOTER = savedHead;
    for (int i = 0; i < 8; ++i)
        *constants[i] = savedConstants[i];
}

// A peg that counts how often it is drawn.
class CountingPeg : public Ball
{
public:
    CountingPeg(float x, float y) : Ball(true) { SetPos(x, y); }
    void Draw(Graphics* g) override
    {
        ++mDraws;
        Ball::Draw(g);
    }
    int mDraws = 0;
};

// Behind the results and behind the dialogs that open a level the field gives way to the
// backdrop: the results sliding show the character's portrait and the launcher's back plate
// without the head, at rest the results draw them over themselves; under a level-start dialog
// only the moving pegs are drawn, then the portrait, the head and the ball lying in it.
TEST_F(BoardDrawTest, BehindTheResultsAndTheLevelStartDialogsTheCharacterShows)
{
    const Constants constants{{&CHAR_MGR_CHAR_IMG_OFFSET_X, 0},
                              {&CHAR_MGR_CHAR_IMG_OFFSET_Y, 0},
                              {&CHAR_MGR_CLIP_RECT_X, 449},
                              {&CHAR_MGR_CLIP_RECT_Y, 22},
                              {&CHAR_MGR_CLIP_RECT_W, 125},
                              {&CHAR_MGR_CLIP_RECT_H, 140},
                              {&CHAR_MGR_SHOOTER_TRANS_OFFEST_Y, 100},
                              {&CHAR_MGR_SHOOTER_BACK_IMG_Y, 30},
                              {&BOARD_W, 1024},
                              {&END_LEVEL_OVERLAY_CLIP_X, 0},
                              {&END_LEVEL_OVERLAY_CLIP_Y, 0},
                              {&END_LEVEL_OVERLAY_CLIP_W, 1024},
                              {&END_LEVEL_OVERLAY_CLIP_H, 768}};
    // A red face at (480, 60) to (520, 100), a cyan back plate at (502, 30), the head of three
    // poses and a magenta ball.
    const std::unique_ptr<Image> face = SolidImage(40, 40, 0xFF0000FF);
    const std::unique_ptr<Image> cutout = SolidImage(20, 20, 0);
    const std::unique_ptr<Image> plate = SolidImage(20, 10, 0xFFFFFF00);
    const std::unique_ptr<Image> head = ThreePoseHead();
    const std::unique_ptr<Image> ballImage = SolidImage(12, 12, 0xFFFF00FF);
    Image* saved[] = {IMAGE_IP_SHOOTER, IMAGE_BALL, IMAGE_BALLSHADOW, IMAGE_TINYBLUERIBBON};
    IMAGE_IP_SHOOTER = head.get();
    IMAGE_BALL = ballImage.get();
    IMAGE_BALLSHADOW = nullptr;
    IMAGE_TINYBLUERIBBON = plate.get();
    mBoard->mInterfaceMgr->mSkinImageIds[5] = GetIdByStringId("IMAGE_TINYBLUERIBBON");
    CharacterMgr& characters = OneFacedCharacter(mApp.Characters(), face.get(), cutout.get());

    auto* moving = new CountingPeg(100, 300);
    moving->mMover = SmartPtr<Mover>(new Mover());
    auto* still = new CountingPeg(200, 300);
    mBoard->AddObj(moving);
    mBoard->AddObj(still);
    Gun& gun = *mBoard->mGun.get();
    mBoard->Reload();
    gun.SetAngle(3 * 3.14159265f / 2, true);
    Logic().mGunLoadState = 0;
    const TRect<int>& play = mBoard->mPlayRect;
    const int headX = static_cast<int>(gun.GetXPos()) + play.mX + 14;
    const int headY = static_cast<int>(gun.GetYPos()) + play.mY + 113;
    const int ballX = static_cast<int>(gun.mBallX) + play.mX;
    const int ballY = static_cast<int>(gun.mBallY) + play.mY + 4;

    auto& results = static_cast<EndLevelDialog&>(*mBoard->mEndLevelDialog);
    Dialog tip(nullptr, nullptr, 13, true, L"", L"", L"", 0);
    struct Case
    {
        const char* mName;
        int mResultsY; // -1: no results
        bool mTipOpen;
        bool mResultsOverlay;
        bool mPortrait;
        bool mHead;
        int mMovingDraws;
    };
    const Case cases[] = {
        {"results sliding", 50, false, false, true, false, 0},
        {"results at rest", 0, false, false, false, false, 0},
        {"results at rest, their overlay", 0, false, true, true, false, 0},
        {"level start under its tip", -1, true, false, true, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        if (c.mResultsY >= 0)
        {
            mManager->AddWidget(&results);
            results.SetVisible(true);
            results.Move(mBoard->mX, c.mResultsY);
        }
        if (c.mTipOpen)
        {
            mApp.mDialogMap[13] = &tip;
            Logic().SetState(LOGIC_INITLEVEL);
            mBoard->mCharacterChosen = true;
        }
        moving->mDraws = still->mDraws = 0;
        BeginFrame();
        Graphics screen;
        mBoard->Draw(&screen);
        if (c.mResultsOverlay)
            results.DrawOverlay(&screen);
        EndFrame();
        SwitchToMainContext();
        EXPECT_EQ(LooksLike(ScreenPixel(484, 64), 0xFF0000), c.mPortrait);
        EXPECT_EQ(LooksLike(ScreenPixel(512, 35), 0x00FFFF), c.mPortrait) << "the back plate";
        EXPECT_EQ(LooksLike(ScreenPixel(headX, headY), 0xFF0000), c.mHead);
        EXPECT_EQ(LooksLike(ScreenPixel(ballX, ballY), 0xFF00FF), c.mHead) << "the ball lies in the head";
        EXPECT_EQ(moving->mDraws, c.mMovingDraws);
        EXPECT_EQ(still->mDraws, 0);
        if (c.mResultsY >= 0)
            mManager->RemoveWidget(&results);
        mApp.mDialogMap.erase(13);
    }
    // Without a dialog the whole field shows.
    BeginFrame();
    Graphics screen;
    mBoard->Draw(&screen);
    EndFrame();
    SwitchToMainContext();
    EXPECT_EQ(still->mDraws, 1);

    characters.mCharacters.clear();
    IMAGE_IP_SHOOTER = saved[0];
    IMAGE_BALL = saved[1];
    IMAGE_BALLSHADOW = saved[2];
    IMAGE_TINYBLUERIBBON = saved[3];
}

} // namespace
} // namespace Veze::Test

namespace Veze::Test
{
namespace
{

// While the interface is away for a zoom, the screen frame stands around the field: at full size
// once the interface is all away, a little larger (reaching less far in) while it leaves, with the
// finale's camera mark in its top-left corner during the close-up and nothing without a zoom.
TEST_F(BoardDrawTest, TheZoomFrameComesInAsTheInterfaceLeavesWithTheFinaleCamInItsCorner)
{
    const std::unique_ptr<Image> left = SolidImage(112, 768, 0xFF0000FF);  // red
    const std::unique_ptr<Image> top = SolidImage(800, 16, 0xFF0000FF);
    const std::unique_ptr<Image> bottom = SolidImage(800, 16, 0xFF0000FF);
    const std::unique_ptr<Image> right = SolidImage(112, 768, 0xFF0000FF);
    const std::unique_ptr<Image> ff = SolidImage(112, 224, 0xFF00FF00);    // green
    const std::unique_ptr<Image> fire = SolidImage(112, 224, 0xFF00FF00);
    const std::unique_ptr<Image> cam = SolidImage(96, 64, 0xFFFF0000);     // blue
    ff->mNumRows = fire->mNumRows = 2;
    Image** const slots[] = {&IMAGE_SCREENFRAMELEFT, &IMAGE_SCREENFRAMETOP, &IMAGE_SCREENFRAMEBOTTOM,
                             &IMAGE_SCREENFRAMERIGHT, &IMAGE_SCREENFRAMEFF, &IMAGE_SCREENFRAMEFIRE,
                             &IMAGE_FEVERCAM};
    Image* const ours[] = {left.get(), top.get(), bottom.get(), right.get(), ff.get(), fire.get(), cam.get()};
    std::vector<Image*> saved;
    for (size_t i = 0; i < std::size(slots); ++i)
    {
        saved.push_back(*slots[i]);
        *slots[i] = ours[i];
    }
    // The left strip ends at x 102 at full size; scaled by 1.05 about the board's middle its edge
    // comes to 81.5 (with the board 1024 wide).
    ASSERT_EQ(mBoard->mWidth, 1024);
    struct Case
    {
        int mUiTicks;
        bool mSlow;
        uint32_t mCorner; // at (5, 5)
        bool mFrameAt95;
    };
    const Case cases[] = {
        {0, true, 0x000000, false},
        {20, false, 0x00FF00, true},
        {20, true, 0x0000FF, true},
        {10, false, 0x00FF00, false},
    };
    for (const Case& c : cases)
    {
        mBoard->mZoomUiTicks = c.mUiTicks;
        mBoard->mZoomSlow = c.mSlow;
        DrawOverlay();
        EXPECT_TRUE(LooksLike(ScreenPixel(5, 5), c.mCorner)) << c.mUiTicks << " " << c.mSlow;
        EXPECT_EQ(LooksLike(ScreenPixel(95, 300), 0xFF0000), c.mFrameAt95) << c.mUiTicks;
        EXPECT_TRUE(LooksLike(ScreenPixel(70, 300), c.mUiTicks > 0 ? 0xFF0000 : 0x000000)) << c.mUiTicks;
    }
    for (size_t i = 0; i < std::size(slots); ++i)
        *slots[i] = saved[i];
}

// A double click's zoom lasts through the frames drawn before the board's next update, when its
// interface has not begun to leave; it ends in the overlay once the interface is back, and at
// once where zooming is switched off.
TEST_F(BoardDrawTest, ADoubleClickZoomEndsInTheOverlayOnlyOnceItsInterfaceIsBack)
{
    Logic().mState = LOGIC_AIMING;
    mBoard->mZoomTouchX = 400;
    mBoard->mZoomTouchY = 300;
    mBoard->BeginGorvelZoom();
    DrawOverlay();
    EXPECT_TRUE(mBoard->mZoomedIn);
    mBoard->SetSlowMo(true, 1000);
    mBoard->mFeverZoom = true;
    mBoard->UpdateZoom();
    EXPECT_EQ(mBoard->mZoomUiTicks, 1);
    DrawOverlay();
    EXPECT_TRUE(mBoard->mZoomedIn);
    mBoard->mZoomUiTicks = 0;
    DrawOverlay();
    EXPECT_FALSE(mBoard->mZoomedIn);

    mBoard->mZoomEnabled = false;
    mBoard->BeginGorvelZoom();
    mBoard->mFeverZoom = true;
    mBoard->UpdateZoom();
    DrawOverlay();
    EXPECT_FALSE(mBoard->mZoomedIn);
}

// Seen through the zoom, a guide that ends off the top, the left or the right of the board gets
// the hint, at that end's x; one ending in sight, or a board not aiming or not zoomed, gets none.
TEST_F(BoardDrawTest, TheGuideHintPointsAtAGuideEndOffTheZoomedBoard)
{
    // Doubled about (400, 600) in pixels: the play area's (325, 0) lands at (400, -520).
    Gun& gun = *mBoard->mGun.get();
    struct Case
    {
        float mEndX, mEndY;
        float mZoom;
        LogicState mState;
        bool mShown;
        float mHintX;
    };
    const Case cases[] = {
        {325, 0, 1, LOGIC_AIMING, true, 400},
        {325, 500, 1, LOGIC_AIMING, false, 0},
        {25, 500, 1, LOGIC_AIMING, true, -200},
        {640, 500, 1, LOGIC_AIMING, true, 1030},
        {325, 0, 1, LOGIC_SHOT, false, 0},
        {325, 0, 0, LOGIC_AIMING, false, 0},
    };
    for (const Case& c : cases)
    {
        mBoard->mZoom = c.mZoom;
        mBoard->mZoomX = 400;
        mBoard->mZoomY = 600;
        Logic().mState = c.mState;
        gun.mGuidePath = {VezeVector2(100, 100), VezeVector2(c.mEndX, c.mEndY)};
        DrawOverlay();
        EXPECT_EQ(mBoard->mGuideHintShown, c.mShown) << c.mEndX << " " << c.mEndY;
        if (c.mShown)
        {
            EXPECT_NEAR(mBoard->mGuideHintX, c.mHintX, 0.01f) << c.mEndX;
        }
    }
    gun.mGuidePath.clear();
    DrawOverlay();
    EXPECT_FALSE(mBoard->mGuideHintShown);
}

// Zoomed in, a shape's white outline lands on the edges of its zoomed fill: a bar (filled as a
// rectangle) and a triangle (filled as a polygon), each doubled about its top-left corner. Where
// the unzoomed outline would run, the zoomed fill shows.
TEST_F(BoardDrawTest, ZoomedInTheOutlinesOfTheShapesStayOnTheirFills)
{
    struct Point
    {
        int mX, mY;
    };
    struct Case
    {
        const char* mName;
        bool mBar;
        Point mCorner;  // the top-left corner, the zoom's centre, in the play area
        Point mOutline; // a point of the outline, unzoomed
        Point mInside;  // a point inside the shape, unzoomed, a little off the outline
    };
    const Case cases[] = {
        // A bar of 100 x 40 from (250, 280): its right edge at x 349.
        {"bar", true, {250, 280}, {349, 300}, {300, 300}},
        // The triangle (400, 200), (480, 200), (400, 260): its long side crosses (440, 230).
        {"triangle", false, {400, 200}, {440, 230}, {420, 215}},
    };
    const uint32_t fill = 0x2040C0;
    // The pixel at play-area point P seen doubled about C.
    const auto zoomed = [this](Point c, Point p)
    { return PlayPixel(c.mX + 2 * (p.mX - c.mX), c.mY + 2 * (p.mY - c.mY)); };
    // Whether the outline's white is at or beside the play-area pixel (x, y), as a line falls.
    const auto whiteNear = [this](int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (LooksLike(PlayPixel(x + dx, y + dy), 0xFFFFFF))
                    return true;
        return false;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        auto* shape = new Poly();
        if (c.mBar)
        {
            shape->InitFromRect(250, 280, 100, 40);
        }
        else
        {
            shape->AddPoint(400, 200);
            shape->AddPoint(480, 200);
            shape->AddPoint(400, 260);
            shape->Close();
        }
        shape->mSolidColor = fill;
        shape->mOutlineColor = 0xFFFFFF;
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile(c.mName, LevelBytes({NewPeg(100, 100), shape}))));
        Logic().SpeedTransition();
        Logic().mState = LOGIC_AIMING;
        mBoard->mZoom = 0;
        DrawBoard();
        ASSERT_TRUE(whiteNear(c.mOutline.mX, c.mOutline.mY));
        ASSERT_TRUE(LooksLike(PlayPixel(c.mInside.mX, c.mInside.mY), fill));

        mBoard->mZoom = 1;
        mBoard->mZoomX = static_cast<float>(mBoard->mPlayRect.mX + c.mCorner.mX - mBoard->mX);
        mBoard->mZoomY = static_cast<float>(mBoard->mPlayRect.mY + c.mCorner.mY + 1);
        DrawBoard();
        const Point out = {c.mCorner.mX + 2 * (c.mOutline.mX - c.mCorner.mX),
                           c.mCorner.mY + 2 * (c.mOutline.mY - c.mCorner.mY)};
        EXPECT_TRUE(whiteNear(out.mX, out.mY));
        EXPECT_TRUE(LooksLike(zoomed(c.mCorner, c.mInside), fill));
        // The outline's unzoomed place lies inside the zoomed shape.
        EXPECT_FALSE(whiteNear(c.mOutline.mX, c.mOutline.mY));
        EXPECT_TRUE(LooksLike(PlayPixel(c.mOutline.mX, c.mOutline.mY), fill));
        mBoard->mZoom = 0;
    }
}

// At the level's start the play area is black under the fading background, also where the level
// brings a background of its own; once the level plays, that background stands in for the black.
TEST_F(BoardDrawTest, TheLevelsStartFillsThePlayAreaBlackUnderTheFadingBackground)
{
    struct Case
    {
        const char* mName;
        LogicState mState;
        int mStateTicks;
        bool mHasBackground;
        uint32_t mShown; // under an empty spot of the field, drawn over white
    };
    const Case cases[] = {
        {"first ticks", LOGIC_INITLEVEL, 5, true, 0x000000},
        {"fading in", LOGIC_INITLEVEL, 20, true, 0x000000},
        {"last fading tick", LOGIC_INITLEVEL, 29, true, 0x000000},
        {"after the fade", LOGIC_INITLEVEL, 30, true, 0xFFFFFF},
        {"playing", LOGIC_AIMING, 20, true, 0xFFFFFF},
        {"playing without a background", LOGIC_AIMING, 20, false, 0x000000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Logic().mState = c.mState;
        Logic().mStateTicks = c.mStateTicks;
        mBoard->mHasBackground = c.mHasBackground;
        BeginFrame();
        Graphics screen;
        screen.SetColor(Color(255, 255, 255));
        screen.FillRect(0, 0, 1024, 768);
        mBoard->Draw(&screen);
        EndFrame();
        SwitchToMainContext();
        EXPECT_TRUE(LooksLike(PlayPixel(200, 300), c.mShown));
    }
}

// A portrait on its way across the screen is drawn again in the overlay, above every widget; at
// rest it is not.
TEST_F(BoardDrawTest, AMovingPortraitIsDrawnInTheOverlay)
{
    const Constants constants{{&CHAR_MGR_CHAR_IMG_OFFSET_X, 0}, {&CHAR_MGR_CHAR_IMG_OFFSET_Y, 0},
                              {&CHAR_MGR_CLIP_RECT_X, 449},     {&CHAR_MGR_CLIP_RECT_Y, 22},
                              {&CHAR_MGR_CLIP_RECT_W, 125},     {&CHAR_MGR_CLIP_RECT_H, 140}};
    // A red face at (480, 60) to (520, 100).
    const std::unique_ptr<Image> face = SolidImage(40, 40, 0xFF0000FF);
    const std::unique_ptr<Image> cutout = SolidImage(20, 20, 0);
    CharacterMgr& characters = OneFacedCharacter(mApp.Characters(), face.get(), cutout.get());
    Logic().SetState(LOGIC_AIMING);
    for (const int moveLeft : {10, 0})
    {
        characters.mMoveLeft = moveLeft;
        DrawOverlay();
        EXPECT_EQ(LooksLike(ScreenPixel(484, 64), 0xFF0000), moveLeft != 0) << moveLeft;
    }
    characters.mCharacters.clear();
}

// During an adventure level's start the portrait shows once the level is played again, but not
// on the pack's last stage. The saved adventure position is the stage being played in forward
// play and does not decide it.
TEST_F(BoardDrawTest, TheAdventurePortraitShowsInTheLevelStartOfARetryBeforeThePacksLastStage)
{
    const Constants constants{{&CHAR_MGR_CHAR_IMG_OFFSET_X, 0}, {&CHAR_MGR_CHAR_IMG_OFFSET_Y, 0},
                              {&CHAR_MGR_CLIP_RECT_X, 449},     {&CHAR_MGR_CLIP_RECT_Y, 22},
                              {&CHAR_MGR_CLIP_RECT_W, 125},     {&CHAR_MGR_CLIP_RECT_H, 140}};
    // A red face at (480, 60) to (520, 100).
    const std::unique_ptr<Image> face = SolidImage(40, 40, 0xFF0000FF);
    const std::unique_ptr<Image> cutout = SolidImage(20, 20, 0);
    CharacterMgr& characters = OneFacedCharacter(mApp.Characters(), face.get(), cutout.get());
    PlayerInfo player;
    mApp.mCurPlayer = &player;
    const struct
    {
        const char* mName;
        int mPack;
        int mStage;
        int mPlays;
        bool mDrawn;
    } cases[] = {
        {"stage 3 played twice", 0, 3, 2, true},
        {"stage 10, the pack's last, played twice", 0, 10, 2, false},
        {"stage 3 played once", 0, 3, 1, false},
        {"second edition, stage 14 played twice", 1, 14, 2, true},
        {"second edition, stage 22, its last, played twice", 1, 22, 2, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mApp.SetLevelPack(c.mPack);
        mApp.mGameMode = c.mPack == 1 ? GAMEMODE_ADVENTURE_VOVOZE : GAMEMODE_ADVENTURE;
        mBoard->mGameMode = mApp.mGameMode;
        mApp.mCurStage = c.mStage;
        player.SetmLastStageStage(c.mStage);
        mBoard->mLevelPlays = c.mPlays;
        mBoard->mCharacterChosen = false;
        Logic().SetState(LOGIC_INITLEVEL);
        BeginFrame();
        Graphics screen;
        characters.Draw(&screen, mBoard.get());
        EndFrame();
        SwitchToMainContext();
        EXPECT_EQ(characters.mDrawn, c.mDrawn);
        EXPECT_EQ(LooksLike(ScreenPixel(484, 64), 0xFF0000), c.mDrawn);
    }
    mApp.SetLevelPack(0);
    mApp.mCurPlayer = nullptr;
    characters.mCharacters.clear();
}

// In a Zen shot a ball near the launcher wears the yin-yang, added to what lies under it and
// turned with the board's update counter; another turn's ball does not.
TEST_F(BoardDrawTest, AZenShotsBallNearTheLauncherWearsTheTurningYinYang)
{
    // A bar 40 by 6: lying flat at count 0, upright at count 25 (a quarter turn).
    const std::unique_ptr<Image> bar = SolidImage(40, 6, 0xFF00FF00);
    Image* const saved[] = {IMAGE_YINYANG, IMAGE_BALL};
    IMAGE_YINYANG = bar.get();
    IMAGE_BALL = nullptr;
    SmartPtr<Ball> ball(new Ball(false));
    ball->SetPos(325, 100);
    ball->mDrawX = 325;
    ball->mDrawY = 100;
    mBoard->mBalls.push_back(ball);
    Logic().mState = LOGIC_SHOT;
    const int x = mBoard->mPlayRect.mX + 325;
    const int y = mBoard->mPlayRect.mY + 100;
    struct Case
    {
        bool mZen;
        int mCount;
        bool mFlat, mUpright;
    };
    const Case cases[] = {{true, 0, true, false}, {true, 25, false, true}, {false, 0, false, false}};
    for (const Case& c : cases)
    {
        Logic().mZenShotPending = c.mZen;
        mBoard->mUpdateCnt = c.mCount;
        DrawBoard();
        EXPECT_EQ(LooksLike(ScreenPixel(x + 15, y), 0x00FF00), c.mFlat) << c.mZen << " " << c.mCount;
        EXPECT_EQ(LooksLike(ScreenPixel(x, y + 15), 0x00FF00), c.mUpright) << c.mZen << " " << c.mCount;
    }
    mBoard->mBalls.clear();
    IMAGE_YINYANG = saved[0];
    IMAGE_BALL = saved[1];
}

} // namespace
} // namespace Veze::Test
