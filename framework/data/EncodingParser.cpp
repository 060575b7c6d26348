/*
 * Turns pushed-back text and file bytes into one stream of wide characters. GetChar empties the
 * push-back stack first and only then calls the decoder that OpenFile or SetEncodingType chose
 * through a member pointer. A decoder that answers false uses its error flag to tell malformed
 * input from the end of the file. The UTF-8 and UTF-16 decoders share mAtFirstChar, which OpenFile
 * sets so that a leading byte-order mark is not delivered as text.
 */
#include "framework/data/EncodingParser.h"

#include "framework/data/Utf8.h"

namespace Veze
{

EncodingParser::EncodingParser() : mDecoder(&EncodingParser::GetAsciiChar) {}

EncodingParser::~EncodingParser()
{
    CloseFile();
}

void EncodingParser::SetEncodingType(int type)
{
    // Indexed by the type itself, so the order must stay that of EncodingType.
    static const Decoder kDecoders[] = {&EncodingParser::GetAsciiChar, &EncodingParser::GetUTF8Char,
                                        &EncodingParser::GetUTF16Char, &EncodingParser::GetUTF16LEChar,
                                        &EncodingParser::GetUTF16BEChar};
    if (type < ENC_ASCII || type > ENC_UTF16BE)
        return;
    mDecoder = kDecoders[type];
    mEncodingForced = true;
}

bool EncodingParser::OpenFile(const std::string& path)
{
    // Opened before the old file is closed, so a failed open leaves the earlier file in use.
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    CloseFile();
    mFile = file;
    if (!mEncodingForced)
    {
        unsigned char mark[3] = {0, 0, 0};
        const size_t got = std::fread(mark, 1, sizeof(mark), mFile);
        // Going back lets the decoder meet the mark itself: the UTF-16 one learns the byte order
        // from it. The seek also clears the end-of-file flag that a file shorter than three bytes
        // has just set; otherwise GetChar would report the end at once.
        std::fseek(mFile, 0, SEEK_SET);
        mDecoder = &EncodingParser::GetAsciiChar;
        if (got >= 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF)))
            mDecoder = &EncodingParser::GetUTF16Char;
        else if (got >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
            mDecoder = &EncodingParser::GetUTF8Char;
    }
    mAtFirstChar = true;
    return true;
}

bool EncodingParser::CloseFile()
{
    if (mFile == nullptr)
        return false;
    std::fclose(mFile);
    mFile = nullptr;
    return true;
}

bool EncodingParser::EndOfFile()
{
    if (!mPushback.empty())
        return false;
    // feof turns true only after a read has hit the end, so false does not promise another
    // character.
    return mFile == nullptr || std::feof(mFile) != 0;
}

void EncodingParser::SetStringSource(const std::wstring& text)
{
    // The back of the vector is the next character, so "abc" is stored as c, b, a.
    mPushback.assign(text.rbegin(), text.rend());
}

void EncodingParser::SetStringSource(const std::string& text)
{
    SetStringSource(StringToWString(text));
}

EncodingParser::GetCharResult EncodingParser::GetChar(wchar_t* out)
{
    if (out == nullptr)
        return GETCHAR_FAILURE;
    if (!mPushback.empty())
    {
        *out = mPushback.back();
        mPushback.pop_back();
        return GETCHAR_OK;
    }
    if (mFile == nullptr || std::feof(mFile) != 0)
        return GETCHAR_END;
    bool error = false;
    if ((this->*mDecoder)(out, &error))
        return GETCHAR_OK;
    return error ? GETCHAR_INVALID : GETCHAR_END;
}

bool EncodingParser::PutChar(wchar_t c)
{
    mPushback.push_back(c);
    return true;
}

bool EncodingParser::PutString(const std::wstring& text)
{
    // With "c" waiting, putting back "ab" makes the next reads a, b, c.
    mPushback.insert(mPushback.end(), text.rbegin(), text.rend());
    return true;
}

bool EncodingParser::GetAsciiChar(wchar_t* out, bool* error)
{
    *error = false;
    const int byte = std::fgetc(mFile);
    if (byte == EOF)
        return false;
    *out = static_cast<wchar_t>(byte);
    return true;
}

