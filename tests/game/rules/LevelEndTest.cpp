// The end of a level on the board: the end-level mode per game mode, the challenge's verdict and
// lives, the duel tallies, the high scores, the cleared and aced levels, the statistics totals
// and the adventure's next level.
#include "tests/game/rules/LevelFixture.h"

#include "framework/widgets/DialogButton.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/kit/LayoutConstants.h"
#include "game/rules/InterfaceMgr.h"

namespace Veze::Test
{
namespace
{

// Checks what the board does when a level ends by setting the rules' state by hand and then
// calling the board's own end-of-level steps. Challenge gives board and application a made-up
// trophy, and SetWon decides won or lost through the goal pegs alone, so no ball has to be shot.
// Some tests call a single step, such as the dialog mode or the duel tallies; others start a
// catalogue level with Play and run the whole end through DoLevelDone. State written for a level
// goes in after Play, because Play resets the board. In the tables of cases, board, application
// and player carry over from one case to the next, so the order of cases and the clearing between
// them matter.
class LevelEndTest : public LevelFixture
{
protected:
    // A challenge of LEVELS levels at the board's challenge level INDEX, played in challenge mode.
    TrophyInfo& Challenge(int levels, int index)
    {
        mTrophy = new TrophyInfo();
        mTrophy->mId = 21;
        // The entries share one name because the number of levels is what counts here: with 3
        // levels, index 2 is the last.
        mTrophy->mLevels.assign(static_cast<size_t>(levels), "first");
        // The fixture's own pointer keeps the trophy alive for the whole test; TearDown takes it
        // off the board before that pointer goes.
        mBoard->mTrophy = mTrophy.get();
        mBoard->mChallengeLevel = index;
        // The mode is held by both the board and the application, and a challenge needs the two to
        // agree.
        mBoard->mGameMode = GAMEMODE_CHALLENGE;
        mApp.mGameMode = GAMEMODE_CHALLENGE;
        return *mTrophy.get();
    }

    // The goal pegs are all gone (WON) or one is left.
    void SetWon(bool won)
    {
        // Clearing first makes repeated calls independent: there are no goal pegs or exactly one,
        // whatever the call before left.
        Logic().mGoalPegs.clear();
        if (!won)
            Logic().mGoalPegs.insert(NewPeg(10, 10));
    }

