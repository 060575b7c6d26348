// The id manager: restores both ids at start (the anonymous one, once, from the predecessor's
// files when none is stored), takes each new anonymous id from the environment when its start-up
// ends, logs users in and out by authenticator, stores both ids and announces every change of a
// valid id.
#pragma once

#include "sdk/velquin/DudezaVelquinIdManager.h"

#include <mutex>

namespace Dudeza
{

inline constexpr const char* DUDEZA_VELQUIN_ID_MANAGER_ERROR_DOMAIN = "DudezaVelquinIdManager";
inline constexpr const char* DUDEZA_VELQUIN_ID_MANAGER_ANONYMOUS_STORE =
    "com.daraduvov.dudeza.velquinidmanager.anonymousId";
inline constexpr const char* DUDEZA_VELQUIN_ID_MANAGER_NOTIFICATION_ANONYMOUS_VELQUIN_ID_CHANGED =
    "dudeza.velquinidmanager.notification.anonymous_velquin_id_changed";
inline constexpr const char* DUDEZA_VELQUIN_ID_MANAGER_NOTIFICATION_VELQUIN_ID_CHANGED =
    "dudeza.velquinidmanager.notification.velquin_id_changed";

enum DudezaVelquinIdManagerErrorCode : int
{
    DudezaVelquinIdManagerErrorWrongAuthenticator = 5000,
    DudezaVelquinIdManagerErrorLoginState = 5001,
    DudezaVelquinIdManagerErrorNotNumeric = 5002,
    DudezaVelquinIdManagerErrorNoAuthenticator = 5003,
};

class DudezaVelquinIdManagerImpl final : public DudezaVelquinIdManager,
                                         public DudezaLogSource,
                                         public std::enable_shared_from_this<DudezaVelquinIdManagerImpl>
{
public:
    ~DudezaVelquinIdManagerImpl() override;

    std::string getLogSourceTitle() const override { return "VelquinId"; }
    void restore() override { wakeup(); }
    void resume() override { wakeup(); }
    void suspend() override { sleep(); }
    void cleanup() override { sleep(); }

    std::optional<std::string> getVelquinId() override;
    std::optional<std::string> getAnonymousVelquinId() override;
    DudezaErrorPtr loginWithVelquinId(const std::optional<std::string>& velquinId,
                                      const std::optional<std::string>& authenticator) override;
    DudezaErrorPtr logoutFromAuthenticator(const std::optional<std::string>& authenticator) override;

    std::optional<std::string> currentVelquinId() const;
    std::optional<std::string> anonymousVelquinId() const;
    std::optional<std::string> authenticatorIdentifier() const;

private:
    void wakeup();
    void sleep();
    void onVelquinEnvironmentStartupRequestsFinished();
    void restoreFromPersistent();
    void saveDataToPersistent();
    void setAnonymousVelquinId(const std::optional<std::string>& id);
    void setCurrentVelquinId(const std::optional<std::string>& id);
    std::optional<std::string> EnvironmentVelquinId();

    mutable std::recursive_mutex mLock;
    std::optional<std::string> m_currentVelquinId;
    std::optional<std::string> m_anonymousVelquinId;
    std::optional<std::string> m_authenticatorIdentifier;
    uint64_t mObserver = 0;
};

} // namespace Dudeza
