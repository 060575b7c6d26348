// The results' values and their counting: after a won adventure level the shot, fever and style
// points count into the level score and the adventure total, then the try bonus and, after the
// adventure's last level, the efficiency bonus, with pauses between the phases, a counter sound
// that rises in pitch and a chime when the adventure is complete. Elsewhere the values show at
// once.
#include "game/dialogs/EndLevelDialog.h"

#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/SoundMgr.h"
#include "game/kit/VezeApp.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

namespace Veze
{

namespace
{

// Points added per update for each part except the efficiency bonus, which uses the larger step
// below. It is a step for GetScoreInc, not a plain addition.
constexpr int kPointStep = 1500;
constexpr int kEfficiencyStep = 100000;
// Both pauses count updates of UpdateStats, not milliseconds.
constexpr int kLevelScorePause = 50;
constexpr int kBonusPause = 100;
constexpr int kChimeTick = 50;
constexpr int kMasterStageIdleTicks = 30;
constexpr int kDuelCountTicks = 200;
constexpr int kPitchPeriod = 10;

} // namespace

// Splits the level's result into parts that add up again. The shown total starts low by what is
// still to be counted: with an adventure score of 500000, a level score of 120000, a try bonus of
// 10000 and no efficiency bonus it starts at 370000, and counting the parts brings it back to
// 500000.
void EndLevelDialog::ComputeStats()
{
    mChimeTicks = 0;
    mAceScore = 0;
    if (StageInfo* stage = mManagers.Stages().GetStageInfo(mStage))
        if (LevelInfo* level = stage->GetLevelInfo(mLevel))
            mAceScore = level->mAceScore;

    mShownTotalScore = mShownLevelScore = mShownShotPoints = mShownFeverPoints = mShownStylePoints = 0;
    mShownTryBonus = mShownEfficiencyBonus = 0;
    PlayerInfo* player = mPosition.mCurPlayer;
    const int adventure = player != nullptr ? player->GetmAdventureScore() : 0;
    // Both stay 0 unless the adventure was just won. The shown total below subtracts the bonus in
    // either case.
    mEfficiencyBonus = 0;
    mRetries = 0;
    if (mJustBeatAdventure && player != nullptr)
    {
        mEfficiencyBonus = player->GetAdventureEfficiencyBonus();
        mRetries = player->GetmAdventureNumRetries();
    }

    const LogicMgr* logic = mBoard->mLogicMgr;
    mLevelScore = logic->mScore[0] - logic->mScoreAtLevelStart[0];
    mTryBonus = logic->GetAdventureLevelReplayBonus();
    mTotalScore = adventure;
    // The board has already added this level's points and bonuses to the adventure score.
    mShownTotalScore = adventure - mLevelScore - mTryBonus - mEfficiencyBonus;

    const GameStats& stats = logic->mStats[0];
    mFeverPoints = stats.mBestFever;
    mShots = stats.mNumShots;
    mFreeBalls = stats.GetTotalFreeBalls();
    mStylePoints = stats.GetTotalStylePoints();
    // Shot points are the remainder, so the three level parts sum to mLevelScore exactly.
    // UpdateStats relies on this to notice when the level score is complete.
    mShotPoints = mLevelScore - mFeverPoints - mStylePoints;
    const int pegs = static_cast<int>(logic->mPegs.size());
    // Integer division rounds down: 37 of 120 pegs gives 30. A level without pegs gives 0 instead
    // of dividing by zero.
    mPercentCleared = pegs > 0 ? logic->mPegsGone * 100 / pegs : 0;

    const int gameMode = mBoard->mGameMode;
    const bool counts =
        logic->BeatLevel() && (gameMode == GAMEMODE_ADVENTURE || gameMode == GAMEMODE_ADVENTURE_VOVOZE);
    // With the shown values equal to their targets, UpdateStats finds nothing to count for them.
    if (!counts)
    {
        mShownTotalScore = mTotalScore;
        mShownLevelScore = mLevelScore;
        mShownTryBonus = mTryBonus;
        mShownFeverPoints = mFeverPoints;
        mShownShotPoints = mShotPoints;
        mShownStylePoints = mStylePoints;
    }
}

// Advances the tally by one step of one part per update. The chime is handled before the pause
// check, so it keeps running while the counting waits.
void EndLevelDialog::UpdateStats()
{
    if (mShowMasterStage && mUpdateCount < kMasterStageIdleTicks)
        return;
    if (mAdventureCompleteTicks != 0)
        ++mAdventureCompleteTicks;
    if (mJustBeatAdventure && mChimeTicks > 0 && mChimeTicks < kChimeTick)
    {
        // mChimeTicks is 0 before the bonuses are done, runs from 1 to 50 and then stays at 50, so
        // the sound plays once. This falls inside the 100-update pause that starts together with
        // it.
        if (++mChimeTicks == kChimeTick)
        {
            mApp.PlaySample(SOUND_TING);
            mAdventureCompleteTicks = 1;
        }
    }
    if (mShowTwoPlayer && mUpdateCount < kDuelCountTicks)
        mBoard->mSoundMgr->AddSound(SOUND_SCORECOUNTER, 10);
    if (mTallyPause > 0)
    {
        --mTallyPause;
        return;
    }

    struct Pair
    {
        int* mShown;
        int mTarget;
        int mStep;
        bool mLevelPart;
    };
    // The order of this table is the order of the phases: a part starts only when those before it
    // have reached their targets.
    const Pair pairs[] = {
        {&mShownShotPoints, mShotPoints, kPointStep, true},
        {&mShownFeverPoints, mFeverPoints, kPointStep, true},
        {&mShownStylePoints, mStylePoints, kPointStep, true},
        {&mShownTryBonus, mTryBonus, kPointStep, false},
        {&mShownEfficiencyBonus, mEfficiencyBonus, kEfficiencyStep, false},
    };
    const Pair* pair = nullptr;
    for (const Pair& p : pairs)
        if (*p.mShown != p.mTarget)
        {
            pair = &p;
            break;
        }
    if (pair == nullptr)
        return;

    // The increment must finally land exactly on the target, because the search above compares
    // with != and would otherwise never move on to the next part.
    const int inc = GetScoreInc(*pair->mShown, pair->mTarget, pair->mStep);
    *pair->mShown += inc;
    mShownTotalScore += inc;
    if (pair->mLevelPart)
    {
        mShownLevelScore += inc;
        if (mShownLevelScore == mLevelScore)
            mTallyPause = kLevelScorePause;
    }
    else if (mChimeTicks == 0 && mShownTryBonus == mTryBonus)
    {
        // Reached once, when the try bonus is complete. If that bonus is 0, the first step of the
        // efficiency bonus leads here instead. Setting mChimeTicks to 1 also keeps this branch
        // from running again.
        mChimeTicks = 1;
        mTallyPause = kBonusPause;
        mCounterPitch = 0;
    }
    // The pitch rises on every tenth update count, and only while something is counted, since the
    // pauses return earlier.
    if (mUpdateCount % kPitchPeriod == 0)
    {
        mCounterPitch += 1.0f;
        mBoard->mSoundMgr->AddSoundPitch(SOUND_SCORECOUNTER, mCounterPitch, 1);
    }
    if (InterfaceMgr* ui = mBoard->mInterfaceMgr)
    {
        ui->mAdventureScore = mShownTotalScore;
        ui->mMarqueesDirty = true;
    }
    mBoard->MarkDirty();
}

} // namespace Veze
