// The file lists of a patch archive.
#include "services/content/FileCabinet.h"

#include "services/content/ContentFiles.h"

#include "framework/util/VezeCommon.h"

#include <cstring>

namespace DiffArchive
{

// Keeps the entries of one file list, owned by a map keyed by upper-cased name, and a second map
// that leads from an index to the same entries without owning them. An entry is first added by
// name and can then be given an index; both lookups return null when nothing matches.
void CabinetEntry::SetFileHash(const uint8_t hash[32])
{
    std::memcpy(mHash, hash, sizeof mHash);
}

void CabinetEntry::GetFileHash(uint8_t hash[32]) const
{
    std::memcpy(hash, mHash, sizeof mHash);
}

bool FileCabinet::AddEntry(const std::wstring& name, CabinetEntry** entry)
{
    std::string path;
    if (!DynamicContent::EntryNameToPath(name, &path))
        return false;
    const std::wstring key = Veze::VezeCommon::StringToUpper(name);
    if (mEntries.count(key) != 0)
        return false;
    // The entry lives on the heap, so the pointer handed out stays valid when ownership moves into
    // the map, until RemoveAllEntries or the cabinet's destruction.
    auto made = std::make_unique<CabinetEntry>();
    made->mName = name;
    made->mPath = path;
    *entry = made.get();
    mEntries.emplace(key, std::move(made));
    return true;
}

CabinetEntry* FileCabinet::FindEntry(const std::wstring& name) const
{
    const auto it = mEntries.find(Veze::VezeCommon::StringToUpper(name));
    return it == mEntries.end() ? nullptr : it->second.get();
}

bool FileCabinet::SetIndex(CabinetEntry* entry, int32_t index)
{
    // Comparing pointers, not just names, also refuses an entry of the same name that belongs to
    // another cabinet.
    if (entry == nullptr || FindEntry(entry->mName) != entry || mIndexed.count(index) != 0)
        return false;
    mIndexed.emplace(index, entry);
    entry->mIndex = index;
    return true;
}

CabinetEntry* FileCabinet::GetIndexedEntry(int32_t index) const
{
    const auto it = mIndexed.find(index);
    return it == mIndexed.end() ? nullptr : it->second;
}

void FileCabinet::RemoveAllEntries()
{
    mIndexed.clear();
    mEntries.clear();
}

} // namespace DiffArchive
