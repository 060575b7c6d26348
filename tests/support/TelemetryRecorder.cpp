// A recording tracking implementation on a core of the test's own (see the header).
#include "tests/support/TelemetryRecorder.h"

#include "sdk/core/DudezaBase.h"
#include "sdk/tracking/DudezaTrackingBase.h"
#include "sdk/tracking/DudezaTrackingEvents.h"
#include "sdk/velquin/DudezaVelquinNetwork.h"

#include <mutex>

namespace Veze::Test
{

// Takes part in tracking as one more implementation: convertEvent copies each event it is given
// into mEvents and hands back an empty array, and no post request is ever built. The lock covers
// both the appending and the reading of the list.
class TelemetryRecorder::Recorder final : public Dudeza::DudezaTrackingBase
{
public:
    Recorder() : DudezaTrackingBase("DudezaTrackingRecorder") {}
    std::string getComponentId() const override { return "com.daraduvov.dudeza.trackingimpl.recorder"; }

    // Returns a copy made under the lock, so the caller can walk it while further events are
    // added.
    std::vector<Event> Events() const
    {
        std::lock_guard lock(mEventsLock);
        return mEvents;
    }

protected:
    nlohmann::json convertEvent(const Dudeza::DudezaTrackingEventBase& event) override
    {
        Event recorded;
        recorded.mType = event.type;
        // An event without parameters is treated as an empty object, so the lookups below need no
        // special case.
        const nlohmann::json parameters = event.parameters.value_or(nlohmann::json::object());
        // A missing or non-integer value leaves mId at 0.
        if (parameters.contains("eventType") && parameters["eventType"].is_number_integer())
            recorded.mId = parameters["eventType"].get<int>();
        // Slots count up from 01 and the first incomplete pair ends the list: with 01, 02 and 04
        // present, only two pairs are recorded.
        for (int slot = 1;; ++slot)
        {
            const std::string number = "0" + std::to_string(slot);
            const auto type = parameters.find("keyType" + number);
            const auto value = parameters.find("keyValue" + number);
            if (type == parameters.end() || value == parameters.end())
                break;
            recorded.mParams.emplace_back(type->get<std::string>(), value->get<std::string>());
        }
        // Taken only once the event is complete, so the lock is held just for the append.
        std::lock_guard lock(mEventsLock);
        mEvents.push_back(std::move(recorded));
        return nlohmann::json::array();
    }
    void prepareForPost() override {}
    std::shared_ptr<Dudeza::DudezaVelquinRequest>
    createPostRequest(const Dudeza::DudezaTrackingSessionPtr&) override
    {
        return nullptr;
    }

private:
    mutable std::mutex mEventsLock;
    std::vector<Event> mEvents;
};

// The order matters: the fresh core goes in first so that the recorder is registered on it and not
// on the previous one, and the set-up runs last, with the recorder already registered.
TelemetryRecorder::TelemetryRecorder() : mRecorder(std::make_shared<Recorder>())
{
    Dudeza::DudezaBaseCore::injectMock(Dudeza::DudezaBaseCore::create());
    Dudeza::DudezaBase::registerComponent(mRecorder, mRecorder->getComponentId());
    Dudeza::DudezaBase::setupDudeza();
}

TelemetryRecorder::~TelemetryRecorder()
{
    // A fresh core, as a process holds one from before `main`, for what runs next.
    Dudeza::DudezaBaseCore::injectMock(Dudeza::DudezaBaseCore::create());
}

std::vector<TelemetryRecorder::Event> TelemetryRecorder::Events() const
{
    return mRecorder->Events();
}

// Filters a copy of the full list. Asking for id 0 also finds the events that carried no integer
// eventType.
std::vector<TelemetryRecorder::Event> TelemetryRecorder::Events(int id) const
{
    std::vector<Event> found;
    for (const Event& event : Events())
        if (event.mId == id)
            found.push_back(event);
    return found;
}

} // namespace Veze::Test
