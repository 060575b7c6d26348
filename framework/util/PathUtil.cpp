// Taking apart, joining and creating 8-bit paths.
#include "framework/util/PathUtil.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace Veze
{
namespace
{

// Turns 8-bit literals into the character type of the string the generic path bodies work on.
template <class CharT> struct CharToCharFunc;

template <> struct CharToCharFunc<char>
{
    static char Char(char c) { return c; }
    static const char* Str(const char* s) { return s; }
};

template <class String> String GetFileName_(const String& path, bool withoutExtension)
{
    using F = CharToCharFunc<typename String::value_type>;
    const size_t slash = path.rfind(F::Char('/'));
    // No slash counts as position -1, so that slashPos + 1 is 0 and the name starts at the
    // beginning of the path.
    const long slashPos = slash == String::npos ? -1 : static_cast<long>(slash);
    if (withoutExtension)
    {
        const size_t dot = path.rfind(F::Char('.'));
        const long dotPos = dot == String::npos ? -1 : static_cast<long>(dot);
        // A dot before the last slash belongs to a folder: "dir.v2/readme" has its dot at 3 and
        // its slash at 6 and gives "readme" whole. "a/b.txt" gives "b".
        if (dotPos > slashPos)
            return path.substr(static_cast<size_t>(slashPos + 1), static_cast<size_t>(dotPos - slashPos - 1));
    }
    return path.substr(static_cast<size_t>(slashPos + 1));
}

template <class String> String GetFileDir_(const String& path, bool keepSlash)
{
    using F = CharToCharFunc<typename String::value_type>;
    const size_t slash = path.rfind(F::Char('/'));
    if (slash == String::npos)
        return String();
    return path.substr(0, keepSlash ? slash + 1 : slash);
}

// Only leading "." and ".." steps are folded: the first ordinary step ends the walk and the rest
// of the relative path is kept as written.
template <class String> String GetPathFrom_(const String& relative, const String& base)
{
    using F = CharToCharFunc<typename String::value_type>;
    const auto slashChar = F::Char('/');
    if (relative.size() >= 2 && relative[1] == F::Char(':'))
        return relative;
    String folder = base;
    String drive;
    if (base.size() >= 2 && base[1] == F::Char(':'))
    {
        drive = base.substr(0, 2);
        folder = base.substr(2);
    }
    // The walk below relies on a folder ending in a slash. An empty folder stays empty, which
    // skips the walk and leaves the relative path as it is.
    if (!folder.empty() && folder.back() != slashChar)
        folder += slashChar;

    String rest = relative;
    // Base "/data/game" with "../img/a.png": ".." cuts "/data/game/" to "/data/", "img" is
    // appended and ends the walk, and "a.png" is added at the return. If the folder runs empty,
    // the remaining steps stay in rest: base "a" with "../../b" gives "../b".
    while (!folder.empty())
    {
        const size_t slash = rest.find(slashChar);
        if (slash == String::npos)
            break;
        const String step = rest.substr(0, slash);
        rest.erase(0, slash + 1);
        if (step == F::Str(".."))
        {
            size_t start = folder.size() - 1;
            while (start > 0 && folder[start - 1] != slashChar)
                --start;
            // A folder that ends in "../" has no named component to drop, so going up adds
            // another: base ".." with "../x.png" gives "../../x.png".
            if (folder.compare(start, String::npos, F::Str("../")) == 0)
                folder += F::Str("../");
            else
                folder.erase(start);
        }
        else if (step.empty())
        {
            // An empty step means that rest began with a slash, so the path restarts at the root;
            // the drive taken off earlier is put back at the return.
            folder = String(1, slashChar);
            break;
        }
        else if (step != F::Str("."))
        {
            folder += step;
            folder += slashChar;
            break;
        }
    }
    return drive + folder + rest;
}

} // namespace

std::string GetFileName(const std::string& path, bool withoutExtension)
{
    return GetFileName_(path, withoutExtension);
}

std::string GetFileDir(const std::string& path, bool keepSlash)
{
    return GetFileDir_(path, keepSlash);
}

std::string AddTrailingSlash(const std::string& path)
{
    if (path.empty() || path.back() == '/')
        return path;
    return path + '/';
}

std::string RemoveTrailingSlash(const std::string& path)
{
    if (!path.empty() && path.back() == '/')
        return path.substr(0, path.size() - 1);
    return path;
}

bool RemovePathDots(std::string& path)
{
    for (;;)
    {
        const size_t dots = path.find("/../");
        if (dots == std::string::npos)
            return true;
        // Must come before the search below: with dots at 0, dots - 1 would wrap round and rfind
        // would search the whole path.
        if (dots == 0)
            return false;
        const size_t previous = path.rfind('/', dots - 1);
        if (previous == std::string::npos)
            return false;
        // Keeps the slash that ends "/../" as the new separator: in "a/b/../c" dots is 3 and
        // previous is 1, so "a" and "/c" join to "a/c".
        path = path.substr(0, previous) + path.substr(dots + 3);
    }
}

std::string GetPathFrom(const std::string& relative, const std::string& base)
{
    return GetPathFrom_(relative, base);
}

void MkDir(const std::string& path)
{
    // Owner all, everyone else read and search, sticky; the file-creation mask still applies.
    // The folders hold the game's own data: what must stay private (the secrets file, the
    // services' stores) is written with its own owner-only mode.
    constexpr mode_t kFolderMode = 01755;
    // Parents come first, since mkdir creates one level only: "a/b/c" makes "a", then "a/b", and
    // the call after the loop makes the full path.
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), kFolderMode);
    mkdir(path.c_str(), kFolderMode);
}

bool DeleteFile(const char* path)
{
    return std::remove(path) == 0 || errno == ENOENT;
}

void Sleep(unsigned int milliseconds)
{
    // The nanosecond field must stay below one second, hence the split: 1500 ms becomes 1 s and
    // 500,000,000 ns.
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep stores the time still left in remaining, so
    // the next round sleeps only for the rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

} // namespace Veze

void Sleep(unsigned int milliseconds)
{
    // The qualifier is needed: a plain Sleep here would call this function again.
    Veze::Sleep(milliseconds);
}
