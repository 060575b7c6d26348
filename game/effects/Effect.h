// One visual effect on the board: a plain record whose kind (EffectType) decides how it is drawn
// and how it is updated beyond the common rules of age, life, motion and gravity. The kinds give
// their own meaning to the general-purpose fields (mSize, mColor, mVariant, mParam). Effects live
// by value in the lists of the board's EffectMgr, which alone sets their drawing layer.
//
// Age and delay: mUpdateCnt rises by one at the start of every update; a negative count is a start
// delay during which the effect is neither drawn nor moved nor given its kind update (ExtremeFever
// alone updates during its delay). A non-zero mDuration ends the effect in the first update whose
// age exceeds it.
#pragma once

#include "framework/data/RefCount.h"

#include <cstdint>

namespace Veze
{

class DataSync;
class Graphics;
class PhysObj;

// The values are stored in saved games and replays and never change. 3, 27, 30 and 45 belong to
// no kind.
enum class EffectType : int32_t
{
    Explosion = 1,
    Sparkle = 2,
    SparkleFever = 4,
    FireballFire = 5,
    Streak = 6,
    Ribbon = 7,
    CoinFlip = 8,
    Bubble = 9,
    SpaceCracks = 10,
    SpaceHalo = 11,
    SpaceBurst = 12,
    SpaceBubble = 13,
    SpaceStar = 14,
    FlowerSparkle = 15,
    FeverRay = 16,
    FeverStar = 17,
    FeverSpark = 18,
    FeverTrail = 19,
    FeverCrackle = 20,
    FeverScoreText = 21,
    LightningCrackle = 22,
    LightningBolt = 23,
    Pyramid = 24,
    Pyramid2 = 25,
    FeverRainbow = 26,
    CatcherGlow = 28,
    CatcherMote = 29,
    ExtremeFever = 31,
    Hat = 32,
    Pelko = 33,
    BallHole = 34,
    MasterBadge = 35,
    SpookyPoof = 36,
    SpookyGhost = 37,
    SpookyEyes = 38,
    SpookySparkle = 39,
    RainbowSpark = 40,
    Ember = 41,
    Smoke = 42,
    Fleck = 43,
    FlameTrail = 44,
    FireballEmber = 46,
    LevelBumper = 47,
    StyleSpin = 48,
    FeverNuke = 49,
    NukeStreak = 50,
};

class Effect
{
public:
    // A ribbon's mParam that sends the aced ribbon of a pair off from its corner.
    static constexpr int kRibbonFlyHome = 255;
    // The ticks a ribbon or badge lives on after the tap to continue.
    static constexpr int kRewardLeaveTicks = 20;

    Effect();
    Effect(const Effect& other);
    Effect& operator=(const Effect& other);
    virtual ~Effect();

    // Every field from mPriority to mIgnoreSlowMo back to zero; the object links stay.
    void Reset();
    // All nineteen fields, the links taking their own references.
    void CopyFrom(const Effect& other);
    int GetPriority() const { return mPriority; }
    // Only the manager calls this: the record's layer must match the list that holds it.
    void SetPriorityPrv(int priority) { mPriority = priority; }

    // The drawing of the effect's kind; nothing for a value that names no kind.
    void Draw(Graphics* g);
    // One ordinary update tick; false when the effect has finished. With SLOWMO (the board in
    // slow motion) the age and the kind update advance but the motion is left to UpdateSlowMo.
    bool Update(bool slowMo);
    // The motion step of a slow-motion tick, FACTOR of the full step; never finishes an effect.
    bool UpdateSlowMo(float factor);
    // Reads or writes the record in the layout of the stream's version.
    void SyncState(DataSync& sync);
    // The fewest bytes one record takes in the layout of VERSION.
    static int MinRecordSize(int version);

    // Kind updates.
    void UpdateBubble();
    // Runs also during the start delay.
    void UpdateExtremeFever();
    void UpdateFeverStar();
    // Runs every tick, also in slow motion.
    void UpdateFeverSpark();
    void UpdateFeverCrackle();
    void UpdateSparkleFever();
    void UpdateRibbon();
    void UpdateCoin();
    void UpdateBallHole();
    void UpdateHat();
    void UpdateStyleSpin();
    void UpdateSpaceStar();
    void UpdateSpookyTrail();
    void UpdatePyramid();
    void UpdateCatcherMote();
    void UpdateFlowerSparkle();
    void UpdatePelko();

    // Kind drawing.
    void DrawExplosion(Graphics* g);
    void DrawSparkle(Graphics* g);
    void DrawFireballFire(Graphics* g);
    void DrawStreak(Graphics* g);
    void DrawBubble(Graphics* g);
    void DrawSmoke(Graphics* g);
    void DrawFleck(Graphics* g);
    void DrawFlameTrail(Graphics* g);
    void DrawFireballEmber(Graphics* g);
    void DrawLightningBolt(Graphics* g);
    void DrawLightningCrackle(Graphics* g);
    void DrawEmber(Graphics* g);
    void DrawFeverRay(Graphics* g);
    void DrawFeverStar(Graphics* g);
    void DrawFeverSpark(Graphics* g);
    void DrawFeverTrail(Graphics* g);
    void DrawFeverCrackle(Graphics* g);
    void DrawFeverScoreText(Graphics* g);
    void DrawFeverRainbow(Graphics* g);
    void DrawRainbowSpark(Graphics* g);
    void DrawExtremeFever(Graphics* g);
    void DrawRibbon(Graphics* g);
    void DrawMasterBadge(Graphics* g);
    void DrawCoinFlip(Graphics* g);
    void DrawBallHole(Graphics* g);
    void DrawHat(Graphics* g);
    void DrawLevelBumper(Graphics* g);
    void DrawStyleSpin(Graphics* g);
    void DrawSpaceCracks(Graphics* g);
    void DrawSpaceBurst(Graphics* g);
    void DrawSpaceBubble(Graphics* g);
    void DrawSpaceHalo(Graphics* g);
    void DrawSpaceStar(Graphics* g);
    void DrawSpookyPoof(Graphics* g);
    void DrawSpookyGhost(Graphics* g);
    void DrawSpookyEyes(Graphics* g);
    void DrawSpookySparkle(Graphics* g);
    void DrawPyramid(Graphics* g);
    void DrawPyramid2(Graphics* g);
    void DrawCatcherGlow(Graphics* g);
    void DrawCatcherMote(Graphics* g);
    void DrawFlowerSparkle(Graphics* g);
    void DrawPelko(Graphics* g);

    // A banner letter's place now, its slides and rise applied, in the units of mX and mY.
    void GetExtremeFeverPos(float& x, float& y) const;

    int mPriority;
    EffectType mType;
    int mUpdateCnt;
    int mDuration;
    float mX;
    float mY;
    float mVelX;
    float mVelY;
    float mGravity;
    float mAngle;
    float mSpin;
    int mSize;
    int mColor;
    int mVariant;
    int mParam;
    bool mIgnoreSlowMo;
    SmartPtr<PhysObj> mObj1;
    SmartPtr<PhysObj> mObj2;
    SmartPtr<PhysObj> mObj3;

private:
    // The kind update of the effect's type, when it has one.
    void UpdateKind();
    // The position step, then gravity, FACTOR of a full tick.
    void Move(float factor);
};

} // namespace Veze
