// Keeps the live content folder in the caches folder in step with an update server. Once per
// run, when the installed content is older than its check interval, one worker thread fetches
// the server's version file; when the server is newer it fetches the manifest of the installed
// version with the patch archive it lists, copies the live folder into a staging folder and
// patches that copy. Nothing is installed while the game runs: the next start installs a staged
// result over the live folder before the game reads any content. When a patch fails the global
// package builds the content afresh; when that fails too the live folder is reset to the stock
// copy of the bundle. Failures only go to the log. A version file from the server that does not
// parse is an error: it is never taken for the installed version. When installed content holds
// the notice of the newest version (Veze::kLatestVersionNoticePath), the install copies it to the
// documents folder, where the update-available check reads it.
//
// Server layout under <site prefix>/<product>/: "latest.txt", "<installed version>/<locale>/
// manifest.xml" and "global/<locale>/manifest.xml"; each manifest lists its "update.vda".
#pragma once

#include "services/content/ContentUpdateSettings.h"
#include "services/content/PathBuilder.h"
#include "services/content/VersionFile.h"

#include "framework/util/ContentUpdater.h"

#include <atomic>
#include <string>
#include <thread>

namespace DynamicContent
{

class ContentUpdateDriver : public Veze::ContentUpdater
{
public:
    // The application's caches folder, the bundle's stock "net_content" and default settings.
    ContentUpdateDriver();
    // CACHESDIR and DOCUMENTSDIR end in "/"; an empty STOCKDIR asks the bundle for "net_content"
    // when needed; an empty DOCUMENTSDIR is the application's documents folder.
    ContentUpdateDriver(const std::string& cachesDir, const std::string& stockDir,
                        const ContentUpdateSettings& settings, const std::string& documentsDir = "");
    // Stops a running worker's transfer and waits for the worker.
    ~ContentUpdateDriver() override;
    ContentUpdateDriver(const ContentUpdateDriver&) = delete;
    ContentUpdateDriver& operator=(const ContentUpdateDriver&) = delete;

    void SetContentVersion(const std::string& version) override;
    void CheckForUpdates(const std::string& sitePrefix, const std::string& productName,
                         const std::string& locale) override;
    void ApplyUpdates() override;
    // Waits until a running check has ended.
    void WaitForCheck();

private:
    static void ThreadProcStub(void* driver);
    void ManageUpdate();
    bool FileExists(const std::string& path) const;
    bool DownloadFile(const std::string& url, const std::string& fileName, const std::string& folder) const;
    void UpdateCurrentFile() const;
    // Copies the notice of the newest version from the live content to the documents folder.
    void PlaceLatestVersionNotice() const;
    void ResetToStock();
    bool ApplyContentChanges(const std::string& archivePath, const std::string& folder) const;
    bool DoGlobalUpdate();
    bool DeleteStagingNetContent() const;
    bool MakeDestinationDirectory() const;
    bool InstallUpdate() const;
    // The mark that a staged result was patched and checked completely; only a marked result is
    // installed.
    bool MarkStagedContentReady() const;
    std::string StagedFile(const std::string& name) const;

    VersionFile mVersionFile;
    PathBuilder mBaseURL;
    PathBuilder mLiveDirectory;
    PathBuilder mStagingDirectory;
    PathBuilder mVersionFilePath;
    std::string mLocale;
    std::string mStagingNetContent;
    std::string mStockDirectory;
    std::string mNoticeSource;
    std::string mNoticeTarget;
    ContentUpdateSettings mSettings;
    // The one worker of this driver; joined before another starts and on destruction.
    std::thread mWorker;
    std::atomic<bool> mWorkerRunning{false};
    std::atomic<bool> mStopping{false};
};

// Makes the application's content updater a ContentUpdateDriver with these settings
// (Veze::SetContentUpdaterFactory). Call before the application object is created.
void RegisterContentUpdateDriver(const ContentUpdateSettings& settings = ContentUpdateSettings());

} // namespace DynamicContent
