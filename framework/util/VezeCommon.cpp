// Folder, path, formatting and conversion helpers for wide paths with either separator.
#include "framework/util/VezeCommon.h"

#include "framework/util/StringUtil.h"

#include "framework/util/Win32Emulation.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <vector>

namespace Veze
{
namespace
{

template <class Char> bool IsSeparator(Char c)
{
    return c == '\\' || c == '/';
}

// Lets the path templates write one ASCII literal for both std::string and std::wstring: the
// iterator-range constructor converts each char to the element type of String.
template <class String> String Literal(const char* text)
{
    return String(text, text + std::char_traits<char>::length(text));
}

// Splits off a drive ("X:") or a network share (two separators, a server and a share name).
template <class String> String TakePrefix(String& folder)
{
    // For "C:\x\y" the prefix is "C:" and folder keeps "\x\y", so the ".." steps that JoinPath
    // folds later cannot remove the drive.
    if (folder.size() >= 2 && folder[1] == ':')
    {
        String prefix = folder.substr(0, 2);
        folder.erase(0, 2);
        return prefix;
    }
    if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1]))
    {
        size_t first = 2;
        while (first < folder.size() && !IsSeparator(folder[first]))
            ++first;
        size_t second = first + 1;
        while (second < folder.size() && !IsSeparator(folder[second]))
            ++second;
        // The separator behind the share name stays in folder: "\\srv\data\x" splits into
        // "\\srv\data" and "\x". A share with nothing behind its name is not split, and the empty
        // prefix comes back with folder unchanged.
        if (second < folder.size())
        {
            String prefix = folder.substr(0, second);
            folder.erase(0, second);
            return prefix;
        }
    }
    return String();
}

// Only leading "." and ".." steps are folded: the first ordinary step ends the walk and the rest
// of the relative path is kept as written.
template <class String> String JoinPath(const String& relative, const String& base)
{
    using Char = typename String::value_type;
    const Char backslash = '\\';
    const Char separator =
        (relative.find(backslash) != String::npos || base.find(backslash) != String::npos) ? '\\' : '/';
    // A relative path that brings its own drive or share is already complete, so base plays no
    // part and the text is returned as written, before the separators are unified.
    if (relative.size() >= 2 &&
        (relative[1] == ':' || (relative[0] == separator && relative[1] == separator)))
        return relative;

    String folder = base;
    const String prefix = TakePrefix(folder);
    // The ".." step below relies on a non-empty folder ending in a separator, and each branch of
    // the loop keeps it so. An empty base gets none, since that would turn a relative result into
    // a rooted one.
    if (!folder.empty() && !IsSeparator(folder.back()))
        folder += separator;

    String rest = relative;
    // Takes one leading step of the relative path per round. Base "x/y" with "../a/b.txt" goes
    // from "x/y/" to "x/" at "..", then to "x/a/" at "a", and "b.txt" is appended, giving
    // "x/a/b.txt". Once folder is empty the steps still left are kept, so base "x" with "../../a"
    // gives "../a".
    while (!folder.empty())
    {
        const auto end = std::find_if(rest.begin(), rest.end(), IsSeparator<Char>);
        // The text behind the last separator is the final name and is not interpreted, so base "x"
        // with a bare ".." gives "x/..".
        if (end == rest.end())
            break;
        const String step(rest.begin(), end);
        rest.erase(rest.begin(), end + 1);
        if (step == Literal<String>(".."))
        {
            // Starts at the trailing separator and walks back to the start of the last component,
            // so that component includes its separator: "y/" in "x/y/".
            size_t start = folder.size() - 1;
            while (start > 0 && !IsSeparator(folder[start - 1]))
                --start;
            const String component = folder.substr(start);
            // A base that already ends in ".." has no named folder to drop, so another ".." is
            // added instead: base ".." with "../a" gives "../../a".
            if (component.size() == 3 && component.compare(0, 2, Literal<String>("..")) == 0)
            {
                folder += Literal<String>("..");
                folder += separator;
            }
            else
                folder.erase(start);
        }
        else if (step.empty())
        {
            // An empty step means that the relative path began with a separator. It replaces the
            // folders of base but not the prefix: base "C:\x" with "\a" gives "C:\a".
            folder = String(1, separator);
            break;
        }
        else if (step != Literal<String>("."))
        {
            folder += step;
            folder += separator;
            break;
        }
    }
    String result = prefix + folder + rest;
    const Char other = separator == '/' ? '\\' : '/';
    std::replace(result.begin(), result.end(), other, separator);
    return result;
}

