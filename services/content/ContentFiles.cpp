// File and folder steps of the content update.
#include "services/content/ContentFiles.h"

#include "services/content/Sha256.h"

#include "framework/util/VezeCommon.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace DynamicContent
{
namespace
{

// Prepares folder trees beside their target and swaps them in whole. ReplaceFolderWithCopy and
// MergeFolderWithCopy fill a new sibling from MakeFolderBeside and hand it to ReplaceFolder, which
// consumes it whether the swap succeeds or not. Keeping the sibling in the same parent is what
// lets a rename do the swap. HashFile, EntryNameToPath and MakeParentFolders stand apart from
// this: they digest a file, and turn entry names into paths with their folders below a root.
std::string ParentOf(const std::string& folder)
{
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

// Trailing slashes go first, as in ParentOf: "/c/net/" gives "net" with the parent "/c".
// Untrimmed, the new folder would land inside FOLDER instead of beside it.
std::string BaseNameOf(const std::string& folder)
{
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

bool IsRealFolder(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

bool HashFile(const std::string& path, uint8_t digest[32])
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    sha256_ctx ctx;
    sha256_begin(&ctx);
    unsigned char piece[2048];
    bool ok = true;
    for (;;)
    {
        const ssize_t got = read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        sha256_hash(piece, size_t(got), &ctx);
    }
    close(fd);
    if (ok)
        sha256_end(digest, &ctx);
    return ok;
}

bool EntryNameToPath(const std::wstring& name, std::string* path)
{
    std::string joined;
    std::wstring part;
    for (size_t i = 0; i <= name.size(); ++i)
    {
        // One step past the end acts as a separator, so the last part passes the same checks.
        // "a\b" gives "a/b"; "a/" ends in an empty part and fails, as does an empty name.
        const wchar_t c = i < name.size() ? name[i] : L'/';
        // System calls stop reading a path at a NUL, so a name holding one would reach a different
        // file than the one checked.
        if (c == L'\0')
            return false;
        if (c != L'/' && c != L'\\')
        {
            part += c;
            continue;
        }
        // An empty part covers absolute names, doubled separators and a trailing separator.
        if (part.empty() || part == L"." || part == L"..")
            return false;
        if (!joined.empty())
            joined += '/';
        joined += Veze::VezeCommon::WStringToUTF8String(part);
        part.clear();
    }
    *path = joined;
    return true;
}

std::string MakeFolderBeside(const std::string& folder)
{
    std::string pattern = ParentOf(folder) + "/." + BaseNameOf(folder) + ".XXXXXX";
    // mkdtemp writes the unique name over the X characters, so it needs a writable, NUL-terminated
    // buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        return std::string();
    return std::string(buffer.data());
}

bool MakeParentFolders(const std::string& root, const std::string& relative)
{
    std::string path = root;
    size_t start = 0;
    // For "a/b/f" this makes a and a/b below ROOT; f has no slash after it and is left to the
    // caller.
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', start))
    {
        path += "/" + relative.substr(start, slash - start);
        start = slash + 1;
        // EEXIST passes here, and the lstat check below then rejects an existing file or link;
        // going through a link could lead out of ROOT.
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (!IsRealFolder(path))
            return false;
    }
    return true;
}

bool RemoveTree(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
    return !error;
}

bool ReplaceFolder(const std::string& folder, const std::string& replacement)
{
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0)
    {
        // An exchange needs both names to exist, so a missing FOLDER takes a plain rename.
        if (errno == ENOENT && rename(replacement.c_str(), folder.c_str()) == 0)
            return true;
        RemoveTree(replacement);
        return false;
    }
    // One atomic exchange: at every moment FOLDER holds either the old or the new tree.
    if (!S_ISDIR(info.st_mode) ||
        renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0)
    {
        RemoveTree(replacement);
        return false;
    }
    // After the exchange this path holds the old tree. A failed removal does not change the
    // result, as the new tree is in place either way.
    RemoveTree(replacement);
    return true;
}

bool ReplaceFolderWithCopy(const std::string& folder, const std::string& source)
{
    const std::string copy = MakeFolderBeside(folder);
    if (copy.empty())
        return false;
    if (source.empty() || !Veze::VezeCommon::CopyDirectory(source, copy))
    {
        RemoveTree(copy);
        return false;
    }
    return ReplaceFolder(folder, copy);
}

bool MergeFolderWithCopy(const std::string& folder, const std::string& source)
{
    const std::string copy = MakeFolderBeside(folder);
    if (copy.empty())
        return false;
    struct stat info;
    const bool present = lstat(folder.c_str(), &info) == 0;
    // FOLDER is copied first and SOURCE over it, so SOURCE wins where both have a file.
    if (source.empty() || (present && !Veze::VezeCommon::CopyDirectory(folder, copy)) ||
        !Veze::VezeCommon::CopyDirectory(source, copy))
    {
        RemoveTree(copy);
        return false;
    }
    return ReplaceFolder(folder, copy);
}

} // namespace DynamicContent
