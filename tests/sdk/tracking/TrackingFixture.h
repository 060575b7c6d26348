// The tracking module against the loopback HTTPS server: the director names the server as the
// tracking and server-to-server service too, the handshake runs at launch, and the main run
// loop's clock is stepped by the test. Posts to the two telemetry paths are recorded with their
// JSON bodies.
#pragma once

#include "sdk/tracking/DudezaTracking.h"
#include "sdk/tracking/DudezaTrackingEventWrangler.h"
#include "sdk/tracking/DudezaTrackingS2SImpl.h"
#include "sdk/tracking/DudezaTrackingVelquinImpl.h"
#include "sdk/velquin/DudezaVelquinEnvironment.h"
#include "tests/sdk/velquin/VelquinFixture.h"

namespace Dudeza::Test
{

class TrackingFixture : public VelquinFixture
{
protected:
    // The handshake, with the tracking servers and the post interval given (none: -1 in the
    // reply's absence).
    void ConfigureTracking(std::optional<int> telemetryFreq = std::nullopt)
    {
        ConfigureBackend();
        nlohmann::json direction = {{"resultCode", 0},
                                    {"sellId", 1234},
                                    {"hwId", "hw1"},
                                    {"clientSecret", kSecret},
                                    {"serverData",
                                     {{{"key", "velquin.director"}, {"value", mServer.Url("")}},
                                      {{"key", "velquin.user"}, {"value", mServer.Url("")}},
                                      {{"key", "velquin.tracking"}, {"value", mServer.Url("")}},
                                      {{"key", "velquin.s2s"}, {"value", mServer.Url("")}}}}};
        if (telemetryFreq)
            direction["telemetryFreq"] = *telemetryFreq;
        SetJson(kDirection, direction);
    }

    // Launches the core and waits for the handshake to end; the launch's start event is still
    // in its window.
    void LaunchAndSettle()
    {
        Launch();
        WaitUntil(
            []
            {
                auto environment = DudezaVelquinEnvironment::getComponent();
                return environment && environment->isDataAvailable() && !environment->isUpdateInProgress();
            });
    }

    // Moves the main run loop's clock on and runs what fell due.
    void Advance(double seconds)
    {
        mNow += seconds;
        Veze::RunLoop::Main().RunDue();
    }

    static std::shared_ptr<DudezaTrackingVelquinImpl> Velquin()
    {
        return std::dynamic_pointer_cast<DudezaTrackingVelquinImpl>(
            DudezaBase::getComponent(DUDEZA_TRACKING_VELQUIN_COMPONENT_ID));
    }

    static std::shared_ptr<DudezaTrackingS2SImpl> S2S()
    {
        return std::dynamic_pointer_cast<DudezaTrackingS2SImpl>(
            DudezaBase::getComponent(DUDEZA_TRACKING_S2S_COMPONENT_ID));
    }

    // The JSON bodies posted to a path, in order.
    std::vector<nlohmann::json> Bodies(const std::string& path)
    {
        std::vector<nlohmann::json> bodies;
        for (const auto& request : Requests(path))
            bodies.push_back(nlohmann::json::parse(request.mBody));
        return bodies;
    }

    // The records of the open batch.
    static nlohmann::json OpenRecords(const DudezaTrackingBase& tracking)
    {
        return tracking.currentSessionObject()->events().value_or(nlohmann::json::array());
    }

    static constexpr const char* kLogEvent = "/tracking/api/core/logEvent";
    static constexpr const char* kPostEvents = "/s2s/api/core/postEvents";
};

} // namespace Dudeza::Test
