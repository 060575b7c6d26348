// Makes the level and challenge pickers and the replay browser for the screen flow.
#include "game/screens/LevelScreen.h"
#include "game/screens/Pages.h"
#include "game/screens/ReplayFileDialog.h"
#include "game/screens/TrophyScreen.h"

namespace Veze
{

// Returning the base type spares the caller the picker's own header. The new page belongs to the
// caller, as nothing here keeps the pointer.
Widget* NewLevelScreen(VezeApp& app, ScreenFlow& flow, GameStarts& starts, PageResources& resources,
                       GameManagers& managers, GamePosition& position, bool fromMainMenu, bool challenge)
{
    return new LevelScreen(app, flow, starts, resources, managers, position, fromMainMenu, challenge);
}

// Ownership passes to the caller here too; the arguments reach the constructor unchanged.
Widget* NewTrophyScreen(VezeApp& app, ScreenFlow& flow, PageResources& resources, GameManagers& managers,
                        GamePosition& position, bool fromMainMenu)
{
    return new TrophyScreen(app, flow, resources, managers, position, fromMainMenu);
}

// Returns a Dialog rather than a plain Widget, because the replay browser is shown as a dialog.
Dialog* NewReplayFileDialog(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions,
                            PageResources& resources, GameManagers& managers, Replays& replays)
{
    return new ReplayFileDialog(app, flow, questions, resources, managers, replays);
}

} // namespace Veze
