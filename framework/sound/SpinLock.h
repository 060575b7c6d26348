// A 32-bit spin lock (0 = free) for the mixer channels: the render thread only ever tries it,
// the game thread may also wait for it.
#pragma once

#include <atomic>
#include <thread>

namespace Veze
{

class SpinLock
{
public:
    bool TryLock() { return mWord.exchange(1, std::memory_order_acquire) == 0; }
    void Lock()
    {
        while (!TryLock())
            std::this_thread::yield();
    }
    void Unlock() { mWord.store(0, std::memory_order_release); }
    void Reset() { mWord.store(0, std::memory_order_release); }

private:
    std::atomic<int> mWord{0};
};

} // namespace Veze
