/*
 * Swaps an environment variable in the constructor and undoes it in the destructor, so nested
 * objects must end in reverse order.
 */
#include "tests/support/ScopedHome.h"

#include <cstdlib>

namespace Veze::Test
{

ScopedHome::ScopedHome(const std::string& folder)
{
    if (folder.empty())
    {
        mOwn = std::make_unique<TempDir>("home");
        mPath = mOwn->Path();
    }
    else
        mPath = folder;
    if (const char* previous = std::getenv("DARADUVOV_HOME"))
    {
        // Tells a variable set to an empty string from one that was unset.
        mHadPrevious = true;
        mPrevious = previous;
    }
    setenv("DARADUVOV_HOME", mPath.c_str(), 1);
}

ScopedHome::~ScopedHome()
{
    if (mHadPrevious)
        setenv("DARADUVOV_HOME", mPrevious.c_str(), 1);
    else
        unsetenv("DARADUVOV_HOME");
}

} // namespace Veze::Test
