// The cost of the two-way serializer: 100000 small records (longs, floats, bits and a string)
// written to memory and read back through DataSync, beside a plain memcpy of the same number of
// bytes, so that the overhead per byte shows. The list of records syncs in one call (SyncRecords:
// the place in the buffer stays in registers from record to record, with one room check per group
// of fields); the RecordByRecord pair syncs each record in one call (SyncRecord), and the
// FieldByField pair the same fields one call each, as most of the game's records do. All three
// write the same bytes.
#include "framework/data/DataSync.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int kRecords = 100000;

struct SmallRecord
{
    int mId = 0;
    int mScore = 0;
    float mX = 0;
    float mY = 0;
    bool mLit = false;
    bool mGoal = false;
    bool mHit = false;
    std::string mName;

    template <class Fields> void SyncFields(Fields& fields)
    {
        fields.Longs(mId, mScore, mX, mY);
        fields.Bits(mLit, mGoal, mHit);
        fields.String(mName);
    }

    void SyncState(Veze::DataSync& sync)
    {
        sync.SyncRecord([this](auto& fields) { SyncFields(fields); });
    }

    void SyncStateFieldByField(Veze::DataSync& sync)
    {
        sync.SyncLong(mId);
        sync.SyncLong(mScore);
        sync.SyncFloat(mX);
        sync.SyncFloat(mY);
        sync.SyncBoolBit(mLit);
        sync.SyncBoolBit(mGoal);
        sync.SyncBoolBit(mHit);
        sync.EndBit();
        sync.SyncString(mName);
    }
};

std::vector<SmallRecord> MakeRecords()
{
    std::vector<SmallRecord> records(kRecords);
    for (int i = 0; i < kRecords; ++i)
    {
        SmallRecord& r = records[i];
        r.mId = i;
        r.mScore = i * 10;
        r.mX = static_cast<float>(i) * 0.5f;
        r.mY = static_cast<float>(i) * 0.25f;
        r.mLit = i % 2 == 0;
        r.mGoal = i % 3 == 0;
        r.mHit = i % 5 == 0;
        r.mName = "peg" + std::to_string(i % 100);
    }
    return records;
}

typedef void (*SyncAll)(std::vector<SmallRecord>& records, Veze::DataSync& sync);

void SyncList(std::vector<SmallRecord>& records, Veze::DataSync& sync)
{
    sync.SyncRecords(records, [](auto& fields, SmallRecord& r) { r.SyncFields(fields); });
}

void SyncRecordByRecord(std::vector<SmallRecord>& records, Veze::DataSync& sync)
{
    for (SmallRecord& r : records)
        r.SyncState(sync);
}

void SyncFieldByField(std::vector<SmallRecord>& records, Veze::DataSync& sync)
{
    for (SmallRecord& r : records)
        r.SyncStateFieldByField(sync);
}

std::vector<uint8_t> WriteAll(std::vector<SmallRecord>& records)
{
    Veze::DataSync sync;
    Veze::DataWriter* writer = sync.StartWriteMemory(0);
    SyncFieldByField(records, sync);
    return std::vector<uint8_t>(writer->GetDataPtr(), writer->GetDataPtr() + writer->GetDataLen());
}

template <SyncAll Sync> void BM_DataSyncWrite(benchmark::State& state)
{
    std::vector<SmallRecord> records = MakeRecords();
    const size_t bytes = WriteAll(records).size();
    Veze::DataSync sync;
    for (auto _ : state)
    {
        Veze::DataWriter* writer = sync.StartWriteMemory(0);
        Sync(records, sync);
        benchmark::DoNotOptimize(writer->GetDataPtr());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}
// Target (serializer speed): within 4x of BM_MemcpySameBytes in the same run.
BENCHMARK(BM_DataSyncWrite<&SyncList>)->Name("BM_DataSyncWrite")->Unit(benchmark::kMillisecond);
// Serializer speed, record by record and field by field: reported beside the target, not held
// to it.
BENCHMARK(BM_DataSyncWrite<&SyncRecordByRecord>)
    ->Name("BM_DataSyncWriteRecordByRecord")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSyncWrite<&SyncFieldByField>)
    ->Name("BM_DataSyncWriteFieldByField")
    ->Unit(benchmark::kMillisecond);

template <SyncAll Sync> void BM_DataSyncRead(benchmark::State& state)
{
    std::vector<SmallRecord> records = MakeRecords();
    const std::vector<uint8_t> bytes = WriteAll(records);
    std::vector<SmallRecord> loaded(kRecords);
    Veze::DataSync sync;
    for (auto _ : state)
    {
        sync.StartReadMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
        Sync(loaded, sync);
        benchmark::DoNotOptimize(loaded.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
// Target (serializer speed): within 4x of BM_MemcpySameBytes in the same run.
BENCHMARK(BM_DataSyncRead<&SyncList>)->Name("BM_DataSyncRead")->Unit(benchmark::kMillisecond);
// Serializer speed, record by record and field by field: reported beside the target, not held
// to it.
BENCHMARK(BM_DataSyncRead<&SyncRecordByRecord>)
    ->Name("BM_DataSyncReadRecordByRecord")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataSyncRead<&SyncFieldByField>)
    ->Name("BM_DataSyncReadFieldByField")
    ->Unit(benchmark::kMillisecond);

// The floor: copying the same number of bytes in one call.
void BM_MemcpySameBytes(benchmark::State& state)
{
    std::vector<SmallRecord> records = MakeRecords();
    const std::vector<uint8_t> source = WriteAll(records);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
    state.counters["bytes"] = static_cast<double>(source.size());
}
// The yardstick of the two above.
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

} // namespace
