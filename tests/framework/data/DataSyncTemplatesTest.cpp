/*
 * Checks the templates that sync containers, enums and shared objects through a DataSync, where
 * the same call writes in a write pass and reads in a read pass. Bytes starts the write pass,
 * shows the result as hex and starts a read pass over a copy of it or over bytes made by hand,
 * which allows damaged records. Shared objects are written in full once and afterwards as an id.
 * Shapes count themselves in gLiveShapes, so a test that expects 0 at its end proves that none was
 * left behind.
 */
#include "framework/data/DataSyncTemplates.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <vector>

namespace Veze
{
namespace
{

// A small polymorphic family of shared objects, made by class id like the board objects.
int gLiveShapes = 0;

// The number from GetClass is written with an object and given to ClassFactory on reading, so the
// two must agree for each class: 1 for Shape, 2 for Circle, 3 for Label.
struct Shape : RefCount
{
    // The derived classes are counted here too, since building one of them builds its Shape part.
    Shape() { ++gLiveShapes; }
    ~Shape() override { --gLiveShapes; }
    static Shape* ClassFactory(int classId);
    virtual int GetClass() { return 1; }
    virtual void SyncState(DataSync& sync) { sync.SyncLong(mTag); }
    int mTag = 0;
};

// Can hold another shape, itself included, which lets the tests build cycles that reference
// counting alone would never free.
struct Circle : Shape
{
    int GetClass() override { return 2; }
    // The link lies between the tag and the radius, so a record can break off after the inner
    // object is complete but before the outer one is.
    void SyncState(DataSync& sync) override
    {
        Shape::SyncState(sync);
        DataSync_SyncSmartPtrFactory(sync, mLink);
        sync.SyncFloat(mRadius);
    }
    // Gives the link up to the holder, which is what opens a cycle; a class with a pointer member
    // that left this out would keep its cycle alive.
    void DropHeldObjects(HeldObjects& held) override { held.Take(mLink); }
    float mRadius = 0;
    SmartPtr<Shape> mLink;
};

struct Label : Shape
{
    int GetClass() override { return 3; }
    void SyncState(DataSync& sync) override
    {
        Shape::SyncState(sync);
        sync.SyncString(mText);
    }
    std::string mText;
};

// Unknown ids make nothing, so that the templates' refusal can be seen.
Shape* Shape::ClassFactory(int classId)
{
    switch (classId)
    {
    case 1:
        return new Shape;
    case 2:
        return new Circle;
    case 3:
        return new Label;
    default:
        return nullptr;
    }
}

// A class whose reading constructor takes an argument plugs in through the traits.
struct Wheel : RefCount
{
    explicit Wheel(bool spare) : mSpare(spare) {}
    void SyncState(DataSync& sync) { sync.SyncLong(mSize); }
    // Not part of the record, so its value after a read tells which constructor argument made the
    // object.
    bool mSpare;
    int mSize = 0;
};

} // namespace

// A specialization cannot be declared inside the unnamed namespace nested in the template's own,
// so that namespace is closed before this and opened again after it.
template <> struct DataSyncObjectTraits<Wheel>
{
    static Wheel* New() { return new Wheel(false); }
};

namespace
{

struct Score
{
    int mPoints = 0;
    std::string mName;
    void SyncState(DataSync& sync)
    {
        sync.SyncLong(mPoints);
        sync.SyncString(mName);
    }
};

// The fixed underlying type lets the enum hold a number without a name, such as the 200 used
// below.
enum ZidKind : int
{
    kPlain = 1,
};

// Drives the passes of a DataSync that it does not own. Building one starts a write pass at once;
// Read may follow directly when a test brings its own bytes. The bytes of a read pass live in a
// member, so they stay in place after the call that starts it, and this object must last as long
// as the pass.
class Bytes
{
public:
    explicit Bytes(DataSync& sync) : mSync(sync) { sync.StartWriteMemory(0); }
    std::string Hex() const
    {
        const DataWriter* w = mSync.GetWriter();
        std::string out;
        // Two digits, a blank and the closing zero.
        char buf[4];
        for (uint32_t i = 0; i < w->GetDataLen(); ++i)
        {
            snprintf(buf, sizeof buf, "%02X ", w->GetDataPtr()[i]);
            out += buf;
        }
        // Removes the blank after the last byte; with nothing written there is none, and pop_back
        // on an empty string is undefined.
        if (!out.empty())
            out.pop_back();
        return out;
    }
    // Starts a read pass over what was written (copied, since the pass frees the writer).
    void ReadBack()
    {
        const DataWriter* w = mSync.GetWriter();
        mCopy.assign(w->GetDataPtr(), w->GetDataPtr() + w->GetDataLen());
        mSync.StartReadMemory(mCopy.data(), static_cast<uint32_t>(mCopy.size()), false);
    }
    void Read(const std::vector<uint8_t>& bytes)
    {
        mCopy = bytes;
        mSync.StartReadMemory(mCopy.data(), static_cast<uint32_t>(mCopy.size()), false);
    }

private:
    DataSync& mSync;
    std::vector<uint8_t> mCopy;
};

// Builds a record by hand: each value becomes four bytes, lowest first, so 0x10000 gives 00 00 01
// 00.
std::vector<uint8_t> Longs(std::initializer_list<uint32_t> values)
{
    std::vector<uint8_t> out;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

TEST(DataSyncTemplatesTest, RecordLayouts)
{
    DataSync sync;
    {
        Bytes b(sync);
        std::list<Score> empty;
        DataSync_SyncSTLListImplSimple(sync, empty, DataSyncFunc_SyncClass<Score>());
        EXPECT_EQ(b.Hex(), "00 00 00 00");
        b.ReadBack();
        // Starts with two elements, so that a count of 0 has to empty the list and not just add
        // nothing.
        std::list<Score> had(2);
        DataSync_SyncSTLListImplSimple(sync, had, DataSyncFunc_SyncClass<Score>());
        EXPECT_TRUE(had.empty());
    }
    {
        Bytes b(sync);
        std::vector<int> v{1, 2};
        DataSync_SyncSTLVectorImplSimple(sync, v, DataSyncFunc_SyncLong(), true);
        EXPECT_EQ(b.Hex(), "02 00 00 00 01 00 00 00 02 00 00 00");
    }
    {
        Bytes b(sync);
        std::map<int, int> m{{5, 7}};
        DataSync_SyncSTLMapImplSimple(sync, m, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong());
        EXPECT_EQ(b.Hex(), "01 00 00 00 05 00 00 00 07 00 00 00");
    }
    {
        Bytes b(sync);
        // A null pointer is a single 0 in both forms, with no class or record after it. Reading it
        // back has to release the shape that the pointer held.
        SmartPtr<Shape> none;
        DataSync_SyncSmartPtrFactory(sync, none);
        DataSync_SyncSmartPtr(sync, none);
        EXPECT_EQ(b.Hex(), "00 00 00 00 00 00 00 00");
        b.ReadBack();
        SmartPtr<Shape> held(new Shape);
        DataSync_SyncSmartPtrFactory(sync, held);
        EXPECT_EQ(held.get(), nullptr);
    }
    {
        Bytes b(sync);
        // 200 comes back as 200 and not as -56, so the byte is read as unsigned.
        ZidKind kind = static_cast<ZidKind>(200);
        DataSync_SyncEnumImpl(sync, kind, DataSyncFunc_SyncByte());
        EXPECT_EQ(b.Hex(), "C8");
        b.ReadBack();
        kind = kPlain;
        DataSync_SyncEnumImpl(sync, kind, DataSyncFunc_SyncByte());
        EXPECT_EQ(kind, 200);
    }
    EXPECT_EQ(gLiveShapes, 0);
}

TEST(DataSyncTemplatesTest, SharedObjectIsWrittenOnceAndComesBackShared)
{
    DataSync sync;
    Bytes b(sync);
    {
        // The block drops the test's own references to the written label, so that the checks
        // further down see only what reading made.
        SmartPtr<Shape> label(new Label);
        label->mTag = 9;
        std::list<SmartPtr<Shape>> list{label, label};
        DataSync_SyncSTLListImplSimple(sync, list, DataSyncFunc_SyncSmartPtrFactory<Shape>());
    }
    // In order: count 2, 1 for a new object, class 3, tag 9, a two-byte length of 0 for the empty
    // text, then 3, the id of the label just written. Ids start at 3; 0 is null and 1 announces a
    // new object.
    EXPECT_EQ(b.Hex(), "02 00 00 00 01 00 00 00 03 00 00 00 09 00 00 00 00 00 03 00 00 00");

    b.ReadBack();
    std::list<SmartPtr<Shape>> list;
    DataSync_SyncSTLListImplSimple(sync, list, DataSyncFunc_SyncSmartPtrFactory<Shape>());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().get(), list.back().get());
    EXPECT_EQ(list.front()->GetClass(), 3);
    EXPECT_EQ(list.front()->mTag, 9);
    // The pass holds what it read until it ends.
    sync.SyncPointers();
    // One reference for each of the two list elements; a third would mean that the sync still
    // holds the label.
    EXPECT_EQ(list.front()->GetRefCount(), 2);
    list.clear();
    EXPECT_EQ(gLiveShapes, 0);
}

TEST(DataSyncTemplatesTest, NewObjectHasItsIdBeforeItsRecordIsRead)
{
    DataSync sync;
    Bytes b(sync);
    {
        SmartPtr<Circle> loop(new Circle);
        loop->mRadius = 2.5f;
        // The circle's record contains its own id: 1, class 2, tag 0, link 3, radius. Reading can
        // resolve that 3 only if the new circle is registered before its SyncState runs.
        loop->mLink = loop.get();
        SmartPtr<Shape> held(loop.get());
        DataSync_SyncSmartPtrFactory(sync, held);
        // Opens the cycle by hand, or this circle would hold itself and the final count could not
        // be 0.
        loop->mLink = static_cast<Shape*>(nullptr);
    }
    b.ReadBack();
    SmartPtr<Shape> read;
    DataSync_SyncSmartPtrFactory(sync, read);
    auto* circle = dynamic_cast<Circle*>(read.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->mRadius, 2.5f);
    EXPECT_EQ(circle->mLink.get(), circle);
    // Three references have to go before the circle can be freed: that of the pass, that of its
    // own link and that of the test.
    sync.SyncPointers();
    circle->mLink = static_cast<Shape*>(nullptr);
    read = static_cast<Shape*>(nullptr);
    EXPECT_EQ(gLiveShapes, 0);
}

TEST(DataSyncTemplatesTest, PlainFormUsesTheTraitsToMakeObjects)
{
    DataSync sync;
    Bytes b(sync);
    SmartPtr<Wheel> wheel(new Wheel(true));
    wheel->mSize = 4;
    std::vector<SmartPtr<Wheel>> wheels{wheel, nullptr, wheel};
    DataSync_SyncSTLVectorImplSimple(sync, wheels, DataSyncFunc_SyncSmartPtr<Wheel>(), true);
    // Count 3, then 1 and size 4 for the new wheel, 0 for null and 3 for the wheel again. No class
    // number follows the 1 as it does in the factory form, because the template argument already
    // fixes the type.
    EXPECT_EQ(b.Hex(), "03 00 00 00 01 00 00 00 04 00 00 00 00 00 00 00 03 00 00 00");
    b.ReadBack();
    DataSync_SyncSTLVectorImplSimple(sync, wheels, DataSyncFunc_SyncSmartPtr<Wheel>(), true);
    ASSERT_EQ(wheels.size(), 3u);
    // The old object is still held by wheel, so its address cannot have been used again: a
    // different address means a new object.
    EXPECT_NE(wheels[0].get(), wheel.get());
    EXPECT_FALSE(wheels[0]->mSpare);
    EXPECT_EQ(wheels[0]->mSize, 4);
    EXPECT_EQ(wheels[1].get(), nullptr);
    EXPECT_EQ(wheels[2].get(), wheels[0].get());
}

TEST(DataSyncTemplatesTest, ContainersRoundTrip)
{
    std::list<Score> scores{{10, "ann"}, {7, "bo"}};
    std::vector<std::string> words{"a", "", "ccc"};
    std::map<std::string, Score> byName{{"x", {1, "one"}}, {"y", {2, "two"}}};
    std::multimap<int, Score> queued{{1, {1, "a"}}, {1, {2, "b"}}, {0, {3, "c"}}};
    std::set<int> ints{3, 1, 2};
    std::multiset<int> repeats{5, 5, 4};
    std::map<int, std::list<Score>> nested{{4, scores}};
    // The same lambda serves the write and the read, which keeps the order of the containers equal
    // on both sides. The records carry no names, so a different order would read one container's
    // bytes into another.
    const auto syncAll = [&](DataSync& sync)
    {
        DataSync_SyncSTLListImplSimple(sync, scores, DataSyncFunc_SyncClass<Score>());
        DataSync_SyncSTLVectorImplSimple(sync, words, DataSyncFunc_SyncString(), true);
        DataSync_SyncSTLMapImplSimple(sync, byName, DataSyncFunc_SyncString(),
                                      DataSyncFunc_SyncClass<Score>());
        DataSync_SyncSTLMapImplSimple(sync, queued, DataSyncFunc_SyncLong(), DataSyncFunc_SyncClass<Score>());
        DataSync_SyncSTLSetImplSimple(sync, ints, DataSyncFunc_SyncLong());
        DataSync_SyncSTLSetImplSimple(sync, repeats, DataSyncFunc_SyncLong());
        DataSync_SyncSTLMapImplSimple(
            sync, nested, DataSyncFunc_SyncLong(),
            [](DataSync& s, std::list<Score>& l)
            { DataSync_SyncSTLListImplSimple(s, l, DataSyncFunc_SyncClass<Score>()); });
    };
    DataSync sync;
    Bytes b(sync);
    syncAll(sync);
    const auto savedScores = scores;
    const auto savedQueued = queued;
    // Emptied or filled with wrong values, so that whatever the checks find must come from the
    // read.
    scores.clear();
    words = {"stale"};
    byName.clear();
    queued.clear();
    ints = {9};
    repeats.clear();
    nested.clear();
    b.ReadBack();
    syncAll(sync);
    EXPECT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores.back().mName, "bo");
    EXPECT_EQ(words, (std::vector<std::string>{"a", "", "ccc"}));
    EXPECT_EQ(byName.at("y").mName, "two");
    ASSERT_EQ(queued.size(), 3u);
    // Key 0 sorts first, so c leads although it was inserted last. The two entries with key 1 keep
    // their order, a before b, which puts b at position 2.
    EXPECT_EQ(queued.begin()->second.mName, "c");
    EXPECT_EQ(std::next(queued.begin(), 2)->second.mName, "b");
    EXPECT_EQ(ints, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(repeats, (std::multiset<int>{4, 5, 5}));
    EXPECT_EQ(nested.at(4).front().mName, "ann");
    // The read took as many bytes as the write produced; a routine that read too few would leave a
    // rest.
    EXPECT_EQ(sync.GetReader()->GetBytesLeft(), 0u);
}

TEST(DataSyncTemplatesTest, RepeatedKeysAndElements)
{
    // Count 3, then the pairs 1 and 10, 2 and 20, 1 and 30. In the map the later pair wins, so key
    // 1 ends with 30; the multimap keeps all three.
    const auto record = Longs({3, 1, 10, 2, 20, 1, 30});
    DataSync sync;
    Bytes b(sync);
    b.Read(record);
    std::map<int, int> map;
    DataSync_SyncSTLMapImplSimple(sync, map, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong());
    EXPECT_EQ(map, (std::map<int, int>{{1, 30}, {2, 20}}));
    b.Read(record);
    std::multimap<int, int> multi;
    DataSync_SyncSTLMapImplSimple(sync, multi, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong());
    EXPECT_EQ(multi.size(), 3u);
    // Three elements are announced and read, but the repeated 1 collapses, so the set ends smaller
    // than the count.
    b.Read(Longs({3, 1, 1, 2}));
    std::set<int> set;
    DataSync_SyncSTLSetImplSimple(sync, set, DataSyncFunc_SyncLong());
    EXPECT_EQ(set, (std::set<int>{1, 2}));
}

// A set of shared objects is ordered by a key of the objects, never by their addresses (a set
// ordered so is refused when it is built): made again by reading, wherever the objects now lie,
// it writes the same bytes.
TEST(DataSyncTemplatesTest, SetsOfObjectsKeepTheOrderOfTheirKey)
{
    struct ByTag
    {
        bool operator()(const SmartPtr<Shape>& a, const SmartPtr<Shape>& b) const
        {
            return a->mTag < b->mTag;
        }
    };
    using Shapes = std::set<SmartPtr<Shape>, ByTag>;
    static_assert(DataSyncDetail::OrderedByAddress<std::set<SmartPtr<Shape>>>::value);
    static_assert(DataSyncDetail::OrderedByAddress<std::set<Shape*>>::value);
    static_assert(!DataSyncDetail::OrderedByAddress<Shapes>::value);
    static_assert(!DataSyncDetail::OrderedByAddress<std::set<int>>::value);

    Shapes shapes;
    for (const int tag : {3, 1, 2})
    {
        auto* label = new Label;
        // The tag must be set before the insert, because the set orders by it; changing it on a
        // shape already in the set would break the order.
        label->mTag = tag;
        label->mText = std::string(size_t(tag), 'x');
        shapes.insert(label);
    }
    DataSync sync;
    Bytes b(sync);
    DataSync_SyncSTLSetImplSimple(sync, shapes, DataSyncFunc_SyncSmartPtrFactory<Shape>());
    const std::string written = b.Hex();
    b.ReadBack();
    Shapes read;
    DataSync_SyncSTLSetImplSimple(sync, read, DataSyncFunc_SyncSmartPtrFactory<Shape>());
    std::vector<int> tags;
    for (const SmartPtr<Shape>& shape : read)
        tags.push_back(shape->mTag);
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3}));
    Bytes again(sync);
    DataSync_SyncSTLSetImplSimple(sync, read, DataSyncFunc_SyncSmartPtrFactory<Shape>());
    EXPECT_EQ(again.Hex(), written);
}

