// What the predecessor's archives hold and how a record class codes itself in them: the decoded
// values (the platform's plain objects, and records of the classes a caller names), the coders a
// record reads its values from and writes them to, and the conversions and descriptions of those
// values. Keyed archives (KeyedArchive.h) and sequential ones (SequentialArchive.h) share it all.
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

class ArchiveEncoder;

// An object of a named record class.
class KeyedArchiveRecord
{
public:
    virtual ~KeyedArchiveRecord() = default;
    // The class name the record is archived under.
    virtual const char* className() const = 0;
    // Writes the record's values; a class that only decodes writes nothing.
    virtual void encodeWithCoder(ArchiveEncoder& coder) const;
    // What descriptions of values show for the record: its class name unless it says more.
    virtual std::string description() const;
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

// Thrown inside the readers for every fault of an archive.
struct KeyedArchiveError
{
    std::string mWhat;
};

// What a record's decoder reads of its coded values. A keyed coder looks each value up by its
// key: a missing key gives nothing, 0 or false, and a value of the wrong form (an object where a
// number belongs, or the reverse) is a fault of the archive. A sequential coder passes over the
// keys and reads the next value of the stream, which must be there and of the asked type; so a
// class that reads both codings reads its values in its coded order.
class ArchiveDecoder
{
public:
    virtual ~ArchiveDecoder() = default;
    virtual bool allowsKeyedCoding() const = 0;
    virtual KeyedArchiveValuePtr decodeObjectForKey(const std::string& key) = 0;
    virtual int32_t decodeIntForKey(const std::string& key) = 0;
    virtual bool decodeBoolForKey(const std::string& key) = 0;
    virtual double decodeDoubleForKey(const std::string& key) = 0;
};

// What a record's encoder writes: under each key in a keyed archive, in order in a sequential one.
class ArchiveEncoder
{
public:
    virtual ~ArchiveEncoder() = default;
    virtual bool allowsKeyedCoding() const = 0;
    virtual void encodeObjectForKey(const KeyedArchiveValuePtr& value, const std::string& key) = 0;
    virtual void encodeIntForKey(int32_t value, const std::string& key) = 0;
    virtual void encodeBoolForKey(bool value, const std::string& key) = 0;
    virtual void encodeDoubleForKey(double value, const std::string& key) = 0;
};

using KeyedArchiveClassDecoder = std::function<std::shared_ptr<KeyedArchiveRecord>(ArchiveDecoder& decoder)>;
// Class name -> decoder.
using KeyedArchiveClasses = std::map<std::string, KeyedArchiveClassDecoder>;

inline constexpr size_t kKeyedArchiveMaxBytes = 1u << 20;
inline constexpr int kKeyedArchiveMaxDepth = 32;

// A value holding VALUE; nothing for an absent text or date.
KeyedArchiveValuePtr ArchiveValue(KeyedArchiveValue value);
KeyedArchiveValuePtr ArchiveTextValue(const std::optional<std::string>& text);
KeyedArchiveValuePtr ArchiveDateValue(const std::optional<KeyedArchiveDate>& date);

// Conversions of decoded values: a text, a date, a list; the integer and boolean values of a
// number (a real truncated toward zero and saturated; a boolean as 0 or 1).
std::optional<std::string> ArchiveText(const KeyedArchiveValuePtr& value);
std::optional<KeyedArchiveDate> ArchiveDate(const KeyedArchiveValuePtr& value);
int32_t ArchiveIntValue(const KeyedArchiveValuePtr& value);
bool ArchiveBoolValue(const KeyedArchiveValuePtr& value);
int32_t ArchiveTruncate(double value);
int32_t ArchiveSaturate(int64_t value);

// A value as the platform describes it in its logs: "(null)" for nothing, a text as itself, a
// number in decimal, a date as "2001-01-01 00:00:00 +0000", data as "<0a1b>", a list as
// "(\n    a,\n    b\n)", a dictionary as "{\n    key = value;\n}", a record by its description.
std::string ArchiveDescription(const KeyedArchiveValuePtr& value);

} // namespace Dudeza
