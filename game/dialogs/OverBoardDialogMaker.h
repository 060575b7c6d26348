// The maker of the dialogs that run over the board: the replay bar, the results, the lucky-spin
// wheel and the level-start dialogs. The application hands it to every board it makes.
#pragma once

#include "game/rules/OverBoardDialogs.h"

namespace Veze
{

// The one maker; it holds nothing.
OverBoardDialogMaker& GetOverBoardDialogMaker();

} // namespace Veze
