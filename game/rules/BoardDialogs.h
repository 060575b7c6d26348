// The board's side of the dialogs it opens over itself at the start of a level: what the
// character dialog asks of its board. The notices over the board (the duel rules) are answered by
// the application, which outlives the board.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/rules/OverBoardDialogs.h"

namespace Veze
{

class Board;

class BoardDialogs : public CharacterDialogBoard
{
public:
    explicit BoardDialogs(Board* board) : mBoard(board) {}

    // The character dialog's board.
    bool IsTwoPlayer() override;
    GameMode GetGameMode() override;
    TrophyInfo* GetChallenge() override;
    int GetChallengeOpponentIndex() override;
    void SyncCharacterOptions(bool fromDialog) override;
    void SetCharacterDialogOpen(bool open) override;
    Widget* GetFocusWidget() override;
    void UpdateInterfaceColor() override;

    Board* mBoard; // not owned
};

} // namespace Veze
