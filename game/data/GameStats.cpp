// The play statistics records and their stream records.
#include "game/data/GameStats.h"

#include "framework/data/DataSync.h"

#include <algorithm>

namespace Veze
{

namespace
{

// Counters read from files can be anything; sums wrap around as 32-bit values instead of
// overflowing.
int WrapAdd(int a, int b)
{
    // Unsigned arithmetic wraps by definition, where signed overflow would be undefined behaviour.
    // 2147483647 plus 1 comes out as -2147483648.
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

int WrapMul(int a, int b)
{
    return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
}

} // namespace

void GameStats::Reset()
{
    mNumShots = 0;
    mBestShot = 0;
    mBestFever = 0;
    mNumFreeBalls = 0;
    std::fill(std::begin(mScoreFreeBalls), std::end(mScoreFreeBalls), 0);
    std::fill(std::begin(mStyleShotCount), std::end(mStyleShotCount), 0);
}

void GameStats::SyncState(DataSync& sync)
{
    if (sync.GetReader() != nullptr)
        Reset();
    int version = 1;
    sync.SyncByte(version);
    sync.SyncLong(mNumShots);
    sync.SyncLong(mBestShot);
    sync.SyncLong(mBestFever);
    sync.SyncLong(mNumFreeBalls);
    for (int& count : mScoreFreeBalls)
        sync.SyncLong(count);

    // The number of counters is stored ahead of them, so records of another length can still be
    // read. A record with two counters fewer leaves the last two at the zero set by Reset; one
    // with two more has them read into a throwaway value.
    int count = NUM_STYLESHOTS;
    sync.SyncLong(count);
    for (int i = 0; i < count; i++)
    {
        if (i < NUM_STYLESHOTS)
        {
            sync.SyncLong(mStyleShotCount[i]);
            continue;
        }
        // The surplus value still has to be taken from the stream, or whatever is stored after
        // this record would be read from the wrong place.
        int dropped = 0;
        sync.SyncLong(dropped);
    }
}

void GameStats::CheckBestShot(int score)
{
    mBestShot = std::max(mBestShot, score);
}

// Counts add up, but the two bests are records, so the higher one stays: best shots of 40,000 and
// 65,000 give 65,000, not 105,000.
void GameStats::Add(GameStats& other)
{
    mNumShots = WrapAdd(mNumShots, other.mNumShots);
    mBestShot = std::max(mBestShot, other.mBestShot);
    mBestFever = std::max(mBestFever, other.mBestFever);
    mNumFreeBalls = WrapAdd(mNumFreeBalls, other.mNumFreeBalls);
    for (int i = 0; i < 3; i++)
        mScoreFreeBalls[i] = WrapAdd(mScoreFreeBalls[i], other.mScoreFreeBalls[i]);
    for (int i = 0; i < NUM_STYLESHOTS; i++)
        mStyleShotCount[i] = WrapAdd(mStyleShotCount[i], other.mStyleShotCount[i]);
}

// The four counters are summed as separate, so a ball counted in mScoreFreeBalls must not be
// counted in mNumFreeBalls too.
int GameStats::GetTotalFreeBalls() const
{
    return WrapAdd(WrapAdd(mNumFreeBalls, mScoreFreeBalls[0]),
                   WrapAdd(mScoreFreeBalls[1], mScoreFreeBalls[2]));
}

int GameStats::GetTotalStyleShots() const
{
    int total = 0;
    for (const int count : mStyleShotCount)
        total = WrapAdd(total, count);
    return total;
}

// The points are worked out from the counts at each call, at the value GetStyleShotScore gives for
// a kind with false and 0.
int GameStats::GetTotalStylePoints() const
{
    int total = 0;
    for (int i = 0; i < NUM_STYLESHOTS; i++)
        total = WrapAdd(total,
                        WrapMul(mStyleShotCount[i], GetStyleShotScore(static_cast<StyleShot>(i), false, 0)));
    return total;
}

void LevelStats::Clear()
{
    mWins = 0;
    mLosses = 0;
    mWinScore = 0;
    mLossScore = 0;
    std::fill(std::begin(mBallsLeftAtGoals), std::end(mBallsLeftAtGoals), 0);
    mGoalPegsLeft = 0;
    mBestScore = 0;
    mBestCharacter = 0;
}

// The record has neither a version nor a count: it is eleven values in a fixed order, the same for
// reading and writing. Adding or moving a field makes stored records unreadable.
void LevelStats::SyncState(DataSync& sync)
{
    // The stream order differs from the field order.
    sync.SyncLong(mWins);
    sync.SyncLong(mLosses);
    sync.SyncLong(mWinScore);
    sync.SyncLong(mLossScore);
    sync.SyncLong(mGoalPegsLeft);
    sync.SyncLong(mBestScore);
    sync.SyncLong(mBestCharacter);
    for (int& balls : mBallsLeftAtGoals)
        sync.SyncLong(balls);
}

void LevelStats::Add(const LevelStats& other)
{
    mWins = WrapAdd(mWins, other.mWins);
    mLosses = WrapAdd(mLosses, other.mLosses);
    mWinScore = WrapAdd(mWinScore, other.mWinScore);
    mLossScore = WrapAdd(mLossScore, other.mLossScore);
    for (int i = 0; i < 4; i++)
        mBallsLeftAtGoals[i] = WrapAdd(mBallsLeftAtGoals[i], other.mBallsLeftAtGoals[i]);
    mGoalPegsLeft = WrapAdd(mGoalPegsLeft, other.mGoalPegsLeft);
    // Scores compare as unsigned, so a sum that went past the signed range still ranks high:
    // 3,000,000,000, held as -1294967296, beats 2,000,000,000. The character moves with its score,
    // and a tie keeps the present one.
    if (static_cast<unsigned>(other.mBestScore) > static_cast<unsigned>(mBestScore))
    {
        mBestScore = other.mBestScore;
        mBestCharacter = other.mBestCharacter;
    }
}

void TrophyStats::SyncState(DataSync& sync)
{
    sync.SyncLong(mWins);
    sync.SyncLong(mLosses);
}

} // namespace Veze
