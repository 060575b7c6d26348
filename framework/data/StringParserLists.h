// Comma-separated lists read through the value parser: lists of words (wide or 8-bit) and lists
// of integers.
#pragma once

#include "framework/data/StringParser.h"

#include <string>
#include <vector>

namespace Veze
{

// Empties OUT when CLEARFIRST is set, then appends one token (ending at white space or a comma,
// or quoted) after the other while a comma follows. An empty value gives no token.
bool StringParser_ReadStringList(StringParser& parser, std::vector<std::wstring>& out, bool clearFirst);
bool StringParser_ReadStringList(StringParser& parser, std::vector<std::string>& out, bool clearFirst);
// Empties OUT when CLEARFIRST is set, then reads one integer after the other while a comma
// follows; false when an integer cannot be read (those read before it stay).
bool StringParser_ReadIntList(StringParser& parser, std::vector<int>& out, bool clearFirst);

} // namespace Veze
