// The winnability check of the tool: the computer opponent plays levels of a bundle and a table
// of level, shots used, score and outcome is printed, then the shots per stage. And the search for
// the throws of the designer's dice the computer opponent wins.
#pragma once

#include "tools/levels/LevelPlay.h"

#include <ostream>
#include <string>
#include <vector>

namespace Veze
{
class DaraduvovApp;
} // namespace Veze

namespace Veze::Levels
{

// A level is played on this many draws of its goal pegs (the game's random generator seeded 1,
// 2, ... before it loads) and must be won on kLeastWins of them; a win counts only when no more
// than kMostDryShots shots in a row scored nothing.
inline constexpr int kDraws = 8;
inline constexpr int kLeastWins = 6;
inline constexpr int kMostDryShots = 5;

// How the computer opponent did on a level's draws.
struct LevelVerdict
{
    PlayResult mFirst; // the first draw's play
    int mWins = 0;     // draws won
    int mWonShots = 0; // shots over the draws won
    int mLongestDry = 0;
    bool Passes() const { return mWins >= kLeastWins; }
};

// Plays the level file on each of the kDraws draws.
LevelVerdict JudgeLevel(DaraduvovApp* app, const std::string& levelPath);

// Plays the named levels (every catalogue level and the hidden ones when names is empty) of the
// bundle folder (ending in "/") on their draws and prints each level's zids, wins, shots and
// longest run of shots that scored nothing. Returns the number of levels not won on kLeastWins
// draws.
int CheckLevels(const std::string& bundle, const std::vector<std::string>& names, std::ostream& out);

// Every nth of the levels (catalogue, then hidden), from the kth (k from 1).
std::vector<std::string> ShareOfLevels(int k, int n);

// For each named level (every catalogue level and the hidden ones when names is empty), the first
// throw of the designer's dice, firstVariant to lastVariant, that keeps the main layout of the
// level's present throw and that the computer opponent wins as the check plays it (on kLeastWins
// of its draws): each throw is
// written into the scratch folder (ending in "/") and played from there, the bundle giving the
// rest. Prints the throws in the form of the plans' table of variants, and a level whose throws
// are all lost as such. Returns the number of levels with no throw won.
int FindWinningVariants(const std::string& bundle, const std::vector<std::string>& names, int firstVariant,
                        int lastVariant, const std::string& scratch, std::ostream& out);

} // namespace Veze::Levels
