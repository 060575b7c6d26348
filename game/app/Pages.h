// Makers of the front-end pages the screen flow shows. Each page is a full-screen widget (the
// replay browser a dialog) that loads its resource groups through the application when it is
// built and deletes them when it goes.
#pragma once

#include "game/app/DialogIds.h"

namespace Veze
{

class DaraduvovApp;
class Dialog;
class Widget;

Widget* NewLevelScreen(DaraduvovApp* app, bool fromMainMenu, bool challenge);
Widget* NewTrophyScreen(DaraduvovApp* app, bool fromMainMenu);
Widget* NewStoryScreen(DaraduvovApp* app, bool flag1, bool flag2);
Widget* NewProgressScreen(DaraduvovApp* app, int closeTo);
Widget* NewAdventureScreen(DaraduvovApp* app, bool flag);
Widget* NewTrophyRoom(DaraduvovApp* app, int destination);
Widget* NewMoreGamesScreen(DaraduvovApp* app);
Widget* NewUpdateAvailibleScreen(DaraduvovApp* app);
Widget* NewCreditsScreen(DaraduvovApp* app);
// The replay browser; it registers under kReplayFileDialogId.
Dialog* NewReplayFileDialog(DaraduvovApp* app);
constexpr int kReplayFileDialogId = DialogId::kReplayBrowser;

// Where a progress page closes to (4 once it has begun revealing a trophy).
int GetProgressCloseTo(Widget* progressScreen);

} // namespace Veze
