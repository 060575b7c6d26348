// A level's results across an instant replay of its last shot, played through the real program:
// however the replay ends (its Stop at once, its Stop after the replay ran out, or the focus lost
// while it plays), the results stand as they stood, and what they lead to (a trophy's story, an
// edition's ending) is what they led to before the replay. Results read back from a file come in
// afresh.
#include "tests/e2e/WholeGame.h"

#include "framework/widgets/DialogButton.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/GameMusic.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/kit/Edition.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/MainMenu.h"
#include "game/screens/StoryScreen.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <ostream>
#include <string>

namespace Veze::Test
{
namespace
{

// How an instant replay at the results ends.
enum class ReplayEnding
{
    RunOutThenStop,
    StopAtOnce,
    FocusLost,
};

const char* ReplayEndingName(ReplayEnding ending)
{
    switch (ending)
    {
    case ReplayEnding::RunOutThenStop:
        return "RunOutThenStop";
    case ReplayEnding::StopAtOnce:
        return "StopAtOnce";
    case ReplayEnding::FocusLost:
        return "FocusLost";
    }
    return "";
}

// What the results show and decide, and the score pods' adventure total beside them.
std::map<std::string, int> ResultsAsShown(const EndLevelDialog& results, const Board& board)
{
    return {{"x", results.mX},
            {"y", results.mY},
            {"visible", results.mVisible},
            {"sliding", results.IsScrolling()},
            {"mode", results.mMode},
            {"total shown", results.mShownTotalScore},
            {"total", results.mTotalScore},
            {"level score shown", results.mShownLevelScore},
            {"level score", results.mLevelScore},
            {"shot points shown", results.mShownShotPoints},
            {"fever points shown", results.mShownFeverPoints},
            {"style points shown", results.mShownStylePoints},
            {"try bonus shown", results.mShownTryBonus},
            {"efficiency bonus shown", results.mShownEfficiencyBonus},
            {"chime", results.mChimeTicks},
            {"master stage", results.mShowMasterStage},
            {"adventure beaten", results.mJustBeatAdventure},
            {"new trophies", results.mNewTrophies},
            {"trophy pending", results.mTrophyPending},
            {"story follows", results.StoryFollows()},
            {"yes shown", results.YesButton()->mVisible},
            {"no shown", results.NoButton()->mVisible},
            {"pods' total", board.mInterfaceMgr->mAdventureScore}};
}

bool CounterSoundPlayed(const Board& board)
{
    for (const auto& [sound, at] : board.mSoundMgr->mLastPlayed)
        if (sound.mSoundId == SOUND_SCORECOUNTER)
            return true;
    return false;
}

class ResultsAfterReplayTest : public WholeGameTest
{
protected:
    // Ann's first start with both editions open to their last level, no adventure won yet; null
    // when a step fails.
    MainMenu* StartWithEditionsOpen()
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
        ann.mDirty = true;
        ann.SaveDetails();
        return menu;
    }

    // The level won by its first shot, its results at rest with every value counted up (and the
    // adventure's completion shown after its last level); null when a step fails. The winning
    // shot clears the level unless the other pegs are to stay.
    EndLevelDialog* WonAndCounted(Board& board, bool otherPegsStay = false)
    {
        if (otherPegsStay)
        {
            LogicMgr& logic = *board.mLogicMgr;
            const SearchedShot shot = SearchShot(board);
            logic.mGoalPegs.clear();
            EXPECT_TRUE(FireSearched(board, shot));
            EXPECT_TRUE(mGame->RunUntil([&] { return logic.mState == LOGIC_LEVELDONE; }, 30000));
        }
        else
        {
            EXPECT_TRUE(WinningShot(board));
        }
        EndLevelDialog* results = ResultsAtRest(board);
        if (results == nullptr)
            return nullptr;
        const bool counted = mGame->RunUntil(
            [&]
            {
                return results->mShownTotalScore == results->mTotalScore &&
                       results->mShownEfficiencyBonus == results->mEfficiencyBonus &&
                       (!results->mJustBeatAdventure || results->mAdventureCompleteTicks > 0);
            },
            3000);
        EXPECT_TRUE(counted) << "the tally runs out";
        mGame->Ticks(20);
        return counted ? results : nullptr;
    }

