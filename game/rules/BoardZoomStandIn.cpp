// Stand-in for the double-tap zoom until the finale's zoom lands: the board only notes that it
// is zoomed in or out; the update already holds a zoomed board in slow motion while aiming.
#include "game/rules/Board.h"

namespace Veze
{

void Board::BeginGorvelZoom()
{
    if (mZoomEnabled)
        mZoomedIn = true;
}

void Board::EndGorvelZoom()
{
    mZoomedIn = false;
}

} // namespace Veze
