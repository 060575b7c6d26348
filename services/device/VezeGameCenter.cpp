// The local score service and its achievements file.
#include "services/device/VezeGameCenter.h"

#include "framework/platform/NotificationCenter.h"
#include "framework/platform/host/HostFolders.h"
#include "framework/util/AtomicFile.h"
#include "framework/util/FileWriter.h"
#include "framework/util/Log.h"
#include "services/device/VezeDevice.h"
#include "services/device/VezeTracker.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace Veze
{
namespace
{

constexpr const char* kMinimumSystemVersion = "4.1";
// The first model codes (first handheld and the first two phones) cannot use the service.
constexpr int kMinimumDeviceModel = 3;

// An identifier is kept in the file as one word: printable ASCII without spaces.
bool IsValidIdentifier(const std::string& identifier)
{
    if (identifier.empty())
        return false;
    for (const char c : identifier)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

// Reads the number of digits at text[*at] on, moving past them.
unsigned long long ReadNumber(const std::string& text, size_t* at)
{
    unsigned long long value = 0;
    while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at])))
    {
        const unsigned long long digit = static_cast<unsigned long long>(text[*at] - '0');
        value = value > (~0ull - digit) / 10 ? ~0ull : value * 10 + digit;
        ++*at;
    }
    return value;
}

// Runs of digits compare as numbers, other characters one by one: <0, 0 or >0.
int CompareNumerically(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        const bool digitA = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool digitB = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (digitA && digitB)
        {
            const unsigned long long numberA = ReadNumber(a, &i);
            const unsigned long long numberB = ReadNumber(b, &j);
            if (numberA != numberB)
                return numberA < numberB ? -1 : 1;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// The bytes of the file; false with the error number when the file is there but cannot be read
// (no permission, a folder in its place, an I/O error). A missing file reads as empty.
bool ReadWholeFile(const std::string& path, std::string& text, int& error)
{
    text.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        error = errno;
        return error == ENOENT || error == ENOTDIR;
    }
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    // A folder opens but does not read (EISDIR).
    error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    return error == 0;
}

// The achievements in the file. A file with a line that does not read is damaged: its whole
// lines are kept and the file is set aside as ".bad", as the player files are, before a report
// writes the file anew. KEPT tells why the file has to stay as it is (it cannot be read, or it
// is damaged and could not be set aside); it is empty when a report may replace the file.
std::map<std::string, VezeGameCenter::Achievement> ReadAchievements(const std::string& path,
                                                                    std::string& kept)
{
    std::map<std::string, VezeGameCenter::Achievement> achievements;
    kept.clear();
    std::string text;
    int error = 0;
    if (!ReadWholeFile(path, text, error))
    {
        kept = "cannot read " + path + ": " + std::strerror(error);
        return achievements;
    }
    std::istringstream lines(text);
    std::string line;
    bool damaged = false;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        VezeGameCenter::Achievement achievement;
        std::string rest;
        if (fields >> achievement.mIdentifier >> achievement.mPercentComplete && !(fields >> rest) &&
            IsValidIdentifier(achievement.mIdentifier) && achievement.mPercentComplete >= 0.0 &&
            achievement.mPercentComplete <= 100.0)
            achievements[achievement.mIdentifier] = achievement;
        else
            damaged = true;
    }
    if (damaged)
    {
        if (!Veze::SetAsideDamagedFile(path, "device", "VezeGameCenter achievements"))
            kept =
                "the damaged achievements file " + path + " could not be set aside: " + std::strerror(errno);
    }
    return achievements;
}

} // namespace

VezeGameCenter& VezeGameCenter::sharedInstance()
{
    static VezeGameCenter service;
    return service;
}

bool VezeGameCenter::isGameCenterAvailable()
{
    // The local service is always present.
    const bool versionSupported = IsVersionAtLeast(VezeDevice::SystemVersionString(), kMinimumSystemVersion);
    return versionSupported && VezeDevice::getDeviceModel() >= kMinimumDeviceModel;
}

