// A saved game's life end to end: the real program on the headless host, its boards left at a
// focus loss and then finished, abandoned, retried or restored; a kill is the home's files as
// they stood at that moment, put back under the next start.
#include "tests/e2e/SavedGameLife.h"

#include "framework/app/PictureReadAhead.h"
#include "framework/widgets/DialogButton.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/GameMusic.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/effects/EffectMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/OverBoardDialogs.h"
#include "game/rules/SavedGameHeader.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/screens/StoryScreen.h"
#include "game/screens/TrophyScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Veze::Test
{
namespace
{

// Each journey starts with the window left for another and back in the middle of a game, and
// ends that game: afterwards the mode keeps no saved game and its button opens its own start.
// The last row leaves in the middle with points: the later state is kept and offered.
enum class Journey
{
    ChallengeLostThenMainMenu,
    ChallengeWonThenBadge,
    QuickPlayFinishedThenMainMenu,
    DuelFinishedThenNewLevelThenMainMenu,
    NewLevelQuestionAnswered,
    AdventureLostThenOptionsMainMenu,
    LeftInTheMiddleWithPoints,
};

struct JourneyCase
{
    Journey mJourney;
    GameMode mMode;
    const char* mName;
};

class FinishedGameTest : public SavedGameLifeEndToEndTest, public testing::WithParamInterface<JourneyCase>
{
};

TEST_P(FinishedGameTest, LeavesNoGameInProgressBehind)
{
    const JourneyCase& c = GetParam();
    MainMenu* menu = StartWithEveryMode();
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = App();
    const std::string saved = app.mCurPlayer->GetSavedGameName(c.mMode, 0);
    Board* board = StartBoard(c.mMode);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->mGameMode, c.mMode);
    ASSERT_TRUE(ShotThenAway(*board, saved)) << "the game is saved at the focus loss";
    LogicMgr& logic = *board->mLogicMgr;

    switch (c.mJourney)
    {
    case Journey::ChallengeLostThenMainMenu:
    {
        board->mChallengeTriesLeft = 1;
        ASSERT_TRUE(LastBallToTheEnd(*board));
        ASSERT_EQ(board->mEndLevelMode, END_MODE_TRY_AGAIN) << "lost, no try left";
        EndLevelDialog* results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        mGame->TapWidget(*results->YesButton());
        break;
    }
    case Journey::ChallengeWonThenBadge:
    {
        // The rank the adventure's win brought has been told: the badge leads to the challenges.
        app.mCurPlayer->mStoryRank = 1;
        ASSERT_TRUE(WinningShot(*board));
        ASSERT_EQ(board->mEndLevelMode, END_MODE_CHALLENGE_WON)
            << "score " << logic.mScore[0] << ", asked " << board->mTrophy->mScoreReq;
        // The badge, tapped once it has come: the challenges take the board's place.
        Effect* badge = board->mEffectMgr->GetEffectByType(EffectType::MasterBadge);
        ASSERT_NE(badge, nullptr);
        ASSERT_TRUE(mGame->RunUntil([&] { return badge->mUpdateCnt >= 30; }, 400));
        mGame->Tap(Coords::Landscape, 512, 400);
        ASSERT_TRUE(PageAtRest(app.mTrophyScreen));
        auto* challenges = dynamic_cast<TrophyScreen*>(app.mTrophyScreen);
        ASSERT_NE(challenges, nullptr);
        mGame->TapWidget(*challenges->mYesButton);
        break;
    }
    case Journey::QuickPlayFinishedThenMainMenu:
    {
        ASSERT_TRUE(LastBallToTheEnd(*board));
        EndLevelDialog* results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        mGame->TapWidget(*results->YesButton());
        break;
    }
    case Journey::DuelFinishedThenNewLevelThenMainMenu:
    {
        ASSERT_TRUE(LastBallToTheEnd(*board));
        EndLevelDialog* results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        ASSERT_NE(results->mNewLevelButton, nullptr);
        mGame->TapWidget(*results->mNewLevelButton);
        ASSERT_NE(PickerToMenu(), nullptr);
        break;
    }
    case Journey::NewLevelQuestionAnswered:
    {
        OptionsDialog* options = BoardOptions(*board);
        ASSERT_NE(options, nullptr);
        mGame->TapWidget(*options->mRestartButton);
        ASSERT_TRUE(Answer(DaraduvovApp::kConfirmRestartLevelDialogId)) << "New Level?";
        ASSERT_NE(PickerToMenu(), nullptr);
        break;
    }
    case Journey::AdventureLostThenOptionsMainMenu:
    {
        ASSERT_TRUE(LastBallToTheEnd(*board));
        ASSERT_FALSE(logic.BeatLevel());
        ASSERT_NE(ResultsAtRest(*board), nullptr);
        OptionsDialog* options = BoardOptions(*board);
        ASSERT_NE(options, nullptr);
        mGame->TapWidget(*options->mMainMenuButton);
        break;
    }
    case Journey::LeftInTheMiddleWithPoints:
    {
        ASSERT_TRUE(TakeShot(*board));
        ASSERT_NE(logic.mState, LOGIC_LEVELDONE);
        const int shots = logic.mStats[0].mNumShots;
        OptionsDialog* options = BoardOptions(*board);
        ASSERT_NE(options, nullptr);
        mGame->TapWidget(*options->mMainMenuButton);
        ASSERT_TRUE(Answer(DaraduvovApp::kConfirmMainMenuDialogId)) << "Leave Game?";
        menu = MenuAtRest();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(SavedShots(saved), shots) << "the later state is kept";
        mGame->TapWidget(*menu->mQuickPlayButton);
        EXPECT_NE(RestingDialog(ContinueDialog::kDialogId), nullptr) << "and offered";
        return;
    }
    }
    menu = MenuAtRest();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(FileThere(saved)) << "no game of the mode is kept";
    EXPECT_TRUE(ModeOpensItsStart(*menu, c.mMode));
}

std::string JourneyName(const testing::TestParamInfo<JourneyCase>& info)
{
    return info.param.mName;
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, FinishedGameTest,
    testing::Values(
        JourneyCase{Journey::ChallengeLostThenMainMenu, GAMEMODE_CHALLENGE, "ChallengeLostThenMainMenu"},
        JourneyCase{Journey::ChallengeWonThenBadge, GAMEMODE_CHALLENGE, "ChallengeWonThenBadge"},
        JourneyCase{Journey::QuickPlayFinishedThenMainMenu, GAMEMODE_QUICKPLAY,
                    "QuickPlayFinishedThenMainMenu"},
        JourneyCase{Journey::DuelFinishedThenNewLevelThenMainMenu, GAMEMODE_DUEL,
                    "DuelFinishedThenNewLevelThenMainMenu"},
        JourneyCase{Journey::NewLevelQuestionAnswered, GAMEMODE_QUICKPLAY, "NewLevelQuestionAnswered"},
        JourneyCase{Journey::AdventureLostThenOptionsMainMenu, GAMEMODE_ADVENTURE,
                    "AdventureLostThenOptionsMainMenu"},
        JourneyCase{Journey::LeftInTheMiddleWithPoints, GAMEMODE_QUICKPLAY, "LeftInTheMiddleWithPoints"}),
    JourneyName);

// A board restored from its saved game starts a new attempt, or ends its level and goes, and
// the program is killed before the next focus loss: the next PLAY NOW brings no attempt that is
// over back.
enum class NewAttempt
{
    RetriedAfterALoss,
    Restarted,
    // The second edition's stage won on its last level, the window left while the results are
    // up, and NO: the progress page takes the board's place.
    WonThenNoInTheSecondEdition,
};

class RestoredBoardTest : public SavedGameLifeEndToEndTest, public testing::WithParamInterface<NewAttempt>
{
};

TEST_P(RestoredBoardTest, ANewAttemptThenAKillBringsNoOldAttemptBack)
{
    const NewAttempt attempt = GetParam();
    ASSERT_NE(StartWithEveryMode(), nullptr);
    Board* board = nullptr;
    if (attempt == NewAttempt::WonThenNoInTheSecondEdition)
    {
        // The first stage of an adventure never won before: the stage's end shows its progress.
        PlayerInfo& player = *App().mCurPlayer;
        player.mMaxStage[1] = kFirstSecondEditionStage;
        player.mMaxLevel[1] = 4;
        player.mLastStageStage[1] = kFirstSecondEditionStage;
        player.mLastStageLevel[1] = 4;
        player.SaveDetails();
        board = StartBoard(GAMEMODE_ADVENTURE_VOVOZE, kFirstSecondEditionStage, 4);
    }
    else
        board = StartBoard(GAMEMODE_ADVENTURE);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(TakeShot(*board));
    mGame->Minimise();
    Quit();

    board = PlayNow();
    ASSERT_NE(board, nullptr) << "the adventure's level comes back";
    ASSERT_TRUE(mGame->RunUntil([&] { return ReadyToAim(*board->mLogicMgr); }, 600));
    ASSERT_EQ(board->mLogicMgr->mStats[0].mNumShots, 1);
    switch (attempt)
    {
    case NewAttempt::RetriedAfterALoss:
    {
        ASSERT_TRUE(LastBallToTheEnd(*board));
        EndLevelDialog* results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        ASSERT_EQ(results->NoButton()->mLabel, L"Retry Level");
        mGame->TapWidget(*results->NoButton());
        break;
    }
    case NewAttempt::Restarted:
    {
        OptionsDialog* options = BoardOptions(*board);
        ASSERT_NE(options, nullptr);
        mGame->TapWidget(*options->mRestartButton);
        ASSERT_TRUE(Answer(DaraduvovApp::kConfirmRestartLevelDialogId)) << "Restart Level?";
        break;
    }
    case NewAttempt::WonThenNoInTheSecondEdition:
    {
        const std::string saved = App().mCurPlayer->GetSavedGameName(GAMEMODE_ADVENTURE_VOVOZE, 1);
        ASSERT_TRUE(WinningShot(*board));
        EndLevelDialog* results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        mGame->LoseFocus();
        mGame->GainFocus();
        mGame->Ticks(1);
        mGame->TapWidget(*results->NoButton());
        ASSERT_TRUE(PageAtRest(App().mProgressScreen)) << "NO shows the progress page";
        EXPECT_NE(App().mBoard, board);
        // The results written at the focus loss went with the board: the adventure has moved
        // on, and the level it ended is no game to take up again.
        EXPECT_FALSE(FileThere(saved)) << "the ended level's saved game is kept";
        break;
    }
    }
    if (attempt != NewAttempt::WonThenNoInTheSecondEdition)
    {
        ASSERT_EQ(BoardReadyToAim(), board);
        ASSERT_EQ(board->mLogicMgr->mStats[0].mNumShots, 0);
    }
    KillNow();

    board = PlayNow();
    if (board != nullptr)
    {
        EXPECT_EQ(board->mLogicMgr->mStats[0].mNumShots, 0) << "the attempt that was over";
        EXPECT_NE(board->mLogicMgr->mState, LOGIC_LEVELDONE);
    }
}

INSTANTIATE_TEST_SUITE_P(Attempts, RestoredBoardTest,
                         testing::Values(NewAttempt::RetriedAfterALoss, NewAttempt::Restarted,
                                         NewAttempt::WonThenNoInTheSecondEdition),
                         [](const testing::TestParamInfo<NewAttempt>& info)
                         {
                             return info.param == NewAttempt::RetriedAfterALoss ? "Retried"
                                    : info.param == NewAttempt::Restarted       ? "Restarted"
                                                                          : "WonThenNoInTheSecondEdition";
                         });

// The results of a lost level saved at a focus loss, then a kill; PLAY NOW puts them back and
// Retry Level plays again: the level's shots are in the totals once.
TEST_F(SavedGameLifeEndToEndTest, ResultsRestoredThenRetriedCountTheLevelOnce)
{
    ASSERT_NE(StartWithEveryMode(), nullptr);
    Board* board = StartBoard(GAMEMODE_ADVENTURE);
    ASSERT_NE(board, nullptr);
    const int before = App().mCurPlayer->mTotalStats.mNumShots;
    ASSERT_TRUE(LastBallToTheEnd(*board));
    const int shots = board->mLogicMgr->mStats[0].mNumShots;
    ASSERT_NE(ResultsAtRest(*board), nullptr);
    ASSERT_EQ(App().mCurPlayer->mTotalStats.mNumShots, before + shots);
    mGame->LoseFocus();
    KillNow();

    board = PlayNow();
    ASSERT_NE(board, nullptr) << "the results come back";
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    mGame->TapWidget(*results->NoButton());
    ASSERT_EQ(BoardReadyToAim(), board);
    EXPECT_EQ(App().mCurPlayer->mTotalStats.mNumShots, before + shots);
}

// A saved game cut short at its end: PLAY NOW tells the error over the main menu, and
// only the damaged file is left, set aside; the mode then starts its level from the level's
// own file, every peg of it there.
class DamagedSaveTest : public SavedGameLifeEndToEndTest, public testing::WithParamInterface<GameMode>
{
};

TEST_P(DamagedSaveTest, IsSetAsideAndNotWrittenAgain)
{
    const GameMode mode = GetParam();
    ASSERT_NE(StartWithEveryMode(), nullptr);
    const std::string saved = App().mCurPlayer->GetSavedGameName(mode, 0);
    Board* board = StartBoard(mode);
    ASSERT_NE(board, nullptr);
    const size_t pegs = board->mLogicMgr->mPegs.size();
    ASSERT_TRUE(ShotThenAway(*board, saved));
    Quit();
    std::string bytes = FileBytes(saved);
    ASSERT_GT(bytes.size(), 200u);
    // The last bytes are gone: the board reads up to its very end, mode and scores with it, and
    // fails there.
    bytes.resize(bytes.size() - 4);
    std::ofstream(saved, std::ios::binary | std::ios::trunc) << bytes;

    ASSERT_EQ(PlayNow(), nullptr);
    EXPECT_NE(RestingDialog(DaraduvovApp::kSaveGameErrorDialogId), nullptr) << "Save Game Error";
    EXPECT_FALSE(FileThere(saved)) << "no game written from the board that did not read";
    EXPECT_EQ(FileBytes(saved + ".bad"), bytes);
    App().DialogButtonDepress(DaraduvovApp::kSaveGameErrorDialogId, Dialog::ID_YES);
    ASSERT_TRUE(mGame->RunUntil(
        [&] { return App().GetDialog(DaraduvovApp::kSaveGameErrorDialogId) == nullptr; }, 300));
    if (mode == GAMEMODE_ADVENTURE)
    {
        MainMenu* menu = MenuAtRest();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ModeOpensItsStart(*menu, mode));
        board = BoardReadyToAim();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->mLogicMgr->mPegs.size(), pegs) << "the level from its own file";
        EXPECT_EQ(board->mLogicMgr->mStats[0].mNumShots, 0);
    }
    else
    {
        MainMenu* menu = MenuAtRest();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(ModeOpensItsStart(*menu, mode));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DamagedSaveTest, testing::Values(GAMEMODE_ADVENTURE, GAMEMODE_DUEL),
                         [](const testing::TestParamInfo<GameMode>& info)
                         { return info.param == GAMEMODE_ADVENTURE ? "Adventure" : "Duel"; });