bool EncodingParser::GetUTF8Char(wchar_t* out, bool* error)
{
    // The error flag starts true on each round, so a return in the middle of a sequence counts as
    // invalid; only an end before a lead byte clears it.
    for (;;)
    {
        *error = true;
        const int lead = std::fgetc(mFile);
        if (lead == EOF)
        {
            *error = false;
            return false;
        }
        uint32_t code = static_cast<uint32_t>(lead);
        if (lead >= 0x80)
        {
            const int length = Utf8SequenceLength(static_cast<unsigned>(lead), &code);
            if (length == 0)
                return false;
            int second = 0;
            for (int i = 1; i < length; ++i)
            {
                const int next = std::fgetc(mFile);
                if (next == EOF || (next & 0xC0) != 0x80)
                    return false;
                if (i == 1)
                    second = next;
                // Each further byte adds six bits: 0x82 so far and a next byte 0xAC give 0x2080 +
                // 0x2C = 0x20AC.
                code = (code << 6) | static_cast<uint32_t>(next & 0x3F);
            }
            if (!Utf8SequenceAccepted(length, static_cast<unsigned>(lead), static_cast<unsigned>(second), code))
                return false;
        }
        if (code == 0xFEFF && mAtFirstChar)
        {
            // The first mark of the file is dropped wherever it stands.
            mAtFirstChar = false;
            continue;
        }
        *out = static_cast<wchar_t>(code);
        *error = false;
        return true;
    }
}

// Without swap the first byte is the low one: bytes FE FF give 0xFFFE, and 0xFEFF with swap.
bool EncodingParser::ReadUnit(uint16_t* unit, bool swap)
{
    unsigned char bytes[2];
    if (std::fread(bytes, 1, 2, mFile) != 2)
        return false;
    *unit = swap ? static_cast<uint16_t>((bytes[0] << 8) | bytes[1])
                 : static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool EncodingParser::DecodeUTF16(uint16_t unit, bool swap, wchar_t* out, bool* error)
{
    if ((unit & 0xFC00) == 0xD800)
    {
        *error = true;
        uint16_t low = 0;
        // A high surrogate needs its partner at once. 0xD83D and 0xDE00 carry 0x3D and 0x200,
        // which join to 0xF600 and, with 0x10000 added, give 0x1F600.
        if (!ReadUnit(&low, swap) || (low & 0xFC00) != 0xDC00)
            return false;
        *out = static_cast<wchar_t>(0x10000 + (((unit & 0x3FF) << 10) | (low & 0x3FF)));
    }
    else
        *out = static_cast<wchar_t>(unit);
    *error = false;
    return true;
}

bool EncodingParser::GetUTF16Char(wchar_t* out, bool* error)
{
    for (;;)
    {
        *error = false;
        uint16_t unit = 0;
        if (!ReadUnit(&unit, false))
            return false;
        if (mAtFirstChar)
        {
            mAtFirstChar = false;
            if (unit == 0xFEFF || unit == 0xFFFE)
            {
                // Units are read low byte first, so a mark that arrives as 0xFFFE shows a file
                // written high byte first.
                mSwapBytes = unit == 0xFFFE;
                continue;
            }
        }
        if (mSwapBytes)
            unit = static_cast<uint16_t>((unit >> 8) | (unit << 8));
        // The unit is already in order here; the flag is passed on for the low surrogate still to
        // be read.
        return DecodeUTF16(unit, mSwapBytes, out, error);
    }
}

bool EncodingParser::GetUTF16LEChar(wchar_t* out, bool* error)
{
    *error = false;
    uint16_t unit = 0;
    if (!ReadUnit(&unit, false))
        return false;
    return DecodeUTF16(unit, false, out, error);
}

bool EncodingParser::GetUTF16BEChar(wchar_t* out, bool* error)
{
    *error = false;
    uint16_t unit = 0;
    if (!ReadUnit(&unit, true))
        return false;
    return DecodeUTF16(unit, true, out, error);
}

} // namespace Veze
