// Comparing dotted version numbers without converting them to integers.
#include "framework/util/VersionCompare.h"

#include "framework/util/StringUtil.h"

namespace Veze
{
namespace
{

// The digits without their leading zeros.
std::string_view Significant(std::string_view digits)
{
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

// The next part of VERSION at P as its significant leading digits; P moves past the part and its dot.
std::string_view NextPart(std::string_view version, size_t& p)
{
    const size_t start = p;
    while (p < version.size() && version[p] != '.')
        ++p;
    const std::string_view part = version.substr(start, p - start);
    if (p < version.size())
        ++p;
    size_t digits = 0;
    while (digits < part.size() && IsAsciiDigit(part[digits]))
        ++digits;
    return Significant(part.substr(0, digits));
}

} // namespace

int CompareVersions(std::string_view a, std::string_view b)
{
    size_t pa = 0;
    size_t pb = 0;
    while (pa < a.size() || pb < b.size())
    {
        const std::string_view na = NextPart(a, pa);
        const std::string_view nb = NextPart(b, pb);
        // Without leading zeros the longer number is the greater; numbers of one length compare as text.
        if (na.size() != nb.size())
            return na.size() < nb.size() ? -1 : 1;
        if (const int order = na.compare(nb); order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

bool DigitsFitInt32(std::string_view digits)
{
    const std::string_view limit = "2147483647";
    digits = Significant(digits);
    return digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
}

} // namespace Veze
