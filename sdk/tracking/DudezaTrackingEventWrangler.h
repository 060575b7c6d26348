// Produces the application-level standard events by itself: it follows the application's life
// cycle, decides how the application was started or resumed, keeps the start time of the usage
// session and logs start, resume, session-end and session-time events through the public
// tracking component. Start and resume events wait 0.25 s in a window so that a more telling
// event arriving meanwhile can take their place. Everything runs on the main thread (the window
// timer on the main run loop), so the wrangler has no lock of its own.
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/tracking/DudezaTrackingEvents.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Dudeza
{

inline constexpr double DUDEZA_TRACKING_PENDING_EVENT_WINDOW = 0.25;

class DudezaTrackingEventWrangler final : public DudezaComponent,
                                          public DudezaLogSource,
                                          public DudezaApplicationLifecycleObserver
{
public:
    ~DudezaTrackingEventWrangler() override;

    std::string getComponentId() const override { return DUDEZA_TRACKING_EVENT_WRANGLER_COMPONENT_ID; }
    std::string getLogSourceTitle() const override { return "TrackingEventWrangler"; }

    void setup() override;
    void restore() override;
    void suspend() override;
    void resume() override;
    void cleanup() override;
    void teardown() override;
    // A start event still in its window is dropped with the core: it would log into the next.
    void retire() override;

    void onApplicationLaunchWithOptions(const InfoMap& launchOptions) override;
    void onApplicationOpenedByUrl(const std::string& url, const std::string& sourceApplication,
                                  const std::string& annotation) override;
    void onPushNotificationReceivedWithUserInfo(const InfoMap& userInfo) override;
    void onApplicationTerminate() override;
    void onApplicationForeground() override;
    void onApplicationBackground() override;
    void onApplicationActive() override;
    void onApplicationInactive() override;

    void logPendingEventWithType(const std::string& type, const std::optional<nlohmann::json>& parameters);
    void logAndCheckEventWithType(const std::string& type,
                                  const std::optional<nlohmann::json>& parameters = {});
    bool isPrecedenceHigherForEvent(const std::string& newType, const std::string& pendingType);

    const std::optional<std::string>& pendingEventType() const { return m_pendingEventType; }

private:
    void pendingEventWaitingPeriodExpired();
    void clearTimer();

    std::optional<std::string> m_pendingEventType;
    std::optional<nlohmann::json> m_pendingEventParameters;
    uint64_t m_pendingEventWaitingPeriodTimer = 0;
    // Seconds on the main run loop's clock.
    std::optional<double> m_sessionStartTimestamp;
    bool mObserving = false;
};

} // namespace Dudeza
