// Feeds arbitrary bytes to the saved-game reader. Every failure must be a clean false; nothing
// may crash, hang or overflow, and a game that loads must write its record again and play on for
// a few ticks, with whatever dialog it restored over the board (the Lucky Spin wheel, the
// results) ticked and tapped in its middle, every place and speed on the board a finite number
// after the load and after each tick.
#include "fuzz/FuzzBoard.h"

#include "framework/data/Buffer.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "framework/util/Touch.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"

#include <cstdint>

namespace
{

// A finger down and up in the middle of the widget, as the player taps it.
void TapMiddle(Veze::WidgetManager& manager, const Veze::Widget& widget)
{
    Veze::_Touch touch;
    touch.mLocation = {static_cast<float>(widget.mX + widget.mWidth / 2),
                       static_cast<float>(widget.mY + widget.mHeight / 2)};
    touch.mTapCount = 1;
    manager.TouchBegan(&touch);
    touch.mPhase = Veze::TOUCH_PHASE_ENDED;
    manager.TouchEnded(&touch);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Veze;
    if (size > 1 << 20)
        return 0;
    Buffer buffer;
    buffer.SetData(data, static_cast<int32_t>(size));
    FuzzBoard::OnScreen<DaraduvovApp> board;
    if (board->LoadGame(buffer))
    {
        DataWriter writer;
        writer.OpenMemory(32);
        DataSync sync(writer);
        board->SyncState(sync);
        FuzzBoard::FinitePlaces::Require(*board);
        WidgetManager& manager = board.Manager();
        for (int tick = 0; tick < 20; ++tick)
        {
            // The manager ticks the board and every dialog over it.
            manager.UpdateFrame();
            FuzzBoard::FinitePlaces::Require(*board);
            if (tick % 5 == 4 && manager.mWidgets.back() != &*board)
                TapMiddle(manager, *manager.mWidgets.back());
        }
    }
    return 0;
}
