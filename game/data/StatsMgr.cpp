// The statistics store and its file.
#include "game/data/StatsMgr.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"
#include "framework/util/Log.h"
#include "framework/util/PathUtil.h"
#include "game/data/PlayerFiles.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <vector>

namespace Veze
{

namespace
{

// Keeps the play statistics in memory and stores them in a file named after the player and the
// creation time. Callers raise counters and edit the per-key records; SyncState then moves the
// fields in one fixed order to or from a stream, so Save and Load share a layout. Load without a
// path picks a file by modification time, while Save without a path builds the name from mName and
// mCreateTime. mDefaultFile links the two, so that a save under a new name can remove the file
// before it.
template <size_t N> void IncCounter(int (&counters)[N], int id)
{
    if (id >= 0 && static_cast<size_t>(id) < N)
        counters[id]++;
}

std::string UserDataDir()
{
    return GetPlayerDocumentsDir() + "userdata/";
}

// The newest file of the user data folder named "stat_*.dat"; empty when there is none.
std::string FindNewestStatsFile()
{
    const std::string folder = UserDataDir();
    // The folder as the writes asked for so far leave it.
    WaitForPlayerFiles();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return std::string();
    std::string best;
    struct timespec bestTime = {};
    while (const dirent* entry = readdir(dir))
    {
        if (fnmatch("stat_*.dat", entry->d_name, 0) != 0)
            continue;
        const std::string path = folder + entry->d_name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const struct timespec& time = info.st_mtim;
        // The latest modification time wins, by seconds and then nanoseconds. On an exact tie the
        // greater path is taken, so the result does not depend on the order in which readdir lists
        // the folder.
        const bool newer =
            best.empty() || time.tv_sec > bestTime.tv_sec ||
            (time.tv_sec == bestTime.tv_sec && time.tv_nsec > bestTime.tv_nsec) ||
            (time.tv_sec == bestTime.tv_sec && time.tv_nsec == bestTime.tv_nsec && path > best);
        if (newer)
        {
            best = path;
            bestTime = time;
        }
    }
    closedir(dir);
    return best;
}

void SyncWinsAndLosses(DataSync& sync, int (&wins)[16], int (&losses)[16])
{
    for (int i = 0; i < 16; i++)
    {
        sync.SyncLong(wins[i]);
        sync.SyncLong(losses[i]);
    }
}

} // namespace

StatsMgr::StatsMgr()
{
    Clear();
}

void StatsMgr::Clear()
{
    mLevelStats.clear();
    mStageLevelStats.clear();
    mTrophyStats.clear();
    // The creation time is part of the default file name, so statistics cleared and saved in a
    // later second go to a new file.
    mCreateTime = static_cast<int>(time(nullptr));
    mName.clear();
    mNumGames = 0;
    std::fill(std::begin(mCharacterCount), std::end(mCharacterCount), 0);
    std::fill(std::begin(mTrophyCharacterCount), std::end(mTrophyCharacterCount), 0);
    std::fill(std::begin(mCharacterWins), std::end(mCharacterWins), 0);
    std::fill(std::begin(mStageCharacterWins), std::end(mStageCharacterWins), 0);
    std::fill(std::begin(mCharacterLosses), std::end(mCharacterLosses), 0);
    std::fill(std::begin(mStageCharacterLosses), std::end(mStageCharacterLosses), 0);
}

LevelStats& StatsMgr::GetStatsForLevel(const std::string& level)
{
    return mLevelStats[level];
}

LevelStats& StatsMgr::GetStageStatsForLevel(const std::string& level)
{
    return mStageLevelStats[level];
}

TrophyStats& StatsMgr::GetStatsForTrophy(int id)
{
    return mTrophyStats[id];
}

void StatsMgr::IncCharacterCount(int id)
{
    IncCounter(mCharacterCount, id);
}

void StatsMgr::IncTrophyCharacterCount(int id)
{
    IncCounter(mTrophyCharacterCount, id);
}

void StatsMgr::IncCharacterWinCount(int id)
{
    IncCounter(mCharacterWins, id);
}

void StatsMgr::IncCharacterLossCount(int id)
{
    IncCounter(mCharacterLosses, id);
}

void StatsMgr::IncStageCharacterWinCount(int id)
{
    IncCounter(mStageCharacterWins, id);
}

void StatsMgr::IncStageCharacterLossCount(int id)
{
    IncCounter(mStageCharacterLosses, id);
}

// Works in both directions. The order of the calls is the file layout, so a new field needs a
// raised STATS_VERSION and its own version test at the end.
void StatsMgr::SyncState(DataSync& sync)
{
    // When writing, this is the current version; when reading, the file's number replaces it and
    // decides which blocks follow.
    int version = STATS_VERSION;
    sync.SyncLong(version);
    sync.SetVersion(version);
    if (version < 0 || version > STATS_VERSION)
        throw DataReaderException(L"statistics: version out of range");

    sync.SyncLong(mCreateTime);
    sync.SyncString(mName);
    sync.SyncLong(mNumGames);
    for (int& count : mCharacterCount)
        sync.SyncLong(count);
    SyncWinsAndLosses(sync, mCharacterWins, mCharacterLosses);
    DataSync_SyncSTLMapImplSimple(sync, mLevelStats, DataSyncFunc_SyncString(),
                                  DataSyncFunc_SyncClass<LevelStats>());
    // Files of version 1 end before this block; Load then leaves the challenge map empty, as Clear
    // made it.
    if (version >= 2)
        DataSync_SyncSTLMapImplSimple(sync, mTrophyStats, DataSyncFunc_SyncLong(),
                                      DataSyncFunc_SyncClass<TrophyStats>());
    if (version >= 3)
    {
        for (int& count : mTrophyCharacterCount)
            sync.SyncLong(count);
        SyncWinsAndLosses(sync, mStageCharacterWins, mStageCharacterLosses);
        DataSync_SyncSTLMapImplSimple(sync, mStageLevelStats, DataSyncFunc_SyncString(),
                                      DataSyncFunc_SyncClass<LevelStats>());
    }
}

std::string StatsMgr::GetDefaultPath() const
{
    std::string letters;
    // Only ASCII letters and digits reach the file name. The name "Al B-1" with a creation time of
    // 255 gives "stat_AlB1_ff.dat"; an empty name gives "stat__ff.dat", which the search pattern
    // still matches.
    for (const char c : mName)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            letters += c;
    }
    char time[16];
    snprintf(time, sizeof time, "%x", static_cast<unsigned>(mCreateTime));
    return UserDataDir() + "stat_" + letters + "_" + time + ".dat";
}

