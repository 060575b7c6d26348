// End to end on the headless host with a generated level: the computer takes its turn in a duel
// (it searches while its eyes sweep, turns the launcher on screen and fires, and the shot plays on
// the board), and a Zen character's shot is announced, searched and fired at the angle found.
#include "tests/game/rules/BoardFixture.h"
#include "tests/game/rules/e2e/GameOnBoard.h"

#include "game/board/Gun.h"
#include "game/board/ZidInfo.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedValue.h"
#include "tests/support/SourceRoot.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

class ComputerOpponentEndToEndTest : public GameOnBoardTest
{
protected:
    // Opens a generated level ("firstlight" unless named; "riders" and "nestedriders" are the ones
    // below) on a board on the screen and begins the first turn, the computer playing at the given
    // skill.
    Board* OpenLevel(bool computer, const std::string& level = "firstlight", int skill = 0)
    {
        const bool riders = level == "riders" || level == "nestedriders";
        const std::string path = riders ? WriteRidersLevel(level == "nestedriders")
                                        : Veze::Test::BundleDir() + "/levels/" + level + ".dat";
        Board* board = StartWithLevel(path);
        if (board == nullptr)
            return nullptr;
        LogicMgr& logic = *board->mLogicMgr;
        logic.mDuel = computer;
        logic.mComputer[0] = computer;
        logic.mSkillLevel[0] = skill;
        logic.SpeedTransition();
        logic.BeginTurn(false);
        return board;
    }

    // Rows of pegs that change when hit (so the search copies them for every ball) standing on
    // paths that ride on the path of one peg swinging across the bottom: they all follow it. With
    // NESTED that path rides in turn on the path of a second peg, which rises and falls at the
    // side: the riders' path is a moving path on a moving path.
    std::string WriteRidersLevel(bool nested)
    {
        std::vector<PhysObj*> objects;
        SmartPtr<Mover> lift;
        if (nested)
        {
            lift = new Mover();
            lift->mType = 1;
            lift->mRadius = 40;
            lift->mTime = 230;
            lift->SetPos(40, 470);
            lift->CalcPos(0, 0);
            PhysObj* carrier = NewPeg(lift->mPos.x, lift->mPos.y);
            carrier->mMover = lift;
            objects.push_back(carrier);
        }
        SmartPtr<Mover> base(new Mover());
        base->mType = 2;
        base->mRadius = 120;
        base->mTime = 300;
        base->SetPos(325, 520);
        if (lift != nullptr)
        {
            base->mBaseMover = lift;
            base->mBasePos = lift->mPos;
        }
        base->CalcPos(0, 0);
        PhysObj* carrier = NewPeg(base->mPos.x, base->mPos.y);
        carrier->mMover = base;
        objects.push_back(carrier);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 7; ++col)
            {
                const float x = static_cast<float>(205 + col * 40 + (row % 2) * 20);
                const float y = static_cast<float>(220 + row * 60);
                PhysObj* peg = NewPeg(x, y);
                peg->mLogic = "rides";
                peg->mMover = new Mover();
                peg->mMover->SetPos(x, y);
                peg->mMover->mBaseMover = base;
                peg->mMover->mBasePos = base->mPos;
                objects.push_back(peg);
            }
        objects.push_back(new Line(0, 0, 0, 560));
        objects.push_back(new Line(650, 560, 650, 0));
        const std::string path = mLevels.Path() + (nested ? "/nestedriders.dat" : "/riders.dat");
        EXPECT_TRUE(WriteLevelFile(path, LevelFileBytes(objects)));
        return path;
    }

    // The source lines of the floating texts on the board.
    static std::vector<std::string> Texts(Board& board)
    {
        std::vector<std::string> all;
        for (FloatingText& t : board.mFloatingTextMgr->mTexts)
            for (const std::string& line : t.mSourceLines)
                all.push_back(line);
        return all;
    }
    static bool Shows(Board& board, const std::string& text)
    {
        const std::vector<std::string> all = Texts(board);
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    // The live ball's place after each tick of its flight, from the tick it leaves the launcher
    // until it leaves the board or ticks have passed.
    std::vector<VezeVector2> LiveFlight(Board& board, int ticks)
    {
        LogicMgr& logic = *board.mLogicMgr;
        EXPECT_TRUE(
            mGame->RunUntil([&] { return logic.mState == LOGIC_SHOT && !board.mBalls.empty(); }, 1500));
        std::vector<VezeVector2> flight;
        const Ball* ball = board.mBalls.empty() ? nullptr : board.mBalls.front().get();
        mGame->RunUntil(
            [&]
            {
                if (board.mBalls.empty() || board.mBalls.front().get() != ball)
                    return true;
                flight.emplace_back(ball->mX, ball->mY);
                return static_cast<int>(flight.size()) >= ticks;
            },
            ticks);
        return flight;
    }

    // The pixels around the launcher on the last frame.
    std::vector<uint32_t> LauncherPixels(const Board& board)
    {
        const TRect<int> play = board.GetScreenPlayRect();
        const float gx = board.mGun->GetXPos();
        const float gy = board.mGun->GetYPos();
        std::vector<uint32_t> pixels;
        for (int y = static_cast<int>(BoardToScreen(gy - 40)); y < static_cast<int>(BoardToScreen(gy + 60));
             ++y)
            for (int x = static_cast<int>(BoardToScreen(gx - 60));
                 x < static_cast<int>(BoardToScreen(gx + 60)); ++x)
                pixels.push_back(
                    mGame->Pixel(Coords::Landscape, board.mX + play.mX + x, board.mY + play.mY + y));
        return pixels;
    }
};

