// High-score tables, their default entries and their file.
#include "game/data/HighScoreMgr.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"
#include "framework/util/Log.h"
#include "game/data/PlayerFiles.h"
#include "game/kit/Edition.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Veze
{

// Keeps one map of score lists per content pack and stores both maps in a single file. Asking for
// a list or submitting to it first fills an empty one with made-up entries, so a new score has
// something to compete with. A committed score is inserted in descending order, the list is cut to
// ten, and the whole file is written again. The map is chosen by gGameLevelPack at each call, so
// the same key leads to another list once the edition changes.
const char* const HighScoreMgr::ADVENTURE_KEY = "_adventure";

// CreateDefHighScores takes the drawn number modulo 32, so the table's length and that number must
// change together. The number is made unsigned first, which keeps the index within 0 to 31 even if
// the generator returns a negative value.
const char* const HighScoreMgr::DEFAULT_NAMES[32] = {
    "Aldo",  "Brina", "Cato",  "Dessa", "Emrik", "Fenna", "Gilo",  "Hesta", "Ivo",   "Jelka", "Korin",
    "Lisma", "Moro",  "Nelda", "Oskel", "Pirra", "Quill", "Rosku", "Sanne", "Tobin", "Ulla",  "Vesko",
    "Wenda", "Xaver", "Yrsa",  "Zeno",  "Amsel", "Borka", "Cirra", "Dovik", "Elna",  "Faro",
};

namespace
{

// Drops the lists that a damaged record left empty; an empty list means no table at all, since
// GetScores fills an empty list with defaults.
void DropEmptyLists(HighScoreMap& map)
{
    for (auto it = map.begin(); it != map.end();)
        it = it->second.empty() ? map.erase(it) : std::next(it);
}

} // namespace

void HighScoreEntry::SyncState(DataSync& sync)
{
    sync.SyncString(mName);
    sync.SyncLong(mScore);
}

void DataSyncFunc_SyncHighScoreList::operator()(DataSync& sync, HighScoreList& list) const
{
    if (sync.GetReader() == nullptr)
    {
        DataSync_SyncSTLListImplSimple(sync, list, DataSyncFunc_SyncClass<HighScoreEntry>());
        return;
    }
    HighScoreList read;
    DataSync_SyncSTLListImplSimple(sync, read, DataSyncFunc_SyncClass<HighScoreEntry>());
    // Reached only when the whole list was read; an exception before this leaves the caller's list
    // as it was.
    list.swap(read);
}

HighScoreMap& HighScoreMgr::GetScoreMap()
{
    // Any pack other than 1 uses the first map.
    return mScoreMaps[gGameLevelPack == 1 ? 1 : 0];
}

// A topScore of -1 selects the built-in scales: adventures run 20,000,000, 17,000,000 and then
// down by 1,500,000 to 5,000,000, other keys from 300,000 by 10,000 to 210,000. A topScore of
// 400,000 gives 400,000, 300,000 and then steps of 25,000 down to 100,000.
void HighScoreMgr::CreateDefHighScores(HighScoreList& list, const std::string& key, int topScore)
{
    list.clear();
    const bool adventure = key == ADVENTURE_KEY;
    int score = topScore != -1 ? topScore : (adventure ? 20000000 : 300000);
    int firstStep = 50000;
    if (topScore >= 400000)
        firstStep = 100000;
    else if (topScore >= 300000)
        firstStep = 75000;

    for (int i = 0; i < MAX_ENTRIES; i++)
    {
        HighScoreEntry entry;
        // Each name is drawn on its own, so a table may repeat one.
        entry.mName = DEFAULT_NAMES[static_cast<unsigned long>(mRandom()) % 32];
        entry.mScore = score;
        list.push_back(entry);

        // The floor of 50,000 stops low tables from running down to nothing: from 200,000 the last
        // five entries are all 50,000.
        if (topScore != -1)
            score = std::max(50000, score - (i == 0 ? firstStep : 25000));
        else if (adventure)
            score -= i == 0 ? 3000000 : 1500000;
        else
            score -= 10000;
    }
}

// The pointer leads into the map itself, so it is good only until Load clears the maps, which
// Submit can also cause. topScore matters only while the list is empty.
HighScoreList* HighScoreMgr::GetScores(const std::string& key, bool needNewEntry, int topScore)
{
    if (key.empty())
        return nullptr;
    HighScoreList& list = GetScoreMap()[key];
    if (list.empty())
        CreateDefHighScores(list, key, topScore);
    // With needNewEntry the caller gets a list only if the latest Submit on it entered a score.
    if (needNewEntry &&
        std::none_of(list.begin(), list.end(), [](const HighScoreEntry& e) { return e.mJustSubmitted; }))
        return nullptr;
    return &list;
}

// Without commit this only tells whether the score would enter the table, though it still clears
// the old marks and may create the default entries. With reloadFirst, key and name must not refer
// to strings inside the maps, because Load destroys those.
bool HighScoreMgr::Submit(const std::string& key, const std::string& name, int score, bool commit,
                          bool reloadFirst, int topScore)
{
    if (score < 1)
        return false;
    HighScoreList& list = GetScoreMap()[key];
    if (list.empty())
        CreateDefHighScores(list, key, topScore);
    for (HighScoreEntry& entry : list)
        entry.mJustSubmitted = false;

    // Only a strictly lower entry gives way, so a tie is placed after the equal scores: 200
    // submitted to 300, 200, 100 lands just before 100. In a full table, equalling the last score
    // is not enough.
    auto at =
        std::find_if(list.begin(), list.end(), [score](const HighScoreEntry& e) { return e.mScore < score; });
    if (at == list.end() && list.size() >= MAX_ENTRIES)
        return false;
    if (!commit)
        return true;
    if (reloadFirst)
    {
        // Load replaces both tables, so the list found above is gone.
        Load();
        // Passing false for reloadFirst ends the recursion after one round. The place is searched
        // again, and the score can now fail against the tables just read.
        return Submit(key, name, score, true, false, topScore);
    }

    HighScoreEntry entry;
    entry.mName = name;
    entry.mScore = score;
    entry.mJustSubmitted = true;
    list.insert(at, entry);
    while (list.size() > MAX_ENTRIES)
        list.pop_back();
    Save();
    return true;
}

void HighScoreMgr::SyncState(DataSync& sync)
{
    int version = HIGHSCORE_VERSION;
    sync.SyncLong(version);
    sync.SetVersion(version);
    // Checked before the tables, whose layout depends on the version. Writing uses version 3 and
    // stores both maps; a version 2 file holds only the first and leaves the second as it was.
    if (version < 0 || version > HIGHSCORE_VERSION)
        throw DataReaderException(L"high scores: version out of range");
    if (version >= 2)
        DataSync_SyncSTLMapImplSimple(sync, mScoreMaps[0], DataSyncFunc_SyncString(),
                                      DataSyncFunc_SyncHighScoreList());
    if (version >= 3)
        DataSync_SyncSTLMapImplSimple(sync, mScoreMaps[1], DataSyncFunc_SyncString(),
                                      DataSyncFunc_SyncHighScoreList());
}

std::string HighScoreMgr::GetPath() const
{
    return GetPlayerDocumentsDir() + "userdata/highscores.dat";
}

bool HighScoreMgr::Load()
{
    // Cleared before reading, so without a file both maps end up empty and GetScores makes
    // defaults on demand.
    mScoreMaps[0].clear();
    mScoreMaps[1].clear();
    const std::string path = GetPath();
    const PlayerFileRead read = SyncPlayerFile(path, [this](DataSync& sync) { SyncState(sync); });
    if (read == PlayerFileRead::Loaded)
        return true;
    if (read == PlayerFileRead::Damaged)
    {
        Log(LogLevel::Warning, "game", "High scores: damaged file, keeping the complete tables");
        DropEmptyLists(mScoreMaps[0]);
        DropEmptyLists(mScoreMaps[1]);
        SetAsidePlayerFile(path);
    }
    return false;
}

bool HighScoreMgr::Save()
{
    // The record is built completely in memory before the file is written.
    DataWriter writer;
    writer.OpenMemory(32);
    DataSync sync(writer);
    SyncState(sync);
    sync.SyncPointers();
    return WritePlayerFile(GetPath(), writer.GetDataPtr(), writer.GetDataLen());
}

} // namespace Veze
