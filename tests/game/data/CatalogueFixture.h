// Shared fixture of the catalogue tests: a bundle folder with a levels folder, configuration files
// written into it, an installed bundle that finds files there, and the standard output of a load.
#pragma once

#include "game/app/DaraduvovApp.h"
#include "game/data/CatalogueBundle.h"
#include "tests/support/ConfigFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Veze::Test
{

class FolderBundle : public CatalogueBundle
{
public:
    explicit FolderBundle(const std::string& root) : mRoot(root + "/") {}
    std::string GetResourcePath(const std::string& relativePath) const override
    {
        const std::string path = mRoot + relativePath;
        return std::filesystem::is_regular_file(path) ? path : std::string();
    }

private:
    std::string mRoot;
};

class CatalogueTest : public testing::Test
{
protected:
    void TearDown() override
    {
        SetCatalogueBundle(nullptr);
        DaraduvovApp::mGameLevelPack = 0;
    }

    // Installs the bundle, as the application object does when it exists.
    void InstallBundle() { SetCatalogueBundle(&mBundle); }

    void WriteLevels(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            WriteFile(mDir.File(std::string("levels/") + name + ".dat"), "level");
    }

    std::string WriteConfig(const std::string& name, const std::wstring& text)
    {
        const std::string path = mDir.File("levels/" + name);
        WriteConfigFile(path, text);
        return path;
    }

    TempDir mDir{"catalogue"};
    FolderBundle mBundle{mDir.Path()};
};

} // namespace Veze::Test
