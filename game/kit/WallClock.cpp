// The game's wall clock.
#include "game/kit/WallClock.h"

#include <mutex>
#include <utility>

namespace Veze
{
namespace
{

// Reads the time from a replaceable source behind one lock, falling back to the system clock when
// none is installed.
std::mutex gSourceLock;
std::function<std::time_t()> gSource;

} // namespace

std::time_t GetWallClock()
{
    std::lock_guard lock(gSourceLock);
    // The source runs with the lock held, so it must not call GetWallClock or SetWallClockSource
    // itself: std::mutex is not recursive.
    return gSource ? gSource() : std::time(nullptr);
}

void SetWallClockSource(std::function<std::time_t()> source)
{
    std::lock_guard lock(gSourceLock);
    gSource = std::move(source);
}

std::tm GetLocalWallTime()
{
    const std::time_t now = GetWallClock();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace Veze
