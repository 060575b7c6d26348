// The reading half of the binary stream format: takes fields back from a file or a memory block,
// and throws DataReaderException on every failed read. A failure is sticky: once a read has
// failed, every later read of the same source fails too.
#pragma once

#include "framework/data/ShortCopy.h"

#include <bit>
#include <cmath>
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

    // While a limit is set (above 0), every float read (ReadFloat, and the float fields of the
    // group and cursor reads) must be a number no larger than LIMIT in size: NaN, an infinity or
    // a number past the limit fails as a read past the end does, and so does every later read. 0
    // (the default) takes every float as its bits are. A setting of the reader, kept across Close
    // and OpenMemory.
    void SetFloatLimit(float limit) { mFloatLimit = limit; }
    float GetFloatLimit() const { return mFloatLimit; }
    // The float fields among FIELDS, just taken by TakeLongs, checked as ReadFloat checks one.
    template <class... F> void CheckFloats(const F&... fields);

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

    // The fields of a group of longs (int, uint32_t or float) taken from AT, which holds them;
    // returns the place after them.
    template <class... F> static const uint8_t* TakeLongs(const uint8_t* at, F&... fields);
    // BITS from the lowest bit of BYTE up (at most 8).
    template <class... B> static void UnpackBits(uint32_t byte, B&... bits);
    // The ways the two above take for fields that lie one after another (FIELDS 4 bytes apart,
    // BITS 1 byte apart), as a record's members do where the compiler can tell: one copy of the
    // longs, and the bits spread to their bytes by one multiplication. Little-endian machines.
    template <class... F> static const uint8_t* TakeLongsInARow(const uint8_t* at, F&... fields);
    template <class... B> static void UnpackBitsInARow(uint32_t byte, B&... bits);

    // A record read in one go (DataSync::SyncRecord) keeps its place in the memory block in a
    // cursor, a local of the caller that can live in registers from field to field; the reader's
    // place is brought up to date at the end, and before any read that takes the slower way.
    // A cursor is lent while no run of bits is open; a file's (or a failed reader's) holds no
    // bytes, so that each of its reads takes the usual way. The cursor's reads are the same as
    // ReadLong or ReadFloat of each field (int, uint32_t or float), ReadBitRun and ReadString,
    // and fail where those fail.
    class Cursor
    {
        friend class DataReader;
        const uint8_t* mAt = nullptr;
        const uint8_t* mEnd = nullptr;
    };
    bool BeginCursor(Cursor& cursor) const;

    // A value read is one the stream cannot hold: the read fails as a damaged stream does, with
    // WHAT as its message, and so does every later read.
    [[noreturn]] void FailDamaged(const wchar_t* what);
    void EndCursor(const Cursor& cursor) { mReadPtr = cursor.mAt; }
    template <class... F> void CursorLongs(Cursor& cursor, F&... fields);
    template <class... B> void CursorBits(Cursor& cursor, B&... bits);
    void CursorString(Cursor& cursor, std::string& value);

private:
    template <int N> uint32_t ReadLittleEndian();
    template <class F> F ReadLongAs();
    // A cursor's reads that are not all there: the reader's place is brought up to AT, the read
    // takes its usual way, and the cursor is set again from the reader. The cursor is returned,
    // not passed, so that its caller's copy never needs an address.
    template <class... F> [[gnu::noinline]] Cursor CursorLongsAlone(const uint8_t* at, F&... fields);
    template <class... B> [[gnu::noinline]] Cursor CursorBitsAlone(const uint8_t* at, B&... bits);
    [[gnu::noinline]] Cursor CursorStringAlone(const uint8_t* at, std::string& value);
    Cursor CursorAfter() const;
    void ReadStringSlow(std::string& value, uint16_t count);
    const uint8_t* TakeFromMemory(size_t n);
    void ReadFromFile(void* out, size_t n);
    [[noreturn]] void Fail();
    static constexpr const wchar_t* kFloatPastLimit = L"a float of the record is no number within its limit";
    // Whether VALUE may be read under the limit.
    bool WithinFloatLimit(float value) const { return mFloatLimit == 0 || std::fabs(value) <= mFloatLimit; }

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
    float mFloatLimit = 0;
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
    if (!WithinFloatLimit(value)) [[unlikely]]
        FailDamaged(kFloatPastLimit);
    return value;
}

template <class... F> inline void DataReader::CheckFloats(const F&... fields)
{
    if constexpr ((std::is_same_v<F, float> || ...))
    {
        auto within = [this](const auto& field)
        {
            if constexpr (std::is_same_v<std::decay_t<decltype(field)>, float>)
                return WithinFloatLimit(field);
            else
                return true;
        };
        if (!(within(fields) && ...)) [[unlikely]]
            FailDamaged(kFloatPastLimit);
    }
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
    const uint8_t* const at = mReadPtr;
    if (mBitIndex == 0 && mReadEnd != at) [[likely]]
    {
        mReadPtr = at + 1;
        UnpackBits(*at, bits...);
    }
    else
    {
        ((bits = ReadBit()), ...);
        EndBit();
    }
}

inline bool DataReader::BeginCursor(Cursor& cursor) const
{
    if (mBitIndex != 0)
        return false;
    cursor.mAt = mReadPtr;
    cursor.mEnd = mReadEnd;
    return true;
}

inline DataReader::Cursor DataReader::CursorAfter() const
{
    Cursor cursor;
    cursor.mAt = mReadPtr;
    cursor.mEnd = mReadEnd;
    return cursor;
}

