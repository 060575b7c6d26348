// The saved game at a level's end, end to end: a shipped run of three levels asks each level to
// be cleared and spends a life on a lost one, a challenge that goes on keeps its results through a
// kill (written at the level's end though no file was held), the files of a level's end are
// written so that no kill between them leaves the level both counted and offered again (or
// counted and the run lost), a record written changes nothing of the board (the score pods
// restart at the next aim), a challenge's own character survives a read, and the Continue after a
// lost life plays the drawn level again.
#include "tests/e2e/SavedGameLife.h"

#include "framework/util/FileWriter.h"
#include "framework/util/MTRand.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/kit/DialogIds.h"
#include "game/kit/MarqueeWidget.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

class LevelEndSaveTest : public SavedGameLifeEndToEndTest
{
protected:
    // The first challenge of the first edition's pages that PICK accepts.
    TrophyInfo* FindChallenge(const std::function<bool(TrophyInfo&)>& pick)
    {
        for (int page = 0; page < 8; ++page)
        {
            const TrophyPage* shelf = App().Trophies().GetTrophyPage(page);
            for (size_t k = 0; shelf != nullptr && k < shelf->mTrophies.size(); ++k)
                if (pick(*shelf->mTrophies[k].get()))
                    return shelf->mTrophies[k].get();
        }
        return nullptr;
    }

    static bool Alone(TrophyInfo& t)
    {
        return t.GetOpponentInfo(0) == nullptr || t.GetOpponentInfo(0)->mCharacterId < 0;
    }

    // A run of three levels whose first is a level of its own, played alone, as the catalogue
    // ships it.
    TrophyInfo* RunOfLevels()
    {
        return FindChallenge([](TrophyInfo& t)
                             { return t.mLevels.size() == 3 && !IsChosenLevelEntry(t.mLevels[0]) && Alone(t); });
    }

    // A shot that wins the level with its goal pegs alone and no ace, so that no ribbon comes.
    bool GoalsShot(Board& board)
    {
        LogicMgr& logic = *board.mLogicMgr;
        if (LevelInfo* level = App().Stages().GetLevelInfoByName(board.GetLevelName()))
            level->mAceScore = std::numeric_limits<int>::max();
        const SearchedShot shot = SearchShot(board);
        logic.mGoalPegs.clear();
        return FireSearched(board, shot) &&
               mGame->RunUntil([&] { return logic.mState == LOGIC_LEVELDONE; }, 30000);
    }

    // A board of the challenge, as its picker starts one; null when none is ready to aim.
    Board* StartChallenge(const TrophyInfo& challenge)
    {
        DaraduvovApp& app = App();
        app.SetLevelPack(0);
        app.mGameMode = GAMEMODE_CHALLENGE;
        app.mCurTrophyId = challenge.mId;
        app.ShowBoard({.mReset = true});
        return BoardReadyToAim();
    }

    // The main menu's CHALLENGE, the first edition and Continue at "Continue Game?": the board it
    // puts back, or null when the question does not come.
    Board* ContinueFromMenu(MainMenu& menu)
    {
        mGame->TapWidget(*menu.mChallengeButton);
        auto* chooser = dynamic_cast<GameSelectDialog*>(RestingDialog(GameSelectDialog::kDialogId));
        if (chooser == nullptr)
            return nullptr;
        mGame->TapWidget(*chooser->mFirstEditionButton);
        App().mPictureReadAhead->Wait();
        auto* question = dynamic_cast<ContinueDialog*>(RestingDialog(ContinueDialog::kDialogId));
        if (question == nullptr)
            return nullptr;
        mGame->TapWidget(*question->mButtons[ContinueDialog::kContinueId]);
        mGame->Ticks(1);
        return dynamic_cast<Board*>(App().mBoard);
    }

    // A shot that scores, then MENU, MAIN MENU and Leave: the game is saved as it leaves; the main
    // menu at rest.
    MainMenu* ScoreThenLeave(Board& board)
    {
        LogicMgr& logic = *board.mLogicMgr;
        if (!PlayerShot(board))
            return nullptr;
        EXPECT_GT(logic.mScore[0], 0) << "the searched shot scores";
        OptionsDialog* options = BoardOptions(board);
        if (options == nullptr)
            return nullptr;
        mGame->TapWidget(*options->mMainMenuButton);
        if (!Answer(DaraduvovApp::kConfirmMainMenuDialogId))
            return nullptr;
        return MenuAtRest();
    }
};

