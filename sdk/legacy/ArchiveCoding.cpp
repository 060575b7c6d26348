/*
 * Wraps plain values for encoding, converts decoded values back, and writes any value out as log
 * text. ArchiveDescription enters Describe at depth 0; Describe picks the text by the alternative
 * the value holds and comes back to itself through DescribeItem for the contents of lists and
 * dictionaries, with the depth setting their indentation. A record inside a value supplies its own
 * text through description(). Converting a null pointer or a value of an unsuited kind gives
 * nothing, 0 or false.
 */
#include "sdk/legacy/ArchiveCoding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Dudeza
{
namespace
{

// Seconds between 1 January 1970 and 1 January 2001.
constexpr int64_t kReferenceDateSince1970 = 978307200;

std::string Pad(int depth)
{
    return std::string(4 * static_cast<size_t>(depth), ' ');
}

std::string Number(double value)
{
    // The shortest text that reads back as the same double has at most 24 characters, so the
    // buffer is large enough. to_chars writes no terminating zero, so the end must come from
    // result.ptr. 0.1 gives "0.1" and 2.0 gives "2".
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Two digits at least, as the date's fields are written.
std::string TwoDigits(int64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string DescribeDate(double seconds)
{
    // NaN and the infinities have no date, and the limit keeps the cast and the sum below within
    // int64_t.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15)
        return "(invalid date)";
    // Rounding must go down, not toward zero: -0.5 becomes -1, which is 2000-12-31 23:59:59.
    const int64_t since1970 = static_cast<int64_t>(std::floor(seconds)) + kReferenceDateSince1970;
    int64_t days = since1970 / 86400;
    int64_t rest = since1970 % 86400;
    // Division truncates toward zero, so an instant before 1970 leaves a negative rest: -1 gives
    // day 0 and rest -1, put right here as second 86399 of day -1.
    if (rest < 0)
    {
        rest += 86400;
        --days;
    }
    // The civil date of a day count from 1970-01-01 (proleptic Gregorian calendar).
    days += 719468;
    // An era is 400 years of 146097 days. Years are counted from 1 March, which puts the leap day
    // last, so January and February need the year raised by one at the end. For 0 seconds, days is
    // 730791: era 5, dayOfEra 306, yearOfEra 0, dayOfYear 306, monthIndex 10, which gives
    // 2001-01-01.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day) + " " +
           TwoDigits(rest / 3600) + ":" + TwoDigits(rest / 60 % 60) + ":" + TwoDigits(rest % 60) + " +0000";
}

// A space follows each group of four bytes: 0a 1b 2c 3d 4e gives "<0a1b2c3d 4e>", and empty data
// gives "<>".
std::string DescribeData(const KeyedArchiveValue::Data& data)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "<";
    for (size_t i = 0; i < data.size(); ++i)
    {
        if (i != 0 && i % 4 == 0)
            text += ' ';
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0x0F];
    }
    return text + ">";
}

// A text inside a list or dictionary is quoted unless it is one plain word.
std::string Quoted(const std::string& text)
{
    // An empty text does not count as plain, so it shows as a pair of quotes instead of vanishing.
    // Non-ASCII bytes fail the test too; they are quoted but kept unchanged.
    bool plain = !text.empty();
    for (char c : text)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '.' || c == '$' || c == '/');
    if (plain)
        return text;
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Describe(const KeyedArchiveValuePtr& value, int depth);

std::string DescribeItem(const KeyedArchiveValuePtr& value, int depth)
{
    if (value != nullptr && value->Text() != nullptr)
        return Quoted(*value->Text());
    return Describe(value, depth);
}

std::string Describe(const KeyedArchiveValuePtr& value, int depth)
{
    if (value == nullptr)
        return "(null)";
    const auto& v = value->mValue;
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? "1" : "0";
    if (const auto* i = std::get_if<int64_t>(&v))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v))
        return Number(*d);
    if (const auto* text = std::get_if<std::string>(&v))
        return *text;
    if (const auto* data = std::get_if<KeyedArchiveValue::Data>(&v))
        return DescribeData(*data);
    if (const auto* date = std::get_if<KeyedArchiveDate>(&v))
        return DescribeDate(date->mSeconds);
    if (const auto* list = std::get_if<KeyedArchiveValue::List>(&v))
    {
        std::string text = "(\n";
        for (size_t i = 0; i < list->size(); ++i)
            text +=
                Pad(depth + 1) + DescribeItem((*list)[i], depth + 1) + (i + 1 < list->size() ? ",\n" : "\n");
        return text + Pad(depth) + ")";
    }
    if (const auto* dict = std::get_if<KeyedArchiveValue::Dictionary>(&v))
    {
        std::string text = "{\n";
        // The map is ordered by key, so equal dictionaries give their entries in the same order.
        for (const auto& [key, item] : *dict)
            text += Pad(depth + 1) + Quoted(key) + " = " + DescribeItem(item, depth + 1) + ";\n";
        return text + Pad(depth) + "}";
    }
    // The record is the one alternative left, and its pointer must not be null. A new alternative
    // in the variant needs its own branch above, or std::get throws here.
    return std::get<std::shared_ptr<KeyedArchiveRecord>>(v)->description();
}

} // namespace

