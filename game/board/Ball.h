// The round board object. A ball in play falls under gravity, carries a velocity in board units
// per tick and is moved once per tick by its collision step or a plain move; a round zid (a
// peg) is a held ball that never falls and stands as an obstacle of infinite mass. The ball
// also keeps its still check, hole transfer, hat, fireball and lightning states, their loop
// sounds and its drawing.
#pragma once

#include "framework/data/DataSyncTemplates.h"
#include "game/board/PhysObj.h"

#include <vector>

namespace Veze
{

class LightningSparkEffect;
class SoundInstance;

class Ball : public PhysObj
{
public:
    explicit Ball(bool zid);
    ~Ball() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    // The hat and the object the ball leaves a hole by, then the path's.
    void DropHeldObjects(HeldObjects& held) override;
    void SyncState(DataSync& sync) override;
    int GetClass() const override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    void UpdateSlowMo(float f) override;
    void DrawShadow(Graphics* g) override;
    void Draw(Graphics* g) override;
    void AddedToGame() override;
    VezeVector2 GetCenter() const override { return VezeVector2(mX, mY); }
    float GetXPos() const override { return mX; }
    float GetYPos() const override { return mY; }
    bool IsCollidableWith(PhysObj* other) override;

    void SetAbsPos(float x, float y);
    void SetRadius(float r);
    void SyncBounds();
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetRadius() const { return mRadius; }

    void SetFireball(bool on);
    void SetFireballRadius();
    void SetElectrified(bool on, int soundDelay);
    void SetHat(bool wear, bool magic);
    void SetHoleOut(PhysObj* exitObj, int delay);

    void StartFireballSound();
    void StartLightningSound();
    void StopFireballSound();
    void StopLightningSound();
    void UpdateLightningSound();
    void UpdateEffects();
    void DrawHat(Graphics* g);

    // The collision step and responses.
    bool DoCollideUpdate(std::vector<PhysObj*>& candidates, VezeVector2* firstContact);
    void DoNonCollideUpdate();
    bool CheckCollision(const VezeVector2& pos, const VezeVector2& vel, float radius, float& time,
                        VezeVector2& contact);
    bool CheckCollision(PhysObj* obj, float maxTime, float extraRadius);
    bool CheckBallCollision(Ball* other);
    void DoBallCollision(Ball* other);
    void DoBallBallCollision(Ball* other);
    void DoBallZidCollision(Ball* zid);
    void DoLineCollision(VezeVector2& vel, PhysObj* obj, VezeVector2& normal, VezeVector2& contact,
                         VezeVector2& hitVel, VezeVector2& spinVel);

    static float mDefRadius;

    int mStillTicks = 0;
    int mBallId = 0;
    // The ball's slot on the board (0 or 1), handed out when the board takes it.
    int mSlotId = 0;
    float mX = 0;
    float mY = 0;
    float mLastX = 0;
    float mLastY = 0;
    float mVelX = 0;
    float mVelY = 0;
    float mHatX = 0;
    float mHatY = 0;
    VezeVector2 mStillPos[5];
    float mDrawX = 0;
    float mDrawY = 0;
    float mRadius = 6.0f;
    bool mHeld = false;
    bool mMovedThisTick = false;
    bool mCollidedThisTick = false;
    bool mReplaySynced = false;
    bool mHitFlipper = false;
    bool mHitFreeBallCover = false;
    bool mWrapped = false;
    int mTicksSinceRoll = 1000000;
    int mAuxTicks = 1000000;
    int mHoleOutTicks = 0;
    SmartPtr<PhysObj> mHoleOutObj;
    int mStreakTicks = 0;
    int mStreakCount = 0;
    int mLastHitTick = -1000;
    bool mSpooky = false;
    bool mFireball = false;
    bool mElectrified = false;
    LightningSparkEffect* mSparks = nullptr;
    bool mHitBumperHole = false;
    bool mRealBall = true;
    bool mStillNudged = false;
    bool mHasCollided = false;
    VezeVector2 mLastNormal;
    float mLastImpact = 0;
    int mBucketTick = 0;
    int mBucketCount = 0;
    int mWallTick = 0;
    int mWallCount = 0;
    int mBucketMinY = 10000;
    // The distance travelled since the last spark of the finale's trail.
    float mTrailDist = 0;
    SoundInstance* mFireballSound = nullptr;
    SoundInstance* mLightningSound = nullptr;
    SmartPtr<Ball> mHatBall;
    bool mPassMode = false;
    bool mWearsHat = false;
    int mLightningSoundDelay = 0;

private:
    void StillCheck();
    void HatMotion();
    void SetSweptBox();
};

// Records name a ball by reference (the hat ball); a new one read from them is a ball in play.
template <> struct DataSyncObjectTraits<Ball>
{
    static Ball* New() { return new Ball(false); }
    static int GetClass(Ball& object) { return object.GetClass(); }
};

} // namespace Veze
