// The end of a level in the rules: whether it is won, the goal pegs left, the level statistics
// for the player's records and the end reward (ribbon or badge) with its "Click to Continue".
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/GameUtil.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/Board.h"
#include "game/rules/DudezaMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/RulesText.h"

namespace Veze
{

// Judges the end of a level and turns it into a state change, a reward effect and saved
// statistics. DoLevelDone enters the level-done state, lets the board do its own end work, then
// picks a reward through AddEndReward. RecordStats is a separate step that folds mLevelStats into
// the level's stored record. During a replay the reward still appears, but the board's end work,
// the prompt, the sounds and the recording are skipped. A duel is won by score alone and a tie is
// no win; otherwise the peg sets must be empty.
bool LogicMgr::BeatLevel() const
{
    if (mDuel)
        return mScore[0] > mScore[1];
    return mGoalPegs.empty() && (!mClearAllPegs || mOtherPegs.empty());
}

// With 3 goal pegs and 12 others left this gives 3, or 15 when every peg has to be cleared.
int LogicMgr::GetGoalPegsLeft() const
{
    return static_cast<int>(mGoalPegs.size()) + (mClearAllPegs ? static_cast<int>(mOtherPegs.size()) : 0);
}

// The fallback to other pegs does not look at mClearAllPegs, so a non-null result does not prove
// that the level is still open.
PhysObj* LogicMgr::GetRemainingGoalZid() const
{
    if (!mGoalPegs.empty())
        return mGoalPegs.begin()->get();
    if (!mOtherPegs.empty())
        return mOtherPegs.begin()->get();
    return nullptr;
}

// Counts kinds, not shots: counts of 3, 0 and 1 give 2.
int LogicMgr::GetUniqueStyleShots() const
{
    int count = 0;
    for (int n : mStyleShotCounts)
        count += n > 0 ? 1 : 0;
    return count;
}

int LogicMgr::GetAdventureLevelReplayBonus() const
{
    // Play counts of 0 and of 4 or more earn nothing.
    switch (mAdventurePlays)
    {
    case 1:
        return 100000;
    case 2:
        return 50000;
    case 3:
        return 25000;
    default:
        return 0;
    }
}

void LogicMgr::DoLevelDone()
{
    const std::string name = mBoard->GetLevelName();
    // A level without a name leaves before SetState, so the current state goes on.
    if (name.empty())
        return;
    LevelInfo* level = mBoard->mManagers.Stages().GetLevelInfoByName(name);
    // Settled before the board's end work runs, so the ribbon rests on the score as it stood on
    // entry. A duel or a level without a LevelInfo is never aced.
    const bool aced = !mDuel && level != nullptr && BeatLevel() && AcesLevel(mScore[0], level->mAceScore);
    SetState(LOGIC_LEVELDONE);
    // The board records the level's statistics (RecordStats) in its own order, after its saved
    // game has followed the level's end.
    if (!mReplayRunning)
        mBoard->DoLevelDone();
    const int endMode = mBoard->mEndLevelMode;
    const GameMode mode = mBoard->mGameMode;
    if ((endMode == 0 || endMode == 1) && mode != GAMEMODE_SCREENSAVER && mode != GAMEMODE_CHALLENGE)
    {
        if (aced && mLevelCleared)
            AddEndReward(ENDREWARD_ACED_CLEARED, false);
        else if (aced)
            AddEndReward(ENDREWARD_ACED, false);
        else if (mLevelCleared)
            AddEndReward(ENDREWARD_CLEARED, false);
    }
    else if (endMode == 6)
    {
        // The badge depends on the end mode alone, whatever the game mode.
        AddEndReward(ENDREWARD_CHALLENGE, false);
    }
}

// An immediate reward drops the 130-tick delay and uses the short sound path. A type outside the
// switch returns null, yet the reward still counts as showing.
Effect* LogicMgr::AddEndReward(EEndRewardType type, bool immediate)
{
    EffectMgr& effects = *mBoard->mEffectMgr;
    const int delay = immediate ? 0 : 130;
    Effect* effect = nullptr;
    switch (type)
    {
    case ENDREWARD_CHALLENGE:
        effect = effects.AddMasterBadge(325, 275, delay);
        break;
    case ENDREWARD_ACED:
        effect = effects.AddRibbon(325, 320, 1, delay);
        break;
    case ENDREWARD_CLEARED:
        // The immediate ribbon has its own place, so it does not cover the one already standing at
        // 325, 320.
        effect = immediate ? effects.AddRibbon(465, 280, 0, 0) : effects.AddRibbon(325, 320, 0, delay);
        break;
    case ENDREWARD_ACED_CLEARED:
        effect = effects.AddRibbon(325, 320, 2, delay);
        break;
    }
    mEndRewardShowing = true;
    if (!mReplayRunning)
    {
        // The cleared ribbon that joins an aced one keeps the pair's prompt: one prompt, which
        // the tap takes away.
        const bool prompted = immediate && mBoard->mFloatingTextMgr->GetTextById(mTurnTextId) != nullptr;
        if (!prompted)
        {
            // The prompt moves up as the display gets taller: a height of 480 puts it at 470, a
            // height of 960 at 455.
            FloatingText* t = AddStandardText(LocText(GetAppServices(), 512, "Tap to Continue"), 325,
                                              14400.0f / static_cast<float>(gPhysicalDisplayHeight) + 440.0f, 8);
            t->mLayer = 2;
            t->mFadeInTicks = 30;
            t->mUpdateCnt = -300;
            t->mDuration = 0;
            t->mVelX = 0;
            t->mVelY = 0;
            mTurnTextId = t->mId;
        }
        SoundMgr& sounds = *mBoard->mSoundMgr;
        if (!immediate)
        {
            // The ting shares the effect's delay of 130, and the applause follows 30 ticks later.
            sounds.AddSoundDelay(SOUND_TING, 130, 1);
            sounds.AddSoundDelay(SOUND_APPLAUSE, 160, 1);
        }
        else
        {
            sounds.AddSound(SOUND_TING, -20);
            sounds.AddSound(SOUND_APPLAUSE, 1);
        }
    }
    return effect;
}

// Must run once per finished level: a second call would add the same mLevelStats to the record
// again and count another game.
void LogicMgr::RecordStats()
{
    if (mReplayRunning)
        return;
    const GameMode mode = mBoard->mGameMode;
    const bool adventure = mode == GAMEMODE_ADVENTURE || mode == GAMEMODE_ADVENTURE_VOVOZE;
    if (!adventure && mode != GAMEMODE_QUICKPLAY)
    {
        DudezaMgr::BoardEndLogStats(mBoard, 1);
        return;
    }
    const std::string name = mBoard->GetLevelName();
    if (name.empty())
        return;
    StatsMgr& stats = mBoard->mManagers.Stats();
    PlayerInfo* player = mBoard->mPosition.mCurPlayer;
    // Until the first adventure win, adventure games go to the separate stage records and stage
    // counters.
    const bool firstAdventure = adventure && player != nullptr && player->GetmAdventureWinCount() == 0;
    LevelStats& record = firstAdventure ? stats.GetStageStatsForLevel(name) : stats.GetStatsForLevel(name);

    // With first stage 0, last stage 10 and highest stage 5, a quick play game is counted here but
    // an adventure game is not.
    if (player != nullptr && player->GetmMaxStage() > player->mFirstStage &&
        !(adventure && player->GetmMaxStage() < player->mLastStage))
        stats.IncCharacterCount(player->mSelCharacters[0]);

    const int character = mPowerType[0];
    int result = 2;
    if (ClearedLevel(false))
    {
        ++mLevelStats.mWins;
        // Win and loss totals are kept in whole thousands, so 123456 adds 123; the best score
        // keeps its full value.
        mLevelStats.mWinScore += mScore[0] / 1000;
        mLevelStats.mBestScore = mScore[0];
        mLevelStats.mBestCharacter = character;
        if (firstAdventure)
            stats.IncStageCharacterWinCount(character);
        else
            stats.IncCharacterWinCount(character);
        result = 1;
    }
    else
    {
        if (firstAdventure)
            stats.IncStageCharacterLossCount(character);
        else
            stats.IncCharacterLossCount(character);
        ++mLevelStats.mLosses;
        mLevelStats.mLossScore += mScore[0] / 1000;
        // Zeroed before the record takes the statistics, so a lost game brings no balls-left
        // figures with it.
        for (int& balls : mLevelStats.mBallsLeftAtGoals)
            balls = 0;
        mLevelStats.mGoalPegsLeft = GetGoalPegsLeft();
    }
    record.Add(mLevelStats);
    DudezaMgr::BoardEndLogStats(mBoard, result);
    ++stats.mNumGames;
    // Saved last, so that the stored data includes this game and the raised game count.
    stats.Save(nullptr);
}

} // namespace Veze
