// Where the tests find the repository's sources and the generated bundle.
#pragma once

#include <string>

namespace Veze::Test
{

// The repository root, for tests that read committed sources (tables, content).
std::string SourceRoot();
// The bundle the build generated, without a trailing separator.
std::string BundleDir();

} // namespace Veze::Test
