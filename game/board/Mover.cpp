// Movement paths: cycle positions with pauses and phases, the fifteen path kinds, the record and
// the named properties.
#include "game/board/Mover.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/MathUtil.h"
#include "game/kit/GameUtil.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>

namespace Veze
{

namespace
{

// The path formulas use these single-precision constants.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

} // namespace

// In C++ % keeps the sign of its left operand, so a negative a is handled by its size. With b = 5,
// -3 gives 5 - 3 = 2, while -5 gives 5, so the result can equal b.
int MyMod(int a, int b)
{
    assert(b >= 1);
    if (a < 0)
        return b - ((-a) % b);
    return a % b;
}

Mover::Mover()
{
    InitDefaults();
}

Mover::~Mover() = default;

void Mover::DropHeldObjects(HeldObjects& held)
{
    held.Take(mBaseMover);
}

// Runs on construction and again before a record is read, so a field whose presence bit is clear
// gets its value from here. mRecordOpen is left alone, because it belongs to the reading in
// progress.
void Mover::InitDefaults()
{
    mType = 0;
    mOffset = 0;
    mRadius = 0;
    mTime = 200;
    mPhase = 0;
    mMoveRotation = 0;
    mRadius2 = 0;
    mPause1 = 0;
    mPhase1 = 0;
    mPause2 = 0;
    mPhase2 = 0;
    mMaxAngle = 0;
    mPostDelayPhase = 0;
    mRotation = 0;
    mBaseMover = nullptr;
    mPos = VezeVector2();
    mCenter = VezeVector2();
    mAngle = 0;
}

void Mover::SetPos(float x, float y)
{
    Translate(x - mCenter.x, y - mCenter.y);
}

void Mover::Translate(float dx, float dy)
{
    mPos.x += dx;
    mPos.y += dy;
    mCenter.x += dx;
    mCenter.y += dy;
}

// Takes the pauses out of the elapsed time, then adds mPhase. For example, period 200 with pauses
// of 20 and 30 at phases 25 and 75 makes a cycle of 250 frames: 0 to 50 moves, 50 to 70 holds at
// 50, 70 to 170 moves on to 150, 170 to 200 holds at 150, and the rest runs up to the end of the
// period.
float Mover::GetMovePos(int frame) const
{
    const int period = mTime;
    if (period < 1)
        return 0;
    // In 64 bits: pauses and phases come from level files, and their sums must not overflow.
    // Values that fit in an int give the same results as in int.
    const int64_t f = int64_t{frame} + mOffset;
    int s = 0;
    // mPause1 governs the whole pause scheme: when it is below 1, mPause2 has no effect either.
    if (mPause1 < 1)
    {
        s = ToIntSaturated(static_cast<float>(f) + mPhase * static_cast<float>(period));
    }
    else
    {
        const int64_t cycle = int64_t{period} + mPause1 + mPause2;
        int64_t q = f;
        if (cycle > 0)
        {
            // The phases are percentages of the period, while these four are frames in the longer
            // cycle: start and end of the first pause, then of the second. p2 builds on e1, so it
            // already contains the first pause.
            const int64_t p1 = int64_t{period} * mPhase1 / 100;
            const int64_t e1 = p1 + mPause1;
            const int64_t p2 = int64_t{period} * (int64_t{mPhase2} - mPhase1) / 100 + e1;
            const int64_t e2 = p2 + mPause2;
            // mPostDelayPhase is a share of the full cycle and shifts the timetable with its
            // pauses: 0.1 of 250 frames is 25. mPhase, added afterwards, shifts where on the path
            // the pauses fall.
            const int64_t m = (f + ToIntSaturated(mPostDelayPhase * static_cast<float>(cycle))) % cycle;
            if (m <= p1)
                q = m;
            else if (m <= e1)
                q = p1;
            else if (m <= p2)
                q = m - mPause1;
            else if (m <= e2)
                q = p2 - mPause1;
            else
                q = m - mPause1 - mPause2;
        }
        s = ToIntSaturated(static_cast<float>(q) + mPhase * static_cast<float>(period));
    }
    return static_cast<float>(s % period) / static_cast<float>(period);
}

int Mover::GetTimeTillPhase(int frame, float phase) const
{
    // In 64 bits as GetMovePos: the offset, pauses and phases come from level files, and their
    // sums must not overflow. The wait is at most a cycle (MyMod's, with a whole cycle behind
    // counting as a cycle ahead), given as INT_MAX past that.
    const int64_t period = mTime;
    const int64_t f = int64_t{frame} + mOffset;
    const auto wait = [](int64_t a, int64_t b)
    {
        const int64_t m = a < 0 ? b - ((-a) % b) : a % b;
        return static_cast<int>(std::min<int64_t>(m, INT_MAX));
    };
    // The same test as in GetMovePos, so both agree on when pauses count. With period 200, phase
    // 0.5 and no offset, frame 30 waits 70 ticks; at frame 150 the difference of -50 wraps to 150.
    if (mPause1 < 1)
    {
        if (period < 1)
            return 0;
        return wait(ToIntSaturated(phase * static_cast<float>(period)) - f, period);
    }
    const int64_t cycle = period + mPause1 + mPause2;
    if (period < 1 || cycle < 1)
        return 0;
    // Converts the phase to a frame of the paused cycle, the reverse of the mapping in GetMovePos.
    // With pauses of 20 and 30 at 25 and 75, phase 0.5 of 200 becomes 100 + 20 = 120. The
    // comparisons are strict because a phase equal to a pause's own is reached as that pause
    // begins.
    int64_t g = ToIntSaturated(phase * static_cast<float>(period));
    if (phase * 100.0f > static_cast<float>(mPhase1))
        g += mPause1;
    if (phase * 100.0f > static_cast<float>(mPhase2))
        g += mPause2;
    return wait(g - f, cycle);
}

void Mover::CalcPos(int frame, float fraction)
{
    // The centre shifts by how far the base has moved since the last call, so it keeps its own
    // offset: a base going from x 100 to 103 adds 3. Updating mBasePos makes a repeated call add
    // nothing. This comes before the early return so that a path without motion is carried too.
    if (mBaseMover != nullptr)
    {
        Translate(mBaseMover->mPos.x - mBasePos.x, mBaseMover->mPos.y - mBasePos.y);
        mBasePos = mBaseMover->mPos;
    }
    if (mType == 0 || mTime < 1)
    {
        mPos = mCenter;
        mAngle = mRotation;
        return;
    }
    const float t = GetMovePos(frame) + fraction / static_cast<float>(mTime);
    CalcKindPos(t, frame);
    if (mMoveRotation != 0)
        RotateXY(mPos.x, mPos.y, mCenter.x, mCenter.y, mMoveRotation);
}

// The size of mType picks the formula, and its sign gives the direction in the formulas that use
// d. A zero mRadius2 falls back to mRadius, and a zero mMaxAngle to half a turn in maxAngle.
// Vertical terms are subtracted, so positive angles lead towards smaller y.
void Mover::CalcKindPos(float t, int frame)
{
    const int kind = std::abs(mType);
    const float d = mType > 0 ? 1.0f : -1.0f;
    const float rx = static_cast<float>(mRadius);
    const float ry = static_cast<float>(mRadius2 != 0 ? mRadius2 : mRadius);
    const float cx = mCenter.x;
    const float cy = mCenter.y;
    const float a = kTwoPi * t * d;
    const float maxAngle = mMaxAngle != 0 ? mMaxAngle : kPi;
    // With two radii this is the tangent of the ellipse for a growing angle, found by evaluating
    // the point formula a quarter turn on: angle 0 yields about kHalfPi. Otherwise the angle
    // itself is used.
    const auto tangentAngle = [&](float angle)
    {
        if (mRadius2 == 0 || mRadius == 0)
            return angle + mRotation;
        return std::atan2(ry * std::sin(angle + kHalfPi), rx * std::cos(angle + kHalfPi)) + mRotation;
    };

    switch (kind)
    {
    case 1:
        mPos = VezeVector2(cx, cy - ry * std::sin(a));
        mAngle = mRotation;
        break;
    case 2:
        mPos = VezeVector2(cx + rx * std::cos(a), cy);
        mAngle = mRotation;
        break;
    case 3:
        mPos = VezeVector2(cx + rx * std::cos(a), cy - ry * std::sin(a));
        mAngle = mRotation;
        break;
    case 4:
        mPos = VezeVector2(cx + rx * std::cos(a), cy - ry * std::sin(2 * a) / 2);
        mAngle = mRotation;
        break;
    case 5:
        mPos = VezeVector2(cx + rx * std::sin(2 * a), cy - ry * std::sin(a));
        mAngle = mRotation;
        break;
    case 6:
    case 7:
    {
        // The quarter-period shift makes b start at 0, reach maxAngle at t = 0.5 and ease back. d
        // is not used, so the sign of mType makes no difference to these two kinds.
        const float b = maxAngle * (std::sin(kTwoPi * t - kHalfPi) + 1) / 2;
        if (kind == 6)
            mPos = VezeVector2(cx + rx * std::cos(b), cy - ry * std::sin(b));
        else
            mPos = VezeVector2(cx + rx * std::sin(b), cy - ry * std::cos(b));
        mAngle = mRotation;
        break;
    }
    case 8:
        mPos = VezeVector2(cx, cy);
        mAngle = (mMaxAngle == 0 ? a : mMaxAngle * d) + mRotation;
        break;
    case 9:
        mPos = VezeVector2(cx, cy);
        // Swings maxAngle to both sides, unlike the arcs above, which run from 0 to maxAngle.
        // mMoveRotation sets the middle of the swing.
        mAngle = (maxAngle * std::sin(kTwoPi * t) + mMoveRotation) * d + mRotation;
        break;
    case 11:
        // The object travels out from the centre and jumps back when the period ends. At t = 0.75
        // with ry = 80 it is 60 units away.
        mPos = VezeVector2(cx, cy - ry * (t - std::trunc(t)) * d);
        mAngle = mRotation;
        break;
    case 12:
        mPos = VezeVector2(cx + rx * (t - std::trunc(t)) * d, cy);
        mAngle = mRotation;
        break;
    case 13:
        mPos = VezeVector2(cx + rx * std::cos(a), cy - ry * std::sin(a));
        mAngle = tangentAngle(a);
        break;
    // GetMovePos already includes mPhase, so it is subtracted inside the sine and sets the middle
    // of the swing instead. With mPhase 0.25, mMoveRotation 0 and no offset, frame 0 puts c a
    // quarter turn round.
    case 14:
    {
        // The sub-tick fraction does not enter the swing angle.
        const float c = kTwoPi * mPhase * d +
                        (maxAngle * std::sin(kTwoPi * (GetMovePos(frame) - mPhase)) + mMoveRotation) * d;
        mPos = VezeVector2(cx + rx * std::cos(c), cy - ry * std::sin(c));
        mAngle = tangentAngle(c);
        break;
    }
    case 15:
        mPos = VezeVector2(cx + 0.8f * rx * std::cos(4 * a) + 0.2f * rx * std::cos(3 * a),
                           cy - 0.8f * ry * std::sin(3 * a) - 0.17725f * ry * std::sin(4 * a));
        break;
    default:
        // Kind 10 and unknown kinds keep the last position and angle.
        break;
    }
}

// Both writes and reads, so the order of the calls is the record format. A value follows later
// when its presence bit is set; when reading, the bits computed from the fields are replaced by
// those in the record.
void Mover::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        InitDefaults();
    // Marked open for as long as the record is read, however the reading ends.
    struct OpenRecord
    {
        bool& mOpen;
        const bool mWas;
        ~OpenRecord() { mOpen = mWas; }
    } open{mRecordOpen, mRecordOpen};
    if (reading)
        mRecordOpen = true;

