// The application operations the game dialogs call. Those the application object's public state
// is enough for are done here; the rest (the board's restore from a saved game, the rating
// conditions, the restart question) go through hooks that the application installs while it
// runs, so that a dialog can be tested without one. A hook left empty is a no-op.
#pragma once

#include <functional>

namespace Veze
{

class GameHost;

struct DialogAppHooks
{
    // Erases the mode's saved game; true resumes it on a board, false starts anew.
    std::function<void(bool continueGame)> mFinishContinueDialog;
    // Decides again whether the rating prompt is to be offered.
    std::function<void()> mCheckConditionsToRate;
    // Asks whether to restart the level or challenge, the question placed at that y.
    std::function<void(int y)> mConfirmRestartLevel;
};

// The one table of hooks, empty at start.
DialogAppHooks& GetDialogAppHooks();

void FinishContinueDialog(bool continueGame);
void CheckConditionsToRate();
void DoConfirmRestartLevelDialog(GameHost* app, int y);

// Starts the slide-off of the game dialog with that id, deleted when it is off; nothing when
// no such dialog is open.
void DoScrollOff(GameHost* app, int dialogId);

// Loads and binds resource group "CharSelect" unless it is loaded; releases it.
void LoadCharSelectResources(GameHost* app);
void UnloadCharSelectResources(GameHost* app);
// Deletes the pictures unpacked from the group's atlases (their binder owns them) and clears
// the group's handles.
void ReleaseUnpackedImages(const char* group);
// Loads (when needed) and binds the in-game character group, reporting a failure of either.
void RestoreCharInGameResources(GameHost* app);

// Opens the help screen over everything (nothing when one is open); closes it again.
void ShowHelpScreen(GameHost* app, bool showBoardAfter, bool inDuel);
void EndHelpScreen(GameHost* app);

} // namespace Veze
