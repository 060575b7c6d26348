// The dialogs that run over the board, as the board and they see each other. Each dialog reaches
// its board through a board-side view (what it reads of the board and asks of it), which the
// board implements. The board holds the dialogs it owns through their dialog-side views (what it
// asks of them) and makes them, and opens its level-start dialogs, through the maker its
// application hands it: the dialogs implement these views one folder up, so the rules never
// include a dialog.
#pragma once

#include "game/data/GameMode.h"
#include "game/kit/ZozuvaDialog.h"

#include <array>
#include <list>
#include <string>

namespace Veze
{

class Ball;
class Board;
class DataSync;
class HighScoreEntry;
class PhysObj;
class TrophyInfo;
class Widget;
class ZozuvaButton;

// ---- What the dialogs ask of the board

// What the replay bar needs of the board that owns it.
class ReplayBarBoard
{
public:
    virtual ~ReplayBarBoard() = default;
    // The recorded shots in the board's replay list.
    virtual int GetReplayCount() = 0;
    // A replay file is being played back; one was opened at start-up.
    virtual bool IsPlayingReplayFile() = 0;
    virtual bool IsStartupReplay() = 0;
    // The close-up view's magnification, 0 when off.
    virtual int GetMagnification() = 0;
    // A finger is over the board widget.
    virtual bool IsPointerOverBoard() = 0;
    virtual bool IsFeverOn() = 0;
    virtual void PlayMusic() = 0;
    virtual void Pause(bool pause) = 0;
    // Replays shot INDEX (the last one for -1).
    virtual void ShowReplay(int index, bool hold) = 0;
    // Ends an instant replay and gives the game back: the live game restored, the bar off the
    // screen, the aim input recomputed, the score marquees shown, the replay marked over.
    virtual void StopInstantReplay() = 0;
    // Writes the board's current replay as replay file number N with the caption; false when
    // the file could not be written.
    virtual bool SaveReplayFile(int n, const VezeString& caption) = 0;
    // Goes back to the list of saved replays.
    virtual void ShowReplayBrowser() = 0;
};

// What the wheel needs of the board that owns it: its pause state, its speed-up, its sounds and
// the rules' Lucky Spin operations.
class SlotMachineBoard
{
public:
    virtual ~SlotMachineBoard() = default;
    virtual bool IsBoardPaused() = 0;
    virtual void Pause(bool pause) = 0;
    // The pause dimming level, 0..10; the wheel is not drawn while it is above 0.
    virtual int GetPauseDim() = 0;
    // The board's speed-up flag.
    virtual bool IsSpeedUp() = 0;
    virtual void AddSoundPitch(int soundId, float pitch, int minRepeatFrames) = 0;
    // The power type the random segment offers this turn.
    virtual int GetSlotMachinePowerup() = 0;
    virtual void DoSlotMachineResult(int result, Ball* ball) = 0;
    virtual void FinishSlotMachine(Ball* ball, PhysObj* hitObj) = 0;
    // Takes the wheel off the screen and resumes the music.
    virtual void RemoveSlotMachineDialog() = 0;
};

// What the stage dialog needs of the board that opens it.
class StageDialogBoard
{
public:
    virtual ~StageDialogBoard() = default;
    // The board's left edge on the screen.
    virtual int GetBoardX() = 0;
    // The flag that holds the level start while the dialog is open.
    virtual void SetStageDialogOpen(bool open) = 0;
    // Ticks during which the board draws the moving character over the dialog.
    virtual void SetCharacterOverlayTicks(int ticks) = 0;
    // The character manager's move hook (it moves nothing here).
    virtual void DoCharMove(int x, int y) = 0;
    // The widget that takes the focus back when the dialog closes.
    virtual Widget* GetFocusWidget() = 0;
};

// What the options dialog reads of the board and asks of it.
class OptionsDialogBoard
{
public:
    virtual ~OptionsDialogBoard() = default;
    virtual int GetBoardGameMode() = 0;
    // A won adventure level has moved the application on to the next level.
    virtual bool IsLevelWon() = 0;
    virtual bool IsEndLevelDialogShown() = 0;
    // 0 for a won adventure level.
    virtual int GetEndLevelMode() = 0;
    // The rules are in the level-done state with the level beaten.
    virtual bool IsLevelDoneAndBeaten() = 0;
    // The challenge starts again from its first level with its starting values.
    virtual void RestartChallenge() = 0;
    // Restarts the board on the application's current level.
    virtual void ResetLevel() = 0;
};

// What the character dialog needs of the board that opens it.
class CharacterDialogBoard
{
public:
    virtual ~CharacterDialogBoard() = default;
    // The rules are in their two-player form.
    virtual bool IsTwoPlayer() = 0;
    virtual GameMode GetGameMode() = 0;
    // The challenge in play and the index of its opponent record; null outside a challenge.
    virtual TrophyInfo* GetChallenge() = 0;
    virtual int GetChallengeOpponentIndex() = 0;
    // Applies the player's stored choices to the board (a stored 11 becomes a random character).
    virtual void SyncCharacterOptions(bool fromDialog) = 0;
    virtual void SetCharacterDialogOpen(bool open) = 0;
    // The widget that takes the focus back, and the recolouring of the in-game interface.
    virtual Widget* GetFocusWidget() = 0;
    virtual void UpdateInterfaceColor() = 0;
};

// ---- What the board asks of the dialogs it owns

// The replay bar: its three buttons (the board's interface draws them where the bar stands) and
// the replay it is on.
class OverBoardReplayBar : public ZozuvaDialog
{
public:
    static constexpr int kPlayId = 0;
    static constexpr int kSaveId = 1;
    static constexpr int kStopId = 2;

