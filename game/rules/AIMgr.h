// Stand-in for the computer opponent: the least the play field and the rules call, so that the
// game runs until the full shot search lands. It never thinks and never shoots.
#pragma once

namespace Veze
{

class Board;
class Graphics;

class AIMgr
{
public:
    explicit AIMgr(Board* board) : mBoard(board) {}

    void Clear() { mThinking = false; }
    void Update() {}
    void Draw(Graphics*) {}
    void BeginThinking(bool, float, int, int) { mThinking = true; }

    Board* mBoard; // not owned
    int mSkillLevel = 0;
    int mTurnDelay = 0;
    int mFramesPerUpdate = 1;
    bool mThinking = false;
};

} // namespace Veze
