// Writes configuration files (".cfg") the way the configuration parser reads them: UTF-16
// little-endian, starting with a byte-order mark.
#pragma once

#include <string>

namespace Veze
{

// Writes the mark and then TEXT; characters above U+FFFF become surrogate pairs. False when the
// file cannot be written.
bool WriteConfigFile(const std::string& path, const std::wstring& text);

} // namespace Veze