    sync.SyncSByte(mType);
    sync.SyncFloat(mCenter.x);
    sync.SyncFloat(mCenter.y);
    sync.SyncShort(mTime);

    bool hasOffset = mOffset != 0;
    bool hasRadius = mRadius != 0;
    bool hasPhase = mPhase != 0;
    bool hasMoveRotation = mMoveRotation != 0;
    bool hasRadius2 = mRadius2 != 0;
    bool hasPause1 = mPause1 != 0;
    bool hasPause2 = mPause2 != 0;
    bool hasPhase1 = mPhase1 != 0;
    sync.SyncBoolBit(hasOffset);
    sync.SyncBoolBit(hasRadius);
    sync.SyncBoolBit(hasPhase);
    sync.SyncBoolBit(hasMoveRotation);
    sync.SyncBoolBit(hasRadius2);
    sync.SyncBoolBit(hasPause1);
    sync.SyncBoolBit(hasPause2);
    sync.SyncBoolBit(hasPhase1);
    sync.EndBit();

    bool hasPhase2 = mPhase2 != 0;
    bool hasPostDelayPhase = mPostDelayPhase != 0;
    bool hasMaxAngle = mMaxAngle != 0;
    bool hasAngle = mAngle != 0;
    bool hasBaseMover = mBaseMover.get() != nullptr;
    bool hasPos = mPos != mCenter;
    bool hasRotation = mRotation != 0;
    sync.SyncBoolBit(hasPhase2);
    sync.SyncBoolBit(hasPostDelayPhase);
    sync.SyncBoolBit(hasMaxAngle);
    sync.SyncBoolBit(hasAngle);
    sync.SyncBoolBit(hasBaseMover);
    sync.SyncBoolBit(hasPos);
    sync.SyncBoolBit(hasRotation);
    sync.EndBit();

