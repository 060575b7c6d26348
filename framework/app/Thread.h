// A handle on a joinable thread that its owner can ask about and wait for.
#pragma once

#include <pthread.h>

#include <memory>

namespace Veze
{

class Thread
{
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Whether the thread runs; a handle that no longer runs is dropped.
    bool IsRunning();
    // Waits until the thread has ended; returns at once when none runs.
    void WaitFor();

private:
    bool mRunning = false;
    std::unique_ptr<pthread_t> mHandle;
};

} // namespace Veze
