// Stand-in for the in-game interface around the board: the least the play field and the rules
// call, so that the game runs until the full interface lands. Its ball tube is always at rest,
// its displayed scores always accurate, and loading the launcher finishes at once.
#pragma once

#include "game/rules/Board.h"
#include "game/rules/LogicMgr.h"

namespace Veze
{

class DataSync;
class Graphics;

class InterfaceMgr
{
public:
    explicit InterfaceMgr(Board* board) : mBoard(board) {}

    void Clear() {}
    void Update() {}
    void UpdatePaused() {}
    void InitLevel() {}
    void SyncState(DataSync&) {}
    void SyncStageNum() {}
    void UpdateInterfaceColor() {}
    void DrawBack(Graphics*) {}
    void DrawFront(Graphics*) {}
    void BeginShot() {}
    void EndShot() {}
    void DoShotMeterBlink() { ++mShotMeterBlinks; }
    void AddScoreUpdateDelay(int ticks)
    {
        if (ticks > mScoreUpdateDelay)
            mScoreUpdateDelay = ticks;
    }
    void SettleDown() {}
    bool IsScoreAccurate() const { return true; }
    void UpdateHighScore(bool) {}
    void SetNumBalls(int n) { mNumBalls = n; }
    void AddBottomBall(int) { ++mNumBalls; }
    void AddTopBalls(int count) { mNumBalls += count; }
    int GetNumBalls() const { return mNumBalls; }
    // Stand-in for the ball tube's place on the screen: a fixed x and the top ball's y.
    int GetBallX() const { return mBallX; }
    int GetTopBallY() const { return mTopBallY; }
    // Sets the rules' gun load state to 2: the ball is in the launcher.
    void LoadGun() { mBoard->mLogicMgr->mGunLoadState = 2; }
    void DoFever() {}
    void DoFeverBlink() {}
    void DoFeverMultBlink() {}

    Board* mBoard; // not owned
    int mScoreUpdateDelay = 0;
    int mReplayCover = 0;
    int mReplayCounter = 0;
    bool mBallsSettled = true;
    int mShotMeterValue = 0;
    int mShotMeterBlinks = 0;
    int mNumBalls = 0;
    // Stand-in tube position (screen pixels).
    int mBallX = 30;
    int mTopBallY = 300;
};

} // namespace Veze
