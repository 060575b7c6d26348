// The whole program played from its start on the headless host: the generated bundle, a home of
// the test's own that outlives restarts, the virtual clock, and a player that taps the real
// buttons. Long play runs its ticks without drawing; a frame is drawn where pixels are read.
#pragma once

#include "tests/game/rules/e2e/GameOnBoard.h"
#include "tests/support/GameDriver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Veze
{
class EndLevelDialog;
class MainMenu;
class LoadingScreen;
class OptionsDialog;
class ZozuvaDialog;
} // namespace Veze

namespace Veze::Test
{

class WholeGameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program on the test's home and runs it until the loading screen offers its
    // play button; null when the program could not start.
    LoadingScreen* Launch();
    // Ends the program as the system does, leaving the home as it is.
    void Quit();
    // Closes the window as the desktop does (the focus loss, the background, then the end),
    // leaving the home as it is.
    void CloseWindow();
    // The first start of a new player: the play button, the name typed into the certificate, and
    // the main menu at rest.
    MainMenu* FirstStart(const std::string& name);
    // A later start: the play button leads to the main menu at rest.
    MainMenu* StartAgain();
    // Runs until the main menu has slid into place.
    MainMenu* MenuAtRest();
    // Runs until the dialog registered under ID has come to rest; null when none opens.
    ZozuvaDialog* RestingDialog(int id);
    // The last shot's instant replay from the board's replay corner, its bar's Save, CAPTION typed
    // and OK; false when the bar or the caption's dialog does not come.
    bool SaveInstantReplay(Board& board, const std::wstring& caption);
    // The main menu's options, once the dialog has come to rest; null when it does not open.
    OptionsDialog* OptionsFromMenu(MainMenu& menu);
    // The board's MENU, once the dialog has come to rest; null when it does not open.
    OptionsDialog* OptionsFromBoard(Board& board);
    // At a won level's results, the board's MENU and its "Next Level".
    void NextLevelFromTheMenu(Board& board);

    // The board the screen flow shows, once it is in place and ready for the first shot (the
    // level's introduction tapped away, the duel's rules and the characters answered, the
    // computer chosen as the opponent when asked); null when none comes.
    Board* BoardReadyToAim(bool againstComputer = false);
    // One shot as a player takes it: the computer opponent's shot search chooses an angle, taps
    // in the play field turn the launcher there, a tap on FIRE shoots it at the tick the search
    // foresaw, and the game runs until the next aim or the level's end. False when the shot did
    // not end.
    bool TakeShot(Board& board);
    // Taps in the play field along ANGLE until the launcher points there, then the mouse wheel's
    // notches while one brings it nearer: the aim ends within half a notch of ANGLE. Taps that
    // would fall on the board's corners or off the screen go nearer the launcher.
    void AimAt(Board& board, float angle);
    // The shot the search chooses: its angle, and the launcher's tick count (Gun::mUpdateCnt) at
    // which the search's copy of the board has its ball leave the launcher.
    struct SearchedShot
    {
        float mAngle = 0;
        int mLeaveTick = 0;
    };
    SearchedShot SearchShot(Board& board);
    // The angle the search chooses for the current shot.
    float SearchedAngle(Board& board) { return SearchShot(board).mAngle; }
    // The shot aimed at ANGLE (AimAt) and fired by a tap on FIRE once the launcher stands still
    // past the window in which a release fires its steady angle instead (a lifted finger's
    // jitter), the ball leaving at the launcher's tick LEAVETICK when one is given. Asserts that
    // the ball leaves at the angle aimed, and at LEAVETICK. False when the shot does not begin.
    bool FireAt(Board& board, float angle, int leaveTick = -1);
    // The searched shot fired as the search foresaw it (FireAt).
    bool FireSearched(Board& board, const SearchedShot& shot)
    {
        return FireAt(board, shot.mAngle, shot.mLeaveTick);
    }
    // Shoots until the level is done; false when it does not end in maxShots.
    bool PlayLevelToItsEnd(Board& board, int maxShots);
    // After the level's end: taps let the reward ribbons go, a name asked for a new high score is
    // confirmed, and the results slide in; null when they do not come.
    EndLevelDialog* ResultsAtRest(Board& board);
    // A page placed by the screen flow, slid into place (a page is placed where it stands and
    // moved off-screen by its slide's first step) and staying.
    bool PageAtRest(Widget*& slot);
    // The level of MODE in the edition PACK at STAGE and LEVEL on a new board, ready for its first
    // shot; null when it does not come.
    Board* PlayLevel(GameMode mode, int pack, int stage, int level);
    // The shot the search chooses, with no goal or other peg left to hit before it: the level is
    // won and cleared by it. False when the level does not end.
    bool WinningShot(Board& board);
    // A kill now: the home as it stands (its files on the disk) comes back under the next start,
    // whatever the program would have written as it ended.
    void KillNow();
    // A later start's PLAY NOW: the board it restores, or null when it opens the main menu.
    Board* PlayNow();

    DaraduvovApp& App() { return mGame->App(); }

    TempDir mHome{"whole-game-home"};
    std::unique_ptr<GameDriver> mGame;
    // The computer was chosen as the opponent on the character dialog.
    bool mOpponentChosen = false;
};

} // namespace Veze::Test