std::string ChildPath(const std::string& folder, const char* name)
{
    if (!folder.empty() && IsSeparator(folder.back()))
        return folder + name;
    return folder + '/' + name;
}

// Closes the directory stream on every way out of a function. The recursive calls below hold one
// stream open per folder level, so the depth of a tree costs file descriptors.
struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirStream = std::unique_ptr<DIR, DirCloser>;

// A directory lists itself and its parent. The recursive walks must skip both, or they would
// re-enter the same folder or climb out of it. Names such as ".a" or "..a" are ordinary entries.
bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// One UTF-8 sequence at position i: its length, or 0 when it is malformed or cut off.
size_t DecodeUtf8(const std::string& s, size_t i, wchar_t& out)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80)
    {
        out = static_cast<wchar_t>(lead);
        return 1;
    }
    size_t length;
    uint32_t value;
    if ((lead & 0xE0) == 0xC0)
        length = 2, value = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, value = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, value = lead & 0x07;
    else if ((lead & 0xFC) == 0xF8)
        length = 5, value = lead & 0x03;
    else
        return 0;
    // Written as a subtraction from the size, which cannot wrap while i is inside the string. Past
    // this test, the loop and the read of the second byte need no bounds checks.
    if (length > s.size() - i)
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, which spell a value in more bytes than it needs. For example, C1 81
    // would otherwise decode to 0x41, the same "A" as the single byte 41.
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if ((length == 2 && lead < 0xC2) || (length == 3 && lead == 0xE0 && second < 0xA0) ||
        (length == 4 && lead == 0xF0 && second < 0x90) || (length == 5 && lead == 0xF8 && second < 0x88))
        return 0;
    // The encoder lets surrogates through but this decoder does not, so a wide string holding one
    // does not survive a round trip through UTF-8.
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
        return 0;
    out = static_cast<wchar_t>(value);
    return length;
}

} // namespace

bool VezeCommon::ClearDir(const std::string& path)
{
    // Turns away the empty path, "/" and "." before anything is deleted. The recursive calls pass
    // a folder, a separator and a name, so they are always long enough.
    if (path.size() < 2)
        return false;
    const std::string folder = IsSeparator(path.back()) ? path : path + '/';
    const DirStream dir(opendir(folder.c_str()));
    if (!dir)
        return false;
    bool result = true;
    while (const dirent* entry = readdir(dir.get()))
    {
        if (IsDotEntry(entry->d_name))
            continue;
        const std::string child = folder + entry->d_name;
        struct stat info = {};
        if (lstat(child.c_str(), &info) != 0)
            continue;
        // lstat: a link to a folder is removed as a link, its target is never emptied.
        const bool ok = S_ISDIR(info.st_mode) ? ClearDir(child) && rmdir(child.c_str()) == 0
                                              : Win32Emulation::DeleteFileA(child.c_str());
        // The deletion has already run when this line combines the results, so one failure is
        // remembered while the loop goes on with the remaining entries.
        result = result && ok;
    }
    return result;
}

bool VezeCommon::FileExists(const std::wstring& path)
{
    struct stat info = {};
    // stat follows symbolic links, so a link whose target is missing counts as not existing.
    return stat(WStringToUTF8String(path).c_str(), &info) == 0;
}

bool VezeCommon::MkDir(const std::string& path)
{
    // Parents must exist before their children, so each prefix that ends before a separator is
    // created first. "/a/b" tries "", "/a" and then "/a/b"; the failures for the empty name and
    // for folders already there are expected and ignored.
    for (size_t i = 0; i < path.size(); ++i)
        if (IsSeparator(path[i]))
            mkdir(path.substr(0, i).c_str(), S_IRWXU);
    mkdir(path.c_str(), S_IRWXU);
    return true;
}

bool VezeCommon::MkDir(const std::wstring& path)
{
    return MkDir(WStringToUTF8String(path));
}

bool VezeCommon::CopyDirectory(const std::string& source, const std::string& destination)
{
    const DirStream dir(opendir(source.c_str()));
    if (!dir)
        return false;
    // Runs only after the source has been opened. MkDir reports no errors, so a destination that
    // could not be made shows up only through a failed file copy below.
    MkDir(destination);
    while (const dirent* entry = readdir(dir.get()))
    {
        if (IsDotEntry(entry->d_name))
            continue;
        const std::string from = ChildPath(source, entry->d_name);
        const std::string to = ChildPath(destination, entry->d_name);
        struct stat info = {};
        if (lstat(from.c_str(), &info) != 0)
            continue;
        // Links are never followed (they could lead outside the tree), and devices, pipes and
        // sockets are not files that can be copied: each stops the copy.
        if (S_ISDIR(info.st_mode))
        {
            // A failure in a subfolder ends the whole walk at every level, unlike ClearDir, which
            // carries on with the other entries.
            if (!CopyDirectory(from, to))
                return false;
        }
        else if (!S_ISREG(info.st_mode) || !Win32Emulation::CopyFileA(from.c_str(), to.c_str(), false))
            return false;
    }
    return true;
}

