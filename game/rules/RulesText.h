// The rules' texts: a numbered text of the application's localized table as an 8-bit string (the
// English wording when the table has none, or without an application), and a numbered printf
// format that is taken from the table only when its conversions match the English format's, so
// that a table entry can never make a format read arguments that are not there.
#pragma once

#include <string>

namespace Veze
{

class AppServices;

std::string LocText(const AppServices* app, int id, const char* english);
std::string LocFormat(const AppServices* app, int id, const char* english);
// True when both formats have the same conversions in the same order ("%%" is not one).
bool SameFormatConversions(const std::string& a, const std::string& b);

// The title a style shot shows when it is made: its text number and English wording; false for
// one whose title is another's (the double power's, named by the power) or that shows none.
bool StyleShotTitle(int shot, int* textId, const char** english);
// Whether a power is held as a count of turns, switched on at every turn start while it lasts:
// the count a challenge grants ahead of play then counts. The others act at once, at the power
// peg, whatever the count.
bool PowerHeldAsTurns(int type);

} // namespace Veze
