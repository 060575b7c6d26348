// Hand-overs between the pages and the board, played through the real program: a quick play or
// a duel continued at a later start plays in its level's edition, the second edition's results
// hand the player to a page without starting the board left behind, a "pick" challenge keeps its
// edition and its level, and a restart during an instant replay counts the live game.
#include "tests/e2e/WholeGame.h"

#include "framework/util/MTRand.h"
#include "framework/widgets/DialogButton.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/GameMusic.h"
#include "game/data/GameStats.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/ContinueDialog.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/rules/Board.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/LevelThumbnailsWidget.h"
#include "game/screens/MainMenu.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace Veze::Test
{
namespace
{

const char* EditionName(int pack)
{
    return pack == 1 ? "Second" : "First";
}

// A level of an edition that a new player has not reached, away from any stage's first level.
int StageOfEdition(int pack)
{
    return pack == 1 ? kFirstSecondEditionStage + 2 : 2;
}

bool TableHasScore(const HighScoreMap& tables, const std::string& level, int score)
{
    const auto list = tables.find(level);
    if (list == tables.end())
        return false;
    for (const HighScoreEntry& entry : list->second)
        if (entry.mScore == score)
            return true;
    return false;
}

// Every counter of the statistics, in one list.
std::vector<int> StatsCounts(const GameStats& stats)
{
    std::vector<int> counts = {stats.mNumShots, stats.mBestShot, stats.mBestFever, stats.mNumFreeBalls};
    counts.insert(counts.end(), std::begin(stats.mScoreFreeBalls), std::end(stats.mScoreFreeBalls));
    counts.insert(counts.end(), std::begin(stats.mStyleShotCount), std::end(stats.mStyleShotCount));
    return counts;
}

// The first challenge of the edition whose one level the player picks.
const TrophyInfo* PickChallenge(TrophyMgr& trophies, int pack)
{
    for (const auto& [id, trophy] : trophies.mTrophyMap)
        if (trophy->mLevelPackVovoze == pack && trophy->mLevels.size() == 1 &&
            IsPickedLevelEntry(trophy->mLevels.front()))
            return trophy.get();
    return nullptr;
}

// The first challenge of the edition played alone on one named level.
const TrophyInfo* OneLevelChallenge(TrophyMgr& trophies, int pack)
{
    for (const auto& [id, trophy] : trophies.mTrophyMap)
        if (trophy->mLevelPackVovoze == pack && trophy->mLevels.size() == 1 &&
            !IsChosenLevelEntry(trophy->mLevels.front()) && trophy->mOpponents.empty() &&
            !trophy->mClearLevel && trophy->mBalls == 0)
            return trophy.get();
    return nullptr;
}

class HandOverTest : public WholeGameTest
{
protected:
    // A first start for Ann with both editions open to the end and the first adventure won, at
    // the main menu; null when a step fails.
    MainMenu* StartWithBothEditionsOpen()
    {
        MainMenu* menu = FirstStart("Ann");
        EXPECT_NE(menu, nullptr) << "no headless display, or the way to the menu failed";
        if (menu == nullptr)
            return nullptr;
        PlayerInfo& ann = *App().mCurPlayer;
        ann.mMaxStage[0] = kFirstEditionStages - 1;
        ann.mMaxLevel[0] = 4;
        ann.mMaxStage[1] = kLastSecondEditionStage;
        ann.mMaxLevel[1] = 4;
        // The first adventure won: the challenges are open.
        ann.mAdventureWinCount[0] = 1;
        ann.mDirty = true;
        ann.SaveDetails();
        return menu;
    }

    // Runs while the computer opponent takes its turns; false when the player's aim does not come.
    bool PlayersTurn(Board& board)
    {
        LogicMgr& logic = *board.mLogicMgr;
        return mGame->RunUntil([&] { return ReadyToAim(logic) && !logic.IsComputerTurn(); }, 40000);
    }

    // The board's options, once the dialog has come to rest; null when it does not open.
    OptionsDialog* OptionsFromBoard(Board& board)
    {
        mGame->TapWidget(*board.mOptionsButton);
        return dynamic_cast<OptionsDialog*>(RestingDialog(OptionsDialog::kDialogId));
    }

    // The options' restart of the level or challenge, its question answered "Restart"; false
    // when a step fails.
    bool RestartFromOptions(Board& board)
    {
        OptionsDialog* options = OptionsFromBoard(board);
        EXPECT_NE(options, nullptr);
        if (options == nullptr)
            return false;
        mGame->TapWidget(*options->mRestartButton);
        ZozuvaDialog* question = RestingDialog(DaraduvovApp::kConfirmRestartLevelDialogId);
        EXPECT_NE(question, nullptr);
        if (question == nullptr)
            return false;
        mGame->TapWidget(*question->mYesButton);
        return true;
    }

    // The level picker of the challenge, at rest; null when it does not come.
    LevelScreen* PickerOfChallenge(const TrophyInfo& challenge)
    {
        DaraduvovApp& app = App();
        app.mGameMode = GAMEMODE_CHALLENGE;
        app.mCurTrophyId = challenge.mId;
        app.ShowLevelScreen(false, false, true);
        auto* picker = dynamic_cast<LevelScreen*>(app.mLevelScreen);
        if (picker == nullptr ||
            !mGame->RunUntil([&] { return picker->mX == 0 && !app.Mover().WillRemove(picker); }, 600))
            return nullptr;
        mGame->Ticks(10);
        return picker;
    }

    // The question the mode's start asks about the saved game, answered "Continue".
    bool ContinueSavedGame()
    {
        auto* question = dynamic_cast<ContinueDialog*>(RestingDialog(ContinueDialog::kDialogId));
        EXPECT_NE(question, nullptr) << "Continue is offered";
        if (question == nullptr)
            return false;
        mGame->TapWidget(*question->mButtons[ContinueDialog::kContinueId]);
        return true;
    }
};

// ---- a continued quick play or duel

struct ContinuedRow
{
    int mLevelEdition;
    int mEditionInPlay;
    GameMode mMode;
};

class ContinuedEditionTest : public HandOverTest, public testing::WithParamInterface<ContinuedRow>
{
};

TEST_P(ContinuedEditionTest, TheGameContinuesInItsLevelsEditionAndFilesItsScoreThere)
{
    const ContinuedRow& row = GetParam();
    MainMenu* menu = StartWithBothEditionsOpen();
    ASSERT_NE(menu, nullptr);

    // A shot with points, and the menu: the game is kept.
    Board* board = PlayLevel(row.mMode, row.mLevelEdition, StageOfEdition(row.mLevelEdition), 1);
    ASSERT_NE(board, nullptr);
    const std::string level = board->GetLevelName();
    ASSERT_TRUE(PlayersTurn(*board));
    ASSERT_TRUE(TakeShot(*board));
    ASSERT_GT(board->mLogicMgr->mScore[0], 0) << "the searched shot scores";
    App().ShowMainMenu();
    ASSERT_NE(MenuAtRest(), nullptr);
    Quit();

    // The next start, with an edition in play, continues it from the mode's button.
    menu = StartAgain();
    ASSERT_NE(menu, nullptr);
    DaraduvovApp& app = App();
    app.SetLevelPack(row.mEditionInPlay);
    mGame->TapWidget(row.mMode == GAMEMODE_DUEL ? *menu->mDuelButton : *menu->mQuickPlayButton);
    ASSERT_TRUE(ContinueSavedGame());
    board = BoardReadyToAim();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GetLevelName(), level);
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, row.mLevelEdition) << "the level's own edition";
    EXPECT_EQ(app.mCurStage, StageOfEdition(row.mLevelEdition));
    if (row.mMode == GAMEMODE_DUEL)
        return;

    // Won and cleared: the score and the ribbon go to the level's own edition.
    ASSERT_TRUE(WinningShot(*board));
    const int score = board->mLogicMgr->mScore[0];
    ASSERT_NE(ResultsAtRest(*board), nullptr);
    const int other = 1 - row.mLevelEdition;
    const HighScoreMgr& tables = app.HighScores();
    EXPECT_TRUE(TableHasScore(tables.mScoreMaps[row.mLevelEdition], level, score));
    EXPECT_FALSE(TableHasScore(tables.mScoreMaps[other], level, score));
    const PlayerInfo& ann = *app.mCurPlayer;
    EXPECT_EQ(ann.mClearedLevelSet[row.mLevelEdition].count(level), 1u);
    EXPECT_EQ(ann.mClearedLevelSet[other].count(level), 0u);
}

