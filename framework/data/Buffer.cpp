#include "framework/data/Buffer.h"

#include "framework/data/Utf8.h"

#include <cstdint>

namespace Veze
{
namespace
{

// Decodes one UTF-8 sequence at *cursor. Answers the bytes used, or 0 when nothing can be
// decoded; only a successful call advances the cursor and writes OUT.
int GetUTF8Char(const unsigned char** cursor, int32_t remaining, wchar_t* out)
{
    if (remaining <= 0)
        return 0;
    const unsigned char* p = *cursor;
    const unsigned char lead = p[0];
    if (lead < 0x80)
    {
        *out = static_cast<wchar_t>(lead);
        *cursor = p + 1;
        return 1;
    }
    if (lead < 0xC0)
        return 0;
    uint32_t code = 0;
    const int length = Utf8SequenceLength(lead, &code);
    if (length == 0 || length > remaining)
        return 0;
    for (int i = 1; i < length; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (!Utf8SequenceAccepted(length, lead, p[1], code))
        return 0;
    *out = static_cast<wchar_t>(code);
    *cursor = p + length;
    return length;
}

} // namespace

void Buffer::SetData(const unsigned char* bytes, int32_t count)
{
    // The length is kept in bits in a 32-bit field, so larger contents are refused.
    if (bytes == nullptr || count <= 0 || count > INT32_MAX / 8)
    {
        Clear();
        return;
    }
    mData.assign(bytes, bytes + count);
    mDataBits = static_cast<int32_t>(mData.size() * 8);
}

void Buffer::Clear()
{
    mData.clear();
    mDataBits = 0;
}

const unsigned char* Buffer::GetDataPtr() const
{
    return mData.empty() ? nullptr : mData.data();
}

VezeString Buffer::UTF8ToWideString() const
{
    VezeString text;
    text.reserve(static_cast<size_t>(GetDataLen()));
    const unsigned char* cursor = GetDataPtr();
    int32_t remaining = GetDataLen();
    while (remaining > 0)
    {
        wchar_t c = 0;
        const int used = GetUTF8Char(&cursor, remaining, &c);
        if (used == 0)
            break;
        const bool first = remaining == GetDataLen();
        remaining -= used;
        if (first && c == 0xFEFF)
            continue;
        text.push_back(c);
    }
    return text;
}

} // namespace Veze
