// One copy of the game per home: the first start holds a lock on a file in the data folder for
// as long as it runs; a second start finds it held and ends. The lock is the kernel's (flock), so
// it goes with the process however the process ends, a crash included.
#pragma once

#include <string>

namespace Veze
{

class InstanceLock
{
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result
    {
        Held,          // this process now holds the lock
        HeldElsewhere, // another process holds it
        Unavailable    // the lock file cannot be made (a read-only folder): the start goes on
    };
    // Takes the lock of the file at PATH, making its folder first.
    Result Acquire(const std::string& path);
    void Release();

private:
    int mFd = -1;
};

} // namespace Veze
