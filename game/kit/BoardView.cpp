// The installed play field and the conversions into board coordinates.
#include "game/kit/BoardView.h"

#include "game/kit/GameUtil.h"

namespace Veze
{

namespace
{

// Keeps the installed board view and converts its last touch to board units. The pointer is
// borrowed: replacing it deletes nothing.
BoardView* gBoardView = nullptr;

int LastMouse(bool horizontal)
{
    if (gBoardView == nullptr)
        return -1;
    const TPoint<int> touch = gBoardView->GetLastTouch();
    return horizontal ? touch.mX : touch.mY;
}

int ToBoardUnits(int logical)
{
    if (gPhysicalDisplayHeight == 0)
        return 0;
    // At a height of 1200, a logical 300 becomes 150. The cast truncates toward zero, so at 768
    // the missing-view value -1 becomes 0.
    return static_cast<int>(static_cast<double>(logical) * 600.0 /
                            static_cast<double>(gPhysicalDisplayHeight));
}

} // namespace

BoardView* GetBoardView()
{
    return gBoardView;
}

void SetBoardView(BoardView* board)
{
    gBoardView = board;
}

int ScreenToBoardX(int x)
{
    return gBoardView != nullptr ? x - gBoardView->GetOffsetRect().mX : x;
}

int ScreenToBoardY(int y)
{
    return gBoardView != nullptr ? y - gBoardView->GetOffsetRect().mY : y;
}

int MouseToBoardX()
{
    // Scaling comes first because the offset is subtracted in board units.
    return ScreenToBoardX(ToBoardUnits(LastMouse(true)));
}

int MouseToBoardY()
{
    return ScreenToBoardY(ToBoardUnits(LastMouse(false)));
}

} // namespace Veze
