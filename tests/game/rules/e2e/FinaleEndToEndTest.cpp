// End to end on the headless host: the finale and the free-ball bucket in the running game. A
// level written by the test (over the test's own base level with the bucket and the fever
// buckets) is loaded on a board on the screen; a shot at the last goal peg straight below the
// launcher arms the look-ahead, slows the game and zooms onto the ball (the frames show the peg
// larger), the hit starts the finale with its music playing through the mixer, the ball drops
// into a fever bucket and the finale's total holds the bucket's bonus; and a shot timed to the
// moving bucket is caught: one ball more and the catcher glow.
#include "tests/game/rules/BoardFixture.h"

#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicInterface.h"
#include "game/board/Hole.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/rules/InterfaceMgr.h"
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

class FinaleEndToEndTest : public GameOnBoardTest
{
protected:
    // The test's level over the base level: until the generated base level is in the bundle the
    // two go into one file whose name keeps the board from loading another base.
    std::string WriteLevel(std::vector<PhysObj*> objects, bool movingBucket)
    {
        std::vector<PhysObj*> all = BaseLevelObjects(movingBucket);
        all.insert(all.end(), objects.begin(), objects.end());
        all.push_back(new Line(0, 0, 0, 560));
        all.push_back(new Line(650, 560, 650, 0));
        const std::string path = mLevels.Path() + "/_finale.dat";
        EXPECT_TRUE(WriteLevelFile(path, LevelFileBytes(all)));
        return path;
    }

    // Starts the game, loads the game's pictures, puts a board with the level on the screen,
    // makes GOAL the only goal peg and begins the first turn with the launcher pointing down.
    Board* OpenLevel(const std::string& path, float goalX)
    {
        mHome = std::make_unique<TempDir>("e2e-home");
        mGame = StartGameForBoard(mHome->Path());
        GameDriver& game = *mGame;
        if (!game.IsRunning())
            return nullptr;
        DaraduvovApp& app = game.App();
        mScreen = std::make_unique<BoardOnScreen>(*app.mWidgetManager, app);
        Board* board = mScreen->mBoard.get();
        gCommonMTRand.SRand(20261214);
        EXPECT_TRUE(board->LoadLevel(path));
        // What a base level's objects are marked with when the board loads them from it.
        for (const SmartPtr<PhysObj>& obj : board->mObjects)
            obj->mBaseObj = obj->mId == "freeball" || obj->mId == "freeballcover" || obj->mId == "fever";
        LogicMgr& logic = *board->mLogicMgr;
        logic.mGoalPegs.clear();
        logic.mOtherPegs.clear();
        for (const SmartPtr<PhysObj>& peg : logic.mPegs)
        {
            const bool goal = peg->GetXPos() == goalX;
            peg->SetZidType(goal ? ZID_GOAL : ZID_NORMAL);
            (goal ? logic.mGoalPegs : logic.mOtherPegs).insert(peg);
        }
        // The pegs appear at the level start; the turn begins with them all shown.
        logic.SpeedTransition();
        logic.BeginTurn(false);
        logic.SetGunAngle(kDown);
        board->mGun->SetAngle(kDown, true);
        return board;
    }

    void TapFire(const Board& board)
    {
        mGame->Tap(Coords::Landscape, board.mX + BOARD_FIRE_BUTTON_X + 20,
                   board.mY + BOARD_FIRE_BUTTON_Y + 20);
    }

    // Orange pixels (a goal peg's colour) in a square of SIDE board units around a board point.
    int OrangePixelsAround(const Board& board, float x, float y, float side)
    {
        mGame->Frame();
        const TRect<int> play = board.GetScreenPlayRect();
        const int cx = board.mX + play.mX + static_cast<int>(BoardToScreen(x));
        const int cy = board.mY + play.mY + 1 + static_cast<int>(BoardToScreen(y));
        const int half = static_cast<int>(BoardToScreen(side / 2));
        int orange = 0;
        for (int py = cy - half; py <= cy + half; ++py)
            for (int px = cx - half; px <= cx + half; ++px)
            {
                const uint32_t c = mGame->Pixel(Coords::Landscape, px, py);
                const uint32_t r = c & 0xFF;
                const uint32_t g = (c >> 8) & 0xFF;
                const uint32_t b = (c >> 16) & 0xFF;
                orange += r > 180 && g > 50 && g < 180 && b < 90 ? 1 : 0;
            }
        return orange;
    }

