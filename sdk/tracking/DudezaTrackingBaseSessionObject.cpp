// One batch of telemetry records (see the header).
#include "sdk/tracking/DudezaTrackingBaseSessionObject.h"

#include "sdk/core/DudezaUtility.h"

namespace Dudeza
{

// Keeps one batch as JSON values behind a recursive lock that each public method takes, so the
// getters hand out copies and a change to such a copy reaches the batch only through the matching
// setter. A batch built here starts with an empty object and an empty array, ready for
// appendEvents. initWithCoder starts from absent fields instead and fills in what the archive
// holds; encodeWithCoder is its counterpart.
DudezaTrackingBaseSessionObject::DudezaTrackingBaseSessionObject()
    : m_sessionData(nlohmann::json::object()), m_events(nlohmann::json::array())
{
}

DudezaTrackingSessionPtr DudezaTrackingBaseSessionObject::initWithCoder(const nlohmann::json& archive)
{
    if (!archive.is_object())
        return nullptr;
    auto batch =
        std::shared_ptr<DudezaTrackingBaseSessionObject>(new DudezaTrackingBaseSessionObject(Empty{}));
    std::lock_guard lock(batch->mLock);
    // An entry of the wrong JSON type is treated like a missing one: the field stays absent, and
    // the count below stays 0.
    if (const auto found = archive.find("m_sessionData"); found != archive.end() && found->is_object())
        batch->m_sessionData = *found;
    if (const auto found = archive.find("m_events"); found != archive.end() && found->is_array())
        batch->m_events = *found;
    if (const auto found = archive.find("m_repostCount");
        found != archive.end() && found->is_number_integer())
        batch->m_repostCount = JsonToInt32(*found);
    return batch;
}

nlohmann::json DudezaTrackingBaseSessionObject::encodeWithCoder() const
{
    std::lock_guard lock(mLock);
    nlohmann::json archive = nlohmann::json::object();
    // An absent field writes no entry, rather than a null or an empty value, so that it is still
    // absent after initWithCoder.
    if (m_sessionData)
        archive["m_sessionData"] = *m_sessionData;
    if (m_events)
        archive["m_events"] = *m_events;
    archive["m_repostCount"] = m_repostCount;
    return archive;
}

size_t DudezaTrackingBaseSessionObject::countOfEvents() const
{
    std::lock_guard lock(mLock);
    return m_events ? m_events->size() : 0;
}

void DudezaTrackingBaseSessionObject::appendEvents(const nlohmann::json& records)
{
    std::lock_guard lock(mLock);
    // The list can be absent after initWithCoder or setEvents, and push_back needs an array to
    // append to.
    if (!m_events)
        m_events = nlohmann::json::array();
    for (const nlohmann::json& record : records)
        m_events->push_back(record);
}

std::optional<nlohmann::json> DudezaTrackingBaseSessionObject::sessionData() const
{
    std::lock_guard lock(mLock);
    return m_sessionData;
}

void DudezaTrackingBaseSessionObject::setSessionData(std::optional<nlohmann::json> data)
{
    std::lock_guard lock(mLock);
    m_sessionData = std::move(data);
}

std::optional<nlohmann::json> DudezaTrackingBaseSessionObject::events() const
{
    std::lock_guard lock(mLock);
    return m_events;
}

void DudezaTrackingBaseSessionObject::setEvents(std::optional<nlohmann::json> events)
{
    std::lock_guard lock(mLock);
    m_events = std::move(events);
}

int32_t DudezaTrackingBaseSessionObject::repostCount() const
{
    std::lock_guard lock(mLock);
    return m_repostCount;
}

void DudezaTrackingBaseSessionObject::setRepostCount(int32_t count)
{
    std::lock_guard lock(mLock);
    m_repostCount = count;
}

} // namespace Dudeza
