// The maker of the dialogs that run over the board: the replay bar, the results, the lucky-spin
// wheel and the level-start dialogs. The application makes one and hands it to every board it
// makes; the maker gives each dialog the roles of the application it uses.
#pragma once

#include "game/rules/OverBoardDialogs.h"

#include <memory>

namespace Veze
{

class GameManagers;
class GameMusic;
class PageResources;
class PlayerQuestions;
class ScreenFlow;
class VezeApp;
struct GamePosition;
struct GameSettings;

std::unique_ptr<OverBoardDialogMaker> MakeOverBoardDialogMaker(VezeApp& app, GamePosition& position,
                                                               GameSettings& settings, GameManagers& managers,
                                                               ScreenFlow& flow, PlayerQuestions& questions,
                                                               GameMusic& music, PageResources& resources);

} // namespace Veze
