// Replay files: written from the board's first sync point through a temporary file renamed into
// place, read back into the board's sync-point list, and their headers read for the browser.
// Every count and length read is checked against the bytes left before anything is made.
#include "game/rules/ReplayFile.h"

#include "framework/app/VezeAppBase.h"
#include "framework/data/Buffer.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataWriter.h"
#include "framework/util/AtomicFile.h"
#include "framework/util/StringUtil.h"
#include "game/data/PlayerFiles.h"
#include "game/kit/WallClock.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cstdio>

namespace Veze
{

namespace
{

// Layouts by the leading long, compared unsigned.
constexpr uint32_t kFirstCountedVersion = 50;
constexpr uint32_t kFirstDescribedVersion = 84;

// Reads the version, and passes the description and time where the layout has them.
uint32_t ReadHeader(DataReader& reader)
{
    const uint32_t version = reader.ReadLong();
    if (version >= kFirstDescribedVersion)
    {
        std::wstring description;
        reader.ReadString(description);
        reader.ReadLong();
    }
    return version;
}

} // namespace

std::string GetReplayFolder()
{
    return GetPlayerDocumentsDir() + "userdata/replays/";
}

std::string GetReplayFilePath(int number)
{
    return GetReplayFolder() + StrFormat("Replay%d.gvr", number);
}

bool IsListedReplayName(const std::string& name)
{
    return name.find(".gvr") != std::string::npos && !IsAtomicFileTemporary(name);
}

std::vector<uint8_t> MakeReplayFile(const std::wstring& description, std::time_t savedAt,
                                    const DataWriter& point)
{
    DataWriter writer;
    writer.OpenMemory(64 + point.GetDataLen());
    writer.WriteLong(kReplayFileVersion);
    writer.WriteString(description);
    writer.WriteLong(static_cast<uint32_t>(savedAt));
    writer.WriteShort(1);
    writer.WriteLong(point.GetDataLen());
    writer.WriteBytes(point.GetDataPtr(), point.GetDataLen());
    return std::vector<uint8_t>(writer.GetDataPtr(), writer.GetDataPtr() + writer.GetDataLen());
}

bool ReadReplayFileSyncPoints(const uint8_t* data, size_t size, std::vector<DataWriter*>& points)
{
    if (size > UINT32_MAX)
        return false;
    try
    {
        DataReader reader;
        reader.OpenMemory(data, static_cast<uint32_t>(size), false);
        if (ReadHeader(reader) < kFirstCountedVersion)
        {
            DataWriter* point = new DataWriter();
            point->OpenMemory(static_cast<uint32_t>(size));
            point->WriteBytes(data, size);
            points.push_back(point);
            return true;
        }
        const uint32_t count = reader.ReadShort();
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t length = reader.ReadLong();
            if (length > reader.GetBytesLeft())
                return false;
            DataWriter* point = new DataWriter();
            point->OpenMemory(std::max<uint32_t>(length, 32));
            point->WriteBytes(reader.ReadBytesFromMem(length), length);
            points.push_back(point);
        }
        // A count of 0 reads whole but leaves nothing to play.
        return count > 0;
    }
    catch (const DataReaderException&)
    {
        return false;
    }
}

// ---- the board's entries

bool Board::SaveReplayFile(int number, const std::wstring& description)
{
    // Without a recorded shot there is nothing to keep.
    if (mSyncPoints.empty() || mSyncPoints.front() == nullptr)
        return false;
    if (!mLogicMgr->mReplayRunning && mLogicMgr->mState == LOGIC_SHOT)
        mLogicMgr->WriteClickTimes();
    const std::vector<uint8_t> bytes = MakeReplayFile(description, GetWallClock(), *mSyncPoints.front());
    // The bar tells the player at once whether the replay was kept.
    return WritePlayerFileAndWait(GetReplayFilePath(number), bytes.data(), bytes.size());
}

bool Board::LoadReplayFile(const std::string& path)
{
    WaitForPlayerFiles();
    Buffer buffer;
    if (!VezeAppBase::ReadBufferFromFile(path, &buffer, false))
        return false;
    DeleteReplays(true);
    std::vector<DataWriter*> points;
    const bool read =
        ReadReplayFileSyncPoints(buffer.GetDataPtr(), static_cast<size_t>(buffer.GetDataLen()), points);
    mSyncPoints.insert(mSyncPoints.end(), points.begin(), points.end());
    return read;
}

} // namespace Veze
