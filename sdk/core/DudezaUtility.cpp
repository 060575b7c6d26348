// Helpers the whole services SDK uses.
#include "sdk/core/DudezaUtility.h"

#include "framework/platform/host/NativeServices.h"
#include "framework/util/StringUtil.h"
#include "sdk/core/DudezaLog.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace Dudeza
{

namespace
{

// Decodes UTF-8 into code points; false when the text is not well-formed.
bool DecodeUTF8(const std::string& text, std::u32string* out)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 0 for one byte, 110 for two, 1110 for three,
        // 11110 for four. Anything else, such as a stray continuation byte, gives 0 and is
        // refused.
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The mask keeps the lead byte's payload bits. For the bytes C3 A9 the length is 2 and the
        // mask 0x1F, leaving 3; the loop then makes 3 * 64 + 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        out->push_back(code);
        i += length;
    }
    return true;
}

// The first code point of every run of ten decimal digits (Unicode class Nd) in the basic plane
// and the common supplementary blocks.
// The Unicode general category of a character, as the character database gives it.
bool InCategories(char32_t code, uint32_t mask)
{
    // A four-byte sequence can carry values up to 0x1FFFFF, so anything past the last code point
    // belongs to no category. The macro turns the category into a single bit, which lets one mask
    // test several at once.
    return code <= 0x10FFFF && (U_GET_GC_MASK(static_cast<UChar32>(code)) & mask) != 0;
}

// Digits of every script pass, not just 0 to 9, so a text accepted here is not necessarily one
// that strtoll can read.
bool IsDecimalDigit(char32_t code)
{
    return InCategories(code, U_GC_ND_MASK);
}

// True only for a non-empty, decodable text whose characters all pass the test; other JSON types,
// an empty text and broken UTF-8 give false.
template <typename Test> bool AllCharacters(const nlohmann::json& value, Test test)
{
    if (!DudezaUtility::validString(value))
        return false;
    std::u32string codes;
    if (!DecodeUTF8(value.get_ref<const std::string&>(), &codes))
        return false;
    for (char32_t code : codes)
        if (!test(code))
            return false;
    return true;
}

// Letters and marks.
bool IsLetter(char32_t code)
{
    return InCategories(code, U_GC_L_MASK | U_GC_M_MASK);
}

// Letters, marks and numbers of every kind (decimal, letter-like and other).
bool IsAlphanumeric(char32_t code)
{
    return InCategories(code, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK);
}

