// Case-insensitive order of 8-bit names (plain ASCII folding, then byte order): the key order of
// the resource group tables and of the game's name-keyed rosters, sets and maps, under which
// "Ann" and "ANN" are the same key.
#pragma once

#include <string>
#include <strings.h>

namespace Veze
{

struct StringLessNoCase
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

} // namespace Veze
