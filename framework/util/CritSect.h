// The framework's recursive lock and its scoped guard. The graphics lock and the text-drawing
// lock are CritSects.
#pragma once

#include <mutex>

namespace Veze
{

class CritSect
{
public:
    CritSect() = default;
    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

    void Lock() { mMutex.lock(); }
    void Unlock() { mMutex.unlock(); }

private:
    std::recursive_mutex mMutex;
};

// Holds a CritSect locked for the lifetime of the guard.
class AutoCrit
{
public:
    explicit AutoCrit(CritSect& crit) : mCrit(crit) { mCrit.Lock(); }
    ~AutoCrit() { mCrit.Unlock(); }
    AutoCrit(const AutoCrit&) = delete;
    AutoCrit& operator=(const AutoCrit&) = delete;

private:
    CritSect& mCrit;
};

} // namespace Veze
