// The current board of the board objects.
#include "game/board/BoardObjectHost.h"

namespace Veze
{

namespace
{
BoardObjectHost* gCurrentBoard = nullptr;
}

BoardObjectHost* GetBoard()
{
    return gCurrentBoard;
}

void SetBoard(BoardObjectHost* board)
{
    gCurrentBoard = board;
}

} // namespace Veze
