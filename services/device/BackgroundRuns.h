// Fire-and-forget work of the device services (launch counts, reachability probes): each run goes
// to its own detached thread, and nothing waits for it in play. The runs still under way are
// counted, so that a test or the end of the process can wait until they are all done.
#pragma once

#include <functional>

namespace Veze
{

// Starts run on a new detached thread; false (and run never runs) when no thread could be made.
bool StartBackgroundRun(std::function<void()> run);
// Blocks until every run started so far has ended.
void WaitForBackgroundRuns();

} // namespace Veze
