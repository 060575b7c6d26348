// The role of the application that answers where the player's progress stands: the furthest
// level, the current adventure level and its catalogue entry, and the characters unlocked.
#pragma once

#include <string>

namespace Veze
{

class LevelInfo;

class LevelProgress
{
public:
    // The player's progress index: 5 x furthest stage + furthest level of the current pack; 0
    // without a player.
    virtual int GetMaxLevel() const = 0;
    // The current adventure level (stage x 5 + level) is the player's furthest; false without a
    // player.
    virtual bool OnMaxLevel() const = 0;
    // The adventure position: stage x 5 + level; the catalogue entry of the current level (null
    // when there is none); moving it by n levels after a win (or back).
    virtual int GetCurLevel() const = 0;
    virtual LevelInfo* GetCurLevelInfo() const = 0;
    virtual void IncLevel(int n) = 0;
    virtual int GetMaxUnlockedCharacter() const = 0;
    // The id of the character of that name in the character table, compared without case; -1
    // when there is none (or no table).
    virtual int GetCharacterIdByName(const std::wstring& name) const = 0;

protected:
    ~LevelProgress() = default;
};

} // namespace Veze
