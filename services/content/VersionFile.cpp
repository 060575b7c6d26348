// Parsing, comparing and ageing the content version files.
#include "services/content/VersionFile.h"

#include "framework/util/VersionCompare.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace DynamicContent
{
namespace
{

// Reads a dotted version and an interval in hours from the first line of a file, and derives from
// the file's modification time whether a check is due. Loading and setVersion both go through
// parseVersionInfo, which assigns its results only after the whole line has passed.
constexpr size_t kMaxLineLength = 255;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

VersionFile::VersionFile(const std::string& version, int32_t updateInterval)
    : mVersion(version), mUpdateInterval(updateInterval)
{
}

bool VersionFile::parseVersionInfo(const std::string& line)
{
    size_t p = 0;
    const size_t end = line.size();
    // Version: runs of digits joined by single dots.
    for (;;)
    {
        const size_t start = p;
        while (p < end && IsDigit(line[p]))
            ++p;
        // An empty run fails here, which refuses an empty line, a leading dot, "1..2" and a
        // trailing dot as in "1.,24".
        if (p == start || !Veze::DigitsFitInt32(std::string_view(line).substr(start, p - start)))
            return false;
        if (p < end && line[p] == '.')
        {
            ++p;
            continue;
        }
        break;
    }
    const std::string version = line.substr(0, p);

    // Separator: blanks and commas, at least one comma.
    bool comma = false;
    for (; p < end && (IsBlank(line[p]) || line[p] == ','); ++p)
        comma = comma || line[p] == ',';
    if (p == end || !comma || !IsDigit(line[p]))
        return false;

    const size_t hoursStart = p;
    while (p < end && IsDigit(line[p]))
        ++p;
    // The interval must end at a blank, a comma or the line's end: "1.0,24h" is refused, while
    // anything after "1.0,24 " is ignored.
    if (p < end && !IsBlank(line[p]) && line[p] != ',')
        return false;
    if (!Veze::DigitsFitInt32(std::string_view(line).substr(hoursStart, p - hoursStart)))
        return false;

    mVersion = version;
    mUpdateInterval = std::atoi(line.substr(hoursStart, p - hoursStart).c_str());
    return true;
}

void VersionFile::setVersion(const std::string& version)
{
    parseVersionInfo(version + "," + std::to_string(mUpdateInterval));
}

bool VersionFile::load(const std::string& path)
{
    return load(path, int64_t(std::time(nullptr)));
}

bool VersionFile::load(const std::string& path, int64_t now)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    char buffer[kMaxLineLength + 1] = {};
    // Parsing comes before the age test because it may replace the interval used there; after an
    // invalid line the previous interval applies. With 24 hours and a current time of 1000000 the
    // limit is 1000000 - 86400 = 913600: a file modified at 913599 is due, one at 913600 is not.
    const bool valid = std::fgets(buffer, sizeof buffer, file) != nullptr && parseVersionInfo(buffer);
    struct stat info;
    const bool haveStatus = fstat(fileno(file), &info) == 0;
    std::fclose(file);
    if (!haveStatus)
        return valid;
    // Whole seconds in 64 bits, so neither the interval nor the clock can overflow.
    mUpdateCheckNeeded = now - int64_t(mUpdateInterval) * 3600 > int64_t(info.st_mtime);
    return valid;
}

bool VersionFile::operator>(const VersionFile& other) const
{
    return Veze::CompareVersions(mVersion, other.mVersion) > 0;
}

} // namespace DynamicContent
