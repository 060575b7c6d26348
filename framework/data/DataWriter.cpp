// Writes the binary stream format to files (replaced whole, as an atomic file write) and to
// memory buffers; both produce the same bytes.
#include "framework/data/DataWriter.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Veze
{

namespace
{

constexpr uint32_t kMinBufferSize = 32;

void PutLittleEndian(uint8_t* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

DataWriter::DataWriter() = default;

DataWriter::~DataWriter()
{
    Close();
}

bool DataWriter::OpenFile(const std::string& path)
{
    Close();
    if (!mAtomicFile.Open(path, kDocumentFileMode))
        return false;
    mFile = mAtomicFile.Stream();
    return true;
}

void DataWriter::OpenMemory(uint32_t size)
{
    Close();
    const uint32_t first = size < kMinBufferSize ? kMinBufferSize : size;
    mBuffer.reset(static_cast<RawByte*>(std::malloc(first)));
    if (!mBuffer)
        throw std::bad_alloc();
    mSize = first;
    mLen = 0;
    mBitMask = 0;
}

bool DataWriter::Close()
{
    bool ok = !mFailed;
    if (mFile != nullptr)
        ok = FinishFile() && ok;
    mBuffer.reset();
    mLen = 0;
    mSize = 0;
    mBitByte = 0;
    mBitMask = 0;
    mBitCount = 0;
    mFailed = false;
    return ok;
}

// Commits the new version of the file; on any failure (here or in an earlier write) the target
// keeps its old contents.
bool DataWriter::FinishFile()
{
    FlushBitByte();
    if (mFailed)
        mAtomicFile.Fail();
    mFile = nullptr;
    return mAtomicFile.Commit();
}

void DataWriter::WriteBytesSlow(const void* data, size_t n)
{
    if (mBuffer)
        AppendToBuffer(data, n);
    else if (mFile != nullptr)
    {
        FlushBitByte();
        WriteToFile(data, n);
    }
}

void DataWriter::AppendToBuffer(const void* data, size_t n)
{
    const uint64_t needed = uint64_t{mLen} + n;
    if (needed > mSize)
        GrowBuffer(needed);
    if (n > 0)
        std::memcpy(mBuffer.get() + mLen, data, n);
    mLen = static_cast<size_t>(needed);
    // Any write through here ends a run of bits, even one of no bytes, as in a file.
    mBitCount = 0;
    mBitMask = 0;
}

// Doubles the size (at least once) until NEEDED bytes fit; a buffer beyond the 32-bit length of
// the format cannot be made.
void DataWriter::GrowBuffer(uint64_t needed)
{
    uint64_t size = mSize;
    do
        size *= 2;
    while (size < needed);
    if (size > UINT32_MAX)
    {
        if (needed > UINT32_MAX)
            throw std::bad_alloc();
        size = UINT32_MAX;
    }
    auto* grown = static_cast<RawByte*>(std::realloc(mBuffer.get(), size));
    if (grown == nullptr)
        throw std::bad_alloc();
    (void)mBuffer.release();
    mBuffer.reset(grown);
    mSize = static_cast<size_t>(size);
}

void DataWriter::WriteToFile(const void* data, size_t n)
{
    if (n > 0 && std::fwrite(data, 1, n, mFile) != n)
        mFailed = true;
}

// In file mode the bits of an open run gather in the bit byte until it is written here.
void DataWriter::FlushBitByte()
{
    if (mFile == nullptr || mBitCount == 0)
        return;
    const uint8_t byte = static_cast<uint8_t>(mBitByte);
    mBitByte = 0;
    mBitCount = 0;
    WriteToFile(&byte, 1);
}

DataWriter::Cursor DataWriter::CursorStringAlone(size_t len, const std::string& value)
{
    mLen = len;
    WriteString(value);
    return CursorAfter();
}

void DataWriter::WriteString(const std::wstring& value)
{
    const uint16_t count = static_cast<uint16_t>(value.size() * 4);
    WriteShort(count);
    const size_t chars = count / 4;
    uint8_t units[4 * 256];
    for (size_t done = 0; done < chars;)
    {
        const size_t batch = std::min<size_t>(chars - done, 256);
        for (size_t i = 0; i < batch; ++i)
            PutLittleEndian(units + 4 * i, static_cast<uint32_t>(value[done + i]), 4);
        WriteBytes(units, 4 * batch);
        done += batch;
    }
}

// The bit writes that the inline path leaves: a new run in a full buffer, a file and an
// unopened writer.
void DataWriter::WriteBitSlow(bool value)
{
    if (mBuffer)
    {
        const uint8_t first = value ? 1 : 0;
        AppendToBuffer(&first, 1);
        mBitByte = first;
        mBitRunEnd = mLen;
        mBitMask = 2;
        return;
    }
    if (mFile != nullptr)
    {
        if (value)
            mBitByte |= 1u << mBitCount;
    }
    else
        return;
    mBitCount = (mBitCount + 1) % 8;
    if (mBitCount == 0 && mFile != nullptr)
    {
        const uint8_t byte = static_cast<uint8_t>(mBitByte);
        mBitByte = 0;
        WriteToFile(&byte, 1);
    }
}

void DataWriter::SetLong(uint32_t value, uint32_t offset)
{
    if (!mBuffer || uint64_t{offset} + 4 > mSize)
        return;
    PutLittleEndian(reinterpret_cast<uint8_t*>(mBuffer.get()) + offset, value, 4);
}

} // namespace Veze
