// The SDK's error record and utility functions.
#include "sdk/core/DudezaError.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/velquin/DudezaEnvironmentData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>

namespace Dudeza
{
namespace
{

// Checks the SDK's helpers as plain functions: literal values go in and the result is compared,
// with no core or fixture behind them. Errors come first, built on one another so that a
// description nests its cause in brackets, down to the first. The utilities follow, several as
// tables of edge cases. Conversions answer unusable input with an empty optional or empty bytes,
// so the result is checked and no exception is expected.
TEST(DudezaError, DescriptionHasReasonAndNestedCauses)
{
    const DudezaErrorPtr timeout = DudezaError::errorWithErrorCode(1007, "Network request timeout");
    EXPECT_EQ(timeout->description(), "DudezaError(1007): Network request timeout");
    EXPECT_TRUE(timeout->hasUserInfo());

    const DudezaErrorPtr bare = DudezaError::errorWithErrorCode(1007, std::nullopt);
    EXPECT_EQ(bare->description(), "DudezaError(1007)");
    EXPECT_FALSE(bare->hasUserInfo());

    const DudezaErrorPtr causeOnly = DudezaError::errorWithErrorCause(timeout, 2002, std::nullopt);
    EXPECT_EQ(causeOnly->description(),
              "DudezaError(2002) Cause:(DudezaError(1007): Network request timeout)");

    const auto nested = std::make_shared<DudezaError>(causeOnly, "VelquinServerError", -1, "bad");
    EXPECT_EQ(nested->description(), "VelquinServerError(-1): bad Cause:(DudezaError(2002) "
                                     "Cause:(DudezaError(1007): Network request timeout))");
}

TEST(DudezaUtility, TextChecks)
{
    using U = DudezaUtility;
    // validString wants at least one character, even a space, while validNSString accepts empty
    // text too. safeNSString replaces a value that is not text with empty text.
    EXPECT_FALSE(U::validString(""));
    EXPECT_TRUE(U::validString(" "));
    EXPECT_FALSE(U::validString(12));
    EXPECT_TRUE(U::validNSString(""));
    EXPECT_FALSE(U::validNSString(nullptr));
    EXPECT_EQ(U::safeNSString(12), "");
    EXPECT_EQ(U::safeNSString("a"), "a");

    // Decimal digits are Unicode's Nd; letters are its letters and marks; alphanumerics add
    // every kind of number.
    const struct
    {
        const char* mText;
        bool mDecimal;
        bool mAlphanumeric;
        bool mLetter;
    } cases[] = {
        {"", false, false, false},
        {"0123", true, true, false},
        {"12a", false, true, false},
        {"\xD9\xA3\xD9\xA4", true, true, false}, // Arabic-Indic three and four
        {"abc123", false, true, false},
        {"ab c", false, false, false},
        {"Gr\xC3\xBC\xC3\x9F", false, true, true},
        {"e\xCC\x81", false, true, true},                // e and a combining acute accent
        {"\xE0\xA4\x95\xE0\xA4\x83", false, true, true}, // a Devanagari letter and a spacing mark
        {"\xC2\xBD", false, true, false},                // one half
        {"\xE2\x85\xA3", false, true, false},            // the Roman numeral four
        {"\xFF", false, false, false},
    };
    // Each check covers the whole text, so 12a is not decimal and the space in ab c fails all
    // three. Empty text and the byte FF, which is not valid UTF-8, fail all three as well.
    for (const auto& c : cases)
    {
        EXPECT_EQ(U::isOnlyDecimalCharacters(c.mText), c.mDecimal) << c.mText;
        EXPECT_EQ(U::isOnlyAlphanumericCharacters(c.mText), c.mAlphanumeric) << c.mText;
        EXPECT_EQ(U::isOnlyLetterCharacters(c.mText), c.mLetter) << c.mText;
    }
}

TEST(DudezaUtility, JsonConversions)
{
    EXPECT_EQ(DudezaUtility::convertJSONStringToObject("{\"a\":[1,true,null]}")->at("a").size(), 3u);
    EXPECT_FALSE(DudezaUtility::convertJSONStringToObject("{nope").has_value());
    EXPECT_EQ(*DudezaUtility::convertObjectToJSONString(nlohmann::json{{"k", "v"}}), "{\"k\":\"v\"}");
    EXPECT_EQ(*DudezaUtility::convertObjectToJSONString("text"), "\"text\"");
    // Text may stand alone as a document, but a bare number is refused.
    EXPECT_FALSE(DudezaUtility::convertObjectToJSONString(5).has_value());
}

TEST(DudezaUtility, UtcTimeStampsUseTheWeekNumberingYear)
{
    struct Case
    {
        std::time_t instant;
        const char* text;
    };
    // Month and day are the calendar's, while the year is the week's. The week of Thursday 1
    // January 2015 starts on Sunday 28 December, so those last days read 2015, and their stamps
    // sort after 20150101 though they are earlier.
    const Case cases[] = {
        {1403269995, "20140620_131315"}, // 2014-06-20 13:13:15
        {1419811200, "20151229_000000"}, // Monday 2014-12-29: its week holds 1 January
        {1419724800, "20151228_000000"}, // Sunday 2014-12-28 starts that week
        {1419638400, "20141227_000000"}, // Saturday 2014-12-27 ends the week before
        {1420070400, "20150101_000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DudezaUtility::getUTCDateStringFormat(c.instant), c.text) << c.instant;
}

TEST(DudezaUtility, DigestsAndBase64)
{
    EXPECT_EQ(DudezaUtility::SHA256HashString("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(DudezaUtility::SHA256HashString("\xC3\xA9"), DudezaUtility::SHA256HashString(""));
    EXPECT_EQ(DudezaUtility::MD5HashString("abc"), "");

    using Bytes = std::vector<uint8_t>;
    EXPECT_EQ(DudezaUtility::base64DataFromString("TWFu"), (Bytes{'M', 'a', 'n'}));
    // Padding shortens the last group: four characters give three bytes, one = leaves two and two
    // leave one.
    EXPECT_EQ(DudezaUtility::base64DataFromString("TWE="), (Bytes{'M', 'a'}));
    EXPECT_EQ(DudezaUtility::base64DataFromString("TQ=="), (Bytes{'M'}));
    // A group without its padding gives no bytes at all, not the two it holds. White space between
    // characters, as in the next check, is skipped.
    EXPECT_EQ(DudezaUtility::base64DataFromString("TWE"), Bytes{});
    EXPECT_EQ(DudezaUtility::base64DataFromString("TW\nFu TQ=="), (Bytes{'M', 'a', 'n', 'M'}));
    EXPECT_EQ(DudezaUtility::base64DataFromString(""), Bytes{});
}

// Server answers are not trusted: nesting past the bound is refused at parse, and numbers past
// an integer's range are clamped before any cast.
TEST(DudezaUtility, HostileJsonIsBoundedAndClamped)
{
    const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    EXPECT_TRUE(DudezaUtility::convertJSONStringToObject(nested(kDudezaJsonMaxDepth)).has_value());
    EXPECT_FALSE(DudezaUtility::convertJSONStringToObject(nested(kDudezaJsonMaxDepth + 1)).has_value());
    // So many levels could exhaust the stack of a recursive parser, so the refusal has to come
    // during parsing. The unclosed run after it is refused in the same way.
    EXPECT_FALSE(DudezaUtility::convertJSONStringToObject(nested(200000)).has_value());
    EXPECT_FALSE(DudezaUtility::convertJSONStringToObject(std::string(200000, '[')).has_value());

    struct Case
    {
        const char* text;
        int64_t wide;
        int32_t narrow;
    };
    // Values out of range stop at the nearest limit: 4294967297 is one more than 32 bits can hold
    // twice over in sign and size, and becomes INT32_MAX where a wrapping cast would give 1. The
    // fraction of -12.9 is cut towards zero, and a 7 in quotes is text and gives 0.
    for (const Case& c : {Case{"1e300", INT64_MAX, INT32_MAX}, Case{"-1e300", INT64_MIN, INT32_MIN},
                          Case{"18446744073709551615", INT64_MAX, INT32_MAX},
                          Case{"9223372036854775807", INT64_MAX, INT32_MAX}, Case{"-12.9", -12, -12},
                          Case{"4294967297", 4294967297, INT32_MAX}, Case{"\"7\"", 0, 0}})
    {
        const nlohmann::json value = *DudezaUtility::convertJSONStringToObject(c.text);
        EXPECT_EQ(JsonToInt64(value), c.wide) << c.text;
        EXPECT_EQ(JsonToInt32(value), c.narrow) << c.text;
    }
    EXPECT_EQ(VelquinIntegerValue(nlohmann::json(1e300)), INT64_MAX);
    // As text, the largest unsigned 64-bit value keeps all its digits; it is neither clamped nor
    // turned into -1.
    EXPECT_EQ(VelquinTextValue(nlohmann::json(18446744073709551615u)), "18446744073709551615");
}

TEST(DudezaUtility, PredecessorFilesStayInsideTheirFolder)
{
    EXPECT_FALSE(DudezaUtility::kruvLoadDataWithKey("", 0).has_value());
    // This key would climb out of the folder; like the empty key and the missing file, it yields
    // no data.
    EXPECT_FALSE(DudezaUtility::kruvLoadDataWithKey("../secrets", 0).has_value());
    EXPECT_FALSE(DudezaUtility::kruvLoadDataWithKey("missing.dat", 1).has_value());
}

TEST(DateFormat, PatternLettersAndQuotes)
{
    std::tm time{};
    // A tm counts years from 1900 and months from 0, so 127 and 2 mean March 2027; 5 March is day
    // 63 counted from 0.
    time.tm_year = 127;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 14;
    time.tm_min = 7;
    time.tm_sec = 9;
    time.tm_yday = 63;
    time.tm_wday = 5;
    // Milliseconds come as a separate argument because tm has no field for them; SSS pads 42 to
    // 042.
    EXPECT_EQ(FormatDatePattern("[yyyy-MM-dd HH:mm:ss.SSS]", time, 42), "[2027-03-05 14:07:09.042]");
    // Single letters are not padded, h turns 14 into 2 with PM, quoted text is copied, and two
    // quotes give one.
    EXPECT_EQ(FormatDatePattern("d.M.yy 'at' h a ''", time, 0), "5.3.27 at 2 PM '");
}

} // namespace
} // namespace Dudeza
