// Zid state: hit, flash, blink and crumble timers, glow and sparks, its record and its named
// properties.
#include "game/board/ZidInfo.h"

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "game/board/LightningSparkEffect.h"
#include "game/board/PhysObj.h"

#include <algorithm>
#include <cassert>

namespace Veze
{

bool ZidInfo::mColorblind = false;
bool ZidInfo::mFullSized = false;

ZidInfo::ZidInfo() = default;

ZidInfo::~ZidInfo() = default;

// Type, lit state and sparks are left alone. With the glow target at 0, later Update calls let the
// sparks run out and free them.
void ZidInfo::Reset()
{
    mHitTimer = 0;
    mCrumbleCount = 0;
    mFlashCount = 0;
    mFlashKind = 0;
    mGlow = 0;
    mGlowTarget = 0;
}

void ZidInfo::SetHit(bool hit)
{
    mHit = hit;
    // Zero means stopped, so a running timer has to start at 1 for Update to advance it.
    mHitTimer = hit ? 1 : 0;
}

void ZidInfo::DoFlash(int kind)
{
    mFlashCount = 1;
    mFlashKind = kind;
}

void ZidInfo::DoFlashBlink(int cycles)
{
    // A blink counts down where a pulse counts up: 2 cycles start at 99. Zero cycles give -1,
    // which the next Update clears.
    mFlashCount = 50 * cycles - 1;
    mFlashKind = kBlinkKind;
}

void ZidInfo::IncCrumble()
{
    // Hits count up to 3 at most; from there Update carries the count on by itself if mCrumble is
    // set.
    if (mCrumbleCount < 3)
        ++mCrumbleCount;
}

int ZidInfo::GetImageIndex() const
{
    assert(mType > ZID_NONE && mType <= ZID_POWERUP);
    return mType - 1 + (mHit ? 4 : 0);
}

void ZidInfo::Update(PhysObj* obj)
{
    if (mHitTimer != 0)
        ++mHitTimer;
    if (mCrumble && mCrumbleCount >= 3 && mCrumbleCount < kCrumbleEnd)
    {
        ++mCrumbleCount;
        // The count goes from 3 to 100 in 97 ticks. The object is switched off once, since the
        // range test above then fails.
        if (mCrumbleCount == kCrumbleEnd)
            obj->SetActive(false);
    }

    if (mFlashCount != 0)
    {
        if (mFlashKind == kBlinkKind)
        {
            if (--mFlashCount <= 0)
            {
                mFlashCount = 0;
                mFlashKind = 0;
            }
        }
        else if (++mFlashCount > 100)
        {
            mFlashCount = 0;
        }
    }

    // A glow target of exactly 2 marks an electrified zid.
    if (mGlowTarget == 2.0f)
    {
        if (!mSparks)
        {
            mSparks = std::make_unique<LightningSparkEffect>();
            mSparks->SetScale(0.5f);
        }
        mSparks->Update(true);
    }
    else if (mSparks)
    {
        // Once the target leaves 2, the effect is updated with false until no spark remains, and
        // is then freed.
        if (mSparks->GetSparkCount() < 1)
            mSparks.reset();
        else
            mSparks->Update(false);
    }

    // Steps of 0.04 take about 25 ticks from 0 to 1. The inner limit stops at the target without
    // overshooting, and the outer one holds the glow at 1 when the target is 2.
    if (mGlowTarget > mGlow)
        mGlow = std::min(1.0f, std::min(mGlowTarget, mGlow + 0.04f));
    else if (mGlowTarget < mGlow)
        mGlow = std::max(0.0f, std::max(mGlowTarget, mGlow - 0.04f));
}

void ZidInfo::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
    {
        // Counters that are zero are left out of the record, so a read has to clear them first or
        // old values would survive.
        mHitTimer = 0;
        mFlashCount = 0;
        mFlashKind = 0;
        mCrumbleCount = 0;
    }

    // The byte goes through an int so that it is checked before it becomes a ZidType; a bad one
    // leaves mType unchanged.
    int type = mType;
    sync.SyncByte(type);
    // A type outside the five kinds would index past the image tables: the record is bad.
    if (!IsValidZidType(type))
        throw DataReaderException(L"Bad zid type");
    mType = static_cast<ZidType>(type);

    bool hasHitTimer = mHitTimer != 0;
    bool hasFlashCount = mFlashCount != 0;
    bool hasFlashKind = mFlashKind != 0;
    bool hasCrumbleCount = mCrumbleCount != 0;
    // The order of these bits, and of the optional values after them, is the record format;
    // reading and writing share this one path.
    sync.SyncBoolBit(mHit);
    sync.SyncBoolBit(mVariable);
    sync.SyncBoolBit(hasHitTimer);
    sync.SyncBoolBit(mCrumble);
    sync.SyncBoolBit(hasFlashCount);
    sync.SyncBoolBit(hasFlashKind);
    sync.SyncBoolBit(mFlower);
    sync.SyncBoolBit(hasCrumbleCount);
    sync.EndBit();

    if (hasHitTimer)
        sync.SyncLong(mHitTimer);
    if (hasFlashCount)
        sync.SyncLong(mFlashCount);
    if (hasFlashKind)
        sync.SyncByte(mFlashKind);
    if (hasCrumbleCount)
        sync.SyncByte(mCrumbleCount);
    if (reading && (mHitTimer < 0 || mHitTimer > kMaxCount || mFlashCount < 0 || mFlashCount > kMaxCount))
        throw DataReaderException(L"a zid's timer out of range");
}

bool ZidInfo::EditGetSetValHook(const std::string& key, bool set)
{
    if (key == "zid_type")
    {
        // True means the key belongs to this class, even when there is no value to exchange.
        if (mEditVal == nullptr)
            return true;
        if (!set)
            return SetEditValNum(mType);
        // Only the five kinds are taken; any other number leaves the type as it was.
        const int type = EditValToInt(mEditVal->ToNum());
        if (IsValidZidType(type))
            mType = static_cast<ZidType>(type);
        return true;
    }
    if (key == "zid_variable")
        return EditValSyncBool(mVariable);
    if (key == "zid_crumble")
        return EditValSyncBool(mCrumble);
    return false;
}

} // namespace Veze
