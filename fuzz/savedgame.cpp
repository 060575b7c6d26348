// Feeds arbitrary bytes to the saved-game reader. Every failure must be a clean false; nothing
// may crash or overflow, and a game that loads must write its record again and play on for a
// few ticks.
#include "fuzz/FuzzBoard.h"

#include "framework/data/Buffer.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataWriter.h"
#include "game/app/DaraduvovApp.h"

#include <cstdint>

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
        for (int tick = 0; tick < 20; ++tick)
            board->Update();
    }
    return 0;
}