// REPLAY pressed and released in one frame (as a touchpad's tap sends them) while a won
// challenge's badge is up: the press sends the badge away, which opens the challenges and lets
// the board go; the release reaches the board that took the press and starts nothing on it: the
// menu track plays on, no replay bar shows and no replay is counted. The control, a quick play
// won with its reward up: the board stays and the replay starts.
TEST_F(SavedGameLifeEndToEndTest, AReplayPressedAndReleasedAsTheBadgeLeadsAwayStartsNothing)
{
    ASSERT_NE(StartWithEveryMode(), nullptr);
    DaraduvovApp& app = App();
    for (const bool badge : {true, false})
    {
        SCOPED_TRACE(badge ? "the badge leads to the challenges" : "a quick play: the board stays");
        // The rank the adventure's win brought has been told: the badge leads to the challenges.
        app.mCurPlayer->mStoryRank = 1;
        Board* board = StartBoard(badge ? GAMEMODE_CHALLENGE : GAMEMODE_QUICKPLAY);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(WinningShot(*board));
        LogicMgr& logic = *board->mLogicMgr;
        if (badge)
            ASSERT_EQ(board->mEndLevelMode, END_MODE_CHALLENGE_WON);
        if (badge)
        {
            Effect* shown = board->mEffectMgr->GetEffectByType(EffectType::MasterBadge);
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(mGame->RunUntil([&] { return shown->mUpdateCnt >= 30; }, 400));
        }
        else
        {
            // The reward holds the level's end where it is until it is sent away.
            mGame->Ticks(40);
            EXPECT_TRUE(logic.mEndRewardShowing) << "the cleared level's ribbon";
        }
        ASSERT_EQ(logic.mState, LOGIC_LEVELDONE);
        const int watched = board->mReplaysWatched;
        const TRect<int>& corner = board->mReplayRect;
        mGame->Tap(Coords::Landscape, board->mX + corner.mX + corner.mWidth / 2,
                   board->mY + corner.mY + corner.mHeight / 2);
        if (!badge)
        {
            EXPECT_EQ(app.mBoard, board);
            EXPECT_TRUE(logic.mReplayRunning) << "the replay starts";
            EXPECT_NE(board->mReplayDialog->mWidgetManager, nullptr) << "its bar shows";
            // The replayed shot's record holds the count it had; the live game's comes back.
            board->StopInstantReplay();
            EXPECT_EQ(board->mReplaysWatched, watched + 1);
            continue;
        }
        EXPECT_EQ(board->mReplaysWatched, watched) << "no replay counted";
        EXPECT_FALSE(logic.mReplayRunning);
        EXPECT_EQ(board->mReplayDialog->mWidgetManager, nullptr) << "no replay bar";
        ASSERT_TRUE(PageAtRest(app.mTrophyScreen));
        EXPECT_EQ(app.mBoard, nullptr);
        EXPECT_EQ(app.mCurMusicTrack, GameMusic::kTrackMenu);
        EXPECT_TRUE(app.mMenuMusicOn);
        for (Widget* widget : app.mWidgetManager->mWidgets)
            EXPECT_EQ(dynamic_cast<OverBoardReplayBar*>(widget), nullptr) << "no replay bar";
        auto* challenges = dynamic_cast<TrophyScreen*>(app.mTrophyScreen);
        ASSERT_NE(challenges, nullptr);
        mGame->TapWidget(*challenges->mYesButton);
        ASSERT_NE(MenuAtRest(), nullptr);
    }
}

} // namespace
} // namespace Veze::Test