bool IsLeapYear(int year)
{
    // Centuries are leap years only when divisible by 400: 2000 is one, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The week-numbering year with weeks from Sunday to Saturday and the week that holds 1 January
// counting as the first: the last days of December belong to the next year when their week
// reaches into January.
int WeekNumberingYear(const std::tm& time)
{
    const int year = time.tm_year + 1900;
    const int daysInYear = IsLeapYear(year) ? 366 : 365;
    // The day of the year, from 0, of the Saturday that ends this week. Tuesday 31 December 2024
    // is day 365, its Saturday 369; with 366 days in the year that reaches into January, so the
    // result is 2025. Saturday 31 December 2022 gives 364, below 365, and stays in 2022.
    const int saturdayOfWeek = time.tm_yday + (6 - time.tm_wday);
    return saturdayOfWeek >= daysInYear ? year + 1 : year;
}

// The width is a minimum: 7 at width 2 gives "07", while 2024 at width 1 stays "2024".
std::string Padded(int value, size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

} // namespace

bool DudezaUtility::validString(const nlohmann::json& value)
{
    return value.is_string() && !value.get_ref<const std::string&>().empty();
}

// Unlike validString, this accepts an empty text.
bool DudezaUtility::validNSString(const nlohmann::json& value)
{
    return value.is_string();
}

std::string DudezaUtility::safeNSString(const nlohmann::json& value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

bool DudezaUtility::isOnlyDecimalCharacters(const nlohmann::json& value)
{
    return AllCharacters(value, IsDecimalDigit);
}

bool DudezaUtility::isOnlyAlphanumericCharacters(const nlohmann::json& value)
{
    return AllCharacters(value, IsAlphanumeric);
}

bool DudezaUtility::isOnlyLetterCharacters(const nlohmann::json& value)
{
    return AllCharacters(value, IsLetter);
}

std::optional<nlohmann::json> DudezaUtility::convertJSONStringToObject(const std::string& text)
{
    // The parser itself does not recurse; a text nesting too deep is refused here, before any
    // recursive walk (a dump, a comparison) could meet it.
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t bound =
        [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&)
    {
        // The outermost container has depth 0, so exactly kDudezaJsonMaxDepth nested levels pass
        // and the next one is refused.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kDudezaJsonMaxDepth)
            tooDeep = true;
        // Once the flag is set, everything that follows is discarded, so the deep part is never
        // built.
        return !tooDeep;
    };
    nlohmann::json value = nlohmann::json::parse(text, bound, false);
    // The flag is tested as well as the value, because discarding only the deep part could leave
    // an outer value that looks complete.
    if (tooDeep || value.is_discarded())
        return std::nullopt;
    return value;
}

// Converts without overflow: values outside the range stop at its ends, fractions are cut towards
// zero (-2.7 gives -2), and anything that is not a number gives 0.
int64_t JsonToInt64(const nlohmann::json& value)
{
    // This test comes first because is_number_integer is true for unsigned values too, and those
    // above INT64_MAX would turn negative there.
    if (value.is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX));
    if (value.is_number_integer())
        return value.get<int64_t>();
    if (!value.is_number())
        return 0;
    const double number = std::trunc(value.get<double>());
    // 2^63 is the first real past the range; NaN gives 0.
    if (number >= 9223372036854775808.0)
        return INT64_MAX;
    // -2^63 itself fits, so only smaller values are clamped. Both limits are needed because
    // casting a real outside the range is undefined.
    if (number < -9223372036854775808.0)
        return INT64_MIN;
    return number == number ? static_cast<int64_t>(number) : 0;
}

int32_t JsonToInt32(const nlohmann::json& value)
{
    // Clamped rather than cut to 32 bits: 3000000000 becomes 2147483647, not a negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(JsonToInt64(value), INT32_MIN, INT32_MAX));
}

std::optional<std::string> DudezaUtility::convertObjectToJSONString(const nlohmann::json& value)
{
    // Only objects, arrays and texts are converted; a bare number, boolean or null gives nothing.
    if (!value.is_object() && !value.is_array() && !value.is_string())
        return std::nullopt;
    // Texts that are not valid UTF-8 are written with replacement characters, never thrown.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DudezaUtility::getUTCDateStringFormat(std::time_t instant)
{
    std::tm time{};
    // Broken down as UTC, so the result does not depend on the device's time zone: instant 0 gives
    // "19700101_000000".
    gmtime_r(&instant, &time);
    return FormatDatePattern("YYYYMMdd_HHmmss", time, 0);
}

std::string DudezaUtility::MD5HashString(const std::string& text)
{
    return {};
}

std::string DudezaUtility::SHA256HashString(const std::string& text)
{
    std::string ascii = text;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
        {
            ascii.clear();
            break;
        }
    // The buffer has room for the largest digest the library knows; the call sets the length to
    // SHA-256's 32 bytes.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(ascii.data(), ascii.size(), digest, &length, EVP_sha256(), nullptr);
    return Veze::BytesToHex(std::vector<uint8_t>(digest, digest + length));
}

std::vector<uint8_t> DudezaUtility::base64DataFromString(const std::string& text)
{
    // The characters of the alphabet up to the first "="; any other character is skipped.
    std::string digits;
    bool padded = false;
    for (char c : text)
    {
        if (c == '=')
        {
            padded = true;
            break;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
            c == '/')
            digits += c;
    }
    // A last group of one to three digits counts only when "=" follows it: it gives one byte
    // (of one or two digits) or two (of three), decoded as if filled up with zero digits.
    const size_t rest = digits.size() % 4;
    const size_t restBytes = !padded ? 0 : rest == 3 ? 2 : rest == 0 ? 0 : 1;
    // EVP_DecodeBlock needs whole groups of four digits, so an unfinished group is either dropped
    // here or filled up below.
    if (!padded)
        digits.resize(digits.size() - rest);
    else if (rest != 0)
        digits.append(4 - rest, 'A');
    // Every four digits decode to three bytes, counting those that come from the filling.
    std::vector<uint8_t> bytes(digits.size() / 4 * 3);
    if (!digits.empty())
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(digits.data()),
                        static_cast<int>(digits.size()));
    // Removes the bytes that came from the filling. "TWE=" leaves three digits, becomes "TWEA" and
    // decodes to three bytes, of which 3 - 3 + 2 = 2 remain: "Ma".
    if (rest != 0 && padded)
        bytes.resize(bytes.size() - 3 + restBytes);
    return bytes;
}

// Loads the file named by the key from the caches folder when fromCacheDir is exactly 1, otherwise
// from the documents folder. An empty file gives an empty list of bytes, which callers can tell
// from nothing, the result for a bad key or a failed read.
std::optional<std::vector<uint8_t>> DudezaUtility::kruvLoadDataWithKey(const std::string& key,
                                                                       int fromCacheDir)
{
    if (key.empty())
        return std::nullopt;
    // The key names a file inside the folder, never a path out of it.
    if (key.find('/') != std::string::npos || key == "." || key == "..")
        return std::nullopt;
    std::string dir = fromCacheDir == 1 ? Veze::GetCachesDir() : Veze::GetDocumentsDir();
    // Any single closing slash is dropped so that the join below does not double it.
    if (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    const std::string path = dir + "/" + key;
    DudezaLog& log = DudezaLog::getComponent();
    std::vector<uint8_t> bytes;
    std::string reason;
    switch (ReadWholeFile(path, bytes, &reason))
    {
    // An absent file is an ordinary outcome and logged at debug level; one that exists but cannot
    // be read is a warning. The caller gets nothing in both cases.
    case DudezaFileRead::Missing:
        log.write(200, "No KRUV data loaded: \"%s\", from path: %s.", key.c_str(), path.c_str());
        return std::nullopt;
    case DudezaFileRead::Failed:
        log.write(DUDEZA_LOG_WARN, "Cannot read KRUV data: \"%s\", from path: %s (%s).", key.c_str(),
                  path.c_str(), reason.c_str());
        return std::nullopt;
    case DudezaFileRead::Read:
        break;
    }
    log.write(200, "Loaded KRUV data: \"%s\", size: %d, from path: %s.", key.c_str(),
              static_cast<int>(bytes.size()), path.c_str());
    return bytes;
}

DudezaFileRead ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* reason,
                             size_t limit)
{
    bytes.clear();
    // Takes the error number as an argument because a close in between may change errno. The bytes
    // are cleared so that a failure never leaves part of a file behind.
    const auto fail = [&](int error)
    {
        if (reason != nullptr)
            *reason = std::strerror(error);
        bytes.clear();
        return DudezaFileRead::Failed;
    };
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before the type
    // check below could refuse it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing file and a path that runs through something other than a folder both count as
    // Missing; other errors, such as denied access, count as Failed.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? DudezaFileRead::Missing : fail(errno);
    struct stat info
    {
    };
    // The first condition that holds picks the error, and the size is looked at only for regular
    // files. A file of exactly the limit is accepted.
    const int error = fstat(fd, &info) != 0                                   ? errno
                      : S_ISDIR(info.st_mode)                                 ? EISDIR
                      : !S_ISREG(info.st_mode)                                ? EINVAL
                      : static_cast<uint64_t>(info.st_size) > uint64_t(limit) ? EFBIG
                                                                              : 0;
    if (error != 0)
    {
        close(fd);
        return fail(error);
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // One read may return less than asked for, so reading goes on until the buffer is full or the
    // file ends.
    while (done < bytes.size())
    {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            // Saved before close, which may overwrite errno.
            const int error = errno;
            close(fd);
            return fail(error);
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    close(fd);
    // If the file shrank after its size was taken, the unread tail is cut off; bytes added after
    // that moment are not read.
    bytes.resize(done);
    return DudezaFileRead::Read;
}

// Walks the pattern in runs of one repeated character, where a run's length is the least width of
// its field. "yyyy-MM-dd" on 5 March 2024 gives "2024-03-05", and "d" alone gives "5".
std::string FormatDatePattern(const std::string& pattern, const std::tm& time, int milliseconds)
{
    std::string out;
    for (size_t i = 0; i < pattern.size();)
    {
        const char c = pattern[i];
        if (c == '\'')
        {
            // Two quotes in a row stand for one apostrophe.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'')
            {
                out += '\'';
                i += 2;
                continue;
            }
            const size_t end = pattern.find('\'', i + 1);
            // Text between quotes is copied as it stands, letters included; without a closing
            // quote, the rest of the pattern is copied.
            out += pattern.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? pattern.size() : end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c)
        {
        case 'y':
        case 'Y':
        {
            const int year = c == 'y' ? time.tm_year + 1900 : WeekNumberingYear(time);
            // Only a run of exactly two shortens the year: "yy" gives "24" for 2024, while "y" and
            // "yyyy" both give "2024".
            out += run == 2 ? Padded(year % 100, 2) : Padded(year, run);
            break;
        }
        case 'M':
            // Months are numbers at any width, so "MMM" gives "003" for March.
            out += Padded(time.tm_mon + 1, run);
            break;
        case 'd':
            out += Padded(time.tm_mday, run);
            break;
        case 'H':
            out += Padded(time.tm_hour, run);
            break;
        case 'h':
            // On the twelve-hour clock both midnight and noon show as 12, and 13 shows as 1.
            out += Padded(time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12, run);
            break;
        case 'm':
            out += Padded(time.tm_min, run);
            break;
        case 's':
            out += Padded(time.tm_sec, run);
            break;
        case 'S':
        {
            std::string fraction = Padded(milliseconds, 3);
            // Padding to three digits first gives each digit its decimal place; the resize then
            // cuts or extends on the right. For 42 milliseconds, "SS" gives "04" and "SSSS" gives
            // "0420".
            fraction.resize(run, '0');
            out += fraction;
            break;
        }
        case 'a':
            out += time.tm_hour < 12 ? "AM" : "PM";
            break;
        default:
            // Other characters, such as brackets, colons and spaces, are copied as often as they
            // occur.
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

// A random (version 4) UUID in upper-case text.
std::optional<std::string> DudezaUtility::RandomUUID()
{
    unsigned char bytes[16];
    // If the generator fails there is no id at all, rather than one made of uninitialized bytes.
    if (RAND_bytes(bytes, sizeof(bytes)) != 1)
        return std::nullopt;
    // Sets the upper half of byte 6 to the version, 4: 0xFF becomes 0x4F.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10, the standard variant, so this byte's first digit is 8, 9, A or
    // B: 0xFF becomes 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    // Room for 32 digits, 4 hyphens and the closing zero.
    char text[37];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return std::string(text);
}

} // namespace Dudeza
