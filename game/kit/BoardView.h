// What the shared helpers read of the play field the application shows: where it sits on the
// screen, whether its fast-forward and fire buttons are engaged and where the last touch was. The
// play field implements it and the application installs the current one (null while none is
// shown).
#pragma once

#include "framework/graphics/TRect.h"

namespace Veze
{

class BoardView
{
public:
    virtual ~BoardView() = default;

    // The play field's offset rectangle on the screen.
    virtual TRect<int> GetOffsetRect() = 0;
    // The fast-forward button is armed.
    virtual bool IsFastForwardArmed() = 0;
    // The fire button is held.
    virtual bool IsFireButtonDown() = 0;
    // The last touch position of the application's widget manager, in logical screen points;
    // (-1, -1) before the first touch.
    virtual TPoint<int> GetLastTouch() = 0;
};

BoardView* GetBoardView();
void SetBoardView(BoardView* board);

// Screen positions in board coordinates: minus the board's offset, unchanged without a board.
int ScreenToBoardX(int x);
int ScreenToBoardY(int y);
// The board view's last touch position in board coordinates (logical points scaled by
// 600 / gPhysicalDisplayHeight); 0 without a board view.
int MouseToBoardX();
int MouseToBoardY();

} // namespace Veze
