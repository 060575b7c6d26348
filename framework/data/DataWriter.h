// The writing half of the binary stream format: little-endian fields, length-prefixed strings and
// packed bit runs, sent to a file or to a growable memory buffer.
#pragma once

#include "framework/data/ShortCopy.h"
#include "framework/util/AtomicFile.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace Veze
{

class DataWriter
{
    // The buffer's bytes (see below).
    enum class RawByte : uint8_t;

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
    void WriteString(const std::string& value);
    void WriteString(const std::wstring& value);
    void WriteBit(bool value);
    void EndBit();
    // A group of fields written with one room check: the same bytes as WriteLong of each value
    // in turn (WriteLongs: int, uint32_t, or float as its bits), or as WriteBit of each bit in
    // turn followed by EndBit (WriteBitRun). The values are taken by reference, so that they are
    // loaded only where they are stored (the compiler may then copy a group in one move).
    template <class... V> void WriteLongs(const V&... values);
    template <class... B> void WriteBitRun(B... bits);

    // A record written in one go (DataSync::SyncRecord) keeps its place in the memory buffer in a
    // cursor, a local of the caller that can live in registers from field to field; the writer's
    // length is brought up to date at the end, and before any write that takes the slower way.
    // A cursor is lent while no run of bits is open in memory; a file's (or an unopened writer's)
    // has no room, so that each of its writes takes the usual way. The cursor's writes are the
    // same as WriteLongs, WriteBitRun and WriteString.
    class Cursor
    {
        friend class DataWriter;
        RawByte* mBase = nullptr;
        size_t mLen = 0;
        size_t mSize = 0;
    };
    bool BeginCursor(Cursor& cursor) const;
    void EndCursor(const Cursor& cursor) { mLen = cursor.mLen; }
    template <class... V> void CursorLongs(Cursor& cursor, const V&... values);
    template <class... B> void CursorBits(Cursor& cursor, B... bits);
    void CursorString(Cursor& cursor, const std::string& value);

    // Overwrites the 4 bytes at OFFSET of the memory buffer (when they lie inside it).
    void SetLong(uint32_t value, uint32_t offset);

    // The memory buffer, valid until the next write that grows it, Close or destruction.
    const uint8_t* GetDataPtr() const { return reinterpret_cast<const uint8_t*>(mBuffer.get()); }
    uint32_t GetDataLen() const { return static_cast<uint32_t>(mLen); }
    uint32_t GetPos() const { return GetDataLen(); }

private:
    template <int N> void WriteLittleEndian(uint32_t value);
    // A cursor's writes that do not fit: the writer's length is brought up to LEN, the write
    // takes its usual way, and the cursor is set again from the writer. The cursor is returned,
    // not passed, so that its caller's copy never needs an address.
    template <class... V> [[gnu::noinline]] Cursor CursorLongsAlone(size_t len, const V&... values);
    template <class... B> [[gnu::noinline]] Cursor CursorBitsAlone(size_t len, B... bits);
    [[gnu::noinline]] Cursor CursorStringAlone(size_t len, const std::string& value);
    Cursor CursorAfter() const;
    void WriteBytesSlow(const void* data, size_t n);
    void WriteBitSlow(bool value);
    void AppendToBuffer(const void* data, size_t n);
    void GrowBuffer(uint64_t needed);
    void WriteToFile(const void* data, size_t n);
    void FlushBitByte();
    bool FinishFile();

    // The buffer is stored through these types, not through a character type or memcpy, so
    // the compiler knows that storing them changes none of the writer's fields (nor the
    // pointers of a DataSync) and keeps those in registers across inline writes. The word and
    // quad types may sit at any address.
    enum class RawByte : uint8_t
    {
    };
    enum class RawWord : uint32_t
    {
    };
    enum class RawQuad : uint64_t
    {
    };
    typedef RawWord UnalignedWord __attribute__((aligned(1)));
    typedef RawQuad UnalignedQuad __attribute__((aligned(1)));
    static void StoreWord(RawByte* at, uint32_t value);
    static void StoreQuad(RawByte* at, uint64_t value);
    // The bytes of a group of longs, a run of bits and a string (count and bytes) stored at AT,
    // which has room for them; each returns the place after them.
    template <class... V> static RawByte* PutLongs(RawByte* at, const V&... values);
    template <class... B> static RawByte* PutBits(RawByte* at, B... bits);
    static RawByte* PutString(RawByte* at, const std::string& value);
    // As CopyShort, with the stores above.
    static void CopyToBuffer(RawByte* to, const void* from, size_t n);
    struct FreeBuffer
    {
        void operator()(RawByte* buffer) const { std::free(buffer); }
    };

    std::FILE* mFile = nullptr;
    // Grown with realloc, which can move a large buffer without copying it.
    std::unique_ptr<RawByte[], FreeBuffer> mBuffer;
    // The length and the size of the memory buffer; both 0 unless a memory buffer is open, so
    // that the room check of the inline writes fails for files and unopened writers. Of size_t,
    // which no field of a record, nor a pointer, has: storing them then changes nothing the
    // compiler must load again, and a run of inline writes keeps the writer in registers (a
    // pointer here would make every other pointer, such as a DataSync's writer, be reloaded).
    size_t mLen = 0;
    size_t mSize = 0;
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
    size_t mBitRunEnd = 0;
    bool mFailed = false;
    // The file being written: mFile is its stream.
    AtomicFile mAtomicFile;
};

inline void DataWriter::StoreWord(RawByte* at, uint32_t value)
{
    if constexpr (std::endian::native == std::endian::big)
        value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
    *reinterpret_cast<UnalignedWord*>(at) = static_cast<RawWord>(value);
}

// Only copies bytes (the order in memory is kept), so needs no swapping on any host.
inline void DataWriter::StoreQuad(RawByte* at, uint64_t value)
{
    *reinterpret_cast<UnalignedQuad*>(at) = static_cast<RawQuad>(value);
}

inline void DataWriter::CopyToBuffer(RawByte* to, const void* from, size_t n)
{
    const auto* in = static_cast<const unsigned char*>(from);
    if (n > 16)
        std::memcpy(to, in, n);
    else if (n >= 8)
    {
        uint64_t head, tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + n - 8, 8);
        StoreQuad(to, head);
        StoreQuad(to + n - 8, tail);
    }
    else if (n >= 4)
    {
        uint32_t head, tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + n - 4, 4);
        *reinterpret_cast<UnalignedWord*>(to) = static_cast<RawWord>(head);
        *reinterpret_cast<UnalignedWord*>(to + n - 4) = static_cast<RawWord>(tail);
    }
    else if (n > 0)
    {
        to[0] = static_cast<RawByte>(in[0]);
        to[n / 2] = static_cast<RawByte>(in[n / 2]);
        to[n - 1] = static_cast<RawByte>(in[n - 1]);
    }
}

