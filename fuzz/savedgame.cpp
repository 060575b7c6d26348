// Feeds arbitrary bytes to the saved-game reader. Every failure must be a clean false; nothing
// may crash or overflow, and a game that loads must write its record again and play on for a
// few ticks.
#include "framework/data/Buffer.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/PhysicsClasses.h"
#include "game/rules/Board.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Veze;
    static DaraduvovApp app;
    static WidgetManager manager(nullptr);
    static const bool registered = (RegisterPhysicsClasses(), true);
    (void)registered;
    if (size > 1 << 20)
        return 0;
    Buffer buffer;
    buffer.SetData(data, static_cast<int32_t>(size));
    auto board = std::make_unique<Board>(&app);
    manager.AddWidget(board.get());
    if (board->LoadGame(buffer))
    {
        DataWriter writer;
        writer.OpenMemory(32);
        DataSync sync(writer);
        board->SyncState(sync);
        for (int tick = 0; tick < 20; ++tick)
            board->Update();
    }
    manager.RemoveWidget(board.get());
    board.reset();
    return 0;
}