    if (hasOffset)
        sync.SyncSShort(mOffset);
    if (hasRadius)
        sync.SyncSShort(mRadius);
    if (hasPhase)
        sync.SyncFloat(mPhase);
    if (hasMoveRotation)
        sync.SyncFloat(mMoveRotation);
    if (hasRadius2)
        sync.SyncSShort(mRadius2);
    if (hasPause1)
        sync.SyncShort(mPause1);
    if (hasPause2)
        sync.SyncShort(mPause2);
    if (hasPhase1)
        sync.SyncSByte(mPhase1);
    if (hasPhase2)
        sync.SyncSByte(mPhase2);
    if (hasPostDelayPhase)
        sync.SyncFloat(mPostDelayPhase);
    if (hasMaxAngle)
        sync.SyncFloat(mMaxAngle);
    if (hasAngle)
        sync.SyncFloat(mAngle);
    if (hasRotation)
        sync.SyncFloat(mRotation);
    // mBasePos travels with the reference so that the next CalcPos shifts the centre by the base's
    // movement since then, not by its full coordinates.
    if (hasBaseMover)
    {
        sync.SyncFloat(mBasePos.x);
        sync.SyncFloat(mBasePos.y);
        if (reading)
            ReadBaseMover(sync);
        else
            DataSync_SyncSmartPtr(sync, mBaseMover);
    }
    if (hasPos)
    {
        sync.SyncFloat(mPos.x);
        sync.SyncFloat(mPos.y);
    }
    else if (reading)
    {
        mPos = mCenter;
    }
}

