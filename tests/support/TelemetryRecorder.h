// A set-up SDK core of the test's own with one more tracking implementation that records every
// event handed to the tracking component, for checks of what the game reports. The core goes
// with the recorder.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Veze::Test
{

class TelemetryRecorder
{
public:
    struct Event
    {
        std::string mType;
        // The game's custom event id ("eventType"); 0 when absent.
        int mId = 0;
        // (key type, value) in slot order.
        std::vector<std::pair<std::string, std::string>> mParams;
    };

    TelemetryRecorder();
    ~TelemetryRecorder();
    TelemetryRecorder(const TelemetryRecorder&) = delete;
    TelemetryRecorder& operator=(const TelemetryRecorder&) = delete;

    std::vector<Event> Events() const;
    // The game's events of one id, in order.
    std::vector<Event> Events(int id) const;

    class Recorder;

private:
    std::shared_ptr<Recorder> mRecorder;
};

} // namespace Veze::Test
