// The writing half of the binary stream format: little-endian fields, length-prefixed strings and
// packed bit runs, sent to a file or to a growable memory buffer.
#pragma once

#include "framework/data/ShortCopy.h"
#include "framework/util/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Veze
{

class DataWriter
{
public:
    DataWriter();
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;
    // Does what Close does; a caller that needs to know whether the file was saved calls Close.
    virtual ~DataWriter();

    // Writes go to a temporary file beside PATH, which Close renames into place when every write
    // succeeded. Returns false (and stays unopened) when the temporary file cannot be created.
    bool OpenFile(const std::string& path);
    // A buffer of SIZE bytes, but at least 32, that at least doubles whenever it fills.
    void OpenMemory(uint32_t size);
    // Flushes a pending bit byte and finishes the file, or frees the buffer. Returns false when a
    // write of this session failed or the file could not be put in place (the old file, if any,
    // is then left as it was).
    bool Close();
    // Whether a write of the current session failed.
    bool HasFailed() const { return mFailed; }

    // The fields are written inline straight into the memory buffer while it has room; the
    // file, a full buffer and an unopened writer take the slower way through WriteBytesSlow.
    void WriteBytes(const void* data, size_t n);
    void WriteByte(uint8_t value) { WriteLittleEndian<1>(value); }
    void WriteShort(uint16_t value) { WriteLittleEndian<2>(value); }
    void WriteLong(uint32_t value) { WriteLittleEndian<4>(value); }
    void WriteFloat(float value);
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    // The count is a short, so only the first (byte count mod 65536) bytes are kept.
    void WriteString(const std::string& value)
    {
        const uint16_t count = static_cast<uint16_t>(value.size());
        WriteShort(count);
        WriteBytes(value.data(), count);
    }
    void WriteString(const std::wstring& value);
    void WriteBit(bool value);
    void EndBit();

    // Overwrites the 4 bytes at OFFSET of the memory buffer (when they lie inside it).
    void SetLong(uint32_t value, uint32_t offset);

    // The memory buffer, valid until the next write that grows it, Close or destruction.
    const uint8_t* GetDataPtr() const { return reinterpret_cast<const uint8_t*>(mBuffer.get()); }
    uint32_t GetDataLen() const { return mBufferLen; }
    uint32_t GetPos() const { return mBufferLen; }

private:
    template <int N> void WriteLittleEndian(uint32_t value);
    void WriteBytesSlow(const void* data, size_t n);
    void WriteBitSlow(bool value);
    void AppendToBuffer(const void* data, size_t n);
    void GrowBuffer(uint64_t needed);
    void WriteToFile(const void* data, size_t n);
    void FlushBitByte();
    bool FinishFile();

    // The buffer's bytes are not a character type, so the compiler knows that storing them
    // changes none of the writer's fields and keeps those in registers across inline writes.
    enum class RawByte : uint8_t
    {
    };
    struct FreeBuffer
    {
        void operator()(RawByte* buffer) const { std::free(buffer); }
    };

    std::FILE* mFile = nullptr;
    // Grown with realloc, which can move a large buffer without copying it.
    std::unique_ptr<RawByte[], FreeBuffer> mBuffer;
    uint32_t mBufferLen = 0;
    // 0 unless a memory buffer is open, so that the room check of the inline writes fails for
    // files and unopened writers.
    uint32_t mBufferSize = 0;
    // The open run of bits: its byte so far (of a file or of the buffer) and, in a file, how many
    // bits it holds.
    // Wider than a byte, as is mBitMask: a store to a byte-sized field may alias any memory, and
    // the inline writes would then reload every field after each bit.
    uint32_t mBitByte = 0;
    int mBitCount = 0;
    // The open run of bits in memory: the mask of its next bit in the byte that ends at
    // mBitRunEnd (0: no run). The run goes on only while that byte is the last of the buffer, so
    // other writes need not end it; mBitRunEnd is at least 1 once set, so a file (whose length
    // stays 0) never continues a run.
    uint32_t mBitMask = 0;
    uint32_t mBitRunEnd = 0;
    bool mFailed = false;
    // The file being written: mFile is its stream.
    AtomicFile mAtomicFile;
};

template <int N> inline void DataWriter::WriteLittleEndian(uint32_t value)
{
    const uint32_t len = mBufferLen;
    if (mBufferSize - len >= N) [[likely]]
    {
        RawByte* out = mBuffer.get() + len;
        for (int i = 0; i < N; ++i)
            out[i] = static_cast<RawByte>(value >> (8 * i));
        mBufferLen = len + N;
    }
    else
    {
        uint8_t bytes[N];
        for (int i = 0; i < N; ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        WriteBytesSlow(bytes, N);
    }
}

inline void DataWriter::WriteBytes(const void* data, size_t n)
{
    const uint32_t len = mBufferLen;
    if (n <= mBufferSize - len && n > 0) [[likely]]
    {
        CopyShort(mBuffer.get() + len, data, n);
        mBufferLen = len + static_cast<uint32_t>(n);
    }
    else
        WriteBytesSlow(data, n);
}

inline void DataWriter::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteLong(bits);
}

// A run of bits fills a byte of the buffer from its lowest bit up.
inline void DataWriter::WriteBit(bool value)
{
    const uint32_t len = mBufferLen;
    const uint32_t mask = mBitMask;
    if (mask != 0 && mBitRunEnd == len)
    {
        // The run's byte is kept in mBitByte and stored whole, so that the buffer is never read
        // back right after a store.
        const uint32_t byte = mBitByte | (value ? mask : 0u);
        mBitByte = byte;
        mBuffer[len - 1] = static_cast<RawByte>(byte);
        mBitMask = (mask << 1) & 0xFFu;
    }
    else if (len < mBufferSize)
    {
        mBuffer[len] = static_cast<RawByte>(value);
        mBitByte = value ? 1u : 0u;
        mBufferLen = len + 1;
        mBitRunEnd = len + 1;
        mBitMask = 2;
    }
    else
        WriteBitSlow(value);
}

inline void DataWriter::EndBit()
{
    if (mFile != nullptr)
        FlushBitByte();
    mBitCount = 0;
    mBitMask = 0;
}

} // namespace Veze
