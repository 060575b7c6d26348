// A growing ring buffer of bytes: the inflated body of a patch archive waits here until the
// loader reads it field by field. It grows before it would become full, so equal read and write
// indexes always mean empty.
#pragma once

#include "services/content/BufferPool.h"

#include <cstdint>

namespace DiffArchive
{

class CircularBuffer
{
public:
    // A size below 1 means 1024. With the pool in use the storage comes from it and may be
    // larger than asked.
    explicit CircularBuffer(int32_t size = 1024);
    virtual ~CircularBuffer();
    CircularBuffer(const CircularBuffer&) = delete;
    CircularBuffer& operator=(const CircularBuffer&) = delete;

    // Appends COUNT bytes, growing to 2 x (capacity + count) + 1 when they would fill the
    // buffer. False (nothing written) for a negative count or when the buffer would outgrow
    // 32-bit indexes.
    bool WriteData(const uint8_t* data, int32_t count);
    // Copies up to COUNT unread bytes without consuming them; returns how many were copied.
    int32_t PeekData(uint8_t* destination, int32_t count) const;
    // Consumes COUNT unread bytes (at most as many as there are).
    void Consume(int32_t count);
    // Moves the unread bytes to the start of a fresh vector of the same capacity.
    void AlignBuffer();

    int32_t GetDataAvailable() const;
    int32_t GetCapacity() const { return static_cast<int32_t>(mBuffer.size()); }

private:
    ByteVector mBuffer;
    int32_t mReadIndex = 0;
    int32_t mWriteIndex = 0;
};

} // namespace DiffArchive
