// The writing half of the binary stream format: little-endian fields, length-prefixed strings and
// packed bit runs, sent to a file or to a growable memory buffer.
#pragma once

#include "framework/util/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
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
    // A buffer of SIZE bytes, but at least 32, that grows as it fills.
    void OpenMemory(uint32_t size);
    // Flushes a pending bit byte and finishes the file, or frees the buffer. Returns false when a
    // write of this session failed or the file could not be put in place (the old file, if any,
    // is then left as it was).
    bool Close();
    // Whether a write of the current session failed.
    bool HasFailed() const { return mFailed; }

    void WriteBytes(const void* data, size_t n);
    void WriteByte(uint8_t value);
    void WriteShort(uint16_t value);
    void WriteLong(uint32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    void WriteString(const std::string& value);
    void WriteString(const std::wstring& value);
    void WriteBit(bool value);
    void EndBit();

    // Overwrites the 4 bytes at OFFSET of the memory buffer (when they lie inside it).
    void SetLong(uint32_t value, uint32_t offset);

    // The memory buffer, valid until the next write that grows it, Close or destruction.
    const uint8_t* GetDataPtr() const { return mBuffer.get(); }
    uint32_t GetDataLen() const { return mBufferLen; }
    uint32_t GetPos() const { return mBufferLen; }

private:
    void AppendToBuffer(const void* data, size_t n);
    void GrowBuffer(uint64_t needed);
    void WriteToFile(const void* data, size_t n);
    void FlushBitByte();
    bool FinishFile();

    std::FILE* mFile = nullptr;
    std::unique_ptr<uint8_t[]> mBuffer;
    uint32_t mBufferLen = 0;
    uint32_t mBufferSize = 0;
    uint8_t mBitByte = 0;
    int mBitCount = 0;
    bool mFailed = false;
    // The file being written: mFile is its stream.
    AtomicFile mAtomicFile;
};

} // namespace Veze
