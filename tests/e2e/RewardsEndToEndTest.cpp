// Where a level's end leads, played through the real program: the second edition's lost level
// retried on its board while a trophy waits for the next win, and the first edition's "Next
// Level" of the board's MENU at a stage's end leading where the results' NO leads.
#include "tests/e2e/WholeGame.h"

#include "framework/widgets/DialogButton.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerInfo.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/kit/Edition.h"
#include "game/kit/ZozuvaButton.h"
#include "game/rules/Board.h"
#include "game/screens/StoryScreen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace Veze::Test
{
namespace
{

class RewardsEndToEndTest : public WholeGameTest
{
protected:
    // The adventure level of the edition on a new board, ready for its first shot.
    Board* PlayAdventureLevel(int pack, int stage, int level)
    {
        return PlayLevel(pack == 1 ? GAMEMODE_ADVENTURE_VOVOZE : GAMEMODE_ADVENTURE, pack, stage, level);
    }

    // The level played from its last ball to its end, lost.
    bool LastBallLost(Board& board)
    {
        LogicMgr& logic = *board.mLogicMgr;
        logic.mBallsLeft[0] = 1;
        for (int shot = 0; shot < 12 && logic.mState != LOGIC_LEVELDONE; ++shot)
            if (!TakeShot(board))
                return false;
        return logic.mState == LOGIC_LEVELDONE && !logic.BeatLevel();
    }
};

// ---- the second edition: a trophy kept over the MENU's Next Level

class KeptTrophyTest : public RewardsEndToEndTest, public testing::WithParamInterface<bool>
{
};

TEST_P(KeptTrophyTest, ALostLevelIsRetriedAndTheTrophyWaitsForTheNextWin)
{
    const bool lost = GetParam();
    ASSERT_NE(FirstStart("Ann"), nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    PlayerInfo& ann = *app.mCurPlayer;
    app.SetLevelPack(1);
    ann.mMaxStage[1] = kFirstSecondEditionStage;
    ann.mMaxLevel[1] = 4;
    Board* board = PlayAdventureLevel(1, kFirstSecondEditionStage, 1);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(WinningShot(*board));
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    ASSERT_FALSE(ann.GetmNeedShowStory()) << "mid-stage: no story due";
    ASSERT_NE(results->NoButton()->mLabel, L"Grab Trophy!") << "no trophy offered yet";
    // A trophy won with this level, its award not taken: the MENU's Next Level goes on past it on
    // the same board.
    results->mTrophyPending = true;
    ASSERT_NO_FATAL_FAILURE(NextLevelFromTheMenu(*board));
    ASSERT_EQ(BoardReadyToAim(), board);
    ASSERT_EQ(app.mCurLevel, 2);
    const std::string level = board->mLevelName;
    const int retries = ann.GetmAdventureNumRetries();
    ASSERT_EQ(ann.GetmAdventureLevelReplay(), 1) << "the level's first play";

    if (!lost)
    {
        ASSERT_TRUE(WinningShot(*board));
        results = ResultsAtRest(*board);
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->NoButton()->mLabel, L"Grab Trophy!") << "the trophy waited for this win";
        return;
    }
    ASSERT_TRUE(LastBallLost(*board));
    results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->NoButton()->mLabel, L"Retry Level");
    mGame->TapWidget(*results->NoButton());
    mGame->Ticks(60);
    EXPECT_EQ(app.mProgressScreen, nullptr) << "no page in place of the retry";
    ASSERT_EQ(BoardReadyToAim(), board) << "the same board";
    EXPECT_EQ(board->mLevelName, level) << "the same level";
    EXPECT_EQ(app.mCurLevel, 2);
    EXPECT_EQ(ann.GetmAdventureLevelReplay(), 2);
    EXPECT_EQ(ann.GetmAdventureNumRetries(), retries + 1) << "the retry counted";
    EXPECT_TRUE(results->mTrophyPending) << "still waiting for the next win";
}

INSTANTIATE_TEST_SUITE_P(Rewards, KeptTrophyTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "LostLevelRetried" : "WonLevelGrabsTheTrophy"; });

