#include "framework/data/DataSync.h"
#include "framework/data/DataReaderException.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

std::string Written(DataSync& sync)
{
    DataWriter* w = sync.GetWriter();
    return std::string(reinterpret_cast<const char*>(w->GetDataPtr()), w->GetDataLen());
}

struct Counted : RefCount
{
};

TEST(DataSyncTest, IdsFollowRegistrationOrderPerPass)
{
    Counted a, b;
    DataSync sync;
    sync.StartWriteMemory(0);
    sync.SetVersion(7);
    EXPECT_EQ(sync.AddRefCount(nullptr), 0);
    EXPECT_EQ(sync.AddRefCount(&a), 1);
    EXPECT_EQ(sync.AddRefCount(&a), 3);
    EXPECT_EQ(sync.AddRefCount(&b), 1);
    EXPECT_EQ(sync.GetRefCount(4), &b);
    for (int id : {0, 1, 2, 5})
        EXPECT_THROW(sync.GetRefCount(id), DataReaderException) << id;

    sync.ForgetRefCount(&a);
    EXPECT_THROW(sync.GetRefCount(3), DataReaderException);

    sync.StartReadMemory("", 0, false);
    EXPECT_EQ(sync.GetVersion(), 7);
    EXPECT_TRUE(sync.GetCanSyncPointers());
    EXPECT_EQ(sync.AddRefCount(&b), 1);
    EXPECT_EQ(sync.AddRefCount(&b), 3);
    sync.SyncPointers(); // no slots: only resets the tables
    EXPECT_THROW(sync.GetRefCount(3), DataReaderException);
}

TEST(DataSyncTest, NarrowFieldsTruncateAndExtend)
{
    DataSync sync;
    sync.StartWriteMemory(0);
    int s = 0x12345, b = -1;
    bool flag = true;
    std::wstring empty;
    sync.SyncShort(s);
    sync.SyncByte(b);
    sync.SyncBool(flag);
    sync.SyncString(empty);
    EXPECT_EQ(Written(sync), std::string("\x45\x23\xFF\x01\x00\x00", 6));

    const uint8_t bytes[] = {0x45, 0x23, 0x45, 0x23, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
    sync.StartReadMemory(bytes, sizeof bytes, false);
    int zs = 0, ss = 0, zf = 0, sf = 0, zb = 0, sb = 0;
    uint32_t ub = 0;
    sync.SyncShort(zs);
    sync.SyncSShort(ss);
    sync.SyncShort(zf);
    sync.SyncSShort(sf);
    sync.SyncByte(zb);
    sync.SyncSByte(sb);
    sync.SyncByte(ub);
    sync.SyncBool(flag = false);
    EXPECT_EQ(zs, 0x2345);
    EXPECT_EQ(ss, 0x2345);
    EXPECT_EQ(zf, 65535);
    EXPECT_EQ(sf, -1);
    EXPECT_EQ(zb, 255);
    EXPECT_EQ(sb, -1);
    EXPECT_EQ(ub, 255u);
    EXPECT_TRUE(flag);
}

// One routine, both directions: the same values come back, and a caller's writer gets the
// same bytes as the own one.
struct Record
{
    int mVersion = 3;
    int mLong = -123456;
    uint32_t mULong = 0xDEADBEEF;
    uint32_t mUShort = 0xFFFF;
    float mFloat = 0.1f;
    bool mBits[3] = {true, false, true};
    std::string mName = "peg";
    std::wstring mWide = L"\u263a";
    uint8_t mRaw[3] = {9, 8, 7};

    void SyncState(DataSync& sync)
    {
        sync.SyncLong(mVersion);
        sync.SetVersion(mVersion);
        sync.SyncLong(mLong);
        sync.SyncLong(mULong);
        sync.SyncShort(mUShort);
        for (bool& bit : mBits)
            sync.SyncBoolBit(bit);
        sync.EndBit();
        sync.SyncFloat(mFloat);
        sync.SyncString(mName);
        sync.SyncString(mWide);
        sync.SyncBytes(mRaw, sizeof mRaw);
    }
};

TEST(DataSyncTest, OneRoutineSavesAndRestores)
{
    Record saved;
    DataSync sync;
    sync.StartWriteMemory(0);
    saved.SyncState(sync);
    const std::string bytes = Written(sync);

    DataWriter own;
    own.OpenMemory(0);
    DataSync through(own);
    saved.SyncState(through);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(own.GetDataPtr()), own.GetDataLen()), bytes);

    DataReader reader;
    reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    DataSync back(reader);
    Record loaded;
    loaded.mVersion = 0;
    loaded.mLong = loaded.mFloat = 0;
    loaded.mName.clear();
    loaded.mBits[0] = false;
    loaded.SyncState(back);
    EXPECT_EQ(back.GetVersion(), 3);
    EXPECT_EQ(loaded.mLong, saved.mLong);
    EXPECT_EQ(loaded.mULong, saved.mULong);
    EXPECT_EQ(loaded.mUShort, saved.mUShort);
    EXPECT_EQ(loaded.mFloat, saved.mFloat);
    EXPECT_TRUE(loaded.mBits[0]);
    EXPECT_EQ(loaded.mName, "peg");
    EXPECT_EQ(loaded.mWide, L"\u263a");
    EXPECT_THROW(loaded.SyncState(back), DataReaderException);
}

} // namespace
} // namespace Veze
