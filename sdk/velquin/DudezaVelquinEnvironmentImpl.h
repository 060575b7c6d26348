// The environment component: holds the current snapshot (restored from its encrypted store at
// start), refreshes it by a start-up sequence when it is missing or older than 300 s at start and
// on return to the foreground, starts one on demand when asked for a value with nothing cached,
// waits for the network when there is none, holds back on-demand attempts for 60 s after the
// directory timed out or was unavailable, and announces every update by notifications. The
// current snapshot is replaced whole under the component's lock.
#pragma once

#include "sdk/velquin/DudezaVelquinEnvironment.h"

#include <memory>
#include <mutex>
#include <optional>

namespace Dudeza
{

class DudezaEnvironmentDataContainer;
class DudezaVelquinEnvironmentUpdater;

inline constexpr const char* DUDEZA_VELQUIN_ENVIRONMENT_TOKEN_STORE =
    "com.daraduvov.dudeza.velquinenvironment.anonymousUserToken";
inline constexpr double DUDEZA_VELQUIN_ENVIRONMENT_MAX_AGE = 300.0;
inline constexpr double DUDEZA_VELQUIN_ENVIRONMENT_RATE_LIMIT = 60.0;

class DudezaVelquinEnvironmentImpl final : public DudezaVelquinEnvironment,
                                           public DudezaLogSource,
                                           public std::enable_shared_from_this<DudezaVelquinEnvironmentImpl>
{
public:
    ~DudezaVelquinEnvironmentImpl() override;

    std::string getLogSourceTitle() const override { return "VelquinEnv"; }
    void restore() override;
    void suspend() override;
    void resume() override;
    void cleanup() override;

    std::optional<std::string> getQvDeviceId() override;
    std::optional<std::string> getVelquinId() override;
    std::optional<std::string> getSellId() override;
    std::optional<std::string> getProductId() override;
    std::optional<std::string> getQvHardwareId() override;
    std::optional<std::string> getKastrelClientId() override;
    std::optional<std::string> getKastrelClientSecret() override;
    std::optional<std::string> getBraxMdmAppKey() override;
    std::optional<std::string> getServerUrlWithKey(const std::string& key) override;
    bool getVelquinServerFlags(const std::string& name) override;
    int getLatestAppVersionCheckResult() override;
    int getTrackingPostInterval() override;
    bool isDataAvailable() override;
    bool isUpdateInProgress() override;
    DudezaErrorPtr checkAndInitiateVelquinEnvironmentUpdate() override;
    std::optional<std::string> getAnonymousUserToken() override;

    std::shared_ptr<DudezaEnvironmentDataContainer> currentSnapshot() const;

private:
    void startVelquinEnvironmentUpdate();
    void onUpdateFinished(const std::shared_ptr<DudezaVelquinEnvironmentUpdater>& updater,
                          const DudezaErrorPtr& error);
    bool isInVelquinEnvironmentUpdateRateLimitingPeriod();
    void restoreEnvironmentDataFromPersistent();
    void saveEnvironmentDataToPersistent();
    void onNetworkStatusChange();
    void StopWaitingForNetwork();
    // Starts an update when there is no snapshot or its director reply is older than 300 s.
    void UpdateWhenStale();
    // The current snapshot after the on-demand check.
    std::shared_ptr<DudezaEnvironmentDataContainer> Checked();

    mutable std::recursive_mutex mLock;
    std::shared_ptr<DudezaEnvironmentDataContainer> m_environmentDataContainer;
    std::shared_ptr<DudezaEnvironmentDataContainer> m_previousValidEnvironmentDataContainer;
    std::shared_ptr<DudezaVelquinEnvironmentUpdater> m_velquinStartupObject;
    std::optional<double> m_velquinEnvironmentUpdateRateLimitTriggerTimestamp;
    uint64_t mNetworkObserver = 0;
};

} // namespace Dudeza