std::string ContinuedRowName(const testing::TestParamInfo<ContinuedRow>& info)
{
    const ContinuedRow& row = info.param;
    return std::string(row.mMode == GAMEMODE_DUEL ? "Duel" : "QuickPlay") + EditionName(row.mLevelEdition) +
           "EditionLevelIn" + EditionName(row.mEditionInPlay) + "Edition";
}

// The rows print as their names, so that the test's listing stays the same from run to run.
void PrintTo(const ContinuedRow& row, std::ostream* out)
{
    *out << ContinuedRowName({row, 0});
}

INSTANTIATE_TEST_SUITE_P(HandOver, ContinuedEditionTest,
                         testing::Values(ContinuedRow{1, 0, GAMEMODE_QUICKPLAY},
                                         ContinuedRow{0, 1, GAMEMODE_QUICKPLAY},
                                         ContinuedRow{1, 1, GAMEMODE_QUICKPLAY},
                                         ContinuedRow{1, 0, GAMEMODE_DUEL},
                                         ContinuedRow{0, 1, GAMEMODE_DUEL}),
                         ContinuedRowName);

// ---- the second edition's results, NO

struct PageRow
{
    const char* mName;
    bool mStoryDue;
    bool mWonBefore;
    bool mTrophyPending;
    bool mNewTrophies;
    // The track of the page shown; -1 when no page is shown and the board plays on.
    int mPageTrack;
};