TEST_F(ComputerOpponentEndToEndTest, TheComputerSearchesTurnsTheLauncherAndFiresOnTheBoard)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(true));
    ASSERT_NE(board, nullptr);
    LogicMgr& logic = *board->mLogicMgr;
    AIMgr& ai = *board->mAIMgr;
    // The launcher starts at the right end of its arc, away from any shot worth taking.
    ASSERT_TRUE(
        mGame->RunUntil([&] { return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0; }, 300));
    logic.mAimAngle = ai.KeepAngleInRange(0);
    board->mGun->SetAngle(logic.mAimAngle, true);

    ASSERT_TRUE(mGame->RunUntil([&] { return ai.mThinking; }, 300));
    EXPECT_FALSE(ai.mBalls.empty());
    const float eyeBefore = ai.mEyePos.x;
    mGame->Ticks(10);
    EXPECT_NE(ai.mEyePos.x, eyeBefore) << "the eyes sweep while the balls fly";

    ASSERT_TRUE(mGame->RunUntil([&] { return ai.mFrameCounter > ai.mFrameBudget; }, 700));
    ASSERT_NE(ai.mBest, nullptr) << "a candidate scored";
    const float chosen = ai.mChosenAngle;
    const std::vector<uint32_t> before = LauncherPixels(*board);
    ASSERT_TRUE(mGame->RunUntil([&] { return ai.mFrameCounter >= ai.mFrameBudget + 80; }, 200));
    const std::vector<uint32_t> turned = LauncherPixels(*board);
    int differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += before[i] != turned[i] ? 1 : 0;
    EXPECT_GT(differing, 50) << "the launcher turned on screen";

    ASSERT_TRUE(mGame->RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 100));
    EXPECT_NEAR(board->mGun->mShotAngle, chosen, 1e-4);
    const auto lit = [&]
    {
        for (const SmartPtr<PhysObj>& peg : logic.mPegs)
            if (peg->mZidInfo->mHit)
                return true;
        return false;
    };
    EXPECT_TRUE(mGame->RunUntil(lit, 3000)) << "the shot lights pegs on the board";
}

TEST_F(ComputerOpponentEndToEndTest, AZenShotShowsItsTextsAndFiresTheAngleFound)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(false));
    ASSERT_NE(board, nullptr);
    LogicMgr& logic = *board->mLogicMgr;
    logic.mPowerType[0] = POWERUP_ZENBALL;
    logic.mPowerCount[POWERUP_ZENBALL][0] = 1;
    ASSERT_TRUE(
        mGame->RunUntil([&] { return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0; }, 300));
    const float aim = 4.4f;
    logic.SetGunAngle(aim);
    mGame->Ticks(20);
    mGame->Tap(Coords::Landscape, board->mX + BOARD_FIRE_BUTTON_X + 20, board->mY + BOARD_FIRE_BUTTON_Y + 20);
    ASSERT_TRUE(mGame->RunUntil([&] { return logic.mState == LOGIC_ZENSHOT; }, 20));
    mGame->Ticks(2);
    EXPECT_TRUE(Shows(*board, "Divining Best Shot..."));

    AIMgr& ai = *board->mAIMgr;
    ASSERT_TRUE(mGame->RunUntil([&] { return logic.mZenResultTick > 0; }, 800));
    EXPECT_EQ(ai.mCandidates.size(), 241u);
    const std::vector<std::string> shown = Texts(*board);
    const bool reported = std::any_of(shown.begin(), shown.end(),
                                      [](const std::string& text)
                                      {
                                          return text == "Zen Achieved!" || text == "No Improvement!" ||
                                                 text == "MAXIMUM ZEN ACHIEVED!!" ||
                                                 text.find("% More Zen!") != std::string::npos;
                                      });
    EXPECT_TRUE(reported);
    const float found = logic.mZenAngle;
    EXPECT_LE(std::fabs(found - logic.mAimAngle), 0.1201f);
    ASSERT_NE(ai.mBest, nullptr);
    const size_t searchedPegs = ai.mBest->mHitMap.size();
    const int searchedGoals = ai.mBest->mGoalPegsHit;
    ASSERT_GT(searchedPegs, 0u);

    // The frames the search flew its shot (at most its 500): it sees no peg the ball meets after
    // them, and no level holds a ball to them (its pegs may keep it bouncing longer).
    const int horizon = static_cast<int>(ai.mBest->mPath.size());
    ASSERT_GT(horizon, 0);

    const size_t goalsBefore = logic.mGoalPegs.size();
    ASSERT_TRUE(mGame->RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 40));
    EXPECT_NEAR(board->mGun->mShotAngle, found, 1e-5);
    EXPECT_FALSE(board->mBalls.empty());
    // The shot lights on the board, by the search's last frame, the pegs its search reported. The
    // tick the ball leaves moves it once: the search's first frame.
    int pegsLit = 0;
    size_t goalsLeft = goalsBefore;
    int frames = 1;
    mGame->RunUntil(
        [&]
        {
            pegsLit = std::max(pegsLit, logic.mShotPegsHit);
            goalsLeft = std::min(goalsLeft, logic.mGoalPegs.size());
            return logic.mState != LOGIC_SHOT || frames++ >= horizon;
        },
        horizon);
    EXPECT_EQ(static_cast<size_t>(pegsLit), searchedPegs) << "by frame " << horizon;
    EXPECT_EQ(static_cast<int>(goalsBefore - goalsLeft), searchedGoals) << "by frame " << horizon;
}