template <class... V> inline DataWriter::RawByte* DataWriter::PutLongs(RawByte* at, const V&... values)
{
    static_assert(((std::is_same_v<V, int> || std::is_same_v<V, uint32_t> || std::is_same_v<V, float>) && ...));
    // Values that lie one after another are copied in one go.
    if constexpr (std::endian::native == std::endian::little && sizeof...(V) > 1)
    {
        if (KnownToLieInARow<4>(values...))
        {
            const void* const first[] = {&values...};
            CopyToBuffer(at, first[0], 4 * sizeof...(V));
            return at + 4 * sizeof...(V);
        }
    }
    // Stored as whole words: stored byte by byte, the compiler assembles a group in registers
    // and copies it through the stack, which stalls the store.
    auto put = [&at](uint32_t value) {
        StoreWord(at, value);
        at += 4;
    };
    (put(std::bit_cast<uint32_t>(values)), ...);
    return at;
}

template <class... B> inline DataWriter::RawByte* DataWriter::PutBits(RawByte* at, B... bits)
{
    static_assert(sizeof...(B) >= 1 && sizeof...(B) <= 8 && (std::is_same_v<B, bool> && ...));
    uint32_t byte = 0;
    int shift = 0;
    ((byte |= static_cast<uint32_t>(bits) << shift++), ...);
    *at = static_cast<RawByte>(byte);
    return at + 1;
}

// The count is a short, so only the first (byte count mod 65536) bytes are kept.
inline DataWriter::RawByte* DataWriter::PutString(RawByte* at, const std::string& value)
{
    const uint16_t count = static_cast<uint16_t>(value.size());
    at[0] = static_cast<RawByte>(count);
    at[1] = static_cast<RawByte>(count >> 8);
    CopyToBuffer(at + 2, value.data(), count);
    return at + 2 + count;
}

