// The services SDK's one log. Lines below the threshold level are dropped before they are
// formatted; the rest are prefixed with their level and the writer's title, cut to a length
// limit, printed to the console and, when the bundle's log configuration names a file, appended
// with a time stamp to that file in the documents folder, whose size a timer watches. Lines
// written before the SDK core exists wait in a cache until the core connects the log.
#pragma once

#include "sdk/core/DudezaComponent.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Dudeza
{

class DudezaBaseCore;

inline constexpr int DUDEZA_LOG_VERBOSE = 100;
inline constexpr int DUDEZA_LOG_DEBUG = 200;
inline constexpr int DUDEZA_LOG_INFO = 300;
inline constexpr int DUDEZA_LOG_WARN = 400;
inline constexpr int DUDEZA_LOG_ERROR = 500;
inline constexpr int DUDEZA_LOG_FATAL = 600;

inline constexpr const char* DUDEZA_LOG_COMPONENT_ID = "com.daraduvov.dudeza.log";

struct DudezaLogRecord
{
    int level = 0;
    std::string message;
};

class DudezaLog : public DudezaComponent
{
public:
    // The process-wide log, created on first use; it works before the core exists and after it
    // is gone.
    static DudezaLog& getComponent();

    // Writes a line without title.
    virtual void write(int level, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
    // Writes a line titled after the source (no title for a null source).
    virtual void writeSource(int level, const DudezaLogSource* source, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    // Writes a line for an object that names no title of its own: its class name is the title
    // only while the threshold is 100 or below.
    virtual void writeObject(int level, const char* className, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    // Writes a line with the given title.
    virtual void writeTitle(int level, const std::string& title, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    virtual std::optional<std::string> getLogFilePath() const = 0;
    virtual int thresholdLevel() const = 0;
    virtual void setThresholdLevel(int level) = 0;
};

class DudezaLogImpl final : public DudezaLog
{
public:
    DudezaLogImpl();
    ~DudezaLogImpl() override;

    std::string getComponentId() const override { return DUDEZA_LOG_COMPONENT_ID; }
    void setup() override;
    void resume() override;
    void suspend() override;
    void teardown() override;

    void write(int level, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    void writeSource(int level, const DudezaLogSource* source, const char* format, ...) override
        __attribute__((format(printf, 4, 5)));
    void writeObject(int level, const char* className, const char* format, ...) override
        __attribute__((format(printf, 4, 5)));
    void writeTitle(int level, const std::string& title, const char* format, ...) override
        __attribute__((format(printf, 4, 5)));
    std::optional<std::string> getLogFilePath() const override;
    int thresholdLevel() const override;
    void setThresholdLevel(int level) override;

    // The core's configuration picks the default level; connecting configures the log and
    // writes out the cached lines.
    void connectToCore(DudezaBaseCore* core);
    void disconnectFromCore();

    // Reads the bundle's log configuration again.
    void configure();
    // One size check of the log file.
    void onTimer();

    // Where console lines go (by default the program's log, framework/util/Log.h, which writes
    // what DARADUVOV_LOG asks for); tests capture them here.
    using ConsoleSink = std::function<void(const std::string&)>;
    void setConsoleSink(ConsoleSink sink);
    // The level's prefix: "DDZ_INFO" and the like, "DDZ(700)" for other levels.
    static std::string convertLevelToString(int level);

private:
    int parseLevel(const nlohmann::json* value) const;
    int DefaultLevel() const;
    void Emit(int level, const std::string& title, const char* format, va_list args);
    void writeLine(int level, const std::string& line);
    void flushCache();
    void startGuardTimer();
    void stopGuardTimer();
    void clearLog();
    // A line for the terminal, at the SDK level it was written at (the log's own lines: debug).
    void Console(const std::string& text, int level = DUDEZA_LOG_DEBUG);
    void CloseFile();

    mutable std::mutex mLock;
    int m_level = 0;
    std::optional<std::string> m_filePath;
    std::FILE* m_logFile = nullptr;
    std::string m_dateFormat;
    uint64_t m_guardTimer = 0;
    double m_interval = 0.0;
    size_t m_messageLengthLimit = 0;
    int64_t m_sizeLimit = 1024;
    DudezaBaseCore* m_core = nullptr;
    std::optional<std::vector<DudezaLogRecord>> m_cache;
    ConsoleSink mConsole;
};

// The log component every file of the SDK writes to.
inline DudezaLog& Log()
{
    return DudezaLog::getComponent();
}

} // namespace Dudeza
