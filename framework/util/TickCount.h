// The millisecond tick clock and the debug-string sink of the Windows-style layer. The clock counts
// milliseconds since the genesis, which is set at process start and again whenever the
// application regains focus.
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

// Writes the text as one debug line of the program's log (component "app"): an empty text is an
// empty line, a null text writes nothing. Whether and where the line is written follows the log.
void OutputDebugStringA(const char* text);

} // namespace Veze::Win32Emulation