template <class F> inline F DataReader::ReadLongAs()
{
    static_assert(std::is_same_v<F, int> || std::is_same_v<F, uint32_t> || std::is_same_v<F, float>);
    if constexpr (std::is_same_v<F, float>)
        return ReadFloat();
    else
        return static_cast<F>(ReadLong());
}

template <class... F> inline const uint8_t* DataReader::TakeLongsInARow(const uint8_t* at, F&... fields)
{
    static_assert(std::endian::native == std::endian::little && sizeof...(F) > 1);
    void* const first[] = {&fields...};
    std::memcpy(first[0], at, 4 * sizeof...(F));
    return at + 4 * sizeof...(F);
}

template <class... F> inline const uint8_t* DataReader::TakeLongs(const uint8_t* at, F&... fields)
{
    static_assert(((std::is_same_v<F, int> || std::is_same_v<F, uint32_t> || std::is_same_v<F, float>) && ...));
    // Fields that lie one after another take the bytes in one copy: reading a record is bound by
    // its stores more than by its instructions.
    if constexpr (std::endian::native == std::endian::little && sizeof...(F) > 1)
    {
        if (KnownToLieInARow<4>(fields...))
            return TakeLongsInARow(at, fields...);
    }
    auto take = [&at]() {
        uint32_t bits;
        std::memcpy(&bits, at, 4);
        if constexpr (std::endian::native == std::endian::big)
            bits = (bits >> 24) | ((bits >> 8) & 0xFF00u) | ((bits << 8) & 0xFF0000u) | (bits << 24);
        at += 4;
        return bits;
    };
    ((fields = std::bit_cast<F>(take())), ...);
    return at;
}

template <class... B> inline void DataReader::UnpackBitsInARow(uint32_t byte, B&... bits)
{
    static_assert(std::endian::native == std::endian::little && sizeof...(B) > 1 && sizeof...(B) < 8);
    // Each bit is moved to the lowest bit of its own byte by one multiplication (the copies of the
    // byte it adds do not overlap).
    constexpr uint64_t kLow = (uint64_t{1} << sizeof...(B)) - 1;
    uint64_t spread = 0;
    uint64_t ones = 0;
    for (size_t i = 0; i < sizeof...(B); ++i)
    {
        spread |= uint64_t{1} << (7 * i);
        ones |= uint64_t{1} << (8 * i);
    }
    const uint64_t flags = ((byte & kLow) * spread) & ones;
    // Stored in as few stores as the count allows (4, 2 and 1 bytes).
    bool* const first[] = {&bits...};
    auto* to = reinterpret_cast<unsigned char*>(first[0]);
    size_t left = sizeof...(B);
    uint64_t rest = flags;
    for (size_t part : {4, 2, 1})
        if (left >= part)
        {
            std::memcpy(to, &rest, part);
            to += part;
            rest >>= 8 * part;
            left -= part;
        }
}

template <class... B> inline void DataReader::UnpackBits(uint32_t byte, B&... bits)
{
    static_assert(sizeof...(B) >= 1 && sizeof...(B) <= 8 && (std::is_same_v<B, bool> && ...));
    // Flags that lie one after another are stored together.
    if constexpr (std::endian::native == std::endian::little && sizeof...(B) > 1 && sizeof...(B) < 8)
    {
        if (KnownToLieInARow<1>(bits...))
            return UnpackBitsInARow(byte, bits...);
    }
    uint32_t mask = 1;
    ((bits = (byte & mask) != 0, mask <<= 1), ...);
}

template <class... F> inline void DataReader::CursorLongs(Cursor& cursor, F&... fields)
{
    constexpr std::ptrdiff_t n = 4 * sizeof...(F);
    const uint8_t* in = cursor.mAt;
    if (cursor.mEnd - in >= n) [[likely]]
    {
        cursor.mAt = TakeLongs(in, fields...);
        CheckFloats(fields...);
    }
    else
        cursor = CursorLongsAlone(in, fields...);
}

template <class... B> inline void DataReader::CursorBits(Cursor& cursor, B&... bits)
{
    const uint8_t* const at = cursor.mAt;
    if (at != cursor.mEnd) [[likely]]
    {
        cursor.mAt = at + 1;
        UnpackBits(*at, bits...);
    }
    else
        cursor = CursorBitsAlone(at, bits...);
}

inline void DataReader::CursorString(Cursor& cursor, std::string& value)
{
    // A string that already has the length (a record read again) is overwritten in place, and
    // the place after it follows from that length: the next field's place then need not wait for
    // the count to be read from the block. Another string takes the usual way, which keeps the
    // string's growing out of the record's code.
    const uint8_t* const at = cursor.mAt;
    const size_t size = value.size();
    if (static_cast<size_t>(cursor.mEnd - at) >= size + 2 && (size_t{at[0]} | size_t{at[1]} << 8) == size) [[likely]]
    {
        CopyShort(value.data(), at + 2, size);
        cursor.mAt = at + 2 + size;
        return;
    }
    cursor = CursorStringAlone(at, value);
}

template <class... F> DataReader::Cursor DataReader::CursorLongsAlone(const uint8_t* at, F&... fields)
{
    mReadPtr = at;
    ((fields = ReadLongAs<F>()), ...);
    return CursorAfter();
}

template <class... B> DataReader::Cursor DataReader::CursorBitsAlone(const uint8_t* at, B&... bits)
{
    mReadPtr = at;
    ReadBitRun(bits...);
    return CursorAfter();
}

} // namespace Veze
