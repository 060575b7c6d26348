// The lightning rod that rides on the free-ball bucket at the bottom of the board: it rises while
// an electrified ball is in play, pulses and sheds rings, zaps with crackles when a chain of
// lightning reaches the bucket, and sinks back to rest. The rules own one, reset it with the
// level, update it once per tick and draw it in their fore layer; it is not saved.
//
// The zap's jitter and crackles draw from the game's generator (Rand, GetRandFloat) in a fixed
// order, since they run while the game is deterministic; the crackles' colours and the sparks
// are visual choices from VisualRandom.
#pragma once

#include "game/board/LightningSparkEffect.h"

#include <vector>

namespace Veze
{

class EffectMgr;
class Graphics;
class Hole;
class Image;

// What the rod asks of the rules that own it and of their board.
class LightningOrbOwner
{
public:
    virtual ~LightningOrbOwner() = default;

    // The rules have a board.
    virtual bool HasBoard() const = 0;
    // The board's slow-motion accumulator skips this tick.
    virtual bool IsSlowMoSkipTick() const = 0;
    // The board's moving free-ball bucket, or null.
    virtual Hole* GetBucket() const = 0;
    // The loaded ball or a ball in play is electrified.
    virtual bool IsLightningBallActive() const = 0;
    // The fever finale has started.
    virtual bool IsFeverStarted() const = 0;
    // The board's effect manager, or null.
    virtual EffectMgr* GetEffectMgr() const = 0;
};

class LightningOrb
{
public:
    enum State : int
    {
        STATE_REST = 0,
        STATE_RISING = 1,
        STATE_UP = 2,
        STATE_ZAP = 4,
        STATE_WAIT_BUCKET = 5,
        STATE_FALLING = 6,
        STATE_PAUSE = 7,
        STATE_LOWERING = 8,
        STATE_SPENT = 9,
    };

    explicit LightningOrb(LightningOrbOwner* owner);
    LightningOrb(const LightningOrb&) = delete;
    LightningOrb& operator=(const LightningOrb&) = delete;

    void Reset();
    // One update tick; nothing at all without a board or bucket, or on a skipped slow-motion
    // tick.
    void Update();
    void Draw(Graphics* g);
    // Starts a zap over the bucket at X (a chain of lightning ended there).
    void StartZap(int x);

    void syncPosWithBucket();
    // The rod's x for HOLE (the board's bucket when null): up to EXTRA + 32 units to either side
    // of the bucket in time with its sweep; 0 without a bucket.
    float GetPosX(int unused, int extra, Hole* hole) const;
    void drawRings(Graphics* g, Image* image, int yOffset);

    int mState = STATE_REST;
    int mBaseX = 0;
    float mBaseY = 0;
    int mX = 0;
    float mY = 586;
    float mVelY = 0;
    float mTopY = 512;
    float mRestY = 586;
    int mRingLife = 90;
    LightningOrbOwner* mOwner;
    LightningSparkEffect mSparks;
    int mStateTicks = 0;
    int mPulseTicks = 0;
    int mRingTicks = 0;
    int mPulsePeriod = 50;
    int mRingInterval = 25;
    std::vector<int> mRings;

private:
    void StepState(Hole* bucket);
    void StepRising();
    void StepUp();
    void StepZap();
    void StepWaitBucket(Hole* bucket);
    void StepFalling();
    void StepLowering();
    void AddCrackle();
};

} // namespace Veze
