// Reads a table source of tools/gametables/ for the tests that compare the generated code with
// the table it was generated from.
#pragma once

#include "tests/support/SourceRoot.h"
#include "tests/support/TempDir.h"

#include <string>

namespace Veze::Test
{

inline std::string ReadTableSource(const std::string& name)
{
    return ReadFile(SourceRoot() + "/tools/gametables/" + name);
}

} // namespace Veze::Test
