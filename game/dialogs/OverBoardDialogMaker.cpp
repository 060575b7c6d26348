// Makes the dialogs over the board from their classes.
#include "game/dialogs/OverBoardDialogMaker.h"

#include "game/dialogs/CharacterDialog.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/dialogs/SlotMachineDialog.h"
#include "game/dialogs/StageDialog.h"
#include "game/kit/VezeApp.h"

namespace Veze
{
namespace
{

// Builds each dialog that runs over a board and picks its concrete class, so callers deal only in
// the returned base types. One object holds the application's roles by reference, and each method
// combines some of them with the board passed in. The maker keeps no pointer to what it returns,
// so it neither reuses nor deletes a dialog.
class Maker : public OverBoardDialogMaker
{
public:
    Maker(VezeApp& app, GamePosition& position, GameSettings& settings, GameManagers& managers,
          ScreenFlow& flow, PlayerQuestions& questions, GameMusic& music, PageResources& resources)
        : mApp(app), mPosition(position), mSettings(settings), mManagers(managers), mFlow(flow),
          mQuestions(questions), mMusic(music), mResources(resources)
    {
    }

    OverBoardReplayBar* MakeReplayBar(ReplayBarBoard* board) override
    {
        return new ReplayDialog(board, mApp, mQuestions, mSettings);
    }
    OverBoardResults* MakeResults(Board* board) override
    {
        return new EndLevelDialog(board, mApp, mPosition, mManagers, mFlow, mQuestions, mMusic);
    }
    OverBoardWheel* MakeWheel(SlotMachineBoard* board) override
    {
        // The argument order is reversed here: the application comes first, as a pointer, and the
        // board second.
        return new SlotMachineDialog(&mApp, board);
    }
    ZozuvaDialog* MakeCharacterDialog(CharacterDialogBoard* board) override
    {
        return new CharacterDialog(board, mApp, mPosition, mManagers, mResources, mFlow);
    }
    ZozuvaDialog* OpenStageDialog(StageDialogBoard* board, bool scrollIn) override
    {
        // The dialog comes from a free function instead of a constructor call, and scrollIn passes
        // through unchanged.
        return DoStageDialog(board, mApp, mPosition, mManagers, scrollIn);
    }

private:
    // Bound once at construction and not owned, so these objects must outlive the maker.
    VezeApp& mApp;
    GamePosition& mPosition;
    GameSettings& mSettings;
    GameManagers& mManagers;
    ScreenFlow& mFlow;
    PlayerQuestions& mQuestions;
    GameMusic& mMusic;
    PageResources& mResources;
};

} // namespace

std::unique_ptr<OverBoardDialogMaker> MakeOverBoardDialogMaker(VezeApp& app, GamePosition& position,
                                                               GameSettings& settings, GameManagers& managers,
                                                               ScreenFlow& flow, PlayerQuestions& questions,
                                                               GameMusic& music, PageResources& resources)
{
    // Maker is local to this file, which leaves this function as the only way to get one.
    return std::make_unique<Maker>(app, position, settings, managers, flow, questions, music, resources);
}

} // namespace Veze
