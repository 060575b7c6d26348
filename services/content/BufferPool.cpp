// The pool of byte vectors shared by the ring buffers.
#include "services/content/BufferPool.h"

namespace DiffArchive
{

// Keeps byte vectors in a locked list and lends them out by first fit. The flag has its constant
// value before any constructor runs, so the pool's constructor can raise it without being
// overwritten.
bool gUsingBufferPool = false;
BufferPool gBufferPool;

namespace
{
constexpr int kInitialBuffers = 256;
constexpr size_t kInitialBufferSize = 1024;
} // namespace

BufferPool::BufferPool()
{
    for (int i = 0; i < kInitialBuffers; ++i)
        mBuffers.emplace_back(kInitialBufferSize, 0);
    gUsingBufferPool = true;
}

BufferPool::~BufferPool()
{
    // Ring buffers destroyed after this point see false and free their own storage.
    gUsingBufferPool = false;
}

ByteVector BufferPool::GetBuffer(size_t size)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (auto it = mBuffers.begin(); it != mBuffers.end(); ++it)
        {
            // A reused vector keeps its old bytes and may be larger than asked.
            if (it->size() >= size)
            {
                ByteVector buffer = std::move(*it);
                mBuffers.erase(it);
                return buffer;
            }
        }
    }
    return ByteVector(size, 0);
}

void BufferPool::ReturnBuffer(ByteVector&& buffer)
{
    std::lock_guard<std::mutex> lock(mLock);
    mBuffers.push_back(std::move(buffer));
}

size_t BufferPool::GetPooledCount()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mBuffers.size();
}

} // namespace DiffArchive