// ---- A shipped run of three levels, each level to be cleared

enum class RunPlay
{
    LostOnce,     // the first level lost once, and Continue
    AllCleared,   // each level cleared in turn
    AllLivesLost, // the first level lost until no life is left
};

class ShippedRunTest : public LevelEndSaveTest, public testing::WithParamInterface<RunPlay>
{
};

// The run as the catalogue ships it (nothing switched in memory): three levels, three lives. A
// lost level costs a life and Continue plays it again from its first shot; a cleared level leads
// on; the last level cleared wins the run, the last life lost loses it, each counted once.
TEST_P(ShippedRunTest, EachLevelMustBeClearedAndALostOneCostsALife)
{
    ASSERT_NE(StartWithEveryMode(), nullptr);
    TrophyInfo* run = RunOfLevels();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->mLives, 3);
    ASSERT_TRUE(run->mScoreReset);
    const int id = run->mId;
    const auto tally = [&] { return App().Stats().GetStatsForTrophy(id); };
    const int wins = tally().mWins;
    const int losses = tally().mLosses;
    Board* board = StartChallenge(*run);
    ASSERT_NE(board, nullptr);
    LogicMgr& logic = *board->mLogicMgr;

    switch (GetParam())
    {
    case RunPlay::LostOnce:
    {
        ASSERT_EQ(board->mChallengeTriesLeft, 3);
        const std::string level = board->GetLevelName();
        ASSERT_TRUE(LastBallToTheEnd(*board));
        ASSERT_EQ(board->mEndLevelMode, END_MODE_CONTINUE_CHALLENGE);
        EXPECT_EQ(board->mChallengeTriesLeft, 2) << "one life spent";
        EndLevelDialog* results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        ASSERT_GT(logic.mStats[0].mNumShots, 0);
        mGame->TapWidget(*results->NoButton()); // Continue
        ASSERT_EQ(BoardReadyToAim(), board);
        EXPECT_EQ(board->mChallengeLevel, 0);
        EXPECT_EQ(board->GetLevelName(), level) << "the first level again";
        EXPECT_EQ(logic.mStats[0].mNumShots, 0);
        EXPECT_EQ(logic.mScore[0], 0);
        EXPECT_EQ(board->mChallengeTriesLeft, 2);
        break;
    }
    case RunPlay::AllCleared:
        for (int level = 0; level < 3; ++level)
        {
            ASSERT_EQ(board->mChallengeLevel, level);
            ASSERT_EQ(logic.mStats[0].mNumShots, 0) << "level " << level;
            ASSERT_EQ(tally().mWins, wins) << "level " << level;
            ASSERT_TRUE(WinningShot(*board)) << "level " << level;
            ASSERT_EQ(board->mEndLevelMode, level < 2 ? END_MODE_LEVEL_PASSED : END_MODE_CHALLENGE_WON)
                << "level " << level;
            EXPECT_EQ(board->mChallengeTriesLeft, 3) << "level " << level;
            if (level == 2)
                break;
            EndLevelDialog* results = ResultsAtRest(*board);
            ASSERT_NE(results, nullptr);
            mGame->TapWidget(*results->YesButton()); // Continue
            ASSERT_EQ(BoardReadyToAim(), board);
        }
        // The won run's badge comes over the results (a tap on it leaves the board): the tally
        // is read as the run's end goes on.
        EXPECT_EQ(tally().mWins, wins + 1) << "the run won";
        mGame->TicksWithoutFrame(300);
        EXPECT_EQ(tally().mWins, wins + 1) << "the run won once";
        EXPECT_EQ(tally().mLosses, losses);
        break;
    case RunPlay::AllLivesLost:
        for (int lives = 3; lives > 0; --lives)
        {
            ASSERT_EQ(board->mChallengeTriesLeft, lives);
            ASSERT_EQ(board->mChallengeLevel, 0);
            ASSERT_EQ(logic.mStats[0].mNumShots, 0) << lives << " lives";
            ASSERT_EQ(tally().mLosses, losses) << lives << " lives";
            ASSERT_TRUE(LastBallToTheEnd(*board)) << lives << " lives";
            ASSERT_EQ(board->mEndLevelMode, lives > 1 ? END_MODE_CONTINUE_CHALLENGE : END_MODE_TRY_AGAIN)
                << lives << " lives";
            EXPECT_EQ(board->mChallengeTriesLeft, lives - 1);
            EndLevelDialog* results = ResultsAtRest(*board);
            ASSERT_NE(results, nullptr);
            if (lives > 1)
            {
                mGame->TapWidget(*results->NoButton()); // Continue
                ASSERT_EQ(BoardReadyToAim(), board);
            }
        }
        EXPECT_EQ(tally().mLosses, losses + 1) << "the run lost once";
        EXPECT_EQ(tally().mWins, wins);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Plays, ShippedRunTest,
                         testing::Values(RunPlay::LostOnce, RunPlay::AllCleared, RunPlay::AllLivesLost),
                         [](const testing::TestParamInfo<RunPlay>& info)
                         {
                             return info.param == RunPlay::LostOnce     ? "LostOnce"
                                    : info.param == RunPlay::AllCleared ? "AllCleared"
                                                                        : "AllLivesLost";
                         });

