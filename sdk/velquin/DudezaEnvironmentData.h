// One snapshot of what a start-up sequence learnt from the back-end: the whole direction reply,
// the server URLs by key, the server switches, the device id, the anonymous user id and token,
// and when the direction reply arrived. It answers the environment's questions itself and
// archives to (and from) a JSON value for the persistence store. Its fields are guarded, since
// the running start-up may clear the device id of the snapshot that readers use.
#pragma once

#include "sdk/velquin/DudezaVelquinEnvironment.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace Dudeza
{

inline constexpr int DUDEZA_ENVIRONMENT_DATA_VERSION = 2;

// Seconds since the epoch, by the wall clock or the one a test sets (empty restores the wall).
double VelquinNow();
void SetVelquinClock(std::function<double()> clock);

// Dynamic values read as the platform's number and text conversions read them.
std::optional<int64_t> VelquinIntegerValue(const nlohmann::json& value);
std::optional<std::string> VelquinTextValue(const nlohmann::json& value);
bool VelquinBoolValue(const nlohmann::json& value);

class DudezaEnvironmentDataContainer;
using DudezaEnvironmentDataPtr = std::shared_ptr<DudezaEnvironmentDataContainer>;

class DudezaEnvironmentDataContainer final : public DudezaVelquinEnvironment
{
public:
    // Starts with the default switches "sendMacAddress" and "sendUDID" on.
    DudezaEnvironmentDataContainer();

    // The archive's values; nothing when it is not an archive object. No default switches.
    static DudezaEnvironmentDataPtr initWithCoder(const nlohmann::json& archive);
    nlohmann::json encodeWithCoder() const;

    using ServerUrls = std::map<std::string, std::string>;

    std::optional<nlohmann::json> getDirectionResponseDictionary() const
    {
        return Read(m_getDirectionResponseDictionary);
    }
    void setGetDirectionResponseDictionary(std::optional<nlohmann::json> reply)
    {
        Write(m_getDirectionResponseDictionary, std::move(reply));
    }
    ServerUrls serverUrls() const { return Read(m_serverUrls); }
    void setServerUrls(ServerUrls urls) { Write(m_serverUrls, std::move(urls)); }
    nlohmann::json velquinFlags() const { return Read(m_velquinFlags); }
    void setVelquinFlags(nlohmann::json flags) { Write(m_velquinFlags, std::move(flags)); }
    std::optional<std::string> qvDeviceId() const { return Read(m_qvDeviceId); }
    void setQvDeviceId(std::optional<std::string> id) { Write(m_qvDeviceId, std::move(id)); }
    std::optional<std::string> velquinAnonymousId() const { return Read(m_velquinAnonymousId); }
    void setVelquinAnonymousId(std::optional<std::string> id) { Write(m_velquinAnonymousId, std::move(id)); }
    std::optional<std::string> anonymousUserToken() const { return Read(m_anonymousUserToken); }
    void setAnonymousUserToken(std::optional<std::string> token)
    {
        Write(m_anonymousUserToken, std::move(token));
    }
    // Seconds since the epoch.
    std::optional<double> mostRecentDirectorResponseTimestamp() const
    {
        return Read(m_lastDirectorResponseTimestamp);
    }
    void setMostRecentDirectorResponseTimestamp(std::optional<double> time)
    {
        Write(m_lastDirectorResponseTimestamp, time);
    }

    std::optional<std::string> getQvDeviceId() override { return qvDeviceId(); }
    std::optional<std::string> getVelquinId() override { return velquinAnonymousId(); }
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
    bool isDataAvailable() override { return true; }
    bool isUpdateInProgress() override { return false; }
    DudezaErrorPtr checkAndInitiateVelquinEnvironmentUpdate() override { return nullptr; }
    std::optional<std::string> getAnonymousUserToken() override { return anonymousUserToken(); }

    // The names of the values that differ from the other snapshot (which may be absent); a text
    // missing on both sides differs. Nothing when none differs.
    std::optional<std::set<std::string>> getKeysOfDifferences(DudezaEnvironmentDataContainer* other);

private:
    struct PlainTag
    {
    };
    explicit DudezaEnvironmentDataContainer(PlainTag) {}

    template <typename T> T Read(const T& field) const
    {
        std::lock_guard lock(mLock);
        return field;
    }
    template <typename T> void Write(T& field, T value)
    {
        std::lock_guard lock(mLock);
        field = std::move(value);
    }
    std::optional<nlohmann::json> ReplyValue(const char* key) const;
    std::optional<std::string> ReplyText(const char* key) const;
    std::optional<std::string> ReplyNonEmptyText(const char* key) const;

    mutable std::mutex mLock;
    std::optional<nlohmann::json> m_getDirectionResponseDictionary;
    ServerUrls m_serverUrls;
    nlohmann::json m_velquinFlags = nlohmann::json::object();
    std::optional<std::string> m_qvDeviceId;
    std::optional<std::string> m_velquinAnonymousId;
    std::optional<std::string> m_anonymousUserToken;
    std::optional<double> m_lastDirectorResponseTimestamp;
};

} // namespace Dudeza
