// Stand-in for the board's effect manager: the least the play field and the rules call, so that
// the game runs until the full effect manager with its drawing lands. It keeps plain effect
// records that age one tick per update and go when their life runs out; it draws nothing.
#pragma once

#include <list>
#include <vector>

namespace Veze
{

class Ball;
class DataSync;
class Graphics;
class PhysObj;

enum EffectType : int
{
    EFFECT_SPARKLE = 4,
    EFFECT_FIREBALL_FIRE = 5,
    EFFECT_STREAK = 6,
    EFFECT_RIBBON = 7,
    EFFECT_COINFLIP = 8,
    EFFECT_HAT = 32,
    EFFECT_MASTERBADGE = 35,
    EFFECT_FIREBALL_EMBER = 46,
};

class Effect
{
public:
    int mType = 0;
    int mPriority = 0;
    int mAge = 0;
    int mLife = 100;
    float mX = 0;
    float mY = 0;
    float mVelX = 0;
    float mVelY = 0;
    float mGravity = 0;
    float mFallRate = 0;
    float mAngle = 0;
    float mSpin = 0;
    int mColor = 0xFFFFFF;
    bool mFlag = false;
    int mStage = 0;
    int mAnimStep = 0;
    int mFrameOffset = 0;
};

class EffectMgr
{
public:
    void Clear() { mEffects.clear(); }
    void Update(bool)
    {
        for (auto it = mEffects.begin(); it != mEffects.end();)
        {
            Effect& e = *it;
            ++e.mAge;
            e.mX += e.mVelX;
            e.mY += e.mVelY;
            e.mVelY += e.mGravity;
            if (e.mLife > 0 && e.mAge >= e.mLife)
                it = mEffects.erase(it);
            else
                ++it;
        }
    }
    void UpdateSlowMo(float) {}
    void Draw(Graphics*, int) {}
    void SyncState(DataSync&) {}

    Effect* AddEffect(int type, float x, float y, int priority, bool atFront)
    {
        Effect e;
        e.mType = type;
        e.mX = x;
        e.mY = y;
        e.mPriority = priority;
        if (atFront)
        {
            mEffects.push_front(e);
            return &mEffects.front();
        }
        mEffects.push_back(e);
        return &mEffects.back();
    }
    Effect* GetEffectByType(int type)
    {
        for (Effect& e : mEffects)
            if (e.mType == type)
                return &e;
        return nullptr;
    }
    void GetEffectsByType(std::vector<Effect*>& out, int type)
    {
        for (Effect& e : mEffects)
            if (e.mType == type)
                out.push_back(&e);
    }
    Effect* SetPriority(Effect* effect, int priority)
    {
        effect->mPriority = priority;
        return effect;
    }
    void AddCannonBlast(float, float, float) {}
    // The coin lands when its life is over; the effect then goes.
    Effect* AddCoinFlip(float x, float y, bool outcome)
    {
        Effect* e = AddEffect(EFFECT_COINFLIP, x, y, 1, false);
        e->mLife = 250;
        e->mFlag = outcome;
        return e;
    }
    void AddFeverBlast(float, float) {}
    void AddFeverPointsBlast(float, float) {}
    void AddLevelBumper(PhysObj*) {}
    void FinishFeverRainbow() {}
    Effect* AddRibbon(float x, float y, int kind, int delay)
    {
        Effect* e = AddEffect(EFFECT_RIBBON, x, y, 1, false);
        e->mStage = kind;
        e->mAge = -delay;
        e->mLife = 0;
        return e;
    }
    Effect* AddMasterBadge(float x, float y, int delay)
    {
        Effect* e = AddEffect(EFFECT_MASTERBADGE, x, y, 1, false);
        e->mAge = -delay;
        e->mLife = 0;
        return e;
    }

    std::list<Effect> mEffects;
};

} // namespace Veze
