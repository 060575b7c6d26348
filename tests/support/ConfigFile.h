// Fixture helper: writes a configuration file (UTF-16 little-endian with its byte-order mark),
// creating its folder first.
#pragma once

#include <string>

namespace Veze::Test
{

// Throws when the file cannot be written, like WriteFile.
void WriteConfigFile(const std::string& path, const std::wstring& text);

} // namespace Veze::Test
