// The end of a level on the board: what the ending means for the mode (the end-level mode of the
// results), the challenge's verdict, lives and tally, the high scores, the player's cleared and
// aced levels, the duel tallies, the statistics totals and the adventure's next level; and the
// results dialog that shows it all over the board.
#include "game/data/GameManagers.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/LevelProgress.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <numeric>

namespace Veze
{

namespace
{

// Summed duel scores start again from 0 once either reaches this.
constexpr int kDuelPointsCeiling = 1000000000;

// Both adventure modes count as one for the end mode, the statistics and the advance to the next
// level.
bool IsAdventureMode(GameMode mode)
{
    return mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE;
}

// Adds up the shots asked for over every kind. SubmitChallengeBest takes a sum above 0 to mean
// that the trophy asks for particular shots.
int RequiredStyleShotSum(const TrophyInfo& trophy)
{
    return std::accumulate(std::begin(trophy.mStyleShotCounts), std::end(trophy.mStyleShotCounts), 0);
}

} // namespace

// Can be null, so each caller here tests the result before using it.
PlayerInfo* Board::CurPlayer() const
{
    return mPosition.mCurPlayer;
}

// Without a trophy the count is 0, which makes a last index worked out from it -1.
int Board::ChallengeLevelCount() const
{
    return mTrophy != nullptr ? static_cast<int>(mTrophy->mLevels.size()) : 0;
}

// Runs the whole level end once per attempt. The steps share mEndLevelMode: ChooseEndLevelMode
// sets it, and the verdict, the trophy award and the dialog read it afterwards, so it has to be
// chosen before them.
void Board::DoLevelDone()
{
    LogicMgr& logic = *mLogicMgr;
    if (logic.mDuel)
        UpdateTwoPlayerStats();
    // The saved game follows the ended attempt before anything of the level is counted: the files
    // are written in the order asked for, so a kill between two of them leaves either the attempt
    // still in play with nothing counted, or its results (or no game) with what is counted, never
    // the level both counted and offered again.
    ChooseEndLevelMode();
    SettleSavedGame(true);
    logic.RecordStats();
    RecordChallengeVerdict();
    SubmitHighScore();
    CheckClearAccomplishment();
    if (mGameMode == GAMEMODE_CHALLENGE)
        CheckTrophyAccomplishments();
    CheckAcedAccomplishment();
    PlayerInfo* player = CurPlayer();
    if (player != nullptr)
    {
        // The totals and the adventure advance change the player before SaveIfDirty, so one save
        // takes them in together with the cleared and aced levels noted above.
        SubmitTotalStats();
        if (IsAdventureMode(mGameMode) && logic.BeatLevel())
            AdvanceAdventure(*player);
        player->SaveIfDirty();
    }
    // The dialog comes after SubmitHighScore, so the score list it fetches can already hold this
    // attempt's result. Its tip is read only once Init has run.
    InitEndLevelDialog(mEndLevelMode, true);
    mTipPending = !mEndLevelDialog->mTip.empty();
}

// A won adventure level: its score and the replay bonus join the adventure's score, the
// adventure moves on a level, and a finished adventure enters the adventure high scores.
void Board::AdvanceAdventure(PlayerInfo& player)
{
    // Only side 0's score counts towards the adventure. With 500000 so far, a level score of 80000
    // and a replay bonus of 20000, the player goes on with 600000.
    const LogicMgr& logic = *mLogicMgr;
    player.SetmAdventureScore(player.GetmAdventureScore() + logic.mScore[0]);
    player.SetmAdventureScore(player.GetmAdventureScore() + logic.GetAdventureLevelReplayBonus());
    mProgress.IncLevel(1);
    mAdventureAdvanced = true;
    // Asked after IncLevel, so the answer takes the step just made into account. The efficiency
    // bonus is added before either submission, so both high scores include it.
    if (player.JustBeatAdventure())
    {
        player.SetmAdventureScore(player.GetmAdventureScore() + player.GetAdventureEfficiencyBonus());
        mManagers.HighScores().Submit(HighScoreMgr::ADVENTURE_KEY, player.mName, player.GetmAdventureScore(),
                                      true, true, -1);
        player.SubmitAdventureHighScore(player.GetmAdventureScore());
    }
    player.mDirty = true;
}

// Chooses the mode and records the verdict without the scores, saves and dialog of DoLevelDone. It
// is not a plain query: a lost challenge level uses up a try on every call.
void Board::CalcEndLevelDialog()
{
    ChooseEndLevelMode();
    RecordChallengeVerdict();
}

// Turns the attempt into the number kept in mEndLevelMode. In a challenge this can also lower
// mChallengeTriesLeft, so call it once per attempt.
void Board::ChooseEndLevelMode()
{
    LogicMgr& logic = *mLogicMgr;
    bool won = logic.BeatLevel();
    // The trophy's own conditions can turn a beaten level into a loss. The other way round, a
    // level that was not beaten can still count as won, but only for a trophy with mNoForceWin.
    if (mTrophy != nullptr && (won || mTrophy->mNoForceWin))
        won = IsCurTrophyBeaten(true);
    // Modes that are neither adventure nor a challenge with a trophy keep 1, whether won or lost.
    int mode = 1;
    if (IsAdventureMode(mGameMode))
    {
        mode = won ? 0 : 2;
    }
    else if (mGameMode == GAMEMODE_CHALLENGE && mTrophy != nullptr)
    {
        // In a three-level challenge lastLevel is 2. Without mScoreReset, levels 0 and 1 give mode
        // 4 even when lost and use no try. Otherwise a win gives 5 before the last level and 6 on
        // it. A loss takes a try first: from 2 tries, 1 is left and the mode is 3; from 1 try,
        // none is left and the mode is 2.
        const int lastLevel = ChallengeLevelCount() - 1;
        if (!mTrophy->mScoreReset && mChallengeLevel < lastLevel)
            mode = 4;
        else if (won)
            mode = mChallengeLevel < lastLevel ? 5 : 6;
        else
            mode = --mChallengeTriesLeft > 0 ? 3 : 2;
    }
    mEndLevelMode = mode;
}

// Reads mEndLevelMode, so ChooseEndLevelMode must have run for this attempt. End modes other than
// the two tested here leave the trophy's tally alone.
void Board::RecordChallengeVerdict()
{
    if (mGameMode != GAMEMODE_CHALLENGE || mTrophy == nullptr)
        return;
    if (mEndLevelMode == END_MODE_TRY_AGAIN)
        RecordTrophyResult(false);
    else if (mEndLevelMode == END_MODE_CHALLENGE_WON)
        RecordTrophyResult(true);
}

// With atLevelEnd set, mNoForceWin alone stands in for beating the level. While the level still
// runs, it does so only if mNoEndOnWin is off. The style conditions have to hold in either case.
bool Board::IsCurTrophyBeaten(bool atLevelEnd)
{
    if (mTrophy == nullptr)
        return false;
    const TrophyInfo& trophy = *mTrophy;
    const LogicMgr& logic = *mLogicMgr;
    bool beaten = logic.BeatLevel();
    if (!beaten)
        beaten = trophy.mNoForceWin && (atLevelEnd || !trophy.mNoEndOnWin);
    // The score limits apply on the last level only, and both are strict. With mScoreReq at
    // 100000, a score of 100000 fails and 100001 passes; with mScoreCeil at 100000, 99999 is the
    // highest that passes. A limit of 0 or less is not checked.
    if (mChallengeLevel >= ChallengeLevelCount() - 1)
    {
        const int score = logic.mScore[0];
        if (trophy.mScoreCeil > 0)
            beaten = beaten && score < trophy.mScoreCeil;
        if (trophy.mScoreReq > 0)
            beaten = beaten && score > trophy.mScoreReq;
    }
    return beaten && VerifyStyleShotsCompleted();
}

// With no trophy there is nothing to fulfil, so the answer is true.
bool Board::VerifyStyleShotsCompleted()
{
    if (mTrophy == nullptr)
        return true;
    const LogicMgr& logic = *mLogicMgr;
    // The open counts are looked at only if the trophy asks for particular shots. One count still
    // above 0 is enough to fail.
    if (std::any_of(std::begin(mTrophy->mStyleShotCounts), std::end(mTrophy->mStyleShotCounts),
                    [](int n) { return n > 0; }))
    {
        for (int open : logic.mStyleShotsRequired)
            if (open > 0)
                return false;
    }
    // Unlike the score limits, these two are met by reaching the exact value.
    return logic.GetUniqueStyleShots() >= mTrophy->mUniqueStyleShotsReq &&
           logic.mLevelStyleScore >= mTrophy->mStyleScoreReq;
}

void Board::RecordTrophyResult(bool won)
{
    if (mGameMode != GAMEMODE_CHALLENGE || mTrophy == nullptr)
        return;
    // Taken by reference, so the increment lands in the statistics that Save then writes.
    TrophyStats& stats = mManagers.Stats().GetStatsForTrophy(mTrophy->mId);
    if (won)
        ++stats.mWins;
    else
        ++stats.mLosses;
    mManagers.Stats().Save(nullptr);
}

// Sends the result either to the level's high score table or, for a challenge, to the player's own
// best for that trophy. Duels, the screensaver and games with a cheat power submit nothing.
void Board::SubmitHighScore()
{
    LogicMgr& logic = *mLogicMgr;
    const TrophyInfo* trophy = mTrophy;
    if (logic.mDuel || mGameMode == GAMEMODE_SCREENSAVER || logic.mCheatPowerType[0] != 0)
        return;
    // A trophy that changes the terms of the level keeps its score out: one with mClearLevel, one
    // with an mNumOrange other than 0 or 25, or one of several levels without mScoreReset.
    if (trophy != nullptr && (trophy->mClearLevel || (trophy->mNumOrange != 25 && trophy->mNumOrange != 0) ||
                              (trophy->mLevels.size() > 1 && !trophy->mScoreReset)))
        return;
    const std::string name = GetLevelName();
    if (name.empty())
        return;
    // A challenge result stays out of the level's table. It needs a cleared level unless the
    // trophy has mNoForceWin.
    if (mGameMode == GAMEMODE_CHALLENGE)
    {
        if (trophy != nullptr && (trophy->mNoForceWin || logic.ClearedLevel(false)))
            SubmitChallengeBest(*trophy);
        return;
    }
    const int aceScore = GetLevelAceScore();
    // Once a submission returns true, the following one passes false for reload.
    bool reload = true;
    for (int p = 0; p < 2; ++p)
    {
        if (logic.mComputer[p])
            continue;
        if (mManagers.HighScores().Submit(name, logic.mPlayerName[p], logic.mScore[p], true, reload,
                                          aceScore))
            reload = false;
    }
}

// The player's best result of a challenge that sets at most one kind of condition.
void Board::SubmitChallengeBest(const TrophyInfo& trophy)
{
    PlayerInfo* player = CurPlayer();
    if (player == nullptr)
        return;
    const LogicMgr& logic = *mLogicMgr;
    // A score limit counts as a condition when it is not 0, but a unique shot requirement counts
    // from 0 up, so only a negative one means none.
    const bool scoreBound = trophy.mScoreReq != 0 || trophy.mScoreCeil != 0;
    const bool stylePoints = trophy.mStyleScoreReq > 0;
    const bool uniqueShots = trophy.mUniqueStyleShotsReq >= 0;
    const int requiredSum = RequiredStyleShotSum(trophy);
    const bool required = requiredSum > 0;
    // The bools add up as 0 or 1 each. With two or more conditions no single number ranks the
    // result, so nothing is stored.
    if (static_cast<int>(scoreBound) + stylePoints + uniqueShots + required > 1)
        return;
    // Without a condition the plain score is ranked and higher is better. Only a score ceiling
    // turns the ranking round.
    int value = logic.mScore[0];
    bool lowerIsBetter = false;
    if (scoreBound)
    {
        lowerIsBetter = trophy.mScoreCeil > 0;
    }
    else if (stylePoints)
    {
        value = logic.mLevelStyleScore;
    }
    else if (uniqueShots)
    {
        value = logic.GetUniqueStyleShots();
    }
    else if (required)
    {
        // What was asked for less what is still open gives the shots made: 5 required with 2 open
        // gives 3.
        value = requiredSum;
        for (int open : logic.mStyleShotsRequired)
            value -= open;
    }
    player->CheckTrophyTopScore(trophy.mId, value, lowerIsBetter);
}

void Board::SubmitTotalStats()
{
    // The flag lets an attempt's statistics into the totals once, even if this is called again.
    if (mTotalStatsSubmitted || mLogicMgr->mDuel || CurPlayer() == nullptr)
        return;
    const int mode = mPosition.mGameMode;
    if (!IsAdventureMode(static_cast<GameMode>(mode)) && mode != GAMEMODE_QUICKPLAY &&
        mode != GAMEMODE_CHALLENGE)
        return;
    // Checked before the flag is set, so a call before the first shot does not use up the one
    // submission.
    if (mLogicMgr->mStats[0].mNumShots < 1)
        return;
    mTotalStatsSubmitted = true;
    mPosition.mCurPlayer->AddTotalStats(mLogicMgr->mStats[0], static_cast<GameMode>(mode));
}

void Board::UpdateTwoPlayerStats()
{
    LogicMgr& logic = *mLogicMgr;
    GamePosition& position = mPosition;
    // A tie stays at -1 and is kept as a winner value of its own, so ties in a row also lengthen
    // the streak, while a tie after a win starts it again at 1.
    int winner = -1;
    if (logic.mScore[0] > logic.mScore[1])
        winner = 0;
    else if (logic.mScore[1] > logic.mScore[0])
        winner = 1;
    if (winner >= 0)
        ++position.mTwoPlayerWins[winner];
    if (winner != position.mTwoPlayerWinner)
    {
        position.mTwoPlayerWinner = winner;
        position.mTwoPlayerWinStreak = 1;
    }
    else
    {
        ++position.mTwoPlayerWinStreak;
    }
    for (int side = 0; side < 2; ++side)
        position.mTwoPlayerStats[side].Add(logic.mStats[side]);
    // Both sums are tested before the new scores are added, so a sum may pass the ceiling and stay
    // there until the next duel. Both go back to 0 together, so neither side keeps an old lead.
    if (position.mTwoPlayerPoints[0] >= kDuelPointsCeiling ||
        position.mTwoPlayerPoints[1] >= kDuelPointsCeiling)
        position.mTwoPlayerPoints[0] = position.mTwoPlayerPoints[1] = 0;
    for (int side = 0; side < 2; ++side)
        position.mTwoPlayerPoints[side] += logic.mScore[side];
}

void Board::CheckTrophyAccomplishments()
{
    PlayerInfo* player = CurPlayer();
    if (player == nullptr || mTrophy == nullptr || mGameMode == GAMEMODE_SCREENSAVER)
        return;
    // Mode 6 is a win on the challenge's last level, so earlier levels award nothing.
    if (VerifyStyleShotsCompleted() && mEndLevelMode == 6)
    {
        player->AwardTrophy(mTrophy->mId);
        mTrophy->mNewlyAwarded = true;
    }
}

// Goes by mLevelCleared, not by BeatLevel as the aced check does.
void Board::CheckClearAccomplishment()
{
    if (mLogicMgr->mDuel || mGameMode == GAMEMODE_SCREENSAVER || mGameMode == GAMEMODE_CHALLENGE ||
        !mLogicMgr->mLevelCleared)
        return;
    const std::string name = GetLevelName();
    PlayerInfo* player = CurPlayer();
    if (name.empty() || player == nullptr)
        return;
    // The insertion reports whether the name was new, so clearing a level again does not mark the
    // player for saving.
    if (player->GetmClearedLevelSet().insert(name).second)
        player->mDirty = true;
}

void Board::CheckAcedAccomplishment()
{
    const LogicMgr& logic = *mLogicMgr;
    const TrophyInfo* trophy = mTrophy;
    if (mGameMode == GAMEMODE_CHALLENGE || logic.mDuel || mGameMode == GAMEMODE_SCREENSAVER ||
        logic.mCheatPowerType[0] != 0)
        return;
    if (trophy != nullptr && (trophy->mClearLevel || (trophy->mNumOrange != 25 && trophy->mNumOrange != 0)))
        return;
    // Any trophy rules out an ace, as does a level that was not beaten.
    if (!logic.BeatLevel() || trophy != nullptr)
        return;
    const std::string name = GetLevelName();
    const LevelInfo* level = mManagers.Stages().GetLevelInfoByName(name);
    PlayerInfo* player = CurPlayer();
    if (level == nullptr || player == nullptr || !AcesLevel(logic.mScore[0], level->mAceScore))
        return;
    if (player->GetmAcedLevelSet().insert(name).second)
        player->mDirty = true;
}

void Board::InitEndLevelDialog(int mode, bool scroll)
{
    // Stays null outside quick play and GAMEMODE_NONE, and the dialog is then set up without a
    // score list.
    std::list<HighScoreEntry>* scores = nullptr;
    if (mGameMode == GAMEMODE_QUICKPLAY || mGameMode == GAMEMODE_NONE)
        scores = mManagers.HighScores().GetScores(GetLevelName(), true, -1);
    mEndLevelMode = mode;
    mEndLevelDialog->Init(static_cast<EndLevelMode>(mode), scores);
    ResizeEndLevelDialog();
    if (scroll)
        mEndLevelDialog->DoScroll(1);
}

void Board::ResizeEndLevelDialog()
{
    // The horizontal place follows the board's mX; the vertical one is fixed and the height is
    // that of the screen.
    mEndLevelDialog->Resize(mX + BOARD_END_LEVEL_DIALOG_X, BOARD_END_LEVEL_DIALOG_Y, BOARD_END_LEVEL_DIALOG_W,
                            SCREEN_HEIGHT);
}

void Board::ShowEndLevelDialog()
{
    PlayerInfo* player = CurPlayer();
    // The first duel results shown to a player switch the duel rules notice off. Only the dirty
    // flag is set here; writing it out is left to a later save.
    if (mLogicMgr->mDuel && player != nullptr && player->mNeedShowDuelRules)
    {
        player->mNeedShowDuelRules = false;
        player->mDirty = true;
    }
    mMusic.PlayMenuMusic();
    mEndLevelDialog->SetVisible(true);
    // The dialog joins the widget tree only if it is not in it yet, so showing it twice does not
    // add it twice.
    if (mEndLevelDialog->mWidgetManager == nullptr)
        AddToWidgetTree(mEndLevelDialog);
    // Only x is brought in line with the board again; y stays where the dialog has it.
    mEndLevelDialog->Move(mX + BOARD_END_LEVEL_DIALOG_X, mEndLevelDialog->mY);
    mEndLevelDialogShown = true;
}

// Asks the widget itself and not mEndLevelDialogShown, which TakeDownEndLevelDialog clears before
// the dialog has left the screen.
bool Board::IsEndLevelDialogShowing() const
{
    return mEndLevelDialog->mWidgetManager != nullptr && mEndLevelDialog->mVisible;
}

void Board::TakeDownEndLevelDialog()
{
    mEndLevelDialogShown = false;
    if (mEndLevelDialog->mWidgetManager == nullptr)
        return;
    // Scrolling off needs a visible dialog and a board that is itself in the widget tree.
    // Otherwise the dialog is taken out at once.
    if (mEndLevelDialog->mVisible && mWidgetManager != nullptr)
        mEndLevelDialog->DoScrollOff(false);
    else
        RemoveFromWidgetTree(mEndLevelDialog);
}

void Board::FinishHighScoreEntryDialog(const std::string& name)
{
    if (mEndLevelDialog != nullptr)
        mEndLevelDialog->FinishHighScoreEntryDialog(name);
}

} // namespace Veze
