// The two file lists of a patch archive: the files of the initial and of the final state, each
// with its SHA-256 digest, attribute word and index. Names are unique when compared upper-cased,
// indexes are unique; instructions refer to entries by index.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace DiffArchive
{

class CabinetEntry
{
public:
    void SetFileHash(const uint8_t hash[32]);
    void GetFileHash(uint8_t hash[32]) const;

    // The name as stored and the relative path it stands for, checked when the entry is made.
    std::wstring mName;
    std::string mPath;
    uint8_t mHash[32] = {};
    uint32_t mAttributes = 0;
    int32_t mIndex = -1;
};

class FileCabinet
{
public:
    FileCabinet() = default;
    virtual ~FileCabinet() = default;
    FileCabinet(const FileCabinet&) = delete;
    FileCabinet& operator=(const FileCabinet&) = delete;

    // False when the name is taken (compared upper-cased) or is no safe relative path (empty
    // part, ".", "..", absolute, NUL); otherwise makes the entry and hands it out.
    bool AddEntry(const std::wstring& name, CabinetEntry** entry);
    CabinetEntry* FindEntry(const std::wstring& name) const;
    // False when the entry's name is not registered or the index is taken.
    bool SetIndex(CabinetEntry* entry, int32_t index);
    CabinetEntry* GetIndexedEntry(int32_t index) const;
    void RemoveAllEntries();
    size_t GetEntryCount() const { return mEntries.size(); }

private:
    std::map<std::wstring, std::unique_ptr<CabinetEntry>> mEntries;
    std::map<int32_t, CabinetEntry*> mIndexed;
};

} // namespace DiffArchive
