// What the application asks of the downloadable-content service: the installed content version,
// a check of the update site once loading is done, and installing a staged update at the next
// start. The service itself lives above the framework and makes itself known through a factory
// registered before the application object is created.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace Veze
{

// The notice of the newest content version and its texts, below the documents folder, where the
// update-available check reads it. Content that an update installs carries it at the same path
// below the caches folder (in its "net_content" folder), and the install copies it across.
inline constexpr const char* kLatestVersionNoticePath = "net_content/latestVersion.cfg";
// The largest notice placed and read (a version and a short text in five languages), and the
// longest version it may name: a player file keeps the version.
inline constexpr size_t kMaxLatestVersionNoticeBytes = 64 * 1024;
inline constexpr size_t kMaxLatestVersionLength = 32;

class ContentUpdater
{
public:
    virtual ~ContentUpdater() = default;

    // The content version the bundle ships with, used until an update has been installed.
    virtual void SetContentVersion(const std::string& version) = 0;
    // Starts a check of the update site when one is due; returns at once.
    virtual void CheckForUpdates(const std::string& sitePrefix, const std::string& productName,
                                 const std::string& locale) = 0;
    // Installs content staged by an earlier run; called on the loading thread before any content
    // is read.
    virtual void ApplyUpdates() = 0;
};

using ContentUpdaterFactory = std::unique_ptr<ContentUpdater> (*)();

// Sets the factory that CreateContentUpdater uses; null removes it.
void SetContentUpdaterFactory(ContentUpdaterFactory factory);
// A new updater from the registered factory; null when none is registered.
std::unique_ptr<ContentUpdater> CreateContentUpdater();

} // namespace Veze
