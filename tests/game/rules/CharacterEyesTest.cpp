// The live portrait without drawing: the pupils toward the look point, the turning through the
// frames with its turn line, the paused and slow-motion updates and the yin-yang fade.
#include "game/rules/CharacterMgr.h"

#include "game/board/Ball.h"
#include "game/rules/LogicMgr.h"
#include "tests/game/board/PhysicsTestSupport.h"
#include "tests/game/rules/BoardFixture.h"

#include "framework/graphics/ImageLib.h"
#include "framework/widgets/Widget.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Veze::Test
{
namespace
{

class CharacterEyesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedHeight = gPhysicalDisplayHeight;
        mSavedOffset = CHAR_MGR_CHAR_POS_OFFSET_Y;
        gPhysicalDisplayHeight = 600; // board units are pixels
        CHAR_MGR_CHAR_POS_OFFSET_Y = 0;
        mMgr.mCharacters.resize(2);
    }
    void TearDown() override
    {
        gPhysicalDisplayHeight = mSavedHeight;
        CHAR_MGR_CHAR_POS_OFFSET_Y = mSavedOffset;
    }

    // Character 1 with FRAMES frames of 100 x 100 at (400, 70), eyes at (40, 50) and (60, 50).
    CharacterInfo& Portrait(int frames)
    {
        CharacterInfo& info = mMgr.mCharacters[1];
        info.mPos[0] = 400;
        info.mPos[1] = 70;
        for (int i = 0; i < frames; ++i)
        {
            CharacterImage frame;
            frame.mSrcRect = TRect<int>(0, i * 100, 100, 100);
            frame.mEyePos[0] = VezeVector2(40, 50);
            frame.mEyePos[1] = VezeVector2(60, 50);
            info.mImages.push_back(frame);
        }
        return info;
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            mMgr.Update();
    }

    int mSavedHeight = 0;
    int mSavedOffset = 0;
    CharacterMgr mMgr{nullptr};
};

TEST_F(CharacterEyesTest, OneFrameNeverTurnsAndASnapWaitsTwentyTicks)
{
    CharacterInfo& info = Portrait(1);
    mMgr.mLookPos = VezeVector2(0, 300);
    mMgr.SetCurCharacter(1);
    EXPECT_EQ(mMgr.mTurnDelay, 20);
    Ticks(40);
    mMgr.mLookPos = VezeVector2(800, 300);
    Ticks(40);
    EXPECT_EQ(info.mCurImage, 0);
}

TEST_F(CharacterEyesTest, TheTurnLineMovesWithTheLastDirection)
{
    CharacterInfo& info = Portrait(3);
    info.mTweenSpeed = 0;
    mMgr.mCurCharacter = 1;
    info.mCurImage = 1;
    // The portrait's centre is x 400; looking left of it steps toward frame 0.
    mMgr.mLookPos = VezeVector2(390, 300);
    Ticks(1);
    EXPECT_EQ(info.mCurImage, 0);
    EXPECT_TRUE(info.mLookLeft);
    EXPECT_EQ(mMgr.mTurnDelay, 20);
    // Right of the centre but within the turn line (50): no turn back.
    mMgr.mLookPos = VezeVector2(440, 300);
    Ticks(30);
    EXPECT_EQ(info.mCurImage, 0);
    mMgr.mLookPos = VezeVector2(460, 300);
    Ticks(1);
    EXPECT_EQ(info.mCurImage, 1);
    EXPECT_FALSE(info.mLookLeft);
    // With tween speed 0 the next step follows at the next tick.
    Ticks(1);
    EXPECT_EQ(info.mCurImage, 2);
}

TEST_F(CharacterEyesTest, HeldPupilsSitFivePixelsTowardTheLookPoint)
{
    Portrait(1);
    mMgr.mCurCharacter = 1;
    mMgr.mEyesHeld = true;
    mMgr.mLookPos = VezeVector2(800, 0);
    mMgr.Resync();
    // Corner (350, 20): eye 1 at (390, 70), eye 2 at (410, 70).
    for (int k = 0; k < 2; ++k)
    {
        const VezeVector2 centre(k == 0 ? 390.0f : 410.0f, 70);
        const VezeVector2 offset = mMgr.mEyeShown[k] - centre;
        EXPECT_NEAR(offset.Magnitude(), 5, 1e-4);
        // Toward (800, 250) seen from the eyes' midpoint (400, 70).
        const VezeVector2 dir = (VezeVector2(800, 250) - VezeVector2(400, 70)).Normalize();
        EXPECT_NEAR(offset.x, dir.x * 5, 1e-4);
        EXPECT_NEAR(offset.y, dir.y * 5, 1e-4);
    }
}