// ---- A challenge that goes on keeps the attempt that just ended

enum class GoesOn
{
    LifeLost,    // the run's first level lost with lives left
    LevelPassed, // the run's first level won, two more to come
};

enum class FileFrom
{
    FocusLoss,                // the window left for another and back in the middle of the level
    ContinueGameAfterLeaving, // the level left for the main menu and taken up at "Continue Game?"
    LevelEnd,                 // none before the level's end: never left, never out of focus
};

struct GoesOnCase
{
    GoesOn mEnding;
    FileFrom mFile;
    const char* mName;
};

class ChallengeGoesOnTest : public LevelEndSaveTest, public testing::WithParamInterface<GoesOnCase>
{
};

// A shipped run of three levels, its first level ended with the results up when the program is
// killed: the next start brings the results back, never the attempt that ended, PLAY NOW when
// the last focus loss recorded the board, else "Continue Game?" from the main menu; the lives are
// as the results told, and after Continue the level's shots are in the totals once.
TEST_P(ChallengeGoesOnTest, AKillAtTheResultsBringsTheResultsBack)
{
    const GoesOnCase& c = GetParam();
    ASSERT_NE(StartWithEveryMode(), nullptr);
    DaraduvovApp& app = App();
    const std::string saved = app.mCurPlayer->GetSavedGameName(GAMEMODE_CHALLENGE, 0);
    TrophyInfo* challenge = RunOfLevels();
    ASSERT_NE(challenge, nullptr);
    Board* board = StartChallenge(*challenge);
    ASSERT_NE(board, nullptr);

    switch (c.mFile)
    {
    case FileFrom::FocusLoss:
        ASSERT_TRUE(ShotThenAway(*board, saved));
        break;
    case FileFrom::ContinueGameAfterLeaving:
    {
        MainMenu* menu = ScoreThenLeave(*board);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(FileThere(saved));
        board = ContinueFromMenu(*menu);
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(BoardReadyToAim(), board);
        break;
    }
    case FileFrom::LevelEnd:
        ASSERT_TRUE(PlayerShot(*board));
        ASSERT_FALSE(FileThere(saved)) << "a shot is no save point";
        break;
    }
    const int shotsBefore = board->mLogicMgr->mStats[0].mNumShots;
    ASSERT_GT(shotsBefore, 0);
    ASSERT_EQ(board->mChallengeLevel, 0);
    ASSERT_EQ(board->mChallengeTriesLeft, 3);

    if (c.mEnding == GoesOn::LevelPassed)
        ASSERT_TRUE(WinningShot(*board));
    else
        ASSERT_TRUE(LastBallToTheEnd(*board));
    const int mode = board->mEndLevelMode;
    ASSERT_EQ(mode, c.mEnding == GoesOn::LifeLost ? END_MODE_CONTINUE_CHALLENGE : END_MODE_LEVEL_PASSED);
    ASSERT_NE(ResultsAtRest(*board), nullptr);
    ASSERT_TRUE(FileThere(saved)) << "the results kept";
    const int lives = board->mChallengeTriesLeft;
    const int totals = app.mCurPlayer->mTotalStats.mNumShots;
    ASSERT_EQ(totals, board->mLogicMgr->mStats[0].mNumShots) << "the level counted at its end";
    KillNow();

    board = PlayNow();
    if (c.mFile == FileFrom::FocusLoss)
    {
        ASSERT_NE(board, nullptr) << "PLAY NOW brings the board back";
    }
    else
    {
        ASSERT_EQ(board, nullptr) << "no board recorded: PLAY NOW opens the main menu";
        MainMenu* menu = MenuAtRest();
        ASSERT_NE(menu, nullptr);
        board = ContinueFromMenu(*menu);
        ASSERT_NE(board, nullptr) << "\"Continue Game?\" offers the run";
    }
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_EQ(logic.mState, LOGIC_LEVELDONE) << "the attempt that ended came back, "
                                             << logic.mStats[0].mNumShots << " shots taken";
    EXPECT_EQ(board->mEndLevelMode, mode);
    EXPECT_EQ(board->mChallengeTriesLeft, lives);
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(board->mChallengeTriesLeft, lives);
    mGame->TapWidget(mode == END_MODE_LEVEL_PASSED ? *results->YesButton() : *results->NoButton());
    ASSERT_EQ(BoardReadyToAim(), board);
    EXPECT_EQ(logic.mStats[0].mNumShots, 0) << "the next attempt";
    EXPECT_EQ(board->mChallengeTriesLeft, lives);
    EXPECT_EQ(board->mChallengeLevel, mode == END_MODE_CONTINUE_CHALLENGE ? 0 : 1);
    EXPECT_EQ(App().mCurPlayer->mTotalStats.mNumShots, totals) << "the level's shots counted once";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ChallengeGoesOnTest,
    testing::Values(GoesOnCase{GoesOn::LifeLost, FileFrom::FocusLoss, "LifeLostFromFocusLoss"},
                    GoesOnCase{GoesOn::LifeLost, FileFrom::ContinueGameAfterLeaving, "LifeLostFromContinueGame"},
                    GoesOnCase{GoesOn::LifeLost, FileFrom::LevelEnd, "LifeLostNeverLeft"},
                    GoesOnCase{GoesOn::LevelPassed, FileFrom::FocusLoss, "LevelPassedFromFocusLoss"},
                    GoesOnCase{GoesOn::LevelPassed, FileFrom::ContinueGameAfterLeaving,
                               "LevelPassedFromContinueGame"},
                    GoesOnCase{GoesOn::LevelPassed, FileFrom::LevelEnd, "LevelPassedNeverLeft"}),
    [](const testing::TestParamInfo<GoesOnCase>& info) { return info.param.mName; });

