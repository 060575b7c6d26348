// The lock file of the data folder.
#include "framework/platform/host/InstanceLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace Veze
{

// Guards a lock file with a non-blocking exclusive flock held through one open descriptor.
// AcquireForFolder first has Acquire try the file in the folder, and only an Unavailable result
// sends it to the path built by FallbackPath. The descriptor in mFd is the lock: Release unlocks
// and closes it, and both the destructor and every new Acquire go through Release first.
InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::Result InstanceLock::Acquire(const std::string& path)
{
    Release();
    std::error_code ec;
    const std::filesystem::path file(path);
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    // A link in its place (another user's, in a shared folder such as /tmp) is not followed.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
    {
        mError = errno;
        return Result::Unavailable;
    }
    int locked;
    do
        locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
    {
        // Saved before close, which may overwrite errno. EWOULDBLOCK means another open descriptor
        // has the lock; other errors say nothing about a second copy.
        mError = errno;
        const bool elsewhere = mError == EWOULDBLOCK;
        close(fd);
        return elsewhere ? Result::HeldElsewhere : Result::Unavailable;
    }
    mFd = fd;
    return Result::Held;
}

InstanceLock::Result InstanceLock::AcquireForFolder(const std::string& folder, std::string* note)
{
    note->clear();
    const std::string path = folder + "daraduvov.lock";
    const Result result = Acquire(path);
    if (result != Result::Unavailable)
        return result;
    // The text is copied now because the second Acquire may overwrite mError with its own failure.
    const std::string why = std::strerror(mError);
    const std::string elsewhere = FallbackPath(folder);
    const Result fallback = Acquire(elsewhere);
    *note = "the lock file " + path + " cannot be opened (" + why + "); " +
            (fallback == Result::Unavailable ? "no other lock could be taken (" + std::string(std::strerror(mError)) +
                                                   "): a second copy on this home will not be stopped"
                                             : "the lock is " + elsewhere + " instead");
    return fallback;
}

std::string InstanceLock::FallbackPath(const std::string& folder)
{
    // FNV-1a of the folder's path: the same name in every copy of the program.
    uint64_t hash = 14695981039346656037ull;
    // The bytes are taken unsigned, so a non-ASCII path hashes alike whether plain char is signed
    // or not.
    for (const unsigned char c : folder)
        hash = (hash ^ c) * 1099511628211ull;
    char name[64];
    std::snprintf(name, sizeof name, "daraduvov-%u-%016llx.lock", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(hash));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value gives /tmp, so base is never empty when back() reads it.
    const std::string base = runtime != nullptr && runtime[0] == '/' ? runtime : "/tmp";
    return base.back() == '/' ? base + name : base + "/" + name;
}

void InstanceLock::Release()
{
    if (mFd < 0)
        return;
    flock(mFd, LOCK_UN);
    close(mFd);
    mFd = -1;
}

} // namespace Veze
