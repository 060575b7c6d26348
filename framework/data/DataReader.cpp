// Reads the binary stream format from files and memory blocks, checking every request against
// what remains.
#include "framework/data/DataReader.h"

#include "framework/data/DataReaderException.h"
#include "framework/util/StringUtil.h"

#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace Veze
{

namespace
{

// Builds the value by shifts, so the result does not depend on the machine's byte order: the bytes
// 34 12 (hex) give 0x34 | 0x12 << 8 = 0x1234.
uint32_t GetLittleEndian(const uint8_t* in, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint32_t{in[i]} << (8 * i);
    return value;
}

} // namespace

DataReader::DataReader() = default;

DataReader::~DataReader()
{
    Close();
}

bool DataReader::OpenFile(const std::string& path)
{
    // Closing first clears the old source and any failure, so a failed open leaves nothing
    // readable.
    Close();
    mFile = std::fopen(path.c_str(), "rb");
    if (mFile == nullptr)
        return false;
    struct stat info;
    // Only a regular file has a size to trust as a bound; for a pipe the size stays unknown and
    // GetBytesLeft returns the maximum.
    if (fstat(fileno(mFile), &info) == 0 && S_ISREG(info.st_mode))
    {
        mFileSize = static_cast<uint64_t>(info.st_size);
        mFileSizeKnown = true;
    }
    return true;
}

void DataReader::OpenMemory(const void* data, uint32_t size, bool ownsData)
{
    // This frees a block the reader already owns, so DATA must not point into that block.
    Close();
    mReadPtr = static_cast<const uint8_t*>(data);
    mMemoryOpen = true;
    mReadEnd = size > 0 ? mReadPtr + size : mReadPtr;
    if (ownsData)
        mOwnedBlock = mReadPtr;
}

void DataReader::Close()
{
    if (mFile != nullptr)
        std::fclose(mFile);
    mFile = nullptr;
    delete[] mOwnedBlock;
    mOwnedBlock = nullptr;
    mReadPtr = nullptr;
    mReadEnd = nullptr;
    mMemoryOpen = false;
    mBytesConsumed = 0;
    mFileSize = 0;
    mFileSizeKnown = false;
    mFailed = false;
    mBitByte = 0;
    mBitIndex = 0;
}

bool DataReader::CanReadBytes(int n) const
{
    if (!mMemoryOpen)
        return n == 0;
    return !mFailed && n >= 0 && n <= mReadEnd - mReadPtr;
}

uint64_t DataReader::GetBytesLeft() const
{
    if (mFailed)
        return 0;
    if (mMemoryOpen)
        return static_cast<uint64_t>(mReadEnd - mReadPtr);
    // A file that grew after opening can be read past its recorded size; the comparison keeps the
    // subtraction from wrapping.
    if (mFile != nullptr)
        return mFileSizeKnown ? (mBytesConsumed < mFileSize ? mFileSize - mBytesConsumed : 0) : UINT64_MAX;
    return 0;
}

void DataReader::Fail()
{
    FailDamaged(L"the record ends before its fields do");
}

void DataReader::FailDamaged(const wchar_t* what)
{
    mFailed = true;
    // With no bytes left in view, the inline reads fall through to ReadBytes, where mFailed makes
    // them throw.
    mReadEnd = mReadPtr;
    throw DataReaderException(what);
}

// Moves past N bytes of the memory block; a request beyond its end fails, and so does every
// later one.
const uint8_t* DataReader::TakeFromMemory(size_t n)
{
    // mFailed is tested separately because a request for 0 bytes would pass the size check even
    // after a failure.
    if (mFailed || n > static_cast<size_t>(mReadEnd - mReadPtr))
        Fail();
    const uint8_t* at = mReadPtr;
    if (n > 0)
        mReadPtr += n;
    return at;
}

void DataReader::ReadFromFile(void* out, size_t n)
{
    if (mFailed)
        Fail();
    if (n > 0 && std::fread(out, 1, n, mFile) != n)
        Fail();
    mBytesConsumed += n;
}

void DataReader::ReadBytes(void* out, size_t n)
{
    // Any read that comes this way ends an open run of bits, so the next ReadBit takes a new byte.
    mBitIndex = 0;
    if (mMemoryOpen)
    {
        const uint8_t* from = TakeFromMemory(n);
        if (n > 0)
            std::memcpy(out, from, n);
    }
    else if (mFile != nullptr)
        ReadFromFile(out, n);
    else
        Fail();
}

const uint8_t* DataReader::ReadBytesFromMem(size_t n)
{
    if (!mMemoryOpen)
        throw DataReaderException(L"no record in memory to read");
    // Unlike the other reads, these bytes leave an open run of bits open: its next bit still
    // comes from its byte.
    const bool runOpen = mBitIndex != 0 && mBitRunPtr == mReadPtr;
    // runOpen has to be worked out before this call moves mReadPtr. If three bits were read and 10
    // bytes are then taken, moving mBitRunPtr along lets ReadBit go on with the fourth bit.
    const uint8_t* at = TakeFromMemory(n);
    if (runOpen)
        mBitRunPtr = mReadPtr;
    return at;
}

DataReader::Cursor DataReader::CursorStringAlone(const uint8_t* at, std::string& value)
{
    mReadPtr = at;
    ReadString(value);
    return CursorAfter();
}

// A string of a file, or one whose count runs past the memory block.
void DataReader::ReadStringSlow(std::string& value, uint16_t count)
{
    // With a file of unknown size this check passes, and a short file fails in ReadBytes instead.
    if (count > GetBytesLeft())
        Fail();
    std::string bytes(count, '\0');
    ReadBytes(bytes.data(), count);
    // Swapped in only after the whole read succeeded, so a failure leaves VALUE as it was.
    value.swap(bytes);
}

void DataReader::ReadString(std::wstring& value)
{
    const uint16_t count = ReadShort();
    if (count > GetBytesLeft())
        Fail();
    std::vector<uint8_t> bytes(count);
    ReadBytes(bytes.data(), count);
    // The count is in bytes, 4 to a character: a count of 10 gives 2 characters, and the last 2
    // bytes are consumed but dropped.
    std::wstring chars(count / 4, L'\0');
    for (size_t i = 0; i < chars.size(); ++i)
        chars[i] = static_cast<wchar_t>(GetLittleEndian(bytes.data() + 4 * i, 4));
    value.swap(chars);
}

void DataReader::ReadStringToWString(std::wstring& value)
{
    std::string bytes;
    ReadString(bytes);
    value = StringToWString(bytes);
}

} // namespace Veze
