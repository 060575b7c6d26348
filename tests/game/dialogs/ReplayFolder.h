// The saved-replays folder of the tests: each test empties it before and after it runs.
#pragma once

#include "game/data/PlayerFiles.h"
#include "game/rules/ReplayFile.h"

#include <filesystem>
#include <system_error>

namespace Veze::Test
{

inline void RemoveReplayFolder()
{
    std::error_code error;
    std::filesystem::remove_all(GetReplayFolder(), error);
    // The folders above go only when empty.
    std::filesystem::remove(GetPlayerDocumentsDir() + "userdata", error);
}

} // namespace Veze::Test
