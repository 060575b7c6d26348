// The profile roster and its file.
#include "game/data/ProfileMgr.h"

#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "framework/util/Log.h"
#include "framework/util/PathUtil.h"
#include "game/data/PlayerFiles.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <limits>
#include <set>
#include <vector>

namespace Veze
{

ProfileMgr::ProfileMgr(const AppServices* app) : mApp(app)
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
    if (version < 0 || version > ROSTER_VERSION)
    {
        if (sync.GetReader() != nullptr)
            throw DataReaderException(L"roster: version out of range");
        return;
    }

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
        PlayerInfo player(mApp);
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
    // Read into a second roster so that a damaged file changes nothing here.
    ProfileMgr loaded(mApp);
    loaded.mProfileMap = mProfileMap;
    loaded.mNextProfileId = mNextProfileId;
    loaded.mNextUseOrder = mNextUseOrder;
    const PlayerFileRead read = SyncPlayerFile(path, [&loaded](DataSync& sync) { loaded.SyncState(sync); });
    if (read == PlayerFileRead::Damaged)
    {
        Log(LogLevel::Warning, "game", "Player data: damaged roster file");
        // The entries that still read lend their names to the players found again.
        ProfileMap known = loaded.mProfileMap;
        std::vector<unsigned char> bytes;
        if (ReadPlayerFile(path, bytes) == PlayerFileRead::Loaded)
            SalvageNames(bytes, known);
        SetAsidePlayerFile(path);
        mSetAside = true;
        if (Rebuild(known))
            Save();
        return;
    }
    if (read != PlayerFileRead::Loaded)
        return;
    mProfileMap.swap(loaded.mProfileMap);
    mNextProfileId = loaded.mNextProfileId;
    mNextUseOrder = loaded.mNextUseOrder;
    // A file that reads whole may still be wrong: a changed number hides a player's files, and
    // two entries may claim one number. The file as it was is kept beside the mended one.
    if (MendNumbers())
    {
        Log(LogLevel::Warning, "game", "Player data: the roster file does not match the players' own files");
        SetAsidePlayerFile(path);
        mSetAside = true;
        Save();
    }
}

void ProfileMgr::SalvageNames(const std::vector<unsigned char>& bytes, ProfileMap& known)
{
    // Whatever the version and count say (either may be the damaged bytes), the entries are read
    // one after another to the first that does not read; a name no player could have typed, or
    // a number no player has, ends the walk too.
    constexpr size_t kHeader = 4 + 2;
    constexpr size_t kLongestName = 64;
    try
    {
        DataReader reader;
        reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        DataSync sync(reader);
        uint8_t header[kHeader];
        reader.ReadBytes(header, kHeader);
        while (reader.GetBytesLeft() > 0)
        {
            PlayerInfo player;
            player.SyncSummary(sync);
            const bool typed = !player.mName.empty() && player.mName.size() <= kLongestName &&
                               std::none_of(player.mName.begin(), player.mName.end(),
                                            [](char c) { return static_cast<unsigned char>(c) < 0x20; });
            if (!typed || player.mId < 1)
                break;
            known.try_emplace(player.mName, player);
        }
    }
    catch (const DataReaderException&)
    {
    }
}

bool ProfileMgr::TakeSetAsideNotice()
{
    const bool setAside = mSetAside;
    mSetAside = false;
    return setAside;
}

std::vector<int> ProfileMgr::PlayerFileNumbers()
{
    std::vector<int> ids;
    // The folder as the writes asked for so far leave it.
    WaitForPlayerFiles();
    const std::string folder = GetPlayerDocumentsDir() + "userdata/";
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            int id = 0;
            int end = 0;
            if (std::sscanf(entry->d_name, "user%9d.dat%n", &id, &end) == 1 && entry->d_name[end] == '\0' &&
                id > 0 && "user" + std::to_string(id) + ".dat" == entry->d_name)
                ids.push_back(id);
        }
        closedir(dir);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool ProfileMgr::ReadsWhole(int id) const
{
    // Only a player whose own file is whole comes back; a damaged one is set aside.
    PlayerInfo player(mApp);
    player.mId = id;
    const PlayerFileRead read =
        SyncPlayerFile(player.GetDetailsPath(), [&player](DataSync& sync) { player.SyncDetails(sync); });
    if (read == PlayerFileRead::Damaged)
        SetAsidePlayerFile(player.GetDetailsPath());
    return read == PlayerFileRead::Loaded;
}

void ProfileMgr::AddFoundPlayer(int id, const std::string& name)
{
    std::string chosen = name;
    for (int tries = 1; mProfileMap.count(chosen) != 0; tries++)
        chosen = name + " " + std::to_string(id) + (tries > 1 ? "." + std::to_string(tries) : "");
    PlayerInfo& entry = mProfileMap.try_emplace(chosen, mApp).first->second;
    entry.mName = chosen;
    entry.mId = id;
    entry.mUseOrder = static_cast<int>(mNextUseOrder++);
    Log(LogLevel::Info, "game",
        "Player data: player " + chosen + " found again in " + entry.GetDetailsPath());
}

