// The particle emitter: a board object that sprays image particles from a rectangle or an
// ellipse at a rate that follows a curve. Each particle lives a fixed time and its alpha,
// colour, scale, rotation, extra velocity and offset follow curves over its life. An emitter
// can sleep until a named zid is hit (or be put to sleep by it) and can run ahead on its first
// update so that the board starts with particles in flight.
#pragma once

#include "game/board/PhysObj.h"
#include "game/effects/CurvedVal.h"  // layers: emitters animate with the effects' curves

#include <string>
#include <vector>

namespace Veze
{

class Emitter;

class GameParticle
{
public:
    explicit GameParticle(Emitter* emitter) : mEmitter(emitter) {}

    // Ages the particle by one tick; false once it has died.
    bool Update();
    void Draw(Graphics* g, int ox, int oy);

    float mX = 0;
    float mY = 0;
    float mAccelX = 0;
    float mAccelY = 0;
    Image* mImage = nullptr; // the emitter's particle image, not owned
    int mAge = 0;
    int mLife = 0;
    Emitter* mEmitter;
    float mSpeedX = 0;
    float mSpeedY = 0;
    int mFadeOutAt = -1;
    int mFadeInTime = 0;
    float mRot = 0;
    float mScaleOffset = 0;
    bool mOrientToVel = false;
    float mSpiralCount = 0;
    int mSpiralRadius = 0;
    float mSpiralPhase = 0;
};

class Emitter : public PhysObj
{
public:
    // Uniform integers 0 to 2147483647; the emitter's random draws come from here.
    using RandomFunc = int (*)();

    Emitter();
    ~Emitter() override;
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    void SyncState(DataSync& sync) override;
    int GetClass() const override;
    void EditDrawOutline(Graphics* g) override;
    void SetPos(float x, float y) override;
    void Translate(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawLight(Graphics* g) override;
    float GetXPos() const override { return mEmitPos.x; }
    float GetYPos() const override { return mEmitPos.y; }
    virtual void SetSize(int width, int height);

    void SetMaxParticles(int count);
    void Trigger();
    GameParticle* CreateParticle();
    // The live particles are 0 to GetParticleCount() - 1.
    int GetParticleCount() const { return mLastParticle + 1; }
    GameParticle* GetParticle(int index) const { return mParticles[index]; }

    // The largest pool and spawn area a record or a property may ask for.
    static constexpr int kMaxPool = 10000;
    static constexpr int kMaxSize = 100000;

    VezeVector2 mEmitPos{300, 200};
    VezeVector2 mEmitVel;
    float mEmitAccum = 0;
    int mWidth = 150;
    int mHeight = 150;
    bool mCircular = false;
    int mLastParticle = -1;
    int mMaxParticles = 0;
    int mPeakParticles = 0;
    std::string mTriggerObj;
    std::string mParticleImageName = "images/game/feverglowstar";
    Image* mParticleImage = nullptr; // belongs to the image cache
    CurvedVal mRate;
    CurvedVal mDistrib;
    CurvedVal mAlpha;
    CurvedVal mScale;
    CurvedVal mScaleVel;
    CurvedVal mColorR;
    CurvedVal mColorG;
    CurvedVal mColorB;
    CurvedVal mRotation;
    CurvedVal mRotationVel;
    CurvedVal mVelX;
    CurvedVal mVelY;
    CurvedVal mPosX;
    CurvedVal mPosY;
    float mRotationRand = 0;
    float mRandRate = 0;
    int mFastForward = 100;
    int mFastForwardLeft = 100;
    bool mSleeping = false;
    bool mTriggerSleep = true;
    bool mRateIsLooping = true;
    bool mAttached = false;
    bool mAdditive = true;
    bool mOrientRotToVel = false;
    bool mRandomStart = true;
    float mSpiralCount = 0;
    float mScaleRand = 0;
    float mAlphaFadeAt = 0.5f;
    float mAlphaInto = 0.1f;
    float mDuration = 0.75f;
    float mSoftwareRate = 0;
    float mHardwareRate = 1.0f;
    float mPolarVel = 0;
    float mPolarVelRand = 0;
    float mPolarAcc = 0;
    float mVelRot = 0;
    float mVelRotRand = 0;
    float mVelXRand = 0;
    float mVelYRand = 0;
    float mAccX = 0;
    float mParticleGravity = 0;
    std::vector<GameParticle*> mParticles;

    // The random source of every emitter; tests install their own.
    static RandomFunc mRandom;

private:
    double RandomFraction() const;
    void UpdateSingle();
    void UpdateParticles();
    void PlaceParticle(GameParticle* particle);
    bool LoadParticleImage();
    void ApplyRateMode();
    bool EditCurvedValSyncString(CurvedVal& value);
    void SyncCurve(DataSync& sync, CurvedVal& value);
};

} // namespace Veze
