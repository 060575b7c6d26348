// The localized text table.
#include "framework/data/DuzuLoc.h"

#include <memory>
#include <mutex>

namespace Veze
{
namespace
{

// One observer serves every table, as the setter is static. The lock guards this pointer only, not
// mStrings.
std::mutex gObserverLock;
std::shared_ptr<DuzuLoc::LookupObserver> gObserver;

} // namespace

VezeString DuzuLoc::GetString(int32_t id, const VezeString& defaultText) const
{
    const auto it = mStrings.find(id);
    const VezeString& text = it != mStrings.end() ? it->second : defaultText;
    std::shared_ptr<LookupObserver> observer;
    {
        // The call is made on a copy outside the lock, so an observer may look up texts or replace
        // itself without deadlock, and stays alive until it returns.
        std::lock_guard lock(gObserverLock);
        observer = gObserver;
    }
    if (observer)
        (*observer)(id, text);
    return text;
}

void DuzuLoc::SetLookupObserver(LookupObserver observer)
{
    std::lock_guard lock(gObserverLock);
    gObserver = observer ? std::make_shared<LookupObserver>(std::move(observer)) : nullptr;
}

bool DuzuLoc::SetString(int32_t id, const VezeString& text, bool replace)
{
    if (replace)
    {
        mStrings[id] = text;
        return true;
    }
    // An id already present keeps its text, and second is false.
    return mStrings.emplace(id, text).second;
}

} // namespace Veze