bool ProfileMgr::Rebuild(const ProfileMap& known)
{
    bool added = false;
    for (const int id : PlayerFileNumbers())
    {
        const bool listed = std::any_of(mProfileMap.begin(), mProfileMap.end(),
                                        [id](const auto& entry) { return entry.second.mId == id; });
        // No new player takes the number of a file found here.
        mNextProfileId = std::max(mNextProfileId, id + 1);
        if (listed || !ReadsWhole(id))
            continue;
        // Only a roster entry with the file's number names the player: nothing else on the disk
        // ties a name to a number (the statistics file keeps a name, but it may be a deleted
        // player's).
        const auto name = std::find_if(known.begin(), known.end(),
                                       [id](const auto& entry) { return entry.second.mId == id; });
        AddFoundPlayer(id, name != known.end() ? name->second.mName : "Player " + std::to_string(id));
        added = true;
    }
    return added;
}

bool ProfileMgr::MendNumbers()
{
    const std::vector<int> files = PlayerFileNumbers();
    const auto hasFile = [&files](int id) { return std::binary_search(files.begin(), files.end(), id); };
    // The first entry with a number keeps it; an entry after it with the same number, or with a
    // number no player has, needs another. An entry whose file is not there is a new player's
    // that was not saved yet, or one whose number changed.
    std::set<int> held;
    std::vector<PlayerInfo*> renumbered;
    std::vector<PlayerInfo*> withoutFile;
    for (auto& [name, player] : mProfileMap)
    {
        if (player.mId < 1 || !held.insert(player.mId).second)
            renumbered.push_back(&player);
        else if (!hasFile(player.mId))
            withoutFile.push_back(&player);
    }
    std::vector<int> unlisted;
    for (const int id : files)
    {
        if (held.count(id) == 0 && ReadsWhole(id))
            unlisted.push_back(id);
    }
    if (renumbered.empty() && unlisted.empty())
        return false;

    // One entry without a file of its own and one whole file without an entry: the file is that
    // entry's, its number changed.
    if (renumbered.size() + withoutFile.size() == 1 && unlisted.size() == 1)
    {
        PlayerInfo& player = renumbered.empty() ? *withoutFile.front() : *renumbered.front();
        Log(LogLevel::Info, "game",
            "Player data: player " + player.mName + " numbered " + std::to_string(player.mId) + " again as " +
                std::to_string(unlisted.front()));
        player.mId = unlisted.front();
        renumbered.clear();
        unlisted.clear();
    }
    // No new player takes the number of an entry or of a file found here.
    mNextProfileId = files.empty() ? 1 : files.back() + 1;
    for (const auto& entry : mProfileMap)
    {
        if (entry.second.mId > 0 && entry.second.mId < std::numeric_limits<int>::max())
            mNextProfileId = std::max(mNextProfileId, entry.second.mId + 1);
    }
    for (PlayerInfo* player : renumbered)
    {
        Log(LogLevel::Info, "game",
            "Player data: player " + player->mName + " given the new number " +
                std::to_string(mNextProfileId));
        player->mId = mNextProfileId++;
    }
    for (const int id : unlisted)
        AddFoundPlayer(id, "Player " + std::to_string(id));
    return true;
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

PlayerInfo* ProfileMgr::AddProfile(const std::string& name, const PlayerInfo* keep)
{
    const auto [entry, added] = mProfileMap.try_emplace(name, mApp);
    if (!added)
        return nullptr;
    PlayerInfo& player = entry->second;
    player.mName = name;
    player.mId = mNextProfileId;
    mNextProfileId = static_cast<int>(static_cast<unsigned>(mNextProfileId) + 1);
    player.mUseOrder = static_cast<int>(mNextUseOrder++);
    // The current player may be the least recently used (a rename stamps the others); its record
    // is in use, so the next oldest goes in its place.
    DeleteOldProfiles({&player, keep});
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

bool ProfileMgr::DeleteOldestProfile(std::initializer_list<const PlayerInfo*> spared)
{
    const auto isSpared = [&](const PlayerInfo& player)
    { return std::find(spared.begin(), spared.end(), &player) != spared.end(); };
    auto oldest = mProfileMap.end();
    for (auto it = mProfileMap.begin(); it != mProfileMap.end(); ++it)
    {
        if (isSpared(it->second))
            continue;
        // On equal numbers the first in name order goes.
        if (oldest == mProfileMap.end() ||
            static_cast<unsigned>(it->second.mUseOrder) < static_cast<unsigned>(oldest->second.mUseOrder))
            oldest = it;
    }
    if (oldest == mProfileMap.end())
        return false;
    DeleteProfile(oldest);
    return true;
}

void ProfileMgr::DeleteOldProfiles(std::initializer_list<const PlayerInfo*> spared)
{
    while (mProfileMap.size() > MAX_PROFILES)
    {
        if (!DeleteOldestProfile(spared))
            return;
    }
}

} // namespace Veze
