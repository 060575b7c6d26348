// Player file storage: documents folder, atomic whole-file writes and set-aside of damaged files.
#include "game/data/PlayerFiles.h"

#include "framework/app/VezeAppBase.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/platform/host/HostFolders.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/AtomicFile.h"
#include "framework/util/Log.h"
#include "framework/util/PathUtil.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Veze
{

namespace
{

void LogFileError(const char* what, const std::string& path)
{
    const std::string line = std::string("Player data: ") + what + " " + path + ": " + strerror(errno);
    OutputDebugStringA(line.c_str());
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

std::wstring GetPlayerLocString(int id, const std::wstring& defaultText)
{
    return gVezeAppBase != nullptr ? gVezeAppBase->mLocalizedStrings.GetString(id, defaultText) : defaultText;
}

bool ReadPlayerFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bytes.clear();
    unsigned char chunk[8192];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // The stream readers address their data with 32-bit sizes.
    const bool ok = ferror(file) == 0 && bytes.size() <= UINT32_MAX;
    fclose(file);
    if (!ok)
        LogFileError("cannot read", path);
    return ok;
}

PlayerFileRead SyncPlayerFile(const std::string& path, const std::function<void(DataSync&)>& syncState)
{
    std::vector<unsigned char> bytes;
    if (!ReadPlayerFile(path, bytes))
        return PlayerFileRead::Missing;
    try
    {
        DataReader reader;
        reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        DataSync sync(reader);
        syncState(sync);
        sync.SyncPointers();
        return PlayerFileRead::Loaded;
    }
    catch (const DataReaderException&)
    {
        return PlayerFileRead::Damaged;
    }
}

bool WritePlayerFile(const std::string& path, const void* data, size_t length)
{
    MkDir(GetFileDir(path));
    if (WriteFileAtomically(path, data, length, kDocumentFileMode))
        return true;
    LogFileError("cannot write", path);
    return false;
}

bool SetAsidePlayerFile(const std::string& path)
{
    const std::string aside = path + ".bad";
    if (rename(path.c_str(), aside.c_str()) != 0)
    {
        LogFileError("cannot set aside the damaged file", path);
        return false;
    }
    const std::string line = "Player data: damaged file set aside as " + aside;
    OutputDebugStringA(line.c_str());
    return true;
}

bool ErasePlayerFile(const std::string& path)
{
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

} // namespace Veze
