// Makes the level and challenge pickers and the replay browser for the screen flow.
#include "game/app/Pages.h"
#include "game/screens/LevelScreen.h" // layers: the application object owns the game's managers, boards and screens
#include "game/screens/ReplayFileDialog.h" // layers: the application object owns the game's managers, boards and screens
#include "game/screens/TrophyScreen.h" // layers: the application object owns the game's managers, boards and screens

namespace Veze
{

Widget* NewLevelScreen(DaraduvovApp* app, bool fromMainMenu, bool challenge)
{
    return new LevelScreen(app, fromMainMenu, challenge);
}

Widget* NewTrophyScreen(DaraduvovApp* app, bool fromMainMenu)
{
    return new TrophyScreen(app, fromMainMenu);
}

Dialog* NewReplayFileDialog(DaraduvovApp* app)
{
    return new ReplayFileDialog(app);
}

} // namespace Veze
