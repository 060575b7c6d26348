// Feeds arbitrary bytes to the stream reader, the two-way serializer and the container and
// reference templates. Every failure must be a DataReaderException; nothing may crash, read out
// of bounds or leak; a float read under a limit lies within it, a long read within a range inside
// it; and whatever reads successfully must write back and read again to the same bytes.
#include "framework/data/DataSyncTemplates.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

std::set<struct Node*> gLiveNodes;

// Nodes are numbered as they are made, so that a set of them keeps the order the stream made them
// in (as the board's objects keep theirs by their sort ids), whatever their addresses.
int gNodesMade = 0;

struct Node : RefCount
{
    Node() : mSerial(++gNodesMade) { gLiveNodes.insert(this); }
    ~Node() override { gLiveNodes.erase(this); }
    static Node* ClassFactory(int classId);
    virtual int GetClass() { return 1; }
    virtual void SyncState(DataSync& sync)
    {
        sync.SyncSShort(mTag);
        DataSync_SyncSmartPtrFactory(sync, mLink);
    }
    void DropHeldObjects(HeldObjects& held) override { held.Take(mLink); }
    const int mSerial;
    int mTag = 0;
    SmartPtr<Node> mLink;
};

struct MadeEarlier
{
    bool operator()(const SmartPtr<Node>& a, const SmartPtr<Node>& b) const
    {
        // The empty pointer first.
        return (a != nullptr ? a->mSerial : 0) < (b != nullptr ? b->mSerial : 0);
    }
};

struct Branch : Node
{
    int GetClass() override { return 2; }
    void SyncState(DataSync& sync) override
    {
        Node::SyncState(sync);
        sync.SyncString(mName);
        DataSync_SyncSTLVectorImplSimple(sync, mChildren, DataSyncFunc_SyncSmartPtrFactory<Node>(), true);
        for (bool& flag : mFlags)
            sync.SyncBoolBit(flag);
        sync.EndBit();
    }
    void DropHeldObjects(HeldObjects& held) override
    {
        Node::DropHeldObjects(held);
        for (SmartPtr<Node>& child : mChildren)
            held.Take(child);
    }
    std::string mName;
    std::vector<SmartPtr<Node>> mChildren;
    bool mFlags[5] = {};
};

struct Leaf : Node
{
    int GetClass() override { return 3; }
    void SyncState(DataSync& sync) override
    {
        Node::SyncState(sync);
        sync.SyncString(mText);
        sync.SyncFloat(mWeight);
        DataSync_SyncSmartPtr(sync, mPlain);
    }
    void DropHeldObjects(HeldObjects& held) override
    {
        Node::DropHeldObjects(held);
        held.Take(mPlain);
    }
    std::wstring mText;
    float mWeight = 0;
    SmartPtr<Node> mPlain;
};

// Like the board objects, most unknown ids give a plain node; negative ones give nothing.
Node* Node::ClassFactory(int classId)
{
    if (classId == 2)
        return new Branch;
    if (classId == 3)
        return new Leaf;
    return classId < 0 ? nullptr : new Node;
}

struct Entry
{
    int mScore = 0;
    std::string mName;
    void SyncState(DataSync& sync)
    {
        sync.SyncLong(mScore);
        sync.SyncString(mName);
    }
};

enum Kind : int
{
};

struct Everything
{
    int mVersion = 0;
    std::list<SmartPtr<Node>> mNodes;
    std::set<SmartPtr<Node>, MadeEarlier> mNodeSet;
    std::map<std::string, std::list<Entry>> mTables;
    std::multimap<int, Entry> mQueue;
    std::vector<std::string> mWords;
    std::multiset<int> mNumbers;
    std::map<int, int> mPairs;
    Kind mKind = Kind();

    void SyncState(DataSync& sync)
    {
        sync.SyncLong(mVersion);
        sync.SetVersion(mVersion);
        DataSync_SyncSTLListImplSimple(sync, mNodes, DataSyncFunc_SyncSmartPtrFactory<Node>());
        DataSync_SyncSTLSetImplSimple(sync, mNodeSet, DataSyncFunc_SyncSmartPtrFactory<Node>());
        DataSync_SyncSTLMapImplSimple(
            sync, mTables, DataSyncFunc_SyncString(),
            [](DataSync& s, std::list<Entry>& l)
            { DataSync_SyncSTLListImplSimple(s, l, DataSyncFunc_SyncClass<Entry>()); });
        DataSync_SyncSTLMapImplSimple(sync, mQueue, DataSyncFunc_SyncLong(), DataSyncFunc_SyncClass<Entry>());
        DataSync_SyncSTLVectorImplSimple(sync, mWords, DataSyncFunc_SyncString(), true);
        DataSync_SyncSTLSetImplSimple(sync, mNumbers, DataSyncFunc_SyncLong());
        DataSync_SyncSTLMapImplSimple(sync, mPairs, DataSyncFunc_SyncLong(), DataSyncFunc_SyncLong());
        DataSync_SyncEnumImpl(sync, mKind, DataSyncFunc_SyncByte());
    }
};

