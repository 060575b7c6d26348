// Helpers the whole services SDK uses: checks of text arguments, JSON text conversion, time
// stamps in date patterns, a SHA-256 hex digest, a base64 decoder, a reader of whole files and
// the reader of files left behind by the SDK's predecessor. Dynamic values are JSON values.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace Dudeza
{

class DudezaUtility
{
public:
    // A text with at least one character.
    static bool validString(const nlohmann::json& value);
    // A text, empty or not.
    static bool validNSString(const nlohmann::json& value);
    // The value when it is a text, else "".
    static std::string safeNSString(const nlohmann::json& value);
    // A valid text whose characters are all decimal digits, alphanumerics or letters
    // (Unicode classes; the text is UTF-8).
    static bool isOnlyDecimalCharacters(const nlohmann::json& value);
    static bool isOnlyAlphanumericCharacters(const nlohmann::json& value);
    static bool isOnlyLetterCharacters(const nlohmann::json& value);

    // The value of JSON text; nothing when the text is not valid JSON or nests lists and maps
    // deeper than kDudezaJsonMaxDepth.
    static std::optional<nlohmann::json> convertJSONStringToObject(const std::string& text);
    // JSON text of a map, a list or a text; nothing for any other value.
    static std::optional<std::string> convertObjectToJSONString(const nlohmann::json& value);

    // "YYYYMMdd_HHmmss" of the instant in UTC (YYYY: the week-numbering year).
    static std::string getUTCDateStringFormat(std::time_t instant);
    // Kept for callers: no digest is computed.
    static std::string MD5HashString(const std::string& text);
    // 64 lowercase hex digits of the text's ASCII bytes (non-ASCII text hashes as no bytes).
    static std::string SHA256HashString(const std::string& text);
    // A random (version 4) UUID in upper-case text; nothing when no randomness is available.
    static std::optional<std::string> RandomUUID();
    static std::vector<uint8_t> base64DataFromString(const std::string& text);
    // The predecessor SDK's file of that name in the documents folder (the caches folder when
    // `fromCacheDir` is 1); nothing when the key is empty, not a plain file name, or the file is
    // absent.
    static std::optional<std::vector<uint8_t>> kruvLoadDataWithKey(const std::string& key, int fromCacheDir);
};

// The deepest nesting of lists and maps accepted in JSON text from outside.
inline constexpr int kDudezaJsonMaxDepth = 64;

// The integer value of a JSON number, truncated toward zero and clamped to the type's range
// before any cast (a real of 1e300 gives the largest value); 0 for anything that is no number.
int64_t JsonToInt64(const nlohmann::json& value);
int32_t JsonToInt32(const nlohmann::json& value);

// How reading a whole file ended.
enum class DudezaFileRead
{
    Read,
    Missing,
    // There but not readable: a folder in its place, no permission, an I/O error, too large.
    Failed,
};

// Reads the whole file at `path` (at most `limit` bytes) into `bytes`; never throws. On Failed,
// `reason` (when given) tells why.
DudezaFileRead ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                             std::string* reason = nullptr, size_t limit = size_t(64) << 20);

// Formats a broken-down time with a Unicode date pattern. Understood letters: y (year), Y
// (week-numbering year, weeks from Sunday, the week holding 1 January is the first), M, d, H,
// h, m, s, S (fraction of the second, from `milliseconds`), a; text in single quotes is kept,
// '' is a quote; other letters and characters stand as they are.
std::string FormatDatePattern(const std::string& pattern, const std::tm& time, int milliseconds);

} // namespace Dudeza
