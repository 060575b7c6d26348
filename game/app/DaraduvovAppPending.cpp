// Stand-ins for the operations of the screens and dialogs that other work brings (saved games,
// the replay tip, the options dialog and the rate screen). The menus already
// call them; until those screens exist each one only notes the call in the debug log and leaves
// the player where they are.
#include "framework/util/Log.h"
#include "game/app/DaraduvovApp.h"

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

void DaraduvovApp::ViewReplaysWithTip()
{
    NotYetAvailable("ViewReplaysWithTip");
}

void DaraduvovApp::DoOptionsDialog()
{
    NotYetAvailable("DoOptionsDialog");
}

void DaraduvovApp::ShowRateView()
{
    NotYetAvailable("ShowRateView");
}

} // namespace Veze
