// The emitter's record in level files, saved games and replays (version 2, with its curve
// values) and its named properties.
#include "framework/app/AppServices.h"
#include "framework/data/DataSync.h"
#include "game/board/BoardObjectHost.h"
#include "game/board/Emitter.h"

#include <cstdio>

namespace Veze
{

namespace
{

// The comparison is exact, so a value such as 0.999 is not taken for 1. SyncState leaves out a
// group of fields on the strength of this test, and a looser one would change values between
// saving and loading.
bool IsConstant(const CurvedVal& value, double constant)
{
    return value.IsLinear() && value.GetOutVal() == constant;
}

// What a time-driven curve of an emitter ages with: the update count of the current board's
// application.
const UpdateClock* CurveClock()
{
    // With no current board the result is null, and a curve set at that moment is given no clock.
    const BoardObjectHost* board = GetBoard();
    return board != nullptr ? board->GetAppServices() : nullptr;
}

} // namespace

// One curved value is a bool followed by either a float or the curve's text. When writing, the
// bool comes from the value; when reading, SyncBool replaces it, so the branch follows the record
// and not what the emitter held before.
void Emitter::SyncCurve(DataSync& sync, CurvedVal& value)
{
    bool constant = value.IsLinear();
    sync.SyncBool(constant);
    if (constant)
    {
        // The number is stored as a float, so a constant of 0.1 comes back slightly different. The
        // defaults 0 and 1 survive exactly, which keeps the IsConstant tests in SyncState steady
        // over repeated saves.
        float number = static_cast<float>(value.GetOutVal());
        sync.SyncFloat(number);
        if (sync.GetReader() != nullptr)
            value.SetConstant(number);
    }
    else
    {
        std::string curve = value.mCurveText;
        sync.SyncString(curve);
        // The text alone is in the record; the clock is looked up during the read. GetBoard()
        // therefore has to name a board by now if the curve is to have a clock.
        if (sync.GetReader() != nullptr)
            value.SetCurve(curve, nullptr, CurveClock());
    }
}

// The same statements write and read, so their order is the record's format. A new field needs a
// new version number and a version test, or older records would be read out of step from that
// field on.
void Emitter::SyncState(DataSync& sync)
{
    PhysObj::SyncState(sync);
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
    {
        // Both values belong to the state before the read, and the image name read below may be a
        // different one.
        mParticleImage = nullptr;
        mLastParticle = -1;
    }

    // Writing stores 2. Reading overwrites it with the record's own number, which the version
    // tests below depend on.
    int version = 2;
    sync.SyncLong(version);

    // When writing, these flags say which groups differ from their defaults. When reading, the
    // values computed here are placeholders that the bits below replace. An emitter with a mover
    // stores no position, since it can be taken from the mover.
    bool hasPos = mMover == nullptr;
    bool hasVel = mEmitVel.x != 0 || mEmitVel.y != 0;
    bool hasScale = !IsConstant(mScale, 1) || !IsConstant(mScaleVel, 0) || mScaleRand != 0;
    bool hasColor = !IsConstant(mColorR, 1) || !IsConstant(mColorG, 1) || !IsConstant(mColorB, 1);
    bool hasAlpha = !IsConstant(mAlpha, 1);
    bool hasMotion = !IsConstant(mVelX, 0) || !IsConstant(mVelY, 0) || mVelXRand != 0 || mVelYRand != 0 ||
                     mAccX != 0 || mParticleGravity != 0;
    bool hasPolar =
        mPolarVel != 0 || mPolarVelRand != 0 || mPolarAcc != 0 || mVelRot != 0 || mVelRotRand != 0;
    bool hasRotation = !IsConstant(mRotation, 0) || !IsConstant(mRotationVel, 0) || mRotationRand != 0;
    bool hasOffset = !IsConstant(mPosX, 0) || !IsConstant(mPosY, 0);
    // Fifteen flags are packed as bits in this order, and EndBit closes the group before whole
    // values follow. The reader needs the same order and the same count.
    sync.SyncBoolBit(mCircular);
    sync.SyncBoolBit(mAttached);
    sync.SyncBoolBit(mAdditive);
    sync.SyncBoolBit(mOrientRotToVel);
    sync.SyncBoolBit(mRandomStart);
    sync.SyncBoolBit(hasPos);
    sync.SyncBoolBit(hasVel);
    sync.SyncBoolBit(hasScale);
    sync.SyncBoolBit(hasColor);
    sync.SyncBoolBit(hasAlpha);
    sync.SyncBoolBit(hasMotion);
    sync.SyncBoolBit(hasPolar);
    sync.SyncBoolBit(hasRotation);
    sync.SyncBoolBit(hasOffset);
    sync.SyncBoolBit(mTriggerSleep);
    sync.EndBit();

    sync.SyncString(mParticleImageName);
    sync.SyncLong(mWidth);
    sync.SyncLong(mHeight);
    if (version >= 2)
    {
        // Records before version 2 lack these fields, so when one is read they keep the values
        // they had.
        sync.SyncLong(mFastForward);
        sync.SyncFloat(mHardwareRate);
        sync.SyncString(mTriggerObj);
        sync.SyncBool(mRateIsLooping);
        if (hasOffset)
        {
            SyncCurve(sync, mPosX);
            SyncCurve(sync, mPosY);
        }
        else if (reading)
        {
            // A cleared flag means the values were at their defaults, so reading has to put the
            // defaults back over whatever the emitter held. The values in each such branch have to
            // match those tested for its flag above.
            mPosX = 0.0;
            mPosY = 0.0;
        }
    }

    if (hasPos)
    {
        sync.SyncFloat(mEmitPos.x);
        sync.SyncFloat(mEmitPos.y);
    }
    else if (reading && mMover != nullptr)
    {
        // The mover stands for the position left out of the record.
        mEmitPos = mMover->mPos;
    }

    // The image name stands in the record twice, and after a read this second copy is the one that
    // remains. Removing either call would shift the fields after it.
    sync.SyncString(mParticleImageName);
    sync.SyncFloat(mRandRate);
    sync.SyncFloat(mSoftwareRate);
    sync.SyncFloat(mSpiralCount);
    // The count passes through a local so that a read limit takes effect through SetMaxParticles
    // and is not just stored in the field.
    int maxParticles = mMaxParticles;
    sync.SyncLong(maxParticles);
    if (reading)
        SetMaxParticles(maxParticles);
    sync.SyncFloat(mAlphaFadeAt);
    sync.SyncFloat(mAlphaInto);
    sync.SyncFloat(mDuration);
    // The rate and the distribution have no flag and are in the record even when constant.
    SyncCurve(sync, mRate);
    SyncCurve(sync, mDistrib);

    if (hasRotation)
    {
        SyncCurve(sync, mRotation);
        SyncCurve(sync, mRotationVel);
        sync.SyncFloat(mRotationRand);
    }
    else if (reading)
    {
        mRotation = 0.0;
        mRotationVel = 0.0;
        mRotationRand = 0;
    }
    // The scale's default is 1, unlike the rotation group's zeros. With a scale of 1, no scale
    // velocity and no random part, nothing is written here and the read restores exactly those
    // three values.
    if (hasScale)
    {
        SyncCurve(sync, mScale);
        SyncCurve(sync, mScaleVel);
        sync.SyncFloat(mScaleRand);
    }
    else if (reading)
    {
        mScale = 1.0;
        mScaleVel = 0.0;
        mScaleRand = 0;
    }
    if (hasColor)
    {
        SyncCurve(sync, mColorR);
        SyncCurve(sync, mColorG);
        SyncCurve(sync, mColorB);
    }
    else if (reading)
    {
        mColorR = 1.0;
        mColorG = 1.0;
        mColorB = 1.0;
    }
    if (hasAlpha)
        SyncCurve(sync, mAlpha);
    else if (reading)
        mAlpha = 1.0;
    // One value off its default brings in the whole group: an mAccX of 0.1 alone also writes both
    // velocities as constant 0 and the other three floats.
    if (hasMotion)
    {
        SyncCurve(sync, mVelX);
        SyncCurve(sync, mVelY);
        sync.SyncFloat(mVelXRand);
        sync.SyncFloat(mVelYRand);
        sync.SyncFloat(mAccX);
        sync.SyncFloat(mParticleGravity);
    }
    else if (reading)
    {
        mVelX = 0.0;
        mVelY = 0.0;
        mVelXRand = mVelYRand = mAccX = mParticleGravity = 0;
    }
    if (hasPolar)
    {
        sync.SyncFloat(mPolarVel);
        sync.SyncFloat(mPolarVelRand);
        sync.SyncFloat(mPolarAcc);
        sync.SyncFloat(mVelRot);
        sync.SyncFloat(mVelRotRand);
    }
    else if (reading)
    {
        mPolarVel = mPolarVelRand = mPolarAcc = mVelRot = mVelRotRand = 0;
    }
    // The emitter's own velocity comes last, although its flag is the second of the group flags.
    // The order of the bits and the order of the values are separate parts of the format.
    if (hasVel)
    {
        sync.SyncFloat(mEmitVel.x);
        sync.SyncFloat(mEmitVel.y);
    }
    else if (reading)
    {
        mEmitVel = VezeVector2();
    }

    // SetSize keeps the spawn area at 1 to kMaxSize on each side.
    SetSize(mWidth, mHeight);
    // What is not in the record is derived here, after the fields it depends on. Before version 2
    // mTriggerSleep is forced to true, so such an emitter starts awake. ApplyRateMode needs mRate
    // and mRateIsLooping as read.
    if (reading)
    {
        if (version < 2)
            mTriggerSleep = true;
        mFastForwardLeft = mFastForward;
        mSleeping = !mTriggerSleep;
        ApplyRateMode();
    }
}

// Moves one curved value to or from a property's text, in the direction mEditSet gives. With no
// mEditVal nothing is moved and the result just tells that the property exists.
bool Emitter::EditCurvedValSyncString(CurvedVal& value)
{
    if (mEditVal == nullptr)
        return true;
    if (!mEditSet)
    {
        if (value.IsLinear())
        {
            // Five decimals are kept: a constant of 0.123456 is shown as 0.12346, and setting that
            // text again stores the rounded number.
            char text[64];
            std::snprintf(text, sizeof text, "%.5f", value.GetOutVal());
            *mEditVal = EditVal(std::string(text));
        }
        else
        {
            *mEditVal = EditVal(value.mCurveText);
        }
        return true;
    }
    const std::string text = mEditVal->ToString();
    // A comma is what tells a curve from a number. Text with one goes whole to SetCurve; "0.5" has
    // none and becomes a constant.
    if (text.find(',') != std::string::npos)
    {
        value.SetCurve(text, nullptr, CurveClock());
        return true;
    }
    double number = 0;
    // A leading number is enough, so "2.5x" gives 2.5. Text such as "abc" fails and leaves the
    // value as it was.
    if (std::sscanf(text.c_str(), "%lf", &number) != 1)
        return false;
    value.SetConstant(number);
    return true;
}

// PhysObj gets the key first, so a name it handles never reaches the tests below. Keys are
// compared exactly, letter case included. Curved fields go through EditCurvedValSyncString and
// accept a number or a curve; plain fields take a single number, bool or string.
bool Emitter::EditGetSetValHook(const std::string& key, bool set)
{
    if (PhysObj::EditGetSetValHook(key, set))
        return true;
    if (key == "poly_width" || key == "poly_height")
    {
        // Both sizes share this branch with the range 1 to kMaxSize. SetSize takes the two
        // together, so a changed width is applied with the present height.
        int& field = key == "poly_width" ? mWidth : mHeight;
        EditValSyncNum(field, 1, kMaxSize);
        if (set)
            SetSize(mWidth, mHeight);
        return true;
    }
    if (key == "emitter_circular")
        return EditValSyncBool(mCircular);
    if (key == "emitter_image")
        return EditValSyncString(mParticleImageName);
    if (key == "emitter_rate")
        return EditCurvedValSyncString(mRate);
    if (key == "emitter_randrate")
        return EditValSyncNum(mRandRate);
    if (key == "emitter_distrib")
        return EditCurvedValSyncString(mDistrib);
    if (key == "emitter_scale")
        return EditCurvedValSyncString(mScale);
    if (key == "emitter_scalevel")
        return EditCurvedValSyncString(mScaleVel);
    if (key == "emitter_scalerand")
        return EditValSyncNum(mScaleRand);
    if (key == "emitter_alpha")
        return EditCurvedValSyncString(mAlpha);
    if (key == "emitter_alphafadeat")
        return EditValSyncNum(mAlphaFadeAt);
    if (key == "emitter_alphainto")
        return EditValSyncNum(mAlphaInto);
    if (key == "emitter_duration")
        return EditValSyncNum(mDuration);
    if (key == "emitter_randomstart")
        return EditValSyncBool(mRandomStart);
    if (key == "emitter_attached")
        return EditValSyncBool(mAttached);
    if (key == "emitter_additive")
        return EditValSyncBool(mAdditive);
    if (key == "emitter_orientrottovel")
        return EditValSyncBool(mOrientRotToVel);
    if (key == "emitter_colorr")
        return EditCurvedValSyncString(mColorR);
    if (key == "emitter_colorg")
        return EditCurvedValSyncString(mColorG);
    if (key == "emitter_colorb")
        return EditCurvedValSyncString(mColorB);
    if (key == "emitter_gravity")
        return EditValSyncNum(mParticleGravity);
    if (key == "emitter_rotation")
        return EditCurvedValSyncString(mRotation);
    if (key == "emitter_rotationrand")
        return EditValSyncNum(mRotationRand);
    if (key == "emitter_rotationvel")
        return EditCurvedValSyncString(mRotationVel);
    if (key == "emitter_polarvel")
        return EditValSyncNum(mPolarVel);
    if (key == "emitter_polarvelrand")
        return EditValSyncNum(mPolarVelRand);
    if (key == "emitter_polaracc")
        return EditValSyncNum(mPolarAcc);
    if (key == "emitter_velrot")
        return EditValSyncNum(mVelRot);
    if (key == "emitter_velrotrand")
        return EditValSyncNum(mVelRotRand);
    if (key == "emitter_triggerobj")
        return EditValSyncString(mTriggerObj);
    if (key == "emitter_posx")
        return EditCurvedValSyncString(mPosX);
    if (key == "emitter_posy")
        return EditCurvedValSyncString(mPosY);
    if (key == "emitter_velx")
        return EditCurvedValSyncString(mVelX);
    if (key == "emitter_velxrand")
        return EditValSyncNum(mVelXRand);
    if (key == "emitter_vely")
        return EditCurvedValSyncString(mVelY);
    if (key == "emitter_velyrand")
        return EditValSyncNum(mVelYRand);
    if (key == "emitter_accx")
        return EditValSyncNum(mAccX);
    if (key == "emitter_rateislooping")
    {
        EditValSyncBool(mRateIsLooping);
        // The rate mode depends on this flag, so it is applied again once the flag may have
        // changed.
        ApplyRateMode();
        return true;
    }
    if (key == "emitter_triggersleep")
    {
        EditValSyncBool(mTriggerSleep);
        // The same rule as after a read in SyncState: the emitter sleeps exactly when
        // mTriggerSleep is off.
        mSleeping = !mTriggerSleep;
        return true;
    }
    if (key == "emitter_max")
    {
        // As in SyncState, the limit goes through a local and SetMaxParticles, so the field is not
        // changed behind the setter's back.
        int count = mMaxParticles;
        EditValSyncNum(count);
        SetMaxParticles(count);
        return true;
    }
    if (key == "emitter_fastforward")
        return EditValSyncNum(mFastForward);
    if (key == "emitter_spiralcount")
        return EditValSyncNum(mSpiralCount);
    if (key == "emitter_softwarerate")
        return EditValSyncNum(mSoftwareRate);
    if (key == "emitter_hardwarerate")
        return EditValSyncNum(mHardwareRate);
    return false;
}

} // namespace Veze
