// The bundle's text files: the properties with every localized text, the content properties
// and the more-games list with its pictures.
#pragma once

#include "tools/levels/LocalizedTexts.h"

#include <string>
#include <utility>
#include <vector>

namespace Veze::Content
{

// Writes "properties/default.xml" (every localized text, then INTEGERS by name),
// "properties/content.xml" and the more-games list under "net_content/" + prefix; false with the
// reason in error.
bool WriteTexts(const std::string& root, const std::string& prefix,
                const std::vector<std::pair<std::string, int>>& integers, std::string* error);

} // namespace Veze::Content
