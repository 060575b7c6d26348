#include "framework/data/DataSync.h"
#include "framework/data/DataReader.h"
#include "framework/data/DataReaderException.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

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

// The grouped calls, a record synced in one go and a list of records write and read exactly
// what the same fields synced one call each do: in a buffer whose end falls anywhere in the
// group, after a run of bits left open, in a file, and when the stream ends anywhere in the group
// (the same fields filled, the same failure). Which way a group takes depends on what the compiler
// sees of the fields; the ways for adjacent members are tested directly below.
enum class SyncWay
{
    FieldByField,
    Groups,
    Record,
    List,
};

struct Grouped
{
    std::vector<uint8_t> mPrefix;
    bool mOpenBit = false;
    int mLong = -7;
    uint32_t mULong = 0x80000001u;
    float mFloat = -2.5f;
    bool mBits[3] = {true, false, true};
    std::string mName = "peg12";

    template <class Fields> void SyncFields(Fields& fields)
    {
        fields.Longs(mLong, mULong, mFloat);
        fields.Bits(mBits[0], mBits[1], mBits[2]);
        fields.String(mName);
    }

    void Sync(DataSync& sync, SyncWay way)
    {
        if (!mPrefix.empty())
            sync.SyncBytes(mPrefix.data(), mPrefix.size());
        if (mOpenBit)
            sync.SyncBoolBit(mOpenBit);
        if (way == SyncWay::Record)
        {
            sync.SyncRecord([this](auto& fields) { SyncFields(fields); });
            return;
        }
        if (way == SyncWay::List)
        {
            std::vector<Grouped*> list{this};
            sync.SyncRecords(list, [](auto& fields, Grouped* record) { record->SyncFields(fields); });
            return;
        }
        if (way == SyncWay::Groups)
        {
            sync.SyncLongs(mLong, mULong, mFloat);
            sync.SyncBoolBits(mBits[0], mBits[1], mBits[2]);
        }
        else
        {
            sync.SyncLong(mLong);
            sync.SyncLong(mULong);
            sync.SyncFloat(mFloat);
            for (bool& bit : mBits)
                sync.SyncBoolBit(bit);
            sync.EndBit();
        }
        sync.SyncString(mName);
    }
};

void ExpectSameFields(const Grouped& loaded, const Grouped& expected)
{
    EXPECT_EQ(loaded.mLong, expected.mLong);
    EXPECT_EQ(loaded.mULong, expected.mULong);
    EXPECT_EQ(loaded.mFloat, expected.mFloat);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.mBits[i], expected.mBits[i]) << i;
    EXPECT_EQ(loaded.mName, expected.mName);
}

// The ways a group's fields take when they lie one after another (a record's members, where an
// optimised build can tell) read what the field-by-field way reads: every run of 2 to 7 bits
// from every byte, and a run of longs of each kind.
TEST(DataSyncTest, AdjacentFieldsUnpackAsFieldByField)
{
    auto expectBits = [](auto... index) {
        constexpr size_t n = sizeof...(index);
        for (uint32_t byte = 0; byte < 256; ++byte)
        {
            bool apart[n];
            bool inARow[n + 1];
            inARow[n] = true; // the byte after the run is left alone
            DataReader::UnpackBits(byte, apart[index]...);
            DataReader::UnpackBitsInARow(byte, inARow[index]...);
            for (size_t i = 0; i < n; ++i)
            {
                EXPECT_EQ(apart[i], ((byte >> i) & 1) != 0) << n << " bits of " << byte;
                EXPECT_EQ(inARow[i], apart[i]) << n << " bits of " << byte << ", bit " << i;
            }
            EXPECT_TRUE(inARow[n]);
        }
    };
    expectBits(0, 1);
    expectBits(0, 1, 2);
    expectBits(0, 1, 2, 3);
    expectBits(0, 1, 2, 3, 4);
    expectBits(0, 1, 2, 3, 4, 5);
    expectBits(0, 1, 2, 3, 4, 5, 6);

    const uint8_t bytes[] = {0xF9, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x80, 0x00, 0x00, 0x20, 0xC0};
    struct Longs
    {
        int mInt;
        uint32_t mULong;
        float mFloat;
    } apart{}, inARow{};
    EXPECT_EQ(DataReader::TakeLongs(bytes, apart.mInt, apart.mULong, apart.mFloat), bytes + 12);
    EXPECT_EQ(DataReader::TakeLongsInARow(bytes, inARow.mInt, inARow.mULong, inARow.mFloat), bytes + 12);
    EXPECT_EQ(apart.mInt, -7);
    EXPECT_EQ(apart.mULong, 0x80000001u);
    EXPECT_EQ(apart.mFloat, -2.5f);
    EXPECT_EQ(inARow.mInt, apart.mInt);
    EXPECT_EQ(inARow.mULong, apart.mULong);
    EXPECT_EQ(inARow.mFloat, apart.mFloat);
}

