// Makes the dialogs over the board from their classes.
#include "game/dialogs/OverBoardDialogMaker.h"

#include "game/dialogs/CharacterDialog.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/dialogs/SlotMachineDialog.h"
#include "game/dialogs/StageDialog.h"

namespace Veze
{
namespace
{

class Maker : public OverBoardDialogMaker
{
public:
    OverBoardReplayBar* MakeReplayBar(ReplayBarBoard* board) override { return new ReplayDialog(board); }
    OverBoardResults* MakeResults(Board* board) override { return new EndLevelDialog(board); }
    OverBoardWheel* MakeWheel(SlotMachineBoard* board) override { return new SlotMachineDialog(board); }
    ZozuvaDialog* MakeCharacterDialog(CharacterDialogBoard* board) override
    {
        return new CharacterDialog(board);
    }
    ZozuvaDialog* OpenStageDialog(StageDialogBoard* board, bool scrollIn) override
    {
        return DoStageDialog(board, scrollIn);
    }
};

} // namespace

OverBoardDialogMaker& GetOverBoardDialogMaker()
{
    static Maker maker;
    return maker;
}

} // namespace Veze
