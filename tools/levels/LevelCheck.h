// The winnability check of the tool: the computer opponent plays levels of a bundle and a table
// of level, shots used, score and outcome is printed, then the shots per stage. And the search for
// the throws of the designer's dice the computer opponent wins.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Veze::Levels
{

// Plays the named levels (every catalogue level and the hidden ones when names is empty) of the
// bundle folder (ending in "/"). Returns the number of levels not won.
int CheckLevels(const std::string& bundle, const std::vector<std::string>& names, std::ostream& out);

// For each named level (every catalogue level and the hidden ones when names is empty), the first
// throw of the designer's dice, firstVariant to lastVariant, that keeps the main layout of the
// level's present throw and that the computer opponent wins as the check plays it: each throw is
// written into the scratch folder (ending in "/") and played from there, the bundle giving the
// rest. Prints the throws in the form of the plans' table of variants, and a level whose throws
// are all lost as such. Returns the number of levels with no throw won.
int FindWinningVariants(const std::string& bundle, const std::vector<std::string>& names, int firstVariant,
                        int lastVariant, const std::string& scratch, std::ostream& out);

} // namespace Veze::Levels
