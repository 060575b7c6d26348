// Stand-in for the board's opening of the lucky-spin wheel until the wheel dialog joins the
// board: the wheel is not shown, so no prize is booked. Replace this file with the board's real
// wheel operation.
#include "game/rules/Board.h"

namespace Veze
{

void Board::DoSlotMachineDialog(Ball*, PhysObj*) {}

} // namespace Veze
