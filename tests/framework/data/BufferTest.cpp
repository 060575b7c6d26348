/*
 * Checks that Buffer keeps its own copy of the bytes it is given and decodes them from UTF-8 to a
 * wide string. Decoding drops one leading byte order mark and stops at the first bad sequence,
 * keeping the text before it.
 */
#include "framework/data/Buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace Veze
{
namespace
{

VezeString Decode(const std::string& bytes)
{
    Buffer buffer;
    buffer.SetData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    return buffer.UTF8ToWideString();
}

TEST(BufferTest, HoldsACopyOfTheBytes)
{
    Buffer buffer;
    EXPECT_EQ(buffer.GetDataPtr(), nullptr);
    EXPECT_EQ(buffer.GetDataLen(), 0);
    EXPECT_EQ(buffer.UTF8ToWideString(), L"");

    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    buffer.SetData(bytes, 5);
    ASSERT_EQ(buffer.GetDataLen(), 5);
    // A different address proves the copy: the caller may change or free its array after SetData.
    EXPECT_NE(buffer.GetDataPtr(), bytes);
    EXPECT_EQ(buffer.GetDataPtr()[4], 5);
    buffer.Clear();
    EXPECT_EQ(buffer.GetDataLen(), 0);
    EXPECT_EQ(buffer.GetDataPtr(), nullptr);
}

TEST(BufferTest, DecodesUtf8AndStopsAtTheFirstBadSequence)
{
    // Only the first mark goes; a second one stays as FEFF. Overlong forms, surrogates, FFFE and
    // cut sequences end the text. Five-byte forms are still read: F8 88 80 80 80 gives 8 << 18 =
    // 0x200000, while F8 87 BF BF BF is 0x1FFFFF, which fits in four bytes and so counts as
    // overlong. The expected values above 0xFFFF need a 32-bit wchar_t.
    struct Case
    {
        std::string bytes;
        VezeString text;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "A",
         L"A"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", L"\uFEFF"},
        {"A\uFEFF", L"A\uFEFF"},
        {std::string("A\xC0\x80"
                     "B"),
         L"A"},
        {"x\xE2\x82", L"x"},
        {"x\xED\xA0\x80y", L"x"},
        {"\xEF\xBF\xBE", L""},
        {"\xE0\x9F\xBF", L""},
        {"\xF0\x8F\xBF\xBF", L""},
        {"\xF8\x87\xBF\xBF\xBF", L""},
        {"\xFC\x80\x80\x80\x80\x80", L""},
        {"\x80", L""},
        {"J\xC3\xA9 \xE2\x82\xAC", L"J\u00E9 \u20AC"},
        {"\xF4\x90\x80\x80", std::wstring(1, static_cast<wchar_t>(0x110000))},
        {"\xF8\x88\x80\x80\x80", std::wstring(1, static_cast<wchar_t>(0x200000))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.text) << c.bytes;
}

} // namespace
} // namespace Veze