TEST(DataSyncTest, GroupsSyncAsFieldByField)
{
    Veze::Test::TempDir dir;
    for (size_t prefix : {0, 1, 17, 20, 29, 31, 32, 33})
        for (bool openBit : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "prefix " << prefix << " open bit " << openBit);
            Grouped saved;
            saved.mPrefix.assign(prefix, 0x5A);
            saved.mOpenBit = openBit;
            DataSync one;
            one.StartWriteMemory(0);
            saved.Sync(one, SyncWay::FieldByField);
            const std::string bytes = Written(one);
            for (SyncWay way : {SyncWay::Groups, SyncWay::Record, SyncWay::List})
            {
                SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way));
                DataSync group;
                group.StartWriteMemory(0);
                saved.Sync(group, way);
                EXPECT_EQ(Written(group), bytes);

                DataWriter file;
                ASSERT_TRUE(file.OpenFile(dir.File("grouped.dat")));
                DataSync toFile(file);
                saved.Sync(toFile, way);
                ASSERT_TRUE(file.Close());
                EXPECT_EQ(Veze::Test::ReadFile(dir.File("grouped.dat")), bytes);
            }

            for (size_t length = prefix; length <= bytes.size(); ++length)
            {
                Grouped loaded[4];
                bool failed[4] = {false, false, false, false};
                for (int way = 0; way < 4; ++way)
                {
                    Grouped& into = loaded[way];
                    into.mPrefix.assign(prefix, 0);
                    into.mOpenBit = openBit;
                    into.mLong = 0;
                    into.mULong = 0;
                    into.mFloat = 0;
                    into.mBits[0] = into.mBits[2] = false;
                    into.mName.assign(length % 2 == 0 ? 0 : 5, '#');
                    DataSync sync;
                    sync.StartReadMemory(bytes.data(), static_cast<uint32_t>(length), false);
                    try
                    {
                        into.Sync(sync, static_cast<SyncWay>(way));
                    }
                    catch (const DataReaderException&)
                    {
                        failed[way] = true;
                    }
                }
                SCOPED_TRACE(testing::Message() << "length " << length);
                EXPECT_EQ(failed[0], length < bytes.size());
                for (int way = 1; way < 4; ++way)
                {
                    SCOPED_TRACE(testing::Message() << "way " << way);
                    EXPECT_EQ(failed[way], failed[0]);
                    ExpectSameFields(loaded[way], loaded[0]);
                }
            }
        }
}

// A reader given a float limit fails on a float that is no number within it (NaN of either sign
// and payload, an infinity, a finite number past the limit), whichever way the field is read: one call each, in a group, in a record
// or a list of them, after a run of bits left open, from a buffer and from a file (where groups
// and records read field by field). The failure is that of a damaged stream: it
// stays, so the rest of the record reads nothing. Floats at the limit and tiny ones read as they
// are, and a reader with no limit passes every float's bits through.
TEST(DataSyncTest, AReaderWithAFloatLimitFailsOnEveryOtherFloatWhicheverWayItReads)
{
    Veze::Test::TempDir dir;
    const auto fromBits = [](uint32_t bits) { return std::bit_cast<float>(bits); };
    constexpr float kLimit = 1000.0f;
    struct Value
    {
        float mFloat;
        bool mWithin;
    };
    const Value values[] = {
        {fromBits(0x7FC00000u), false}, {fromBits(0xFFC00001u), false},
        {fromBits(0x7F800001u), false}, {fromBits(0x7F800000u), false},
        {fromBits(0xFF800000u), false}, {fromBits(0x7F7FFFFFu), false},
        {std::nextafter(kLimit, 2 * kLimit), false}, {-std::nextafter(kLimit, 2 * kLimit), false},
        {kLimit, true}, {-kLimit, true},
        {fromBits(0x80000000u), true}, {fromBits(0x00000001u), true},
    };
    for (const Value& value : values)
        for (bool openBit : {false, true})
            for (SyncWay way : {SyncWay::FieldByField, SyncWay::Groups, SyncWay::Record, SyncWay::List})
                for (bool fromFile : {false, true})
                    for (bool limited : {false, true})
                    {
                        SCOPED_TRACE(testing::Message()
                                     << "float bits " << std::hex << std::bit_cast<uint32_t>(value.mFloat) << std::dec
                                     << " open bit " << openBit << " way " << static_cast<int>(way) << " file "
                                     << fromFile << " limited " << limited);
                        Grouped saved;
                        saved.mOpenBit = openBit;
                        saved.mFloat = value.mFloat;
                        DataSync writing;
                        writing.StartWriteMemory(0);
                        saved.Sync(writing, SyncWay::FieldByField);
                        // A long after the record: a read that failed reads it no more.
                        int after = 77;
                        writing.SyncLong(after);
                        const std::string bytes = Written(writing);
                        ASSERT_EQ(std::memcmp(bytes.data() + (openBit ? 9 : 8), &saved.mFloat, 4), 0);

                        DataReader reader;
                        if (fromFile)
                        {
                            Veze::Test::WriteFile(dir.File("floats.dat"), bytes);
                            ASSERT_TRUE(reader.OpenFile(dir.File("floats.dat")));
                        }
                        else
                        {
                            reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
                        }
                        ASSERT_EQ(reader.GetFloatLimit(), 0.0f);
                        reader.SetFloatLimit(limited ? kLimit : 0.0f);
                        DataSync reading(reader);
                        Grouped loaded;
                        loaded.mOpenBit = openBit;
                        loaded.mFloat = 1.0f;
                        const bool fails = limited && !value.mWithin;
                        if (fails)
                        {
                            EXPECT_THROW(loaded.Sync(reading, way), DataReaderException);
                            EXPECT_EQ(reader.GetBytesLeft(), 0u);
                            EXPECT_THROW(reading.SyncLong(after), DataReaderException);
                            continue;
                        }
                        ASSERT_NO_THROW(loaded.Sync(reading, way));
                        EXPECT_EQ(std::bit_cast<uint32_t>(loaded.mFloat), std::bit_cast<uint32_t>(value.mFloat));
                        after = 0;
                        reading.SyncLong(after);
                        EXPECT_EQ(after, 77);
                    }
}