    SmartPtr<TrophyInfo> mTrophy;
};

TEST_F(LevelEndTest, AdventureEndsWonOrLost)
{
    mBoard->mGameMode = GAMEMODE_ADVENTURE;
    // A won adventure level gives mode 0, a lost one mode 2.
    for (const auto& [won, mode] : {std::pair{true, 0}, std::pair{false, 2}})
    {
        SetWon(won);
        mBoard->CalcEndLevelDialog();
        EXPECT_EQ(mBoard->mEndLevelMode, mode);
    }
    // The goal peg of the lost case is still there, so quick play gives mode 1 even for a level
    // that was not won.
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    mBoard->CalcEndLevelDialog();
    EXPECT_EQ(mBoard->mEndLevelMode, 1);
}

TEST_F(LevelEndTest, AChallengeWithoutScoreResetGoesOnUntilItsLastLevelDecides)
{
    struct Case
    {
        int mIndex;
        bool mWon;
        int mTries;
        int mMode;
        int mTriesAfter;
        int mWins;
        int mLosses;
    };
    // Read as index, won, tries, then the expected mode, tries, wins and losses. Before the last
    // level the challenge goes on with mode 4 even when lost, and no try is spent. On the last
    // level, index 2, a win gives mode 6 and counts one win. A loss with 2 tries gives mode 3 and
    // leaves 1; a loss with 1 try leaves 0, gives mode 2 and only then counts as a loss.
    for (const Case& c :
         {Case{0, false, 2, 4, 2, 0, 0}, Case{1, true, 2, 4, 2, 0, 0}, Case{2, true, 2, 6, 2, 1, 0},
          Case{2, false, 2, 3, 1, 0, 0}, Case{2, false, 1, 2, 0, 0, 1}})
    {
        TrophyInfo& trophy = Challenge(3, c.mIndex);
        trophy.mScoreReset = false;
        // Every case uses trophy id 21, so without this the win of the third case would still be
        // counted in the fourth, which expects none.
        mApp.Stats().mTrophyStats.clear();
        mBoard->mChallengeTriesLeft = c.mTries;
        SetWon(c.mWon);
        mBoard->CalcEndLevelDialog();
        EXPECT_EQ(mBoard->mEndLevelMode, c.mMode) << c.mIndex << " " << c.mWon << " " << c.mTries;
        EXPECT_EQ(mBoard->mChallengeTriesLeft, c.mTriesAfter);
        const TrophyStats& stats = mApp.Stats().GetStatsForTrophy(21);
        EXPECT_EQ(stats.mWins, c.mWins);
        EXPECT_EQ(stats.mLosses, c.mLosses);
    }
    // With the score reset, a won level before the last goes on to the next.
    Challenge(3, 1);
    // The new trophy keeps the mScoreReset its constructor gives, where the cases above switched
    // it off; the same won level at index 1 gave mode 4 there.
    SetWon(true);
    mBoard->CalcEndLevelDialog();
    EXPECT_EQ(mBoard->mEndLevelMode, 5);
}

TEST_F(LevelEndTest, AScoreBoundIsBeatenOnlyStrictly)
{
    struct Case
    {
        int mReq;
        int mCeil;
        int mScore;
        bool mBeaten;
    };
    // A ceiling of 0 means no ceiling, or 500,001 could not beat the first bound. Reaching a bound
    // exactly fails on both sides: 500,000 is not above 500,000, and 9,000 is not below 9,000.
    for (const Case& c : {Case{500000, 0, 500000, false}, Case{500000, 0, 500001, true},
                          Case{0, 9000, 9000, false}, Case{0, 9000, 8999, true}})
    {
        TrophyInfo& trophy = Challenge(1, 0);
        trophy.mScoreReq = c.mReq;
        trophy.mScoreCeil = c.mCeil;
        // With the goal pegs gone, the score is left to decide the verdict.
        SetWon(true);
        Logic().mScore[0] = c.mScore;
        EXPECT_EQ(mBoard->IsCurTrophyBeaten(true), c.mBeaten) << c.mReq << " " << c.mCeil << " " << c.mScore;
    }
}

TEST_F(LevelEndTest, StyleShotConditionsMustAllBeMet)
{
    TrophyInfo& trophy = Challenge(1, 0);
    SetWon(true);
    trophy.mStyleShotCounts[STYLESHOT_LONGSHOT] = 2;
    // The rules' count is the one that is judged: the trophy's stays at 2 through both checks, and
    // the answer turns only when the rules' count falls from 1 to 0.
    Logic().mStyleShotsRequired[STYLESHOT_LONGSHOT] = 1;
    EXPECT_FALSE(mBoard->VerifyStyleShotsCompleted());
    Logic().mStyleShotsRequired[STYLESHOT_LONGSHOT] = 0;
    EXPECT_TRUE(mBoard->VerifyStyleShotsCompleted());
    // Unlike the score bound, this one is met by reaching it: 99 fails here and exactly 100 passes
    // below.
    trophy.mStyleScoreReq = 100;
    Logic().mLevelStyleScore = 99;
    EXPECT_FALSE(mBoard->IsCurTrophyBeaten(true));
    trophy.mNoForceWin = true;
    Logic().mLevelStyleScore = 100;
    SetWon(false);
    EXPECT_TRUE(mBoard->IsCurTrophyBeaten(true))
        << "a challenge without forced win is judged by its conditions";
}

TEST_F(LevelEndTest, ADuelTieCountsNoWinAndTheStreakGrowsAfterATie)
{
    mApp.mTwoPlayerWinner = 0;
    mApp.mTwoPlayerWinStreak = 3;
    struct Case
    {
        int mScore0;
        int mScore1;
        int mWins0;
        int mWins1;
        int mWinner;
        int mStreak;
    };
    // The cases build on each other. The streak counts equal results in a row, ties included: the
    // first tie ends player 0's streak of 3 and starts at 1, the second makes it 2, and each
    // change of winner starts at 1 again. A tie sets the winner to -1.
    for (const Case& c : {Case{500, 500, 0, 0, -1, 1}, Case{700, 700, 0, 0, -1, 2},
                          Case{100, 900, 0, 1, 1, 1}, Case{900, 100, 1, 1, 0, 1}})
    {
        Logic().mScore[0] = c.mScore0;
        Logic().mScore[1] = c.mScore1;
        mBoard->UpdateTwoPlayerStats();
        EXPECT_EQ(mApp.mTwoPlayerWins[0], c.mWins0);
        EXPECT_EQ(mApp.mTwoPlayerWins[1], c.mWins1);
        EXPECT_EQ(mApp.mTwoPlayerWinner, c.mWinner);
        EXPECT_EQ(mApp.mTwoPlayerWinStreak, c.mStreak) << c.mScore0 << " " << c.mScore1;
    }
    // The sum of player 0's four scores: 500 + 700 + 100 + 900.
    EXPECT_EQ(mApp.mTwoPlayerPoints[0], 2200);
    // Only player 1's sum is put at the ceiling, yet both start over. The last case's scores, 900
    // and 100, are still in the rules and become the new sums.
    mApp.mTwoPlayerPoints[1] = 1000000000;
    mBoard->UpdateTwoPlayerStats();
    EXPECT_EQ(mApp.mTwoPlayerPoints[0], 900) << "both sums start again at the ceiling";
    EXPECT_EQ(mApp.mTwoPlayerPoints[1], 100);
}

TEST_F(LevelEndTest, OnlyHumanPlayersWithPointsEnterTheHighScores)
{
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("hills", LevelBytes({NewPeg(100, 100)}))));
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    Logic().mPlayerName[0] = "Tess";
    Logic().mPlayerName[1] = "Robot";
    Logic().mComputer[1] = true;
    Logic().mScore[0] = 9000000;
    // The computer's score is the higher one, so it would stand at the top if it were entered.
    Logic().mScore[1] = 9500000;
    mBoard->SubmitHighScore();
    const HighScoreList& list = *mApp.HighScores().GetScores("hills", true, -1);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().mName, "Tess");
    for (const HighScoreEntry& entry : list)
        EXPECT_NE(entry.mName, "Robot");

    // Both players are human now, so only the missing points can keep them out.
    Logic().mComputer[1] = false;
    Logic().mScore[0] = 0;
    Logic().mScore[1] = 0;
    // Copied as a number, since list is a reference and could grow with the next submit.
    const size_t before = list.size();
    mBoard->SubmitHighScore();
    EXPECT_EQ(mApp.HighScores().GetScores("hills", true, -1)->size(), before) << "no score, no entry";

    // The typed flipper power keeps the level out of the table.
    Logic().mCheatPowerType[0] = POWERUP_FLIPPERS;
    // Higher than the 9,000,000 at the top, so an entry would show at the front. The name there is
    // Tess either way; the score is what tells.
    Logic().mScore[0] = 9900000;
    mBoard->SubmitHighScore();
    EXPECT_EQ(mApp.HighScores().GetScores("hills", true, -1)->front().mName, "Tess");
    EXPECT_NE(mApp.HighScores().GetScores("hills", true, -1)->front().mScore, 9900000);
}

