// The play statistics records: what happened in play (GameStats), the outcomes of one level over
// all plays (LevelStats) and the wins and losses of one challenge (TrophyStats).
#pragma once

#include "game/data/StyleShot.h"

namespace Veze
{

class DataSync;

class GameStats
{
public:
    GameStats() { Reset(); }

    void Reset();
    // Reading begins with Reset; counters beyond the known style shots are read and dropped.
    void SyncState(DataSync& sync);

    void CheckBestShot(int score);
    void Add(GameStats& other);

    int GetTotalFreeBalls() const;
    int GetTotalStyleShots() const;
    int GetTotalStylePoints() const;

    int mNumShots;
    int mBestShot;
    int mBestFever;
    int mNumFreeBalls;
    // Free balls won by one shot reaching 25,000, 75,000 and 125,000 points.
    int mScoreFreeBalls[3];
    int mStyleShotCount[NUM_STYLESHOTS];
};

class LevelStats
{
public:
    LevelStats() { Clear(); }

    void Clear();
    void SyncState(DataSync& sync);
    void Add(const LevelStats& other);

    int mWins;
    int mLosses;
    int mWinScore;
    int mLossScore;
    // Entry k: balls left when a goal hit left k goal pegs.
    int mBallsLeftAtGoals[4];
    int mGoalPegsLeft;
    int mBestScore;
    int mBestCharacter;
};

class TrophyStats
{
public:
    void SyncState(DataSync& sync);

    int mWins = 0;
    int mLosses = 0;
};

} // namespace Veze
