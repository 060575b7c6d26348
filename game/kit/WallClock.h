// The wall clock of the game: the launch time, the first-launch record and the random seed read
// it. Tests put a fixed time in its place.
#pragma once

#include <ctime>
#include <functional>

namespace Veze
{

// Seconds since the epoch, from the installed source (the system clock by default).
std::time_t GetWallClock();
// Replaces the source; an empty function restores the system clock.
void SetWallClockSource(std::function<std::time_t()> source);
// The local calendar time of the wall clock now.
std::tm GetLocalWallTime();

} // namespace Veze
