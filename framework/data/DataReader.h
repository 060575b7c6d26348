// The reading half of the binary stream format: takes fields back from a file or a memory block,
// and throws DataReaderException on every failed read. A failure is sticky: once a read has
// failed, every later read of the same source fails too.
#pragma once

#include "framework/data/ShortCopy.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace Veze
{

class DataReader
{
public:
    DataReader();
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;
    virtual ~DataReader();

    // Returns false (the reader stays unopened and every read throws) when the file cannot be
    // opened.
    bool OpenFile(const std::string& path);
    // Reads from the block; with OWNSDATA the reader frees it with delete[] (so it must have been
    // allocated as an array of unsigned char).
    void OpenMemory(const void* data, uint32_t size, bool ownsData);
    void Close();

    // Whether N more bytes of the memory block can be read. Without a memory block only N = 0
    // can.
    bool CanReadBytes(int n) const;
    // The bytes that remain to be read: of the memory block, or of a regular file; the maximum
    // when a file's size is unknown, 0 after a failure or with no source. Counts and lengths
    // read from the stream are checked against it before anything is allocated.
    uint64_t GetBytesLeft() const;

    void ReadBytes(void* out, size_t n);
    // The next N bytes inside the memory block, without copying; valid while the block lives.
    const uint8_t* ReadBytesFromMem(size_t n);

    // The fields are read inline straight from the memory block while it holds them; a file,
    // the end of the block and a failed reader take the slower way through ReadBytes.
    uint8_t ReadByte() { return static_cast<uint8_t>(ReadLittleEndian<1>()); }
    uint16_t ReadShort() { return static_cast<uint16_t>(ReadLittleEndian<2>()); }
    uint32_t ReadLong() { return ReadLittleEndian<4>(); }
    float ReadFloat();
    bool ReadBool() { return ReadByte() != 0; }
    // The byte count is checked against what remains before the string is touched, so a
    // damaged count fails without changing the string.
    void ReadString(std::string& value);
    void ReadString(std::wstring& value);
    void ReadStringToWString(std::wstring& value);
    bool ReadBit();
    void EndBit() { mBitIndex = 0; }
    // The next N bytes of the memory block, taken as a fixed-size field read takes them, when
    // they are all there; otherwise null, and nothing is read (the caller then reads field by
    // field, failing where those reads fail).
    const uint8_t* TakeInline(size_t n)
    {
        const uint8_t* const at = mReadPtr;
        if (mReadEnd - at < static_cast<std::ptrdiff_t>(n))
            return nullptr;
        mReadPtr = at + n;
        return at;
    }
    // The same as ReadBit into each of BITS in turn followed by EndBit.
    template <class... B> void ReadBitRun(B&... bits);

private:
    template <int N> uint32_t ReadLittleEndian();
    void ReadStringSlow(std::string& value, uint16_t count);
    const uint8_t* TakeFromMemory(size_t n);
    void ReadFromFile(void* out, size_t n);
    [[noreturn]] void Fail();

    std::FILE* mFile = nullptr;
    const uint8_t* mReadPtr = nullptr;
    // The end of the memory block while reads from it may succeed; equal to mReadPtr (so that
    // the inline reads take the checked way) for files, after a failure and with no source.
    const uint8_t* mReadEnd = nullptr;
    // Set while a memory block is open (an empty block may come with no pointer at all).
    bool mMemoryOpen = false;
    const uint8_t* mOwnedBlock = nullptr;
    // Of a file (a memory block counts by its pointers); 64 bits wide so that adding a request
    // never wraps around.
    uint64_t mBytesConsumed = 0;
    uint64_t mFileSize = 0;
    bool mFileSizeKnown = false;
    bool mFailed = false;
    // The open run of bits: the next bit of mBitByte. The run goes on only while nothing else
    // was read since its byte (the read position is still mBitRunPtr in a block, mBitRunAt in
    // a file), so other reads need not end it.
    // Wider than a byte: a store to a byte-sized field may alias any memory, and the inline reads
    // would then reload every field after each bit.
    uint32_t mBitByte = 0;
    int mBitIndex = 0;
    const uint8_t* mBitRunPtr = nullptr;
    uint64_t mBitRunAt = 0;
};

template <int N> inline uint32_t DataReader::ReadLittleEndian()
{
    using Unit = std::conditional_t<N == 1, uint8_t, std::conditional_t<N == 2, uint16_t, uint32_t>>;
    Unit value;
    if (mReadEnd - mReadPtr >= N) [[likely]]
    {
        std::memcpy(&value, mReadPtr, N);
        mReadPtr += N;
    }
    else
        ReadBytes(&value, N);
    if constexpr (std::endian::native == std::endian::big)
    {
        uint8_t bytes[N];
        std::memcpy(bytes, &value, N);
        uint32_t swapped = 0;
        for (int i = 0; i < N; ++i)
            swapped |= uint32_t{bytes[i]} << (8 * i);
        return swapped;
    }
    return value;
}

inline void DataReader::ReadString(std::string& value)
{
    const uint16_t count = ReadShort();
    if (mReadEnd - mReadPtr >= count) [[likely]]
    {
        // A string that already has the length (a record read again) is overwritten in place.
        if (value.size() == count)
            CopyShort(value.data(), mReadPtr, count);
        else
            value.assign(reinterpret_cast<const char*>(mReadPtr), count);
        mReadPtr += count;
    }
    else
        ReadStringSlow(value, count);
}

inline float DataReader::ReadFloat()
{
    const uint32_t bits = ReadLong();
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// A run of bits takes a byte and hands out its bits from the lowest up.
inline bool DataReader::ReadBit()
{
    int index = mBitIndex;
    if (index == 0 || mBitRunPtr != mReadPtr || mBitRunAt != mBytesConsumed)
    {
        mBitByte = ReadByte();
        mBitRunPtr = mReadPtr;
        mBitRunAt = mBytesConsumed;
        index = 0;
    }
    mBitIndex = (index + 1) & 7;
    return (mBitByte >> index) & 1;
}

// No run is open and a byte is there: the bits come from one new byte, and the run ends with it
// (so the run's byte and place need not be kept).
template <class... B> inline void DataReader::ReadBitRun(B&... bits)
{
    static_assert(sizeof...(B) >= 1 && sizeof...(B) <= 8 && (std::is_same_v<B, bool> && ...));
    const uint8_t* const at = mReadPtr;
    if (mBitIndex == 0 && mReadEnd != at) [[likely]]
    {
        const uint32_t byte = *at;
        mReadPtr = at + 1;
        int shift = 0;
        ((bits = ((byte >> shift++) & 1) != 0), ...);
    }
    else
    {
        ((bits = ReadBit()), ...);
        EndBit();
    }
}

} // namespace Veze
