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

void DaraduvovApp::ShowGameSelectDialog(int type)
{
    KillDialog(GameSelectDialog::kDialogId);
    auto* dialog = new GameSelectDialog(this, VezeString(), type);
    PositionDialog(this, dialog, DIALOG_DEFAULT_WIDTH);
    dialog->DoScroll(1);
    AddDialog(GameSelectDialog::kDialogId, dialog);
    if (type == GAMESELECT_ADVENTURE)
        PrefetchAdventureResources();
    else if (type == GAMESELECT_TROPHIES)
        ReadTrophyPagesAhead();
}

Widget* NewMoreGamesScreen(GameHost* app)
{
    return new MoreGamesScreen(app);
}

Widget* NewUpdateAvailibleScreen(GameHost* app)
{
    return new UpdateAvailibleScreen(app);
}

Widget* NewTrophyRoom(GameHost* app, int destination)
{
    return new TrophyRoom(app, destination);
}

Widget* NewCreditsScreen(GameHost* app)
{
    return new CreditsScreen(app);
}

Widget* NewProgressScreen(GameHost* app, int closeTo)
{
    return new ProgressScreen(app, static_cast<ProgressScreen::ECloseTo>(closeTo));
}

int GetProgressCloseTo(Widget* progressScreen)
{
    auto* page = dynamic_cast<ProgressScreen*>(progressScreen);
    return page != nullptr ? page->mCloseTo : 0;
}

} // namespace Veze
