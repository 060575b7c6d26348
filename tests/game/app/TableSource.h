// Reads a table source of tools/gametables/ for the tests that compare the generated code with
// the table it was generated from.
#pragma once

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <string>

namespace Veze::Test
{

// The repository root: DARADUVOV_SOURCE_DIR when set, else the folder four levels above this
// header (tests/game/app/), which the compiler records as an absolute path.
inline std::string SourceRoot()
{
    if (const char* root = std::getenv("DARADUVOV_SOURCE_DIR"))
        return root;
    std::string here = __FILE__;
    for (int level = 0; level < 4; ++level)
        here = here.substr(0, here.find_last_of('/'));
    return here;
}

inline std::string ReadTableSource(const std::string& name)
{
    return ReadFile(SourceRoot() + "/tools/gametables/" + name);
}

} // namespace Veze::Test
