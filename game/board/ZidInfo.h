// The game state of one zid (a peg or brick the ball lights up): its kind, whether it is lit,
// the timers of its hit, flash, blink and crumble animations, the highlight glow of aiming hints
// and the lightning sparks of an electrified zid.
#pragma once

#include "game/board/EditValObj.h"

#include <cstdint>
#include <memory>

namespace Veze
{

class Ball;
class Brick;
class DataSync;
class Graphics;
class Image;
class LightningSparkEffect;
class PhysObj;

enum ZidType : int
{
    ZID_NONE = 0,
    ZID_NORMAL = 1,
    ZID_GOAL = 2,
    ZID_SCORE = 3,
    ZID_POWERUP = 4,
};

// True for the five zid kinds; the image tables of pegs and bricks are indexed only after this.
inline bool IsValidZidType(int type)
{
    return type >= ZID_NONE && type <= ZID_POWERUP;
}

class ZidInfo : public EditValObj
{
public:
    ZidInfo();
    ~ZidInfo() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    virtual void SyncState(DataSync& sync);

    void Reset();
    void SetHit(bool hit);
    void DoFlash(int kind);
    void DoFlashBlink(int cycles);
    void IncCrumble();
    // The per-tick step of the zid held by OBJ.
    void Update(PhysObj* obj);
    // The zid's light layer (hit pulse and flower bloom) of OBJ.
    void DrawLight(PhysObj* obj, Graphics* g);
    // A round zid and a brick zid with their type's images and blink and glow overlays.
    void DrawBall(Ball* ball, Graphics* g, bool glowPass);
    void DrawBrick(Brick* brick, Graphics* g, bool glowPass);
    // One frame of the hit pulse of a zid type at the pixel point (x, y).
    void DrawBigPulse(Graphics* g, int typeIndex, float x, float y, int frame, int kind);
    void DrawColorblind(Graphics* g, PhysObj* obj);
    // The peg image of a table index (0 to 7; 8 and beyond have none).
    static Image* GetZidImage(int index, bool large);

    // The index into the peg and brick image tables: the type less one, plus four while lit.
    // Only for the four zid kinds (not ZID_NONE).
    int GetImageIndex() const;

    static constexpr int kBlinkKind = 10;
    static constexpr int kCrumbleEnd = 100;
    // The hit timer and the flash count read from a record lie from 0 to this, so that the
    // ticks' steps from there cannot overflow.
    static constexpr int kMaxCount = 1 << 30;

    ZidType mType = ZID_NORMAL;
    bool mHit = false;
    bool mVariable = true;
    bool mCrumble = false;
    bool mFlower = false;
    int mHitTimer = 0;
    int mCrumbleCount = 0;
    int mFlashCount = 0;
    int mFlashKind = 0;
    float mGlow = 0;
    float mGlowTarget = 0;
    std::unique_ptr<LightningSparkEffect> mSparks;

    static bool mColorblind;
    static bool mFullSized;
};

} // namespace Veze