class SecondEditionResultsTest : public HandOverTest, public testing::WithParamInterface<PageRow>
{
};

TEST_P(SecondEditionResultsTest, NoShowsThePageWithItsTrackAndTheNextLevelIsNoRetry)
{
    const PageRow& row = GetParam();
    ASSERT_NE(FirstStart("Ann"), nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    PlayerInfo& ann = *app.mCurPlayer;
    app.SetLevelPack(1);
    ann.mMaxStage[1] = kFirstSecondEditionStage;
    ann.mMaxLevel[1] = 4;
    if (row.mWonBefore)
    {
        // Won before, its trophy awarded and shown: no award waits after this level.
        ann.SetmAdventureWinCount(1);
        ann.mTrophyWon[TROPHY_VOVOZE_ADVENTURE] = 1;
        ann.mTrophyDisplayed[TROPHY_VOVOZE_ADVENTURE] = 1;
    }
    // The stage's last level: winning it moves the adventure to the next stage.
    Board* board = PlayLevel(GAMEMODE_ADVENTURE_VOVOZE, 1, kFirstSecondEditionStage, 4);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(WinningShot(*board));
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(app.mCurStage, kFirstSecondEditionStage + 1);
    ASSERT_EQ(app.mCurLevel, 0);
    ASSERT_EQ(ann.GetmAdventureLevelReplay(), 0);
    const int retries = ann.GetmAdventureNumRetries();

    ann.SetmNeedShowStory(row.mStoryDue);
    results->mTrophyPending = row.mTrophyPending;
    results->mNewTrophies = row.mNewTrophies;
    mGame->TapWidget(*results->NoButton());
    mGame->Ticks(60);
    if (row.mPageTrack < 0)
    {
        // The next level on the same board: its track, and its first play.
        EXPECT_EQ(app.mBoard, board);
        EXPECT_NE(app.mCurMusicTrack, GameMusic::kTrackMenu);
        EXPECT_EQ(ann.GetmAdventureLevelReplay(), 1);
        return;
    }
    EXPECT_NE(app.mBoard, board) << "the page has taken the board's place";
    EXPECT_EQ(app.mCurMusicTrack, row.mPageTrack) << "the page's own track";
    EXPECT_EQ(ann.GetmAdventureLevelReplay(), 0) << "no play of the next level yet";

    // The next level's start, as the menu's ADVENTURE makes it: its first play, no retry.
    ann.SetmNeedShowStory(false);
    app.StartAdventureGame(GAMEMODE_ADVENTURE_VOVOZE);
    ASSERT_NE(BoardReadyToAim(), nullptr);
    EXPECT_EQ(app.mCurStage, kFirstSecondEditionStage + 1);
    EXPECT_EQ(ann.GetmAdventureLevelReplay(), 1);
    EXPECT_EQ(ann.GetmAdventureNumRetries(), retries);
}

std::string PageRowName(const testing::TestParamInfo<PageRow>& info)
{
    return info.param.mName;
}

void PrintTo(const PageRow& row, std::ostream* out)
{
    *out << row.mName;
}

INSTANTIATE_TEST_SUITE_P(
    HandOver, SecondEditionResultsTest,
    testing::Values(PageRow{"StoryDueNewTrophies", true, false, true, true, GameMusic::kTrackVictory},
                    PageRow{"StoryDueAfterAWin", true, true, false, false, GameMusic::kTrackMenu},
                    PageRow{"TrophyPendingNewTrophies", false, false, true, true, GameMusic::kTrackVictory},
                    PageRow{"TrophyPendingNoNewTrophy", false, false, true, false, GameMusic::kTrackMenu},
                    PageRow{"NothingDue", false, false, false, false, -1}),
    PageRowName);

// ---- "pick" challenges

class PickChallengeTest : public HandOverTest, public testing::WithParamInterface<int>
{
};

TEST_P(PickChallengeTest, RandomLevelDrawsFromTheChallengesEditionAndKeepsIt)
{
    const int pack = GetParam();
    ASSERT_NE(StartWithBothEditionsOpen(), nullptr);
    DaraduvovApp& app = App();
    app.SetLevelPack(pack);
    const TrophyInfo* challenge = PickChallenge(app.Trophies(), pack);
    ASSERT_NE(challenge, nullptr);
    LevelScreen* picker = PickerOfChallenge(*challenge);
    ASSERT_NE(picker, nullptr);

    // A seed whose draw over both editions lands in the other one.
    uint32_t seed = 1;
    for (;; ++seed)
    {
        ASSERT_LT(seed, 200u);
        gCommonMTRand.SRand(seed);
        int stage = -1;
        int level = -1;
        app.Stages().GetRandomLevel(app.mCurPlayer, stage, level, false, 0, false, false);
        if (stage >= 0 && PackOfStage(stage) != pack)
            break;
    }
    gCommonMTRand.SRand(seed);
    ScrollWidget& area = *picker->mScrollWidget;
    const TPoint<int> at = area.GetAbsPos();
    mGame->Tap(Coords::Landscape, at.mX + area.mWidth / 2,
               picker->mThumbnails->GetAbsPos().mY + LevelGrid::RANDOM_BUTTON_HEIGHT / 2);
    ASSERT_EQ(picker->mThumbnails->mSelectedIndex, picker->mThumbnails->GetRandomLevelIndex());

    Board* board = BoardReadyToAim();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(DaraduvovApp::mGameLevelPack, pack) << "the challenge's edition stays in play";
    EXPECT_EQ(PackOfStage(app.mCurStage), pack) << "a level of the challenge's own edition";
    const LevelInfo* level = app.Stages().GetLevelInfoByName(board->GetLevelName());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(PackOfStage(level->mStageNum), pack);
}

INSTANTIATE_TEST_SUITE_P(HandOver, PickChallengeTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return EditionName(info.param); });

