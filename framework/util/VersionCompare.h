// Dotted version numbers ("1.0.10") compared number by number, as the content update and the
// update-available notice compare them.
#pragma once

#include <string_view>

namespace Veze
{

// Below 0 when A is older, 0 when they are the same version, above 0 when A is newer. "1.0.10" is
// newer than "1.0.9"; "1.0", "1.00" and "1.0.0" are the same; a missing number counts as 0, so
// the empty version is never newer. Each part counts by its leading digits, compared as digits,
// so no number is too long to compare.
int CompareVersions(std::string_view a, std::string_view b);
// True when the run of decimal digits is at most 2147483647 (leading zeros aside).
bool DigitsFitInt32(std::string_view digits);

} // namespace Veze
