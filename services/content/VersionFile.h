// The one-line version files of the content update, the server's "latest.txt" and the installed
// "current.txt": a dotted version and a check interval in hours ("1.0.0.0,24"). Parses the line,
// compares versions number by number and tells from the file's age whether a check is due.
#pragma once

#include <cstdint>
#include <string>

namespace DynamicContent
{

class VersionFile
{
public:
    VersionFile(const std::string& version, int32_t updateInterval);
    virtual ~VersionFile() = default;

    // Reads the first line (at most 255 characters); a valid line replaces version and interval.
    // When the file exists the check becomes due once it is more than the interval old; a file
    // that cannot be opened changes nothing. True when the file held a valid line.
    bool load(const std::string& path);
    // The same with the current time given, in seconds since 1970.
    bool load(const std::string& path, int64_t now);
    // True for a valid line, which then sets version and interval; false changes nothing. A
    // version number or an interval beyond 2147483647 makes the line invalid.
    bool parseVersionInfo(const std::string& line);
    // A valid version replaces the version and keeps the interval.
    void setVersion(const std::string& version);

    std::string getVersion() const { return mVersion; }
    int32_t getUpdateInterval() const { return mUpdateInterval; }
    bool updateCheckNeeded() const { return mUpdateCheckNeeded; }

    // True when this version is newer (Veze::CompareVersions): 1.10 > 1.9, 1.0.1 > 1.0; 1.0,
    // 1.00 and 1.0.0 are equal; the empty version is never newer.
    bool operator>(const VersionFile& other) const;

private:
    std::string mVersion;
    int32_t mUpdateInterval;
    bool mUpdateCheckNeeded = true;
};

} // namespace DynamicContent
