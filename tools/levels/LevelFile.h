// Level files as the board reads them: the version, the record form, the object list through
// the board objects' own records and the pointer fix-ups.
#pragma once

#include "tools/levels/LevelObjects.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veze::Levels
{

inline constexpr int kLevelVersion = 87;

// The bytes of a level file holding the objects, in the level-file form of their records.
std::vector<uint8_t> LevelFileBytes(const ObjectVec& objects);

// Writes the bytes to path; false when the file cannot be written.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace Veze::Levels
