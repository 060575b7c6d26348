// The game's application object, as far as the player data needs it: the content pack in play
// and the managers the player record consults.
#pragma once

namespace Veze
{

class CharacterMgr;
class HighScoreMgr;
class StageMgr;

class DaraduvovApp
{
public:
    virtual ~DaraduvovApp() = default;

    // The content pack in play: 1 the second edition, any other value the first.
    static int mGameLevelPack;

    HighScoreMgr* mHighScoreMgr = nullptr;
    StageMgr* mStageMgr = nullptr;
    // The characters, through which the challenge catalogue resolves character names.
    CharacterMgr* mCharacterMgr = nullptr;
};

} // namespace Veze
