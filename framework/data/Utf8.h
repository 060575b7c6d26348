// The UTF-8 rules shared by the byte buffer and the character-encoding reader: sequences of up to
// five bytes, overlong forms, surrogates and the two non-characters U+FFFE and U+FFFF refused.
#pragma once

#include <cstdint>

namespace Veze
{

// Surrogates and the non-characters U+FFFE and U+FFFF are never decoded.
inline bool Utf8CodeAccepted(uint32_t code)
{
    return !((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF);
}

// The length of the sequence that LEAD starts (2 to 5), with the lead's payload bits in *CODE;
// 0 when LEAD cannot start a multi-byte sequence.
inline int Utf8SequenceLength(unsigned lead, uint32_t* code)
{
    if ((lead & 0xE0) == 0xC0)
    {
        *code = lead & 0x1F;
        return 2;
    }
    if ((lead & 0xF0) == 0xE0)
    {
        *code = lead & 0x0F;
        return 3;
    }
    if ((lead & 0xF8) == 0xF0)
    {
        *code = lead & 0x07;
        return 4;
    }
    if ((lead & 0xFC) == 0xF8)
    {
        *code = lead & 0x03;
        return 5;
    }
    return 0;
}

// Whether a complete sequence of LENGTH bytes, starting LEAD, SECOND, decoding to CODE, is
// acceptable: not an overlong form, not a surrogate, not U+FFFE or U+FFFF.
inline bool Utf8SequenceAccepted(int length, unsigned lead, unsigned second, uint32_t code)
{
    if ((length == 2 && lead < 0xC2) || (length == 3 && lead == 0xE0 && second < 0xA0) ||
        (length == 4 && lead == 0xF0 && second < 0x90) || (length == 5 && lead == 0xF8 && second < 0x88))
        return false;
    return Utf8CodeAccepted(code);
}

} // namespace Veze
