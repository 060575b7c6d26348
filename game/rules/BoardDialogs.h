// The board's side of the dialogs it opens over itself at the start of a level: what the
// character dialog asks of its board, and the answers of the message dialogs (the duel rules and
// the stage dialog), whose button closes the dialog and lets the level start go on.
#pragma once

#include "framework/widgets/ButtonListener.h"
#include "game/kit/DialogIds.h"
#include "game/rules/OverBoardDialogs.h"

namespace Veze
{

class Board;
class Dialog;

class BoardDialogs : public CharacterDialogBoard, public DialogListener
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

    // The message dialogs' buttons.
    void DialogButtonDepress(int dialogId, int buttonId) override;

    Board* mBoard; // not owned
};

} // namespace Veze
