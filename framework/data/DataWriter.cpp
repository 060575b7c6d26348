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
    mBufferSize = size < kMinBufferSize ? kMinBufferSize : size;
    mBuffer.reset(new uint8_t[mBufferSize]);
    mBufferLen = 0;
}

bool DataWriter::Close()
{
    bool ok = !mFailed;
    if (mFile != nullptr)
        ok = FinishFile() && ok;
    mBuffer.reset();
    mBufferLen = 0;
    mBufferSize = 0;
    mBitByte = 0;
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

void DataWriter::WriteBytes(const void* data, size_t n)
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
    const uint64_t needed = uint64_t{mBufferLen} + n;
    if (needed > mBufferSize)
        GrowBuffer(needed);
    if (n > 0)
        std::memcpy(mBuffer.get() + mBufferLen, data, n);
    mBufferLen = static_cast<uint32_t>(needed);
    mBitCount = 0;
}

// Doubles the size (at least once) until NEEDED bytes fit; a buffer beyond the 32-bit length of
// the format cannot be made.
void DataWriter::GrowBuffer(uint64_t needed)
{
    uint64_t size = mBufferSize;
    do
        size *= 2;
    while (size < needed);
    if (size > UINT32_MAX)
    {
        if (needed > UINT32_MAX)
            throw std::bad_alloc();
        size = UINT32_MAX;
    }
    std::unique_ptr<uint8_t[]> grown(new uint8_t[size]);
    std::memcpy(grown.get(), mBuffer.get(), mBufferLen);
    mBuffer = std::move(grown);
    mBufferSize = static_cast<uint32_t>(size);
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
    const uint8_t byte = mBitByte;
    mBitByte = 0;
    mBitCount = 0;
    WriteToFile(&byte, 1);
}

void DataWriter::WriteByte(uint8_t value)
{
    WriteBytes(&value, 1);
}

void DataWriter::WriteShort(uint16_t value)
{
    uint8_t bytes[2];
    PutLittleEndian(bytes, value, 2);
    WriteBytes(bytes, 2);
}

void DataWriter::WriteLong(uint32_t value)
{
    uint8_t bytes[4];
    PutLittleEndian(bytes, value, 4);
    WriteBytes(bytes, 4);
}

void DataWriter::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteLong(bits);
}

void DataWriter::WriteBool(bool value)
{
    WriteByte(value ? 1 : 0);
}

// The count is a short, so only the first (byte count mod 65536) bytes are kept.
void DataWriter::WriteString(const std::string& value)
{
    const uint16_t count = static_cast<uint16_t>(value.size());
    WriteShort(count);
    WriteBytes(value.data(), count);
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

void DataWriter::WriteBit(bool value)
{
    if (mBuffer)
    {
        if (mBitCount == 0)
            AppendToBuffer("", 1);
        if (value)
            mBuffer[mBufferLen - 1] |= static_cast<uint8_t>(1u << mBitCount);
    }
    else if (mFile != nullptr)
    {
        if (value)
            mBitByte |= static_cast<uint8_t>(1u << mBitCount);
    }
    else
        return;
    mBitCount = (mBitCount + 1) % 8;
    if (mBitCount == 0 && mFile != nullptr)
    {
        const uint8_t byte = mBitByte;
        mBitByte = 0;
        WriteToFile(&byte, 1);
    }
}

void DataWriter::EndBit()
{
    FlushBitByte();
    mBitCount = 0;
}

void DataWriter::SetLong(uint32_t value, uint32_t offset)
{
    if (!mBuffer || uint64_t{offset} + 4 > mBufferSize)
        return;
    PutLittleEndian(mBuffer.get() + offset, value, 4);
}

} // namespace Veze