TEST_F(CharacterEyesTest, PupilsMarchToTheSocketEdgeAndKeepTheirPlaceWithoutADirection)
{
    // An eye area 40 wide: open (alpha 0) for 30 columns, then closed.
    ImageLib::Image area;
    area.mWidth = 40;
    area.mHeight = 10;
    area.mBits.assign(400, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 30; x < 40; ++x)
            area.mBits[static_cast<size_t>(y * 40 + x)] = 0xFF000000;
    const TRect<int> rect(0, 0, 40, 10);
    const VezeVector2 eye(10, 5);
    // Looking straight right from the eye (the look point is moved down by 250).
    const VezeVector2 look(1000, -245);
    const VezeVector2 p = FindEyePos(&area, nullptr, eye, eye, VezeVector2(0, 0), look, VezeVector2(), false,
                                     rect, TPoint<int>(), 0);
    // 20 steps to column 30, less one.
    EXPECT_NEAR(p.x, 10 + 19, 0.1);
    EXPECT_NEAR(p.y, 5, 0.1);
    // Mode 1 keeps to the left half (20 columns).
    const VezeVector2 half = FindEyePos(&area, nullptr, eye, eye, VezeVector2(0, 0), look, VezeVector2(),
                                        false, rect, TPoint<int>(), 1);
    EXPECT_NEAR(half.x, 10 + 9, 0.1);
    // A frame without an eye area keeps its pupils held: 5 pixels out.
    const VezeVector2 held = FindEyePos(nullptr, nullptr, eye, eye, VezeVector2(0, 0), look, VezeVector2(), false,
                                        rect, TPoint<int>(), 0);
    EXPECT_NEAR(held.x, 10 + 5, 0.1);
    EXPECT_NEAR(held.y, 5, 0.1);
    // The look point 250 above the eyes' midpoint gives no direction: the previous place stays.
    const VezeVector2 previous(3, 4);
    const VezeVector2 same = FindEyePos(&area, nullptr, eye, eye, VezeVector2(0, 0), VezeVector2(10, -245),
                                        previous, false, rect, TPoint<int>(), 0);
    EXPECT_EQ(same, previous);
    EXPECT_FALSE(std::isnan(same.x));

    VezeVector2 shown(0, 0);
    ConvergeVectors(shown, VezeVector2(100, 0));
    EXPECT_FLOAT_EQ(shown.x, 3);
    ConvergeVectors(shown, VezeVector2(3.5f, 0));
    EXPECT_FLOAT_EQ(shown.x, 3.5f);
}

// A board on the screen that counts the marks that it must be drawn again.
class DirtyCountingBoard : public Widget, public FakeBoardHost
{
public:
    void MarkDirty() override { ++mMarks; }
    int mMarks = 0;
};

TEST_F(CharacterEyesTest, PausedAndSlowMotionUpdates)
{
    CharacterInfo& info = Portrait(3);
    mMgr.mCurCharacter = 1;
    DirtyCountingBoard board;
    for (int end : {0, 2})
    {
        info.mCurImage = end;
        mMgr.mTurnDelay = 7;
        mMgr.UpdatePaused();
        EXPECT_EQ(info.mCurImage, end);
        EXPECT_EQ(mMgr.mTurnDelay, 7);
    }
    EXPECT_EQ(board.mMarks, 0) << "a portrait at an end frame is left alone";
    info.mCurImage = 1;
    info.mLookLeft = false;
    mMgr.UpdatePaused();
    EXPECT_EQ(info.mCurImage, 2);
    EXPECT_EQ(mMgr.mTurnDelay, 0);
    EXPECT_EQ(board.mMarks, 1) << "the paused board shows the snapped portrait";

    // A skip tick only counts the turn delay down.
    mMgr.mTurnDelay = 2;
    mMgr.mEyeShown[0] = VezeVector2(0, 0);
    mMgr.UpdateSlowMo();
    EXPECT_EQ(mMgr.mTurnDelay, 1);
    EXPECT_EQ(mMgr.mEyeShown[0], VezeVector2(0, 0));
}

TEST_F(CharacterEyesTest, YinYangPupilsFadeInOverTenTicks)
{
    mMgr.SetYinYangEye(true);
    Ticks(9);
    EXPECT_LT(mMgr.mYinYangFade, 1.0f);
    Ticks(1);
    EXPECT_EQ(mMgr.mYinYangFade, 1.0f);
    mMgr.SetYinYangEye(false);
    Ticks(10);
    EXPECT_EQ(mMgr.mYinYangFade, 0.0f);
    EXPECT_EQ(mMgr.mTicks, 20);
}

} // namespace
} // namespace Veze::Test