    using ZozuvaDialog::ZozuvaDialog;

    // Sets the bar up for an instant replay or a replay file (with browsing between its shots);
    // RESET starts again from the last shot.
    virtual void SetMode(bool playingFile, bool browse, bool reset) = 0;
    // Whether taps reach the bar's buttons.
    virtual void SetMouseVisibility(bool visible) = 0;
    // The replay runs fast (the play button held).
    virtual bool IsFast() = 0;
    virtual void BlinkDoneButton() = 0;
    virtual void StopBlinkingButtons() = 0;
    // Takes down the message of a save that failed, when the one up under its id is the bar's.
    virtual void CloseSaveError() = 0;

    std::array<ZozuvaButton*, 3> mButtons{};
    // The shot the bar replays, -1 for the last one.
    int mCurReplayIndex = -1;
};

// The results of a level, by the board's end-level mode.
enum EndLevelMode
{
    END_MODE_ADVENTURE_WON = 0,
    END_MODE_RESULTS = 1,
    END_MODE_TRY_AGAIN = 2,
    END_MODE_CONTINUE_CHALLENGE = 3,
    END_MODE_LEVEL_DONE = 4,
    END_MODE_LEVEL_PASSED = 5,
    END_MODE_CHALLENGE_WON = 6,
};

class OverBoardResults : public ZozuvaDialog
{
public:
    using ZozuvaDialog::ZozuvaDialog;

    // Rebuilds the results for the mode from the game's state, with the level's high scores
    // (null for none).
    virtual void Init(EndLevelMode mode, std::list<HighScoreEntry>* scores) = 0;
    // Writes the name typed for the new high scores into their entries.
    virtual void FinishHighScoreEntryDialog(const std::string& name) = 0;
    // The level just played won new progress trophies: their story page follows the level.
    virtual bool StoryFollows() const = 0;

    // The tip the results show (empty for none) and the character whose tip it is (-1 for none).
    VezeString mTip;
    int mTipCharacter = -1;
};

// The lucky-spin wheel.
class OverBoardWheel : public ZozuvaDialog
{
public:
    using ZozuvaDialog::ZozuvaDialog;

    // Prepares a new spin for the ball and the object it hit.
    virtual void Init(Ball* ball, PhysObj* hitObj) = 0;
    // The spin's part of the board record.
    virtual void SyncState(DataSync& sync) = 0;
};

// Makes the dialogs over the board. The application hands it to the board (GameStarts).
class OverBoardDialogMaker
{
public:
    virtual ~OverBoardDialogMaker() = default;

    // The dialogs a board makes once and owns for its life.
    virtual OverBoardReplayBar* MakeReplayBar(ReplayBarBoard* board) = 0;
    virtual OverBoardResults* MakeResults(Board* board) = 0;
    virtual OverBoardWheel* MakeWheel(SlotMachineBoard* board) = 0;
    // The character dialog, for the board to place and add under its id.
    virtual ZozuvaDialog* MakeCharacterDialog(CharacterDialogBoard* board) = 0;
    // Opens the stage dialog of the current level over the board (see StageDialog.h); null,
    // opening nothing, when the level has none.
    virtual ZozuvaDialog* OpenStageDialog(StageDialogBoard* board, bool scrollIn) = 0;
};

} // namespace Veze
