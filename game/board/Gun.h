// The launcher at the top of the play field: a small triangle that turns toward the player's
// aim, holds the loaded ball at its muzzle and releases it with the launch velocity when the
// player fires. It also carries the aiming guide: the predicted path of the loaded ball, run
// through the real ball update and the collision manager, drawn as the straight guide and the
// bouncing ribbon.
#pragma once

#include "game/board/Ball.h"
#include "game/board/Poly.h"

#include <list>
#include <utility>
#include <vector>

namespace Veze
{

class BoardObjectHost;

class Gun : public Poly
{
public:
    explicit Gun(BoardObjectHost* board);
    ~Gun() override;

    // The loaded ball and the guide's ball, then the path's.
    void DropHeldObjects(HeldObjects& held) override;
    void SyncState(DataSync& sync) override;
    int GetClass() const override;
    void Update() override;
    void UpdateSlowMo(float fraction) override;
    void Draw(Graphics* g) override;

    void CalcPoints();
    // Where the loaded ball stands (the point Fire launches it from) with the launcher turned to
    // angle: beside the barrel's axis, as the barrel holds it.
    VezeVector2 BallPoint(float angle) const;
    bool SetAngle(float angle, bool immediate);
    float CalcAngularVelocity();
    void UpdateCommon();
    void Reload(Ball* ball);
    SmartPtr<Ball> Fire(bool useSteady);
    bool CanFire() const { return mBall != nullptr; }
    void SetElectrified(bool on);
    void SetFireball(bool on);
    void Clear();

    // The aiming guide.
    void SetDoBouncyGuide(bool on);
    void UpdateBouncyGuide();
    PhysObj* TryFindCollisionZid();
    static void FIndCollisionZidNotify(PhysObj* ball, PhysObj* other);
    int GetMaxGuideLength() const;
    bool NeedDrawMouseClick() const;
    void DrawGuide(Graphics* g, bool showStraight);
    void DoDrawGuide(Graphics* g, float x, float y, float angle, float speed, int hitStep, int length,
                     int start, bool arrowEnd);
    void DrawBouncyGuide(Graphics* g);

    BoardObjectHost* mBoard; // not owned
    int mUpdateCnt = 0;
    float mAngle = 0;
    float mTargetAngle = 0;
    float mBallX = 0;
    float mBallY = 0;
    // The launch speed as built; a challenge may change it for its levels.
    static constexpr float kDefaultSpeed = 4.0f;
    float mSpeed = kDefaultSpeed;
    float mTipLength = 30.0f;
    float mHalfWidth = 10.0f;
    float mBarrelOffset = 60.0f;
    float mBallOffset = 26.0f;
    VezeVector2 mHitDir;
    float mHitDirChange = 1000.0f;
    bool mMeasureHitDir = true;
    float mLastAngle = 0;
    float mSteadyAngle = 0;
    int mSteadyTick = 0;
    int mSteadyCnt = 0;
    bool mDoBouncyGuide = false;
    bool mGuideNoHoleOut = false;
    int mGuideHitStep = -1;
    int mGuideHoleOutStep = -1;
    bool mGuideHitMoving = false;
    bool mFireball = false;
    bool mZenShot = false;
    VezeVector2 mGuideHitPos;
    float mGuideHitAngle = 0;
    float mShotAngle = 0;
    float mShotX = 0;
    float mShotY = 0;
    float mShotSpeed = 0;
    SmartPtr<Ball> mBall;
    SmartPtr<Ball> mGuideBall;
    std::vector<VezeVector2> mGuidePath;
    std::list<std::pair<float, int>> mTurnHistory;

    static PhysObj* mTryFindCollisionZid;

private:
    VezeVector2 GuidePoint(float x, float y, float angle, float speed, int n) const;
};

// The turn from FROM to TO the short way, in (-pi, pi] for angles in [0, 2pi).
float CalcAngleDiff(float from, float to);
int sign(float x);

void DrawGuideLine(Graphics* g, float x1, float y1, float x2, float y2, float x, float y);
void DrawGuideTriangle(Graphics* g, float x1, float y1, float x2, float y2, float x, float y);

} // namespace Veze
