// EncodingParser: the character source under the text parsers. Delivers one wide character at a
// time from a string or from a file decoded as ASCII, UTF-8 or UTF-16, with push-back.
#pragma once

#include "framework/util/StringUtil.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Veze
{

class EncodingParser
{
public:
    enum EncodingType
    {
        ENC_ASCII = 0,
        ENC_UTF8 = 1,
        ENC_UTF16 = 2,
        ENC_UTF16LE = 3,
        ENC_UTF16BE = 4
    };

    enum GetCharResult : int32_t
    {
        GETCHAR_OK = 0,
        GETCHAR_INVALID = 1,
        GETCHAR_END = 2,
        GETCHAR_FAILURE = 3
    };

    EncodingParser();
    virtual ~EncodingParser();
    EncodingParser(const EncodingParser&) = delete;
    EncodingParser& operator=(const EncodingParser&) = delete;

    // Fixes the decoder for this and every later OpenFile; unknown values change nothing.
    virtual void SetEncodingType(int type);
    // Opens a file; unless an encoding was forced, picks the decoder from its byte-order mark.
    // A file still open is closed first.
    virtual bool OpenFile(const std::string& path);
    virtual bool CloseFile();
    virtual bool EndOfFile();
    // The text becomes the whole push-back stack, read in order before any open file.
    virtual void SetStringSource(const std::wstring& text);
    virtual GetCharResult GetChar(wchar_t* out);
    virtual bool PutChar(wchar_t c);
    virtual bool PutString(const std::wstring& text);

    // Widens each byte to one character (no UTF-8 decoding).
    void SetStringSource(const std::string& text);

protected:
    using Decoder = bool (EncodingParser::*)(wchar_t* out, bool* error);

    bool GetAsciiChar(wchar_t* out, bool* error);
    bool GetUTF8Char(wchar_t* out, bool* error);
    bool GetUTF16Char(wchar_t* out, bool* error);
    bool GetUTF16LEChar(wchar_t* out, bool* error);
    bool GetUTF16BEChar(wchar_t* out, bool* error);

    std::FILE* mFile = nullptr;
    std::vector<wchar_t> mPushback;
    Decoder mDecoder;
    bool mEncodingForced = false;
    bool mAtFirstChar = false;
    bool mSwapBytes = false;

private:
    bool ReadUnit(uint16_t* unit, bool swap);
    bool DecodeUTF16(uint16_t unit, bool swap, wchar_t* out, bool* error);
};

} // namespace Veze