    // The board's replay corner: the replay bar slides up and the last shot plays again.
    ReplayDialog* Replay(Board& board)
    {
        const TRect<int>& corner = board.mReplayRect;
        mGame->Tap(Coords::Landscape, board.mX + corner.mX + corner.mWidth / 2,
                   board.mY + corner.mY + corner.mHeight / 2);
        auto* bar = static_cast<ReplayDialog*>(board.mReplayDialog);
        const bool up = mGame->RunUntil(
            [&] {
                return bar->mWidgetManager != nullptr && !bar->IsScrolling() &&
                       board.mLogicMgr->mReplayRunning;
            },
            3000);
        EXPECT_TRUE(up) << "the replay plays";
        return up ? bar : nullptr;
    }

    // Ends the replay that plays; false when it does not end.
    bool EndReplay(Board& board, ReplayDialog& bar, ReplayEnding ending)
    {
        ZozuvaButton& stop = *bar.mButtons[ReplayDialog::kStopId];
        switch (ending)
        {
        case ReplayEnding::RunOutThenStop:
            // The replayed shot ends the level again, and the bar's Stop blinks.
            if (!mGame->RunUntil([&] { return stop.mBlinkCount > 0; }, 30000))
                return false;
            mGame->TapWidget(stop);
            break;
        case ReplayEnding::StopAtOnce:
            mGame->TapWidget(stop);
            break;
        case ReplayEnding::FocusLost:
            mGame->LoseFocus();
            mGame->Ticks(5);
            mGame->GainFocus();
            break;
        }
        mGame->Ticks(1);
        return !board.mLogicMgr->mReplayRunning && bar.mWidgetManager == nullptr;
    }
};

// ---- the results after a replay

struct ReplayedResultsRow
{
    const char* mName;
    GameMode mMode;
    int mPack;
    int mStage;
    int mLevel;
    ReplayEnding mEnding;
};

class ReplayedResultsTest : public ResultsAfterReplayTest,
                            public testing::WithParamInterface<ReplayedResultsRow>
{
};

TEST_P(ReplayedResultsTest, StandAsTheyStood)
{
    const ReplayedResultsRow& row = GetParam();
    ASSERT_NE(StartWithEditionsOpen(), nullptr);
    DaraduvovApp& app = App();
    Board* board = PlayLevel(row.mMode, row.mPack, row.mStage, row.mLevel);
    ASSERT_NE(board, nullptr);
    EndLevelDialog* results = WonAndCounted(*board);
    ASSERT_NE(results, nullptr);
    if (row.mMode != GAMEMODE_QUICKPLAY)
        ASSERT_GT(results->mTotalScore, 0) << "an adventure total to count";
    if (row.mStage == kLastSecondEditionStage)
        ASSERT_TRUE(results->mJustBeatAdventure);
    const std::map<std::string, int> before = ResultsAsShown(*results, *board);
    const std::wstring noLabel = results->NoButton()->mLabel;
    const int completeTicks = results->mAdventureCompleteTicks;
    auto& no = static_cast<ZozuvaButton&>(*results->NoButton());
    const int blink = no.mBlinkCount;
    ASSERT_EQ(app.mCurMusicTrack, GameMusic::kTrackMenu);

    ReplayDialog* bar = Replay(*board);
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(results->mVisible) << "the replay hides the results";
    ASSERT_TRUE(EndReplay(*board, *bar, row.mEnding));

    EXPECT_EQ(ResultsAsShown(*results, *board), before);
    EXPECT_EQ(results->NoButton()->mLabel, noLabel);
    EXPECT_GE(results->mAdventureCompleteTicks, completeTicks) << "the completion block is not shown again";
    EXPECT_LE(no.mBlinkCount, blink) << "the NO button's blink is not started again";
    EXPECT_EQ(app.mCurMusicTrack, GameMusic::kTrackMenu) << "the results' track";
    for (int tick = 0; tick < 300; ++tick)
    {
        mGame->TicksWithoutFrame(1);
        const std::map<std::string, int> now = ResultsAsShown(*results, *board);
        if (now != before || CounterSoundPlayed(*board))
        {
            EXPECT_EQ(now, before) << "tick " << tick;
            EXPECT_FALSE(CounterSoundPlayed(*board)) << "tick " << tick;
            break;
        }
    }
}

std::string ReplayedResultsRowName(const testing::TestParamInfo<ReplayedResultsRow>& info)
{
    return std::string(info.param.mName) + ReplayEndingName(info.param.mEnding);
}

void PrintTo(const ReplayedResultsRow& row, std::ostream* out)
{
    *out << ReplayedResultsRowName({row, 0});
}

constexpr ReplayedResultsRow ReplayedRow(const char* name, GameMode mode, int pack, int stage, int level,
                                         ReplayEnding ending)
{
    return {name, mode, pack, stage, level, ending};
}

INSTANTIATE_TEST_SUITE_P(
    Results, ReplayedResultsTest,
    testing::Values(
        ReplayedRow("FirstEditionMidStage", GAMEMODE_ADVENTURE, 0, 2, 2, ReplayEnding::RunOutThenStop),
        ReplayedRow("FirstEditionMidStage", GAMEMODE_ADVENTURE, 0, 2, 2, ReplayEnding::StopAtOnce),
        ReplayedRow("FirstEditionMidStage", GAMEMODE_ADVENTURE, 0, 2, 2, ReplayEnding::FocusLost),
        ReplayedRow("SecondEditionLastLevel", GAMEMODE_ADVENTURE_VOVOZE, 1, kLastSecondEditionStage, 4,
                    ReplayEnding::RunOutThenStop),
        ReplayedRow("SecondEditionLastLevel", GAMEMODE_ADVENTURE_VOVOZE, 1, kLastSecondEditionStage, 4,
                    ReplayEnding::StopAtOnce),
        ReplayedRow("SecondEditionLastLevel", GAMEMODE_ADVENTURE_VOVOZE, 1, kLastSecondEditionStage, 4,
                    ReplayEnding::FocusLost),
        ReplayedRow("QuickPlay", GAMEMODE_QUICKPLAY, 0, 2, 1, ReplayEnding::RunOutThenStop),
        ReplayedRow("QuickPlay", GAMEMODE_QUICKPLAY, 0, 2, 1, ReplayEnding::StopAtOnce),
        ReplayedRow("QuickPlay", GAMEMODE_QUICKPLAY, 0, 2, 1, ReplayEnding::FocusLost)),
    ReplayedResultsRowName);

// The results still sliding in when REPLAY hides them: hidden, they slide on to where they rest,
// their tally waiting; when the replay has run out and Stop is pressed they stand at rest, and
// their tally runs.
TEST_F(ResultsAfterReplayTest, ResultsSlidingInComeToRestDuringTheReplay)
{
    ASSERT_NE(StartWithEditionsOpen(), nullptr);
    Board* board = PlayLevel(GAMEMODE_ADVENTURE, 0, 2, 2);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(WinningShot(*board));
    LogicMgr& logic = *board->mLogicMgr;
    int waited = 0;
    ASSERT_TRUE(mGame->RunUntil(
        [&]
        {
            if (logic.mEndRewardShowing && ++waited % 50 == 0)
                mGame->Tap(Coords::Landscape, 512, 400);
            return board->mEndLevelDialogShown;
        },
        6000));
    auto& results = static_cast<EndLevelDialog&>(*board->mEndLevelDialog);
    mGame->Ticks(5);
    ASSERT_TRUE(results.IsScrolling());
    const int uncounted = results.mTotalScore - results.mLevelScore - results.mTryBonus;
    ASSERT_EQ(results.mShownTotalScore, uncounted);

    ReplayDialog* bar = Replay(*board);
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(results.mVisible);
    ASSERT_TRUE(mGame->RunUntil([&] { return !results.IsScrolling(); }, 600))
        << "the hidden results slide on while the replay plays";
    EXPECT_EQ(results.mY, 0);
    EXPECT_NE(bar->mWidgetManager, nullptr) << "before the replay's end";
    EXPECT_EQ(results.mShownTotalScore, uncounted) << "the tally waits for the results to show";
    ASSERT_TRUE(EndReplay(*board, *bar, ReplayEnding::RunOutThenStop));
    EXPECT_TRUE(results.mVisible);
    EXPECT_FALSE(results.IsScrolling()) << "at rest when Stop shows them";
    EXPECT_EQ(results.mY, 0);
    EXPECT_TRUE(mGame->RunUntil([&] { return results.mShownTotalScore == results.mTotalScore; }, 3000))
        << "the tally runs";
    EXPECT_EQ(results.mY, 0);
}

// The control: a quick play's results kept at a focus loss and read back at the next start come
// in afresh, sliding in from above to where they stood, with the same values.
TEST_F(ResultsAfterReplayTest, ResultsReadFromAFileSlideInAgain)
{
    ASSERT_NE(StartWithEditionsOpen(), nullptr);
    Board* board = PlayLevel(GAMEMODE_QUICKPLAY, 0, 2, 1);
    ASSERT_NE(board, nullptr);
    EndLevelDialog* results = WonAndCounted(*board);
    ASSERT_NE(results, nullptr);
    const int restY = results->mY;
    const int total = results->mShownLevelScore;
    // The focus lost keeps the results; the program is then killed: the next start finds the
    // home's files as they stood.
    mGame->LoseFocus();
    KillNow();

    board = PlayNow();
    ASSERT_NE(board, nullptr) << "the results come back";
    ASSERT_EQ(board->mLogicMgr->mState, LOGIC_LEVELDONE);
    results = static_cast<EndLevelDialog*>(board->mEndLevelDialog);
    EXPECT_TRUE(results->IsScrolling()) << "the results slide in";
    EXPECT_LT(results->mY, restY);
    ASSERT_TRUE(mGame->RunUntil([&] { return !results->IsScrolling(); }, 600));
    EXPECT_EQ(results->mY, restY);
    EXPECT_EQ(results->mShownLevelScore, total);
}

// ---- what the results lead to after a replay

// A second-edition level that is not the last, whose win earns a trophy (the levels cleared so
// far are enough for it; the win neither clears nor aces the level, so no ribbon leads away): REPLAY, Stop,
// NO opens the trophy's story with its track, as NO does without the replay.
TEST_F(ResultsAfterReplayTest, ASecondEditionTrophyWonThenReplayedStillOpensItsStory)
{
    ASSERT_NE(StartWithEditionsOpen(), nullptr);
    DaraduvovApp& app = App();
    PlayerInfo& ann = *app.mCurPlayer;
    constexpr size_t kClearedForTrophy = 60;
    for (int k = 0; ann.mClearedLevelSet[1].size() < kClearedForTrophy; ++k)
        ann.mClearedLevelSet[1].insert("cleared before " + std::to_string(k));
    ann.SetmNeedShowStory(false);
    Board* board = PlayLevel(GAMEMODE_ADVENTURE_VOVOZE, 1, kFirstSecondEditionStage + 1, 2);
    ASSERT_NE(board, nullptr);
    LevelInfo* level = app.Stages().GetLevelInfoByName(board->GetLevelName());
    ASSERT_NE(level, nullptr);
    level->mAceScore = std::numeric_limits<int>::max();
    EndLevelDialog* results = WonAndCounted(*board, true);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->mNewTrophies) << "the level's win earns the trophy";
    ASSERT_FALSE(ann.GetmNeedShowStory()) << "no stage's story due";

