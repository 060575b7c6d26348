// The saved-replays folder of the tests. The documents folder is fixed at its first use in a
// test program, so each test empties the replays folder before and after it runs.
#pragma once

#include "framework/platform/host/NativeServices.h"

#include <filesystem>
#include <system_error>

namespace Veze::Test
{

inline void RemoveReplayFolder()
{
    std::error_code error;
    std::filesystem::remove_all(GetDocumentsDir() + "userdata/replays", error);
    // The folders above go only when empty.
    std::filesystem::remove(GetDocumentsDir() + "userdata", error);
}

} // namespace Veze::Test