    static bool Ready(const LogicMgr& logic)
    {
        return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0;
    }
};

TEST_F(FinaleEndToEndTest, TheLastGoalPegSlowsZoomsAndStartsTheFinaleThatPaysItsBucket)
{
    const float pegX = 328;
    const float pegY = 300;
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board =
                                OpenLevel(WriteLevel({NewPeg(pegX, pegY), NewPeg(100, 200)}, false), pegX));
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(game.RunUntil([&] { return Ready(logic); }, 300));
    const int plain = OrangePixelsAround(*board, pegX, pegY, 160);
    EXPECT_GT(plain, 0) << "the peg is drawn";

    TapFire(*board);
    ASSERT_TRUE(game.RunUntil([&] { return board->mSlowMo; }, 400)) << "the look-ahead slows the game";
    EXPECT_EQ(board->mSlowMoSpeed, 100);
    EXPECT_FALSE(logic.mFever) << "before the hit";
    ASSERT_TRUE(game.RunUntil([&] { return board->mZoom >= 0.3f || logic.mFever; }, 400));
    EXPECT_GT(OrangePixelsAround(*board, pegX, pegY, 160), plain * 3 / 2)
        << "the zoomed frame shows the peg larger";

    ASSERT_TRUE(game.RunUntil([&] { return logic.mFever; }, 2000)) << "the hit starts the finale";
    // Taken before the wait for the music, which starts once the level's has faded out: the ball
    // may reach its bucket during that wait.
    const int shotBefore = logic.mShotScore;
    EXPECT_EQ(game.App().mCurMusicTrack, 0);
    ASSERT_NE(game.App().mMusicInterface, nullptr);
    EXPECT_TRUE(game.RunUntil([&] { return game.App().mMusicInterface->IsPlaying(0); }, 600))
        << "the finale's music plays after the level's has faded out";

    ASSERT_TRUE(game.RunUntil(
        [&] { return logic.mShotScore >= shotBefore + 5000 || logic.mState != LOGIC_SHOT; }, 20000));
    const int bucketBonus = logic.mShotScore - shotBefore;
    EXPECT_GE(bucketBonus, 5000) << "the ball lands in a fever bucket";
    ASSERT_TRUE(
        game.RunUntil([&] { return logic.mState != LOGIC_POSTSHOT && logic.mState != LOGIC_SHOT; }, 20000));
    EXPECT_GE(logic.mBonusDisplayed, bucketBonus) << "the finale's total holds the bucket's bonus";
    EXPECT_GE(logic.mScore[0], bucketBonus);
}

TEST_F(FinaleEndToEndTest, AShotTimedToTheMovingBucketIsCaught)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(WriteLevel({NewPeg(100, 200)}, true), 100));
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(game.RunUntil([&] { return Ready(logic); }, 300));
    PhysObj* bucket = board->GetBucket();
    ASSERT_NE(bucket, nullptr);
    // The ball leaves the launcher a few ticks after the tap and falls about 80 ticks.
    ASSERT_TRUE(game.RunUntil([&] { return std::abs(bucket->GetFutureX(88) - kBucketX) < 8; }, 700));
    const int balls = logic.mBallsLeft[0];
    TapFire(*board);
    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20));
    ASSERT_TRUE(game.RunUntil([&] { return logic.mFreeBallThisShot || board->mBalls.empty(); }, 400));
    EXPECT_TRUE(logic.mFreeBallThisShot) << "the bucket catches the ball";
    EXPECT_EQ(logic.mBallsLeft[0], balls) << "the caught ball comes back";
    EXPECT_NE(board->mEffectMgr->GetEffectByType(EffectType::CatcherGlow), nullptr) << "the bucket glows";
}

} // namespace
} // namespace Veze::Test
