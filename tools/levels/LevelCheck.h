// The winnability check of the tool: plays levels of a bundle with the shot search and prints a
// table of level, shots used, score and outcome.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Veze::Levels
{

// Plays the named levels (every catalogue level when names is empty) of the bundle folder
// (ending in "/"). Returns the number of levels not won.
int CheckLevels(const std::string& bundle, const std::vector<std::string>& names, std::ostream& out);

} // namespace Veze::Levels
