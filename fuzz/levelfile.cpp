// Feeds arbitrary bytes to the level-file reader. Every failure must be a DataReaderException;
// nothing may crash or overflow, and a level that reads must go onto a board, be set up for
// play (goal, score and power pegs chosen) and run a few ticks of the rules and the physics,
// every place and speed on the board a finite number after each tick.
#include "framework/data/DataReaderException.h"
#include "fuzz/FuzzBoard.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/DaraduvovApp.h"
#include "game/board/PhysObj.h"
#include "game/board/PhysicsClasses.h"
#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

#include <cstdint>
#include <memory>

namespace Veze
{
namespace
{

struct Field
{
    Field()
    {
        RegisterPhysicsClasses();
        mManager = std::make_unique<WidgetManager>(nullptr);
        mBoard = std::make_unique<Board>(BoardRoles::Of(mApp));
        mManager->AddWidget(mBoard.get());
    }

    DaraduvovApp mApp;
    std::unique_ptr<WidgetManager> mManager;
    std::unique_ptr<Board> mBoard;
};

} // namespace
} // namespace Veze

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Veze;
    static Field field;
    Board& board = *field.mBoard;
    Board::ObjectList objects;
    try
    {
        Board::ReadLevelFile(nullptr, data, size, objects);
    }
    catch (const DataReaderException&)
    {
        return 0;
    }
    board.Clear(false);
    for (SmartPtr<PhysObj>& obj : objects)
        board.AddObj(obj.get());
    board.SetupLevel();
    board.mLogicMgr->BeginTurn(false);
    FuzzBoard::FinitePlaces::Require(board);
    for (int tick = 0; tick < 20; ++tick)
    {
        board.Update();
        FuzzBoard::FinitePlaces::Require(board);
    }
    board.Clear(true);
    // Objects the board let go of earlier (a ball's hat dropped while it played) may still
    // hold others.
    Board::BreakObjectLinks(objects);
    return 0;
}
