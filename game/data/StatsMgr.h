// The device's statistics store: per-level outcomes (all plays, and plays in an adventure not
// yet won), per-challenge results, per-character counters and the games counter, kept in
// "userdata/stat_%s_%x.dat" under the documents folder.
#pragma once

#include "framework/resources/StringLessNoCase.h"
#include "game/data/GameStats.h"

#include <map>
#include <string>

namespace Veze
{

class DataSync;

class StatsMgr
{
public:
    static const int STATS_VERSION = 3;

    StatsMgr();

    void Clear();

    // The record of the key, created with zeros on first use.
    LevelStats& GetStatsForLevel(const std::string& level);
    LevelStats& GetStageStatsForLevel(const std::string& level);
    TrophyStats& GetStatsForTrophy(int id);

    // Ids outside the counters' ranges are ignored.
    void IncCharacterCount(int id);
    void IncTrophyCharacterCount(int id);
    void IncCharacterWinCount(int id);
    void IncCharacterLossCount(int id);
    void IncStageCharacterWinCount(int id);
    void IncStageCharacterLossCount(int id);

    void SyncState(DataSync& sync);
    // A null path loads the newest statistics file of the documents folder. A damaged file is
    // set aside with ".bad"; the manager is then cleared and false returned.
    bool Load(const char* path);
    // A null path saves under the default name; after a successful save the statistics file
    // the manager came from, when its name differs (the player was renamed), is removed.
    bool Save(const char* path);

    // The default file name: documents folder + "userdata/stat_%s_%x.dat".
    std::string GetDefaultPath() const;

    std::map<std::string, LevelStats, StringLessNoCase> mLevelStats;
    std::map<std::string, LevelStats, StringLessNoCase> mStageLevelStats;
    std::string mName;
    int mCreateTime;
    int mCharacterCount[12];
    int mTrophyCharacterCount[12];
    int mCharacterWins[16];
    int mStageCharacterWins[16];
    int mCharacterLosses[16];
    int mStageCharacterLosses[16];
    int mNumGames;
    std::map<int, TrophyStats> mTrophyStats;

private:
    // The default-named file the statistics were last loaded from or saved to.
    std::string mDefaultFile;
};

} // namespace Veze
