// Writes the level content into the bundle.
#include "tools/levels/LevelContent.h"

#include "tools/levels/BaseLevel.h"
#include "tools/levels/LevelFile.h"

#include <filesystem>

namespace Veze::Levels
{

// The root must end in "/", as the folder name is joined straight onto it. The error text is
// written only on failure.
bool WriteLevelContent(const std::string& root, std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string folder = root + "levels/";
    // A folder that already exists is no error, and the error code makes a failure return here
    // instead of throwing.
    fs::create_directories(folder, ec);
    if (ec)
    {
        *error = "cannot make " + folder;
        return false;
    }
    if (!WriteFileBytes(folder + "_base.dat", LevelFileBytes(BuildBaseLevel())))
    {
        *error = "cannot write levels/_base.dat";
        return false;
    }
    return true;
}

} // namespace Veze::Levels
