// Loading and applying patch archives. Every count and length in the body is checked against the
// inflated bytes that remain before anything is allocated for it.
#include "services/content/Archive.h"

#include "services/content/ContentFiles.h"
#include "services/content/DiffInstruction.h"
#include "services/content/ZipIn.h"

#include "framework/util/VezeCommon.h"
#include "framework/util/Win32Emulation.h"

#include <cstdio>

namespace DiffArchive
{
namespace
{

// Parses a patch archive into memory and applies it to a folder. Loading checks a plain 12-byte
// header, inflates everything after it into a ZipIn, and then reads the initial cabinet, the final
// cabinet and the instructions in that order, because instructions name cabinet entries by index.
// The small readers take little-endian fields and return false on a short read, which ends the
// load. Applying works from the instructions left by the last load and touches only a copy of the
// folder until the final checks have passed.
constexpr uint32_t kMagicDiff = 0x46464944; // "DIFF"
constexpr uint32_t kMagicArch = 0x48435241; // "ARCH"
constexpr uint32_t kTagChange = 0x474E4843; // "CHNG"
constexpr uint32_t kTagRemove = 0x454C4544; // "DELE"
constexpr uint32_t kTagAdd = 0x20444441;    // "ADD "
constexpr size_t kPieceSize = 2048;

bool ReadU32(FILE* file, uint32_t* value)
{
    uint8_t bytes[4];
    if (fread(bytes, 1, 4, file) != 4)
        return false;
    *value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
             (uint32_t(bytes[3]) << 24);
    return true;
}

bool ReadU32(ZipIn& zip, uint32_t* value)
{
    uint8_t bytes[4];
    // Asks for one item of 4 bytes, so any result but 1 means that the body ended inside the
    // field.
    if (zip.ReadData(bytes, 4, 1) != 1)
        return false;
    *value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
             (uint32_t(bytes[3]) << 24);
    return true;
}

// Exactly SIZE bytes, refused before allocating when fewer remain.
bool ReadBytes(ZipIn& zip, uint32_t size, std::vector<uint8_t>* bytes)
{
    if (size > uint32_t(zip.GetDataAvailable()))
        return false;
    bytes->resize(size);
    return size == 0 || zip.ReadData(bytes->data(), 1, int32_t(size)) == int32_t(size);
}

// Resolves a stored index to an entry of a cabinet that is already loaded; an index without an
// entry fails the load, so instructions never hold a null entry.
bool ReadEntryRef(ZipIn& zip, const FileCabinet& cabinet, CabinetEntry** entry)
{
    uint32_t index;
    if (!ReadU32(zip, &index))
        return false;
    *entry = cabinet.GetIndexedEntry(int32_t(index));
    return *entry != nullptr;
}

} // namespace

Archive::Archive() = default;
// Defined here, where DiffInstruction is a complete type, as the unique_ptr members need for
// deletion.
Archive::~Archive() = default;

void Archive::Clear()
{
    // Instructions go first because they hold raw pointers to entries of the two cabinets.
    mInstructions.clear();
    mInitialCabinet.RemoveAllEntries();
    mFinalCabinet.RemoveAllEntries();
}

bool Archive::LoadFromFile(const std::wstring& path)
{
    Clear();
    FILE* file = Veze::Win32Emulation::_wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    uint32_t magic1, magic2, version;
    if (!ReadU32(file, &magic1) || !ReadU32(file, &magic2) || !ReadU32(file, &version) ||
        magic1 != kMagicDiff || magic2 != kMagicArch || version != 0)
    {
        fclose(file);
        return false;
    }
    // LoadBody takes over the open file, placed just after the header, and closes it on each of
    // its paths.
    return LoadBody(file);
}

// Inflates the whole body before parsing any of it, so that GetDataAvailable is the true number of
// bytes left when a stored length is tested against it.
bool Archive::LoadBody(FILE* file)
{
    auto zip = std::make_unique<ZipIn>();
    zip->SetOutputLimit(mMaxBodySize);
    uint8_t piece[kPieceSize];
    for (;;)
    {
        const size_t got = fread(piece, 1, sizeof piece, file);
        if (got > 0 && zip->AddData(piece, 1, int32_t(got)) != int32_t(got))
        {
            fclose(file);
            return false;
        }
        // A short read means end of file or a read error, told apart by ferror below. A body of
        // 5000 bytes comes as 2048, 2048 and 904.
        if (got < sizeof piece)
            break;
    }
    const bool readError = ferror(file) != 0;
    // An inflate error at the flush is not the loader's failure: the bytes inflated before it
    // are read as usual, and the field reads and the leftover test decide.
    zip->Flush();
    fclose(file);
    // A body cut off by the size limit is refused even if its first part parses.
    if (readError || zip->HasExceededLimit())
        return false;

    if (!ReadCabinet(*zip, mInitialCabinet) || !ReadCabinet(*zip, mFinalCabinet))
        return false;
    uint32_t count;
    if (!ReadU32(*zip, &count))
        return false;
    // The count needs no limit of its own: each pass consumes at least a 4-byte tag, so an
    // inflated count fails when the data runs out.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadInstruction(*zip))
            return false;
    }
    return zip->GetDataAvailable() == 0;
}