// Reads fields in an order the stream itself chooses, one operation byte before each.
// Aborts when a float read under LIMIT (when set) lies outside it.
void RequireWithin(float limit, std::initializer_list<float> reals)
{
    for (const float real : reals)
        if (limit != 0 && !(std::fabs(real) <= limit))
            std::abort();
}

void ReadPrimitives(const uint8_t* data, size_t size)
{
    DataReader reader;
    reader.OpenMemory(data, static_cast<uint32_t>(size), false);
    DataSync sync(reader);
    // An odd first byte reads the floats under a limit, as the board's records are read.
    const float limit = size > 0 && data[0] % 2 == 1 ? 1e9f : 0.0f;
    reader.SetFloatLimit(limit);
    try
    {
        for (;;)
        {
            int asInt = 0;
            uint32_t asUnsigned = 0;
            bool flag = false;
            float real = 0;
            float other = 0;
            std::string narrow;
            std::wstring wide;
            uint8_t raw[8];
            switch (reader.ReadByte() % 17)
            {
            case 0:
                sync.SyncSByte(asInt);
                break;
            case 1:
                sync.SyncShort(asUnsigned);
                break;
            case 2:
                sync.SyncSShort(asInt);
                break;
            case 3:
                sync.SyncLong(asInt);
                break;
            case 4:
                sync.SyncFloat(real);
                RequireWithin(limit, {real});
                break;
            case 5:
                sync.SyncBool(flag);
                break;
            case 6:
                sync.SyncBoolBit(flag);
                break;
            case 7:
                sync.EndBit();
                break;
            case 8:
                sync.SyncString(narrow);
                break;
            case 9:
                sync.SyncString(wide);
                break;
            case 10:
                reader.ReadStringToWString(wide);
                break;
            case 11:
                sync.SyncBytes(raw, reader.ReadByte() % sizeof raw);
                break;
            case 12:
                reader.ReadBytesFromMem(reader.ReadByte());
                break;
            case 13:
                (void)reader.CanReadBytes(static_cast<int8_t>(reader.ReadByte()));
                break;
            case 14:
                sync.SyncLongs(asInt, real, other);
                RequireWithin(limit, {real, other});
                break;
            case 15:
                sync.SyncRecord([&](auto& fields) { fields.Longs(real, asUnsigned, other); });
                RequireWithin(limit, {real, other});
                break;
            case 16:
                sync.SyncLongIn(asInt, -5, 5);
                if (asInt < -5 || asInt > 5)
                    std::abort();
                break;
            }
        }
    }
    catch (const DataReaderException&)
    {
    }
    if (reader.CanReadBytes(0))
        std::abort(); // the loop only ends by a failed read, which must be sticky
}

std::vector<uint8_t> Write(Everything& everything)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(0);
    everything.SyncState(sync);
    return std::vector<uint8_t>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

bool Read(const uint8_t* data, size_t size, Everything& everything)
{
    DataSync sync;
    sync.StartReadMemory(data, static_cast<uint32_t>(size), false);
    try
    {
        everything.SyncState(sync);
        return true;
    }
    catch (const DataReaderException&)
    {
        return false;
    }
}

// Lets everything go as the game lets its objects go: the nodes held at the top let go of what
// they hold, and so every node reached through them, nested ones too. A node left after that is
// one the reader leaked (a refused record's, which nothing outside the reader can reach).
void ReleaseAll(Everything& first, Everything& second)
{
    for (Everything* everything : {&first, &second})
    {
        HeldObjects held;
        held.DropFromAll(everything->mNodes);
        held.DropFromAll(everything->mNodeSet);
    }
    first = Everything();
    second = Everything();
    if (!gLiveNodes.empty())
        std::abort();
}

void ReadTemplates(const uint8_t* data, size_t size)
{
    Everything first;
    Everything second;
    if (Read(data, size, first))
    {
        const std::vector<uint8_t> written = Write(first);
        if (!Read(written.data(), written.size(), second))
            std::abort();
        if (Write(second) != written)
            std::abort();
    }
    ReleaseAll(first, second);
}

} // namespace
} // namespace Veze

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Veze::ReadPrimitives(data, size);
    Veze::ReadTemplates(data, size);
    return 0;
}
