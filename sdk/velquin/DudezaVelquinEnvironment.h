// What the SDK asks of the back-end environment: the directory's answers (server URLs, switches,
// sell, product and hardware ids, client credentials), the back-end device id and the anonymous
// user id. The environment component answers from its current snapshot, and a snapshot answers
// the same questions itself, so either can stand where an environment is asked.
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/core/DudezaError.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Dudeza
{

inline constexpr const char* DUDEZA_VELQUIN_ENVIRONMENT_COMPONENT_ID =
    "com.daraduvov.dudeza.environment.velquin";
inline constexpr int DUDEZA_VELQUIN_ENVIRONMENT_INVALID_INT_VALUE = -1;

inline constexpr const char* DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_STARTED =
    "dudeza.environment.notification.startup_requests_started";
inline constexpr const char* DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_DATA_CHANGED =
    "dudeza.environment.notification.startup_environment_data_changed";
inline constexpr const char* DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_APP_VERSION_CHECK_FINISHED =
    "dudeza.environment.notification.app_version_check_finished";
inline constexpr const char* DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED =
    "dudeza.environment.notification.startup_requests_finished";
inline constexpr const char* DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_RESTORED_FROM_PERSISTENT =
    "dudeza.environment.notification.restored_from_persistent";

// Keys and values of the user information of the SDK's notifications.
inline constexpr const char* DUDEZA_DICTIONARY_KEY_RESULT_BOOLEAN = "result";
inline constexpr const char* DUDEZA_DICTIONARY_KEY_ERROR_OBJECT = "error";
inline constexpr const char* DUDEZA_DICTIONARY_VALUE_RESULT_SUCCESS = "1";
inline constexpr const char* DUDEZA_DICTIONARY_VALUE_RESULT_FAILURE = "0";

inline constexpr const char* DUDEZA_SERVER_URL_KEY_AKAMAI = "akamai.url";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_DYNAMIC_MORE_GAMES = "dmg.url";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_FESKER = "fesker.url";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_TESMER_AVATAR = "avatars.url";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_TESMER_CASUAL_APP = "tesmercasualapp.url";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_TESMER_CASUAL_SERVER = "tesmercasualserver.url";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_TESMER_FRIENDS = "friends.url";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_VELQUIN_CENTRAL_IP_GEOLOCATION = "velquin.cipgl";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_VELQUIN_DIRECTOR = "velquin.director";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_VELQUIN_MESSAGE_TO_USER = "velquin.m2u";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_VELQUIN_PUSH_NOTIFICATION = "velquin.pns";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_VELQUIN_PRODUCT = "velquin.product";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_VELQUIN_S2S = "velquin.s2s";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_VELQUIN_TRACKING = "velquin.tracking";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_VELQUIN_USER = "velquin.user";
inline constexpr const char* DUDEZA_SERVER_URL_KEY_QVDP_FRIENDS_HOST = "qvdp.friends.host";

inline constexpr const char* DUDEZA_VELQUIN_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS = "sendMacAddress";
inline constexpr const char* DUDEZA_VELQUIN_SERVER_FLAGS_CAN_SEND_UDID = "sendUDID";

class DudezaVelquinEnvironment : public DudezaComponent
{
public:
    // The registered environment component; null without an active core.
    static std::shared_ptr<DudezaVelquinEnvironment> getComponent();

    std::string getComponentId() const override { return DUDEZA_VELQUIN_ENVIRONMENT_COMPONENT_ID; }

    virtual std::optional<std::string> getQvDeviceId() = 0;
    virtual std::optional<std::string> getVelquinId() = 0;
    virtual std::optional<std::string> getSellId() = 0;
    virtual std::optional<std::string> getProductId() = 0;
    virtual std::optional<std::string> getQvHardwareId() = 0;
    virtual std::optional<std::string> getKastrelClientId() = 0;
    virtual std::optional<std::string> getKastrelClientSecret() = 0;
    virtual std::optional<std::string> getBraxMdmAppKey() = 0;
    virtual std::optional<std::string> getServerUrlWithKey(const std::string& key) = 0;
    virtual bool getVelquinServerFlags(const std::string& name) = 0;
    // 0, 1 or 2.
    virtual int getLatestAppVersionCheckResult() = 0;
    // Seconds; -1 when the directory gave none.
    virtual int getTrackingPostInterval() = 0;
    virtual bool isDataAvailable() = 0;
    virtual bool isUpdateInProgress() = 0;
    // Starts an update when none is running, nothing is cached and no rate limit holds; else
    // the reason why not.
    virtual DudezaErrorPtr checkAndInitiateVelquinEnvironmentUpdate() = 0;
    virtual std::optional<std::string> getAnonymousUserToken() = 0;
};

} // namespace Dudeza