    ReplayDialog* bar = Replay(*board);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(EndReplay(*board, *bar, ReplayEnding::StopAtOnce));
    EXPECT_TRUE(results->mNewTrophies);
    EXPECT_TRUE(results->StoryFollows());
    mGame->TapWidget(*results->NoButton());
    ASSERT_TRUE(PageAtRest(app.mStoryScreen)) << "the trophy's story";
    EXPECT_EQ(app.mProgressScreen, nullptr);
    EXPECT_TRUE(static_cast<StoryScreen*>(app.mStoryScreen)->mEnding);
    EXPECT_EQ(app.mCurMusicTrack, GameMusic::kTrackVictory);
}

// An edition's last level won for the first time, REPLAY and its end, then NO: the ending page
// with its victory track, leading on as it does after NO alone; afterwards the edition's
// ADVENTURE asks about the adventure complete, won once.
struct ReplayedEndingRow
{
    int mPack;
    ReplayEnding mEnding;
};

class ReplayedEndingTest : public ResultsAfterReplayTest,
                           public testing::WithParamInterface<ReplayedEndingRow>
{
};

TEST_P(ReplayedEndingTest, NoShowsTheEndingPage)
{
    const ReplayedEndingRow& row = GetParam();
    ASSERT_NE(StartWithEditionsOpen(), nullptr);
    DaraduvovApp& app = App();
    PlayerInfo& ann = *app.mCurPlayer;
    const bool second = row.mPack == 1;
    Board* board = second ? PlayLevel(GAMEMODE_ADVENTURE_VOVOZE, 1, kLastSecondEditionStage, 4)
                          : PlayLevel(GAMEMODE_ADVENTURE, 0, kFirstEditionStages - 1, 4);
    ASSERT_NE(board, nullptr);
    EndLevelDialog* results = WonAndCounted(*board);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->mJustBeatAdventure);

    ReplayDialog* bar = Replay(*board);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(EndReplay(*board, *bar, row.mEnding));
    mGame->TapWidget(*results->NoButton());
    ASSERT_TRUE(PageAtRest(app.mStoryScreen)) << "the ending page";
    auto& ending = static_cast<StoryScreen&>(*app.mStoryScreen);
    EXPECT_TRUE(ending.mEnding);
    EXPECT_EQ(app.mCurMusicTrack, GameMusic::kTrackVictory);

    // The page's Continue leads on: the second edition's progress, the first edition's trophies.
    ASSERT_TRUE(mGame->RunUntil([&] { return ending.mContinueLink->mVisible; }, 600));
    mGame->TapWidget(*ending.mContinueLink);
    EXPECT_TRUE(PageAtRest(second ? app.mProgressScreen : app.mTrophyRoom)) << "where the ending leads";

    app.ShowMainMenu();
    MainMenu* menu = MenuAtRest();
    ASSERT_NE(menu, nullptr);
    mGame->TapWidget(*menu->mAdventureButton);
    auto* chooser = dynamic_cast<GameSelectDialog*>(RestingDialog(GameSelectDialog::kDialogId));
    ASSERT_NE(chooser, nullptr);
    mGame->TapWidget(second ? *chooser->mSecondEditionButton : *chooser->mFirstEditionButton);
    EXPECT_NE(RestingDialog(DaraduvovApp::kConfirmRestartAdventureDialogId), nullptr) << "Adventure Complete";
    EXPECT_EQ(ann.mAdventureWinCount[row.mPack], 1);
}

std::string ReplayedEndingRowName(const testing::TestParamInfo<ReplayedEndingRow>& info)
{
    return std::string(info.param.mPack == 1 ? "SecondEdition" : "FirstEdition") +
           ReplayEndingName(info.param.mEnding);
}

void PrintTo(const ReplayedEndingRow& row, std::ostream* out)
{
    *out << ReplayedEndingRowName({row, 0});
}

INSTANTIATE_TEST_SUITE_P(Results, ReplayedEndingTest,
                         testing::Values(ReplayedEndingRow{0, ReplayEnding::RunOutThenStop},
                                         ReplayedEndingRow{0, ReplayEnding::FocusLost},
                                         ReplayedEndingRow{1, ReplayEnding::RunOutThenStop},
                                         ReplayedEndingRow{1, ReplayEnding::FocusLost}),
                         ReplayedEndingRowName);

} // namespace
} // namespace Veze::Test
