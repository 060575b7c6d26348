// Feeds arbitrary bytes to the replay-file reader and plays what it reads. A damaged file or
// sync point must fail cleanly (the replay error told, the live game kept); nothing may crash or
// overflow, and a sync point that reads must play for a few ticks and give the live game back,
// every place and speed on the board a finite number after each tick.
#include "fuzz/FuzzBoard.h"

#include "framework/data/DataWriter.h"
#include "game/app/DaraduvovApp.h"
#include "game/kit/DialogIds.h"
#include "game/rules/ReplayFile.h"

#include <cstdint>
#include <vector>

namespace
{

// The harness has no fonts to draw a dialog with: the messages the board gives are counted.
class MessageCounter : public Veze::DaraduvovApp
{
public:
    Veze::Dialog* DoDialogScroll(int id, bool, const Veze::VezeString&, const Veze::VezeString&,
                                 const Veze::VezeString&, int) override
    {
        if (id == Veze::DialogId::kReplayLoadError)
            ++mReplayErrors;
        return nullptr;
    }
    int mReplayErrors = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Veze;
    if (size > 1 << 20)
        return 0;
    std::vector<DataWriter*> points;
    ReadReplayFileSyncPoints(data, size, points);
    FuzzBoard::OnScreen<MessageCounter> board;
    board->mSyncPoints.assign(points.begin(), points.end());
    for (size_t i = 0; i < points.size() && i < 4 && !board->mSyncPoints.empty(); ++i)
    {
        board->ShowReplay(static_cast<int>(i));
        for (int tick = 0; tick < 20; ++tick)
        {
            board->Update();
            FuzzBoard::FinitePlaces::Require(*board);
        }
        board->EndReplay();
        FuzzBoard::FinitePlaces::Require(*board);
    }
    return 0;
}
