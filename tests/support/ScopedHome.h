// DARADUVOV_HOME pointed at a folder for the lifetime of the object (a new temporary folder when
// none is given), then put back as it was: documents, caches and preferences go there meanwhile.
#pragma once

#include "tests/support/TempDir.h"

#include <memory>
#include <string>

namespace Veze::Test
{

class ScopedHome
{
public:
    explicit ScopedHome(const std::string& folder = "");
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const std::string& Path() const { return mPath; }
    std::string File(const std::string& name) const { return mPath + "/" + name; }

private:
    std::unique_ptr<TempDir> mOwn;
    std::string mPath;
    std::string mPrevious;
    bool mHadPrevious = false;
};

} // namespace Veze::Test
