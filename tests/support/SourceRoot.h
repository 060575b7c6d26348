// The repository root, for tests that read committed sources (tables, content).
#pragma once

#include <string>

namespace Veze::Test
{

inline std::string SourceRoot() { return DARADUVOV_SOURCE_DIR; }

} // namespace Veze::Test
