// The saved form of effects: the record's bytes, what survives a save, the layouts of old saves
// that are read and dropped, and damaged counts.
#include "framework/data/DataReaderException.h"
#include "game/effects/EffectMgr.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/board/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace Veze::Test
{
namespace
{

// Writes effects to a byte vector through a DataSync, reads the bytes into a second EffectMgr and
// compares its lists. The version number handed to WriteBytes and ReadBytes picks the record
// layout, so both sides of a round trip must use the same one. Records are grouped by layer: an
// effect of priority p sits in mLists[p + 1], and the position of a list in the stream decides the
// layer of its records. Links to board objects need a second step, SyncPointers, after the lists
// on both sides.
constexpr int kVersion = 87;
constexpr int kMarker = 0x5A5A1234;

using EffectSyncTest = PhysicsTest;

TEST_F(EffectSyncTest, RibbonRecordBytes)
{
    Effect ribbon;
    ribbon.mType = EffectType::Ribbon;
    ribbon.mUpdateCnt = -130;
    ribbon.mDuration = 0;
    ribbon.mX = 325;
    ribbon.mY = 320;
    ribbon.mVariant = 2;
    ribbon.mPriority = 0;
    const std::vector<uint8_t> bytes = WriteBytes(kVersion, [&](DataSync& s) { ribbon.SyncState(s); });
    // The first five fields are 32-bit little-endian words: type, update count, duration, x and y.
    // The count -130 becomes 7E FF FF FF, and 325.0f is 0x43A28000, stored as 00 80 A2 43. The
    // last two bytes are the variant 2 and the priority 0.
    const std::vector<uint8_t> expected = {0x07, 0x00, 0x00, 0x00, 0x7E, 0xFF, 0xFF, 0xFF,
                                           0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xA2, 0x43,
                                           0x00, 0x00, 0xA0, 0x43, 0x80, 0x00, 0x02, 0x00};
    EXPECT_EQ(bytes, expected);
}

TEST_F(EffectSyncTest, EveryFieldAndLinkSurvivesASave)
{
    EffectMgr saved;
    SmartPtr<PhysObj> obj(MakePeg(40, 50));
    Effect* e = saved.AddEffect(EffectType::Hat, 1.5f, -2.5f, 2, false);
    e->mUpdateCnt = -4;
    e->mDuration = 77;
    e->mVelX = 0.25f;
    e->mVelY = -3;
    e->mGravity = 0.125f;
    e->mAngle = 1;
    e->mSpin = -0.5f;
    // Too large for 16 bits, so a narrower field would lose it; likewise the 200 in mParam would
    // come back negative from a signed byte.
    e->mSize = 70000;
    e->mColor = 0x123456;
    e->mVariant = 300; // a single byte: 300 comes back as 44
    e->mParam = 200;
    e->mIgnoreSlowMo = true;
    e->mObj1 = obj;
    // Shares the peg of mObj1 while mObj2 stays null, so the load has to restore both the sharing
    // and the gap.
    e->mObj3 = obj;
    saved.AddEffect(EffectType::Streak, 0, 0, -1, false);

    const std::vector<uint8_t> bytes = WriteBytes(kVersion,
                                                  [&](DataSync& s)
                                                  {
                                                      saved.SyncState(s);
                                                      s.SyncPointers();
                                                  });
    EffectMgr loaded;
    loaded.AddEffect(EffectType::Pelko, 0, 0, 0, false); // replaced by the load
    EXPECT_EQ(ReadBytes(bytes, kVersion,
                        [&](DataSync& s)
                        {
                            loaded.SyncState(s);
                            s.SyncPointers();
                        }),
              0u);
    // Priority -1 maps to list 0 and priority 2 to list 3. These size checks are ASSERTs because
    // front() on an empty list is undefined.
    ASSERT_EQ(loaded.mLists[0].size(), 1u);
    EXPECT_TRUE(loaded.mLists[1].empty());
    ASSERT_EQ(loaded.mLists[3].size(), 1u);
    const Effect& r = loaded.mLists[3].front();
    EXPECT_EQ(r.mType, EffectType::Hat);
    EXPECT_EQ(r.mPriority, 2);
    EXPECT_EQ(r.mUpdateCnt, -4);
    EXPECT_EQ(r.mDuration, 77);
    // Exact comparison works here because the fractions used, such as 1.5 and 0.125, have exact
    // binary forms.
    EXPECT_EQ(r.mX, 1.5f);
    EXPECT_EQ(r.mY, -2.5f);
    EXPECT_EQ(r.mVelX, 0.25f);
    EXPECT_EQ(r.mVelY, -3);
    EXPECT_EQ(r.mGravity, 0.125f);
    EXPECT_EQ(r.mAngle, 1);
    EXPECT_EQ(r.mSpin, -0.5f);
    EXPECT_EQ(r.mSize, 70000);
    EXPECT_EQ(r.mColor, 0x123456);
    EXPECT_EQ(r.mVariant, 44);
    EXPECT_EQ(r.mParam, 200);
    EXPECT_TRUE(r.mIgnoreSlowMo);
    ASSERT_NE(r.mObj1, nullptr);
    EXPECT_EQ(r.mObj2, nullptr);
    EXPECT_EQ(r.mObj3.get(), r.mObj1.get()) << "one object, read once";
    EXPECT_FLOAT_EQ(r.mObj1->GetXPos(), 40);
    EXPECT_FLOAT_EQ(r.mObj1->GetYPos(), 50);
}

// A save of an old version: one list of effects in that version's layout, then what follows the
// effects in the board's snapshot.
struct OldLayout
{
    int mVersion;
    size_t mRecordSize; // of a record with a velocity and a size
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OldLayout; without it a failing case would be printed as raw bytes.
void PrintTo(const OldLayout& layout, std::ostream* os)
{
    *os << "version " << layout.mVersion;
}

class OldEffectSaves : public EffectSyncTest, public ::testing::WithParamInterface<OldLayout>
{
};

TEST_P(OldEffectSaves, AreReadInTheirLayoutAndDropped)
{
    const OldLayout layout = GetParam();
    EffectMgr old;
    for (int i = 0; i < 3; ++i)
    {
        Effect* e = old.AddEffect(EffectType::Streak, 1, 2, -1, false);
        // The record size in OldLayout counts a velocity and a size, so these must be set for the
        // length check below to hold.
        e->mVelX = 1;
        e->mVelY = 2;
        e->mSize = 3;
    }
    const std::vector<uint8_t> bytes = WriteBytes(layout.mVersion,
                                                  [&](DataSync& s)
                                                  {
                                                      old.SyncState(s);
                                                      int marker = kMarker;
                                                      s.SyncLong(marker);
                                                  });
    // A four-byte count, three records and the four-byte marker: version 16 gives 4 + 3 * 30 + 4 =
    // 98 bytes, version 40 gives 110 and version 52 gives 113.
    EXPECT_EQ(bytes.size(), 4 + 3 * layout.mRecordSize + 4);

    EffectMgr loaded;
    loaded.AddEffect(EffectType::Smoke, 0, 0, 1, false);
    int marker = 0;
    EXPECT_EQ(ReadBytes(bytes, layout.mVersion,
                        [&](DataSync& s)
                        {
                            loaded.SyncState(s);
                            s.SyncLong(marker);
                        }),
              0u);
    // The marker comes out whole only if the load consumed exactly the old records; one byte too
    // many or too few would shift it and spoil whatever follows the effects.
    EXPECT_EQ(marker, kMarker);
    for (const auto& list : loaded.mLists)
        EXPECT_TRUE(list.empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, OldEffectSaves,
                         ::testing::Values(OldLayout{16, 20 + 4 + 4 + 2}, OldLayout{40, 20 + 1 + 12 + 1},
                                           OldLayout{52, 20 + 2 + 12 + 1}));

TEST_F(EffectSyncTest, ACountTheStreamCannotHoldIsRefused)
{
    std::vector<uint8_t> bytes = {0xE8, 0x03, 0x00, 0x00}; // 1000 effects
    // 200 bytes have room for fewer than ten records of over 20 bytes, far short of the 1000
    // announced, so the load must throw and leave the lists empty.
    bytes.resize(bytes.size() + 200, 0);
    EffectMgr loaded;
    EXPECT_THROW(ReadBytes(bytes, kVersion, [&](DataSync& s) { loaded.SyncState(s); }), DataReaderException);
    for (const auto& list : loaded.mLists)
        EXPECT_TRUE(list.empty());
}

TEST_F(EffectSyncTest, ARecordTakesTheLayerOfItsList)
{
    EffectMgr saved;
    saved.AddEffect(EffectType::Streak, 0, 0, 1, false);
    std::vector<uint8_t> bytes = WriteBytes(kVersion, [&](DataSync& s) { saved.SyncState(s); });
    // The record's own layer byte, the last of the only record (in the list of layer 1), says 3.
    const size_t priorityByte = 3 * 4 + 20 + 1 + 1;
    // Three counts come before the record's end, those of lists 0, 1 and 2, and two after it. That
    // puts the layer byte at 12 + 20 + 2 = 34 in a stream of 43 bytes. The check stops the test
    // before it patches a wrong byte if the layout changes.
    ASSERT_EQ(bytes.size(), priorityByte + 1 + 2 * 4);
    ASSERT_EQ(bytes[priorityByte], 1);
    bytes[priorityByte] = 3;
    EffectMgr loaded;
    ReadBytes(bytes, kVersion, [&](DataSync& s) { loaded.SyncState(s); });
    ASSERT_EQ(loaded.mLists[2].size(), 1u);
    Effect* e = &loaded.mLists[2].front();
    EXPECT_EQ(e->mPriority, 1);
    // Moving from layer 1 to 0 must take the effect out of list 2, where it really is, although
    // its saved byte said 3. The returned pointer is the one that names the effect in its new
    // list.
    Effect* moved = loaded.SetPriority(e, 0);
    EXPECT_TRUE(loaded.mLists[2].empty());
    EXPECT_EQ(&loaded.mLists[1].front(), moved);
}

} // namespace
} // namespace Veze::Test