// Reads a count and then one record per file: index, attributes, 32-byte digest, name length in
// 16-bit units, and the name, which makes 44 bytes plus 2 per unit.
bool Archive::ReadCabinet(ZipIn& zip, FileCabinet& cabinet)
{
    uint32_t count;
    if (!ReadU32(zip, &count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t index, attributes, nameLength;
        uint8_t hash[32];
        if (!ReadU32(zip, &index) || !ReadU32(zip, &attributes) || zip.ReadData(hash, 32, 1) != 1 ||
            !ReadU32(zip, &nameLength))
            return false;
        std::vector<uint8_t> units;
        // Dividing the remaining bytes avoids overflow in the doubling: a length of 0x80000001
        // times 2 would wrap to 2 and pass a plain comparison.
        if (nameLength > uint32_t(zip.GetDataAvailable()) / 2 || !ReadBytes(zip, nameLength * 2, &units))
            return false;
        std::wstring name;
        for (uint32_t u = 0; u < nameLength; ++u)
            name += wchar_t(units[2 * u] | (units[2 * u + 1] << 8));
        CabinetEntry* entry = nullptr;
        if (!cabinet.AddEntry(name, &entry))
            return false;
        entry->mAttributes = attributes;
        entry->SetFileHash(hash);
        // Registers the index under which ReadEntryRef later finds this entry.
        if (!cabinet.SetIndex(entry, int32_t(index)))
            return false;
    }
    return true;
}

// Reads one tagged instruction and appends it only when complete, so a failure halfway drops the
// partial object. A removal refers to the initial cabinet, an addition to the final one, and a
// change to both.
bool Archive::ReadInstruction(ZipIn& zip)
{
    uint32_t tag;
    if (!ReadU32(zip, &tag))
        return false;
    if (tag == kTagChange)
    {
        auto change = std::make_unique<ChangeFileInstruction>();
        uint32_t blocks;
        if (!ReadEntryRef(zip, mInitialCabinet, &change->mInitialEntry) ||
            !ReadEntryRef(zip, mFinalCabinet, &change->mFinalEntry) || !ReadU32(zip, &blocks))
            return false;
        for (uint32_t b = 0; b < blocks; ++b)
        {
            // Each block is four 32-bit fields followed by as many new bytes as the fourth one
            // says.
            ChangeBlockInfo block;
            uint32_t newLength;
            if (!ReadU32(zip, &block.mOldOffset) || !ReadU32(zip, &block.mOldLength) ||
                !ReadU32(zip, &block.mReserved) || !ReadU32(zip, &newLength) ||
                !ReadBytes(zip, newLength, &block.mNewData))
                return false;
            change->mChangeBlocks.push_back(std::move(block));
        }
        mInstructions.push_back(std::move(change));
        return true;
    }
    if (tag == kTagRemove)
    {
        auto remove = std::make_unique<RemoveFileInstruction>();
        if (!ReadEntryRef(zip, mInitialCabinet, &remove->mInitialEntry))
            return false;
        mInstructions.push_back(std::move(remove));
        return true;
    }
    if (tag == kTagAdd)
    {
        auto add = std::make_unique<AddFileInstruction>();
        uint32_t size;
        if (!ReadEntryRef(zip, mFinalCabinet, &add->mFinalEntry) || !ReadU32(zip, &size) ||
            !ReadBytes(zip, size, &add->mData))
            return false;
        mInstructions.push_back(std::move(add));
        return true;
    }
    // An unknown tag carries no length to skip by, so the load must stop here.
    return false;
}

int Archive::RunInstructions(const std::wstring& folder)
{
    const std::string target = Veze::VezeCommon::WStringToUTF8String(folder);
    // The work copy lives beside the folder, so that a checked result replaces it in one rename.
    const std::string work = DynamicContent::MakeFolderBeside(target);
    if (work.empty())
        return kInitialStateFailed;
    const int result = RunInWorkFolder(target, work);
    // After success the work folder has taken the target's place; after any other result it is
    // removed here, even if the copy was only partly made.
    if (result != kApplied)
        DynamicContent::RemoveTree(work);
    return result;
}

// Runs in three full passes. If the third instruction fails its initial check, the first two have
// not executed either.
int Archive::RunInWorkFolder(const std::string& folder, const std::string& work)
{
    if (!Veze::VezeCommon::CopyDirectory(folder, work))
        return kInitialStateFailed;
    const std::wstring workFolder = Veze::VezeCommon::UTF8StringToWString(work);
    for (const auto& instruction : mInstructions)
    {
        if (!instruction->VerifyInitialState(workFolder))
            return kInitialStateFailed;
    }
    for (const auto& instruction : mInstructions)
        instruction->Execute(workFolder);
    // Checked only after all instructions have run, so each final state is judged on the finished
    // folder.
    for (const auto& instruction : mInstructions)
    {
        if (!instruction->VerifyFinalState(workFolder))
            return kFinalStateFailed;
    }
    return DynamicContent::ReplaceFolder(folder, work) ? kApplied : kInitialStateFailed;
}

} // namespace DiffArchive
