/*
 * Creates the parent folders of the path, then calls the tools' writer and turns a false result
 * into an exception.
 */
#include "tests/support/ConfigFile.h"

#include "tools/writers/ConfigFileWriter.h"

#include <filesystem>
#include <stdexcept>

namespace Veze::Test
{

void WriteConfigFile(const std::string& path, const std::wstring& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The full name is needed: inside this namespace the short one would find this function
    // itself.
    if (!Veze::WriteConfigFile(path, text))
        throw std::runtime_error("cannot write " + path);
}

} // namespace Veze::Test
