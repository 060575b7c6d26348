// The framework's string layer: the text type VezeString and its conversions to and from 8-bit
// strings, printf-style formatting, digit grouping, case-insensitive comparison, upper-casing,
// trimming, XML entity decoding and strict number parsing. None of these throws.
//
// The results that live in a buffer (StrFormat_, CommaSeperate_, _wcstok's position) are kept per
// thread: a call on one thread never overwrites another thread's text, but the next call on the
// same thread does, so callers copy such a result out at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Veze
{

// One Unicode code point per element (wchar_t is 32 bits on this platform).
using VezeString = std::wstring;

// Each byte becomes the code point of the same value (no UTF-8 decoding).
std::wstring StringToWString(const std::string& s);
// Narrows byte by byte, the inverse of StringToWString; a code above 255 becomes '?'.
std::string WStringToBytes(const std::wstring& s);
// Appends the UTF-8 form of one code point below 0x110000 (surrogates encoded as they stand).
void AppendUTF8(std::string& out, uint32_t code);
// Encodes as UTF-8; a code point that is not a valid scalar value becomes '?'.
std::string WStringToString(const std::wstring& s);

// True for the digits 0 to 9 alone, whatever the locale.
template <class Char> constexpr bool IsAsciiDigit(Char c)
{
    return c >= '0' && c <= '9';
}

inline VezeString StringToVezeString(const std::string& s)
{
    return StringToWString(s);
}
inline VezeString WStringToVezeString(const std::wstring& s)
{
    return s;
}
inline std::string VezeStringToString(const VezeString& s)
{
    return WStringToString(s);
}
inline std::string ToString(const std::wstring& s)
{
    return WStringToString(s);
}
inline VezeString ToVezeString(const std::wstring& s)
{
    return s;
}

// printf-style formatting. In a wide format "%S" takes a wide string and "%s" an 8-bit one.
// The wide forms give at most 2,047 characters, the narrow form at most 8,191 bytes; longer
// output is cut there.
std::wstring StrFormat(const wchar_t* format, ...);
[[gnu::format(printf, 1, 2)]] std::string StrFormat(const char* format, ...);
// Formats into this thread's wide format buffer and returns it; valid until the next wide
// StrFormat or StrFormat_ call on the same thread.
const wchar_t* StrFormat_(const wchar_t* format, ...);

// Digit grouping: 1234567 becomes "1,234,567" with the default separator; a negative value
// gives the empty text.
void SetCommaSeparator(wchar_t separator);
// Returns text in this thread's digit-group buffer, valid until the next call on the thread.
const wchar_t* CommaSeperate_(int value);
VezeString CommaSeperate(int value);

// -1, 0 or 1; ASCII letters compared without case, other bytes as signed values (so bytes from
// 0x80 up order before ASCII). Lives in this namespace because the C library owns the global
// name; unqualified calls from framework and game code find this one.
int strcasecmp(const char* a, const char* b);
// True when str begins with prefix, compared without case over at most limit characters; a
// limit of 0 or less is always true.
bool StrPrefixNoCase(const char* str, const char* prefix, int limit);

std::string StringToUpper(const std::string& s);
std::string StringToLower(const std::string& s);
std::wstring StringToUpper(const std::wstring& s);
std::wstring Upper(const std::wstring& s);
// Without leading and trailing white space as iswspace sees it.
std::wstring Trim(const std::wstring& s);
// Without leading and trailing spaces, tabs, carriage returns and line feeds, in place.
void TrimBlanks(std::wstring& s);

// Replaces the entities lt, amp, gt, quot, apos, nbsp (a plain space) and cr (a line feed);
// any other "&name;" becomes a lone "&". An "&" with no ";" after it stays as it is.
std::wstring XMLDecodeString(const std::wstring& s);

// Strict parsing: decimal digits after an optional leading "-", or hexadecimal after "0x"/"x"
// at position 1 for integers; digits with one optional "." for decimals. No white space, no
// "+", no exponent. Integers wrap modulo 2^32. On failure the result is false and out is 0.
bool StringToInt(const std::string& s, int& out);
bool StringToInt(const std::wstring& s, int& out);
bool StringToDouble(const std::string& s, double& out);
bool StringToDouble(const std::wstring& s, double& out);

// Bytes as lower-case hexadecimal, two digits each; nothing back when the text is not such a run.
std::string BytesToHex(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> HexToBytes(const std::string& text);

} // namespace Veze

// -1, 0 or 1 by the same rule as Veze::strcasecmp, each character lower-cased with towlower.
int wcsicmp(const wchar_t* a, const wchar_t* b);
// The double at the start of s as wcstod reads it.
double _wtof(const wchar_t* s);
// wcstok with one saved position per thread.
wchar_t* _wcstok(wchar_t* s, const wchar_t* delimiters);
