// The game's application object.
#include "game/app/DaraduvovApp.h"

namespace Veze
{

int DaraduvovApp::mGameLevelPack = 0;

} // namespace Veze
