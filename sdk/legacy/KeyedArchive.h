// A strict reader of keyed archives: a binary property list ("bplist00") holding an object table
// whose entries name their classes. Only the platform's plain classes (texts, numbers, dates,
// data, lists, dictionaries) and the classes a caller registers are accepted; file size, counts
// and nesting depth are bounded, and shared or cyclic references cannot make it loop. Any fault
// ends the whole read with nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Dudeza
{

// An object of a registered class, decoded by the decoder registered for it.
class KeyedArchiveRecord
{
public:
    virtual ~KeyedArchiveRecord() = default;
};

struct KeyedArchiveValue;
// Nothing (a nil object) is the null pointer.
using KeyedArchiveValuePtr = std::shared_ptr<const KeyedArchiveValue>;

// Seconds since 1 January 2001, UTC.
struct KeyedArchiveDate
{
    double mSeconds = 0;
};

struct KeyedArchiveValue
{
    using List = std::vector<KeyedArchiveValuePtr>;
    using Dictionary = std::map<std::string, KeyedArchiveValuePtr>;
    using Data = std::vector<uint8_t>;
    std::variant<bool, int64_t, double, std::string, Data, KeyedArchiveDate, List, Dictionary,
                 std::shared_ptr<KeyedArchiveRecord>>
        mValue;

    const std::string* Text() const { return std::get_if<std::string>(&mValue); }
    const List* AsList() const { return std::get_if<List>(&mValue); }
    const Dictionary* AsDictionary() const { return std::get_if<Dictionary>(&mValue); }
    template <class Record> std::shared_ptr<Record> As() const
    {
        const auto* record = std::get_if<std::shared_ptr<KeyedArchiveRecord>>(&mValue);
        return record ? std::dynamic_pointer_cast<Record>(*record) : nullptr;
    }
};

// Thrown inside the reader for every fault; `UnarchiveKeyedArchive` turns it into nothing.
struct KeyedArchiveError
{
    std::string mWhat;
};

// What a record's decoder reads of its coded values. A key that is missing gives nothing, 0 or
// false; a key whose value has the wrong form (an object where a number belongs, or the reverse)
// is a fault of the archive.
class KeyedArchiveDecoder
{
public:
    virtual ~KeyedArchiveDecoder() = default;
    virtual bool containsValueForKey(const std::string& key) const = 0;
    virtual KeyedArchiveValuePtr decodeObjectForKey(const std::string& key) = 0;
    virtual int32_t decodeIntForKey(const std::string& key) = 0;
    virtual bool decodeBoolForKey(const std::string& key) = 0;
    virtual double decodeDoubleForKey(const std::string& key) = 0;
};

using KeyedArchiveClassDecoder =
    std::function<std::shared_ptr<KeyedArchiveRecord>(KeyedArchiveDecoder& decoder)>;
// Class name -> decoder.
using KeyedArchiveClasses = std::map<std::string, KeyedArchiveClassDecoder>;

inline constexpr size_t kKeyedArchiveMaxBytes = 1u << 20;
inline constexpr int kKeyedArchiveMaxDepth = 32;

// The root object of the archive (nothing for a nil root); throws KeyedArchiveError for any fault.
KeyedArchiveValuePtr UnarchiveKeyedArchive(const std::vector<uint8_t>& bytes,
                                           const KeyedArchiveClasses& classes);

// Conversions of decoded values: a text, a date, a list; the integer and boolean values of a
// number (a real truncated toward zero and saturated; a boolean as 0 or 1).
std::optional<std::string> ArchiveText(const KeyedArchiveValuePtr& value);
std::optional<KeyedArchiveDate> ArchiveDate(const KeyedArchiveValuePtr& value);
int32_t ArchiveIntValue(const KeyedArchiveValuePtr& value);
bool ArchiveBoolValue(const KeyedArchiveValuePtr& value);
int32_t ArchiveTruncate(double value);

} // namespace Dudeza
