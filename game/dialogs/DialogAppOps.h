// The application operations the game dialogs share: the slide-off by id, the character
// picker's and the in-game characters' resource groups, and the help screen.
#pragma once

namespace Veze
{

class GameHost;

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
