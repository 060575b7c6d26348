// The content-update driver: the check on the worker thread, the install at start and the
// fallbacks.
#include "services/content/ContentUpdateDriver.h"

#include "services/content/Archive.h"
#include "services/content/ContentDownloader.h"
#include "services/content/ContentFiles.h"

#include "framework/platform/host/HostFolders.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/FileBytes.h"
#include "framework/util/Log.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/util/VezeCommon.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace DynamicContent
{
namespace
{

// Moves an update through a staging folder in two phases. CheckForUpdates starts a worker whose
// ManageUpdate downloads, copies and patches, and leaves a mark file once the staged tree is
// complete. ApplyUpdates later installs a marked tree or discards an unmarked one, and records the
// new version only after the install, so the record does not run ahead of the live content. Both
// phases use the same staging paths without a lock, so ApplyUpdates belongs before a check starts
// or after WaitForCheck. ResetToStock is the last resort of either phase.
constexpr mode_t kFolderMode = 0700;
const char* const kStagedReadyMark = "staged.ok";

// The check's progress, for a debug log.
void Log(const std::string& text)
{
    Veze::Log(Veze::LogLevel::Debug, "content", text);
}

// What stopped the check or the install, or left something behind.
void LogFailure(const std::string& text)
{
    Veze::Log(Veze::LogLevel::Warning, "content", text);
}

} // namespace

ContentUpdateDriver::ContentUpdateDriver()
    : ContentUpdateDriver(Veze::GetHostCachesDir(), "", ContentUpdateSettings())
{
}

// mStagingNetContent is built from mStagingDirectory and has to stay declared after it, because
// members are initialised in declaration order. The live folder's path is a plain concatenation,
// so a cachesDir of "/x/caches" without its final "/" would give "/x/cachesnet_content".
ContentUpdateDriver::ContentUpdateDriver(const std::string& cachesDir, const std::string& stockDir,
                                         const ContentUpdateSettings& settings,
                                         const std::string& documentsDir)
    : mVersionFile("1.0.0.0", 24), mLiveDirectory(cachesDir + "net_content"),
      mStagingDirectory(PathBuilder(cachesDir) + "tmpcontent"),
      mVersionFilePath((PathBuilder(PathBuilder(cachesDir) + "liveversion")) + "current.txt"),
      mStagingNetContent(mStagingDirectory + "net_content"), mStockDirectory(stockDir),
      mNoticeSource(cachesDir + Veze::kLatestVersionNoticePath),
      mNoticeTarget((documentsDir.empty() ? Veze::GetHostDocumentsDir() : documentsDir) +
                    Veze::kLatestVersionNoticePath),
      mSettings(settings)
{
    // Each downloader copies mSettings, and with it this pointer into the driver. It stays valid
    // because the destructor joins the worker before mStopping goes away.
    mSettings.mCancel = &mStopping;
    // With its parents (the caches folder itself may not exist yet on a first run), owner-only
    // like every folder of the update.
    Veze::VezeCommon::MkDir(PathBuilder(cachesDir) + "liveversion");
}

ContentUpdateDriver::~ContentUpdateDriver()
{
    // Set before the join, so a transfer in progress can give up instead of being waited out.
    mStopping = true;
    WaitForCheck();
}

void ContentUpdateDriver::WaitForCheck()
{
    if (mWorker.joinable())
        mWorker.join();
}

void ContentUpdateDriver::SetContentVersion(const std::string& version)
{
    mVersionFile.setVersion(version);
}

void ContentUpdateDriver::CheckForUpdates(const std::string& sitePrefix, const std::string& productName,
                                          const std::string& locale)
{
    if (mWorkerRunning)
    {
        Log("No update check started: one is already running");
        return;
    }
    // A worker that has finished is still joinable, and assigning a new std::thread over it would
    // end the program.
    WaitForCheck();

    // The worker reads mLocale and mBaseURL without a lock; they are written only here, after the
    // old worker was joined and before the new one starts.
    mLocale = locale;
    mBaseURL = PathBuilder();
    mBaseURL += sitePrefix;
    mBaseURL += productName;

    mVersionFile.load(mVersionFilePath.ToString());
    if (!mVersionFile.updateCheckNeeded())
    {
        Veze::LogFormat(Veze::LogLevel::Debug, "content",
                        "Not time for an update. Next update check in %d hour(s).",
                        mVersionFile.getUpdateInterval());
        std::fflush(stdout);
        return;
    }
    // Set before the thread starts: a fast worker could otherwise clear the flag first, and the
    // late store would leave it true and block later checks.
    mWorkerRunning = true;
    mWorker = std::thread(&ContentUpdateDriver::ThreadProcStub, this);
}

void ContentUpdateDriver::ThreadProcStub(void* driver)
{
    auto* self = static_cast<ContentUpdateDriver*>(driver);
    self->ManageUpdate();
    self->mWorkerRunning = false;
}

// Runs on the worker. A return before the manifest has arrived leaves both the live content and an
// earlier staged tree alone. After that three endings remain: a marked patch, a marked global
// build from DoGlobalUpdate, or ResetToStock.
void ContentUpdateDriver::ManageUpdate()
{
    const std::string staging = mStagingDirectory.ToString();
    if (!FileExists(staging))
    {
        Log("Making the staging folder " + staging);
        if (mkdir(staging.c_str(), kFolderMode) != 0)
        {
            LogFailure("Update check stopped: the staging folder " + staging +
                       " cannot be made: " + std::strerror(errno));
            return;
        }
    }
    if (!DownloadFile(mBaseURL.ToStringWithTrailingSlash(), "latest.txt", staging))
    {
        Log("No version file downloaded: the check ends.");
        return;
    }
    // An answer that is no version line is an error: the installed version record stays.
    VersionFile latest("", 24);
    if (!latest.load(StagedFile("latest.txt")))
    {
        LogFailure("The downloaded version file is not a version line: it is deleted.");
        Veze::DeleteFile(StagedFile("latest.txt").c_str());
        return;
    }
    // Equal versions end here as well, and the record is rewritten from latest.txt. On the newer
    // path that waits until ApplyUpdates has installed the content.
    if (!(latest > mVersionFile))
    {
        Log("The installed content is the latest.");
        UpdateCurrentFile();
        return;
    }

    // The manifest of the installed version lists the archive from it to the latest content.
    const PathBuilder manifestFolder(mBaseURL + mVersionFile.getVersion() + "/" + mLocale);
    Log("A newer version: reading the manifest " + manifestFolder.ToStringWithTrailingSlash() +
        "manifest.xml");
    // A manifest is an index file to the downloader, so this call also fetches the update.vda it
    // lists, which ApplyContentChanges opens below.
    if (!DownloadFile(manifestFolder.ToStringWithTrailingSlash(), "manifest.xml", staging))
    {
        LogFailure("The manifest of the update could not be downloaded.");
        return;
    }

    // A staged folder left by an interrupted run is never merged into.
    DeleteStagingNetContent();
    MakeDestinationDirectory();
    if (!Veze::VezeCommon::CopyDirectory(mLiveDirectory.ToString(), mStagingNetContent))
    {
        LogFailure(
            "The live content could not be copied to the staging folder: returning to the bundle's content.");
        ResetToStock();
        return;
    }
    if (ApplyContentChanges(StagedFile("update.vda"), mStagingNetContent))
    {
        // The mark comes last, so a run that ends before this point leaves a tree that the next
        // start discards.
        MarkStagedContentReady();
        return;
    }
    LogFailure("The update archive could not be applied: trying the whole content instead.");
    if (!DoGlobalUpdate())
        ResetToStock();
}

bool ContentUpdateDriver::FileExists(const std::string& path) const
{
    struct stat info;
    const bool found = stat(path.c_str(), &info) == 0;
    Log(path + (found ? " is there" : " is missing"));
    return found;
}

// URL has to end in "/", since the downloader appends the file name directly. A new downloader per
// call starts with no failure left from an earlier one.
bool ContentUpdateDriver::DownloadFile(const std::string& url, const std::string& fileName,
                                       const std::string& folder) const
{
    Log("Downloading " + url + fileName + " into " + folder);
    void* pool = Veze::CreateAutoReleasePool();
    ContentDownloader downloader(url, fileName, folder, mSettings);
    bool succeeded = false;
    if (downloader.init())
    {
        downloader.updateContent();
        succeeded = downloader.isSucceeded();
    }
    Veze::DestroyAutoReleasePool(pool);
    return succeeded;
}

void ContentUpdateDriver::UpdateCurrentFile() const
{
    const std::string source = StagedFile("latest.txt");
    const std::string& destination = mVersionFilePath.ToString();
    Log("Recording the installed version: " + source + " becomes " + destination);
    // Only a version line ever becomes the installed version record.
    VersionFile check("", 24);
    std::vector<uint8_t> bytes;
    // The tests run left to right, so nothing is written unless the source parses and can be read.
    // The file is then copied byte for byte.
    if (!check.load(source) || !Veze::ReadFileBytes(source, bytes) ||
        !Veze::WriteBytesToFile(destination, bytes.data(), bytes.size()))
        LogFailure("The installed version could not be recorded in " + destination);
}

void ContentUpdateDriver::PlaceLatestVersionNotice() const
{
    std::vector<uint8_t> bytes;
    if (!Veze::ReadFileBytes(mNoticeSource, bytes))
        return;
    if (bytes.size() > Veze::kMaxLatestVersionNoticeBytes)
    {
        LogFailure("Not placing " + mNoticeTarget + ": the notice is larger than a notice may be");
        return;
    }
    if (!Veze::WriteBytesToFile(mNoticeTarget, bytes.data(), bytes.size()))
        LogFailure("The version notice could not be placed at " + mNoticeTarget);
}

void ContentUpdateDriver::ResetToStock()
{
    Log("Returning the live content to the bundle's own");
    // The bundle's folder itself: the resource lookup by path only finds files.
    const std::string stock =
        mStockDirectory.empty() ? Veze::GetResourceDir() + "net_content" : mStockDirectory;
    // The stock files go over the live ones; files an update added and the stock lacks stay.
    // A live folder that cannot be merged (it holds a link, say) is replaced by the stock.
    if (!MergeFolderWithCopy(mLiveDirectory.ToString(), stock))
    {
        LogFailure("The bundle's content could not be merged into the live folder: it replaces it.");
        // Unlike the merge, this does not copy the old live folder, so a link inside that folder
        // cannot make it fail.
        if (!ReplaceFolderWithCopy(mLiveDirectory.ToString(), stock))
            LogFailure("The bundle's content could not be copied to the live folder.");
    }
    DeleteStagingNetContent();
    // The record must not outlive the content it described. ENOENT only means that no version was
    // recorded.
    if (unlink(mVersionFilePath.ToString().c_str()) != 0 && errno != ENOENT)
        LogFailure("The installed version record " + mVersionFilePath.ToString() + " could not be removed");
}

bool ContentUpdateDriver::ApplyContentChanges(const std::string& archivePath, const std::string& folder) const
{
    DiffArchive::Archive archive;
    archive.SetMaxBodySize(mSettings.mMaxArchiveBodySize);
    if (!archive.LoadFromFile(Veze::VezeCommon::UTF8StringToWString(archivePath)))
        return false;
    const int result = archive.RunInstructions(Veze::VezeCommon::UTF8StringToWString(folder));
    Log(Veze::StrFormat("The update archive ran with result %d", result));
    return result == DiffArchive::Archive::kApplied;
}

bool ContentUpdateDriver::DoGlobalUpdate()
{
    const PathBuilder globalFolder(mBaseURL + "global" + "/" + mLocale);
    // These downloads reuse the names of the patch's files, so update.vda below is now the global
    // archive.
    if (!DownloadFile(globalFolder.ToStringWithTrailingSlash(), "manifest.xml", mStagingDirectory.ToString()))
    {
        LogFailure("The manifest of the whole content could not be downloaded.");
        return false;
    }
    // The half-patched tree has to go first: mkdir in MakeDestinationDirectory fails on an
    // existing folder, so success there proves that the folder is new and empty.
    DeleteStagingNetContent();
    if (!MakeDestinationDirectory())
    {
        LogFailure("The whole content cannot be built: no staging content folder.");
        return false;
    }
    // The global archive builds the latest content into the empty folder; the result waits for
    // the next start like a patched one.
    if (!ApplyContentChanges(StagedFile("update.vda"), mStagingNetContent))
    {
        LogFailure("The archive of the whole content could not be applied.");
        return false;
    }
    MarkStagedContentReady();
    return true;
}

bool ContentUpdateDriver::DeleteStagingNetContent() const
{
    // The mark goes first: if the removal is cut short, the remaining tree is unmarked and will
    // not be installed.
    unlink(StagedFile(kStagedReadyMark).c_str());
    const bool removed = RemoveTree(mStagingNetContent);
    if (!removed)
        LogFailure("The staging content folder " + mStagingNetContent +
                   " could not be removed: " + std::strerror(errno));
    return removed;
}

bool ContentUpdateDriver::MakeDestinationDirectory() const
{
    if (mkdir(mStagingNetContent.c_str(), kFolderMode) == 0)
        return true;
    LogFailure("The staging content folder " + mStagingNetContent +
               " cannot be made: " + std::strerror(errno));
    return false;
}

// The staging path is used up either way, because ReplaceFolder also removes the replacement when
// the swap fails.
bool ContentUpdateDriver::InstallUpdate() const
{
    // The staged folder takes the live folder's place in one rename; the old content goes.
    return ReplaceFolder(mLiveDirectory.ToString(), mStagingNetContent);
}

bool ContentUpdateDriver::MarkStagedContentReady() const
{
    const char mark[] = "ready\n";
    // The array is 7 bytes with its closing NUL, so 6 are written. Callers ignore the result:
    // without the mark, the next ApplyUpdates discards the staged tree.
    return Veze::WriteBytesToFile(StagedFile(kStagedReadyMark), mark, sizeof mark - 1);
}

std::string ContentUpdateDriver::StagedFile(const std::string& name) const
{
    return mStagingDirectory + name;
}

void ContentUpdateDriver::ApplyUpdates()
{
    if (!FileExists(mLiveDirectory.ToString()))
    {
        LogFailure("No live content folder: returning to the bundle's content.");
        ResetToStock();
    }
    // After the reset above this normally returns as well, since ResetToStock deletes the staged
    // tree.
    if (!FileExists(mStagingNetContent))
        return;
    if (!FileExists(StagedFile(kStagedReadyMark)))
    {
        // An interrupted check left an unpatched or partial copy: never installed.
        LogFailure("Staged content is incomplete: it is discarded.");
        DeleteStagingNetContent();
        return;
    }
    const bool installed = InstallUpdate();
    // A statement of its own, so it runs even when the install failed. It also removes the mark,
    // which the install leaves behind.
    const bool deleted = DeleteStagingNetContent();
    if (installed && deleted)
    {
        // Must come before latest.txt is deleted below, because that file is the source of the
        // record.
        UpdateCurrentFile();
        PlaceLatestVersionNotice();
        Veze::DeleteFile(StagedFile("manifest.xml").c_str());
        Veze::DeleteFile(StagedFile("update.vda").c_str());
        Veze::DeleteFile(StagedFile("latest.txt").c_str());
        return;
    }
    LogFailure(std::string("The staged content was not installed (") +
               (installed ? "moved in" : "not moved in") + ", staging " +
               (deleted ? "removed" : "not removed") + "): returning to the bundle's content.");
    ResetToStock();
}

namespace
{
// MakeRegisteredDriver takes no arguments, so the settings reach it through this variable.
ContentUpdateSettings gRegisteredSettings;

std::unique_ptr<Veze::ContentUpdater> MakeRegisteredDriver()
{
    // The caches folder as the host names it now (DARADUVOV_HOME), read afresh for every application.
    return std::make_unique<ContentUpdateDriver>(Veze::GetHostCachesDir(), "", gRegisteredSettings);
}
} // namespace

void RegisterContentUpdateDriver(const ContentUpdateSettings& settings)
{
    // Stored before the factory is set, so a driver made right away sees them. Each driver keeps
    // its own copy, so a later registration affects only drivers made after it.
    gRegisteredSettings = settings;
    Veze::SetContentUpdaterFactory(&MakeRegisteredDriver);
}

} // namespace DynamicContent
