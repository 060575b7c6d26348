// The machine's monotonic clock for the frame loop.
#include "framework/util/FrameClock.h"

#include <chrono>

namespace Veze
{

double SteadyFrameClock::Now()
{
    // Offset by one second so that the first reading is never the loop's "no previous frame" 0.0.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return 1.0 + std::chrono::duration<double>(since).count();
}

} // namespace Veze
