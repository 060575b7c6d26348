// The program's one log: every diagnostic line of the framework, the game, the services and the
// SDK goes through Log with a level and the component that writes it. Lines go to standard
// error; standard output is left to what a run is asked to print (a scripted run's reports, the
// help). DARADUVOV_LOG chooses the lowest level written: "debug" (or "1"), "info", "warning",
// "error" (the default) or "off" (or "0").
#pragma once

#include <functional>
#include <string>

namespace Veze
{

enum class LogLevel : int
{
    Debug = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
    Off = 4,
};

// The level DARADUVOV_LOG chooses; an unknown word chooses debug, so nothing asked for is lost.
LogLevel ParseLogLevel(const char* value);
// The lowest level written, read from the environment once.
LogLevel LogThreshold();
// Whether a line of this level is written.
bool LogEnabled(LogLevel level);

// Writes "component: text" (with the level's word for warnings and errors) as one line.
void Log(LogLevel level, const char* component, const std::string& text);
void LogFormat(LogLevel level, const char* component, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Where the lines go instead of standard error, every level included (tests capture them);
// an empty sink returns them to standard error.
using LogSink = std::function<void(LogLevel, const std::string& component, const std::string& text)>;
void SetLogSink(LogSink sink);

} // namespace Veze

