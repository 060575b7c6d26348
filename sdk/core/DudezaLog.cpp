// The services SDK's one log.
#include "sdk/core/DudezaLog.h"

#include "framework/platform/RunLoop.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/util/Log.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaUtility.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Dudeza
{

namespace
{

// Turns printf-style calls into finished lines for the console and an optional file. A line that
// passes the threshold is formatted first, then either parked in the cache or handed to writeLine.
// Connecting the core reads the configuration and then drops the cache for good, so later lines go
// straight out. One mutex guards the shared fields; it is not recursive, so a helper that locks
// must be called with it released. The timer's size check and the writers meet at the same open
// file under that mutex.
constexpr size_t kDefaultMessageLengthLimit = 1000;
constexpr const char* kDefaultDateFormat = "[yyyy-MM-dd HH:mm:ss.SSS]";

// The bundle's log configuration: a JSON dictionary, or nothing when the bundle has none.
std::optional<nlohmann::json> ReadLogConfiguration()
{
    const std::string path = Veze::GetResourceDir("DudezaLog.json");
    if (path.empty())
        return std::nullopt;
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    nlohmann::json value = nlohmann::json::parse(file, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

// The result points into the dictionary, so it is valid only while the dictionary lives unchanged.
const nlohmann::json* Entry(const nlohmann::json& dictionary, const char* key)
{
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &*found;
}

// Accepts a number or a text that starts with one: "60" and "60s" both give 60, while "abc" or a
// missing entry gives the fallback.
int64_t IntegerEntry(const nlohmann::json& dictionary, const char* key, int64_t fallback)
{
    const nlohmann::json* value = Entry(dictionary, key);
    if (value != nullptr && value->is_number())
        return JsonToInt64(*value);
    if (value != nullptr && value->is_string())
    {
        const std::string& text = value->get_ref<const std::string&>();
        char* end = nullptr;
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        // An end still at the start means that no digits were read, which tells "abc" apart from a
        // real "0".
        if (end != text.c_str())
            return parsed;
    }
    return fallback;
}

std::string TimeStamp(const std::string& pattern)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return FormatDatePattern(pattern, local, millis);
}

std::string FormatMessage(const char* format, va_list args)
{
    // An argument list can be walked only once, so measuring the length uses a copy and leaves the
    // original for the real formatting.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length reports a formatting error; like an empty result, it yields an empty text.
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is the string's own terminator slot, where vsnprintf puts its closing zero.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

} // namespace

DudezaLog& DudezaLog::getComponent()
{
    // Never destroyed: lines may be written while the process exits.
    static DudezaLogImpl* const log = new DudezaLogImpl();
    return *log;
}

// The cache starts out present but empty, and its mere presence is what makes Emit hold lines back
// until flushCache removes it.
DudezaLogImpl::DudezaLogImpl() : m_dateFormat(kDefaultDateFormat), m_cache(std::vector<DudezaLogRecord>()) {}

DudezaLogImpl::~DudezaLogImpl()
{
    // The timer's callback holds a bare pointer to this object, so it is stopped before anything
    // else goes.
    stopGuardTimer();
    CloseFile();
}

void DudezaLogImpl::setup()
{
    configure();
}

void DudezaLogImpl::resume()
{
    // The interval is above zero only while a log file is configured; without one there is nothing
    // to watch.
    if (m_interval > 0.0)
        startGuardTimer();
}

void DudezaLogImpl::suspend()
{
    stopGuardTimer();
}

void DudezaLogImpl::teardown()
{
    stopGuardTimer();
}

void DudezaLogImpl::setConsoleSink(ConsoleSink sink)
{
    std::lock_guard lock(mLock);
    mConsole = std::move(sink);
}

void DudezaLogImpl::Console(const std::string& text, int level)
{
    // The sink is copied under the lock and called after its release, so a sink that asks this log
    // for something, such as its threshold, does not deadlock.
    ConsoleSink sink;
    {
        std::lock_guard lock(mLock);
        sink = mConsole;
    }
    if (sink)
    {
        sink(text);
        return;
    }
    // The program's one log decides what reaches the terminal.
    Veze::LogLevel programLevel = Veze::LogLevel::Debug;
    // Levels between the named ones fall to the next lower step: 450 counts as a warning, and 600
    // is passed on as an error.
    if (level >= DUDEZA_LOG_ERROR)
        programLevel = Veze::LogLevel::Error;
    else if (level >= DUDEZA_LOG_WARN)
        programLevel = Veze::LogLevel::Warning;
    else if (level >= DUDEZA_LOG_INFO)
        programLevel = Veze::LogLevel::Info;
    Veze::Log(programLevel, "sdk", text);
}

std::string DudezaLogImpl::convertLevelToString(int level)
{
    switch (level)
    {
    case DUDEZA_LOG_VERBOSE:
        return "DDZ_VERBOSE";
    case DUDEZA_LOG_DEBUG:
        return "DDZ_DEBUG";
    case DUDEZA_LOG_INFO:
        return "DDZ_INFO";
    case DUDEZA_LOG_WARN:
        return "DDZ_WARN";
    case DUDEZA_LOG_ERROR:
        return "DDZ_ERROR";
    case DUDEZA_LOG_FATAL:
        return "DDZ_FATAL";
    default:
        return "DDZ(" + std::to_string(level) + ")";
    }
}

int DudezaLogImpl::thresholdLevel() const
{
    std::lock_guard lock(mLock);
    return m_level;
}

void DudezaLogImpl::setThresholdLevel(int level)
{
    std::lock_guard lock(mLock);
    m_level = level;
}

std::optional<std::string> DudezaLogImpl::getLogFilePath() const
{
    std::lock_guard lock(mLock);
    return m_filePath;
}

void DudezaLogImpl::write(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(level, std::string(), format, args);
    va_end(args);
}

void DudezaLogImpl::writeSource(int level, const DudezaLogSource* source, const char* format, ...)
{
    // Emit checks the threshold again, but testing here first spares a dropped line the call for
    // the source's title.
    if (level < thresholdLevel())
        return;
    va_list args;
    va_start(args, format);
    Emit(level, source != nullptr ? source->getLogSourceTitle() : std::string(), format, args);
    va_end(args);
}

void DudezaLogImpl::writeObject(int level, const char* className, const char* format, ...)
{
    // Read once, so that the drop test and the choice of title below use the same threshold.
    const int threshold = thresholdLevel();
    if (level < threshold)
        return;
    va_list args;
    va_start(args, format);
    Emit(level, threshold <= DUDEZA_LOG_VERBOSE && className != nullptr ? className : "", format, args);
    va_end(args);
}

void DudezaLogImpl::writeTitle(int level, const std::string& title, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(level, title, format, args);
    va_end(args);
}

void DudezaLogImpl::Emit(int level, const std::string& title, const char* format, va_list args)
{
    // Dropped lines are never formatted.
    if (level < thresholdLevel() || format == nullptr || *format == '\0')
        return;
    const std::string message = FormatMessage(format, args);
    // writeLine puts the level and ">" in front, so an untitled line reads "DDZ_INFO> text" and a
    // titled one "DDZ_INFO>Title> text".
    const std::string line = title.empty() ? " " + message : title + "> " + message;
    {
        // Testing for the cache and adding to it happen under one lock; otherwise a line could
        // land in the cache just after flushCache had emptied it, and be lost.
        std::lock_guard lock(mLock);
        if (m_cache)
        {
            m_cache->push_back({level, line});
            return;
        }
    }
    writeLine(level, line);
}

void DudezaLogImpl::writeLine(int level, const std::string& line)
{
    std::string text = convertLevelToString(level) + ">" + line;
    size_t limit;
    {
        std::lock_guard lock(mLock);
        limit = m_messageLengthLimit;
    }
    // A limit of 0 means no cutting. The level prefix counts towards the length: with a limit of
    // 1000, a text of 1200 bytes keeps its first 1000 and gains "... and 200 chars more".
    if (limit != 0 && text.size() > limit)
    {
        const size_t cut = text.size() - limit;
        text.resize(limit);
        text += "... and " + std::to_string(cut) + " chars more";
    }
    // Console takes the lock itself, so it must run before the lock below is taken.
    Console(text, level);

    // Held through the whole write, so that lines from two threads do not mix and CloseFile cannot
    // close the file midway.
    std::lock_guard lock(mLock);
    if (m_logFile != nullptr)
    {
        const std::string entry = TimeStamp(m_dateFormat) + " " + text + "\n";
        std::fwrite(entry.data(), 1, entry.size(), m_logFile);
        // The flush hands the line to the system and fsync pushes it to the disk, so the last
        // lines survive a crash of the program. The cost is a disk write per line.
        std::fflush(m_logFile);
        fsync(fileno(m_logFile));
    }
}

void DudezaLogImpl::flushCache()
{
    std::vector<DudezaLogRecord> records;
    {
        std::lock_guard lock(mLock);
        if (!m_cache)
            return;
        // The records are taken out and the cache removed in one step, then written without the
        // lock because writeLine locks. A second call finds no cache and returns.
        records.swap(*m_cache);
        m_cache.reset();
    }
    for (const DudezaLogRecord& record : records)
        writeLine(record.level, record.message);
}

void DudezaLogImpl::connectToCore(DudezaBaseCore* core)
{
    {
        std::lock_guard lock(mLock);
        m_core = core;
    }
    // The order matters: the default level depends on the core set above, and the cached lines
    // must find the length limit and the log file already in place.
    configure();
    flushCache();
}

void DudezaLogImpl::disconnectFromCore()
{
    std::lock_guard lock(mLock);
    m_core = nullptr;
}

int DudezaLogImpl::DefaultLevel() const
{
    int configuration = 0;
    {
        std::lock_guard lock(mLock);
        // The lock is held during this call, so configuration() must not write to this log: that
        // would lock the same mutex twice.
        if (m_core != nullptr)
            configuration = m_core->configuration();
    }
    return configuration == 1 || configuration == 2 ? DUDEZA_LOG_VERBOSE : DUDEZA_LOG_INFO;
}

// A number is taken as it stands, so 250 is a valid threshold between debug and info. A text is
// matched by name in any letter case; an unknown name, another type or no value gives the default
// level.
int DudezaLogImpl::parseLevel(const nlohmann::json* value) const
{
    if (value != nullptr && value->is_number())
        return JsonToInt32(*value);
    if (value != nullptr && value->is_string())
    {
        std::string name = value->get<std::string>();
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes from 0x80 up can be in a plain char.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        static const std::pair<const char*, int> kNames[] = {
            {"verbose", DUDEZA_LOG_VERBOSE}, {"debug", DUDEZA_LOG_DEBUG}, {"info", DUDEZA_LOG_INFO},
            {"warn", DUDEZA_LOG_WARN},       {"error", DUDEZA_LOG_ERROR}, {"fatal", DUDEZA_LOG_FATAL},
        };
        for (const auto& [text, level] : kNames)
            if (name == text)
                return level;
    }
    return DefaultLevel();
}

void DudezaLogImpl::configure()
{
    const int previous = thresholdLevel();
    const std::optional<nlohmann::json> settings = ReadLogConfiguration();
    if (!settings)
    {
        const int level = parseLevel(nullptr);
        setThresholdLevel(level);
        // Announced only when the level changes, so configuring again with the same settings stays
        // quiet.
        if (level != previous)
            Console("DDZ LOG> Default log level(" + std::to_string(level) +
                    ") without log configuration file");
        // Without settings only the threshold is updated; the length limit and file state stay as
        // they were.
        return;
    }

    const int level = parseLevel(Entry(*settings, "Level"));
    setThresholdLevel(level);
    if (level != previous)
        Console("DDZ LOG> Log level(" + std::to_string(level) + ")");

    size_t limit = 0;
    // At verbose or below the limit stays 0 and lines are written in full.
    if (level > DUDEZA_LOG_VERBOSE)
    {
        const nlohmann::json* entry = Entry(*settings, "MessageLengthLimit");
        // A configured 0 also switches cutting off, while a negative number, a fraction or a text
        // falls through to the default of 1000.
        if (entry != nullptr && entry->is_number_unsigned())
            limit = entry->get<size_t>();
        else if (entry != nullptr && entry->is_number_integer() && entry->get<int64_t>() >= 0)
            limit = static_cast<size_t>(entry->get<int64_t>());
        else
        {
            Console("DDZ LOG> Default message size limit " + std::to_string(kDefaultMessageLengthLimit) +
                    " without MessageLengthLimit configuration");
            limit = kDefaultMessageLengthLimit;
        }
    }
    {
        std::lock_guard lock(mLock);
        m_messageLengthLimit = limit;
    }

    const nlohmann::json* fileEntry = Entry(*settings, "File");
    if (fileEntry != nullptr && DudezaUtility::validString(*fileEntry))
    {
        const std::string name = fileEntry->get<std::string>();
        const std::string path = Veze::GetDocumentsDir() + name;
        bool changed;
        {
            std::lock_guard lock(mLock);
            // A file already open under the same path is kept, so reading the configuration again
            // does not reopen it.
            changed = !m_filePath || *m_filePath != path;
        }
        if (changed)
        {
            CloseFile();
            // The name stays inside the documents folder.
            std::FILE* file = nullptr;
            // An absolute name, or one with ".." anywhere in it, leaves the file null and ends in
            // the failure branch below. The name is not empty here, so front() is valid.
            if (name.front() != '/' && name.find("..") == std::string::npos)
            {
                std::error_code ec;
                // The error code form does not throw; if the folder could not be made, the open
                // below fails and is reported.
                std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
                // Readable by its owner only: the log may name ids.
                const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
                if (fd >= 0)
                {
                    // The mode given to open applies only when the file is created, so a file that
                    // already exists has its rights set here.
                    fchmod(fd, 0600);
                    // On success the stream owns the descriptor and fclose closes it; on failure
                    // it is still ours to close.
                    file = fdopen(fd, "a");
                    if (file == nullptr)
                        close(fd);
                }
            }
            if (file == nullptr)
            {
                Console("DDZ LOG> Cannot create a log file at path " + path);
                std::lock_guard lock(mLock);
                // The path is remembered even on failure, so a later configure with the same name
                // sees no change and does not try to open it again.
                m_filePath = path;
                m_interval = 0.0;
                return;
            }
            // The position of a freshly opened append stream may be 0; moving to the end lets
            // onTimer's ftell count what the file already holds.
            std::fseek(file, 0, SEEK_END);
            {
                std::lock_guard lock(mLock);
                m_filePath = path;
                m_logFile = file;
            }
            Console("DDZ LOG> Log file path: " + path);
        }
        const nlohmann::json* format = Entry(*settings, "DateFormat");
        const int64_t interval = IntegerEntry(*settings, "FileCheckInterval", 0);
        const int64_t sizeLimit = IntegerEntry(*settings, "MaxFileSize", 0);
        {
            std::lock_guard lock(mLock);
            m_dateFormat = format != nullptr && DudezaUtility::validString(*format)
                               ? format->get<std::string>()
                               : kDefaultDateFormat;
            m_interval = interval > 0 ? static_cast<double>(interval) : 3600.0;
            // Counted in units of 1024 bytes, as onTimer multiplies it: the default of 1024 allows
            // 1,048,576 bytes.
            m_sizeLimit = sizeLimit >= 1 ? sizeLimit : 1024;
        }
        // Restarting replaces a timer that may still run with the former interval.
        startGuardTimer();
        return;
    }

    bool disable;
    {
        std::lock_guard lock(mLock);
        // A previous level of 0 is the field's initial value, so the notice appears on the first
        // configuration and again when a file that was in use is no longer named.
        disable = previous == 0 || m_filePath.has_value();
    }
    if (disable)
    {
        CloseFile();
        {
            std::lock_guard lock(mLock);
            m_filePath.reset();
            m_interval = 0.0;
        }
        Console("DDZ LOG: Disable log to file since no filename provided");
    }
}

void DudezaLogImpl::CloseFile()
{
    std::lock_guard lock(mLock);
    if (m_logFile != nullptr)
        std::fclose(m_logFile);
    // Cleared under the same lock, because writers and the size check take a null pointer to mean
    // that no file is open.
    m_logFile = nullptr;
}

void DudezaLogImpl::startGuardTimer()
{
    // A file that is already too large is cut at once instead of after the first interval.
    onTimer();
    // Stopping first keeps at most one timer armed, however often resume and configure come here.
    stopGuardTimer();
    double interval;
    {
        std::lock_guard lock(mLock);
        interval = m_interval;
    }
    if (interval <= 0.0)
        return;
    const uint64_t timer = Veze::RunLoop::Main().ScheduleTimer(interval, true, [this] { onTimer(); });
    std::lock_guard lock(mLock);
    m_guardTimer = timer;
}

void DudezaLogImpl::stopGuardTimer()
{
    uint64_t timer;
    {
        std::lock_guard lock(mLock);
        timer = m_guardTimer;
        // The id is taken and zeroed in one step, so two calls in a row invalidate a timer only
        // once.
        m_guardTimer = 0;
    }
    if (timer != 0)
        Veze::RunLoop::Main().InvalidateTimer(timer);
}

void DudezaLogImpl::onTimer()
{
    bool tooLarge;
    {
        std::lock_guard lock(mLock);
        tooLarge = m_logFile != nullptr && std::ftell(m_logFile) > m_sizeLimit * 1024;
    }
    // clearLog locks for itself, so it is called only after the lock above is released.
    if (tooLarge)
        clearLog();
}

void DudezaLogImpl::clearLog()
{
    // Cut under the lock, so that no line is written half before and half after the cut.
    std::lock_guard lock(mLock);
    // The file is emptied completely, with no older part kept. Rewinding brings the stream's
    // position back to 0, so the next size check does not measure from the old end.
    if (m_logFile != nullptr && ftruncate(fileno(m_logFile), 0) == 0)
        std::rewind(m_logFile);
}

} // namespace Dudeza