namespace Veze::Test
{
namespace
{

class CharacterLookTest : public BoardFixture
{
};

TEST_F(CharacterLookTest, TheCharacterLooksAtTheBallInPlayThenWhereItWas)
{
    CharacterMgr& characters = mApp.Characters();
    characters.mCharacters.resize(1);
    Ball* ball = new Ball(false);
    ball->SetAbsPos(100, 200);
    mBoard->AddObj(ball);
    Logic().SetState(LOGIC_SHOT);
    characters.CalcLookPos(mBoard.get(), false);
    const TRect<int>& play = mBoard->mPlayRect;
    EXPECT_EQ(characters.GetLastLookPos(), VezeVector2(100.0f + play.mX, 200.0f + play.mY));
    EXPECT_FALSE(characters.mEyesHeld);
    mBoard->KillAllBalls();
    Logic().SetState(LOGIC_POSTSHOT);
    characters.mLookPos = VezeVector2();
    characters.CalcLookPos(mBoard.get(), false);
    EXPECT_EQ(characters.GetLastLookPos(), VezeVector2(100.0f + play.mX, 200.0f + play.mY));
    // The zen shot's aiming leaves the look point alone.
    Logic().SetState(LOGIC_ZENSHOT);
    characters.mLookPos = VezeVector2(1, 2);
    characters.CalcLookPos(mBoard.get(), true);
    EXPECT_EQ(characters.GetLastLookPos(), VezeVector2(1, 2));
}

TEST_F(CharacterLookTest, TheComputerPlayersCharacterLooksWhereTheComputerSays)
{
    CharacterMgr& characters = mApp.Characters();
    characters.mCharacters.resize(1);
    Logic().mComputer[0] = true;
    Logic().SetState(LOGIC_NEXTTURN);
    const TRect<int>& play = mBoard->mPlayRect;
    characters.mLookPos = VezeVector2(1, 2);
    characters.CalcLookPos(mBoard.get(), false);
    EXPECT_EQ(characters.GetLastLookPos(), VezeVector2(1, 2)) << "no point yet: the look stays";
    characters.SetComputerLookPos(VezeVector2(500, 300));
    characters.CalcLookPos(mBoard.get(), false);
    EXPECT_EQ(characters.GetLastLookPos(), VezeVector2(500.0f + play.mX, 300.0f + play.mY));
    characters.Clear(false);
    characters.mLookPos = VezeVector2(1, 2);
    characters.CalcLookPos(mBoard.get(), false);
    EXPECT_EQ(characters.GetLastLookPos(), VezeVector2(1, 2)) << "a clear drops the computer's point";
    Logic().mComputer[0] = false;
}

TEST_F(CharacterLookTest, ThePowerBannerAndCountFollowTheRules)
{
    CharacterMgr& characters = mApp.Characters();
    LogicMgr& logic = Logic();
    logic.mCurPlayer = 0;
    logic.mPowerType[0] = POWERUP_LUCKYSPIN;
    logic.mPowerCount[POWERUP_GUIDE][0] = 3;
    logic.mPowerCount[POWERUP_PYRAMID][0] = 0;
    logic.mPowerCount[POWERUP_FLIPPERS][0] = 5;
    logic.SetState(LOGIC_SHOT);
    characters.Clear(false);
    characters.CalcPowerupActive(mBoard.get());
    EXPECT_EQ(characters.mShownCount[0], 2);
    EXPECT_TRUE(characters.IsBannerLit(POWERUP_LUCKYSPIN));
    EXPECT_TRUE(characters.IsCountShown(2));
    // The first count after a clear never blinks; a later change does, for 239 ticks.
    EXPECT_EQ(characters.mCountBlinkTime, 0);
    logic.mPowerCount[POWERUP_FLIPPERS][0] = 1;
    characters.CalcPowerupActive(mBoard.get());
    EXPECT_EQ(characters.mShownCount[0], 1);
    EXPECT_EQ(characters.mCountBlinkTime, 239);
    EXPECT_TRUE(characters.IsCountShown(1)); // 239 / 30 = 7: shown
    characters.mCountBlinkTime = 200;        // 200 / 30 = 6: hidden
    EXPECT_FALSE(characters.IsCountShown(1));
    characters.mCountBlinkTime = 0;
    EXPECT_FALSE(characters.IsCountShown(99));
    EXPECT_FALSE(characters.IsCountShown(0));

    // Three banner blinks of 40 ticks: lit 119..100, dim 99..80, ..., dim 19..1, lit at 0.
    characters.DoPowerupBlink(3);
    EXPECT_EQ(characters.mPowerBlinkTime, 119);
    std::string phases;
    for (int t = 119; t >= 0; t -= 20)
    {
        characters.mPowerBlinkTime = t;
        phases += characters.IsBannerLit(POWERUP_GUIDE) ? 'L' : 'd';
    }
    characters.mPowerBlinkTime = 1;
    phases += characters.IsBannerLit(POWERUP_GUIDE) ? 'L' : 'd';
    characters.mPowerBlinkTime = 0;
    phases += characters.IsBannerLit(POWERUP_GUIDE) ? 'L' : 'd';
    EXPECT_EQ(phases, "LdLdLddL");

    // Multiball lights with a power zid hit and shows no count.
    logic.mPowerType[0] = POWERUP_MULTIBALL;
    logic.mPowerZidHit = true;
    characters.CalcPowerupActive(mBoard.get());
    EXPECT_TRUE(characters.mPowerupActive);
    EXPECT_EQ(characters.mShownCount[0], -1);
}

} // namespace
} // namespace Veze::Test
