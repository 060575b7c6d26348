// The game's telemetry wrapper: the only place where the game reaches the services SDK. It
// switches tracking on at start-up, and at the end of every finished level sends six custom
// events that describe the level, the player's result, the device's state and the use of the
// replay and close-up features. Everything else about telemetry (batching, sessions, upload)
// belongs to the SDK's tracking component.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Veze
{

class Board;

class DudezaMgr
{
public:
    enum EEvents : int
    {
        EVENT_LEVEL_COUNTS = 2410,
        EVENT_DEVICE_STATE = 2411,
        EVENT_LEVEL_END = 2412,
        EVENT_LEVEL_MODE = 2413,
        EVENT_LEVEL_SCORE = 2414,
        EVENT_LEVEL_POINTS = 2437,
    };

    // (key type, value)
    using Param = std::pair<std::string, std::string>;
    using Params = std::vector<Param>;

    static Param MakeParam(const std::string& keyType, const std::string& value);
    static Param MakeParam(const std::string& keyType, int value);
    static Param MakeParam(const std::string& keyType, uint64_t value);

    // Sends one custom event; failures are only logged.
    static void LogEvent(EEvents event, const Params& params);
    // Waits for the SDK's set-up when the launch has not reached it yet.
    static void EnableTracking(bool enable);
    // The six end-of-level events. Outcome 1 cleared, 2 lost.
    static void BoardEndLogStats(Board* board, int outcome);
    // A hook for showing a text to the player; it does nothing.
    static void displayAlertViewWithMessage(const std::string& message);

    // The mode name of a board's game mode; "" for an unknown mode.
    static std::string ModeName(int gameMode);
};

} // namespace Veze
