// End to end on the headless host over the generated bundle, in a temporary home: a quick-play
// level with a shot fired is left (the window goes to the background and the program ends, or the
// window is closed in the middle of the level), and the next start's play button puts the same
// board back (score, balls, the pegs on the screen).
#include "tests/game/rules/e2e/GameOnBoard.h"

#include "game/app/AppMain.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/kit/ZozuvaButton.h"
#include "game/screens/LoadingScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Veze::Test
{
namespace
{

// How the player leaves the level.
enum class Leaving
{
    // The window goes to the background, then the system ends the program.
    BackgroundThenEnd,
    // The window is closed: the quit comes straight from the window system.
    WindowClosed,
};

class LeaveAndReturnEndToEndTest : public GameOnBoardTest, public testing::WithParamInterface<Leaving>
{
protected:
    // The landscape pixels at the centres of the places.
    std::vector<uint32_t> PixelsAt(const Board& board, const std::vector<std::pair<float, float>>& places)
    {
        const TRect<int> play = board.GetScreenPlayRect();
        std::vector<uint32_t> pixels;
        for (const auto& [x, y] : places)
            pixels.push_back(mGame->Pixel(Coords::Landscape, board.mX + play.mX + static_cast<int>(BoardToScreen(x)),
                                          board.mY + play.mY + 1 + static_cast<int>(BoardToScreen(y))));
        return pixels;
    }
};

TEST_P(LeaveAndReturnEndToEndTest, AQuickPlayLevelLeftIsBackAfterTheNextStart)
{
    mHome = std::make_unique<TempDir>("leave-home");
    DaraduvovApp::mGameLevelPack = 0;
    int score = 0;
    int balls = 0;
    int shots = 0;
    std::vector<std::pair<float, float>> pegs;
    std::vector<uint32_t> seen;
    std::string saved;
    {
        mGame = StartGameForBoard(mHome->Path());
        ASSERT_TRUE(mGame->IsRunning());
        GameDriver& game = *mGame;
        DaraduvovApp& app = game.App();
        app.mCurPlayer = app.Profiles().AddProfile("Ann");
        ASSERT_NE(app.mCurPlayer, nullptr);
        ASSERT_TRUE(app.Profiles().Save());
        app.SetLevelPack(0);
        const StageInfo* stage = app.Stages().GetStageInfo(0);
        ASSERT_NE(stage, nullptr);
        ASSERT_GE(stage->mLevels.size(), 2u);
        app.mGameMode = GAMEMODE_QUICKPLAY;
        app.mCurStage = 0;
        app.mCurLevel = 1;

        // The level on the board, its first turn begun, one shot fired and played out.
        app.ShowBoard({});
        auto* board = dynamic_cast<Board*>(app.mBoard);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->LoadLevel(GetLevelPath(stage->mLevels[1]->mLevelName)));
        board->mGameMode = GAMEMODE_QUICKPLAY;
        LogicMgr& logic = *board->mLogicMgr;
        logic.SpeedTransition();
        logic.BeginTurn(false);
        ASSERT_TRUE(game.RunUntil([&] { return ReadyToAim(logic) && board->mX == 0; }, 300));
        TapFire(game, *board);
        ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20));
        ASSERT_TRUE(game.RunUntil([&] { return ReadyToAim(logic); }, 20000));
        score = logic.mScore[0];
        balls = logic.mBallsLeft[0];
        shots = logic.mStats[0].mNumShots;
        ASSERT_EQ(shots, 1);
        for (const SmartPtr<PhysObj>& peg : logic.mPegs)
            pegs.emplace_back(peg->GetXPos(), peg->GetYPos());
        ASSERT_FALSE(pegs.empty());
        // The shot's floating texts and sparks have gone.
        game.Ticks(200);
        seen = PixelsAt(*board, pegs);

        saved = app.mCurPlayer->GetSavedGameName(GAMEMODE_QUICKPLAY, 0);
        if (GetParam() == Leaving::BackgroundThenEnd)
        {
            game.Minimise();
            game.Quit();
        }
        else
        {
            game.CloseWindow();
            EXPECT_EQ(GetAppObject(), nullptr) << "the application has exited";
        }
        EXPECT_TRUE(std::filesystem::exists(saved)) << "the level is saved as it is left";
        mGame.reset();
    }

    mGame = StartGameForBoard(mHome->Path());
    ASSERT_TRUE(mGame->IsRunning());
    GameDriver& game = *mGame;
    DaraduvovApp& app = game.App();
    ASSERT_NE(app.mCurPlayer, nullptr);
    // The record of where the run was: the board, in quick play.
    EXPECT_EQ(app.mRestoreLocation, 1);
    EXPECT_EQ(app.mRestoreGameMode, GAMEMODE_QUICKPLAY);
    auto* loading = dynamic_cast<LoadingScreen*>(app.mLoadingScreen);
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return loading->mPlayButton->mVisible; }, 200));
    game.Tap(Coords::Landscape, 40, 40);

    auto* board = dynamic_cast<Board*>(app.mBoard);
    ASSERT_NE(board, nullptr) << "the play button resumes the saved game";
    EXPECT_EQ(app.mGameMode, GAMEMODE_QUICKPLAY);
    EXPECT_EQ(app.mCurStage, 0);
    EXPECT_EQ(app.mCurLevel, 1);
    WaitForPlayerFiles();
    EXPECT_TRUE(std::filesystem::exists(saved)) << "kept until the board writes a newer state";
    LogicMgr& logic = *board->mLogicMgr;
    EXPECT_EQ(logic.mScore[0], score);
    EXPECT_EQ(logic.mBallsLeft[0], balls);
    EXPECT_EQ(logic.mStats[0].mNumShots, shots);
    ASSERT_EQ(logic.mPegs.size(), pegs.size());
    ASSERT_TRUE(game.RunUntil([&] { return ReadyToAim(logic) && board->mX == 0 && !board->IsPaused(); }, 600));
    game.Ticks(200);
    // The pegs' glow pulses with time, so a peg counts as shown alike when its pixel is near.
    const std::vector<uint32_t> shown = PixelsAt(*board, pegs);
    size_t alike = 0;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        bool near = true;
        for (int shift = 0; shift < 24; shift += 8)
            near = near && std::abs(static_cast<int>((shown[i] >> shift) & 0xFF) -
                                    static_cast<int>((seen[i] >> shift) & 0xFF)) <= 40;
        alike += near ? 1 : 0;
    }
    EXPECT_GE(alike * 10, shown.size() * 9) << "the pegs as they were left: " << alike << " of " << shown.size();
}

std::string LeavingName(const testing::TestParamInfo<Leaving>& info)
{
    return info.param == Leaving::BackgroundThenEnd ? "BackgroundThenEnd" : "WindowClosed";
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeaveAndReturnEndToEndTest,
                         testing::Values(Leaving::BackgroundThenEnd, Leaving::WindowClosed), LeavingName);

} // namespace
} // namespace Veze::Test
