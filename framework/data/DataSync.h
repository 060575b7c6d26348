// The two-way serializer: one SyncState routine per record both saves and restores it, through
// an attached DataReader (reading) or DataWriter (writing). It carries the stream's format
// version and the identity tables that let a shared object be written once per pass and referred
// to by its id afterwards.
#pragma once

#include "framework/data/DataReader.h"
#include "framework/data/DataWriter.h"
#include "framework/data/RefCount.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Veze
{

class DataSync
{
public:
    DataSync();
    // Reads through READER, which the caller has opened and keeps alive.
    explicit DataSync(DataReader& reader);
    // Writes through WRITER, which the caller has opened, keeps alive and closes.
    explicit DataSync(DataWriter& writer);
    DataSync(const DataSync&) = delete;
    DataSync& operator=(const DataSync&) = delete;
    virtual ~DataSync();

    // Begin a new pass on the own reader or writer; the version keeps its value.
    DataReader* StartReadMemory(const void* data, uint32_t size, bool ownsData);
    DataWriter* StartWriteMemory(uint32_t size);

    // The attached reader (set means reading) or writer.
    DataReader* GetReader() const { return mReader; }
    DataWriter* GetWriter() const { return mWriter; }

    void SetVersion(int version) { mVersion = version; }
    int GetVersion() const { return mVersion; }
    void SetCanSyncPointers(bool canSync) { mCanSyncPointers = canSync; }
    bool GetCanSyncPointers() const { return mCanSyncPointers; }

    void SyncLong(int& value);
    void SyncLong(uint32_t& value);
    // The low 16 bits; zero-extended on reading (SyncSShort sign-extends).
    void SyncShort(int& value);
    void SyncShort(uint32_t& value);
    void SyncSShort(int& value);
    // The low 8 bits; zero-extended on reading (SyncSByte sign-extends).
    void SyncByte(int& value);
    void SyncByte(uint32_t& value);
    void SyncSByte(int& value);
    // SyncLong of a count, index or timer that the reader of the record can only hold within
    // [LO, HI]: a value read outside fails as a damaged stream does (DataReaderException, and
    // every later read fails too), and VALUE keeps what it held.
    void SyncLongIn(int& value, int lo, int hi);
    void SyncBool(bool& value);
    void SyncBoolBit(bool& value);
    void EndBit();
    void SyncFloat(float& value);
    // A group of fields synced with one check of the room or of the bytes left: the same as
    // SyncLong or SyncFloat of each field in turn (FIELDS are int, uint32_t or float), and as
    // SyncBoolBit of each bit in turn followed by EndBit (at most 8 bits). Where the check fails
    // the group goes field by field, so a short stream fails at the same field as it would then.
    template <class... Fields> void SyncLongs(Fields&... fields);
    template <class... Bits> void SyncBoolBits(Bits&... bits);
    void SyncString(std::string& value);
    void SyncString(std::wstring& value);
    void SyncBytes(void* data, size_t n);
    // A record, or a run of its fields, synced in one call: BODY (a generic lambda) is called
    // with an object whose Longs(fields...), Bits(bits...) and String(value) sync as SyncLongs,
    // SyncBoolBits and SyncString do, with the same bytes and the same failures. Over a memory
    // buffer or block the record's place is kept in registers from field to field.
    template <class Body> void SyncRecord(Body&& body);
    // The records of RECORDS (a range) synced one after another in one call: BODY(fields,
    // record) syncs a record as SyncRecord's body does. The place in the buffer or block stays
    // in registers from record to record.
    template <class Range, class Body> void SyncRecords(Range& records, Body&& body);

    // Registers OBJECT in this pass: 0 for none, 1 when it was new (it now has the next id, 3 and
    // up), otherwise its id.
    int AddRefCount(RefCount* object);
    // The object registered under ID in this pass; throws DataReaderException when there is none.
    RefCount* GetRefCount(int id) const;
    // Takes OBJECT out of this pass's tables, so that an object discarded after a failed read
    // cannot be found by its id any more. The ids of later objects are unaffected.
    void ForgetRefCount(RefCount* object);

    // The records of new objects nest (an object's record holds the records of the new objects it
    // refers to). A damaged stream may not nest them deeper than this, so that reading cannot
    // exhaust the stack: EnterObjectRecord answers false beyond the limit.
    static constexpr int kMaxObjectRecordDepth = 1000;
    bool EnterObjectRecord();
    // Leaving the outermost record after a record inside it failed releases every object made
    // inside it (see DiscardObject) and empties the object tables of the pass.
    void LeaveObjectRecord();
    // The pass holds each new object it reads from the moment it is made, whatever becomes of its
    // record, until the pass ends (SyncPointers, ResetPointerTable, a new pass on the DataSync's
    // own reader or writer, or the DataSync's end): an object that nothing else took is deleted
    // then.
    void HoldReadObject(RefCount* object);
    // The new objects read in this pass so far, nested ones included, in the order they were made.
    const std::vector<SmartPtr<RefCount>>& GetReadObjects() const { return mReadObjects; }
    // Takes a new object whose record failed out of the pass. When the outermost record around
    // it is left, every object made inside that record (nothing outside can refer to them) lets
    // go of the objects it holds and is released: no object is deleted while an enclosing
    // record still uses it, and objects that hold each other or themselves go too.
    void DiscardObject(RefCount* object);
    // The read as a whole is refused: every object read lets go of what it holds and is released
    // (see HoldReadObject); those that nothing else holds are deleted.
    void DropReadObjects();

    void ResetPointerTable();
    // Ends a pass: writes or reads the id of each pointer slot, then resets the tables.
    void SyncPointers();

private:
    // The objects SyncRecord hands its body: over a writer's cursor, over a reader's cursor, and
    // group by group through the calls above.
    class RecordWriting;
    class RecordReading;
    class RecordByGroups;
    template <class Field> void SyncLongOrFloat(Field& field);
    // Calls EACH with the fields object that fits the direction and the source or target.
    template <class Each> void WithRecordFields(Each&& each);
    // Calls EACH with FIELDS over a cursor of STREAM, when the stream lends one.
    template <class Fields, class Stream, class Each> static bool WithCursor(Stream& stream, Each& each);
    // A DataSync with no direction must not be asked to sync anything.
    DataWriter& Writer() const;
    void Detach();

    DataReader* mReader = nullptr;
    DataWriter* mWriter = nullptr;
    std::unique_ptr<DataReader> mOwnReader;
    std::unique_ptr<DataWriter> mOwnWriter;
    int mVersion = 0;
    bool mCanSyncPointers = true;
    std::map<void*, int> mPointerToIntMap;
    std::map<int, void*> mIntToPointerMap;
    std::map<RefCount*, int> mRefCountToIntMap;
    std::map<int, RefCount*> mIntToRefCountMap;
    std::list<void**> mPointerSlots;
    int mRefCountsRegistered = 0;
    int mObjectRecordDepth = 0;
    // Every new object read in the pass, and where the outermost record being read began in it.
    std::vector<SmartPtr<RefCount>> mReadObjects;
    size_t mOutermostRecordStart = 0;
    bool mRecordDiscarded = false;
};

// The fixed-size fields are synced inline, so that a record costs no call per field.
inline DataWriter& DataSync::Writer() const
{
    assert(mWriter != nullptr);
    return *mWriter;
}

inline void DataSync::SyncLong(int& value)
{
    if (mReader != nullptr)
        value = static_cast<int>(mReader->ReadLong());
    else
        Writer().WriteLong(static_cast<uint32_t>(value));
}

inline void DataSync::SyncLong(uint32_t& value)
{
    if (mReader != nullptr)
        value = mReader->ReadLong();
    else
        Writer().WriteLong(value);
}

inline void DataSync::SyncShort(int& value)
{
    if (mReader != nullptr)
        value = mReader->ReadShort();
    else
        Writer().WriteShort(static_cast<uint16_t>(value));
}

inline void DataSync::SyncShort(uint32_t& value)
{
    if (mReader != nullptr)
        value = mReader->ReadShort();
    else
        Writer().WriteShort(static_cast<uint16_t>(value));
}

inline void DataSync::SyncSShort(int& value)
{
    if (mReader != nullptr)
        value = static_cast<int16_t>(mReader->ReadShort());
    else
        Writer().WriteShort(static_cast<uint16_t>(value));
}

inline void DataSync::SyncByte(int& value)
{
    if (mReader != nullptr)
        value = mReader->ReadByte();
    else
        Writer().WriteByte(static_cast<uint8_t>(value));
}

inline void DataSync::SyncByte(uint32_t& value)
{
    if (mReader != nullptr)
        value = mReader->ReadByte();
    else
        Writer().WriteByte(static_cast<uint8_t>(value));
}

inline void DataSync::SyncSByte(int& value)
{
    if (mReader != nullptr)
        value = static_cast<int8_t>(mReader->ReadByte());
    else
        Writer().WriteByte(static_cast<uint8_t>(value));
}

inline void DataSync::SyncBool(bool& value)
{
    if (mReader != nullptr)
        value = mReader->ReadBool();
    else
        Writer().WriteBool(value);
}

inline void DataSync::SyncBoolBit(bool& value)
{
    if (mReader != nullptr)
        value = mReader->ReadBit();
    else
        Writer().WriteBit(value);
}

inline void DataSync::EndBit()
{
    if (mReader != nullptr)
        mReader->EndBit();
    else
        Writer().EndBit();
}

inline void DataSync::SyncFloat(float& value)
{
    if (mReader != nullptr)
        value = mReader->ReadFloat();
    else
        Writer().WriteFloat(value);
}

template <class Field> inline void DataSync::SyncLongOrFloat(Field& field)
{
    if constexpr (std::is_same_v<Field, float>)
        SyncFloat(field);
    else
        SyncLong(field);
}

template <class... Fields> inline void DataSync::SyncLongs(Fields&... fields)
{
    static_assert(sizeof...(Fields) >= 1);
    if (mReader == nullptr)
    {
        Writer().WriteLongs(fields...);
        return;
    }
    const uint8_t* in = mReader->TakeInline(4 * sizeof...(Fields));
    if (in == nullptr) [[unlikely]]
        (SyncLongOrFloat(fields), ...);
    else
    {
        DataReader::TakeLongs(in, fields...);
        mReader->CheckFloats(fields...);
    }
}

template <class... Bits> inline void DataSync::SyncBoolBits(Bits&... bits)
{
    if (mReader != nullptr)
        mReader->ReadBitRun(bits...);
    else
        Writer().WriteBitRun(static_cast<bool>(bits)...);
}

inline void DataSync::SyncString(std::string& value)
{
    if (mReader != nullptr)
        mReader->ReadString(value);
    else
        Writer().WriteString(value);
}

class DataSync::RecordWriting
{
public:
    RecordWriting(DataWriter& writer, DataWriter::Cursor& cursor) : mWriter(writer), mCursor(cursor) {}
    template <class... Fields> void Longs(Fields&... fields) { mWriter.CursorLongs(mCursor, fields...); }
    template <class... Flags> void Bits(Flags&... bits)
    {
        mWriter.CursorBits(mCursor, static_cast<bool>(bits)...);
    }
    void String(std::string& value) { mWriter.CursorString(mCursor, value); }

private:
    DataWriter& mWriter;
    DataWriter::Cursor& mCursor;
};

class DataSync::RecordReading
{
public:
    RecordReading(DataReader& reader, DataReader::Cursor& cursor) : mReader(reader), mCursor(cursor) {}
    template <class... Fields> void Longs(Fields&... fields) { mReader.CursorLongs(mCursor, fields...); }
    template <class... Flags> void Bits(Flags&... bits) { mReader.CursorBits(mCursor, bits...); }
    void String(std::string& value) { mReader.CursorString(mCursor, value); }

private:
    DataReader& mReader;
    DataReader::Cursor& mCursor;
};

class DataSync::RecordByGroups
{
public:
    explicit RecordByGroups(DataSync& sync) : mSync(sync) {}
    template <class... Fields> void Longs(Fields&... fields) { mSync.SyncLongs(fields...); }
    template <class... Flags> void Bits(Flags&... bits) { mSync.SyncBoolBits(bits...); }
    void String(std::string& value) { mSync.SyncString(value); }

private:
    DataSync& mSync;
};

template <class Fields, class Stream, class Each> inline bool DataSync::WithCursor(Stream& stream, Each& each)
{
    typename Stream::Cursor cursor;
    if (!stream.BeginCursor(cursor))
        return false;
    Fields fields(stream, cursor);
    each(fields);
    stream.EndCursor(cursor);
    return true;
}

template <class Each> inline void DataSync::WithRecordFields(Each&& each)
{
    if (mReader != nullptr ? WithCursor<RecordReading>(*mReader, each) : WithCursor<RecordWriting>(Writer(), each))
        return;
    RecordByGroups fields(*this);
    each(fields);
}

template <class Body> inline void DataSync::SyncRecord(Body&& body)
{
    WithRecordFields(body);
}

template <class Range, class Body> inline void DataSync::SyncRecords(Range& records, Body&& body)
{
    WithRecordFields([&records, &body](auto& fields) {
        for (auto& record : records)
            body(fields, record);
    });
}

} // namespace Veze