// ---- the first edition: a stage finished, then NO or the MENU's Next Level

enum class StageEnd
{
    // A stage finished again in an adventure won before: its story.
    Replayed,
    // A stage finished for the first time: the trophy room.
    FirstCompletion,
    // The last stage finished again: the ending.
    LastStage,
};

struct StageEndRow
{
    StageEnd mEnd;
    bool mFromMenu;
};

void PrintTo(const StageEndRow& row, std::ostream* out)
{
    *out << static_cast<int>(row.mEnd) << (row.mFromMenu ? " from the menu" : " from NO");
}

class StageEndTest : public RewardsEndToEndTest, public testing::WithParamInterface<StageEndRow>
{
};

TEST_P(StageEndTest, TheMenusNextLevelLeadsWhereNoLeads)
{
    const StageEndRow& row = GetParam();
    ASSERT_NE(FirstStart("Ann"), nullptr) << "no headless display, or the way to the menu failed";
    DaraduvovApp& app = App();
    PlayerInfo& ann = *app.mCurPlayer;
    const int stage = row.mEnd == StageEnd::LastStage ? kFirstEditionStages - 1 : 2;
    if (row.mEnd == StageEnd::FirstCompletion)
    {
        ann.mMaxStage[0] = stage;
    }
    else
    {
        ann.mMaxStage[0] = kFirstEditionStages - 1;
        ann.mAdventureWinCount[0] = 1;
        // Every rank already told: the tap on the ribbon opens no page of its own.
        ann.mStoryRank = 3;
        ann.mAcedAwardShown = true;
    }
    ann.mMaxLevel[0] = 4;
    ann.mDirty = true;
    ann.SaveDetails();
    Board* board = PlayAdventureLevel(0, stage, 4);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(WinningShot(*board));
    EndLevelDialog* results = ResultsAtRest(*board);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(app.mCurStage, stage + 1);
    ASSERT_EQ(app.mCurLevel, 0);
    ASSERT_TRUE(ann.GetmNeedShowStory()) << "the stage's story is due";

    if (row.mFromMenu)
        ASSERT_NO_FATAL_FAILURE(NextLevelFromTheMenu(*board));
    else
        mGame->TapWidget(*results->NoButton());
    if (row.mEnd == StageEnd::FirstCompletion)
    {
        ASSERT_TRUE(PageAtRest(app.mTrophyRoom)) << "the trophy room";
        EXPECT_EQ(app.mStoryScreen, nullptr);
        return;
    }
    ASSERT_TRUE(PageAtRest(app.mStoryScreen)) << "the story";
    auto& story = static_cast<StoryScreen&>(*app.mStoryScreen);
    EXPECT_EQ(story.mStage, stage + 1);
    EXPECT_EQ(story.mEnding, row.mEnd == StageEnd::LastStage);
    EXPECT_FALSE(ann.GetmNeedShowStory()) << "told";
    EXPECT_NE(app.mBoard, board) << "the story has taken the board's place";
}

INSTANTIATE_TEST_SUITE_P(Rewards, StageEndTest,
                         testing::Values(StageEndRow{StageEnd::Replayed, true}, StageEndRow{StageEnd::Replayed, false},
                                         StageEndRow{StageEnd::FirstCompletion, true},
                                         StageEndRow{StageEnd::FirstCompletion, false},
                                         StageEndRow{StageEnd::LastStage, true},
                                         StageEndRow{StageEnd::LastStage, false}),
                         [](const testing::TestParamInfo<StageEndRow>& info)
                         {
                             const char* end = info.param.mEnd == StageEnd::Replayed          ? "Replayed"
                                               : info.param.mEnd == StageEnd::FirstCompletion ? "FirstCompletion"
                                                                                              : "LastStage";
                             return std::string(end) + (info.param.mFromMenu ? "FromTheMenu" : "FromNo");
                         });

} // namespace
} // namespace Veze::Test
