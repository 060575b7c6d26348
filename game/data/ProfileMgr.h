// The roster of player profiles on the device: one record per player, keyed by name without
// regard to case, numbered, stamped with its last use, trimmed to 200 profiles and kept in
// "userdata/users.dat" under the documents folder.
#pragma once

#include "framework/resources/StringLessNoCase.h"
#include "game/data/PlayerInfo.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace Veze
{

class AppServices;
class DataSync;

using ProfileMap = std::map<std::string, PlayerInfo, StringLessNoCase>;

class ProfileMgr
{
public:
    static const int ROSTER_VERSION = 1;
    static const size_t MAX_PROFILES = 200;

    // APP is handed to the player records (their default texts); none gives the English ones.
    explicit ProfileMgr(const AppServices* app = nullptr);
    virtual ~ProfileMgr() = default;

    void Clear();
    void SyncState(DataSync& sync);
    // A missing or unreadable file leaves the roster unchanged; a damaged one is set aside with
    // ".bad", and the players whose own details files are whole are added back (named as the
    // damaged file named them where it could still be read, else "Player N") and the roster
    // written anew. A file that reads whole is checked against the details files: an entry
    // whose number another entry holds or no player can have is numbered anew, a whole details
    // file no entry names comes back (to the one entry without a file when there is exactly one
    // of each, else as "Player N"); the file is then set aside and the mended roster written.
    void Load();
    // True once after Load set a damaged roster aside: the player is told.
    bool TakeSetAsideNotice();
    // Adds to KNOWN the entries of a damaged roster file's BYTES that still read, in order from
    // its first entry.
    static void SalvageNames(const std::vector<unsigned char>& bytes, ProfileMap& known);
    bool Save();

    // Adds a profile named NAME, null when the name is taken. Trimming the roster to its size
    // spares the new record and KEEP (the current player, whose record its holder goes on using).
    PlayerInfo* AddProfile(const std::string& name, const PlayerInfo* keep = nullptr);
    PlayerInfo* GetProfile(const std::string& name);
    PlayerInfo* GetAnyProfile();
    bool DeleteProfile(const std::string& name);
    void DeleteProfile(ProfileMap::iterator entry);
    bool RenameProfile(const std::string& oldName, const std::string& newName);
    // Deletes the least recently used profile that is none of SPARED (null entries spare
    // nothing); false when there was none.
    bool DeleteOldestProfile(std::initializer_list<const PlayerInfo*> spared = {});
    void DeleteOldProfiles(std::initializer_list<const PlayerInfo*> spared = {});

    ProfileMap& GetProfileMap() { return mProfileMap; }
    std::string GetPath() const;

    ProfileMap mProfileMap;
    int mNextProfileId;
    unsigned mNextUseOrder;

private:
    const AppServices* mApp;

    PlayerInfo* HandOut(PlayerInfo& player);
    // Adds the players of the details files that are whole and not listed; true when any was.
    bool Rebuild(const ProfileMap& known);
    // Gives every entry a number of its own and adds the whole details files no entry names;
    // true when the roster changed.
    bool MendNumbers();
    // The numbers of the details files in the user data folder, in order.
    static std::vector<int> PlayerFileNumbers();
    // Whether the details file numbered ID reads whole; a damaged one is set aside.
    bool ReadsWhole(int id) const;
    // Adds the player of the details file numbered ID under NAME, or under NAME and the number
    // when NAME is taken.
    void AddFoundPlayer(int id, const std::string& name);

    bool mSetAside = false;
};

} // namespace Veze
