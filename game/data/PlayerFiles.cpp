// Player file storage: documents folder, atomic whole-file writes and set-aside of damaged files.
#include "game/data/PlayerFiles.h"

#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/platform/host/HostFolders.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/AtomicFile.h"
#include "framework/util/FileWriter.h"
#include "framework/util/Log.h"
#include "framework/util/PathUtil.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace Veze
{

namespace
{

void LogFileError(const char* what, const std::string& path, int error)
{
    const std::string line = std::string("Player data: ") + what + " " + path + ": " + strerror(error);
    Log(LogLevel::Error, "game", line);
}

// The files of this run that could not be read, which no write may replace, and the files whose
// last write failed (logged once until one succeeds). The reads come from the main thread, the
// writes' outcomes from the file writer's thread.
struct FileRecords
{
    std::mutex mLock;
    std::set<std::string> mUnreadable;
    std::set<std::string> mWriteFailed;
    bool mWriteFailureTold = false;
    std::function<void(int)> mWriteFailedHandler;
};

FileRecords& Records()
{
    static FileRecords records;
    return records;
}

PlayerFileRead Unreadable(const std::string& path, int error)
{
    LogFileError("cannot read, the file is kept as it is:", path, error);
    FileRecords& records = Records();
    const std::lock_guard<std::mutex> hold(records.mLock);
    records.mUnreadable.insert(path);
    return PlayerFileRead::Unreadable;
}

// A file read or found missing may be written again.
PlayerFileRead Readable(const std::string& path, PlayerFileRead read)
{
    FileRecords& records = Records();
    const std::lock_guard<std::mutex> hold(records.mLock);
    records.mUnreadable.erase(path);
    return read;
}

} // namespace

std::string GetPlayerDocumentsDir()
{
    return GetHostDocumentsDir();
}

std::wstring GetPlayerAppVersion()
{
    return GetBundleShortVersionString();
}

PlayerFileRead ReadPlayerFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    // A file still on its way to the disk reads as it will be.
    switch (FileWriter::Shared().Find(path, &bytes))
    {
    case FileWriter::Pending::Written:
        if (bytes.size() <= UINT32_MAX)
            return Readable(path, PlayerFileRead::Loaded);
        bytes.clear();
        return Unreadable(path, EFBIG);
    case FileWriter::Pending::Erased:
        return Readable(path, PlayerFileRead::Missing);
    case FileWriter::Pending::None:
        break;
    }
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return errno == ENOENT || errno == ENOTDIR ? Readable(path, PlayerFileRead::Missing)
                                                   : Unreadable(path, errno);
    unsigned char chunk[8192];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // A folder opens but does not read (EISDIR).
    const int error = ferror(file) != 0 ? errno : 0;
    fclose(file);
    // The stream readers address their data with 32-bit sizes.
    if (error != 0 || bytes.size() > UINT32_MAX)
    {
        bytes.clear();
        return Unreadable(path, error != 0 ? error : EFBIG);
    }
    return Readable(path, PlayerFileRead::Loaded);
}

PlayerFileRead SyncPlayerFile(const std::string& path, const std::function<void(DataSync&)>& syncState)
{
    std::vector<unsigned char> bytes;
    const PlayerFileRead read = ReadPlayerFile(path, bytes);
    if (read != PlayerFileRead::Loaded)
        return read;
    try
    {
        DataReader reader;
        reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        DataSync sync(reader);
        syncState(sync);
        sync.SyncPointers();
        // The writers write nothing after the record: bytes left over mean the record is not
        // what was written (a zero-filled file reads as a short, empty record).
        return reader.GetBytesLeft() == 0 ? PlayerFileRead::Loaded : PlayerFileRead::Damaged;
    }
    catch (const DataReaderException&)
    {
        return PlayerFileRead::Damaged;
    }
}

namespace
{

// The outcome of a player file's write, on the writer's thread: a failure is logged once per
// file until it is written again, and told once in the run, unless the one who asked for the
// write tells the player of it (TOLD).
void WritePlayerFileDone(const std::string& path, bool written, int error, bool told)
{
    FileRecords& records = Records();
    std::unique_lock<std::mutex> hold(records.mLock);
    if (written)
    {
        records.mWriteFailed.erase(path);
        return;
    }
    if (records.mWriteFailed.insert(path).second)
        LogFileError("cannot write", path, error);
    std::function<void(int)> tell;
    if (!told && !records.mWriteFailureTold)
    {
        records.mWriteFailureTold = true;
        tell = records.mWriteFailedHandler;
    }
    hold.unlock();
    if (tell)
        tell(error);
}

// Queues the write; ANSWERED, when given, hears whether it was done, and tells the player of a
// failure itself.
bool QueuePlayerFileWrite(const std::string& path, const void* data, size_t length,
                          std::function<void(bool written)> answered)
{
    {
        FileRecords& records = Records();
        const std::lock_guard<std::mutex> hold(records.mLock);
        if (records.mUnreadable.count(path) != 0)
            return false;
    }
    const auto* first = static_cast<const unsigned char*>(data);
    return FileWriter::Shared().Write(path, std::vector<unsigned char>(first, first + length),
                                      kDocumentFileMode,
                                      [path, answered = std::move(answered)](bool written, int error)
                                      {
                                          WritePlayerFileDone(path, written, error, answered != nullptr);
                                          if (answered)
                                              answered(written);
                                      });
}

} // namespace

bool WritePlayerFile(const std::string& path, const void* data, size_t length)
{
    return QueuePlayerFileWrite(path, data, length, nullptr);
}

// The answer is set on the writer's thread and read once the writer has been waited for; a job
// that never answers (a newer write of its file took its place in the queue) counts as not done.
bool WritePlayerFileAndWait(const std::string& path, const void* data, size_t length)
{
    const auto written = std::make_shared<std::atomic<bool>>(false);
    if (!QueuePlayerFileWrite(path, data, length, [written](bool ok) { written->store(ok); }))
        return false;
    FileWriter::Shared().Flush();
    return written->load();
}

void SetPlayerFileWriteFailedHandler(std::function<void(int error)> handler)
{
    FileRecords& records = Records();
    const std::lock_guard<std::mutex> hold(records.mLock);
    records.mWriteFailedHandler = std::move(handler);
    records.mWriteFailureTold = false;
}

bool SetAsidePlayerFile(const std::string& path)
{
    // The file as the writes asked for so far left it.
    FileWriter::Shared().Flush();
    return SetAsideDamagedFile(path, "game", "Player data");
}

bool ErasePlayerFile(const std::string& path, const std::string& afterWriteOf)
{
    std::function<bool()> unless;
    if (!afterWriteOf.empty())
        unless = [afterWriteOf]
        {
            FileRecords& records = Records();
            const std::lock_guard<std::mutex> hold(records.mLock);
            return records.mWriteFailed.count(afterWriteOf) != 0;
        };
    return FileWriter::Shared().Erase(path, std::move(unless));
}

bool ErasePlayerFileAndWait(const std::string& path)
{
    const auto erased = std::make_shared<std::atomic<bool>>(false);
    if (!FileWriter::Shared().Erase(path, {}, [erased](bool ok, int) { erased->store(ok); }))
        return false;
    FileWriter::Shared().Flush();
    return erased->load();
}

void WaitForPlayerFiles()
{
    FileWriter::Shared().Flush();
}

} // namespace Veze
