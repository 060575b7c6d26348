// Opens the edition chooser and makes the pages around the main menu for the screen flow.
#include "game/app/DaraduvovApp.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/CreditsScreen.h"
#include "game/screens/GameSelectDialog.h"
#include "game/screens/MoreGamesScreen.h"
#include "game/screens/Pages.h"
#include "game/screens/ProgressScreen.h"
#include "game/screens/TrophyRoom.h"
#include "game/screens/UpdateAvailibleScreen.h"

namespace Veze
{

// Kills the dialog under the chooser's id before making the new one, so a repeated call replaces
// it. Reading ahead comes last, and only for the adventure and trophies types.
void DaraduvovApp::ShowGameSelectDialog(GameSelectDialogType type)
{
    KillDialog(GameSelectDialog::kDialogId);
    // The application object fills the first four parameters itself, so it has to outlive the
    // dialog.
    auto* dialog = new GameSelectDialog(*this, *this, *this, *this, Position(), VezeString(), type);
    PositionDialog(this, dialog, DIALOG_DEFAULT_WIDTH);
    dialog->DoScroll(1);
    AddDialog(GameSelectDialog::kDialogId, dialog);
    if (type == GAMESELECT_ADVENTURE)
        PrefetchAdventureResources();
    else if (type == GAMESELECT_TROPHIES)
        ReadTrophyPagesAhead();
}

// Like the makers below, hands back a new page as a plain Widget, which the caller must place and
// clean up.
Widget* NewMoreGamesScreen(VezeApp& app, ScreenFlow& flow)
{
    return new MoreGamesScreen(app, flow);
}

Widget* NewUpdateAvailibleScreen(VezeApp& app, ScreenFlow& flow, PageResources& resources,
                                 GamePosition& position)
{
    return new UpdateAvailibleScreen(app, flow, resources, position);
}

Widget* NewTrophyRoom(VezeApp& app, ScreenFlow& flow, GameManagers& managers, GamePosition& position,
                      int destination)
{
    return new TrophyRoom(app, flow, managers, position, destination);
}

Widget* NewCreditsScreen(AppServices* app, ScreenFlow& flow, GameManagers& managers)
{
    return new CreditsScreen(app, flow, managers);
}

Widget* NewProgressScreen(VezeApp& app, ScreenFlow& flow, GameMusic& music, GameManagers& managers,
                          GamePosition& position, int closeTo)
{
    // The cast checks no range: the caller must pass a number that ECloseTo knows.
    return new ProgressScreen(app, flow, music, managers, position,
                              static_cast<ProgressScreen::ECloseTo>(closeTo));
}

// Null or another kind of widget gives 0, the same as a page whose mCloseTo is 0. ShowReplay stops
// on 3 or 4, so 0 lets it go on.
int GetProgressCloseTo(Widget* progressScreen)
{
    auto* page = dynamic_cast<ProgressScreen*>(progressScreen);
    return page != nullptr ? page->mCloseTo : 0;
}

} // namespace Veze
