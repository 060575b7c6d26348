// End to end on the headless host: the characters' powers in the running game. A level written by
// the test (over the test's own base level) holds a power peg straight below the launcher; the
// character's power is chosen per test. A Multiball power peg puts a second ball on the board;
// an electrified ball's first peg sends chain lightning down the column of pegs below it, which
// then count as lit; a Lucky Spin power peg opens the wheel over the board, a tap stops it, and
// the wheel's prize reaches the board once it has gone.
#include "tests/game/rules/BoardFixture.h"

#include "game/board/ZidInfo.h"
#include "game/dialogs/SlotMachineDialog.h"
#include "game/kit/LayoutConstants.h"
#include "tests/game/rules/e2e/GameOnBoard.h"
#include "tests/support/BaseLevelFiles.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

constexpr float kDown = 270 * 3.1415927f / 180.0f;
constexpr float kPegX = 328;

class PowersEndToEndTest : public GameOnBoardTest
{
protected:
    // Opens a level of PEGS over the base level with the peg at (kPegX, 200) a power peg and a
    // far goal peg, gives player 0 POWER (with CHARGES turns of it at the turn start) and begins
    // the first turn with the launcher pointing down.
    Board* OpenLevel(std::vector<PhysObj*> pegs, PowerupType power, int charges)
    {
        std::vector<PhysObj*> all = BaseLevelObjects(false);
        pegs.push_back(NewPeg(kPegX, 200));
        pegs.push_back(NewPeg(80, 100));
        all.insert(all.end(), pegs.begin(), pegs.end());
        all.push_back(new Line(0, 0, 0, 560));
        all.push_back(new Line(650, 560, 650, 0));
        const std::string path = mLevels.Path() + "/_powers.dat";
        EXPECT_TRUE(WriteLevelFile(path, LevelFileBytes(all)));

        Board* board = StartWithLevel(path);
        if (board == nullptr)
            return nullptr;
        for (const SmartPtr<PhysObj>& obj : board->mObjects)
            obj->mBaseObj = obj->mId == "freeball" || obj->mId == "freeballcover" || obj->mId == "fever";
        LogicMgr& logic = *board->mLogicMgr;
        logic.mGoalPegs.clear();
        logic.mOtherPegs.clear();
        for (const SmartPtr<PhysObj>& peg : logic.mPegs)
        {
            const ZidType type = peg->GetXPos() == 80    ? ZID_GOAL
                                 : peg->GetYPos() == 200 ? ZID_POWERUP
                                                         : ZID_NORMAL;
            peg->SetZidType(type);
            (type == ZID_GOAL ? logic.mGoalPegs : logic.mOtherPegs).insert(peg);
        }
        logic.mPowerType[0] = power;
        logic.mPowerCount[power][0] = charges;
        logic.SpeedTransition();
        logic.BeginTurn(false);
        logic.SetGunAngle(kDown);
        board->mGun->SetAngle(kDown, true);
        return board;
    }

    void Shoot(Board& board)
    {
        LogicMgr& logic = *board.mLogicMgr;
        ASSERT_TRUE(
            mGame->RunUntil([&] { return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0; }, 300));
        mGame->Tap(Coords::Landscape, board.mX + BOARD_FIRE_BUTTON_X + 20,
                   board.mY + BOARD_FIRE_BUTTON_Y + 20);
        ASSERT_TRUE(mGame->RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20));
    }

    // The pixels of the launcher's column of the board, from below the launcher to the bottom.
    std::vector<uint32_t> Column(const Board& board)
    {
        mGame->Frame();
        const TRect<int> play = board.GetScreenPlayRect();
        std::vector<uint32_t> pixels;
        for (int y = static_cast<int>(BoardToScreen(60)); y < static_cast<int>(BoardToScreen(540)); ++y)
            for (int x = static_cast<int>(BoardToScreen(kPegX - 30));
                 x < static_cast<int>(BoardToScreen(kPegX + 30)); ++x)
                pixels.push_back(
                    mGame->Pixel(Coords::Landscape, board.mX + play.mX + x, board.mY + play.mY + y));
        return pixels;
    }
    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    }
};

TEST_F(PowersEndToEndTest, AMultiballPowerPegPutsASecondBallOnTheBoard)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel({}, POWERUP_MULTIBALL, 0));
    ASSERT_NE(board, nullptr);
    ASSERT_NO_FATAL_FAILURE(Shoot(*board));
    EXPECT_TRUE(mGame->RunUntil([&] { return board->mBalls.size() == 2; }, 400));
    EXPECT_TRUE(board->mLogicMgr->mPowerZidHit);
}

