// The process-wide pool of byte vectors from which the patch archive's ring buffers take their
// storage, so that vectors are reused instead of freed. The pool never shrinks before exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

namespace DiffArchive
{

using ByteVector = std::vector<uint8_t>;

class BufferPool
{
public:
    // Fills the pool with 256 zeroed vectors of 1024 bytes and marks the pool as in use.
    BufferPool();
    ~BufferPool();
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // The first pooled vector of at least SIZE bytes, taken out of the pool; a new zeroed vector
    // of exactly SIZE bytes when none fits.
    ByteVector GetBuffer(size_t size);
    // Appends the vector to the pool.
    void ReturnBuffer(ByteVector&& buffer);
    size_t GetPooledCount();

private:
    std::mutex mLock;
    std::list<ByteVector> mBuffers;
};

// The one pool, built before main and destroyed at exit; gUsingBufferPool is true while it lives.
extern BufferPool gBufferPool;
extern bool gUsingBufferPool;

} // namespace DiffArchive
