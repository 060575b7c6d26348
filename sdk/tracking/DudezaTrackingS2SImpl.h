// The server-to-server telemetry implementation: it reports application launches and resumes,
// registrations and purchases, with a description of the device and application, to the
// back-end's server-to-server service ("/s2s/api/core/postEvents") for advertising attribution.
// Each record carries a new transaction id; the game's own custom events give it nothing.
#pragma once

#include "sdk/tracking/DudezaTrackingBase.h"
#include "sdk/tracking/DudezaTrackingEvents.h"

namespace Dudeza
{

inline constexpr const char* DUDEZA_S2S_API = "/s2s/api/core/postEvents";

class DudezaTrackingS2SImpl final : public DudezaTrackingBase
{
public:
    DudezaTrackingS2SImpl() : DudezaTrackingBase("DudezaTrackingS2SImpl") {}

    std::string getComponentId() const override { return DUDEZA_TRACKING_S2S_COMPONENT_ID; }
    std::string getLogSourceTitle() const override { return "TrackingS2S"; }

    static bool isS2SEvent(const nlohmann::json& value);
    nlohmann::json createEventRequestPostDictionary();

protected:
    nlohmann::json convertEvent(const DudezaTrackingEventBase& event) override;
    void prepareForPost() override;
    std::shared_ptr<DudezaVelquinRequest> createPostRequest(const DudezaTrackingSessionPtr& batch) override;
};

} // namespace Dudeza
