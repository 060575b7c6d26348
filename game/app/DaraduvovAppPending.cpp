// Stand-ins for the operations of the screens and dialogs that other work brings (saved-game
// the restart confirmation and the rate screen). The menus already call them; until those screens
// exist each one only notes the call in the debug log and leaves the player where they are. The
// replay list and the options dialog open for real.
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

// The replays tip comes with the tips of the board; until then the list opens at once.
void DaraduvovApp::ViewReplaysWithTip()
{
    CheckScrollOff(mMainMenu, SCROLL_LEFT, true);
    ViewReplays();
}

void DaraduvovApp::DoOptionsDialog()
{
    Veze::DoOptionsDialog(this);
}

void DaraduvovApp::ShowRateView()
{
    NotYetAvailable("ShowRateView");
}

} // namespace Veze
