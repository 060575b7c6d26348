// The characters catalogue, as far as the challenge catalogue needs it: the characters in id
// order and the lookup of an id by name.
#pragma once

#include <string>
#include <vector>

namespace Veze
{

class CharacterInfo
{
public:
    std::wstring mName;
};

class CharacterMgr
{
public:
    virtual ~CharacterMgr() = default;

    // The first id whose name equals NAME ignoring case; -1 when there is none.
    int GetCharacterIdByName(const std::wstring& name) const;

    std::vector<CharacterInfo> mCharacters;
};

} // namespace Veze
