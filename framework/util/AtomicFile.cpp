// Whole-file replacement through a temporary file beside the target.
#include "framework/util/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Veze
{

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Open(const std::string& path, unsigned mode)
{
    // In the target's folder, so that the rename never crosses file systems.
    return Open(path, mode, path);
}

bool AtomicFile::Open(const std::string& path, unsigned mode, const std::string& tempStem)
{
    Discard();
    std::string temp = tempStem + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    std::FILE* stream = fchmod(fd, static_cast<mode_t>(mode)) == 0 ? fdopen(fd, "wb") : nullptr;
    if (stream == nullptr)
    {
        close(fd);
        std::remove(temp.c_str());
        return false;
    }
    mStream = stream;
    mPath = path;
    mTempPath = temp;
    mFailed = false;
    return true;
}

bool AtomicFile::Write(const void* data, size_t length)
{
    if (mStream == nullptr)
        return false;
    if (length > 0 && std::fwrite(data, 1, length, mStream) != length)
        mFailed = true;
    return !mFailed;
}

bool AtomicFile::Commit()
{
    if (mStream == nullptr)
        return false;
    bool ok = !mFailed;
    ok = std::fflush(mStream) == 0 && ok;
    ok = ok && fsync(fileno(mStream)) == 0;
    ok = std::fclose(mStream) == 0 && ok;
    mStream = nullptr;
    ok = ok && std::rename(mTempPath.c_str(), mPath.c_str()) == 0;
    if (!ok)
        std::remove(mTempPath.c_str());
    mPath.clear();
    mTempPath.clear();
    mFailed = false;
    return ok;
}

void AtomicFile::Discard()
{
    if (mStream == nullptr)
        return;
    std::fclose(mStream);
    mStream = nullptr;
    std::remove(mTempPath.c_str());
    mPath.clear();
    mTempPath.clear();
    mFailed = false;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t length, unsigned mode)
{
    AtomicFile file;
    return file.Open(path, mode) && file.Write(data, length) && file.Commit();
}

} // namespace Veze