// A list of records read back over records whose strings have the lengths they are read with
// (the place after a string then follows from the length it had), and over records whose
// strings have other lengths, fills the same fields and fails at the same place as reading the
// records field by field: whole, and cut anywhere.
TEST(DataSyncTest, ListReadsAsFieldByFieldWhateverTheStringsHeld)
{
    std::vector<Grouped> saved(5);
    const char* names[] = {"", "a", "peg12", "a name of twenty two", "x"};
    for (size_t i = 0; i < saved.size(); ++i)
    {
        saved[i].mLong = static_cast<int>(i) - 2;
        saved[i].mFloat = static_cast<float>(i) * 0.5f;
        saved[i].mName = names[i];
        for (int bit = 0; bit < 3; ++bit)
            saved[i].mBits[bit] = (i >> bit) % 2 == 1;
    }
    auto syncList = [](DataSync& sync, std::vector<Grouped>& list) {
        sync.SyncRecords(list, [](auto& fields, Grouped& record) { record.SyncFields(fields); });
    };
    DataSync one;
    one.StartWriteMemory(0);
    for (Grouped& record : saved)
        record.Sync(one, SyncWay::FieldByField);
    const std::string bytes = Written(one);
    DataSync list;
    list.StartWriteMemory(0);
    syncList(list, saved);
    ASSERT_EQ(Written(list), bytes);

    for (bool sameLengths : {true, false})
        for (size_t length = 0; length <= bytes.size(); ++length)
        {
            SCOPED_TRACE(testing::Message() << "same lengths " << sameLengths << " length " << length);
            std::vector<Grouped> loaded[2];
            bool failed[2] = {false, false};
            for (int way = 0; way < 2; ++way)
            {
                loaded[way].resize(saved.size());
                for (size_t i = 0; i < saved.size(); ++i)
                    loaded[way][i].mName.assign(sameLengths ? saved[i].mName.size() : 3 + i, '#');
                DataSync sync;
                sync.StartReadMemory(bytes.data(), static_cast<uint32_t>(length), false);
                try
                {
                    if (way == 0)
                        for (Grouped& record : loaded[way])
                            record.Sync(sync, SyncWay::FieldByField);
                    else
                        syncList(sync, loaded[way]);
                }
                catch (const DataReaderException&)
                {
                    failed[way] = true;
                }
            }
            EXPECT_EQ(failed[0], length < bytes.size());
            EXPECT_EQ(failed[1], failed[0]);
            for (size_t i = 0; i < saved.size(); ++i)
            {
                SCOPED_TRACE(testing::Message() << "record " << i);
                ExpectSameFields(loaded[1][i], loaded[0][i]);
            }
        }
}

// A record whose first fields are bits goes on with a run of bits left open before it, as the
// same bits synced one call each do.
TEST(DataSyncTest, RecordGoesOnWithAnOpenRunOfBits)
{
    bool first = true;
    bool bits[2] = {false, true};
    int value = 0x01020304;
    DataSync one;
    one.StartWriteMemory(0);
    one.SyncBoolBit(first);
    one.SyncBoolBit(bits[0]);
    one.SyncBoolBit(bits[1]);
    one.EndBit();
    one.SyncLong(value);
    const std::string bytes = Written(one);
    ASSERT_EQ(bytes, std::string("\x05\x04\x03\x02\x01", 5));

    auto syncRecord = [&](DataSync& sync) {
        sync.SyncBoolBit(first);
        sync.SyncRecord([&](auto& fields) {
            fields.Bits(bits[0], bits[1]);
            fields.Longs(value);
        });
    };
    DataSync record;
    record.StartWriteMemory(0);
    syncRecord(record);
    EXPECT_EQ(Written(record), bytes);

    first = false;
    bits[1] = false;
    value = 0;
    DataSync back;
    back.StartReadMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    syncRecord(back);
    EXPECT_TRUE(first);
    EXPECT_FALSE(bits[0]);
    EXPECT_TRUE(bits[1]);
    EXPECT_EQ(value, 0x01020304);
}

} // namespace
} // namespace Veze