bool VezeCommon::CopyDirectory(const std::wstring& source, const std::wstring& destination)
{
    return CopyDirectory(WStringToUTF8String(source), WStringToUTF8String(destination));
}

std::string VezeCommon::GetPathFrom(const std::string& relative, const std::string& base)
{
    return JoinPath(relative, base);
}

std::wstring VezeCommon::GetPathFrom(const std::wstring& relative, const std::wstring& base)
{
    return JoinPath(relative, base);
}

// Leaves args itself unread, because each attempt works on its own va_copy; a list that vswprintf
// has consumed cannot be used again. The caller still ends args.
std::wstring VezeCommon::vformat(const wchar_t* format, va_list args)
{
    constexpr size_t kFixedCapacity = 160;
    // Bounds the capacity before it is doubled, not after. Starting from 160, the doubling last
    // happens at 655,360, so the largest buffer tried is 1,310,720.
    constexpr size_t kLargestStart = 999999;
    wchar_t fixed[kFixedCapacity];
    va_list attempt;
    va_copy(attempt, args);
    // The stack buffer serves texts of up to 159 characters plus the terminator without a heap
    // allocation.
    int length = std::vswprintf(fixed, kFixedCapacity, format, attempt);
    va_end(attempt);
    if (length >= 0)
        return std::wstring(fixed, static_cast<size_t>(length));

    std::vector<wchar_t> heap;
    // A negative result from vswprintf does not tell the length needed, so the capacity is doubled
    // until the text fits. A format that cannot be converted looks the same as a short buffer and
    // runs through all 13 sizes before the empty string is returned.
    for (size_t capacity = kFixedCapacity; capacity <= kLargestStart;)
    {
        capacity *= 2;
        heap.assign(capacity + 1, L'\0');
        va_copy(attempt, args);
        length = std::vswprintf(heap.data(), capacity, format, attempt);
        va_end(attempt);
        if (length >= 0)
            return std::wstring(heap.data(), static_cast<size_t>(length));
    }
    return std::wstring();
}

std::wstring VezeCommon::StrFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring result = vformat(format, args);
    va_end(args);
    return result;
}

// Maps one character to one, so the length stays the same; which letters change follows the
// current C locale.
std::wstring VezeCommon::StringToUpper(const std::wstring& s)
{
    std::wstring out(s);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

std::wstring VezeCommon::StringToWString(const std::string& s)
{
    std::wstring out;
    out.reserve(s.size());
    // The unsigned loop variable matters where char is signed: byte 0xE9 must become 233, not a
    // sign-extended value.
    for (unsigned char c : s)
        out.push_back(static_cast<wchar_t>(c));
    return out;
}

std::string VezeCommon::WStringToString(const std::wstring& s, bool* allConverted)
{
    // Set before the loop, so the caller need not initialise the flag, and an empty string reports
    // success.
    if (allConverted != nullptr)
        *allConverted = true;
    std::string out;
    out.reserve(s.size());
    for (wchar_t c : s)
    {
        if (allConverted != nullptr && static_cast<uint32_t>(c) >= 0x100)
            *allConverted = false;
        // Keeps the low byte even when the character does not fit: U+0141 is written as 0x41, "A",
        // and only the flag tells the difference.
        out.push_back(static_cast<char>(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string VezeCommon::WStringToUTF8String(const std::wstring& s)
{
    std::string out;
    out.reserve(s.size());
    for (wchar_t wc : s)
    {
        // Surrogates are encoded as they stand; values past U+10FFFF are dropped.
        const auto c = static_cast<uint32_t>(wc);
        if (c < 0x110000)
            AppendUTF8(out, c);
    }
    return out;
}

std::wstring VezeCommon::UTF8StringToWString(const std::string& s)
{
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
    {
        wchar_t c;
        const size_t length = DecodeUtf8(s, i, c);
        // Keeps what was decoded so far: "ab", a stray FF byte and "cd" give "ab". Stopping here
        // also guarantees progress, since i grows by at least 1 in every other round.
        if (length == 0)
            break;
        out.push_back(c);
        i += length;
    }
    return out;
}

// "a/b" gives "a". A path such as "/b" gives the empty string, the same as a path without any
// separator.
std::wstring VezeCommon::GetFileDir(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

} // namespace Veze
