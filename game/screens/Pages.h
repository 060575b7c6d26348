// Makers of the front-end pages the screen flow shows. Each page is a full-screen widget (the
// replay browser a dialog) that loads its resource groups through the application when it is
// built and deletes them when it goes.
#pragma once

#include "game/kit/DialogIds.h"

namespace Veze
{

class GameHost;
class Dialog;
class Widget;

Widget* NewLevelScreen(GameHost* app, bool fromMainMenu, bool challenge);
Widget* NewTrophyScreen(GameHost* app, bool fromMainMenu);
Widget* NewStoryScreen(GameHost* app, bool flag1, bool flag2);
Widget* NewProgressScreen(GameHost* app, int closeTo);
Widget* NewAdventureScreen(GameHost* app, bool flag);
Widget* NewTrophyRoom(GameHost* app, int destination);
Widget* NewMoreGamesScreen(GameHost* app);
Widget* NewUpdateAvailibleScreen(GameHost* app);
Widget* NewCreditsScreen(GameHost* app);
// The replay browser; it registers under kReplayFileDialogId.
Dialog* NewReplayFileDialog(GameHost* app);
constexpr int kReplayFileDialogId = DialogId::kReplayBrowser;

// Where a progress page closes to (4 once it has begun revealing a trophy).
int GetProgressCloseTo(Widget* progressScreen);

} // namespace Veze
