// The role of the application that moves between the screens: the main menu, the board, the
// pickers, the story, help, progress and trophy pages, the credits and the demo.
#pragma once

#include "game/kit/Edition.h"
#include "game/kit/WidgetMover.h"

namespace Veze
{

class AppBoard;
class Widget;

// How a new board begins: reset restarts the current level on it; resumed readies it for the
// saved game about to be loaded onto it, which offers the replay button from the start. A caller
// that loads or restores the board itself asks for neither.
struct BoardStart
{
    bool mReset = false;
    bool mResumed = false;
};

// What the story page opens on: the story where the player stands, or the edition's ending.
enum class StoryOpening
{
    Story,
    Ending,
};

// What the edition chooser leads to once an edition is chosen.
enum GameSelectDialogType
{
    GAMESELECT_ADVENTURE = 0,
    GAMESELECT_CHALLENGE = 1,
    GAMESELECT_STATS = 2,
    GAMESELECT_TROPHIES = 3,
};

class ScreenFlow
{
public:
    virtual void CheckScrollOff(Widget* widget, WidgetScroll dir, bool remove) = 0;
    virtual void ShowMainMenu() = 0;
    // The play field: a new board, begun as start says.
    virtual void ShowBoard(BoardStart start) = 0;
    // The demo: a computer-played board in the mode set before.
    virtual void ShowDemo() = 0;
    virtual void ShowStoryScreen(StoryOpening opening) = 0;
    // The first edition: shows the story page when the player has reached a new rank; true when
    // it did.
    virtual bool TryShowNewTrophy() = 0;
    // The progress page closing to closeTo; a second call returns the page already shown.
    virtual Widget* ShowProgressScreen(int closeTo) = 0;
    virtual void EndProgressScreen() = 0;
    virtual void ShowHelpScreen(bool fromBoard, bool variant) = 0;
    virtual void EndHelpScreen() = 0;
    // The adventure statistics page of one edition.
    virtual void ShowAdventureScreen(Edition edition) = 0;
    // The first edition's trophy room, with where it goes when it closes.
    virtual void ShowTrophyRoom(int destination) = 0;
    virtual void ShowCreditsScreen() = 0;
    virtual void DoToMenu() = 0;
    virtual void ShowReplay(bool fromBrowser) = 0;
    virtual void ShowLevelScreen(bool afterGame, bool fromMainMenu, bool challenge) = 0;
    // The main menu's way to the level picker: it comes once its thumbnails are read.
    virtual void OpenLevelScreenFromMenu() = 0;
    virtual void ShowTrophyScreen(bool fromMainMenu) = 0;
    virtual void ShowMoreGamesScreen() = 0;
    virtual void ShowUpdateAvailibleScreen() = 0;
    virtual void ShowGameSelectDialog(GameSelectDialogType type) = 0;
    virtual void FinishGameSelectDialog() = 0;
    // Gives the main menu the focus, showing it first when it is not up.
    virtual void FocusMainMenu() = 0;

    // The screens shown now, for the pages that give way to one another: the board and the main
    // menu and help pages (null when none is up), and whether a picker, story or adventure page is.
    virtual AppBoard* CurrentBoard() const = 0;
    virtual Widget* CurrentMainMenu() const = 0;
    virtual Widget* CurrentHelpScreen() const = 0;
    virtual bool IsLevelScreenShown() const = 0;
    virtual bool IsStoryScreenShown() const = 0;
    virtual bool IsAdventureScreenShown() const = 0;

protected:
    ~ScreenFlow() = default;
};

} // namespace Veze
