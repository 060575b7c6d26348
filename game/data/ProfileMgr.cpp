// The profile roster and its file.
#include "game/data/ProfileMgr.h"

#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "framework/util/Log.h"
#include "framework/util/PathUtil.h"
#include "game/data/PlayerFiles.h"

#include <vector>

namespace Veze
{

ProfileMgr::ProfileMgr()
{
    Clear();
}

void ProfileMgr::Clear()
{
    mProfileMap.clear();
    mNextProfileId = 1;
    mNextUseOrder = 1;
}

void ProfileMgr::SyncState(DataSync& sync)
{
    int version = ROSTER_VERSION;
    sync.SyncLong(version);
    sync.SetVersion(version);
    if (version > ROSTER_VERSION)
        return;

    if (sync.GetReader() == nullptr)
    {
        int count = static_cast<int>(mProfileMap.size());
        sync.SyncShort(count);
        for (auto& entry : mProfileMap)
            entry.second.SyncSummary(sync);
        return;
    }

    mProfileMap.clear();
    int count = 0;
    sync.SyncShort(count);
    unsigned largestUse = 0;
    unsigned largestId = 0;
    for (int i = 0; i < count; i++)
    {
        PlayerInfo player;
        player.SyncSummary(sync);
        mProfileMap.insert_or_assign(player.mName, player);
        largestUse = std::max(largestUse, static_cast<unsigned>(player.mUseOrder));
        largestId = std::max(largestId, static_cast<unsigned>(player.mId));
    }
    mNextProfileId = static_cast<int>(largestId + 1);
    mNextUseOrder = largestUse + 1;
}

std::string ProfileMgr::GetPath() const
{
    return GetPlayerDocumentsDir() + "userdata/users.dat";
}

void ProfileMgr::Load()
{
    const std::string path = GetPath();
    std::vector<unsigned char> bytes;
    if (!ReadPlayerFile(path, bytes))
        return;

    // Read into a second roster so that a damaged file changes nothing here.
    ProfileMgr loaded;
    loaded.mProfileMap = mProfileMap;
    loaded.mNextProfileId = mNextProfileId;
    loaded.mNextUseOrder = mNextUseOrder;
    try
    {
        DataReader reader;
        reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        DataSync sync(reader);
        loaded.SyncState(sync);
    }
    catch (const DataReaderException&)
    {
        OutputDebugStringA("Player data: damaged roster file");
        SetAsidePlayerFile(path);
        return;
    }
    mProfileMap.swap(loaded.mProfileMap);
    mNextProfileId = loaded.mNextProfileId;
    mNextUseOrder = loaded.mNextUseOrder;
}

bool ProfileMgr::Save()
{
    DataWriter writer;
    writer.OpenMemory(32);
    DataSync sync(writer);
    SyncState(sync);
    MkDir(GetPlayerDocumentsDir() + "userdata");
    return WritePlayerFile(GetPath(), writer.GetDataPtr(), writer.GetDataLen());
}

PlayerInfo* ProfileMgr::AddProfile(const std::string& name)
{
    const auto [entry, added] = mProfileMap.try_emplace(name);
    if (!added)
        return nullptr;
    PlayerInfo& player = entry->second;
    player.mName = name;
    player.mId = mNextProfileId;
    mNextProfileId = static_cast<int>(static_cast<unsigned>(mNextProfileId) + 1);
    player.mUseOrder = static_cast<int>(mNextUseOrder++);
    DeleteOldProfiles();
    return &player;
}

PlayerInfo* ProfileMgr::HandOut(PlayerInfo& player)
{
    player.LoadDetails();
    player.mUseOrder = static_cast<int>(mNextUseOrder++);
    return &player;
}

PlayerInfo* ProfileMgr::GetProfile(const std::string& name)
{
    const auto found = mProfileMap.find(name);
    return found == mProfileMap.end() ? nullptr : HandOut(found->second);
}

PlayerInfo* ProfileMgr::GetAnyProfile()
{
    return mProfileMap.empty() ? nullptr : HandOut(mProfileMap.begin()->second);
}

void ProfileMgr::DeleteProfile(ProfileMap::iterator entry)
{
    entry->second.DeleteUserFiles();
    mProfileMap.erase(entry);
}

bool ProfileMgr::DeleteProfile(const std::string& name)
{
    const auto found = mProfileMap.find(name);
    if (found == mProfileMap.end())
        return false;
    DeleteProfile(found);
    return true;
}

bool ProfileMgr::RenameProfile(const std::string& oldName, const std::string& newName)
{
    const auto found = mProfileMap.find(oldName);
    if (found == mProfileMap.end())
        return false;
    if (!StringLessNoCase()(oldName, newName) && !StringLessNoCase()(newName, oldName))
    {
        found->second.mName = newName;
        return true;
    }
    const auto [renamed, added] = mProfileMap.try_emplace(newName, found->second);
    if (!added)
        return false;
    mProfileMap.erase(found);
    renamed->second.mName = newName;
    return true;
}

void ProfileMgr::DeleteOldestProfile()
{
    if (mProfileMap.empty())
        return;
    auto oldest = mProfileMap.begin();
    for (auto it = mProfileMap.begin(); it != mProfileMap.end(); ++it)
    {
        if (static_cast<unsigned>(it->second.mUseOrder) < static_cast<unsigned>(oldest->second.mUseOrder))
            oldest = it;
    }
    DeleteProfile(oldest);
}

void ProfileMgr::DeleteOldProfiles()
{
    while (mProfileMap.size() > MAX_PROFILES)
        DeleteOldestProfile();
}

} // namespace Veze