// ---- A level's end that does not go on writes no file

enum class OverEnd
{
    AdventureWon,     // an adventure level won
    AdventureLost,    // an adventure level lost
    QuickPlay,        // a quick play's last ball
    OneLevelLost,     // a challenge of one level lost, no life left
    RunsLastLevelWon, // a run's last level won: the run won
};

class LevelEndWithoutFileTest : public LevelEndSaveTest, public testing::WithParamInterface<OverEnd>
{
};

// A board that holds no saved game plays its level to an end after which nothing goes on: the
// level's end writes no file, and none is there while its results (or the won run's badge) rest.
TEST_P(LevelEndWithoutFileTest, NoFileIsWrittenAtTheEnd)
{
    const OverEnd end = GetParam();
    ASSERT_NE(StartWithEveryMode(), nullptr);
    const bool adventure = end == OverEnd::AdventureWon || end == OverEnd::AdventureLost;
    const GameMode mode = adventure                   ? GAMEMODE_ADVENTURE
                          : end == OverEnd::QuickPlay ? GAMEMODE_QUICKPLAY
                                                      : GAMEMODE_CHALLENGE;
    const std::string saved = App().mCurPlayer->GetSavedGameName(mode, 0);
    Board* board = nullptr;
    if (end == OverEnd::RunsLastLevelWon)
    {
        TrophyInfo* run = RunOfLevels();
        ASSERT_NE(run, nullptr);
        board = StartChallenge(*run);
        ASSERT_NE(board, nullptr);
        // On the run's last level, as Continue after the second one leaves it.
        board->mChallengeLevel = static_cast<int>(run->mLevels.size()) - 1;
    }
    else
    {
        board = StartBoard(mode);
        ASSERT_NE(board, nullptr);
    }
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(PlayerShot(*board));
    ASSERT_NE(logic.mState, LOGIC_LEVELDONE);
    ASSERT_FALSE(FileThere(saved)) << "no file held";
    ASSERT_TRUE(board->mSavedGameName.empty());
    if (end == OverEnd::OneLevelLost)
        board->mChallengeTriesLeft = 1;

    if (end == OverEnd::AdventureWon)
        ASSERT_TRUE(GoalsShot(*board));
    else if (end == OverEnd::RunsLastLevelWon)
        ASSERT_TRUE(WinningShot(*board));
    else
        ASSERT_TRUE(LastBallToTheEnd(*board));
    switch (end)
    {
    case OverEnd::AdventureWon:
        ASSERT_TRUE(logic.BeatLevel());
        break;
    case OverEnd::AdventureLost:
    case OverEnd::QuickPlay:
        ASSERT_FALSE(logic.BeatLevel());
        break;
    case OverEnd::OneLevelLost:
        ASSERT_EQ(board->mEndLevelMode, END_MODE_TRY_AGAIN) << "lost, no life left";
        break;
    case OverEnd::RunsLastLevelWon:
        ASSERT_EQ(board->mEndLevelMode, END_MODE_CHALLENGE_WON);
        break;
    }
    EXPECT_FALSE(FileThere(saved)) << "the level's end wrote no file";
    if (end == OverEnd::RunsLastLevelWon)
    {
        // The run's badge waits for the tap that leaves the board.
        ASSERT_TRUE(mGame->RunUntil([&] { return logic.mEndRewardShowing; }, 600));
        mGame->Ticks(300);
        ASSERT_EQ(App().mBoard, board);
    }
    else
    {
        ASSERT_NE(ResultsAtRest(*board), nullptr);
    }
    EXPECT_FALSE(FileThere(saved)) << "none while the end rests";
}

