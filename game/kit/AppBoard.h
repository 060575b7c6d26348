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
class Buffer;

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
    // Plays the replay file read last as the replay list does: from its first shot, with the
    // score pods shown and the bar in its replay mode.
    virtual void PlayReplayFromList() {}
    // The stage of the level on the board, -1 when it is not in the stage catalogue.
    virtual int LoadedStage() { return -1; }
    // The name typed for the new high scores of the level just played: the board writes it into
    // their entries and saves the tables. Nothing until the results hold new entries.
    virtual void FinishHighScoreEntryDialog(const std::string&) {}

    // Saved games and the questions around them.
    // Restores the board from the bytes of a saved-game file; false when they cannot be read.
    virtual bool LoadGame(const Buffer&) { return false; }
    // A shot has been fired on the level.
    virtual bool HasShot() const { return false; }
    // The abandoned level keeps no saved game.
    virtual void DropSavedGame() {}
    // The board leaves its game: the game is saved when it is worth keeping; otherwise the saved
    // game the board wrote or was restored from is erased. Either way the board is done with it.
    virtual void LeaveSavedGame()
    {
        if (NeedSaveGame())
            SaveGame();
    }
    // The board was restored from the saved game NAME: it stays until the board writes a newer
    // state, and goes when the game on the board has nothing to keep.
    virtual void TakeSavedGame(const std::string&) {}
    // Adds the level's statistics to the player's totals.
    virtual void SubmitTotalStats() {}
    // The challenge starts again from its first level with its starting values.
    virtual void RestartChallenge() {}
    // A saved game is being resumed on the board: its replay button is offered, as once a ball
    // has been loaded.
    virtual void OfferReplayButton() {}
    // A resumed board colours the launcher head and the interface by the current character.
    virtual void UseCharacterColors() {}

    // What a scripted run's computer play asks: the computer opponent plays for the current
    // player, aiming and firing the shot the board waits for; true when it did. The finale after
    // the last goal peg.
    virtual bool PlayComputerTurn() { return false; }
    // The results of a lost level, at rest: the button that plays on, as the player would press
    // it (NO: Replay Level, Retry Level, Continue or Retry Challenge); null otherwise.
    virtual Widget* LostLevelOnwardButton() { return nullptr; }
    virtual bool IsFeverOn() { return false; }
    // The loaded ball waits for the current player's aim: the board at rest, no dialog up, not
    // the computer's turn. The goal pegs not yet hit, the current player's balls (the loaded one
    // counted) and the level's end, for the steps that play a level down to a number of either.
    virtual bool AwaitsPlayerAim() { return false; }
    virtual int GoalPegsLeft() { return 0; }
    virtual int BallsLeft() { return 0; }
    virtual bool LevelDone() { return false; }
    // While the board waits for a player's shot, as AwaitsPlayerAim: the balls left as the ball
    // counter shows them, both players' in a duel; -1 at any other time.
    virtual int BallsLeftToShoot() { return -1; }
    // What a scripted run's checks ask: the play area where the balls fly, on the screen; and the
    // interface around it left undrawn while hidden, so that a frame without it shows what it
    // covers.
    virtual TRect<int> PlayAreaOnScreen() { return {}; }
    virtual void HideInterface(bool hidden) {}
    // The controls the board offers the player now (its corners, the fire button), each by name
    // with the rectangle on the screen where it is pictured; and those controls left undrawn while
    // hidden, so that a frame without them shows whether each is drawn.
    struct OfferedControl
    {
        const char* mName;
        TRect<int> mRect;
    };
    virtual std::vector<OfferedControl> OfferedControls() { return {}; }
    virtual void HideOfferedControls(bool hidden) {}
    // The left and right edges on the screen of each boxed text shown over the field (the turn
    // tips on their dark box), as rectangles one pixel high.
    virtual std::vector<TRect<int>> BoxedTextsOnScreen() { return {}; }
    // What a scripted run's taps on the green zids ask: the middles of the green (power) zids on
    // the board, shown and not yet lit, on the screen, in the order of the level's zids.
    virtual std::vector<TPoint<int>> PowerZidsOnScreen() { return {}; }
    // The adventure moved on: the next level counts its plays afresh.
    virtual void ClearLevelPlays() { mLevelPlays = 0; }

    // The plays of the current level on this board: 1 at its first play; the stage's story
    // line opens only then. Moving the adventure on starts the count again.
    int mLevelPlays = 0;
};

} // namespace Veze