TEST_F(HandOverTest, AResumedPickChallengeRestartsOnThePickedLevel)
{
    ASSERT_NE(StartWithBothEditionsOpen(), nullptr);
    DaraduvovApp& app = App();
    app.SetLevelPack(0);
    const TrophyInfo* challenge = PickChallenge(app.Trophies(), 0);
    ASSERT_NE(challenge, nullptr);
    app.mCurTrophyId = challenge->mId;
    Board* board = PlayLevel(GAMEMODE_CHALLENGE, 0, 3, 2);
    ASSERT_NE(board, nullptr);
    const std::string picked = board->GetLevelName();
    ASSERT_TRUE(TakeShot(*board));
    ASSERT_GT(board->mLogicMgr->mScore[0], 0) << "the searched shot scores";
    app.ShowMainMenu();
    ASSERT_NE(MenuAtRest(), nullptr);
    Quit();

    // The next start: CHALLENGE, the first edition, Continue.
    MainMenu* menu = StartAgain();
    ASSERT_NE(menu, nullptr);
    mGame->TapWidget(*menu->mChallengeButton);
    auto* chooser = dynamic_cast<GameSelectDialog*>(RestingDialog(GameSelectDialog::kDialogId));
    ASSERT_NE(chooser, nullptr);
    mGame->TapWidget(*chooser->mFirstEditionButton);
    ASSERT_TRUE(ContinueSavedGame());
    board = BoardReadyToAim();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GetLevelName(), picked);

    ASSERT_TRUE(RestartFromOptions(*board));
    board = BoardReadyToAim();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetLevelName(), picked) << "the challenge starts again on the level picked";
    EXPECT_EQ(board->mLogicMgr->mStats[0].mNumShots, 0);
}

