// The role of the application that opens the saved replays and plays one.
#pragma once

namespace Veze
{

class AppBoard;

class Replays
{
public:
    virtual void DoReplayFileDialog(bool unused) = 0;
    virtual void ViewReplaysWithTip() = 0;
    // The board the replay list plays a file on: a new board of the replay mode, sized to the
    // screen, added to it hidden and reset, and kept as the application's board.
    virtual AppBoard* AddReplayBoard() = 0;
    // A replay from the list has started on BOARD: the edition of its stage is taken, the board
    // resumes with its music and, while hidden, slides on as the main menu leaves.
    virtual void ShowReplayFromList(AppBoard& board) = 0;

protected:
    ~Replays() = default;
};

} // namespace Veze
