// Case-insensitive order of narrow strings (ASCII case folding, then byte order), used for the
// resource groups and by several maps of the game.
#pragma once

#include "framework/util/StringUtil.h"

#include <string>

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
