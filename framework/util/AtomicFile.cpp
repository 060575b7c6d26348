// Whole-file replacement through a temporary file beside the target.
#include "framework/util/AtomicFile.h"

#include "framework/util/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace Veze
{
namespace
{

// Whether NAME is BASE followed by "." and the six letters or digits mkstemp puts there.
bool IsTemporaryOf(const char* name, const std::string& base)
{
    const size_t length = std::strlen(name);
    if (length != base.size() + 7 || base.compare(0, base.size(), name, base.size()) != 0 || name[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < length; ++i)
    {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the temporary files of TEMPSTEM that no writer holds any more: a program killed while
// writing leaves its temporary file behind, and without this they would pile up. A writer holds
// a lock on its temporary file until it is renamed, so a file that can be locked is left over.
// Once per stem and process: later ones are this process's own.
void RemoveLeftOverTemporaries(const std::string& tempStem)
{
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!swept.insert(tempStem).second)
            return;
    }
    const size_t slash = tempStem.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : tempStem.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? tempStem : tempStem.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir))
    {
        if (!IsTemporaryOf(entry->d_name, base))
            continue;
        const std::string path = (slash == std::string::npos ? std::string() : folder) + entry->d_name;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(fd);
    }
    closedir(dir);
}

} // namespace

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
    RemoveLeftOverTemporaries(tempStem);
    std::string temp = tempStem + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    // Held until the file is renamed or removed: it tells a live writer's file from a left-over.
    flock(fd, LOCK_EX);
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
    // Renamed (or removed) before it is closed, while this writer still holds its lock.
    ok = ok && std::rename(mTempPath.c_str(), mPath.c_str()) == 0;
    if (!ok)
        std::remove(mTempPath.c_str());
    std::fclose(mStream);
    mStream = nullptr;
    mPath.clear();
    mTempPath.clear();
    mFailed = false;
    return ok;
}

void AtomicFile::Discard()
{
    if (mStream == nullptr)
        return;
    std::remove(mTempPath.c_str());
    std::fclose(mStream);
    mStream = nullptr;
    mPath.clear();
    mTempPath.clear();
    mFailed = false;
}

bool IsAtomicFileTemporary(const std::string& name)
{
    return name.size() > 7 && IsTemporaryOf(name.c_str(), name.substr(0, name.size() - 7));
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t length, unsigned mode)
{
    AtomicFile file;
    return file.Open(path, mode) && file.Write(data, length) && file.Commit();
}

std::string SetAsideCopyName(const std::string& path, int age)
{
    return age == 0 ? path + ".bad" : path + ".bad." + std::to_string(age);
}

bool SetAsideDamagedFile(const std::string& path, const char* component, const std::string& label)
{
    // Logs a failed step with its cause, and leaves errno as the step left it.
    auto failed = [&](const char* what, const std::string& which)
    {
        const int error = errno;
        Log(LogLevel::Error, component, label + ": " + what + " " + which + ": " + std::strerror(error));
        errno = error;
        return false;
    };
    // Nothing older moves for a file that is not there.
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0)
        return failed("cannot set aside the damaged file", path);
    // A copy's place taken by anything but a file (a folder, a link) is not a copy of ours:
    // nothing moves, so nothing else is renamed or removed.
    for (int age = 0; age < kSetAsideCopies; ++age)
    {
        const std::string copy = SetAsideCopyName(path, age);
        if (lstat(copy.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
            return failed("cannot set aside the damaged file where something else stands:", copy);
        }
    }
    // The copies set aside before move one age on; the oldest goes once all places are taken.
    const std::string oldest = SetAsideCopyName(path, kSetAsideCopies - 1);
    if (lstat(oldest.c_str(), &info) == 0)
    {
        if (std::remove(oldest.c_str()) != 0)
            return failed("cannot drop the oldest set-aside copy", oldest);
        Log(LogLevel::Warning, component, label + ": the oldest set-aside copy " + oldest + " is dropped");
    }
    for (int age = kSetAsideCopies - 2; age >= 0; --age)
    {
        const std::string from = SetAsideCopyName(path, age);
        const std::string to = SetAsideCopyName(path, age + 1);
        if (lstat(from.c_str(), &info) != 0)
            continue;
        if (std::rename(from.c_str(), to.c_str()) != 0)
            return failed("cannot move the older set-aside copy", from);
        Log(LogLevel::Warning, component, label + ": the older set-aside copy " + from + " is kept as " + to);
    }
    const std::string aside = SetAsideCopyName(path, 0);
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        return failed("cannot set aside the damaged file", path);
    Log(LogLevel::Warning, component, label + ": damaged file set aside as " + aside);
    return true;
}

} // namespace Veze
