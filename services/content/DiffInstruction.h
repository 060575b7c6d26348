// The instructions of a patch archive: add a whole file, change a file by blocks of replaced
// bytes, remove a file. Each checks the work folder before it runs (initial state), changes it,
// and checks it afterwards against the final state's digests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace DiffArchive
{

class CabinetEntry;

class DiffInstruction
{
public:
    DiffInstruction() = default;
    virtual ~DiffInstruction() = default;
    DiffInstruction(const DiffInstruction&) = delete;
    DiffInstruction& operator=(const DiffInstruction&) = delete;

    // Each takes the work folder; Execute's success shows only in VerifyFinalState.
    virtual void Execute(const std::wstring& folder) = 0;
    virtual bool VerifyInitialState(const std::wstring& folder) = 0;
    virtual bool VerifyFinalState(const std::wstring& folder) = 0;

    // Entries of the initial and final cabinets, not owned; null where the kind has no use.
    CabinetEntry* mInitialEntry = nullptr;
    CabinetEntry* mFinalEntry = nullptr;
};

// One block of a change: OLDLENGTH bytes at OLDOFFSET of the old file become the new bytes.
struct ChangeBlockInfo
{
    uint32_t mOldOffset = 0;
    uint32_t mOldLength = 0;
    // Carried by archives and kept, never used when applying.
    uint32_t mReserved = 0;
    std::vector<uint8_t> mNewData;
};

// "ADD ": writes the whole file of the final-state entry.
class AddFileInstruction : public DiffInstruction
{
public:
    void Execute(const std::wstring& folder) override;
    bool VerifyInitialState(const std::wstring& folder) override { return true; }
    bool VerifyFinalState(const std::wstring& folder) override;
    // Replaces the file bytes by a copy; a null pointer leaves the instruction empty.
    void SetFileData(const uint8_t* data, uint32_t size);

    std::vector<uint8_t> mData;
};

// "CHNG": rebuilds the final-state entry's file from its old content and the change blocks,
// and keeps the result only when it matches the final digest.
class ChangeFileInstruction : public DiffInstruction
{
public:
    void Execute(const std::wstring& folder) override;
    bool VerifyInitialState(const std::wstring& folder) override;
    bool VerifyFinalState(const std::wstring& folder) override;
    void AddChangeBlock(const ChangeBlockInfo& block) { mChangeBlocks.push_back(block); }
    static bool VerifyFileHash(const std::string& path, const CabinetEntry& entry);

    std::vector<ChangeBlockInfo> mChangeBlocks;

private:
    bool WriteChangedFile(FILE* oldFile, FILE* newFile) const;
};

// "DELE": removes the initial-state entry's file.
class RemoveFileInstruction : public DiffInstruction
{
public:
    void Execute(const std::wstring& folder) override;
    bool VerifyInitialState(const std::wstring& folder) override { return true; }
    bool VerifyFinalState(const std::wstring& folder) override;
};

} // namespace DiffArchive
