/*
 * Reads typed values from a private copy of a wide text, each read starting at the shared position
 * and moving it past what was consumed. Failures go through Error, which stores the message and
 * throws only when both the object and the call ask for it; otherwise callers see a neutral result
 * and must ask HadError. ReadIntOrFloat looks for a dot and falls back on ReadIntBase, while the
 * string readers rest on ReadStringAs. A stored error outlives the read that caused it, and the
 * number readers that take a default return it at once while one is pending.
 */
#include "framework/data/StringParser.h"

#include "framework/util/StringUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace Veze
{
namespace
{

bool IsSpace(wchar_t c)
{
    return c != L'\0' && std::iswspace(static_cast<wint_t>(c));
}

// Gives -1 for other characters, the 0 that At returns past the end included, which is what stops
// the digit loop of ReadIntBase.
int HexValue(wchar_t c)
{
    if (IsAsciiDigit(c))
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Float to int truncating toward zero, saturated so that huge values stay defined.
int TruncateToInt(float value)
{
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    // INT_MAX has no exact float, but 2147483648 (2 to the 31st) has; the next float below it is
    // 2147483520, which still fits an int.
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

StringParser::StringParser(const std::wstring& s)
{
    Set(s);
}

void StringParser::Set(const std::wstring& s)
{
    mText = s;
    mPos = 0;
    mLength = static_cast<int32_t>(mText.size());
    mError.clear();
}

bool StringParser::Error(const std::wstring& text, bool throwIt)
{
    mError = text;
    if (mThrow && throwIt)
        throw ParserException(text);
    return false;
}

void StringParser::SkipWhitespace()
{
    while (mPos < mLength && IsSpace(mText[mPos]))
        ++mPos;
}

bool StringParser::CheckNextChar(wchar_t c)
{
    // The blanks stay skipped even when the character does not match.
    SkipWhitespace();
    if (mPos < mLength && mText[mPos] == c)
    {
        ++mPos;
        return true;
    }
    return false;
}

bool StringParser::EnsureNextChar(wchar_t c)
{
    if (CheckNextChar(c))
        return true;
    return Error(std::wstring(L"Expecting ") + c, true);
}

// Accepts an optional minus, then decimal digits or 0x and hexadecimal digits. On failure the
// position is not restored: a minus or a 0x already passed stays consumed.
int StringParser::ReadIntBase(bool throwIt)
{
    SkipWhitespace();
    const int32_t start = mPos;
    const bool negative = At(mPos) == L'-';
    if (negative)
        ++mPos;
    if (At(mPos) == L'0' && (At(mPos + 1) == L'x' || At(mPos + 1) == L'X'))
    {
        mPos += 2;
        const int32_t digits = mPos;
        uint64_t value = 0;
        for (int digit = HexValue(At(mPos)); digit >= 0; digit = HexValue(At(mPos)))
        {
            // Like a 32-bit unsigned conversion: too many digits saturate.
            value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(digit), UINT32_MAX);
            ++mPos;
        }
        if (mPos == digits)
        {
            Error(L"Expecting Integer", throwIt);
            return 0;
        }
        const uint32_t bits = static_cast<uint32_t>(value);
        // The value is taken as a 32-bit pattern: 0xFFFFFFFF gives -1, and -0x10 gives 0u - 16,
        // which is -16.
        return static_cast<int>(negative ? 0u - bits : bits);
    }
    const int32_t digits = mPos;
    while (IsAsciiDigit(At(mPos)))
        ++mPos;
    if (mPos == digits)
    {
        Error(L"Expecting Integer", throwIt);
        return 0;
    }
    // Converts again from START so that the minus is included. The clamps matter where long is
    // wider than int: 3000000000 becomes INT_MAX.
    const long value = std::wcstol(mText.c_str() + start, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int StringParser::ReadInt(int defaultValue)
{
    if (HadError())
        return defaultValue;
    const int value = ReadIntBase(false);
    if (HadError())
    {
        // Clearing the error makes a malformed number look like an absent one, so reading can go
        // on; the position is not moved back.
        mError.clear();
        return defaultValue;
    }
    return value;
}

int StringParser::ReadIntOrFloat(float& value, bool& isFloat, bool throwIt)
{
    SkipWhitespace();
    const int32_t start = mPos;
    if (At(mPos) == L'-')
        ++mPos;
    bool dot = false;
    int digits = 0;
    // Only scans, to choose between the two forms: 12.5 has a dot and is converted as a float,
    // while 12 and 0x1F stop without one. A second dot ends the scan.
    for (;; ++mPos)
    {
        const wchar_t c = At(mPos);
        if (IsAsciiDigit(c))
            ++digits;
        else if (c == L'.' && !dot)
            dot = true;
        else
            break;
    }
    if (dot)
    {
        // VALUE and ISFLOAT are left untouched on this failure.
        if (digits == 0)
        {
            Error(L"Expecting Number", throwIt);
            return 0;
        }
        isFloat = true;
        value = static_cast<float>(std::wcstod(mText.c_str() + start, nullptr));
        return TruncateToInt(value);
    }
    // Rewinds so that ReadIntBase sees the sign and a 0x prefix itself.
    mPos = start;
    const int number = ReadIntBase(throwIt);
    // Beyond 2 to the 24th the float may be rounded, 16777217 becoming 16777216, so exact integers
    // must be taken from the result.
    value = static_cast<float>(number);
    isFloat = false;
    return number;
}

float StringParser::ReadFloat(float defaultValue)
{
    if (HadError())
        return defaultValue;
    float value = 0;
    bool isFloat = false;
    // Passes false so that a bad number never throws, whatever the throw flag says.
    ReadIntOrFloat(value, isFloat, false);
    if (HadError())
    {
        mError.clear();
        return defaultValue;
    }
    return value;
}

bool StringParser::ReadBool()
{
    std::wstring token;
    ReadString(token, true, true);
    if (wcsicmp(token.c_str(), L"true") == 0 || wcsicmp(token.c_str(), L"y") == 0)
        return true;
    if (wcsicmp(token.c_str(), L"false") == 0 || wcsicmp(token.c_str(), L"n") == 0)
        return false;
    // The false returned here looks like a value that was read as false; only HadError tells them
    // apart.
    return Error(L"Expecting Boolean", true);
}

bool StringParser::InvalidEscape(wchar_t c)
{
    // A 0 (the end of the text) ends the formatted message, as in a C string.
    std::wstring text = L"Invalid escape char: \\";
    if (c != L'\0')
        text.push_back(c);
    return Error(text, true);
}

bool StringParser::ReadStringAs(std::wstring& out, bool stopAtSpace, bool trim, bool narrow)
{
    // The mask is applied before the characters are compared, so in a narrow read 0x012C ends a
    // bare string just as the comma 0x2C does.
    const auto low = [narrow](wchar_t c) { return narrow ? static_cast<wchar_t>(c & 0xFF) : c; };
    out.clear();
    SkipWhitespace();
    if (At(mPos) == L'"')
    {
        ++mPos;
        while (mPos < mLength)
        {
            const wchar_t c = low(mText[mPos]);
            if (c == L'\n')
                return Error(L"Missing end quote", true);
            if (c == L'\\')
            {
                // A backslash at the very end gives 0 here and is reported as an invalid escape.
                const wchar_t next = low(At(mPos + 1));
                if (next == L'"' || next == L'\\')
                    out.push_back(next);
                else if (next == L't')
                    out.push_back(L'\t');
                else if (next == L'n')
                    out.push_back(L'\n');
                else
                    return InvalidEscape(next);
                mPos += 2;
                continue;
            }
            if (c == L'"')
            {
                ++mPos;
                // A plus directly after the closing quote joins another quoted piece, with blanks
                // allowed only after the plus: "ab"+ "cd" reads as abcd.
                if (At(mPos) != L'+')
                    return true;
                ++mPos;
                SkipWhitespace();
                if (At(mPos) != L'"')
                    return Error(L"Missing continued quote", true);
                ++mPos;
                continue;
            }
            out.push_back(c);
            ++mPos;
        }
    }
    else
    {
        for (; mPos < mLength; ++mPos)
        {
            const wchar_t c = low(mText[mPos]);
            // The comma is not consumed, so that list readers can find it with CheckNextChar.
            if (c == L',')
                break;
            if (IsSpace(c) && stopAtSpace)
                return true;
            out.push_back(c);
        }
    }
    // A quoted text has already returned at its closing quote and keeps its outer blanks.
    if (trim && !stopAtSpace)
        TrimBlanks(out);
    return true;
}

bool StringParser::ReadString(std::wstring& out, bool stopAtSpace, bool trim)
{
    return ReadStringAs(out, stopAtSpace, trim, false);
}

bool StringParser::ReadString(std::string& out, bool stopAtSpace, bool trim)
{
    std::wstring wide;
    const bool ok = ReadStringAs(wide, stopAtSpace, trim, true);
    // Each character was masked to 8 bits, so narrowing it loses nothing.
    out.assign(wide.begin(), wide.end());
    return ok;
}

std::wstring StringParser::ReadString(bool stopAtSpace, bool trim)
{
    std::wstring out;
    ReadString(out, stopAtSpace, trim);
    return out;
}

// A quoted text replaces OUT; free text is appended to what OUT holds.
bool StringParser::ReadHTMLString(std::wstring& out)
{
    SkipWhitespace();
    if (At(mPos) == L'"')
        return ReadString(out, false, true);
    int pendingSpaces = 0;
    wchar_t lastPrinted = L'\0';
    while (mPos < mLength)
    {
        const wchar_t c = mText[mPos];
        if (IsSpace(c))
        {
            // A run of white space becomes one space, or two after a full stop. It is written only
            // before the next printed character, so trailing blanks vanish.
            pendingSpaces = lastPrinted == L'.' ? 2 : 1;
            ++mPos;
            continue;
        }
        if (c == L'\\')
        {
            const wchar_t next = At(mPos + 1);
            if (next == L'\n')
            {
                out.push_back(L'\n');
                lastPrinted = L'\n';
                // A backslash at a line's end is a hard break: blanks before it are dropped, and
                // those that start the next line are skipped.
                pendingSpaces = 0;
                mPos += 2;
                SkipWhitespace();
                continue;
            }
            if (next != L'\\')
                return InvalidEscape(next);
            // Steps over the first of two backslashes; C still holds a backslash, so a single one
            // is written below.
            ++mPos;
        }
        out.append(static_cast<size_t>(pendingSpaces), L' ');
        pendingSpaces = 0;
        out.push_back(c);
        lastPrinted = c;
        ++mPos;
    }
    return true;
}

} // namespace Veze