// The flag tells key and set element routines that they may not register pointers.
TEST(DataSyncTemplatesTest, KeysAndSetElementsSyncWithPointersOff)
{
    struct Probe
    {
        // A pointer, so that copies of the probe made on the way all add to the same list.
        std::vector<bool>* seen;
        void operator()(DataSync& sync, int& value) const
        {
            seen->push_back(sync.GetCanSyncPointers());
            sync.SyncLong(value);
        }
    };
    std::vector<bool> seen;
    std::map<int, int> map{{1, 2}};
    std::set<int> set{3};
    DataSync sync;
    Bytes b(sync);
    DataSync_SyncSTLMapImplSimple(sync, map, Probe{&seen}, Probe{&seen});
    DataSync_SyncSTLSetImplSimple(sync, set, Probe{&seen});
    // The map entry makes two calls, its key with the flag off and its value with it on, and the
    // set element makes the third. The flag has to be on again afterwards, or later objects in the
    // same pass would be affected.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(sync.GetCanSyncPointers());
}

TEST(DataSyncTemplatesTest, VectorCountLimits)
{
    DataSync sync;
    Bytes b(sync);
    // The first long is the count and 100000 zeros follow, so the bytes fit the count exactly.
    std::vector<uint32_t> longs(100001, 0);
    longs[0] = 100000;
    std::vector<uint8_t> bytes = Longs({});
    for (uint32_t v : longs)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    b.Read(bytes);
    std::vector<int> v;
    DataSync_SyncSTLVectorImplSimple(sync, v, DataSyncFunc_SyncLong(), true);
    EXPECT_EQ(v.size(), 100000u);

    // Just the four count bytes change, lowest first. 100001 is one more than the count accepted
    // above, and 0xFFFFFFFF would be -1 if it were taken as signed.
    for (uint32_t count : {100001u, 0xFFFFFFFFu})
    {
        bytes[0] = static_cast<uint8_t>(count);
        bytes[1] = static_cast<uint8_t>(count >> 8);
        bytes[2] = static_cast<uint8_t>(count >> 16);
        bytes[3] = static_cast<uint8_t>(count >> 24);
        b.Read(bytes);
        // A refused read must leave the caller's vector as it was, with its 7 still in it.
        std::vector<int> kept{7};
        EXPECT_THROW(DataSync_SyncSTLVectorImplSimple(sync, kept, DataSyncFunc_SyncLong(), false),
                     DataReaderException);
        EXPECT_EQ(kept, std::vector<int>{7});
    }
}

