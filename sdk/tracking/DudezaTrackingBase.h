// The machinery the SDK's two telemetry implementations share. While tracking is enabled it
// accepts events, lets the implementation convert each into records, gathers the records in an
// open batch, closes batches into a queue and posts the oldest queued batch to the back-end with
// at most one post in flight, retrying a failed post after a delay that doubles from 1 s up to
// 300 s. The open batch, the queue, the custom session values and the enable flag are kept in
// the SDK persistence across launches.
//
// Logging never blocks the caller: it converts and appends in memory; posts run later from a
// one-shot timer on the main run loop. The queue, the in-flight flag and the timer are guarded
// by the object's (recursive) lock, since the post completion arrives on the network thread.
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/tracking/DudezaTrackingBaseSessionObject.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Dudeza
{

class DudezaPersistence;
class DudezaVelquinRequest;

// One event as logged, before conversion.
struct DudezaTrackingEventBase
{
    std::string type;
    // A map; absent when the event has none.
    std::optional<nlohmann::json> parameters;
    // Seconds since the epoch, by the SDK's wall clock.
    double timestamp = 0.0;
};

inline constexpr double DUDEZA_TRACKING_MAX_RETRY_DELAY = 300.0;
inline constexpr double DUDEZA_TRACKING_NETWORK_RECHECK = 5.0;
// Closed batches kept for posting at most; beyond it the oldest is dropped, so that a game that
// never reaches a server keeps a bounded queue in memory and on disk.
inline constexpr size_t DUDEZA_TRACKING_MAX_QUEUED_BATCHES = 64;

class DudezaTrackingBase : public DudezaComponent,
                           public DudezaLogSource,
                           public std::enable_shared_from_this<DudezaTrackingBase>
{
public:
    // `className` gives the persistence suffix: without its leading "DudezaTracking".
    explicit DudezaTrackingBase(const std::string& className);
    ~DudezaTrackingBase() override;

    std::string getLogSourceTitle() const override { return "Tracking"; }

    // Builds the event with the current time and logs it, when enabled; else nothing.
    void logEvent(const std::string& type, const std::optional<nlohmann::json>& parameters);
    void logEvent(const DudezaTrackingEventBase& event);
    void setEnable(bool enable);
    bool enable() const { return m_enable.load(); }
    void addCustomSessionValue(const std::optional<nlohmann::json>& value,
                               const std::optional<std::string>& key);
    void clearCustomSessionData();

    void setup() override;
    void restore() override;
    void suspend() override;
    void resume() override;
    void cleanup() override;
    void teardown() override;

    // The state, for inspection.
    DudezaTrackingSessionPtr currentSessionObject() const;
    std::vector<DudezaTrackingSessionPtr> sessionsToPost() const;
    nlohmann::json customSessionData() const;
    double postInterval() const;
    double postRetryDelay() const;
    bool isRequestInProgress() const;
    bool hasPostTimer() const;
    // The interval the post timer was last armed with.
    double lastPostTimerInterval() const;
    const std::string& name() const { return m_name; }

protected:
    // The records to append to the open batch; an empty list when the event is ignored.
    virtual nlohmann::json convertEvent(const DudezaTrackingEventBase& event) = 0;
    // Closes the open batch with `queueCurrentEventsForPost` when it should go.
    virtual void prepareForPost() = 0;
    // The request for a batch; null when it cannot be built now.
    virtual std::shared_ptr<DudezaVelquinRequest>
    createPostRequest(const DudezaTrackingSessionPtr& batch) = 0;

    void queueCurrentEventsForPost();
    void resetPostTimer(double seconds);
    void addObserverForVelquinEnvironmentUpdateFinished();
    bool hasDataToPost() const;
    bool isAbleToPostEvent();
    void postPendingEvents(bool runInBackground);
    void saveToPersistence();

    std::recursive_mutex& lock() const { return mLock; }

private:
    void postIntervalTimerExpired();
    void onPostCompleted(const DudezaTrackingSessionPtr& batch, bool failed);
    void onVelquinEnvironmentUpdateFinished(const std::string& result);
    void removeEnvironmentObservers();
    void stopPostTimer();
    void configureTrackingOnFirstInstall();
    void restoreFromCache(DudezaPersistence& cache);
    void takePostIntervalFromEnvironment();

    mutable std::recursive_mutex mLock;
    std::string m_name;
    std::atomic<bool> m_enable{false};
    nlohmann::json m_customSessionData = nlohmann::json::object();
    DudezaTrackingSessionPtr m_currentSessionObject;
    // Absent counts as empty.
    std::optional<std::vector<DudezaTrackingSessionPtr>> m_sessionsToPost;
    uint64_t m_postTimer = 0;
    double m_lastPostTimerInterval = 0.0;
    double m_postInterval = 1.0;
    double m_postRetryDelay = 1.0;
    bool m_isPostPending = false;
    bool m_isRequestInProgress = false;
    std::vector<uint64_t> m_environmentObservers;
};

} // namespace Dudeza
