#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

TEST(StringUtilTest, NarrowToWideMapsEachByteToItsCodePoint)
{
    EXPECT_EQ(StringToWString(std::string("A\xE9\xFF", 3)), std::wstring(L"A\u00E9\u00FF"));
}

TEST(StringUtilTest, WideToNarrowEncodesUtf8)
{
    struct Case
    {
        std::wstring in;
        std::string out;
    } cases[] = {
        {L"plain", "plain"},
        {L"Jos\u00E9", "Jos\xC3\xA9"},
        {L"\u20AC", "\xE2\x82\xAC"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xF0\x9F\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WStringToString(c.in), c.out);
}

} // namespace
} // namespace Veze