void KeyedArchiveRecord::encodeWithCoder(ArchiveEncoder&) const {}

std::string KeyedArchiveRecord::description() const
{
    return std::string("<") + className() + ">";
}

KeyedArchiveValuePtr ArchiveValue(KeyedArchiveValue value)
{
    return std::make_shared<const KeyedArchiveValue>(std::move(value));
}

// An absent text becomes the null pointer, while an empty text becomes a value holding "", so the
// two stay distinct when encoded.
KeyedArchiveValuePtr ArchiveTextValue(const std::optional<std::string>& text)
{
    return text ? ArchiveValue(KeyedArchiveValue{*text}) : nullptr;
}

KeyedArchiveValuePtr ArchiveDateValue(const std::optional<KeyedArchiveDate>& date)
{
    return date ? ArchiveValue(KeyedArchiveValue{*date}) : nullptr;
}

std::optional<std::string> ArchiveText(const KeyedArchiveValuePtr& value)
{
    if (value == nullptr || value->Text() == nullptr)
        return std::nullopt;
    return *value->Text();
}

std::optional<KeyedArchiveDate> ArchiveDate(const KeyedArchiveValuePtr& value)
{
    if (value == nullptr)
        return std::nullopt;
    if (const auto* date = std::get_if<KeyedArchiveDate>(&value->mValue))
        return *date;
    return std::nullopt;
}

int32_t ArchiveTruncate(double value)
{
    // NaN compares false with both limits and would reach the cast, which is undefined for it.
    // Within the limits the cast drops the fraction: -2.9 gives -2, while 3e9 gives 2147483647.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int32_t ArchiveSaturate(int64_t value)
{
    return value < std::numeric_limits<int32_t>::min()   ? std::numeric_limits<int32_t>::min()
           : value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : static_cast<int32_t>(value);
}

int32_t ArchiveIntValue(const KeyedArchiveValuePtr& value)
{
    if (value == nullptr)
        return 0;
    if (const auto* b = std::get_if<bool>(&value->mValue))
        return *b ? 1 : 0;
    if (const auto* d = std::get_if<double>(&value->mValue))
        return ArchiveTruncate(*d);
    if (const auto* i = std::get_if<int64_t>(&value->mValue))
        return ArchiveSaturate(*i);
    // Text is not parsed: a value holding "12" ends here as well.
    return 0;
}

bool ArchiveBoolValue(const KeyedArchiveValuePtr& value)
{
    if (value == nullptr)
        return false;
    if (const auto* b = std::get_if<bool>(&value->mValue))
        return *b;
    // The real is tested without truncation, so 0.5 is true here although ArchiveIntValue gives 0
    // for it.
    if (const auto* d = std::get_if<double>(&value->mValue))
        return *d != 0;
    if (const auto* i = std::get_if<int64_t>(&value->mValue))
        return *i != 0;
    return false;
}

std::string ArchiveDescription(const KeyedArchiveValuePtr& value)
{
    return Describe(value, 0);
}

} // namespace Dudeza
