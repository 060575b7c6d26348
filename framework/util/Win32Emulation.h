// Windows-style file calls over POSIX: file copy, rename and delete, directory searches with
// wildcard patterns, temporary paths and files, and file opening with wide paths. Wide paths are
// converted to UTF-8 and handed to the 8-bit forms. Every call reports failure by its result
// alone; none throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Veze::Win32Emulation
{

using HANDLE = void*;
// The handle value of a failed search (all bits set).
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_DEVICE = 0x40;
constexpr uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr uint32_t MOVEFILE_REPLACE_EXISTING = 1;

// 100-nanosecond intervals since 1601-01-01 UTC, low half first.
struct FILETIME
{
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};

// The FILETIME of a count of seconds since 1970-01-01 UTC.
constexpr FILETIME MAKE_FILETIME(int32_t seconds)
{
    const int64_t value = static_cast<int64_t>(seconds) * 10000000 + 116444736000000000LL;
    return FILETIME{static_cast<uint32_t>(static_cast<uint64_t>(value)),
                    static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32)};
}

constexpr size_t kFindNameLength = 1024;
constexpr size_t kFindAlternateNameLength = 14;

// One entry found by a directory search, its names in narrow or wide characters.
template <typename Char> struct FindDataOf
{
    uint32_t dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    uint32_t nFileSizeHigh;
    uint32_t nFileSizeLow;
    uint32_t dwReserved0;
    uint32_t dwReserved1;
    Char cFileName[kFindNameLength];
    Char cAlternateFileName[kFindAlternateNameLength];
};

using _WIN32_FIND_DATAA = FindDataOf<char>;
using _WIN32_FIND_DATAW = FindDataOf<wchar_t>;

// A UTF-8 copy of a null-terminated wide string for as long as the object lives; a null string
// gives the empty text, code points from U+110000 up are dropped.
class Utf8
{
public:
    explicit Utf8(const wchar_t* text);
    operator const char*() const { return mText.c_str(); }

private:
    std::string mText;
};

// Copies the bytes of source to destination (created with owner-only access, or truncated). With
// failIfExists an existing destination is left alone and the call fails. A copy of a file onto
// itself fails without touching it. A failure in the middle leaves a partial destination.
bool CopyFileA(const char* source, const char* destination, bool failIfExists);
bool CopyFileW(const wchar_t* source, const wchar_t* destination, bool failIfExists);
// Renames; fails when the destination exists unless MOVEFILE_REPLACE_EXISTING is set.
bool MoveFileExW(const wchar_t* from, const wchar_t* to, uint32_t flags);
// Removes a file or an empty folder; true also when nothing was there.
bool DeleteFileA(const char* path);
bool DeleteFileW(const wchar_t* path);
// Attributes cannot be changed here: these do nothing and answer false.
bool SetFileAttributesA(const char* path, uint32_t attributes);
bool SetFileAttributesW(const wchar_t* path, uint32_t attributes);
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);

// Searches the folder part of the pattern (up to its last "/") for names matching its last
// component under shell wildcard rules ("*.*" and the empty name match everything, "." and ".."
// included). Entries come unsorted; an entry whose status cannot be read is skipped.
HANDLE FindFirstFileA(const char* pattern, _WIN32_FIND_DATAA* data);
bool FindNextFileA(HANDLE search, _WIN32_FIND_DATAA* data);
HANDLE FindFirstFileW(const wchar_t* pattern, _WIN32_FIND_DATAW* data);
bool FindNextFileW(HANDLE search, _WIN32_FIND_DATAW* data);
// Ends a search; false for a null or invalid handle.
bool FindClose(HANDLE search);

// Copies the temporary folder (ending in "/") with its terminator, as far as capacity allows,
// and returns the number of characters copied.
uint32_t GetTempPathW(uint32_t capacity, wchar_t* buffer);
// Creates a new empty file named prefix (default "tmp") and six unique characters in the folder
// (the working folder when empty; "\" read as "/") and gives its path.
bool GetTempFileName(const std::string& directory, const std::string& prefix, std::string* path = nullptr);
// The same with wide texts; the unique number is not used. Nonzero on success.
uint32_t GetTempFileNameW(const wchar_t* directory, const wchar_t* prefix, uint32_t unique, wchar_t* path);

} // namespace Veze::Win32Emulation
