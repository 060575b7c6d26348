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

} // namespace Veze
