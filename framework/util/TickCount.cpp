// The millisecond tick clock over an exchangeable absolute clock, and the debug-string sink.
#include "framework/util/TickCount.h"

#include "framework/util/Log.h"

#include <atomic>
#include <ctime>

namespace Veze::Win32Emulation
{
namespace
{

double MonotonicSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::atomic<AbsoluteTimeSource> gTimeSource{&MonotonicSeconds};

double AbsoluteTime()
{
    return gTimeSource.load(std::memory_order_relaxed)();
}

// Written at focus changes on the main thread, read from any thread.
std::atomic<double> gGenesis{AbsoluteTime()};

} // namespace

uint32_t GetTickCount()
{
    const double milliseconds = (AbsoluteTime() - gGenesis.load(std::memory_order_relaxed)) * 1000.0;
    if (!(milliseconds >= 0.0))
        return 0;
    if (milliseconds >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(milliseconds);
}

void SetGenesis()
{
    gGenesis.store(AbsoluteTime(), std::memory_order_relaxed);
}

void SetAbsoluteTimeSource(AbsoluteTimeSource source)
{
    gTimeSource.store(source != nullptr ? source : &MonotonicSeconds, std::memory_order_relaxed);
}

void OutputDebugStringA(const char* text)
{
    if (text != nullptr)
        Log(LogLevel::Debug, "app", text);
}

} // namespace Veze::Win32Emulation