std::string OverEndName(const testing::TestParamInfo<OverEnd>& info)
{
    static const char* const names[] = {"AdventureWon", "AdventureLost", "QuickPlay", "OneLevelLost",
                                        "RunsLastLevelWon"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelEndWithoutFileTest,
                         testing::Values(OverEnd::AdventureWon, OverEnd::AdventureLost, OverEnd::QuickPlay,
                                         OverEnd::OneLevelLost, OverEnd::RunsLastLevelWon),
                         OverEndName);

// ---- The order of the files at a level's end

// The home as each job of the file writer leaves it: a kill between two jobs finds one of these.
class HomeAfterEachJob
{
public:
    explicit HomeAfterEachJob(const std::string& home) : mHome(home)
    {
        WaitForPlayerFiles();
        FileWriter::Shared().SetAfterEachJob([this] { Take(); });
    }
    ~HomeAfterEachJob() { Stop(); }
    HomeAfterEachJob(const HomeAfterEachJob&) = delete;
    HomeAfterEachJob& operator=(const HomeAfterEachJob&) = delete;

    // Stops taking copies once the jobs asked for so far are done; the copies, in job order.
    const std::vector<std::string>& Stop()
    {
        WaitForPlayerFiles();
        FileWriter::Shared().SetAfterEachJob(nullptr);
        return mCopies;
    }

private:
    void Take()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        const std::string copy = mHome + "-job" + std::to_string(mCopies.size() + 1);
        std::filesystem::remove_all(copy);
        std::filesystem::copy(mHome, copy, std::filesystem::copy_options::recursive);
        mCopies.push_back(copy);
    }

    std::string mHome;
    std::mutex mLock;
    std::vector<std::string> mCopies;
};

enum class OrderCase
{
    QuickPlay,      // a quick play that held a saved game: the file erased at the end
    ChallengeLost,  // a challenge that held one, its last life lost: the file erased
    RunGoesOnAlone, // a shipped run's first level lost with lives left, no file held: written
};

class LevelEndOrderTest : public LevelEndSaveTest, public testing::WithParamInterface<OrderCase>
{
};

