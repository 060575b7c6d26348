// Shared set-up of the board object tests: writing or reading records through a DataSync at a
// chosen stream version.
#pragma once

#include "framework/data/DataReader.h"
#include "framework/data/DataSync.h"
#include "framework/data/DataSyncTemplates.h"
#include "framework/data/DataWriter.h"
#include "game/board/PhysObj.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Veze::Test
{

// A test of board objects. A test that changes a static of theirs puts it back (ScopedValue);
// a board, as it is built, starts them afresh.
using BoardTest = ::testing::Test;

// The bytes that WRITE produces at VERSION.
inline std::vector<uint8_t> WriteBytes(int version, const std::function<void(DataSync&)>& write)
{
    DataWriter writer;
    writer.OpenMemory(64);
    DataSync sync(writer);
    sync.SetVersion(version);
    write(sync);
    const uint8_t* data = writer.GetDataPtr();
    return std::vector<uint8_t>(data, data + writer.GetDataLen());
}

// Runs READ over BYTES at VERSION; returns the number of bytes left unread.
inline uint64_t ReadBytes(const std::vector<uint8_t>& bytes, int version,
                          const std::function<void(DataSync&)>& read)
{
    DataReader reader;
    reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    DataSync sync(reader);
    sync.SetVersion(version);
    read(sync);
    return reader.GetBytesLeft();
}

} // namespace Veze::Test
