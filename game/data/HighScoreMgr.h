// The device's high-score tables: per content pack, the ten best scores of every level and,
// under "_adventure", of whole adventures, kept in "userdata/highscores.dat" under the
// documents folder.
#pragma once

#include "framework/resources/StringLessNoCase.h"

#include <list>
#include <map>
#include <stdlib.h>
#include <string>

namespace Veze
{

class DataSync;

class HighScoreEntry
{
public:
    void SyncState(DataSync& sync);

    std::string mName;
    int mScore = 0;
    // Added by the latest Submit on its list; not stored.
    bool mJustSubmitted = false;
};

using HighScoreList = std::list<HighScoreEntry>;
using HighScoreMap = std::map<std::string, HighScoreList, StringLessNoCase>;

// List functor of the high-score map records. A list being read is filled aside and moved into
// place only when complete, so a damaged record leaves its list empty rather than half read.
struct DataSyncFunc_SyncHighScoreList
{
    void operator()(DataSync& sync, HighScoreList& list) const;
};

class HighScoreMgr
{
public:
    static constexpr int HIGHSCORE_VERSION = 3;
    static constexpr int MAX_ENTRIES = 10;
    static const char* const ADVENTURE_KEY;
    // The names the default entries are drawn from.
    static const char* const DEFAULT_NAMES[32];

    HighScoreMgr() = default;
    virtual ~HighScoreMgr() = default;

    // The tables of the pack in play.
    HighScoreMap& GetScoreMap();

    HighScoreList* GetScores(const std::string& key, bool needNewEntry, int topScore);
    bool Submit(const std::string& key, const std::string& name, int score, bool commit, bool reloadFirst,
                int topScore);
    void CreateDefHighScores(HighScoreList& list, const std::string& key, int topScore);

    void SyncState(DataSync& sync);
    // A damaged file keeps the lists read completely before the damage, drops the one it broke
    // off in, is set aside with ".bad" and gives false.
    bool Load();
    bool Save();

    std::string GetPath() const;

    // First edition, then second edition.
    HighScoreMap mScoreMaps[2];
    // Draws the made-up names: the C library's generator, or a test's own.
    long (*mRandom)() = &::random;
};

} // namespace Veze