// ---- a restart during an instant replay

struct RestartRow
{
    GameMode mMode;
    bool mDuringReplay;
};

class RestartDuringReplayTest : public HandOverTest, public testing::WithParamInterface<RestartRow>
{
};

TEST_P(RestartDuringReplayTest, TheTotalsGrowByTheLiveGamesStatistics)
{
    const RestartRow& row = GetParam();
    ASSERT_NE(StartWithBothEditionsOpen(), nullptr);
    DaraduvovApp& app = App();
    PlayerInfo& ann = *app.mCurPlayer;
    Board* board = nullptr;
    if (row.mMode == GAMEMODE_CHALLENGE)
    {
        app.SetLevelPack(0);
        const TrophyInfo* challenge = OneLevelChallenge(app.Trophies(), 0);
        ASSERT_NE(challenge, nullptr);
        app.mCurTrophyId = challenge->mId;
        board = PlayLevel(GAMEMODE_CHALLENGE, 0, 0, 0);
    }
    else
    {
        ann.SetmNeedShowStory(false);
        board = PlayLevel(GAMEMODE_ADVENTURE, 0, 1, 1);
    }
    ASSERT_NE(board, nullptr);
    LogicMgr& logic = *board->mLogicMgr;
    // One shot that scores: its replay starts from no best shot yet.
    ASSERT_TRUE(TakeShot(*board));
    ASSERT_TRUE(ReadyToAim(logic)) << "the level goes on";
    GameStats live = logic.mStats[0];
    ASSERT_EQ(live.mNumShots, 1);
    ASSERT_GT(live.mBestShot, 0);
    GameStats expected = ann.mTotalStats;
    expected.Add(live);

    if (row.mDuringReplay)
    {
        // The replay corner replays the shot from its start.
        const TRect<int>& corner = board->mReplayRect;
        mGame->Tap(Coords::Landscape, board->mX + corner.mX + corner.mWidth / 2,
                   board->mY + corner.mY + corner.mHeight / 2);
        auto* bar = static_cast<ReplayDialog*>(board->mReplayDialog);
        ASSERT_TRUE(
            mGame->RunUntil([&] { return bar->mWidgetManager != nullptr && !bar->IsScrolling(); }, 3000));
        ASSERT_TRUE(logic.mReplayRunning);
        ASSERT_EQ(logic.mStats[0].mBestShot, 0) << "the rules hold the replayed shot's start";
    }
    ASSERT_TRUE(RestartFromOptions(*board));
    ASSERT_TRUE(mGame->RunUntil([&] { return logic.mStats[0].mNumShots == 0; }, 300))
        << "the level restarted";
    EXPECT_EQ(StatsCounts(ann.mTotalStats), StatsCounts(expected));
    EXPECT_FALSE(logic.mReplayRunning);
}

std::string RestartRowName(const testing::TestParamInfo<RestartRow>& info)
{
    return std::string(info.param.mMode == GAMEMODE_CHALLENGE ? "Challenge" : "Adventure") +
           (info.param.mDuringReplay ? "DuringAReplay" : "WithoutAReplay");
}

void PrintTo(const RestartRow& row, std::ostream* out)
{
    *out << RestartRowName({row, 0});
}

INSTANTIATE_TEST_SUITE_P(HandOver, RestartDuringReplayTest,
                         testing::Values(RestartRow{GAMEMODE_ADVENTURE, true},
                                         RestartRow{GAMEMODE_ADVENTURE, false},
                                         RestartRow{GAMEMODE_CHALLENGE, true},
                                         RestartRow{GAMEMODE_CHALLENGE, false}),
                         RestartRowName);

} // namespace
} // namespace Veze::Test
