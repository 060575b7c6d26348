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
    // Takes the lock of FOLDER's lock file; when that file cannot be opened (a folder in its
    // place, a read-only folder), the lock of a file named after FOLDER in the runtime folder
    // instead, so that a second copy is still refused. NOTE gets the line that says so (empty
    // when the first lock was had or held elsewhere).
    Result AcquireForFolder(const std::string& folder, std::string* note);
    // The lock file in the runtime folder ($XDG_RUNTIME_DIR, else /tmp) that stands for FOLDER's.
    static std::string FallbackPath(const std::string& folder);
    void Release();

private:
    int mFd = -1;
    int mError = 0;
};

} // namespace Veze
