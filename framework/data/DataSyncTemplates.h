// Syncing whole standard containers, references to shared objects and enumerations through a
// DataSync with one call that works in both directions, and the small functors that tell those
// templates how to sync and how to make one element.
//
// Stream records: a container is a long count followed by its elements (a map entry is its key
// then its value). A reference is a long marker: 0 for none, 1 for an object met for the first
// time in the pass followed by its record (the factory form puts the object's class id between
// the two), otherwise the id the object received when it first appeared.
#pragma once

#include "framework/data/DataReaderException.h"
#include "framework/data/DataSync.h"
#include "framework/data/RefCount.h"

#include <cstdint>
#include <set>
#include <string>
#include <type_traits>

namespace Veze
{

// How the reference templates make and identify objects of class T. The defaults use the
// default constructor, the static T::ClassFactory(int) and the object's GetClass(); a class that
// is made otherwise specializes this template beside its own declaration (for example a class
// whose reading constructor takes an argument).
template <class T> struct DataSyncObjectTraits
{
    static T* New() { return new T(); }
    static T* NewOfClass(int classId) { return T::ClassFactory(classId); }
    static int GetClass(T& object) { return object.GetClass(); }
};

// ---- element functors

struct DataSyncFunc_SyncLong
{
    void operator()(DataSync& sync, int& value) const { sync.SyncLong(value); }
};

struct DataSyncFunc_SyncByte
{
    void operator()(DataSync& sync, int& value) const { sync.SyncByte(value); }
};

struct DataSyncFunc_SyncString
{
    void operator()(DataSync& sync, std::string& value) const { sync.SyncString(value); }
};

template <class T> struct DataSyncFunc_SyncClass
{
    void operator()(DataSync& sync, T& value) const { value.SyncState(sync); }
};

template <class T> struct DataSyncFunc_SyncSmartPtr;
template <class T> struct DataSyncFunc_SyncSmartPtrFactory;

// Makes a new element: numbers 0, strings and containers empty, smart pointers holding none,
// classes default-constructed, plain records zero-filled.
template <class E> struct DataSyncFunc_AllocStack
{
    E operator()() const { return E(); }
    bool CanSyncPointers() const { return false; }
};

// ---- details shared by the templates

namespace DataSyncDetail
{

// A set whose order is the addresses of its elements (pointers, or smart pointers, under the
// plain less-than): its iteration order, and so its record, would change with where the objects
// happen to lie. Such sets order their objects by a key of their own (a number given as the
// objects are made, as the board's sort ids are).
template <class Container> struct OrderedByAddress : std::false_type
{
};
template <class T> struct OrderedByAddress<std::set<T*>> : std::true_type
{
};
template <class T> struct OrderedByAddress<std::set<SmartPtr<T>>> : std::true_type
{
};
template <class T> struct OrderedByAddress<std::set<ConstSmartPtr<T>>> : std::true_type
{
};

// Restores the DataSync's can-sync-pointers flag when it goes out of scope.
class CanSyncPointersScope
{
public:
    CanSyncPointersScope(DataSync& sync, bool canSync) : mSync(sync), mSaved(sync.GetCanSyncPointers())
    {
        sync.SetCanSyncPointers(canSync);
    }
    ~CanSyncPointersScope() { mSync.SetCanSyncPointers(mSaved); }
    CanSyncPointersScope(const CanSyncPointersScope&) = delete;
    CanSyncPointersScope& operator=(const CanSyncPointersScope&) = delete;

private:
    DataSync& mSync;
    const bool mSaved;
};

// The element count of a container record. When reading, a count of more elements than the
// remaining bytes could hold (every element takes at least one bit) is rejected before anything
// is made, so a damaged count cannot make the reader allocate without bound.
inline int SyncCount(DataSync& sync, int count)
{
    sync.SyncLong(count);
    if (DataReader* reader = sync.GetReader())
    {
        const uint64_t left = reader->GetBytesLeft();
        if (count > 0 && left < UINT64_MAX / 8 && static_cast<uint64_t>(count) > left * 8)
            throw DataReaderException(L"a count beyond the end of the record");
    }
    return count;
}

// Counts the nesting of object records while one is read. Beyond the limit the new object,
// which nobody holds yet, is deleted and the read fails.
class ObjectRecordScope
{
public:
    ObjectRecordScope(DataSync& sync, RefCount* object) : mSync(sync)
    {
        if (!sync.EnterObjectRecord())
        {
            delete object;
            throw DataReaderException(L"objects nested past the limit");
        }
    }
    ~ObjectRecordScope() { mSync.LeaveObjectRecord(); }
    ObjectRecordScope(const ObjectRecordScope&) = delete;
    ObjectRecordScope& operator=(const ObjectRecordScope&) = delete;

private:
    DataSync& mSync;
};

template <class Container> int SizeOf(const Container& c)
{
    return static_cast<int>(c.size());
}

// Reads the record of a new object, registered first so that references to it inside its own
// record resolve; the pass holds it until it ends. When the record fails, the object is
// discarded: it leaves the pass and is released, with every object made inside the same outermost
// record, once that record is left.
template <class T> T* ReadNewObject(DataSync& sync, T* object)
{
    if (object == nullptr)
        throw DataReaderException(L"an object of an unknown class");
    ObjectRecordScope depth(sync, object);
    sync.HoldReadObject(object);
    // A new object always gets a new id, even at the address of an object released earlier in
    // the pass.
    if (sync.AddRefCount(object) != 1)
    {
        sync.ForgetRefCount(object);
        sync.AddRefCount(object);
    }
    try
    {
        object->SyncState(sync);
    }
    catch (...)
    {
        sync.DiscardObject(object);
        throw;
    }
    return object;
}

// An id names an object of this pass; one of another class than expected means a damaged stream.
template <class T> T* FindObject(DataSync& sync, int id)
{
    T* object = dynamic_cast<T*>(sync.GetRefCount(id));
    if (object == nullptr)
        throw DataReaderException(L"an object id names an object of another class");
    return object;
}

} // namespace DataSyncDetail

// ---- containers

// std::list. Reading appends each element, made by ALLOC, and then fills it in place.
template <class Container, class SyncFunc, class AllocFunc>
void DataSync_SyncSTLListImpl(DataSync& sync, Container& list, SyncFunc syncFunc, AllocFunc allocFunc)
{
    if (sync.GetReader() == nullptr)
    {
        DataSyncDetail::SyncCount(sync, DataSyncDetail::SizeOf(list));
        for (auto& element : list)
            syncFunc(sync, element);
        return;
    }
    list.clear();
    const int count = DataSyncDetail::SyncCount(sync, 0);
    for (int i = 0; i < count; ++i)
    {
        list.push_back(allocFunc());
        syncFunc(sync, list.back());
    }
}

template <class Container, class SyncFunc>
void DataSync_SyncSTLListImplSimple(DataSync& sync, Container& list, SyncFunc syncFunc)
{
    DataSync_SyncSTLListImpl(sync, list, syncFunc, DataSyncFunc_AllocStack<typename Container::value_type>());
}

// The most elements a vector record may hold.
constexpr int kDataSyncMaxVectorCount = 100000;

// std::vector. Reading empties the vector first only when CLEAR is set; a count above 100000
// or below 0 is rejected before anything is appended; room for the whole count is reserved.
template <class Container, class SyncFunc, class AllocFunc>
void DataSync_SyncSTLVectorImpl(DataSync& sync, Container& vector, SyncFunc syncFunc, AllocFunc allocFunc,
                                bool clear)
{
    if (sync.GetReader() == nullptr)
    {
        DataSyncDetail::SyncCount(sync, DataSyncDetail::SizeOf(vector));
        for (auto& element : vector)
            syncFunc(sync, element);
        return;
    }
    if (clear)
        vector.clear();
    int count = 0;
    sync.SyncLong(count);
    if (count < 0 || count > kDataSyncMaxVectorCount)
        throw DataReaderException(L"a list count out of range");
    const uint64_t left = sync.GetReader()->GetBytesLeft();
    if (left < UINT64_MAX / 8 && static_cast<uint64_t>(count) > left * 8)
        throw DataReaderException(L"a count beyond the end of the record");
    vector.reserve(vector.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        vector.push_back(allocFunc());
        syncFunc(sync, vector.back());
    }
}

template <class Container, class SyncFunc>
void DataSync_SyncSTLVectorImplSimple(DataSync& sync, Container& vector, SyncFunc syncFunc, bool clear)
{
    DataSync_SyncSTLVectorImpl(sync, vector, syncFunc,
                               DataSyncFunc_AllocStack<typename Container::value_type>(), clear);
}

// std::map and std::multimap, in the map's order. When reading, a std::map that already holds a
// key reads the record's value into the existing entry; a std::multimap adds a further entry
// after those of the same key, so entries of equal keys keep their order. The records arrive in
// ascending order, so inserting at the end costs constant time.
template <class Container, class KeyFunc, class ValueFunc, class KeyAlloc, class ValueAlloc>
void DataSync_SyncSTLMapImpl(DataSync& sync, Container& map, KeyFunc keyFunc, ValueFunc valueFunc,
                             KeyAlloc keyAlloc, ValueAlloc valueAlloc)
{
    if (sync.GetReader() == nullptr)
    {
        DataSyncDetail::SyncCount(sync, DataSyncDetail::SizeOf(map));
        for (auto& entry : map)
        {
            {
                DataSyncDetail::CanSyncPointersScope scope(sync, keyAlloc.CanSyncPointers());
                // The key is only read from here; the functors take their element by reference.
                keyFunc(sync, const_cast<typename Container::key_type&>(entry.first));
            }
            valueFunc(sync, entry.second);
        }
        return;
    }
    map.clear();
    const int count = DataSyncDetail::SyncCount(sync, 0);
    for (int i = 0; i < count; ++i)
    {
        typename Container::key_type key = keyAlloc();
        {
            DataSyncDetail::CanSyncPointersScope scope(sync, keyAlloc.CanSyncPointers());
            keyFunc(sync, key);
        }
        const auto entry =
            map.insert(map.end(), typename Container::value_type(std::move(key), valueAlloc()));
        valueFunc(sync, entry->second);
    }
}

template <class Container, class KeyFunc, class ValueFunc>
void DataSync_SyncSTLMapImplSimple(DataSync& sync, Container& map, KeyFunc keyFunc, ValueFunc valueFunc)
{
    DataSync_SyncSTLMapImpl(sync, map, keyFunc, valueFunc,
                            DataSyncFunc_AllocStack<typename Container::key_type>(),
                            DataSyncFunc_AllocStack<typename Container::mapped_type>());
}

// std::set and std::multiset, in the set's order. When reading, each element is synced before it
// is inserted (at the end, as the records arrive in order), so the ids of new objects follow the
// stream order; a std::set drops repeats.
template <class Container, class SyncFunc, class AllocFunc>
void DataSync_SyncSTLSetImpl(DataSync& sync, Container& set, SyncFunc syncFunc, AllocFunc allocFunc)
{
    static_assert(!DataSyncDetail::OrderedByAddress<Container>::value,
                  "a set ordered by addresses writes its elements in an order that differs from run to run");
    DataSyncDetail::CanSyncPointersScope scope(sync, allocFunc.CanSyncPointers());
    if (sync.GetReader() == nullptr)
    {
        DataSyncDetail::SyncCount(sync, DataSyncDetail::SizeOf(set));
        for (const auto& element : set)
            syncFunc(sync, const_cast<typename Container::value_type&>(element));
        return;
    }
    set.clear();
    const int count = DataSyncDetail::SyncCount(sync, 0);
    for (int i = 0; i < count; ++i)
    {
        typename Container::value_type element = allocFunc();
        syncFunc(sync, element);
        set.insert(set.end(), std::move(element));
    }
}

template <class Container, class SyncFunc>
void DataSync_SyncSTLSetImplSimple(DataSync& sync, Container& set, SyncFunc syncFunc)
{
    DataSync_SyncSTLSetImpl(sync, set, syncFunc, DataSyncFunc_AllocStack<typename Container::value_type>());
}

// ---- references to shared objects

namespace DataSyncDetail
{

// The writing and reading halves of the reference records below, kept apart so that the reading
// path, which starts from no object, never passes through the writing one.
template <bool WithClass, class T> void WriteRefCount(DataSync& sync, T* object)
{
    int marker = sync.AddRefCount(object);
    sync.SyncLong(marker);
    // AddRefCount answers 1 (new) only for an object.
    if (marker != 1 || object == nullptr)
        return;
    if constexpr (WithClass)
    {
        int classId = DataSyncObjectTraits<T>::GetClass(*object);
        sync.SyncLong(classId);
    }
    object->SyncState(sync);
}

template <class T, bool WithClass> T* ReadRefCount(DataSync& sync)
{
    int marker = 0;
    sync.SyncLong(marker);
    if (marker == 0)
        return nullptr;
    if (marker != 1)
        return FindObject<T>(sync, marker);
    if constexpr (!WithClass)
        return ReadNewObject(sync, DataSyncObjectTraits<T>::New());
    else
    {
        int classId = 0;
        sync.SyncLong(classId);
        return ReadNewObject(sync, DataSyncObjectTraits<T>::NewOfClass(classId));
    }
}

} // namespace DataSyncDetail

// Writing, syncs the reference record of OBJECT and returns it; reading, returns the object the
// record names: none, a new object (count 0 until a smart pointer takes it) or one met earlier
// in the pass.
template <class T> T* DataSync_SyncRefCount(DataSync& sync, T* object)
{
    if (sync.GetReader() != nullptr)
        return DataSyncDetail::ReadRefCount<T, false>(sync);
    DataSyncDetail::WriteRefCount<false>(sync, object);
    return object;
}

// As DataSync_SyncRefCount, with the class id of a new object between the marker and its record;
// reading makes the object with DataSyncObjectTraits<T>::NewOfClass (T::ClassFactory).
template <class T> T* DataSync_SyncRefCountFactory(DataSync& sync, T* object)
{
    if (sync.GetReader() != nullptr)
        return DataSyncDetail::ReadRefCount<T, true>(sync);
    DataSyncDetail::WriteRefCount<true>(sync, object);
    return object;
}

template <class T> void DataSync_SyncSmartPtr(DataSync& sync, SmartPtr<T>& pointer)
{
    if (sync.GetReader() == nullptr)
        DataSyncDetail::WriteRefCount<false>(sync, pointer.get());
    else
        pointer = DataSyncDetail::ReadRefCount<T, false>(sync);
}

template <class T> void DataSync_SyncSmartPtrFactory(DataSync& sync, SmartPtr<T>& pointer)
{
    if (sync.GetReader() == nullptr)
        DataSyncDetail::WriteRefCount<true>(sync, pointer.get());
    else
        pointer = DataSyncDetail::ReadRefCount<T, true>(sync);
}

template <class T> struct DataSyncFunc_SyncSmartPtr
{
    void operator()(DataSync& sync, SmartPtr<T>& pointer) const { DataSync_SyncSmartPtr(sync, pointer); }
};

template <class T> struct DataSyncFunc_SyncSmartPtrFactory
{
    void operator()(DataSync& sync, SmartPtr<T>& pointer) const
    {
        DataSync_SyncSmartPtrFactory(sync, pointer);
    }
};

// ---- enumerations

// The value goes through an int synced by FUNC (for example one byte with DataSyncFunc_SyncByte).
// E needs a fixed underlying type wide enough for every value FUNC can read.
template <class E, class Func> void DataSync_SyncEnumImpl(DataSync& sync, E& value, Func func)
{
    int asInt = static_cast<int>(value);
    func(sync, asInt);
    value = static_cast<E>(asInt);
}

} // namespace Veze
