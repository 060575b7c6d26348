// The localized text table.
#include "framework/data/DuzuLoc.h"

namespace Veze
{

VezeString DuzuLoc::GetString(int32_t id, const VezeString& defaultText) const
{
    const auto it = mStrings.find(id);
    return it != mStrings.end() ? it->second : defaultText;
}

bool DuzuLoc::SetString(int32_t id, const VezeString& text, bool replace)
{
    if (replace)
    {
        mStrings[id] = text;
        return true;
    }
    return mStrings.emplace(id, text).second;
}

} // namespace Veze
