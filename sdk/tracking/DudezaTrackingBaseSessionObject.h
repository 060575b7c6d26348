// One batch of telemetry: the records logged since the batch was opened, the session data that
// describes the device, application and user when it was closed, and how often it was handed
// to the back-end. Batches are archived into the SDK's persistence stores as JSON objects with
// the entries "m_sessionData", "m_events" and "m_repostCount".
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>

namespace Dudeza
{

class DudezaTrackingBaseSessionObject;
using DudezaTrackingSessionPtr = std::shared_ptr<DudezaTrackingBaseSessionObject>;

class DudezaTrackingBaseSessionObject
{
public:
    // A new batch: empty session data, no records, count 0.
    DudezaTrackingBaseSessionObject();

    // Exactly what the archive holds; an entry missing from it leaves its field absent.
    // Nothing when the archive is not an object.
    static DudezaTrackingSessionPtr initWithCoder(const nlohmann::json& archive);
    nlohmann::json encodeWithCoder() const;

    size_t countOfEvents() const;
    // Appends the records in order (under the batch's lock).
    void appendEvents(const nlohmann::json& records);

    std::optional<nlohmann::json> sessionData() const;
    void setSessionData(std::optional<nlohmann::json> data);
    std::optional<nlohmann::json> events() const;
    void setEvents(std::optional<nlohmann::json> events);
    int32_t repostCount() const;
    void setRepostCount(int32_t count);

    // The batch's own lock, for callers that complete its session data in place.
    std::recursive_mutex& lock() const { return mLock; }

private:
    struct Empty
    {
    };
    explicit DudezaTrackingBaseSessionObject(Empty) {}

    mutable std::recursive_mutex mLock;
    std::optional<nlohmann::json> m_sessionData;
    std::optional<nlohmann::json> m_events;
    int32_t m_repostCount = 0;
};

} // namespace Dudeza