// A read that succeeds hands its holder objects that only others of them hold, and that may hold
// themselves: when the holder lets the top-level ones go, every object they reach lets go too.
TEST(DataSyncTemplatesTest, ObjectsReadInsideOthersLetGoWithThem)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        // How many shapes the record builds, all of them alive until the holder lets go.
        int made;
    };
    // After the list count, each circle is 1, class 2, tag, link, radius, and ids run from 3 in
    // the order the objects open. In the first record the outer circle is 3 and the inner one 4,
    // so its link 4 means itself; the two zeros are the radii, inner first. In the second the
    // innermost is 5 and links to 4, the middle one.
    const Case cases[] = {
        {"an inner object refers to itself, the outer completes", Longs({1, 1, 2, 5, 1, 2, 6, 4, 0, 0}), 2},
        {"the innermost of three refers to the middle one", Longs({1, 1, 2, 5, 1, 2, 6, 1, 2, 7, 4, 0, 0, 0}),
         3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(gLiveShapes, 0);
        DataSync sync;
        Bytes b(sync);
        b.Read(c.bytes);
        std::list<SmartPtr<Shape>> list;
        ASSERT_NO_THROW(
            DataSync_SyncSTLListImplSimple(sync, list, DataSyncFunc_SyncSmartPtrFactory<Shape>()));
        // Ends the hold of the pass, which leaves the list as the only outside holder.
        sync.SyncPointers();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(gLiveShapes, c.made);
        {
            HeldObjects held;
            // Has to run before the list is cleared: it starts from the shapes in the list and
            // follows their links. With the list cleared first, the inner circles would hold
            // themselves or each other with nothing left to reach them.
            held.DropFromAll(list);
            list.clear();
        }
        EXPECT_EQ(gLiveShapes, 0);
        // Keeps one failed case from failing the next at the assertion that opens the loop.
        gLiveShapes = 0;
    }
}