void Mover::DrawMovement(Graphics* g)
{
    if (mType <= 0 || mTime <= 0)
        return;
    const VezeVector2 savedPos = mPos;
    // Clearing mPause1 turns off both pauses in GetMovePos, so the ten samples spread evenly over
    // the period: with mTime 200, frames 0, 20 and so on up to 180.
    const int savedPause1 = mPause1;
    mPause1 = 0;
    int xs[10];
    int ys[10];
    for (int i = 0; i < 10; ++i)
    {
        CalcPos(i * mTime / 10, 0);
        xs[i] = static_cast<int>(mPos.x);
        ys[i] = static_cast<int>(mPos.y);
    }
    for (int i = 0; i < 10; ++i)
        g->DrawLine(xs[i], ys[i], xs[(i + 1) % 10], ys[(i + 1) % 10]);
    mPause1 = savedPause1;
    mPos = savedPos;
}

bool Mover::EditGetSetValHook(const std::string& key, bool set)
{
    if (key == "mover_type")
        return EditValSyncNum(mType);
    if (key == "mover_radius")
        return EditValSyncNum(mRadius);
    if (key == "mover_time")
        return EditValSyncNum(mTime, 20, 65000);
    if (key == "mover_radius2")
        return EditValSyncNum(mRadius2);
    if (key == "mover_offset")
        return EditValSyncNum(mOffset);
    if (key == "mover_pause1")
        return EditValSyncNum(mPause1);
    if (key == "mover_phase1")
        return EditValSyncNum(mPhase1);
    if (key == "mover_pause2")
        return EditValSyncNum(mPause2);
    if (key == "mover_phase2")
        return EditValSyncNum(mPhase2);
    if (key == "mover_phase")
    {
        if (mEditVal == nullptr)
            return true;
        if (!set)
            return SetEditValNum(static_cast<double>(mPhase * 100.0f));
        // The percentage is wrapped to one period: 250 becomes 0.5 and -25 becomes 0.75. A
        // negative multiple of 100 gives 100, so mPhase can be exactly 1.
        const float v = static_cast<float>(mEditVal->ToNum());
        const float percent = v < 0 ? 100.0f - std::fmod(-v, 100.0f) : std::fmod(v, 100.0f);
        mPhase = percent / 100.0f;
        return true;
    }
    if (key == "mover_postdelayphase")
    {
        if (mEditVal == nullptr)
            return true;
        if (!set)
            return SetEditValNum(static_cast<double>(mPostDelayPhase * 100.0f));
        mPostDelayPhase = ClampRange(static_cast<float>(mEditVal->ToNum()) / 100.0f, -1.0f, 1.0f);
        return true;
    }
    float* degreesField = nullptr;
    if (key == "mover_moverotation")
        degreesField = &mMoveRotation;
    else if (key == "mover_maxangle")
        degreesField = &mMaxAngle;
    else if (key == "mover_rotation")
        degreesField = &mRotation;
    if (degreesField == nullptr)
        return false;
    if (mEditVal == nullptr)
        return true;
    if (set)
        *degreesField = DegToRad(static_cast<float>(mEditVal->ToNum()));
    else
        SetEditValNum(static_cast<double>(RadToDeg(*degreesField)));
    return true;
}

// A base path's record nests inside the record of the path riding on it, so the only paths whose
// records are still open are this one and those that ride on it, directly or through others.
// Riding on one of them would make a circle of paths that hold each other and are never freed
// (and that no walk along the base paths ever leaves): the record is damaged. It is refused
// before the reference is taken, so that nothing holds the circle.
void Mover::ReadBaseMover(DataSync& sync)
{
    Mover* base = DataSync_SyncRefCount<Mover>(sync, nullptr);
    // Throwing here unwinds through the OpenRecord guards, which put the flags back, and leaves
    // mBaseMover null as InitDefaults set it.
    if (base != nullptr && base->mRecordOpen)
        throw DataReaderException(L"a path that rides on itself");
    mBaseMover = base;
}

} // namespace Veze
