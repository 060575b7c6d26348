// Board object records: exact bytes of the common record, its version gates and stream
// variants, the class factory, and shared paths through a round trip.
#include "tests/game/board/BoardTestSupport.h"

#include "framework/data/DataReaderException.h"

namespace Veze::Test
{
namespace
{

using Bytes = std::vector<uint8_t>;

// Feeds board objects through DataSync and compares either the raw bytes or the fields that come
// back. WriteObject and ReadObject use the smart-pointer factory form, which for a fresh object
// puts eight bytes ahead of its four-byte record, while tests of the record alone call SyncState
// directly. The layout depends on the version passed in and on the static PhysObj::mSyncType, so a
// write and its read must agree on both. The class factory's registrations are static as well, and
// the test that adds one takes it out again.
class PhysObjRecordTest : public BoardTest
{
};

// The sync call works on a SmartPtr by reference, so the raw pointer is wrapped in a local one.
// The caller keeps its own SmartPtr, and that is what lets the object outlive the local.
Bytes WriteObject(PhysObj* obj, int version)
{
    return WriteBytes(version,
                      [&](DataSync& sync)
                      {
                          SmartPtr<PhysObj> ptr(obj);
                          DataSync_SyncSmartPtrFactory(sync, ptr);
                      });
}

// Starts from an empty pointer, which the factory form fills with a newly made object. When left
// is given it receives the number of bytes not consumed, so a caller can tell whether the record
// ended where the data did.
SmartPtr<PhysObj> ReadObject(const Bytes& bytes, int version, uint64_t* left = nullptr)
{
    SmartPtr<PhysObj> ptr;
    const uint64_t rest =
        ReadBytes(bytes, version, [&](DataSync& sync) { DataSync_SyncSmartPtrFactory(sync, ptr); });
    if (left != nullptr)
        *left = rest;
    return ptr;
}

TEST_F(PhysObjRecordTest, FreshObjectThroughTheFactoryFormIsTwelveBytes)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    // The first eight bytes belong to the factory form and the last four are the flag bytes. With
    // its fields at their defaults the object adds nothing after the flags.
    EXPECT_EQ(WriteObject(obj, 87), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 0xE0, 0x00, 0x00, 0x40}));
}

TEST_F(PhysObjRecordTest, FlagBytesFollowTheVersionGatesAndVariant)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    // The same object is written for each pair of version and variant, so a difference between the
    // records comes from those two alone.
    struct Case
    {
        int version;
        int syncType;
        Bytes record;
    };
    // Below 15 three flag bytes; the shadow bit from 85 (written by every variant).
    const Case cases[] = {
        {14, 0, {0xE0, 0x00, 0x00}},
        {80, 0, {0xE0, 0x00, 0x00, 0x00}},
        {80, 1, {0xE0, 0x00, 0x00, 0x00}},
        {85, 0, {0xE0, 0x00, 0x00, 0x40}},
    };
    for (const Case& c : cases)
    {
        const ScopedValue form(PhysObj::mSyncType, c.syncType);
        EXPECT_EQ(WriteBytes(c.version, [&](DataSync& sync) { obj->SyncState(sync); }), c.record)
            << "version " << c.version << " variant " << c.syncType;
    }
}

TEST_F(PhysObjRecordTest, LevelFilesOfVersion80CarryTheShadowBitOnlyWithTheHeaderFlag)
{
    // Shadow bit clear: level files (variant 1) read it, others read a six-bit byte.
    const Bytes record = {0xE0, 0x00, 0x00, 0x00};
    for (const int syncType : {1, 0})
    {
        const ScopedValue form(PhysObj::mSyncType, syncType);
        // A new object per pass keeps the false left by variant 1 from being mistaken for a result
        // of variant 0.
        SmartPtr<PhysObj> obj(new PhysObj());
        ReadBytes(record, 80, [&](DataSync& sync) { obj->SyncState(sync); });
        EXPECT_EQ(obj->mDrawShadow, syncType != 1);
    }
}

