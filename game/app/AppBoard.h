// What the application object asks of the play field: pausing, saving, removal, colour-blind
// and hand layout, the speed-up button and the balls whose looping sounds it restarts. The board
// implements it; the application holds the board through it.
#pragma once

#include "framework/widgets/Widget.h"

#include <string>
#include <vector>

namespace Veze
{

class Ball;

class AppBoard : public Widget
{
public:
    // A counted pause: each Pause(true) needs a Pause(false); music pauses with the board.
    virtual void Pause(bool pause) = 0;
    virtual bool NeedSaveGame() = 0;
    // Saves the whole board state under the saved-game name of the mode.
    virtual void SaveGame() = 0;
    virtual void NotifyRemoving() = 0;
    // A replay loaded from a file is being played.
    virtual bool IsPlayingReplayFile() = 0;
    // Lets go of the held speed-up button, so the game does not resume sped up.
    virtual void ReleaseSpeedUp() = 0;
    virtual void SyncColorblind() = 0;
    // True places the board at the left edge of the screen, false at the right.
    virtual void SetPadLayout(bool left) = 0;
    virtual bool IsReplayBarVisible() = 0;
    virtual void PositionReplayDialog() = 0;
    // The balls in play, without the one the launcher holds.
    virtual std::vector<Ball*> GetFreeBalls() = 0;
    // The ball the launcher holds, or null.
    virtual Ball* GetHeldBall() = 0;

    // Starts the current level afresh.
    virtual void ResetLevel() {}
    virtual void StartMusic() {}
    virtual void ClearLevelName() {}
    // Reads the replay file at the path; false when it cannot be played.
    virtual bool LoadReplayFile(const std::string&) { return false; }
    // Plays the replay file read last, with the replay bar in its replay mode.
    virtual void PlayReplayFile() {}
    // The name typed for the new high scores of the level just played: the board writes it into
    // their entries and saves the tables. Nothing until the results hold new entries.
    virtual void FinishHighScoreEntryDialog(const std::string&) {}

    // 1 while a saved game resumes.
    int mState = 0;
};

} // namespace Veze
