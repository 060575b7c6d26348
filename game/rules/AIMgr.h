// The computer opponent's shot search. It copies the board, flies one simulated ball per
// candidate angle through the copy over the board's ticks, prices each flight, then turns the
// launcher to the best angle and has the rules fire. The Zen power and the hidden helper use the
// same search around the player's aim. One search per board; the work is spread over the ticks.
#pragma once

#include "framework/data/RefCount.h"
#include "framework/graphics/VezeVector.h"

#include <list>
#include <vector>

namespace Veze
{

class AIBall;
class Board;
class CollisionMgr;
class Graphics;
class PhysObj;

class AIMgr
{
public:
    enum Mode : int
    {
        kComputer = 0,
        kZen = 1,
        kHiddenHelper = 2,
    };

    explicit AIMgr(Board* board);
    virtual ~AIMgr();
    AIMgr(const AIMgr&) = delete;
    AIMgr& operator=(const AIMgr&) = delete;

    void Clear();
    void BeginThinking(bool refine, float angle, int mode, int advance);
    void BeginThinking2(bool refine, float angle, int advance);
    void Update();
    void UpdateOneFrame();
    static void NotifyCollision(PhysObj* ball, PhysObj* obj);
    float GetAngleForZid(PhysObj* zid) const;
    float KeepAngleInRange(float angle) const;
    float CalcDefAngle();
    bool GetEyePos(VezeVector2& pos) const;
    void UpdateFreeBallRadius(int frames);
    void Draw(Graphics* g);

    Board* mBoard; // not owned
    CollisionMgr* mCollisionMgr;
    std::list<SmartPtr<PhysObj>> mCopiedObjects;
    std::list<SmartPtr<PhysObj>> mStillObjects;
    std::list<SmartPtr<PhysObj>> mBucketParts;
    std::vector<SmartPtr<AIBall>> mBalls;
    SmartPtr<AIBall> mBest;
    SmartPtr<AIBall> mUnchangedBall;
    SmartPtr<AIBall> mBestPartner;
    // The copy's pegs that were unlit when the search began, in board order: the power
    // imitations count these, never the board's own pegs.
    std::vector<PhysObj*> mCopyZids;
    // The candidate angles of the running search, in launch order.
    std::vector<float> mCandidates;
    bool mDebugDraw = false;
    bool mThinking = false;
    bool mRefine = false;
    int mFrameBudget = 500;
    int mFramesPerUpdate = 1;
    int mFrameCounter = 0;
    int mEyeDir = 1;
    int mTurnDelay = 30;
    float mChosenAngle = 0;
    bool mGuideActive = false;
    bool mFireballActive = false;
    bool mChainlightningActive = false;
    int mMode = kComputer;
    float mMinAngleDeg = 4.5f;
    float mMaxAngleDeg = 175.5f;
    float mMinAngle = 0;
    float mMaxAngle = 0;
    VezeVector2 mEyePos;
    VezeVector2 mEyeTarget;
    int mParityCounter = 0;
    int mBucketTargetRadius = 0;
    // The time-bomb detonation frame the chosen candidate asks for; -1 for none.
    int mDetonationRequest = -1;
    // Chainlightning: the launch offset of each ball (frames it waits before it flies).
    std::vector<int> mLaunchOffsets;

    static int mSkillLevel;

    // Prices every candidate's flight and chooses the angle (the tick the simulation ends).
    void Evaluate();

private:
    void MakeCandidates(float angle, float refineAngle);
    // Moves the copy's moving objects, and those whose path rides on another, ADVANCE ticks on.
    static void MoveAhead(const std::vector<PhysObj*>& objects, int advance);
    void AimTick();
};

} // namespace Veze