TEST_F(PhysObjRecordTest, OldRecordsKeepTheDefaultsOfTheFourthByte)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    // The fields of the fourth byte start away from their defaults, so the checks below show that
    // reading resets them and does not merely leave them alone.
    obj->mDrawSort = true;
    obj->mForeground2 = true;
    obj->mDrawFloat = true;
    obj->mFlipperFlags = 3;
    obj->mDrawShadow = false;
    obj->mSubId = 9;
    // The next record's first bytes follow: none of them belongs to this one.
    const uint64_t left =
        ReadBytes({0x00, 0x40, 0x00, 1, 2, 3, 4}, 14, [&](DataSync& sync) { obj->SyncState(sync); });
    // Version 14 takes three flag bytes, so four of the seven supplied must remain.
    EXPECT_EQ(left, 4u);
    // The zero first byte turns collision and visibility off. The one bit set, 0x40 in the second
    // byte, is the background flag.
    EXPECT_FALSE(obj->mCollidable);
    EXPECT_FALSE(obj->mVisible);
    EXPECT_TRUE(obj->mBackground);
    EXPECT_FALSE(obj->mDrawSort);
    EXPECT_FALSE(obj->mForeground2);
    EXPECT_FALSE(obj->mDrawFloat);
    EXPECT_EQ(obj->mFlipperFlags, 0);
    EXPECT_TRUE(obj->mDrawShadow);
}

TEST_F(PhysObjRecordTest, EveryFieldSurvivesARoundTrip)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    obj->mRolly = 0.5f;
    obj->mBouncy = 1.25f;
    obj->mMoveUpdateCnt = -7;
    obj->mSolidColor = 0x80FF0000;
    // Zero is not the default outline colour, so it has to be stored; a default one would be left
    // out of the record.
    obj->mOutlineColor = 0;
    obj->mImageName = "missing/picture";
    obj->mImageDX = 2;
    obj->mImageDY = -3;
    obj->mImageRot = 0.75f;
    obj->mDeactivateCnt = 9;
    obj->mId = "freeball";
    obj->mMoveStopCnt = 11;
    // 300 is 0x12C, so the one byte kept is 0x2C, which reads back as 44.
    obj->mSound = 300;
    obj->mLogic = "movetoggle";
    obj->mMaxBounceVel = 6;
    obj->mSubId = 4;
    // Nine bits are set and eight are stored, so 0xFF comes back.
    obj->mFlipperFlags = 0x1FF;
    obj->mBallStopReset = true;
    obj->mForeground = true;
    obj->mForeground2 = true;
    obj->mDrawSort = true;
    obj->mDrawFloat = true;
    obj->mAICopy = true;
    obj->mDrawShadow = false;
    obj->mBaseObj = true;
    obj->mMoving = false;
    // This has to come first: mZidInfo is null until the object is made a zid.
    obj->SetIsZid(true);
    obj->mZidInfo->mType = ZID_GOAL;
    obj->mZidInfo->mHitTimer = 5;

    // Starts at 1 so that the check for 0 fails if no count is stored.
    uint64_t left = 1;
    SmartPtr<PhysObj> back = ReadObject(WriteObject(obj, 87), 87, &left);
    EXPECT_EQ(left, 0u);
    // ASSERT ends the test here, since the checks that follow would go through a null pointer.
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back->mRolly, 0.5f);
    EXPECT_EQ(back->mBouncy, 1.25f);
    EXPECT_EQ(back->mMoveUpdateCnt, -7);
    EXPECT_EQ(back->mSolidColor, 0x80FF0000u);
    EXPECT_EQ(back->mOutlineColor, 0u);
    EXPECT_EQ(back->mImageName, "missing/picture");
    // The picture's name is kept even though no image is attached for it.
    EXPECT_EQ(back->mImage, nullptr);
    EXPECT_EQ(back->mImageDX, 2);
    EXPECT_EQ(back->mImageDY, -3);
    EXPECT_EQ(back->mImageRot, 0.75f);
    EXPECT_EQ(back->mDeactivateCnt, 9);
    EXPECT_EQ(back->mId, "freeball");
    EXPECT_EQ(back->mMoveStopCnt, 11);
    EXPECT_EQ(back->mSound, 44); // only the low byte is stored
    EXPECT_EQ(back->mLogic, "movetoggle");
    EXPECT_EQ(back->mMaxBounceVel, 6);
    EXPECT_EQ(back->mSubId, 4);
    EXPECT_EQ(back->mFlipperFlags, 0xFF);
    EXPECT_TRUE(back->mBallStopReset && back->mForeground && back->mForeground2 && back->mDrawSort &&
                back->mDrawFloat && back->mAICopy && back->mBaseObj);
    EXPECT_FALSE(back->mDrawShadow);
    EXPECT_FALSE(back->mMoving);
    ASSERT_NE(back->mZidInfo.get(), nullptr);
    EXPECT_EQ(back->mZidInfo->mType, ZID_GOAL);
    EXPECT_EQ(back->mZidInfo->mHitTimer, 5);
}

