// The content-update driver: the check on the worker thread, the install at start and the
// fallbacks.
#include "services/content/ContentUpdateDriver.h"

#include "services/content/Archive.h"
#include "services/content/ContentDownloader.h"
#include "services/content/ContentFiles.h"

#include "framework/app/VezeAppBase.h"
#include "framework/data/Buffer.h"
#include "framework/platform/host/HostFolders.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/Log.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/util/VezeCommon.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DynamicContent
{
namespace
{

constexpr mode_t kFolderMode = 0700;
const char* const kStagedReadyMark = "staged.ok";

void Log(const std::string& text)
{
    Veze::Log(Veze::LogLevel::Debug, "content", text);
}

} // namespace

ContentUpdateDriver::ContentUpdateDriver()
    : ContentUpdateDriver(Veze::GetHostCachesDir(), "", ContentUpdateSettings())
{
}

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
    mSettings.mCancel = &mStopping;
    // With its parents: the caches folder itself may not exist yet on a first run.
    Veze::MkDir(PathBuilder(cachesDir) + "liveversion");
}

ContentUpdateDriver::~ContentUpdateDriver()
{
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
        Log("ContentUpdateDriver::CheckForUpdates() - a check is already running");
        return;
    }
    WaitForCheck();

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
    mWorkerRunning = true;
    mWorker = std::thread(&ContentUpdateDriver::ThreadProcStub, this);
}

void ContentUpdateDriver::ThreadProcStub(void* driver)
{
    auto* self = static_cast<ContentUpdateDriver*>(driver);
    self->ManageUpdate();
    self->mWorkerRunning = false;
}

void ContentUpdateDriver::ManageUpdate()
{
    const std::string staging = mStagingDirectory.ToString();
    if (!FileExists(staging))
    {
        Log("mStagingDirectory does not exist, create it");
        mkdir(staging.c_str(), kFolderMode);
    }
    if (!DownloadFile(mBaseURL.ToStringWithTrailingSlash(), "latest.txt", staging))
    {
        Log("Failed to download latest.txt.");
        return;
    }
    // An answer that is no version line is an error: the installed version record stays.
    VersionFile latest("", 24);
    if (!latest.load(StagedFile("latest.txt")))
    {
        Log("latest.txt from the server is not a version line.");
        Veze::DeleteFile(StagedFile("latest.txt").c_str());
        return;
    }
    if (!(latest > mVersionFile))
    {
        Log("Current version is the latest.");
        UpdateCurrentFile();
        return;
    }

    // The manifest of the installed version lists the archive from it to the latest content.
    const PathBuilder manifestFolder(mBaseURL + mVersionFile.getVersion() + "/" + mLocale);
    Log(manifestFolder.ToStringWithTrailingSlash() + "manifest.xml");
    if (!DownloadFile(manifestFolder.ToStringWithTrailingSlash(), "manifest.xml", staging))
    {
        Log("Failed to download content update package.");
        return;
    }

    // A staged folder left by an interrupted run is never merged into.
    DeleteStagingNetContent();
    MakeDestinationDirectory();
    if (!Veze::VezeCommon::CopyDirectory(mLiveDirectory.ToString(), mStagingNetContent))
    {
        Log("Failed to copy live content to staging folder.");
        ResetToStock();
        return;
    }
    if (ApplyContentChanges(StagedFile("update.vda"), mStagingNetContent))
    {
        MarkStagedContentReady();
        return;
    }
    Log("Failed to unpack update package.");
    if (!DoGlobalUpdate())
        ResetToStock();
}