bool VezeGameCenter::IsVersionAtLeast(const std::string& version, const std::string& minimum)
{
    return CompareNumerically(version, minimum) >= 0;
}

std::string VezeGameCenter::AchievementsFilePath()
{
    return GetHostDocumentsDir() + kAchievementsFileName;
}

void VezeGameCenter::authenticateLocalPlayer()
{
    // The local service signs the player in at once, without a view to show and without an
    // error, as the newer service's handler would report it.
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mAuthenticated = true;
    }
    registerForAuthenticationNotification();
    loadAchievements();
}

void VezeGameCenter::reportAchievementWithIdentifier(const std::string& identifier)
{
    if (!IsValidIdentifier(identifier))
    {
        Veze::Log(Veze::LogLevel::Debug, "device",
                  "VezeGameCenter: an achievement identifier that is not one ASCII word was not reported");
        return;
    }
    const std::lock_guard<std::mutex> lock(mMutex);
    if (!mAuthenticated)
        return;
    mAchievementsDictionary[identifier] = Achievement{identifier, 100.0};
    // The report's result is not used, as the service's completion is ignored. Written under
    // the lock, so that files of two reports are never renamed into place out of order.
    if (!mFileKept)
        WriteAchievements(mAchievementsDictionary);
}

void VezeGameCenter::loadAchievements()
{
    // The file as the reports asked for so far left it.
    FileWriter::Shared().Flush();
    std::string kept;
    const std::map<std::string, Achievement> loaded = ReadAchievements(AchievementsFilePath(), kept);
    VezeTracker::appDidLoadGameCenterAchievements();
    const std::lock_guard<std::mutex> lock(mMutex);
    // Told once, when the file is first found so; a later load that reads it lifts the hold.
    if (!kept.empty() && !mFileKept)
        Veze::Log(Veze::LogLevel::Warning, "device",
                  "VezeGameCenter: " + kept + "; the file is kept as it is and no report is written over it");
    mFileKept = !kept.empty();
    for (const auto& [identifier, achievement] : loaded)
        mAchievementsDictionary[identifier] = achievement;
}

void VezeGameCenter::registerForAuthenticationNotification()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mAuthenticationObserver != 0)
        return;
    mAuthenticationObserver = NotificationCenter::Default().AddObserver(
        kPlayerAuthenticationDidChangeNotification, [this](const Notification&) { authenticationChanged(); });
}

void VezeGameCenter::authenticationChanged()
{
    isAuthenticated();
}

bool VezeGameCenter::isAuthenticated() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mAuthenticated;
}

VezeGameCenter::Achievement VezeGameCenter::getAchievementFromIdentifier(const std::string& identifier)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    auto [entry, added] = mAchievementsDictionary.try_emplace(identifier, Achievement{identifier, 0.0});
    return entry->second;
}

bool VezeGameCenter::isGameCenterAchievementAvailable(const std::string& identifier) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mAchievementsDictionary.count(identifier) != 0;
}

bool VezeGameCenter::isGameCenterAchievementAvailable() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return !mAchievementsDictionary.empty();
}

void VezeGameCenter::resetAchievements()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mAuthenticated && !mFileKept)
        WriteAchievements({});
}

void VezeGameCenter::Reset()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mAuthenticated = false;
    mAchievementsDictionary.clear();
    mFileKept = false;
}

bool VezeGameCenter::WriteAchievements(const std::map<std::string, Achievement>& achievements) const
{
    std::string text;
    for (const auto& [identifier, achievement] : achievements)
    {
        char percent[32];
        std::snprintf(percent, sizeof(percent), "%.1f", achievement.mPercentComplete);
        text += identifier + " " + percent + "\n";
    }
    const std::string path = AchievementsFilePath();
    return FileWriter::Shared().Write(
        path, std::vector<unsigned char>(text.begin(), text.end()), kDocumentFileMode,
        [path](bool written, int)
        {
            if (!written)
                Veze::Log(Veze::LogLevel::Error, "device",
                          "VezeGameCenter: the achievements could not be written to " + path);
        });
}

} // namespace Veze