// A level with no list yet, started through the board's reset: the score pod's look at the
// level's table makes the list with the built-in defaults (300,000 down to 210,000), though the
// catalogue gives the level an ace score, and shows its top. An adventure score then enters it
// as a quick-play one does.
TEST_F(LevelEndTest, AnAdventureScoreEntersTheLevelsHighScores)
{
    AddCatalogueLevel(2);
    mApp.Stages().mLevelMap["first"]->mAceScore = 250000;
    mPlayer.mName = "Tess";
    // The list must not exist before Play, or the defaults found later would not prove that the
    // start of the level made them.
    ASSERT_EQ(mApp.HighScores().GetScoreMap().count("first"), 0u);
    Play(GAMEMODE_ADVENTURE);
    EXPECT_EQ(mBoard->mInterfaceMgr->mHighScore, 300000);
    std::vector<int> made;
    for (const HighScoreEntry& e : mApp.HighScores().GetScoreMap()["first"])
        made.push_back(e.mScore);
    EXPECT_EQ(made, (std::vector<int>{300000, 290000, 280000, 270000, 260000, 250000, 240000, 230000, 220000,
                                      210000}));
    // Falls between the defaults 250,000 and 240,000, so the entry belongs in the middle of the
    // list and has to be searched for rather than read from the front.
    Logic().mScore[0] = 243310;
    SetWon(true);
    mBoard->DoLevelDone();
    // A second manager reads the file, so the check sees what was stored and not what the
    // application holds in memory.
    HighScoreMgr stored;
    ASSERT_TRUE(stored.Load()) << "the high-score file was written";
    const HighScoreList* list = stored.GetScores("first", false, -1);
    EXPECT_TRUE(std::any_of(list->begin(), list->end(),
                            [](const HighScoreEntry& e) { return e.mName == "Tess" && e.mScore == 243310; }));
}

TEST_F(LevelEndTest, AFullClearJoinsTheClearedSetOutsideChallenges)
{
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("meadow", LevelBytes({NewPeg(100, 100)}))));
    // The challenge has to come first: the player's set is kept between the cases, and a name
    // added by quick play would still be in it.
    for (const auto& [mode, joins] :
         {std::pair{GAMEMODE_CHALLENGE, false}, std::pair{GAMEMODE_QUICKPLAY, true}})
    {
        mBoard->mGameMode = mode;
        Logic().mLevelCleared = true;
        mBoard->CheckClearAccomplishment();
        EXPECT_EQ(mPlayer.GetmClearedLevelSet().count("meadow") != 0, joins) << mode;
    }
}

