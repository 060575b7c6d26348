// The role of the application that starts games: an edition's adventure, a mode, the level pack,
// a saved game taken up, and the maker of the dialogs over every board it makes.
#pragma once

#include "game/data/GameMode.h"

namespace Veze
{

class OverBoardDialogMaker;

class GameStarts
{
public:
    // Starts the adventure of edition mode 1 or 8 chosen in the edition chooser.
    virtual void StartGame(int mode) = 0;
    virtual void StartAdventureGame(GameMode mode) = 0;
    virtual void SetLevelPack(int pack) = 0;
    // The saved-game check of a mode about to start: true when the saved game was taken up.
    virtual bool CheckSaveGame(bool askWhenStarted, bool continueAtOnce) = 0;
    virtual bool RestoreGame() = 0;
    // The maker of the dialogs that run over the board, for every board the application makes.
    virtual OverBoardDialogMaker& GetOverBoardDialogMaker() = 0;

protected:
    ~GameStarts() = default;
};

} // namespace Veze