// A board plays its last ball; the writer's jobs of the level's end are taken one at a time. Where
// the level's game is over, in no home they leave is the level both counted (the player's totals,
// the statistics, the challenge's tally, the level's high scores) and its game offered again;
// where the run goes on, in no home is the level counted and its results not kept.
TEST_P(LevelEndOrderTest, NoKillBetweenTheFilesCountsTheLevelAndOffersItAgain)
{
    const OrderCase c = GetParam();
    const GameMode mode = c == OrderCase::QuickPlay ? GAMEMODE_QUICKPLAY : GAMEMODE_CHALLENGE;
    ASSERT_NE(StartWithEveryMode(), nullptr);
    const std::string saved = App().mCurPlayer->GetSavedGameName(mode, 0);
    Board* board = nullptr;
    if (c == OrderCase::RunGoesOnAlone)
    {
        TrophyInfo* run = RunOfLevels();
        ASSERT_NE(run, nullptr);
        board = StartChallenge(*run);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(PlayerShot(*board));
        ASSERT_FALSE(FileThere(saved)) << "no file held";
    }
    else
    {
        board = StartBoard(mode);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(ShotThenAway(*board, saved));
    }
    LogicMgr& logic = *board->mLogicMgr;
    const int challengeId = board->mTrophy != nullptr ? board->mTrophy->mId : 0;
    if (c == OrderCase::ChallengeLost)
        board->mChallengeTriesLeft = 1;
    // A score that enters the level's high-score table over its default entries.
    if (c == OrderCase::QuickPlay)
        logic.mScore[0] += 5000000;
    const std::string level = board->GetLevelName();
    const std::string player = App().mCurPlayer->mName;
    const auto inHighScores = [&](DaraduvovApp& app)
    {
        const HighScoreList* scores = app.HighScores().GetScores(level, false, -1);
        return scores != nullptr && std::any_of(scores->begin(), scores->end(),
                                                [&](const HighScoreEntry& e) { return e.mName == player; });
    };
    ASSERT_FALSE(inHighScores(App()));
    const int totals = App().mCurPlayer->mTotalStats.mNumShots;
    const int games = App().Stats().mNumGames;
    const int losses = challengeId != 0 ? App().Stats().GetStatsForTrophy(challengeId).mLosses : 0;

    std::vector<std::string> homes;
    {
        HomeAfterEachJob jobs(mHome.Path());
        ASSERT_TRUE(LastBallToTheEnd(*board));
        ASSERT_NE(ResultsAtRest(*board), nullptr);
        homes = jobs.Stop();
    }
    if (c == OrderCase::ChallengeLost)
        ASSERT_EQ(board->mEndLevelMode, END_MODE_TRY_AGAIN) << "lost, no life left";
    if (c == OrderCase::RunGoesOnAlone)
        ASSERT_EQ(board->mEndLevelMode, END_MODE_CONTINUE_CHALLENGE) << "lost, lives left";
    if (c == OrderCase::QuickPlay)
        ASSERT_TRUE(inHighScores(App())) << "the score entered the level's high scores";
    ASSERT_GE(homes.size(), 2u) << "the saved game and the counts";
    Quit();

    const std::filesystem::path home(mHome.Path());
    bool counted = false;
    for (const std::string& copy : homes)
    {
        std::filesystem::remove_all(home);
        std::filesystem::rename(copy, home);
        ASSERT_NE(Launch(), nullptr);
        DaraduvovApp& app = App();
        ASSERT_NE(app.mCurPlayer, nullptr);
        const bool countedHere =
            app.mCurPlayer->mTotalStats.mNumShots > totals || app.Stats().mNumGames > games ||
            (challengeId != 0 && app.Stats().GetStatsForTrophy(challengeId).mLosses > losses) ||
            inHighScores(app);
        if (c == OrderCase::RunGoesOnAlone)
            EXPECT_FALSE(countedHere && !FileThere(saved)) << copy << ": the level counted and the run lost";
        else
            EXPECT_FALSE(countedHere && FileThere(saved)) << copy << ": the level counted and offered again";
        counted = counted || countedHere;
        Quit();
    }
    EXPECT_TRUE(counted) << "the level's end counts it";
}

