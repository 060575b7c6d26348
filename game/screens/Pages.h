// Makers of the front-end pages the screen flow shows. Each page is a full-screen widget (the
// replay browser a dialog) that loads its resource groups through the application when it is
// built and deletes them when it goes.
#pragma once

#include "game/kit/DialogIds.h"

namespace Veze
{

class AppServices;
class Dialog;
class GameManagers;
class GameMusic;
struct GamePosition;
struct GameSettings;
class GameStarts;
class PageResources;
class PlayerQuestions;
class Replays;
class ScreenFlow;
class VezeApp;
class Widget;

Widget* NewLevelScreen(VezeApp& app, ScreenFlow& flow, GameStarts& starts, PageResources& resources,
                       GameManagers& managers, GamePosition& position, bool fromMainMenu, bool challenge);
Widget* NewTrophyScreen(VezeApp& app, ScreenFlow& flow, PageResources& resources, GameManagers& managers,
                        GamePosition& position, bool fromMainMenu);
Widget* NewStoryScreen(VezeApp& app, ScreenFlow& flow, GameMusic& music, PageResources& resources,
                       GameManagers& managers, GamePosition& position, GameSettings& settings, bool ending);
Widget* NewProgressScreen(VezeApp& app, ScreenFlow& flow, GameMusic& music, GameManagers& managers,
                          GamePosition& position, int closeTo);
Widget* NewAdventureScreen(VezeApp& app, ScreenFlow& flow, GamePosition& position, GameManagers& managers,
                           bool flag);
Widget* NewTrophyRoom(VezeApp& app, ScreenFlow& flow, GameManagers& managers, GamePosition& position,
                      int destination);
Widget* NewMoreGamesScreen(VezeApp& app, ScreenFlow& flow);
Widget* NewUpdateAvailibleScreen(VezeApp& app, ScreenFlow& flow, PageResources& resources,
                                 GamePosition& position);
Widget* NewCreditsScreen(AppServices* app, ScreenFlow& flow, GameManagers& managers);
// The replay browser; it registers under kReplayFileDialogId.
Dialog* NewReplayFileDialog(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions,
                            PageResources& resources, GameManagers& managers, Replays& replays);
constexpr int kReplayFileDialogId = DialogId::kReplayBrowser;

// Where a progress page closes to (4 once it has begun revealing a trophy).
int GetProgressCloseTo(Widget* progressScreen);

} // namespace Veze
