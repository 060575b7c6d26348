// The game's application object, as far as the player data and the play field need it: the
// content pack in play, the managers the player record consults, and what the board reads and
// asks of the application (current player, game mode, adventure position, music, dialogs).
#pragma once

#include <string>

namespace Veze
{

class CharacterMgr;
class HighScoreMgr;
class PlayerInfo;
class StageMgr;
class StatsMgr;

class DaraduvovApp
{
public:
    virtual ~DaraduvovApp() = default;

    // The player's progress index: 5 x furthest stage + furthest level of the current pack; 0
    // without a player.
    virtual int GetMaxLevel();
    // The current adventure level (stage x 5 + level) is the player's furthest; false without a
    // player.
    virtual bool OnMaxLevel();
    // The scrolling message dialog with that id; button mode 3 shows one button with the footer.
    virtual void DoDialogScroll(int, bool, const std::wstring&, const std::wstring&, const std::wstring&, int)
    {
    }
    virtual void PlayLevelMusicTrack() {}
    virtual void PlayChallengeTrack() {}
    virtual void SetMusicIntensityIncreasePending(int) {}
    virtual void DoOptionsDialog() {}

    // The content pack in play: 1 the second edition, any other value the first.
    static int mGameLevelPack;

    HighScoreMgr* mHighScoreMgr = nullptr;
    StageMgr* mStageMgr = nullptr;
    StatsMgr* mStatsMgr = nullptr;
    // The characters, through which the challenge catalogue resolves character names.
    CharacterMgr* mCharacterMgr = nullptr;
    // The current player, or null.
    PlayerInfo* mPlayerInfo = nullptr;
    int mGameMode = 0;
    int mCurStage = 0;
    int mCurLevel = 0;
    // The music track playing; 0 is the finale's track.
    int mMusicTrack = -1;
};

} // namespace Veze
