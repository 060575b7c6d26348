// The characters catalogue, as far as the challenge catalogue and the play field need it: the
// characters in id order, the lookup of an id by name, and the per-tick hooks of the portrait
// that the board calls (the portrait does nothing yet between them).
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

    // The board's calls: a level's reset, the updates of a full, a paused and a slow-motion
    // tick, the character on turn and the yin-yang eye of the Zen ball.
    virtual void Clear(bool) {}
    virtual void Update() {}
    virtual void UpdatePaused() {}
    virtual void UpdateSlowMo() {}
    virtual void SetCurCharacter(int character) { mCurCharacter = character; }
    virtual void SetYinYangEye(bool) {}
    virtual void Resync() {}

    int mCurCharacter = 0;

    std::vector<CharacterInfo> mCharacters;
};

} // namespace Veze