bool ContentUpdateDriver::FileExists(const std::string& path) const
{
    Log(Veze::StrFormat("ContentUpdateDriver::FileExists() - path is %s\n", path.c_str()));
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool ContentUpdateDriver::DownloadFile(const std::string& url, const std::string& fileName,
                                       const std::string& folder) const
{
    Log(Veze::StrFormat("DownloadFile: %s%s --> %s\n", url.c_str(), fileName.c_str(), folder.c_str()));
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
    Log(Veze::StrFormat("ContentUpdateDriver::UpdateCurrentfile() copying %s to %s\n", source.c_str(),
                        destination.c_str()));
    // Only a version line ever becomes the installed version record.
    VersionFile check("", 24);
    Veze::Buffer bytes;
    if (!check.load(source) || !Veze::VezeAppBase::ReadBufferFromFile(source, &bytes, false) ||
        !Veze::VezeAppBase::WriteBytesToFile(destination, bytes.GetDataPtr(), bytes.GetDataLen()))
        Log("Failed to update current.txt\n");
}

void ContentUpdateDriver::PlaceLatestVersionNotice() const
{
    Veze::Buffer bytes;
    if (!Veze::VezeAppBase::ReadBufferFromFile(mNoticeSource, &bytes, false))
        return;
    if (static_cast<size_t>(bytes.GetDataLen()) > Veze::kMaxLatestVersionNoticeBytes)
    {
        Log("Not placing " + mNoticeTarget + ": the notice is larger than a notice may be");
        return;
    }
    if (!Veze::VezeAppBase::WriteBytesToFile(mNoticeTarget, bytes.GetDataPtr(), bytes.GetDataLen()))
        Log("Failed to place " + mNoticeTarget);
}

void ContentUpdateDriver::ResetToStock()
{
    Log("ResetToStock()\n");
    // The bundle's folder itself: the resource lookup by path only finds files.
    const std::string stock =
        mStockDirectory.empty() ? Veze::GetResourceDir() + "net_content" : mStockDirectory;
    if (!ReplaceFolderWithCopy(mLiveDirectory.ToString(), stock))
        Log("Failed to copy stock net_content to live.");
    DeleteStagingNetContent();
    if (unlink(mVersionFilePath.ToString().c_str()) != 0 && errno != ENOENT)
        Log("Failed to remove file: " + mVersionFilePath.ToString());
}

bool ContentUpdateDriver::ApplyContentChanges(const std::string& archivePath, const std::string& folder) const
{
    DiffArchive::Archive archive;
    archive.SetMaxBodySize(mSettings.mMaxArchiveBodySize);
    if (!archive.LoadFromFile(Veze::VezeCommon::UTF8StringToWString(archivePath)))
        return false;
    const int result = archive.RunInstructions(Veze::VezeCommon::UTF8StringToWString(folder));
    Log(Veze::StrFormat("DiffArchive.RunInstructions return value: %d\n", result));
    return result == DiffArchive::Archive::kApplied;
}

bool ContentUpdateDriver::DoGlobalUpdate()
{
    const PathBuilder globalFolder(mBaseURL + "global" + "/" + mLocale);
    if (!DownloadFile(globalFolder.ToStringWithTrailingSlash(), "manifest.xml", mStagingDirectory.ToString()))
    {
        Log("Failed to download global content update package.");
        return false;
    }
    DeleteStagingNetContent();
    if (!MakeDestinationDirectory())
    {
        Log("Failed to make destination directory.");
        return false;
    }
    // The global archive builds the latest content into the empty folder; the result waits for
    // the next start like a patched one.
    if (!ApplyContentChanges(StagedFile("update.vda"), mStagingNetContent))
    {
        Log("Failed to apply global update.vda");
        return false;
    }
    MarkStagedContentReady();
    return true;
}

bool ContentUpdateDriver::DeleteStagingNetContent() const
{
    unlink(StagedFile(kStagedReadyMark).c_str());
    const bool removed = RemoveTree(mStagingNetContent);
    if (!removed)
        Log(Veze::StrFormat("Failed to remove directory %s: %s\n", mStagingNetContent.c_str(),
                            std::strerror(errno)));
    return removed;
}

bool ContentUpdateDriver::MakeDestinationDirectory() const
{
    if (mkdir(mStagingNetContent.c_str(), kFolderMode) == 0)
        return true;
    Log(std::string("mkdir failed with:") + std::strerror(errno));
    return false;
}

bool ContentUpdateDriver::InstallUpdate() const
{
    // The staged folder takes the live folder's place in one rename; the old content goes.
    return ReplaceFolder(mLiveDirectory.ToString(), mStagingNetContent);
}

bool ContentUpdateDriver::MarkStagedContentReady() const
{
    const char mark[] = "ready\n";
    return Veze::VezeAppBase::WriteBytesToFile(StagedFile(kStagedReadyMark), mark, sizeof mark - 1);
}

std::string ContentUpdateDriver::StagedFile(const std::string& name) const
{
    return mStagingDirectory + name;
}

void ContentUpdateDriver::ApplyUpdates()
{
    if (!FileExists(mLiveDirectory.ToString()))
    {
        Log("LiveFilesExist() returned false. Calling ResetToStock()\n");
        ResetToStock();
    }
    if (!FileExists(mStagingNetContent))
        return;
    if (!FileExists(StagedFile(kStagedReadyMark)))
    {
        // An interrupted check left an unpatched or partial copy: never installed.
        Log("Staged content is incomplete; discarding it.");
        DeleteStagingNetContent();
        return;
    }
    const bool installed = InstallUpdate();
    const bool deleted = DeleteStagingNetContent();
    if (installed && deleted)
    {
        UpdateCurrentFile();
        PlaceLatestVersionNotice();
        Veze::DeleteFile(StagedFile("manifest.xml").c_str());
        Veze::DeleteFile(StagedFile("update.vda").c_str());
        Veze::DeleteFile(StagedFile("latest.txt").c_str());
        return;
    }
    Log(Veze::StrFormat("InstallResult: %d, DeleteResult: %d. Calling ResetToStock\n", installed ? 1 : 0,
                        deleted ? 1 : 0));
    ResetToStock();
}

namespace
{
ContentUpdateSettings gRegisteredSettings;

std::unique_ptr<Veze::ContentUpdater> MakeRegisteredDriver()
{
    // The caches folder as the host names it now (DARADUVOV_HOME), read afresh for every application.
    return std::make_unique<ContentUpdateDriver>(Veze::GetHostCachesDir(), "", gRegisteredSettings);
}
} // namespace

void RegisterContentUpdateDriver(const ContentUpdateSettings& settings)
{
    gRegisteredSettings = settings;
    Veze::SetContentUpdaterFactory(&MakeRegisteredDriver);
}

} // namespace DynamicContent