TEST_F(LevelEndTest, AResetLevelAddsItsStatisticsOnce)
{
    AddCatalogueLevel(2);
    Play(GAMEMODE_QUICKPLAY);
    Logic().mStats[0].mNumShots = 3;
    // Read after Play, which itself goes through the reset.
    const int before = mPlayer.mTotalStats.mNumShots;
    mBoard->Reset();
    EXPECT_EQ(mPlayer.mTotalStats.mNumShots, before + 3);
    // Both this call and the next reset find a level with 0 shots; had the first reset left the 3
    // in place, they would be added again.
    mBoard->SubmitTotalStats();
    mBoard->Reset();
    EXPECT_EQ(mPlayer.mTotalStats.mNumShots, before + 3) << "the restarted level has no shots yet";
}

TEST_F(LevelEndTest, AWonAdventureLevelMovesTheAdventureOnAndKeepsTheScore)
{
    AddCatalogueLevel(2);
    // A stage of five levels: the next level is in the same stage.
    for (int i = 0; i < 4; ++i)
        mApp.Stages().mStages[0]->mLevels.push_back(SmartPtr<LevelInfo>(new LevelInfo()));
    mPlayer.mMaxStage[0] = 0;
    mPlayer.mMaxLevel[0] = 0;
    mPlayer.SetmAdventureScore(1000);
    Play(GAMEMODE_ADVENTURE);
    // Set after Play, whose reset begins the level anew.
    Logic().mScore[0] = 5000;
    Logic().mAdventurePlays = 1;
    SetWon(true);
    mBoard->DoLevelDone();
    EXPECT_EQ(mBoard->mEndLevelMode, 0);
    EXPECT_TRUE(mBoard->mAdventureAdvanced);
    EXPECT_EQ(mApp.mCurLevel, 1);
    EXPECT_EQ(mPlayer.GetmMaxLevel(), 1);
    // The level's score and a further 100,000 are added to the stored 1,000, which makes 106,000.
    EXPECT_EQ(mPlayer.GetmAdventureScore(), 1000 + 5000 + 100000);
    EXPECT_FALSE(mPlayer.mDirty) << "the player record is saved";

    SetWon(false);
    // Cleared by hand, so that a true after the lost level could only come from this second end.
    mBoard->mAdventureAdvanced = false;
    mBoard->DoLevelDone();
    EXPECT_EQ(mBoard->mEndLevelMode, 2);
    EXPECT_FALSE(mBoard->mAdventureAdvanced);
    EXPECT_EQ(mApp.mCurLevel, 1);
}

// The board's results: filled when the level ends, put over the board later, and slid away when
// their button plays the level again.
TEST_F(LevelEndTest, TheResultsShowOverTheBoardAndGoWithTheNextPlay)
{
    AddCatalogueLevel(2);
    Play(GAMEMODE_QUICKPLAY);
    SetWon(true);
    mBoard->DoLevelDone();
    auto& dialog = static_cast<EndLevelDialog&>(*mBoard->mEndLevelDialog);
    EXPECT_EQ(dialog.mMode, END_MODE_RESULTS);
    EXPECT_EQ(dialog.mWidgetManager, nullptr) << "not on the screen before the score has counted up";
    EXPECT_TRUE(dialog.IsScrolling()) << "ready to slide in";

    // Called directly, in place of waiting for the score to count up.
    mBoard->ShowEndLevelDialog();
    EXPECT_TRUE(mBoard->mEndLevelDialogShown);
    EXPECT_EQ(dialog.mWidgetManager, mManager.get());
    EXPECT_TRUE(mBoard->IsEndLevelDialogShowing());
    EXPECT_EQ(dialog.mX, mBoard->mX + BOARD_END_LEVEL_DIALOG_X);
    EXPECT_EQ(dialog.NoButton()->mLabel, L"Replay Level");

    // Taken just before the press, so the difference of one is the replay's own.
    const int attempts = mBoard->mLevelAttempts;
    dialog.ButtonDepress(EndLevelDialog::kNoId);
    EXPECT_EQ(mBoard->mLevelAttempts, attempts + 1) << "the level starts again";
    EXPECT_FALSE(mBoard->mEndLevelDialogShown);
    EXPECT_TRUE(dialog.mScrollingOff) << "the results slide away";
}

TEST_F(LevelEndTest, WithoutAPlayerTheEndSkipsThePlayersRecords)
{
    // Taken away before Play, so the start of the level runs without a player as well as its end.
    mApp.mCurPlayer = nullptr;
    AddCatalogueLevel(2);
    Play(GAMEMODE_SCREENSAVER);
    // A full clear and shots fired are what the end would otherwise add to the player's cleared
    // set and totals, so both paths meet the missing player.
    Logic().mLevelCleared = true;
    Logic().mStats[0].mNumShots = 2;
    SetWon(true);
    mBoard->DoLevelDone();
    EXPECT_EQ(mBoard->mEndLevelMode, 1);
}

} // namespace
} // namespace Veze::Test
