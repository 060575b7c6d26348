// One pass of saving or restoring records: primitive fields in both directions and the identity
// tables of shared objects.
#include "framework/data/DataSync.h"

#include "framework/data/DataReaderException.h"
#include "framework/util/Log.h"

#include <cassert>
#include <cstdlib>

namespace Veze
{

namespace
{

// Ids 1 and 2 are never given: 1 marks a new object in reference records, 2 is unused.
constexpr int kFirstObjectId = 3;

} // namespace

DataSync::DataSync() : mOwnReader(std::make_unique<DataReader>()), mOwnWriter(std::make_unique<DataWriter>())
{
    ResetPointerTable();
}

DataSync::DataSync(DataReader& reader) : DataSync()
{
    mReader = &reader;
}

DataSync::DataSync(DataWriter& writer) : DataSync()
{
    mWriter = &writer;
}

DataSync::~DataSync() = default;

void DataSync::Detach()
{
    mReader = nullptr;
    mWriter = nullptr;
    mOwnReader->Close();
    mOwnWriter->Close();
    mCanSyncPointers = true;
    ResetPointerTable();
}

DataReader* DataSync::StartReadMemory(const void* data, uint32_t size, bool ownsData)
{
    Detach();
    mOwnReader->OpenMemory(data, size, ownsData);
    mReader = mOwnReader.get();
    return mReader;
}

DataWriter* DataSync::StartWriteMemory(uint32_t size)
{
    Detach();
    mOwnWriter->OpenMemory(size);
    mWriter = mOwnWriter.get();
    return mWriter;
}

void DataSync::SyncLongIn(int& value, int lo, int hi)
{
    int read = value;
    SyncLong(read);
    if (mReader != nullptr && (read < lo || read > hi))
        mReader->FailDamaged(L"a count of the record out of its range");
    value = read;
}

void DataSync::SyncString(std::wstring& value)
{
    if (mReader != nullptr)
        mReader->ReadString(value);
    else
        Writer().WriteString(value);
}

void DataSync::SyncBytes(void* data, size_t n)
{
    if (mReader != nullptr)
        mReader->ReadBytes(data, n);
    else
        Writer().WriteBytes(data, n);
}

// Reader and writer give the same ids without storing them because both register the same
// objects in the same order: the n-th object of the pass gets n + 2.
int DataSync::AddRefCount(RefCount* object)
{
    if (object == nullptr)
        return 0;
    const auto found = mRefCountToIntMap.find(object);
    if (found != mRefCountToIntMap.end())
        return found->second;
    const int id = kFirstObjectId + mRefCountsRegistered++;
    mRefCountToIntMap.emplace(object, id);
    mIntToRefCountMap[id] = object;
    return 1;
}

RefCount* DataSync::GetRefCount(int id) const
{
    const auto found = mIntToRefCountMap.find(id);
    if (found == mIntToRefCountMap.end())
        throw DataReaderException(L"an object id names no object of the record");
    return found->second;
}

void DataSync::ForgetRefCount(RefCount* object)
{
    const auto found = mRefCountToIntMap.find(object);
    if (found == mRefCountToIntMap.end())
        return;
    mIntToRefCountMap.erase(found->second);
    mRefCountToIntMap.erase(found);
}

bool DataSync::EnterObjectRecord()
{
    if (mObjectRecordDepth >= kMaxObjectRecordDepth)
        return false;
    if (mObjectRecordDepth++ == 0)
        mOutermostRecordStart = mReadObjects.size();
    return true;
}

void DataSync::LeaveObjectRecord()
{
    assert(mObjectRecordDepth > 0);
    if (--mObjectRecordDepth > 0 || !mRecordDiscarded)
        return;
    mRecordDiscarded = false;
    // The outermost object failed, so nothing holds it but the objects made inside it: they all
    // go, the links among them dropped first so that none keeps another, or itself.
    // Every one of them is in the list, so none is walked into: an object they hold that was made
    // before the record (named by its id) keeps its own links.
    const auto first = mReadObjects.begin() + static_cast<std::ptrdiff_t>(mOutermostRecordStart);
    HeldObjects held;
    for (auto it = first; it != mReadObjects.end(); ++it)
        (*it)->DropHeldObjects(held);
    mReadObjects.erase(first, mReadObjects.end());
    // None of this pass may be found by its id any more.
    mRefCountToIntMap.clear();
    mIntToRefCountMap.clear();
}

void DataSync::HoldReadObject(RefCount* object)
{
    mReadObjects.emplace_back(object);
}

void DataSync::DiscardObject(RefCount* object)
{
    ForgetRefCount(object);
    mRecordDiscarded = true;
}

void DataSync::DropReadObjects()
{
    HeldObjects held;
    for (const SmartPtr<RefCount>& object : mReadObjects)
        object->DropHeldObjects(held);
    mReadObjects.clear();
    mRefCountToIntMap.clear();
    mIntToRefCountMap.clear();
}

void DataSync::ResetPointerTable()
{
    mPointerToIntMap.clear();
    mIntToPointerMap.clear();
    mRefCountToIntMap.clear();
    mIntToRefCountMap.clear();
    mPointerSlots.clear();
    mRefCountsRegistered = 0;
    mReadObjects.clear();
    mPointerToIntMap[nullptr] = 0;
    mIntToPointerMap[0] = nullptr;
}

void DataSync::SyncPointers()
{
    for (void** slot : mPointerSlots)
    {
        if (mReader != nullptr)
        {
            const int id = static_cast<int>(mReader->ReadLong());
            const auto found = mIntToPointerMap.find(id);
            if (found == mIntToPointerMap.end())
                throw DataReaderException(L"a pointer names no object of the record");
            *slot = found->second;
        }
        else
        {
            // A slot whose pointer was never registered is a programming error.
            const auto aFindItr = mPointerToIntMap.find(*slot);
            if (aFindItr == mPointerToIntMap.end())
            {
                Log(LogLevel::Error, "data", "a pointer slot names no object registered in the pass");
                std::abort();
            }
            Writer().WriteLong(static_cast<uint32_t>(aFindItr->second));
        }
    }
    ResetPointerTable();
}

} // namespace Veze
