// Conversions, formatting, comparison and parsing of the framework's strings.
#include "framework/util/StringUtil.h"

#include "framework/util/UTF8Locale.h"

#include <charconv>

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace Veze
{

locale_t UTF8Locale()
{
    // Created once and kept for the life of the process. newlocale returns null where the platform
    // lacks this locale, so callers must check.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

std::wstring StringToWString(const std::string& s)
{
    std::wstring out;
    out.reserve(s.size());
    // Each byte becomes one character of the same value, with no UTF-8 decoding, so a two-byte
    // sequence gives two characters. Reading the bytes as unsigned keeps those above 127 from
    // turning negative.
    for (unsigned char c : s)
        out.push_back(static_cast<wchar_t>(c));
    return out;
}

std::string WStringToBytes(const std::wstring& s)
{
    std::string out;
    out.reserve(s.size());
    for (wchar_t wc : s)
    {
        const auto c = static_cast<uint32_t>(wc);
        // The reverse of StringToWString for values up to 255; a larger one has no single byte and
        // becomes "?".
        out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    }
    return out;
}

// Appends the shortest UTF-8 form: 0x20AC falls in the three-byte range and gives E2 82 AC.
// Nothing is checked here, so the caller must keep out surrogates and values above 0x10FFFF, as
// WStringToString does.
void AppendUTF8(std::string& out, uint32_t c)
{
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else if (c < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string WStringToString(const std::wstring& s)
{
    std::string out;
    out.reserve(s.size());
    for (wchar_t wc : s)
    {
        const auto c = static_cast<uint32_t>(wc);
        // Each wchar_t is taken as a whole code point. Surrogates are not joined into pairs, so
        // each half becomes its own "?".
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            out.push_back('?');
        else
            AppendUTF8(out, c);
    }
    return out;
}

namespace
{

constexpr size_t kWideFormatLimit = 2048;
constexpr size_t kNarrowFormatLimit = 8192;
// Room enough for the largest int: ten digits, three separators and the terminator take 14.
constexpr size_t kDigitGroupLength = 20;

// One set of buffers per thread, so formatting needs no lock. Pointers into them hold only until
// the same thread uses the same buffer again.
thread_local wchar_t tWideFormatBuffer[kWideFormatLimit];
thread_local char tNarrowFormatBuffer[kNarrowFormatLimit];
thread_local wchar_t tDigitGroupBuffer[kDigitGroupLength];

// Relaxed access is enough, as no other data is published together with this value.
std::atomic<wchar_t> gCommaSeparator{L','};

// vswprintf leaves the buffer unterminated when the text is cut, so the last element is always
// set afterwards; the first is cleared so a formatter failure gives a defined (empty) text.
// The 8-bit strings a wide format takes are read as UTF-8 whatever the process's locale (the C
// locale the program starts in refuses every byte above 127, and the whole text came out empty).
const wchar_t* FormatWide(const wchar_t* format, va_list args)
{
    tWideFormatBuffer[0] = L'\0';
    const locale_t utf8 = UTF8Locale();
    // uselocale changes the calling thread only, so other threads keep their locale. A null
    // previous means that nothing was switched and nothing has to be restored.
    const locale_t previous = utf8 != nullptr ? uselocale(utf8) : nullptr;
    std::vswprintf(tWideFormatBuffer, kWideFormatLimit, format, args);
    if (previous != nullptr)
        uselocale(previous);
    tWideFormatBuffer[kWideFormatLimit - 1] = L'\0';
    return tWideFormatBuffer;
}

template <class Char> Char AsciiLower(Char c)
{
    // Folds A to Z only, whatever the locale, so comparisons built on it give the same result
    // everywhere.
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class Char> int HexDigit(Char c)
{
    if (IsAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes an optional minus and then digits; a space, a plus sign or any other stray character fails
// the whole text and leaves out at 0. The sum is unsigned, so a value too large wraps instead of
// overflowing: "0xFFFFFFFF" gives -1.
template <class String> bool ParseInt(const String& s, int& out)
{
    out = 0;
    if (s.empty())
        return false;
    const bool negative = s[0] == '-';
    uint32_t value = 0;
    uint32_t radix = 10;
    for (size_t i = negative ? 1 : 0; i < s.size(); ++i)
    {
        const auto c = s[i];
        if (radix == 10 && IsAsciiDigit(c))
            value = value * 10 + static_cast<uint32_t>(c - '0');
        else if (radix == 16 && HexDigit(c) >= 0)
            value = value * 16 + static_cast<uint32_t>(HexDigit(c));
        else if ((c == 'x' || c == 'X') && i == 1 && value == 0)
            radix = 16;
        else
            return false;
    }
    // Negating while unsigned lets "-2147483648" through, whose positive counterpart does not fit
    // an int.
    if (negative)
        value = 0u - value;
    out = static_cast<int>(value);
    return true;
}

template <class String> bool ParseDouble(const String& s, double& out)
{
    out = 0;
    if (s.empty())
        return false;
    const bool negative = s[0] == '-';
    double value = 0;
    size_t i = negative ? 1 : 0;
    // Reads the whole part up to the dot or the end. "12.5" gives 12 here, and the second loop
    // adds 5 x 0.1. Exponents are refused, and the locale plays no part.
    for (; i < s.size() && s[i] != '.'; ++i)
    {
        if (!IsAsciiDigit(s[i]))
            return false;
        value = value * 10 + (s[i] - '0');
    }
    double factor = 0.1;
    // The first step skips the dot; without a dot, i moves past the end and the loop does not run.
    for (++i; i < s.size(); ++i)
    {
        if (!IsAsciiDigit(s[i]))
            return false;
        value += (s[i] - '0') * factor;
        factor /= 10;
    }
    out = negative ? -value : value;
    return true;
}

} // namespace

std::wstring StrFormat(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    // Copies the text out of the thread's buffer, so the result outlives later formatting.
    std::wstring result(FormatWide(format, args));
    va_end(args);
    return result;
}

// Returns the thread's own buffer without a copy. The next wide format on this thread, by
// StrFormat too, overwrites it, so the result must be used or copied first and must not be an
// argument of such a call.
const wchar_t* StrFormat_(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const wchar_t* result = FormatWide(format, args);
    va_end(args);
    return result;
}

std::string StrFormat(const char* format, ...)
{
    tNarrowFormatBuffer[0] = '\0';
    va_list args;
    va_start(args, format);
    // Text longer than 8191 bytes is cut to fit the buffer.
    std::vsnprintf(tNarrowFormatBuffer, kNarrowFormatLimit, format, args);
    va_end(args);
    tNarrowFormatBuffer[kNarrowFormatLimit - 1] = '\0';
    return tNarrowFormatBuffer;
}

void SetCommaSeparator(wchar_t separator)
{
    gCommaSeparator.store(separator, std::memory_order_relaxed);
}

const wchar_t* CommaSeperate_(int value)
{
    // Negative values are not formatted; they give an empty text.
    if (value < 0)
    {
        tDigitGroupBuffer[0] = L'\0';
        return tDigitGroupBuffer;
    }
    const wchar_t separator = gCommaSeparator.load(std::memory_order_relaxed);
    wchar_t* p = tDigitGroupBuffer + kDigitGroupLength - 1;
    *p = L'\0';
    int count = 0;
    // Fills the buffer from its end, lowest digit first, and returns a pointer to the first
    // character, not to the buffer's start. A separator goes in only when another digit follows
    // three: 1234567 gives "1,234,567", while 123 gets none. Testing at the end makes 0 print as
    // "0".
    do
    {
        if (count == 3)
        {
            *--p = separator;
            count = 0;
        }
        *--p = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
        ++count;
    } while (value != 0);
    return p;
}

VezeString CommaSeperate(int value)
{
    return CommaSeperate_(value);
}

int strcasecmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // Compares as signed on every platform, so bytes above 127 sort before ASCII.
        const auto ca = AsciiLower(static_cast<signed char>(*a));
        const auto cb = AsciiLower(static_cast<signed char>(*b));
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        if (ca == 0)
            return 0;
    }
}

// True when the prefix ends, or limit characters have matched, before any difference: "HELLO" and
// "help" match with a limit of 3 but not with 4. A text that ends before the prefix does not
// match.
bool StrPrefixNoCase(const char* str, const char* prefix, int limit)
{
    char lastPrefix = 1;
    for (int i = 0; i < limit; ++i)
    {
        const char cs = AsciiLower(str[i]);
        lastPrefix = AsciiLower(prefix[i]);
        if (cs == '\0' || lastPrefix == '\0')
            return lastPrefix == '\0';
        if (cs != lastPrefix)
            return false;
    }
    return true;
}

std::string StringToUpper(const std::string& s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string StringToLower(const std::string& s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::wstring StringToUpper(const std::wstring& s)
{
    std::wstring out(s);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

std::wstring Upper(const std::wstring& s)
{
    return StringToUpper(s);
}

std::wstring Trim(const std::wstring& s)
{
    size_t begin = 0;
    size_t end = s.size();
    // Uses the locale's idea of white space, whereas TrimBlanks removes just four fixed
    // characters. For an all-blank text begin meets end here and the result is empty.
    while (begin < end && std::iswspace(static_cast<wint_t>(s[begin])))
        ++begin;
    while (end > begin && std::iswspace(static_cast<wint_t>(s[end - 1])))
        --end;
    return s.substr(begin, end - begin);
}

void TrimBlanks(std::wstring& s)
{
    const wchar_t* blanks = L" \t\r\n";
    const size_t first = s.find_first_not_of(blanks);
    // An all-blank text must leave here, as substr would throw when given npos as its start.
    if (first == std::wstring::npos)
    {
        s.clear();
        return;
    }
    s = s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::wstring XMLDecodeString(const std::wstring& s)
{
    static const struct
    {
        const wchar_t* name;
        wchar_t value;
    } kEntities[] = {
        {L"lt", L'<'},    {L"amp", L'&'},  {L"gt", L'>'},  {L"quot", L'"'},
        {L"apos", L'\''}, {L"nbsp", L' '}, {L"cr", L'\n'},
    };
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] != L'&')
        {
            out.push_back(s[i]);
            continue;
        }
        const size_t semicolon = s.find(L';', i);
        // With no semicolon ahead this cannot be an entity, so the ampersand is kept as plain
        // text.
        if (semicolon == std::wstring::npos)
        {
            out.push_back(L'&');
            continue;
        }
        const std::wstring name = s.substr(i + 1, semicolon - i - 1);
        wchar_t value = L'&';
        for (const auto& entity : kEntities)
            if (name == entity.name)
                value = entity.value;
        out.push_back(value);
        // Goes on after the semicolon, so decoded text is not decoded a second time: "&amp;lt;"
        // gives "&lt;".
        i = semicolon;
    }
    return out;
}

bool StringToInt(const std::string& s, int& out)
{
    return ParseInt(s, out);
}
bool StringToInt(const std::wstring& s, int& out)
{
    return ParseInt(s, out);
}
bool StringToDouble(const std::string& s, double& out)
{
    return ParseDouble(s, out);
}
bool StringToDouble(const std::wstring& s, double& out)
{
    return ParseDouble(s, out);
}

std::string BytesToHex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes)
    {
        // High half first, which is the order HexToBytes reads: 0x2F gives "2f".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::optional<std::vector<uint8_t>> HexToBytes(const std::string& text)
{
    // Two digits make one byte, so an odd length fails. An empty text succeeds with an empty
    // vector, which differs from nullopt.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); i += 2)
    {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // Both characters must be used up: from_chars accepts "1g" but stops after the 1, and the
        // end check refuses it.
        if (ec != std::errc() || end != text.data() + i + 2)
            return std::nullopt;
        out.push_back(static_cast<uint8_t>(value));
    }
    return out;
}

} // namespace Veze

int wcsicmp(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b)
    {
        // Folds case by the current locale, unlike the ASCII-only strcasecmp above.
        const auto ca = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*a)));
        const auto cb = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*b)));
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        if (ca == 0)
            return 0;
    }
}

double _wtof(const wchar_t* s)
{
    // Ignores any text after the number and gives 0 when there is none; the decimal point follows
    // the locale, unlike StringToDouble.
    return std::wcstod(s, nullptr);
}

wchar_t* _wcstok(wchar_t* s, const wchar_t* delimiters)
{
    // Remembers the place between calls, so a null s continues the thread's last text. Only one
    // text per thread can be split at a time, and s is changed in place.
    thread_local wchar_t* tPosition = nullptr;
    return std::wcstok(s, delimiters, &tPosition);
}