TEST_F(PowersEndToEndTest, ALuckySpinPegOpensTheWheelWhosePrizeReachesTheBoard)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel({}, POWERUP_LUCKYSPIN, 0));
    ASSERT_NE(board, nullptr);
    LogicMgr& logic = *board->mLogicMgr;
    const auto& wheel = static_cast<const SlotMachineDialog&>(*board->mSlotMachineDialog);
    ASSERT_NO_FATAL_FAILURE(Shoot(*board));
    ASSERT_TRUE(mGame->RunUntil([&] { return board->IsSlotMachineDialogShown(); }, 400)) << "the wheel opens";
    ASSERT_GT(wheel.mWidth, 0);
    EXPECT_EQ(wheel.mX, board->mX + (board->mWidth - wheel.mWidth) / 2);
    ASSERT_TRUE(mGame->RunUntil([&] { return !wheel.IsScrolling(); }, 300)) << "it slides in";
    EXPECT_FALSE(board->mFireEnabled);

    // The board stands still under the spinning wheel, which shows its spinner in the frames.
    const std::vector<float> ballAt = {board->mBalls.front()->mX, board->mBalls.front()->mY};
    mGame->Ticks(20);
    EXPECT_EQ(board->mBalls.front()->mX, ballAt[0]);
    EXPECT_EQ(board->mBalls.front()->mY, ballAt[1]);
    EXPECT_EQ(logic.GetSlotMachineResult(), -1);
    mGame->Frame();
    const uint32_t spinner =
        mGame->Pixel(Coords::Landscape, wheel.mX + wheel.mWidth / 2, wheel.mY + wheel.mHeight / 4);
    EXPECT_NE(spinner, 0xFF000000u);

    // A tap stops the wheel at once; once it has gone, the prize is paid on the board.
    mGame->Tap(Coords::Landscape, wheel.mX + wheel.mWidth / 2, wheel.mY + wheel.mHeight / 2);
    const int result = logic.GetSlotMachineResult();
    ASSERT_NE(result, -1) << "the tap stops the wheel";
    ASSERT_TRUE(mGame->RunUntil([&] { return !board->IsSlotMachineDialogShown(); }, 400)) << "the wheel leaves";
    switch (result)
    {
    case 0: // a random power
        EXPECT_TRUE(logic.mPowerZidHit || logic.mPowerCount[logic.GetSlotMachinePowerup()][0] > 0);
        break;
    case 1: // the magic hat (the extra ball's segment pays it too)
        EXPECT_GT(logic.mHatCharges[0], 0);
        break;
    case 2: // the score tripler
        EXPECT_GT(logic.mTriplerCharges[0], 0);
        break;
    default:
        ADD_FAILURE() << "no prize for result " << result;
        break;
    }
    EXPECT_TRUE(mGame->RunUntil([&] { return board->mFireEnabled || logic.mState != LOGIC_SHOT; }, 10))
        << "the board plays on";
}

TEST_F(PowersEndToEndTest, TheGuidePowerDrawsTheLongerGuide)
{
    Board* board = nullptr;
    // The power peg stands aside so that nothing stops the guide below the launcher.
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel({}, POWERUP_GUIDE, 2));
    ASSERT_NE(board, nullptr);
    LogicMgr& logic = *board->mLogicMgr;
    for (const SmartPtr<PhysObj>& peg : logic.mPegs)
        if (peg->GetXPos() == kPegX)
            peg->SetActive(false);
    ASSERT_TRUE(
        mGame->RunUntil([&] { return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0; }, 300));
    EXPECT_TRUE(board->mGun->mDoBouncyGuide);
    mGame->Ticks(2);
    const std::vector<uint32_t> longGuide = Column(*board);

    board->mGun->SetDoBouncyGuide(false);
    mGame->Ticks(2);
    const std::vector<uint32_t> shortA = Column(*board);
    mGame->Ticks(2);
    const std::vector<uint32_t> shortB = Column(*board);
    const int noise = Differing(shortA, shortB);
    EXPECT_GT(Differing(longGuide, shortB), noise + 20) << "the guide reaches farther down";
}

TEST_F(PowersEndToEndTest, AnElectrifiedBallsFirstPegStrikesTheColumnBelowIt)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel({NewPeg(kPegX, 300), NewPeg(kPegX, 360), NewPeg(kPegX, 420)},
                                              POWERUP_CHAINLIGHTNING, 2));
    ASSERT_NE(board, nullptr);
    LogicMgr& logic = *board->mLogicMgr;
    EXPECT_EQ(logic.CurPowerCount(POWERUP_CHAINLIGHTNING), 1) << "the turn start spends one";
    ASSERT_NO_FATAL_FAILURE(Shoot(*board));
    ASSERT_TRUE(mGame->RunUntil([&] { return logic.mPowerZidHit || board->mBalls.empty(); }, 400));
    int lit = 0;
    for (const SmartPtr<PhysObj>& peg : logic.mPegs)
        lit += peg->GetXPos() == kPegX && peg->GetYPos() > 200 && peg->mZidInfo->mHit ? 1 : 0;
    EXPECT_EQ(lit, 3) << "the chain lights the pegs below at once";
}

} // namespace
} // namespace Veze::Test
