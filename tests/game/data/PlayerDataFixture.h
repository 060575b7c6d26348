// Shared set-up of the player data tests: an empty documents folder, the first edition in play,
// and helpers to build stream fixtures and inspect the files.
#pragma once

#include "framework/data/DataWriter.h"
#include "game/app/DaraduvovApp.h"
#include "game/data/PlayerFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Veze::Test
{

class PlayerDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(GetPlayerDocumentsDir());
        DaraduvovApp::mGameLevelPack = 0;
    }
    void TearDown() override { DaraduvovApp::mGameLevelPack = 0; }

    static std::string UserFile(const std::string& name)
    {
        return GetPlayerDocumentsDir() + "userdata/" + name;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
};

// The bytes a memory writer holds.
inline std::string Bytes(const DataWriter& writer)
{
    return std::string(reinterpret_cast<const char*>(writer.GetDataPtr()), writer.GetDataLen());
}

} // namespace Veze::Test