template <int N> inline void DataWriter::WriteLittleEndian(uint32_t value)
{
    const size_t len = mLen;
    if (mSize - len >= N) [[likely]]
    {
        RawByte* const cur = mBuffer.get() + len;
        for (int i = 0; i < N; ++i)
            cur[i] = static_cast<RawByte>(value >> (8 * i));
        mLen = len + N;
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
    const size_t len = mLen;
    if (n <= mSize - len && n > 0) [[likely]]
    {
        CopyToBuffer(mBuffer.get() + len, data, n);
        mLen = len + n;
    }
    else
        WriteBytesSlow(data, n);
}

inline void DataWriter::WriteString(const std::string& value)
{
    const uint16_t count = static_cast<uint16_t>(value.size());
    const size_t len = mLen;
    if (mSize - len >= size_t{2} + count) [[likely]]
    {
        PutString(mBuffer.get() + len, value);
        mLen = len + 2 + count;
    }
    else
    {
        WriteShort(count);
        WriteBytes(value.data(), count);
    }
}

template <class... V> inline void DataWriter::WriteLongs(const V&... values)
{
    constexpr size_t n = 4 * sizeof...(V);
    const size_t len = mLen;
    if (mSize - len >= n) [[likely]]
    {
        PutLongs(mBuffer.get() + len, values...);
        mLen = len + n;
    }
    else
        (WriteLong(std::bit_cast<uint32_t>(values)), ...);
}

// No run is open and the buffer has room: the bits fill one new byte, and the run ends with it.
// In memory the bit count stays 0, so ending the run only clears the mask, which is already 0.
template <class... B> inline void DataWriter::WriteBitRun(B... bits)
{
    const size_t len = mLen;
    if (mBitMask == 0 && len != mSize) [[likely]]
    {
        PutBits(mBuffer.get() + len, bits...);
        mLen = len + 1;
    }
    else
    {
        (WriteBit(bits), ...);
        EndBit();
    }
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
    const size_t len = mLen;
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
    else if (len < mSize)
    {
        mBuffer[len] = static_cast<RawByte>(value);
        mBitByte = value ? 1u : 0u;
        mLen = len + 1;
        mBitRunEnd = len + 1;
        mBitMask = 2;
    }
    else
        WriteBitSlow(value);
}

inline bool DataWriter::BeginCursor(Cursor& cursor) const
{
    if (mBitMask != 0)
        return false;
    cursor.mBase = mBuffer.get();
    cursor.mLen = mLen;
    cursor.mSize = mSize;
    return true;
}

template <class... V> inline void DataWriter::CursorLongs(Cursor& cursor, const V&... values)
{
    constexpr size_t n = 4 * sizeof...(V);
    const size_t len = cursor.mLen;
    if (cursor.mSize - len >= n) [[likely]]
    {
        PutLongs(cursor.mBase + len, values...);
        cursor.mLen = len + n;
    }
    else
        cursor = CursorLongsAlone(len, values...);
}

template <class... B> inline void DataWriter::CursorBits(Cursor& cursor, B... bits)
{
    const size_t len = cursor.mLen;
    if (len != cursor.mSize) [[likely]]
    {
        PutBits(cursor.mBase + len, bits...);
        cursor.mLen = len + 1;
    }
    else
        cursor = CursorBitsAlone(len, bits...);
}

inline void DataWriter::CursorString(Cursor& cursor, const std::string& value)
{
    const uint16_t count = static_cast<uint16_t>(value.size());
    const size_t len = cursor.mLen;
    if (cursor.mSize - len >= size_t{2} + count) [[likely]]
    {
        PutString(cursor.mBase + len, value);
        cursor.mLen = len + 2 + count;
    }
    else
        cursor = CursorStringAlone(len, value);
}

inline DataWriter::Cursor DataWriter::CursorAfter() const
{
    Cursor cursor;
    BeginCursor(cursor);
    return cursor;
}

template <class... V> DataWriter::Cursor DataWriter::CursorLongsAlone(size_t len, const V&... values)
{
    mLen = len;
    WriteLongs(values...);
    return CursorAfter();
}

template <class... B> DataWriter::Cursor DataWriter::CursorBitsAlone(size_t len, B... bits)
{
    mLen = len;
    WriteBitRun(bits...);
    return CursorAfter();
}

inline void DataWriter::EndBit()
{
    if (mFile != nullptr)
        FlushBitByte();
    mBitCount = 0;
    mBitMask = 0;
}

} // namespace Veze
