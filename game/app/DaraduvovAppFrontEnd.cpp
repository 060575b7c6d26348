// Opens the edition chooser and makes the pages around the main menu for the screen flow.
#include "game/app/DaraduvovApp.h"
#include "game/app/LayoutConstants.h"
#include "game/app/Pages.h"
#include "game/app/ZozuvaCommon.h"
#include "game/screens/CreditsScreen.h" // layers: the application object owns the game's managers, boards and screens
#include "game/screens/GameSelectDialog.h" // layers: the application object owns the game's managers, boards and screens
#include "game/screens/MoreGamesScreen.h" // layers: the application object owns the game's managers, boards and screens
#include "game/screens/ProgressScreen.h" // layers: the application object owns the game's managers, boards and screens
#include "game/screens/TrophyRoom.h" // layers: the application object owns the game's managers, boards and screens
#include "game/screens/UpdateAvailibleScreen.h" // layers: the application object owns the game's managers, boards and screens

namespace Veze
{

void DaraduvovApp::ShowGameSelectDialog(int type)
{
    KillDialog(GameSelectDialog::kDialogId);
    auto* dialog = new GameSelectDialog(this, VezeString(), type);
    PositionDialog(dialog, DIALOG_DEFAULT_WIDTH);
    dialog->DoScroll(1);
    AddDialog(GameSelectDialog::kDialogId, dialog);
    if (type == 0)
        PrefetchAdventureResources();
}

Widget* NewMoreGamesScreen(DaraduvovApp* app)
{
    return new MoreGamesScreen(app);
}

Widget* NewUpdateAvailibleScreen(DaraduvovApp* app)
{
    return new UpdateAvailibleScreen(app);
}

Widget* NewTrophyRoom(DaraduvovApp* app, int destination)
{
    return new TrophyRoom(app, destination);
}

Widget* NewCreditsScreen(DaraduvovApp* app)
{
    return new CreditsScreen(app);
}

Widget* NewProgressScreen(DaraduvovApp* app, int closeTo)
{
    return new ProgressScreen(app, static_cast<ProgressScreen::ECloseTo>(closeTo));
}

int GetProgressCloseTo(Widget* progressScreen)
{
    auto* page = dynamic_cast<ProgressScreen*>(progressScreen);
    return page != nullptr ? page->mCloseTo : 0;
}

} // namespace Veze
