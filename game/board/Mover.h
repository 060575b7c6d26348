// A movement path: a closed periodic motion about a centre (line, circle, ellipse, figure eight,
// arc, swing, spin, sawtooth or a five-lobed curve) with optional pauses, phase shifts and a
// rotation of the whole path. Shared by reference count between the board objects that move on
// it; a path may ride on another path, whose position then carries its centre.
#pragma once

#include "framework/data/RefCount.h"
#include "framework/graphics/VezeVector.h"
#include "game/board/EditValObj.h"

namespace Veze
{

class DataSync;
class Graphics;

// a mod b with a non-negative result: b - ((-a) mod b) for negative a (so a negative multiple of
// b gives b). b must be at least 1.
int MyMod(int a, int b);

class Mover : public EditValObj
{
public:
    Mover();
    ~Mover() override;

    bool EditGetSetValHook(const std::string& key, bool set) override;
    // The mover this one rides on.
    void DropHeldObjects(HeldObjects& held) override;

    void InitDefaults();
    void SyncState(DataSync& sync);
    void SetPos(float x, float y);
    void Translate(float dx, float dy);
    // The cycle position of FRAME: 0 <= t < 1, or -1 < t <= 0 when the frame shifted by the
    // offsets is negative.
    float GetMovePos(int frame) const;
    // Ticks from FRAME until the path reaches the cycle position PHASE (0 to 1).
    int GetTimeTillPhase(int frame, float phase) const;
    // Sets mPos and mAngle for FRAME plus FRACTION of a tick.
    void CalcPos(int frame, float fraction);
    // Outlines the path in ten segments, in board units.
    void DrawMovement(Graphics* g);

    int mType = 0;
    int mOffset = 0;
    int mRadius = 0;
    int mTime = 200;
    float mPhase = 0;
    float mMoveRotation = 0;
    int mRadius2 = 0;
    int mPause1 = 0;
    int mPhase1 = 0;
    int mPause2 = 0;
    int mPhase2 = 0;
    float mMaxAngle = 0;
    float mPostDelayPhase = 0;
    float mRotation = 0;
    SmartPtr<Mover> mBaseMover;
    VezeVector2 mBasePos;
    VezeVector2 mPos;
    VezeVector2 mCenter;
    float mAngle = 0;

private:
    void CalcKindPos(float t, int frame);
    // Reads the reference to the base path, refusing one that would close a circle.
    void ReadBaseMover(DataSync& sync);

    // Set while this path's record is being read: a base path read inside it that names it (or
    // this path itself) would ride on a path that rides on it.
    bool mRecordOpen = false;
};

} // namespace Veze
