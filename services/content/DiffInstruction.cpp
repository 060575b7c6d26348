// Adding, changing and removing files in the work folder of a patch.
#include "services/content/DiffInstruction.h"

#include "services/content/ContentFiles.h"
#include "services/content/FileCabinet.h"

#include "framework/util/VezeCommon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DiffArchive
{
namespace
{

// Applies patch instructions to files below a work folder: writing a whole file, splicing blocks
// into an existing one, or deleting one. Execute reports nothing, so the outcome shows only in
// VerifyFinalState, which rehashes the file on disk or, for a removal, checks that it is gone. The
// cabinet entries supply both the path and the expected digest and must be set beforehand; without
// the entry it needs, Execute does nothing.
constexpr size_t kPieceSize = 2048;

std::string PathIn(const std::wstring& folder, const CabinetEntry& entry)
{
    return Veze::VezeCommon::WStringToUTF8String(folder) + "/" + entry.mPath;
}

// A file that cannot be hashed counts as a mismatch, so a missing file fails the check like a
// damaged one.
bool DigestMatches(const std::string& path, const CabinetEntry& entry)
{
    uint8_t digest[32];
    return DynamicContent::HashFile(path, digest) && std::memcmp(digest, entry.mHash, sizeof digest) == 0;
}

FILE* OpenNoFollow(const std::string& path, int flags, const char* mode)
{
    // With O_NOFOLLOW the open fails when the last path component is a symbolic link, so the
    // link's target is neither read nor truncated. The mode 0600 matters only when O_CREAT makes a
    // new file.
    const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, mode);
    // Only a successful fdopen passes the descriptor to the stream; on failure it must be closed
    // here or it leaks.
    if (file == nullptr)
        close(fd);
    return file;
}

// Copies up to COUNT bytes; stops early at the end of the old file. False on a read or write
// error.
bool CopyBytes(FILE* from, FILE* to, uint64_t count)
{
    uint8_t piece[kPieceSize];
    while (count > 0)
    {
        const size_t want = size_t(std::min<uint64_t>(count, kPieceSize));
        const size_t got = fread(piece, 1, want, from);
        if (got > 0 && fwrite(piece, 1, got, to) != got)
            return false;
        // A short read is either the end of the file, which counts as success, or an error; ferror
        // tells them apart.
        if (got < want)
            return ferror(from) == 0;
        count -= got;
    }
    return true;
}

} // namespace

void AddFileInstruction::SetFileData(const uint8_t* data, uint32_t size)
{
    mData.clear();
    if (data != nullptr)
        mData.assign(data, data + size);
}

void AddFileInstruction::Execute(const std::wstring& folder)
{
    if (mFinalEntry == nullptr ||
        !DynamicContent::MakeParentFolders(Veze::VezeCommon::WStringToUTF8String(folder), mFinalEntry->mPath))
        return;
    FILE* file = OpenNoFollow(PathIn(folder, *mFinalEntry), O_WRONLY | O_CREAT | O_TRUNC, "wb");
    if (file == nullptr)
        return;
    // A short write leaves a file that fails the final check.
    if (!mData.empty())
        fwrite(mData.data(), 1, mData.size(), file);
    fclose(file);
}

bool AddFileInstruction::VerifyFinalState(const std::wstring& folder)
{
    return mFinalEntry != nullptr && DigestMatches(PathIn(folder, *mFinalEntry), *mFinalEntry);
}

bool ChangeFileInstruction::VerifyFileHash(const std::string& path, const CabinetEntry& entry)
{
    return DigestMatches(path, entry);
}

bool ChangeFileInstruction::VerifyInitialState(const std::wstring& folder)
{
    return mInitialEntry != nullptr && VerifyFileHash(PathIn(folder, *mInitialEntry), *mInitialEntry);
}

bool ChangeFileInstruction::VerifyFinalState(const std::wstring& folder)
{
    return mFinalEntry != nullptr && VerifyFileHash(PathIn(folder, *mFinalEntry), *mFinalEntry);
}

// Blocks are applied in list order and the old file is only read forwards, so they must be sorted
// by offset and not overlap. For the old file "ABCDEFGHIJ" and one block with offset 3, length 2
// and new bytes "xyz", this copies "ABC", writes "xyz", skips "DE" and copies the rest, giving
// "ABCxyzFGHIJ".
bool ChangeFileInstruction::WriteChangedFile(FILE* oldFile, FILE* newFile) const
{
    uint64_t position = 0;
    for (const ChangeBlockInfo& block : mChangeBlocks)
    {
        // A block that starts behind the bytes already consumed copies nothing first.
        if (position < block.mOldOffset)
        {
            if (!CopyBytes(oldFile, newFile, block.mOldOffset - position))
                return false;
            position = block.mOldOffset;
        }
        if (!block.mNewData.empty() &&
            fwrite(block.mNewData.data(), 1, block.mNewData.size(), newFile) != block.mNewData.size())
            return false;
        if (fseeko(oldFile, off_t(block.mOldLength), SEEK_CUR) != 0)
            return false;
        position += block.mOldLength;
    }
    // The huge count means "to the end": CopyBytes stops at the first short read. With no blocks
    // at all this copies the whole file.
    return CopyBytes(oldFile, newFile, UINT64_MAX);
}

void ChangeFileInstruction::Execute(const std::wstring& folder)
{
    if (mInitialEntry == nullptr || mFinalEntry == nullptr)
        return;
    // The new file is built beside the old one and renamed over it only when it matches the
    // final digest; otherwise it is removed and the old file stays.
    const std::string oldPath = PathIn(folder, *mFinalEntry);
    std::string pattern = oldPath + ".chng-XXXXXX";
    // mkstemp overwrites the X's in place, so from here on the pattern holds the real name of the
    // new file. Being in the same folder as the old file, it can be renamed over it in one step.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return;
    const std::string& newPath = pattern;
    FILE* newFile = fdopen(fd, "wb");
    FILE* oldFile = OpenNoFollow(oldPath, O_RDONLY, "rb");
    bool written = false;
    if (newFile != nullptr && oldFile != nullptr)
        written = WriteChangedFile(oldFile, newFile);
    if (oldFile != nullptr)
        fclose(oldFile);
    // Closing flushes the buffered bytes, so it has to come before the digest check, and a failed
    // close counts as a failed write. fclose stands first in the condition so that the stream is
    // closed even when writing failed.
    if (newFile != nullptr)
        written = (fclose(newFile) == 0) && written;
    else
        close(fd);
    if (!written || !VerifyFileHash(newPath, *mFinalEntry) || rename(newPath.c_str(), oldPath.c_str()) != 0)
        unlink(newPath.c_str());
}

void RemoveFileInstruction::Execute(const std::wstring& folder)
{
    if (mInitialEntry != nullptr)
        unlink(PathIn(folder, *mInitialEntry).c_str());
}

bool RemoveFileInstruction::VerifyFinalState(const std::wstring& folder)
{
    // lstat looks at the link itself, so a dangling symbolic link still counts as present. Only
    // ENOENT proves absence; another error, such as a denied folder, fails the check. A file that
    // was never there passes.
    struct stat info;
    return mInitialEntry != nullptr && lstat(PathIn(folder, *mInitialEntry).c_str(), &info) != 0 &&
           errno == ENOENT;
}

} // namespace DiffArchive
