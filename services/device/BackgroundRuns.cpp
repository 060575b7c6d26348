// Detached runs with a count of those under way.
#include "services/device/BackgroundRuns.h"

#include "framework/util/SimpleThread.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Veze
{
namespace
{

// Runs functions on detached threads and counts them in gPending, so that a caller can block until
// none is left. The mutex guards the count, and whoever brings it to zero wakes the waiters.
std::mutex gMutex;
std::condition_variable gIdle;
int gPending = 0;

void RunAndCountDown(void* argument)
{
    const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(argument));
    (*run)();
    const std::lock_guard<std::mutex> lock(gMutex);
    if (--gPending == 0)
        gIdle.notify_all();
}

} // namespace

bool StartBackgroundRun(std::function<void()> run)
{
    {
        // Counted before the thread starts; otherwise a quick run could decrement first, or a
        // waiter could miss it.
        const std::lock_guard<std::mutex> lock(gMutex);
        ++gPending;
    }
    auto* argument = new std::function<void()>(std::move(run));
    const CDetachedThread thread(&RunAndCountDown, argument, 1.0f);
    if (thread.IsStarted())
        return true;
    // The thread function frees the argument only if it runs, so a failed start must free it and
    // take back the count here.
    delete argument;
    const std::lock_guard<std::mutex> lock(gMutex);
    if (--gPending == 0)
        gIdle.notify_all();
    return false;
}

void WaitForBackgroundRuns()
{
    std::unique_lock<std::mutex> lock(gMutex);
    gIdle.wait(lock, [] { return gPending == 0; });
}

} // namespace Veze