INSTANTIATE_TEST_SUITE_P(Endings, LevelEndOrderTest,
                         testing::Values(OrderCase::QuickPlay, OrderCase::ChallengeLost, OrderCase::RunGoesOnAlone),
                         [](const testing::TestParamInfo<OrderCase>& info)
                         {
                             return info.param == OrderCase::QuickPlay       ? "QuickPlay"
                                    : info.param == OrderCase::ChallengeLost ? "ChallengeLost"
                                                                             : "RunGoesOnWithNoFileHeld";
                         });

// ---- The score pods after a reset that writes the fresh attempt

enum class NewAttemptBy
{
    Retry,
    Restart,
    NextLevel,
};

class PodsAfterResetTest : public LevelEndSaveTest, public testing::WithParamInterface<NewAttemptBy>
{
};

// An adventure board that holds a saved game (written at a focus loss, in the middle of the level
// or at its results) starts a new attempt: the pods, which stood on their last line since the
// last shot began, run again from the first aim.
TEST_P(PodsAfterResetTest, RestartAtTheFirstAim)
{
    ASSERT_NE(StartWithEveryMode(), nullptr);
    const std::string saved = App().mCurPlayer->GetSavedGameName(GAMEMODE_ADVENTURE, 0);
    Board* board = StartBoard(GAMEMODE_ADVENTURE);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(ShotThenAway(*board, saved));
    auto awayAtTheResults = [&]
    {
        mGame->LoseFocus();
        mGame->GainFocus();
        mGame->Ticks(1);
    };
    switch (GetParam())
    {
    case NewAttemptBy::Retry:
    {
        ASSERT_TRUE(LastBallToTheEnd(*board));
        EndLevelDialog* results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        awayAtTheResults();
        ASSERT_EQ(results->NoButton()->mLabel, L"Retry Level");
        mGame->TapWidget(*results->NoButton());
        break;
    }
    case NewAttemptBy::Restart:
    {
        // MENU while the ball flies: the pods rest on their last line.
        ASSERT_TRUE(FireSearched(*board, SearchShot(*board)));
        ASSERT_EQ(board->mLogicMgr->mState, LOGIC_SHOT);
        ASSERT_EQ(board->mRightMarquee->mRepeats, 0);
        OptionsDialog* options = BoardOptions(*board);
        ASSERT_NE(options, nullptr);
        mGame->TapWidget(*options->mRestartButton);
        ASSERT_TRUE(Answer(DaraduvovApp::kConfirmRestartLevelDialogId)) << "Restart Level?";
        break;
    }
    case NewAttemptBy::NextLevel:
    {
        ASSERT_TRUE(GoalsShot(*board));
        EndLevelDialog* results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        awayAtTheResults();
        mGame->TapWidget(*results->NoButton());
        break;
    }
    }
    ASSERT_EQ(BoardReadyToAim(), board);
    ASSERT_TRUE(FileThere(saved)) << "the fresh attempt written";
    ASSERT_TRUE(mGame->RunUntil([&] { return board->mInterfaceMgr->mScoreUpdateDelay == 0; }, 600));
    mGame->Ticks(2);
    EXPECT_FALSE(board->mMarqueeResetPending);
    EXPECT_EQ(board->mRightMarquee->mRepeats, -1) << "the right pod runs again";
    EXPECT_EQ(board->mLeftMarquee->mRepeats, 1) << "the left pod runs again, once";
}

INSTANTIATE_TEST_SUITE_P(Attempts, PodsAfterResetTest,
                         testing::Values(NewAttemptBy::Retry, NewAttemptBy::Restart, NewAttemptBy::NextLevel),
                         [](const testing::TestParamInfo<NewAttemptBy>& info)
                         {
                             return info.param == NewAttemptBy::Retry     ? "Retry"
                                    : info.param == NewAttemptBy::Restart ? "Restart"
                                                                          : "NextLevel";
                         });

// ---- A challenge's own character after a read

class FixedCharacterReadTest : public LevelEndSaveTest, public testing::WithParamInterface<bool>
{
};