TEST_F(PhysObjRecordTest, DefaultOutlineIsNeverWrittenButAnyOtherColourIs)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    obj->mOutlineColor = 0;
    // The colour sets 0x02 in the second flag byte and appends four bytes, which makes eight
    // against the four of a fresh object.
    EXPECT_EQ(WriteBytes(87, [&](DataSync& sync) { obj->SyncState(sync); }),
              (Bytes{0xE0, 0x02, 0x00, 0x40, 0, 0, 0, 0}));
}

TEST_F(PhysObjRecordTest, ReadingReplacesWhatTheObjectHeld)
{
    SmartPtr<PhysObj> obj(new PhysObj());
    // The object holds an id, a zid state and a path, while the record below carries none of them.
    // Absent fields must be cleared and not skipped, or a reused object would keep its old parts.
    obj->mId = "old";
    obj->SetIsZid(true);
    obj->mMover = new Mover();
    ReadBytes({0xE0, 0x00, 0x00, 0x40}, 87, [&](DataSync& sync) { obj->SyncState(sync); });
    EXPECT_TRUE(obj->mId.empty());
    EXPECT_EQ(obj->mZidInfo.get(), nullptr);
    EXPECT_EQ(obj->mMover.get(), nullptr);
}

TEST_F(PhysObjRecordTest, ClassFactoryMakesRegisteredClassesAndPlainObjectsOtherwise)
{
    // Static because a local class cannot use the automatic variables of the function around it.
    static int made = 0;
    struct Marked : PhysObj
    {
        Marked() { ++made; }
        int GetClass() const override { return CLASS_ZID; }
    };
    PhysObj::RegisterClass(CLASS_ZID, [] { return static_cast<PhysObj*>(new Marked()); });
    // Only 5 may reach Marked, hence the count of one below. The other ids, including 42 and the
    // negative -1, must still give a usable plain object.
    for (const int id : {0, 1, 5, 10, 42, -1})
    {
        SmartPtr<PhysObj> obj(PhysObj::ClassFactory(id));
        EXPECT_EQ(obj->GetClass(), id == 5 ? CLASS_ZID : CLASS_PHYSOBJ) << id;
    }
    EXPECT_EQ(made, 1);
    // The registration would outlast this test, so it is taken out again. A null entry falls back
    // to the plain object.
    PhysObj::RegisterClass(CLASS_ZID, nullptr);
    SmartPtr<PhysObj> plain(PhysObj::ClassFactory(CLASS_ZID));
    EXPECT_EQ(plain->GetClass(), CLASS_PHYSOBJ);
}

TEST_F(PhysObjRecordTest, SharedPathIsStoredOnceAndStaysShared)
{
    SmartPtr<Mover> path(new Mover());
    path->mType = 3;
    path->mRadius = 40;
    std::vector<SmartPtr<PhysObj>> objects = {new PhysObj(), new PhysObj()};
    for (auto& obj : objects)
        obj->mMover = path;

    const Bytes bytes = WriteBytes(87,
                                   [&](DataSync& sync) {
                                       DataSync_SyncSTLVectorImplSimple(
                                           sync, objects, DataSyncFunc_SyncSmartPtrFactory<PhysObj>(), true);
                                   });
    std::vector<SmartPtr<PhysObj>> back;
    ReadBytes(
        bytes, 87,
        [&](DataSync& sync)
        { DataSync_SyncSTLVectorImplSimple(sync, back, DataSyncFunc_SyncSmartPtrFactory<PhysObj>(), true); });
    ASSERT_EQ(back.size(), 2u);
    // Without this check two missing paths would compare equal on the next line.
    ASSERT_NE(back[0]->mMover.get(), nullptr);
    EXPECT_EQ(back[0]->mMover.get(), back[1]->mMover.get());
    EXPECT_EQ(back[0]->mMover->mRadius, 40);
}

TEST_F(PhysObjRecordTest, ZidTypeOutsideTheFiveKindsMakesTheRecordBad)
{
    // Zid bit set, then a type byte of 7.
    const Bytes record = {0xE4, 0x00, 0x00, 0x40, 0x07, 0x00};
    SmartPtr<PhysObj> obj(new PhysObj());
    // The kind is checked while reading, so a bad one ends the read with an exception. SetZidType
    // treats the same case differently and keeps the earlier kind.
    EXPECT_THROW(ReadBytes(record, 87, [&](DataSync& sync) { obj->SyncState(sync); }), DataReaderException);
}

} // namespace
} // namespace Veze::Test
