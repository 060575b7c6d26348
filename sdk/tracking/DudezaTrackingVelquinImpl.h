// The telemetry implementation that reports to the back-end's tracking service. It turns
// standard events and custom events of the type "VELQUINTRACKING::CUSTOM" into coded records,
// numbers the records within a telemetry session (a 24-character id opened by every
// session-start code), closes each batch with a snapshot of device, application and user facts,
// and posts batches to "/tracking/api/core/logEvent". Records converted while no session is open
// are held in memory until the next session start.
#pragma once

#include "sdk/tracking/DudezaTrackingBase.h"
#include "sdk/tracking/DudezaTrackingEvents.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace Dudeza
{

inline constexpr const char* DUDEZA_VELQUIN_TRACKING_API = "/tracking/api/core/logEvent";
inline constexpr int DUDEZA_VELQUIN_TRACKING_MAX_CUSTOM_PARAMETERS = 10;

// Class helpers over the back-end's event codes.
class DudezaTrackingVelquin
{
public:
    static bool isSessionStartEventType(int code);
    static bool isSessionEndEventType(int code);
    static std::string getStringNameForVelquinTrackingEventType(int code);
};

class DudezaTrackingVelquinImpl final : public DudezaTrackingBase
{
public:
    DudezaTrackingVelquinImpl();
    ~DudezaTrackingVelquinImpl() override;

    std::string getComponentId() const override { return DUDEZA_TRACKING_VELQUIN_COMPONENT_ID; }
    std::string getLogSourceTitle() const override { return "TrackingVelquin"; }
    void restore() override;
    void cleanup() override;

    static bool isVelquinEvent(const nlohmann::json& value);
    // 14 digits of the UTC time and 10 random digits.
    static std::string generateVelquinSessionId();
    void resetSession();
    nlohmann::json generateSessionInfoDictionaryWithVelquinId(const std::optional<std::string>& velquinId);
    void parseCustomParameters(const nlohmann::json& parameters, nlohmann::json& record);

    std::optional<std::string> sessionId() const;
    int32_t eventNumber() const;
    size_t pendingEventCount() const;

protected:
    nlohmann::json convertEvent(const DudezaTrackingEventBase& event) override;
    void prepareForPost() override;
    std::shared_ptr<DudezaVelquinRequest> createPostRequest(const DudezaTrackingSessionPtr& batch) override;

private:
    void wakeup();
    void sleep();
    void onVelquinIdChanged(const std::string& previousId, const std::string& currentId);
    // The code and slots of a standard or custom event; nothing when the event gives no record.
    std::optional<nlohmann::json> BuildRecord(const DudezaTrackingEventBase& event);

    int32_t m_eventNumber = 0;
    std::optional<std::string> m_sessionId;
    nlohmann::json m_pendingEvents = nlohmann::json::array();
    std::optional<nlohmann::json> m_pidMap;
    std::optional<nlohmann::json> m_mainAuthenticator;
    uint64_t m_idObserver = 0;
    uint64_t m_pidObserver = 0;
    uint64_t m_authenticatorObserver = 0;
};

} // namespace Dudeza
