// Makes the level and challenge pickers and the replay browser for the screen flow.
#include "game/data/GameHost.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/Pages.h"
#include "game/screens/ReplayFileDialog.h"
#include "game/screens/TrophyScreen.h"

namespace Veze
{

Widget* NewLevelScreen(GameHost* app, bool fromMainMenu, bool challenge)
{
    return new LevelScreen(app, fromMainMenu, challenge);
}

Widget* NewTrophyScreen(GameHost* app, bool fromMainMenu)
{
    return new TrophyScreen(app, fromMainMenu);
}

Dialog* NewReplayFileDialog(GameHost* app)
{
    return new ReplayFileDialog(app, *app);
}

} // namespace Veze
