// The lock file of the data folder.
#include "framework/platform/host/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace Veze
{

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
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return Result::Unavailable;
    int locked;
    do
        locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
    {
        const bool elsewhere = errno == EWOULDBLOCK;
        close(fd);
        return elsewhere ? Result::HeldElsewhere : Result::Unavailable;
    }
    mFd = fd;
    return Result::Held;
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
