// Stand-ins for the operations of the screens and dialogs that other work brings (the board and
// saved games, replays, the edition chooser, the level and challenge pickers, the replay browser,
// the options dialog, the more-games, update and rate screens). The menus already call them; until
// those screens exist each one only notes the call in the debug log and leaves the player where
// they are.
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

void DaraduvovApp::ShowReplay(bool fromBrowser)
{
    NotYetAvailable("ShowReplay " + mReplayFileName);
}

void DaraduvovApp::ShowGameSelectDialog(int type)
{
    NotYetAvailable("ShowGameSelectDialog " + std::to_string(type));
}

bool DaraduvovApp::CheckSaveGame(bool offer, bool fromBoard)
{
    return false;
}

void DaraduvovApp::StartAdventureGame(GameMode mode)
{
    NotYetAvailable("StartAdventureGame " + std::to_string(mode));
}

void DaraduvovApp::DoConfirmRestartAdventureDialog()
{
    NotYetAvailable("DoConfirmRestartAdventureDialog");
}

void DaraduvovApp::ShowBoard(bool unused, bool reset, bool dream, bool flag)
{
    NotYetAvailable("ShowBoard mode " + std::to_string(mGameMode) + " stage " + std::to_string(mCurStage) +
                    " level " + std::to_string(mCurLevel) + " challenge " + std::to_string(mCurTrophyId));
}

void DaraduvovApp::ViewReplaysWithTip()
{
    NotYetAvailable("ViewReplaysWithTip");
}

void DaraduvovApp::DoOptionsDialog()
{
    NotYetAvailable("DoOptionsDialog");
}

void DaraduvovApp::ShowMoreGamesScreen()
{
    NotYetAvailable("ShowMoreGamesScreen");
}

void DaraduvovApp::ShowUpdateAvailibleScreen()
{
    NotYetAvailable("ShowUpdateAvailibleScreen");
}

void DaraduvovApp::ShowRateView()
{
    NotYetAvailable("ShowRateView");
}

} // namespace Veze
