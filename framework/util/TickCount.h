// The millisecond tick clock of the Windows-style layer: milliseconds since the genesis, which is
// set at process start and again whenever the application regains focus.
#pragma once

#include <cstdint>

namespace Veze::Win32Emulation
{

// Milliseconds since the genesis, 0 when the clock reads earlier than the genesis and
// 4294967295 once the count no longer fits in 32 bits.
uint32_t GetTickCount();
// Restarts the count from 0.
void SetGenesis();

// The absolute clock in seconds that the tick count reads (a monotonic clock by default).
using AbsoluteTimeSource = double (*)();
// Replaces the absolute clock, for tests; null restores the default. Call SetGenesis afterwards
// so that the genesis comes from the same clock.
void SetAbsoluteTimeSource(AbsoluteTimeSource source);

} // namespace Veze::Win32Emulation
