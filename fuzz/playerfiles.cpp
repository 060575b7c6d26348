// Feeds arbitrary bytes to the readers of the player files (details, roster and the names
// salvaged from a damaged one, statistics, high scores). Every failure must be a DataReaderException; nothing may crash or overflow, the
// operations that use what was read must cope with any values, and a record that reads must
// write back to bytes that read and write again unchanged.
#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StatsMgr.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

template <class Record>
bool Read(Record& record, const uint8_t* data, size_t size, void (Record::*sync)(DataSync&))
{
    try
    {
        DataReader reader;
        reader.OpenMemory(data, static_cast<uint32_t>(size), false);
        DataSync stream(reader);
        (record.*sync)(stream);
        return true;
    }
    catch (const DataReaderException&)
    {
        return false;
    }
}

template <class Record> std::string Write(Record& record, void (Record::*sync)(DataSync&))
{
    DataWriter writer;
    writer.OpenMemory(32);
    DataSync stream(writer);
    (record.*sync)(stream);
    return std::string(reinterpret_cast<const char*>(writer.GetDataPtr()), writer.GetDataLen());
}

// Reads, writes back, reads that and writes again: the two writes must agree.
template <class Record> void RoundTrip(Record& record, void (Record::*sync)(DataSync&))
{
    const std::string first = Write(record, sync);
    Record again;
    if (!Read(again, reinterpret_cast<const uint8_t*>(first.data()), first.size(), sync))
        abort();
    if (Write(again, sync) != first)
        abort();
}

void UsePlayer(PlayerInfo& player)
{
    for (int character = 0; character < 12; character++)
        player.CheckCharacterUnlocked(character);
    player.IsLevelUnlocked(player.mMaxStage[0], player.mMaxLevel[0]);
    player.GetMaxLevel();
    player.GetAdventureEfficiencyBonus();
    player.GetNextTrophyToDisplay();
    player.GetNumTrophiesWon(true);
    player.JustBeatAdventure();
    player.IncTip(3);
    player.SubmitAdventureHighScore(1000);
    player.mTotalStats.GetTotalStylePoints();
    player.mTotalStats.GetTotalFreeBalls();
    player.AddTotalStats(player.mCurAdventureStats[0], GAMEMODE_ADVENTURE);
}

void UseStats(StatsMgr& stats)
{
    LevelStats total;
    for (const auto& entry : stats.mLevelStats)
        total.Add(entry.second);
    for (const auto& entry : stats.mStageLevelStats)
        total.Add(entry.second);
    stats.GetDefaultPath();
}

} // namespace
} // namespace Veze

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Veze;
    if (size < 1)
        return 0;
    const uint8_t kind = data[0] % 4;
    data++;
    size--;
    switch (kind)
    {
    case 0:
    {
        PlayerInfo player;
        if (Read(player, data, size, &PlayerInfo::SyncDetails))
        {
            RoundTrip(player, &PlayerInfo::SyncDetails);
            UsePlayer(player);
        }
        break;
    }
    case 1:
    {
        ProfileMgr roster;
        if (Read(roster, data, size, &ProfileMgr::SyncState))
        {
            RoundTrip(roster, &ProfileMgr::SyncState);
            break;
        }
        // A damaged roster gives what names it still can.
        ProfileMap known;
        ProfileMgr::SalvageNames(std::vector<unsigned char>(data, data + size), known);
        break;
    }
    case 2:
    {
        StatsMgr stats;
        if (Read(stats, data, size, &StatsMgr::SyncState))
        {
            RoundTrip(stats, &StatsMgr::SyncState);
            UseStats(stats);
        }
        break;
    }
    case 3:
    {
        HighScoreMgr scores;
        if (Read(scores, data, size, &HighScoreMgr::SyncState))
            RoundTrip(scores, &HighScoreMgr::SyncState);
        break;
    }
    }
    return 0;
}