// A challenge saved while its pegs appear, and put back by PLAY NOW: a level that gives the
// player its own character starts its first turn with no character dialog, the player's choice
// unchanged and the challenge's character in play; a level that gives none asks.
TEST_P(FixedCharacterReadTest, ReadDuringTheOpening)
{
    const bool fixed = GetParam();
    ASSERT_NE(StartWithEveryMode(), nullptr);
    TrophyInfo* challenge = FindChallenge(
        [fixed](TrophyInfo& t)
        {
            return t.mLevels.size() == 1 && !IsChosenLevelEntry(t.mLevels[0]) && Alone(t) &&
                   (t.GetCharacterId(0) > 0) == fixed;
        });
    ASSERT_NE(challenge, nullptr);
    const int character = challenge->GetCharacterId(0);
    DaraduvovApp& app = App();
    // The player's own choice, told apart from the challenge's.
    if (app.mCurPlayer->mSelCharacters[0] == character)
        app.mCurPlayer->mSelCharacters[0] = character == 1 ? 2 : 1;
    const int chosen = app.mCurPlayer->mSelCharacters[0];
    app.SetLevelPack(0);
    app.mGameMode = GAMEMODE_CHALLENGE;
    app.mCurTrophyId = challenge->mId;
    app.ShowBoard({.mReset = true});
    auto* board = dynamic_cast<Board*>(app.mBoard);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(mGame->RunUntil([&] { return board->mLogicMgr->mState == LOGIC_INITLEVEL; }, 600));
    mGame->Ticks(2);
    ASSERT_EQ(board->mLogicMgr->mState, LOGIC_INITLEVEL) << "the pegs still appear";
    // Put away, and ended by the system there.
    mGame->Minimise();
    KillNow();

    board = PlayNow();
    ASSERT_NE(board, nullptr) << "the challenge comes back";
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(mGame->RunUntil(
        [&] { return App().GetDialog(DialogId::kCharacter) != nullptr || logic.mState == LOGIC_AIMING; }, 2000));
    if (!fixed)
    {
        EXPECT_NE(App().GetDialog(DialogId::kCharacter), nullptr) << "the player picks the character";
        return;
    }
    EXPECT_EQ(App().GetDialog(DialogId::kCharacter), nullptr) << "no character dialog";
    EXPECT_EQ(logic.mState, LOGIC_AIMING);
    EXPECT_EQ(App().mCurPlayer->mSelCharacters[0], chosen);
    EXPECT_EQ(logic.mCharacter[0], character);
}

INSTANTIATE_TEST_SUITE_P(Characters, FixedCharacterReadTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "TheChallengesOwn" : "ThePlayersChoice"; });

// ---- The Continue after a lost life on a drawn level

// A challenge of one drawn level and three lives, lost once: Continue plays the level the life
// was lost on again, though a new draw would give another.
TEST_F(LevelEndSaveTest, ContinueAfterALostLifePlaysTheDrawnLevelAgain)
{
    ASSERT_NE(StartWithEveryMode(), nullptr);
    TrophyInfo* challenge = FindChallenge(
        [](TrophyInfo& t) { return t.mLevels.size() == 1 && !IsChosenLevelEntry(t.mLevels[0]) && Alone(t); });
    ASSERT_NE(challenge, nullptr);
    challenge->mLevels[0] = "rand";
    challenge->mLives = 3;
    Board* board = StartChallenge(*challenge);
    ASSERT_NE(board, nullptr);
    const std::string drawn = board->GetLevelName();
    ASSERT_FALSE(drawn.empty());
    ASSERT_TRUE(LastBallToTheEnd(*board));
    ASSERT_EQ(board->mEndLevelMode, END_MODE_CONTINUE_CHALLENGE);
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    // The random sequence set where the challenge's draw would give another level.
    StageMgr& stages = App().Stages();
    uint32_t seed = 1;
    for (; seed < 100; ++seed)
    {
        gCommonMTRand.SRand(seed);
        stages.ResetLastUseTimes();
        const LevelInfo* level = stages.GetRandomLevel(App().mCurPlayer, false, 10, true);
        if (level != nullptr && level->mLevelName != drawn)
            break;
    }
    ASSERT_LT(seed, 100u);
    gCommonMTRand.SRand(seed);
    mGame->TapWidget(*results->NoButton());
    ASSERT_EQ(BoardReadyToAim(), board);
    EXPECT_EQ(board->GetLevelName(), drawn);
    EXPECT_EQ(board->mChallengeTriesLeft, 2);
}

} // namespace
} // namespace Veze::Test
