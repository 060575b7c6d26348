// Stand-ins for the operations of the screens and dialogs that other work brings (saved-game
// the restart confirmation). The menus already call them; until those screens exist each one only
// notes the call in the debug log and leaves the player where they are. The options dialog opens
// for real.
#include "framework/util/Log.h"
#include "game/app/DaraduvovApp.h"
#include "game/dialogs/OptionsDialog.h" // layers: the application object owns the game's managers, boards and screens

#include <string>

namespace Veze
{
namespace
{

void NotYetAvailable(const std::string& operation)
{
    OutputDebugStringA(("Not available yet: " + operation).c_str());
}

} // namespace

bool DaraduvovApp::RestoreGame()
{
    NotYetAvailable("RestoreGame");
    return false;
}

bool DaraduvovApp::CheckSaveGame(bool offer, bool fromBoard)
{
    return false;
}

void DaraduvovApp::DoConfirmRestartAdventureDialog()
{
    NotYetAvailable("DoConfirmRestartAdventureDialog");
}

void DaraduvovApp::DoOptionsDialog()
{
    Veze::DoOptionsDialog(this);
}

} // namespace Veze
