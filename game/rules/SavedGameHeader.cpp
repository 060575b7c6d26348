// The opening fields of a board record, synced for the board and read alone for the application.
#include "game/rules/SavedGameHeader.h"

#include "framework/data/Buffer.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "game/rules/Board.h"

#include <cstdint>

namespace Veze
{

void SyncSavedGameHeader(DataSync& sync, int version, SavedGameHeader& header)
{
    if (version >= kSummaryFieldsVersion)
    {
        for (int* field : {&header.mChallengeLevel, &header.mShots, &header.mScore[0], &header.mBallsLeft,
                           &header.mChallengeId})
            sync.SyncLong(*field);
        sync.SyncString(header.mLevelName);
    }
    if (version >= kDuelBitsVersion)
    {
        sync.SyncBoolBit(header.mTwoPlayers);
        sync.EndBit();
        if (header.mTwoPlayers)
        {
            sync.SyncLong(header.mScore[1]);
            sync.SyncString(header.mPlayerName[0]);
            sync.SyncString(header.mPlayerName[1]);
        }
    }
}

std::string ReadSavedGameHeader(const Buffer& buffer, SavedGameHeader& header)
{
    try
    {
        DataReader reader;
        reader.OpenMemory(buffer.GetDataPtr(), static_cast<uint32_t>(buffer.GetDataLen()), false);
        DataSync sync(reader);
        int version = 0;
        bool valid = false;
        sync.SyncLong(version);
        sync.SyncBool(valid);
        if (!valid)
            return "its header is marked invalid";
        if (version < 0 || version > kBoardRecordVersion)
            return "its version " + std::to_string(static_cast<uint32_t>(version)) +
                   " is not one this program reads";
        SyncSavedGameHeader(sync, version, header);
    }
    catch (const DataReaderException&)
    {
        return "its header is cut short";
    }
    // The board reloads the level by this name: it must stay a plain name in the levels folder.
    if (GetLevelPath(header.mLevelName).empty())
        return "its level name is not a plain name";
    return std::string();
}

} // namespace Veze
