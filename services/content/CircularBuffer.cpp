// The ring buffer between the inflater and the archive loader.
#include "services/content/CircularBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace DiffArchive
{

// Queues bytes in a vector with wrapping read and write indexes, taking its storage from the
// shared pool while that is in use. Writers append and grow the vector when needed; readers peek
// and then consume as separate steps.
CircularBuffer::CircularBuffer(int32_t size)
{
    if (size < 1)
        size = 1024;
    mBuffer = gUsingBufferPool ? gBufferPool.GetBuffer(size_t(size)) : ByteVector(size_t(size), 0);
}

CircularBuffer::~CircularBuffer()
{
    if (gUsingBufferPool)
        gBufferPool.ReturnBuffer(std::move(mBuffer));
}

int32_t CircularBuffer::GetDataAvailable() const
{
    const int32_t capacity = GetCapacity();
    // Adding the capacity handles a wrapped buffer: capacity 1024, read 1000 and write 10 give 34.
    return (mWriteIndex - mReadIndex + capacity) % capacity;
}

bool CircularBuffer::WriteData(const uint8_t* data, int32_t count)
{
    if (count < 0)
        return false;
    const int64_t capacity = GetCapacity();
    // One byte always stays free, since a full buffer would look empty. With capacity 1024, 1000
    // unread bytes and 24 more, it grows to 2097.
    if (int64_t(GetDataAvailable()) + count >= capacity)
    {
        const int64_t grown = 2 * (capacity + count) + 1;
        if (grown > std::numeric_limits<int32_t>::max())
            return false;
        // Must precede the resize: wrapped bytes would otherwise be split by the new space in the
        // middle.
        AlignBuffer();
        mBuffer.resize(size_t(grown), 0);
    }
    const int32_t size = GetCapacity();
    const int32_t first = std::min(count, size - mWriteIndex);
    std::memcpy(mBuffer.data() + mWriteIndex, data, size_t(first));
    std::memcpy(mBuffer.data(), data + first, size_t(count - first));
    mWriteIndex = int32_t((int64_t(mWriteIndex) + count) % size);
    return true;
}

int32_t CircularBuffer::PeekData(uint8_t* destination, int32_t count) const
{
    count = std::clamp(count, 0, GetDataAvailable());
    // The part up to the end of the vector; the rest continues at index 0.
    const int32_t first = std::min(count, GetCapacity() - mReadIndex);
    std::memcpy(destination, mBuffer.data() + mReadIndex, size_t(first));
    std::memcpy(destination + first, mBuffer.data(), size_t(count - first));
    return count;
}

void CircularBuffer::Consume(int32_t count)
{
    count = std::clamp(count, 0, GetDataAvailable());
    mReadIndex = int32_t((int64_t(mReadIndex) + count) % GetCapacity());
}

void CircularBuffer::AlignBuffer()
{
    if (mReadIndex == 0)
        return;
    const int32_t unread = GetDataAvailable();
    ByteVector aligned =
        gUsingBufferPool ? gBufferPool.GetBuffer(mBuffer.size()) : ByteVector(mBuffer.size(), 0);
    // A pooled vector may be larger, so it is cut to the old capacity.
    aligned.resize(mBuffer.size());
    PeekData(aligned.data(), unread);
    std::swap(aligned, mBuffer);
    if (gUsingBufferPool)
        gBufferPool.ReturnBuffer(std::move(aligned));
    mReadIndex = 0;
    mWriteIndex = unread;
}

} // namespace DiffArchive
