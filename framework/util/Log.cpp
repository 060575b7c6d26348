/*
 * Filters diagnostic lines by level and writes them out. LogFormat expands its arguments and hands
 * the finished text to Log, which gives it to the installed sink or, without one, to standard
 * error if the level reaches the threshold. One lock covers both the sink and the writing, so a
 * sink is not replaced while it runs. The threshold is worked out on first use and stays fixed
 * from then on.
 */
#include "framework/util/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <vector>

namespace Veze
{
namespace
{

std::mutex& LogLock()
{
    static std::mutex lock;
    return lock;
}

LogSink& Sink()
{
    static LogSink sink;
    return sink;
}

const char* LevelWord(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    default:
        return "";
    }
}

} // namespace

LogLevel ParseLogLevel(const char* value)
{
    if (value == nullptr || value[0] == '\0')
        return LogLevel::Error;
    struct Name
    {
        const char* mWord;
        LogLevel mLevel;
    };
    static constexpr Name kNames[] = {
        {"0", LogLevel::Off},         {"off", LogLevel::Off},     {"1", LogLevel::Debug},
        {"debug", LogLevel::Debug},   {"info", LogLevel::Info},   {"warning", LogLevel::Warning},
        {"error", LogLevel::Error},
    };
    for (const Name& name : kNames)
        if (strcasecmp(value, name.mWord) == 0)
            return name.mLevel;
    return LogLevel::Debug;
}

LogLevel LogThreshold()
{
    static const LogLevel threshold = ParseLogLevel(std::getenv("DARADUVOV_LOG"));
    return threshold;
}

bool LogEnabled(LogLevel level)
{
    // Off needs its own test: as the highest value it would otherwise pass every threshold.
    return level != LogLevel::Off && level >= LogThreshold();
}

void Log(LogLevel level, const char* component, const std::string& text)
{
    std::lock_guard lock(LogLock());
    // The sink runs with the lock held, so it must not log or call SetLogSink itself: the mutex is
    // not recursive.
    if (Sink())
    {
        Sink()(level, component != nullptr ? component : "", text);
        return;
    }
    if (!LogEnabled(level))
        return;
    std::fprintf(stderr, "%s: %s%s\n", component != nullptr ? component : "daraduvov", LevelWord(level),
                 text.c_str());
}

void LogFormat(LogLevel level, const char* component, const char* format, ...)
{
    // A line below the threshold is still formatted when a sink is set, because a sink receives
    // every level. The lock must be released again before Log takes it.
    if (!LogEnabled(level))
    {
        std::lock_guard lock(LogLock());
        if (!Sink())
            return;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measures first, on a copy, because a va_list can be read only once.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0)
    {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    Log(level, component, text);
}

void SetLogSink(LogSink sink)
{
    std::lock_guard lock(LogLock());
    Sink() = std::move(sink);
}

} // namespace Veze

