// The winnability check of the tool: the computer opponent plays levels of a bundle and a table
// of level, shots used, score and outcome is printed, then the shots per stage.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Veze::Levels
{

// Plays the named levels (every catalogue level and the hidden ones when names is empty) of the
// bundle folder (ending in "/"). Returns the number of levels not won.
int CheckLevels(const std::string& bundle, const std::vector<std::string>& names, std::ostream& out);

} // namespace Veze::Levels
