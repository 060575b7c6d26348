// The paths are compiled into this one file, so the other test objects stay the same from one
// checkout to the next and are found in the compiler cache.
#include "tests/support/SourceRoot.h"

namespace Veze::Test
{

std::string SourceRoot() { return DARADUVOV_SOURCE_DIR; }

std::string BundleDir() { return DARADUVOV_BUNDLE_DIR; }

} // namespace Veze::Test
