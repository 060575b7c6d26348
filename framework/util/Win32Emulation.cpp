// Windows-style file calls over POSIX file calls and directory streams.
#include "framework/util/Win32Emulation.h"

#include "framework/util/PathUtil.h"
#include "framework/util/VezeCommon.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

namespace Veze::Win32Emulation
{

// The state behind a search handle: the open directory stream, the name pattern and the folder
// with its trailing "/".
struct __emulateFFF
{
    // Opened by FindFirstFileA and closed by FindClose. The struct has no destructor, so freeing
    // it alone would leave the stream open.
    DIR* mDir = nullptr;
    std::string mPattern;
    // Entry names are appended directly to this text, so it must end in "/".
    std::string mPath;
};

namespace
{

constexpr size_t kCopyChunk = 8192;
constexpr size_t kPathBufferLength = 1024;

// Null and INVALID_HANDLE_VALUE both mean no search. Any other value is cast without a check, so
// it must come from a find-first call and must not have been closed yet.
__emulateFFF* SearchOf(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return static_cast<__emulateFFF*>(handle);
}

// write may take fewer bytes than it is offered, so the loop goes on with the rest: if 5,000 of
// 8,192 bytes are taken, the next call offers 3,192. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const char* bytes, size_t count)
{
    while (count > 0)
    {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// Copies until read returns 0, the end of the file. Both descriptors stay the caller's to close,
// and on failure the bytes already written remain in the output.
bool CopyBytes(int in, int out)
{
    char buffer[kCopyChunk];
    for (;;)
    {
        const ssize_t count = read(in, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        if (!WriteAll(out, buffer, static_cast<size_t>(count)))
            return false;
    }
}

// Any stat error counts as absent, and so does a symbolic link whose target is missing.
bool Exists(const char* path)
{
    struct stat info = {};
    return stat(path, &info) == 0;
}

uint32_t AttributesOf(const struct stat& info, const char* name)
{
    uint32_t attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DEVICE;
    // Read-only means that owner, group and others all lack write permission; one write bit is
    // enough to clear the attribute. It does not tell whether this process may write.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // Follows the POSIX convention that a leading dot hides a name, so "." and ".." are marked
    // hidden as well. An ordinary writable file has no attribute at all and gives 0.
    if (name[0] == '.')
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

void FillFindData(const struct stat& info, const char* name, _WIN32_FIND_DATAA* data)
{
    std::memset(data, 0, sizeof(*data));
    data->dwFileAttributes = AttributesOf(info, name);
    data->ftCreationTime = MAKE_FILETIME(static_cast<int32_t>(info.st_ctime));
    data->ftLastAccessTime = MAKE_FILETIME(static_cast<int32_t>(info.st_atime));
    data->ftLastWriteTime = MAKE_FILETIME(static_cast<int32_t>(info.st_mtime));
    // The size is split into two 32-bit halves: 5,368,709,120 bytes give 1 in the high half and
    // 1,073,741,824 in the low half.
    const auto size = static_cast<uint64_t>(info.st_size);
    data->nFileSizeHigh = static_cast<uint32_t>(size >> 32);
    data->nFileSizeLow = static_cast<uint32_t>(size);
    // Copies at most kFindNameLength - 1 bytes. The record was zeroed above, so a longer name is
    // cut and still ends in a terminator.
    std::strncpy(data->cFileName, name, kFindNameLength - 1);
}

// The wide record of an 8-bit one; the name is decoded from UTF-8 (up to a malformed sequence).
void WidenFindData(const _WIN32_FIND_DATAA& narrow, _WIN32_FIND_DATAW* wide)
{
    std::memset(wide, 0, sizeof(*wide));
    wide->dwFileAttributes = narrow.dwFileAttributes;
    wide->ftCreationTime = narrow.ftCreationTime;
    wide->ftLastAccessTime = narrow.ftLastAccessTime;
    wide->ftLastWriteTime = narrow.ftLastWriteTime;
    wide->nFileSizeHigh = narrow.nFileSizeHigh;
    wide->nFileSizeLow = narrow.nFileSizeLow;
    const std::wstring name = VezeCommon::UTF8StringToWString(narrow.cFileName);
    // Leaves room for the terminator, which the memset above has already put in place.
    const size_t length = std::min(name.size(), kFindNameLength - 1);
    std::wmemcpy(wide->cFileName, name.data(), length);
}

} // namespace

Utf8::Utf8(const wchar_t* text)
{
    // Null leaves mText untouched, so the conversion is not handed a null pointer.
    if (text != nullptr)
        mText = VezeCommon::WStringToUTF8String(text);
}

bool CopyFileA(const char* source, const char* destination, bool failIfExists)
{
    // This early test leaves both files alone. O_EXCL in the open below repeats it atomically, for
    // a destination that appears in between.
    if (failIfExists && Exists(destination))
        return false;
    // The source is opened before the destination is touched, so a missing source leaves an
    // existing destination as it was.
    const int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat sourceInfo = {};
    struct stat destinationInfo = {};
    // Device and inode together identify a file, even through a link or another spelling of the
    // path. Copying a file onto itself must stop here, because O_TRUNC would empty it before the
    // first read.
    if (fstat(in, &sourceInfo) == 0 && stat(destination, &destinationInfo) == 0 &&
        sourceInfo.st_dev == destinationInfo.st_dev && sourceInfo.st_ino == destinationInfo.st_ino)
    {
        close(in);
        return false;
    }
    // Owner access first, so that a read-only destination can be overwritten.
    chmod(destination, S_IRWXU);
    const int out =
        open(destination, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0), S_IRWXU);
    if (out < 0)
    {
        close(in);
        return false;
    }
    bool ok = CopyBytes(in, out);
    close(in);
    // Some file systems report a write error only at close, so its result counts too. A failed
    // copy leaves the partial destination in place.
    if (close(out) != 0)
        ok = false;
    return ok;
}

bool CopyFileW(const wchar_t* source, const wchar_t* destination, bool failIfExists)
{
    // The Utf8 temporaries live until the end of this full expression, so the converted paths stay
    // valid throughout the call.
    return CopyFileA(Utf8(source), Utf8(destination), failIfExists);
}

bool MoveFileExW(const wchar_t* from, const wchar_t* to, uint32_t flags)
{
    const Utf8 fromPath(from);
    const Utf8 toPath(to);
    // rename replaces an existing file silently, so the default of refusing has to be tested
    // beforehand. Test and rename are two steps: a file created between them is still replaced.
    // Other flag bits have no effect.
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && Exists(toPath))
        return false;
    return std::rename(fromPath, toPath) == 0;
}

bool DeleteFileA(const char* path)
{
    return Veze::DeleteFile(path);
}

bool DeleteFileW(const wchar_t* path)
{
    return DeleteFileA(Utf8(path));
}

bool SetFileAttributesA(const char* path, uint32_t attributes)
{
    return false;
}

bool SetFileAttributesW(const wchar_t* path, uint32_t attributes)
{
    return false;
}

FILE* _wfopen(const wchar_t* path, const wchar_t* mode)
{
    // The mode is converted as well, because fopen takes both as 8-bit text. Null on failure is
    // passed on, and the caller closes the file.
    return std::fopen(Utf8(path), Utf8(mode));
}

HANDLE FindFirstFileA(const char* pattern, _WIN32_FIND_DATAA* data)
{
    const std::string patternText = pattern != nullptr ? pattern : "";
    auto search = std::make_unique<__emulateFFF>();
    search->mPath = GetFileDir(patternText, true);
    std::string name = GetFileName(patternText);
    // In Windows patterns "*.*" stands for every name, but fnmatch would demand a dot, so it is
    // replaced by "*".
    if (name.empty() || name == "*.*")
        name = "*";
    if (search->mPath.empty())
        return INVALID_HANDLE_VALUE;
    search->mDir = opendir(search->mPath.c_str());
    if (search->mDir == nullptr)
        return INVALID_HANDLE_VALUE;
    search->mPattern = name;
    // The raw search pointer already serves as a handle here. With no match, or with null data,
    // the stream is closed by hand and the unique_ptr frees the struct, so a valid handle always
    // comes with a filled first record.
    if (!FindNextFileA(search.get(), data))
    {
        closedir(search->mDir);
        return INVALID_HANDLE_VALUE;
    }
    // From here on the handle owns the search, until FindClose frees it.
    return search.release();
}

bool FindNextFileA(HANDLE handle, _WIN32_FIND_DATAA* data)
{
    __emulateFFF* search = SearchOf(handle);
    if (search == nullptr || data == nullptr)
        return false;
    while (const dirent* entry = readdir(search->mDir))
    {
        // With no flags set, "*" also matches names that begin with a dot, so "." and ".." are
        // reported. The match is case-sensitive, and entries come in directory order, unsorted.
        if (fnmatch(search->mPattern.c_str(), entry->d_name, 0) != 0)
            continue;
        struct stat info = {};
        // Describes the target of a symbolic link, not the link itself; an entry whose stat fails,
        // such as a dangling link, is passed over.
        if (stat((search->mPath + entry->d_name).c_str(), &info) != 0)
            continue;
        FillFindData(info, entry->d_name, data);
        return true;
    }
    return false;
}

HANDLE FindFirstFileW(const wchar_t* pattern, _WIN32_FIND_DATAW* data)
{
    _WIN32_FIND_DATAA narrow;
    // Always searches into a local record, so null data still yields a valid handle here, with the
    // first match already consumed. FindFirstFileA fails in that case.
    const HANDLE search = FindFirstFileA(Utf8(pattern), &narrow);
    if (search != INVALID_HANDLE_VALUE && data != nullptr)
        WidenFindData(narrow, data);
    return search;
}

bool FindNextFileW(HANDLE search, _WIN32_FIND_DATAW* data)
{
    // Tested before the search moves on, so a call with null data does not use up an entry.
    if (data == nullptr)
        return false;
    _WIN32_FIND_DATAA narrow;
    if (!FindNextFileA(search, &narrow))
        return false;
    WidenFindData(narrow, data);
    return true;
}

bool FindClose(HANDLE handle)
{
    __emulateFFF* search = SearchOf(handle);
    if (search == nullptr)
        return false;
    closedir(search->mDir);
    // The handle dangles after this, so it must not be used or closed again.
    delete search;
    return true;
}

uint32_t GetTempPathW(uint32_t capacity, wchar_t* buffer)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp != nullptr && tmp[0] != '\0') ? tmp : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    const std::wstring wide = VezeCommon::UTF8StringToWString(folder);
    // Both capacity and result count the terminator: "/tmp/" needs 6, so a capacity of 100 returns
    // 6. A capacity of 4 stores "/tm" and returns 4.
    const uint32_t count = std::min<uint32_t>(capacity, static_cast<uint32_t>(wide.size() + 1));
    if (count == 0)
        return 0;
    std::wmemcpy(buffer, wide.c_str(), count);
    // When the text was cut, the copy ended without a terminator, and this puts one over the last
    // character copied.
    buffer[count - 1] = L'\0';
    return count;
}

bool GetTempFileName(const std::string& directory, const std::string& prefix, std::string* path)
{
    std::string folder = directory;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty())
    {
        char cwd[kPathBufferLength];
        if (getcwd(cwd, sizeof(cwd)) == nullptr)
            return false;
        folder = cwd;
    }
    if (folder.back() != '/')
        folder += '/';
    char name[kPathBufferLength];
    // mkstemp needs a writable name ending in six X characters, which it replaces in place.
    // Directory "save" with an empty prefix gives "save/tmpXXXXXX". A path too long for the buffer
    // loses X characters at its end, and mkstemp then refuses it.
    std::snprintf(name, sizeof(name), "%s%sXXXXXX", folder.c_str(), prefix.empty() ? "tmp" : prefix.c_str());
    const int fd = mkstemp(name);
    if (fd < 0)
        return false;
    // mkstemp has created the file, and only the descriptor is closed. The empty file stays behind
    // and reserves the name, so removing it is up to the caller.
    close(fd);
    if (path != nullptr)
        *path = name;
    return true;
}

uint32_t GetTempFileNameW(const wchar_t* directory, const wchar_t* prefix, uint32_t unique, wchar_t* path)
{
    std::string name;
    if (!GetTempFileName(static_cast<const char*>(Utf8(directory)), static_cast<const char*>(Utf8(prefix)),
                         &name))
        return 0;
    const std::wstring wide = VezeCommon::UTF8StringToWString(name);
    // No capacity is passed in, so path must have room for the whole name. The name comes from a
    // 1,024-byte buffer and each sequence decodes to one character, so 1,024 wide characters,
    // terminator included, are enough. On failure path is left untouched.
    std::wmemcpy(path, wide.c_str(), wide.size() + 1);
    return 1;
}

} // namespace Veze::Win32Emulation
