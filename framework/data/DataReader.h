// The reading half of the binary stream format: takes fields back from a file or a memory block,
// and throws DataReaderException on every failed read. A failure is sticky: once a read has
// failed, every later read of the same source fails too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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

    uint8_t ReadByte();
    uint16_t ReadShort();
    uint32_t ReadLong();
    float ReadFloat();
    bool ReadBool();
    void ReadString(std::string& value);
    void ReadString(std::wstring& value);
    void ReadStringToWString(std::wstring& value);
    bool ReadBit();
    void EndBit() { mBitIndex = 0; }

private:
    const uint8_t* TakeFromMemory(size_t n);
    void ReadFromFile(void* out, size_t n);
    [[noreturn]] void Fail();

    std::FILE* mFile = nullptr;
    const uint8_t* mReadPtr = nullptr;
    // Set while a memory block is open (an empty block may come with no pointer at all).
    bool mMemoryOpen = false;
    const uint8_t* mOwnedBlock = nullptr;
    uint32_t mBlockSize = 0;
    // 64 bits wide so that adding a request never wraps around.
    uint64_t mBytesConsumed = 0;
    uint64_t mFileSize = 0;
    bool mFileSizeKnown = false;
    bool mFailed = false;
    uint8_t mBitByte = 0;
    int mBitIndex = 0;
};

} // namespace Veze