bool StatsMgr::Load(const char* path)
{
    Clear();
    const bool useDefault = path == nullptr;
    const std::string file = useDefault ? FindNewestStatsFile() : std::string(path);
    if (useDefault)
        mDefaultFile = file;
    if (file.empty())
        return false;

    const PlayerFileRead read = SyncPlayerFile(file, [this](DataSync& sync) { SyncState(sync); });
    if (read == PlayerFileRead::Loaded)
        return true;
    if (read == PlayerFileRead::Damaged)
    {
        Log(LogLevel::Warning, "game", "Statistics: damaged file " + file);
        SetAsidePlayerFile(file);
        // The file set aside is no longer the one loaded, so a later default save does not try to
        // erase it.
        if (useDefault)
            mDefaultFile.clear();
        // Reading may have filled some fields before it failed, so they are emptied again.
        Clear();
    }
    return false;
}

bool StatsMgr::Save(const char* path)
{
    MkDir(UserDataDir());
    const bool useDefault = path == nullptr;
    const std::string file = useDefault ? GetDefaultPath() : std::string(path);

    // The state is built in memory first, so an exception while syncing comes before the file is
    // written.
    DataWriter writer;
    writer.OpenMemory(32);
    DataSync sync(writer);
    SyncState(sync);
    sync.SyncPointers();
    if (!WritePlayerFile(file, writer.GetDataPtr(), writer.GetDataLen()))
        return false;

    if (useDefault)
    {
        // The earlier file goes only after WritePlayerFile has reported success; a failed save
        // keeps it.
        if (!mDefaultFile.empty() && mDefaultFile != file)
            ErasePlayerFile(mDefaultFile, file);
        mDefaultFile = file;
    }
    return true;
}

} // namespace Veze
