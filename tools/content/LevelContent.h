// The level content of the bundle: the base level, every level of the stage catalogue and the
// hidden levels with their background pictures, and the stage and challenge catalogues.
#pragma once

#include <string>

namespace Veze::Content
{

// Writes the level content below root (a bundle folder ending in "/"). False with the reason in
// error when a file cannot be written.
bool WriteLevelContent(const std::string& root, std::string* error);

} // namespace Veze::Content
