// Buffer: the whole contents of a file held in memory, and its decoding as UTF-8 text.
#pragma once

#include "framework/util/StringUtil.h"

#include <cstdint>
#include <vector>

namespace Veze
{

class Buffer
{
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    // Replaces the contents with a copy of COUNT bytes; a negative count or no bytes empties it.
    void SetData(const unsigned char* bytes, int32_t count);
    void Clear();

    // The first byte, or none when the buffer is empty; valid until the next SetData or Clear.
    const unsigned char* GetDataPtr() const;
    int32_t GetDataLen() const { return (mDataBits + 7) / 8; }

    // Decodes the contents as UTF-8. A leading byte-order mark is dropped; decoding stops
    // silently at the first malformed sequence.
    VezeString UTF8ToWideString() const;

private:
    std::vector<unsigned char> mData;
    int32_t mDataBits = 0;
};

} // namespace Veze