struct DamagedCase
{
    const char* name;
    // Left empty for the case whose record is too long to write out; the loop in the test puts the
    // deep record in its place.
    std::vector<uint8_t> bytes;
    bool nested; // a list of lists of shapes, else a list of shapes
};

// Damaged or hostile records fail with DataReaderException, hand back no wrong pointer and
// leave no object behind.
TEST(DataSyncTemplatesTest, DamagedRecordsAreRefused)
{
    // The records break off at chosen points. In {1, 1, 2, 5, 1, 3, 6, 0} the inner label is
    // complete, as its text length takes two bytes of the last zero; the two left over are too few
    // for the outer circle's radius. In {1, 1, 2, 5, 3} the circle already links to itself when
    // its radius is missing, so a cycle has to be undone as well.
    const DamagedCase cases[] = {
        {"id never registered", Longs({1, 5}), false},
        {"id 2", Longs({1, 2}), false},
        {"unknown class", Longs({1, 1, 77}), false},
        {"record cut short", Longs({1, 1, 2, 5}), false},
        {"inner record cut short", Longs({1, 1, 2, 5, 1, 3, 6}), false},
        {"inner record refers back, then fails", Longs({1, 1, 2, 5, 1, 2, 6, 3}), false},
        {"fails after a completed inner object", Longs({1, 1, 2, 5, 1, 3, 6, 0}), false},
        {"refers to itself, then fails", Longs({1, 1, 2, 5, 3}), false},
        {"a completed inner object refers to itself, then the outer fails",
         Longs({1, 1, 2, 5, 1, 2, 6, 4, 0}), false},
        {"nested too deep", std::vector<uint8_t>(), false},
        {"count beyond the bytes", Longs({0x7FFFFFFF, 0}), false},
        {"inner count beyond the bytes", Longs({1, 0x10000, 1}), true},
    };
    // One list element, then circles with tag 0, each the link of the one before. The loop runs to
    // the limit inclusive, which makes one level more than is allowed.
    std::vector<uint8_t> deep = Longs({1});
    for (int i = 0; i <= DataSync::kMaxObjectRecordDepth; ++i)
    {
        const auto link = Longs({1, 2, 0});
        deep.insert(deep.end(), link.begin(), link.end());
    }
    for (DamagedCase c : cases)
    {
        if (c.bytes.empty())
            c.bytes = deep;
        SCOPED_TRACE(c.name);
        DataSync sync;
        Bytes b(sync);
        b.Read(c.bytes);
        std::list<SmartPtr<Shape>> list;
        std::list<std::list<SmartPtr<Shape>>> outer;
        if (c.nested)
            EXPECT_THROW(DataSync_SyncSTLListImplSimple(sync, outer,
                                                        [](DataSync& s, std::list<SmartPtr<Shape>>& l) {
                                                            DataSync_SyncSTLListImplSimple(
                                                                s, l,
                                                                DataSyncFunc_SyncSmartPtrFactory<Shape>());
                                                        }),
                         DataReaderException);
        else
            EXPECT_THROW(
                DataSync_SyncSTLListImplSimple(sync, list, DataSyncFunc_SyncSmartPtrFactory<Shape>()),
                DataReaderException);
        // Drops whatever the lists may have received, so a shape still alive after this is held by
        // the sync or by a cycle.
        list.clear();
        outer.clear();
        EXPECT_EQ(gLiveShapes, 0);
        // Ids from 3 up belong to the first objects a record registers; after a failed read none
        // of them may still lead to an object.
        for (int id = 3; id < 6; ++id)
            EXPECT_THROW(sync.GetRefCount(id), DataReaderException) << id;
    }
}

TEST(DataSyncTemplatesTest, IdOfAnotherClassIsRefused)
{
    Wheel wheel(false);
    Shape shape;
    DataSync sync;
    Bytes b(sync);
    // The wheel is registered first and gets id 3, the shape gets 4, so the record names the shape
    // and then the wheel. The second call asks for a Shape and finds a Wheel, which has to be
    // refused and not cast.
    b.Read(Longs({4, 3}));
    // The caller registers objects it keeps on both sides; they appear as ids only.
    sync.AddRefCount(&wheel);
    sync.AddRefCount(&shape);
    EXPECT_EQ(DataSync_SyncRefCount<Shape>(sync, nullptr), &shape);
    EXPECT_THROW(DataSync_SyncRefCount<Shape>(sync, nullptr), DataReaderException);
}

} // namespace
} // namespace Veze
