// Board object records: the common record every object writes before its own fields, with its
// version gates and stream variants, and the class factory that recreates objects from their
// class ids.
#include "game/board/PhysObj.h"

#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"

#include <array>
#include <climits>

namespace Veze
{

namespace
{

PhysObj* MakePhysObj()
{
    return new PhysObj();
}

std::array<PhysObj::ClassMaker, CLASS_EMITTER + 1>& ClassMakers()
{
    static std::array<PhysObj::ClassMaker, CLASS_EMITTER + 1> makers = []
    {
        std::array<PhysObj::ClassMaker, CLASS_EMITTER + 1> table{};
        table[CLASS_PHYSOBJ] = &MakePhysObj;
        return table;
    }();
    return makers;
}

// Which values follow the flag bytes of one record.
struct RecordHas
{
    bool mRolly, mBouncy, mZid, mMover, mMoveUpdateCnt, mSolidColor, mOutlineColor, mImageName, mImageDX,
        mImageDY, mImageRot, mDeactivateCnt, mId, mMoveStopCnt, mSound, mLogic, mMaxBounceVel, mSubId,
        mFlipperFlags;
};

// The shadow bit of the fourth flag byte came with version 85; level files carry it from 80.
bool RecordHasShadowBit(const DataSync& sync)
{
    const int version = sync.GetVersion();
    return version >= 85 || (sync.GetReader() != nullptr && PhysObj::mSyncType == 1 && version >= 80);
}

// The four flag bytes. Writing computes each "has" bit from the field; reading sets the plain
// flags at once and returns the "has" bits of the values that follow.
RecordHas SyncRecordFlags(PhysObj& o, DataSync& sync)
{
    bool hasRolly = o.mRolly != 0;
    bool hasBouncy = o.mBouncy != 0;
    bool hasZid = o.mZidInfo.get() != nullptr;
    bool hasMover = o.mMover.get() != nullptr;
    bool hasMoveUpdateCnt = o.mMoveUpdateCnt != 0;
    sync.SyncBoolBit(hasRolly);
    sync.SyncBoolBit(hasBouncy);
    sync.SyncBoolBit(hasZid);
    sync.SyncBoolBit(hasMover);
    sync.SyncBoolBit(hasMoveUpdateCnt);
    sync.SyncBoolBit(o.mCollidable);
    sync.SyncBoolBit(o.mVisible);
    sync.SyncBoolBit(o.mMoving);
    sync.EndBit();

    bool hasSolidColor = o.mSolidColor != 0;
    bool hasOutlineColor = o.mOutlineColor != 0xFFFFFF;
    bool hasImageName = !o.mImageName.empty();
    bool hasImageDX = o.mImageDX != 0;
    bool hasImageDY = o.mImageDY != 0;
    bool hasImageRot = o.mImageRot != 0;
    sync.SyncBoolBit(hasSolidColor);
    sync.SyncBoolBit(hasOutlineColor);
    sync.SyncBoolBit(hasImageName);
    sync.SyncBoolBit(hasImageDX);
    sync.SyncBoolBit(hasImageDY);
    sync.SyncBoolBit(hasImageRot);
    sync.SyncBoolBit(o.mBackground);
    sync.SyncBoolBit(o.mBaseObj);
    sync.EndBit();

    bool hasDeactivateCnt = o.mDeactivateCnt != 0;
    bool hasId = !o.mId.empty();
    bool hasMoveStopCnt = o.mMoveStopCnt != 0;
    bool hasSound = o.mSound != 0;
    bool hasLogic = !o.mLogic.empty();
    bool hasMaxBounceVel = o.mMaxBounceVel != 0;
    sync.SyncBoolBit(hasDeactivateCnt);
    sync.SyncBoolBit(hasId);
    sync.SyncBoolBit(hasMoveStopCnt);
    sync.SyncBoolBit(hasSound);
    sync.SyncBoolBit(o.mBallStopReset);
    sync.SyncBoolBit(hasLogic);
    sync.SyncBoolBit(o.mForeground);
    sync.SyncBoolBit(hasMaxBounceVel);
    sync.EndBit();

    // Records before version 15 have no fourth byte: no sub-id or flipper value follows, whatever
    // the object already holds.
    bool hasSubId = false;
    bool hasFlipperFlags = false;
    if (sync.GetVersion() >= 15)
    {
        hasSubId = o.mSubId != 0;
        hasFlipperFlags = o.mFlipperFlags != 0;
        sync.SyncBoolBit(o.mDrawSort);
        sync.SyncBoolBit(o.mForeground2);
        sync.SyncBoolBit(hasSubId);
        sync.SyncBoolBit(hasFlipperFlags);
        sync.SyncBoolBit(o.mDrawFloat);
        sync.SyncBoolBit(o.mAICopy);
        if (RecordHasShadowBit(sync))
            sync.SyncBoolBit(o.mDrawShadow);
        sync.EndBit();
    }

    return {hasRolly,      hasBouncy,        hasZid,       hasMover,       hasMoveUpdateCnt,
            hasSolidColor, hasOutlineColor,  hasImageName, hasImageDX,     hasImageDY,
            hasImageRot,   hasDeactivateCnt, hasId,        hasMoveStopCnt, hasSound,
            hasLogic,      hasMaxBounceVel,  hasSubId,     hasFlipperFlags};
}

// The values whose "has" bits are set, then the zid state and the path.
void SyncRecordValues(PhysObj& o, DataSync& sync, const RecordHas& has)
{
    if (has.mRolly)
        sync.SyncFloat(o.mRolly);
    if (has.mBouncy)
        sync.SyncFloat(o.mBouncy);
    if (has.mMoveUpdateCnt)
        sync.SyncLong(o.mMoveUpdateCnt);
    if (has.mSolidColor)
        sync.SyncLong(o.mSolidColor);
    if (has.mOutlineColor)
        sync.SyncLong(o.mOutlineColor);
    if (has.mImageName)
        sync.SyncString(o.mImageName);
    if (has.mImageDX)
        sync.SyncFloat(o.mImageDX);
    if (has.mImageDY)
        sync.SyncFloat(o.mImageDY);
    if (has.mImageRot)
        sync.SyncFloat(o.mImageRot);
    // Counted down to 0 tick by tick: below 0 it would run down past the smallest int.
    if (has.mDeactivateCnt)
        sync.SyncLongIn(o.mDeactivateCnt, 0, INT_MAX);
    if (has.mId)
        sync.SyncString(o.mId);
    // Counted down to 0 tick by tick too.
    if (has.mMoveStopCnt)
        sync.SyncLongIn(o.mMoveStopCnt, 0, INT_MAX);
    if (has.mSound)
        sync.SyncByte(o.mSound);
    if (has.mLogic)
        sync.SyncString(o.mLogic);
    if (has.mMaxBounceVel)
        sync.SyncFloat(o.mMaxBounceVel);
    if (has.mSubId)
        sync.SyncLong(o.mSubId);
    if (has.mFlipperFlags)
        sync.SyncByte(o.mFlipperFlags);

    if (has.mZid)
    {
        if (sync.GetReader() != nullptr)
            o.mZidInfo = new ZidInfo();
        o.mZidInfo->SyncState(sync);
    }
    if (has.mMover)
        DataSync_SyncSmartPtr(sync, o.mMover);
}

} // namespace

PhysObj* PhysObj::ClassFactory(int classId)
{
    if (classId >= CLASS_PHYSOBJ && classId <= CLASS_EMITTER && ClassMakers()[classId] != nullptr)
        return ClassMakers()[classId]();
    return new PhysObj();
}

void PhysObj::RegisterClass(int classId, ClassMaker maker)
{
    if (classId >= CLASS_PHYSOBJ && classId <= CLASS_EMITTER)
        ClassMakers()[classId] = maker != nullptr ? maker : &MakePhysObj;
}

void PhysObj::SyncState(DataSync& sync)
{
    const bool reading = sync.GetReader() != nullptr;
    if (reading)
        InitDefaults();
    const RecordHas has = SyncRecordFlags(*this, sync);
    SyncRecordValues(*this, sync, has);
    if (reading && !mFastLoad)
        LoadImage();
}

} // namespace Veze
