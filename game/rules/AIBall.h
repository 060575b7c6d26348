// The ball the computer opponent's shot search flies for one candidate angle in its copy of the
// board. It moves with the ordinary ball physics but never changes what it hits: it keeps its
// own map of the pegs it touched, prices every new hit as the rules would, imitates the powers a
// power peg would start, finishes on the objects that end or distort a real shot, and notes the
// frames of the events the search's evaluation weighs.
#pragma once

#include "game/board/Ball.h"

#include <map>
#include <vector>

namespace Veze
{

class AIMgr;
class DataSync;
class RefCount;

class AIBall : public Ball
{
public:
    enum State : int
    {
        kFlying = 0,
        kFinished = 1,
        kRemoved = 2,
    };

    AIBall();
    ~AIBall() override;

    // Takes over the other ball's flight so far: its angle, score, hits and own objects (shared).
    void CopyAttributes(AIBall* other);
    // Gives this ball its own copy of the private objects serialized in WRITER, reusing the
    // movers registered there as SHARED.
    void SyncObjects(DataSync& writer, const std::vector<RefCount*>& shared);
    // The ball's own objects, then what a ball holds.
    void DropHeldObjects(HeldObjects& held) override;

    bool IsCollidableWith(PhysObj* obj) override;
    void NotifyCollision(PhysObj* obj) override;
    void Update() override;

    // The power imitations.
    void DoMultiball(PhysObj* zid);
    void DoExploder(PhysObj* zid);
    void DoFeverTron(PhysObj* zid);
    void DoTimeBomb();

    float mLaunchAngle = 0;
    int mGoalPegsLeft = 0;
    int mScore = 0;
    int mZidPoints = 0;
    int mGoalPegsHit = 0;
    int mFirstCollisionFrame = -1;
    int mZidFrames[3] = {-1, -1, -1};
    int mFirstGoalFrame = -1;
    int mPowerFrame = -1;
    int mZidContacts = 0;
    int mHoleFrame = -1;
    // The frame of each hit; for a crumbling zid its hit state (-1, -2, then the crumble frame).
    std::map<ZidInfo*, int> mHitMap;
    std::vector<VezeVector2> mPath;
    int mState = kFlying;
    bool mCoverTouched = false;
    int mDetonationScore = -1;
    // -1 no time bomb, 0 armed, above 0 the frame of the best detonation found.
    int mDetonationFrame = -1;
    int mDetonationGoalsLeft = 100;
    bool mFirstHitMoving = false;
    bool mBoardChangingPower = false;
    std::vector<SmartPtr<PhysObj>> mOwnObjects;
    std::vector<bool> mContactBits;
    AIBall* mPartner = nullptr; // not owned
    bool mMultiballCopy = false;
    // Frames the ball still waits before it flies (a later launch); 0 once it flies.
    int mLaunchWait = 0;
    int mLaunchFrame = 0;

    static bool mShowPath;
    static int mThinkCount;
    static AIMgr* mAIMgr;
    static int mPowerup;
    static bool mHadPowerup;

private:
    bool IsComputerPlayer() const;
};

} // namespace Veze