// The path the computer's search recorded for the shot it chose is the path the fired ball then
// takes, tick by tick, on a still level, on one whose pegs ride a turning mover, on one whose
// pegs that change when hit ride on a moving peg's path, and on one where that path rides on
// another moving peg's path.
class ComputerForesightTest : public ComputerOpponentEndToEndTest,
                              public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ComputerForesightTest, TheShotTheSearchChoseFliesOnTheBoardAsTheSearchFlewIt)
{
    {
        const std::string level = GetParam();
        const ScopedValue<bool> showPath(AIBall::mShowPath, true);
        Board* board = nullptr;
        // Master fires the angle it found, with no error of its own.
        ASSERT_NO_FATAL_FAILURE(board = OpenLevel(true, level, 10));
        ASSERT_NE(board, nullptr);
        AIMgr& ai = *board->mAIMgr;
        if (level == "carousel")
        {
            bool riding = false;
            for (const SmartPtr<PhysObj>& peg : board->mLogicMgr->mPegs)
                riding = riding || peg->mMover != nullptr;
            ASSERT_TRUE(riding) << "the level's pegs move";
        }
        if (level == "riders" || level == "nestedriders")
        {
            // The paths under each rider's own, and how many of them move.
            const auto movingBases = [](const PhysObj& peg)
            {
                int moving = 0;
                for (const Mover* base = peg.mMover->mBaseMover.get(); base != nullptr;
                     base = base->mBaseMover.get())
                    moving += base->mType != 0 ? 1 : 0;
                return moving;
            };
            const int depth = level == "riders" ? 1 : 2;
            size_t riders = 0;
            for (const SmartPtr<PhysObj>& peg : board->mLogicMgr->mPegs)
                if (!peg->mLogic.empty() && peg->mMover != nullptr && movingBases(*peg.get()) == depth)
                    ++riders;
            ASSERT_EQ(riders, 21u) << "the pegs that change when hit ride on " << depth << " moving paths";
        }
        std::vector<VezeVector2> searched;
        ASSERT_TRUE(mGame->RunUntil(
            [&]
            {
                if (ai.mBest != nullptr && ai.mFrameCounter > ai.mFrameBudget)
                    searched = ai.mBest->mPath;
                return !searched.empty();
            },
            2000));
        // The board moves the ball once in the tick it is fired: the first place recorded on the
        // board is the search's second.
        const size_t lead = 1;
        const std::vector<VezeVector2> live = LiveFlight(*board, static_cast<int>(searched.size() - lead));
        ASSERT_GE(searched.size(), live.size() + lead);
        // The search makes the board's own sums: the places are the same floats, not near ones.
        for (size_t i = 0; i < live.size(); ++i)
        {
            ASSERT_EQ(live[i].x, searched[i + lead].x) << "tick " << i;
            ASSERT_EQ(live[i].y, searched[i + lead].y) << "tick " << i;
        }
        // Long enough to meet the moving pegs: a search that flies a shorter path than the board
        // (one its ball ends early) parts from it as well.
        ASSERT_GT(live.size(), 100u);
    }
}

INSTANTIATE_TEST_SUITE_P(StillAndMoving, ComputerForesightTest,
                         ::testing::Values("firstlight", "carousel", "riders", "nestedriders"));

} // namespace
} // namespace Veze::Test
