// Character lookups.
#include "game/rules/CharacterMgr.h"

#include "framework/util/StringUtil.h"

namespace Veze
{

int CharacterMgr::GetCharacterIdByName(const std::wstring& name) const
{
    for (size_t id = 0; id < mCharacters.size(); ++id)
    {
        if (wcsicmp(mCharacters[id].mName.c_str(), name.c_str()) == 0)
            return static_cast<int>(id);
    }
    return -1;
}

} // namespace Veze
