/*
 * Runs a chain of back-end calls that fills one new environment snapshot.
 * startVelquinStartupSequence checks the network and sends the direction call, whose reply
 * supplies the sell id and server addresses read by the later calls. The switches reply then
 * decides what device data may be sent, and the device id obtained after it is needed to ask for
 * the anonymous id. A device id held by the previous snapshot is validated rather than fetched
 * anew. Whichever step ends the chain calls finish, which hands the result to the caller's
 * completion. The retry counts are not reset, so a new run needs a new object.
 */
#include "sdk/velquin/DudezaVelquinEnvironmentUpdater.h"

#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaInfo.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/network/DudezaNetwork.h"
#include "sdk/velquin/DudezaEnvironmentData.h"
#include "sdk/velquin/DudezaVelquinNetwork.h"

#include <nlohmann/json.hpp>

namespace Dudeza
{
namespace
{

using Json = nlohmann::json;

DudezaErrorPtr Error(int code, const char* reason)
{
    return DudezaError::errorWithErrorCode(code, std::string(reason));
}

// An empty string or a value of another kind counts as unset, so callers fall back to their live
// defaults instead of using a blank setting.
std::optional<std::string> CustomPreference(const char* key)
{
    const std::optional<Veze::PreferencesStore::Value> stored = Veze::GetPreferences().Get(key);
    if (stored && stored->mKind == Veze::PreferencesStore::Kind::String && !stored->mText.empty())
        return stored->mText;
    return std::nullopt;
}

// Makes a null error printable. Callers take c_str() of the returned temporary inside the log
// call, where it lives until that call has finished.
std::string Described(const DudezaErrorPtr& error)
{
    return error ? error->description() : std::string("(null)");
}

} // namespace

// The answers go into a container of their own, so a run that fails halfway leaves no half-filled
// data in the previous snapshot.
DudezaVelquinEnvironmentUpdater::DudezaVelquinEnvironmentUpdater(int32_t configuration)
    : m_environmentForVelquinStartUp(std::make_shared<DudezaEnvironmentDataContainer>()),
      m_configuration(configuration)
{
}

// Either returns the custom endpoint or picks a name to look up in the bundle's address table.
// Under the custom configuration an unset preference gives the table's "live" entry, an allowed
// custom address gives that address, and a refused one gives nothing.
std::optional<std::string> DudezaVelquinEnvironmentUpdater::getVelquinDirectorServerUrl(int32_t configuration)
{
    std::string name;
    switch (configuration)
    {
    case DudezaConfigurationInt:
    case DudezaConfigurationStage:
    case DudezaConfigurationLive:
        name = DudezaBase::configurationToName(configuration);
        break;
    case DudezaConfigurationCustom:
        // A refused custom address does not fall back to live: callVelquinGetDirection gets
        // nothing and stops, so a mistyped test endpoint does not send its traffic to the live
        // director.
        if (std::optional<std::string> custom = CustomPreference(DUDEZA_PREFERENCE_CUSTOM_VELQUIN_ENDPOINT))
            return DudezaVelquinRequest::IsAllowedBackendUrl(*custom) ? custom : std::nullopt;
        name = "live";
        break;
    // An unknown configuration is logged as fatal but still resolved as live.
    // getVelquinServerEnvironmentName makes the same choice, which keeps the address and the
    // environment name in step.
    default:
        Log().writeTitle(DUDEZA_LOG_FATAL, "VelquinEnvUpdater",
                         "Request for Velquin Director server URL with unknown DudezaConfiguration, %d.",
                         configuration);
        name = "live";
        break;
    }
    const std::optional<Json> urls = InfoDictionaryValue(DUDEZA_INFO_KEY_VELQUIN_DIRECTOR_URLS);
    if (!urls || !urls->is_object())
        return std::nullopt;
    // Table entries must pass the same address test as a custom one. A missing or non-string entry
    // gives nothing rather than the address of another configuration.
    const auto found = urls->find(name);
    if (found == urls->end() || !found->is_string() ||
        !DudezaVelquinRequest::IsAllowedBackendUrl(found->get<std::string>()))
        return std::nullopt;
    return found->get<std::string>();
}

// Supplies the serverEnvironment parameter of the direction call. The custom name has its own
// preference, separate from the custom endpoint: with just the endpoint set, the request goes to
// that endpoint but asks for "live".
std::string DudezaVelquinEnvironmentUpdater::getVelquinServerEnvironmentName(int32_t configuration)
{
    switch (configuration)
    {
    case DudezaConfigurationInt:
    case DudezaConfigurationStage:
    case DudezaConfigurationLive:
        return DudezaBase::configurationToName(configuration);
    case DudezaConfigurationCustom:
        return CustomPreference(DUDEZA_PREFERENCE_CUSTOM_VELQUIN_ENVIRONMENT).value_or("live");
    default:
        Log().writeTitle(DUDEZA_LOG_FATAL, "VelquinEnvUpdater",
                         "Request for Velquin server environment name with unknown DudezaConfiguration, %d.",
                         configuration);
        return "live";
    }
}

// Stores the completion before anything can fail, because finish needs it. Without a network the
// completion runs before this method returns, so the caller must have its own state ready before
// making the call.
void DudezaVelquinEnvironmentUpdater::startVelquinStartupSequence(
    std::shared_ptr<DudezaEnvironmentDataContainer> previous, Completion completion)
{
    m_previousValidEnvironmentData = std::move(previous);
    m_completionCallback = std::move(completion);
    std::shared_ptr<DudezaNetwork> network = DudezaNetwork::getComponent();
    if (!network || network->getNetworkStatus() != DUDEZA_NETWORK_OK)
    {
        finish(Error(DudezaVelquinEnvironmentErrorNoNetwork, "Network is not reachable"));
        return;
    }
    callVelquinGetDirection();
}

// Moves the completion to a local and clears the member before calling it. A second finish
// therefore does nothing, and whatever the completion captured is released on return. The explicit
// null is needed because a moved-from std::function has an unspecified value. A null error means
// success.
void DudezaVelquinEnvironmentUpdater::finish(DudezaErrorPtr error)
{
    Completion completion = std::move(m_completionCallback);
    m_completionCallback = nullptr;
    if (completion)
        completion(error);
}

void DudezaVelquinEnvironmentUpdater::callVelquinGetDirection()
{
    DudezaApplicationEnvironment* application = DudezaApplicationEnvironment::getComponent();
    const std::optional<std::string> bundleId =
        application ? application->getApplicationBundleId() : std::nullopt;
    // A null application also yields no bundle id and leaves here, which is why the pointer is
    // used without a further check below.
    if (!bundleId || bundleId->empty())
    {
        Log().writeSource(DUDEZA_LOG_ERROR, this, "getDirection: Bundle ID is invalid (likely nil)");
        finish(Error(DudezaVelquinErrorInvalidParameter, "Velquin \"get direction\" got invalid bundle ID."));
        return;
    }
    const std::string device = application->getDeviceString();
    if (device.empty())
    {
        Log().writeSource(DUDEZA_LOG_ERROR, this,
                          "getDirection: Apple Device String is invalid (likely nil)");
        finish(Error(DudezaVelquinErrorInvalidParameter,
                     "Velquin \"get direction\" got invalid Apple Device ID."));
        return;
    }
    const std::optional<std::string> director = getVelquinDirectorServerUrl(m_configuration);
    if (!director)
    {
        // No director is configured for this deployment: nothing is sent.
        finish(Error(DudezaVelquinErrorInvalidParameter, "Velquin director server URL is not configured."));
        return;
    }
    auto client = DudezaVelquinNetwork::getComponent();
    if (!client)
    {
        finish(Error(DudezaVelquinErrorInvalidParameter, "Velquin network is not available."));
        return;
    }
    // The handler owns a shared pointer to this object, so the updater lives until the reply has
    // been handled even if its creator lets go of it. The later calls capture it in the same way,
    // so the object must itself be held by a shared pointer.
    client->sendGetRequest(*director, "/director/api/iphone/getDirectionByBundle",
                           {{"bundleId", *bundleId},
                            {"deviceString", device},
                            {"serverEnvironment", getVelquinServerEnvironmentName(m_configuration)},
                            {"sdkVer", DUDEZA_RELEASE_VERSION},
                            {"apiVer", DUDEZA_VELQUIN_API_VERSION}},
                           [self = shared_from_this()](const Connection& done)
                           { self->onGetDirection(done); });
}

// Turns a failed direction call into the error the caller acts on, or fills the snapshot and moves
// on to the switches call. The snapshot must be filled first, since that call reads the sell id
// and the director address from it.
void DudezaVelquinEnvironmentUpdater::onGetDirection(const Connection& done)
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "GETDIRECTION FINISHED");
    const DudezaVelquinResponse& response = done->response();
    const std::optional<Json>& reply = response.jsonData();
    int64_t resultCode = 0;
    if (reply)
        if (const auto found = reply->find("resultCode"); found != reply->end())
            resultCode = VelquinIntegerValue(*found).value_or(0);
    const DudezaErrorPtr error = response.error();
    // Result code -70002 ends the sequence even when the response carries no error; a missing or
    // unreadable code counts as 0. A timeout is tested first and becomes 2002, then -70002 becomes
    // 2001, so the caller can tell both from other errors, which are passed on unchanged.
    if (error || resultCode == -70002)
    {
        if (error && error->code() == DudezaNetworkErrorTimeout)
            finish(Error(DudezaVelquinEnvironmentErrorDirectionTimedOut,
                         "Velquin /getDirectionByBundleId request timed out."));
        else if (resultCode == -70002)
            finish(Error(DudezaVelquinEnvironmentErrorServerUnavailable,
                         "Velquin ServerUnavailable signal received."));
        else
            finish(error);
        return;
    }
    DudezaEnvironmentDataContainer& data = *m_environmentForVelquinStartUp;
    // The age of a snapshot counts from this reply, not from the end of the sequence. With the 300
    // s limit, a reply taken at 1000 is stale after 1300 however long the later calls took.
    data.setMostRecentDirectorResponseTimestamp(VelquinNow());
    data.setGetDirectionResponseDictionary(reply);
    // Builds the server list from scratch, so a reply without serverData leaves it empty. The last
    // entry for a key decides: "a" with u1 and then "a" with u2 gives u2, while a final "a"
    // without a string value removes the key again.
    DudezaEnvironmentDataContainer::ServerUrls urls;
    if (const auto list = reply->find("serverData"); list != reply->end() && list->is_array())
        for (const Json& element : *list)
        {
            if (!element.is_object() || !element.contains("key") || !element["key"].is_string())
                continue;
            const std::string key = element["key"].get<std::string>();
            const auto value = element.find("value");
            if (value != element.end() && value->is_string())
                urls[key] = value->get<std::string>();
            else
                urls.erase(key);
        }
    data.setServerUrls(std::move(urls));
    callVelquinGetSwitches();
}

// Needs the sell id from the direction reply and ends the sequence without one. The request goes
// to the director address held in the snapshot, not to the configured one used for the direction
// call.
void DudezaVelquinEnvironmentUpdater::callVelquinGetSwitches()
{
    const std::optional<std::string> sellId = m_environmentForVelquinStartUp->getSellId();
    if (!sellId || sellId->empty())
    {
        Log().writeSource(DUDEZA_LOG_ERROR, this, "sellId invalid in getSwitches. Aborting.");
        finish(Error(DudezaVelquinErrorInvalidParameter, "Velquin \"get switches\" got invalid sellId."));
        return;
    }
    auto client = DudezaVelquinNetwork::getComponent();
    client->sendGetRequest(
        m_environmentForVelquinStartUp->getServerUrlWithKey(DUDEZA_SERVER_URL_KEY_VELQUIN_DIRECTOR)
            .value_or(""),
        "/director/api/core/getSwitchesBasedOnSellId", {{"sellId", *sellId}},
        [self = shared_from_this()](const Connection& done)
        {
            const DudezaVelquinResponse& response = done->response();
            const std::optional<Json>& reply = response.jsonData();
            // A failed switches call does not end the sequence: the flags stay as they were and
            // the device id step follows.
            if (!response.error() && reply)
            {
                // Merges the switches into a copy of the flags and stores the copy whole. A given
                // switchOn value is kept as it came, while a missing or null one deletes the flag:
                // {"x": true} merged with x: null leaves no "x".
                Json flags = self->m_environmentForVelquinStartUp->velquinFlags();
                if (const auto list = reply->find("switchPair"); list != reply->end() && list->is_array())
                    for (const Json& element : *list)
                    {
                        if (!element.is_object() || !element.contains("switchName") ||
                            !element["switchName"].is_string())
                            continue;
                        const std::string name = element["switchName"].get<std::string>();
                        if (element.contains("switchOn") && !element["switchOn"].is_null())
                            flags[name] = element["switchOn"];
                        else
                            flags.erase(name);
                    }
                self->m_environmentForVelquinStartUp->setVelquinFlags(std::move(flags));
            }
            const std::optional<std::string> previous =
                self->m_previousValidEnvironmentData ? self->m_previousValidEnvironmentData->qvDeviceId()
                                                     : std::nullopt;
            // An id from the previous snapshot is offered for validation so that the installation
            // can keep it; a first run, or one after the id was dropped, asks for a new one.
            if (previous && !previous->empty())
                self->callVelquinValidateQvDeviceId();
            else
                self->callVelquinGetQvDeviceId();
        });
}

// Reads the flags and the hardware id from the new snapshot, so it must run after the switches
// have been merged. An absent hardware or vendor id leaves its parameter out.
std::map<std::string, std::string> DudezaVelquinEnvironmentUpdater::DeviceParameters()
{
    std::map<std::string, std::string> parameters = {{"apiVer", DUDEZA_VELQUIN_API_VERSION}};
    if (std::optional<std::string> hardware = m_environmentForVelquinStartUp->getQvHardwareId())
        parameters["hwId"] = *hardware;
    DudezaApplicationEnvironment* application = DudezaApplicationEnvironment::getComponent();
    // The MAC address is sent solely when the server flag allows it, and then as a SHA-256 hash
    // rather than in the clear.
    if (application && m_environmentForVelquinStartUp->getVelquinServerFlags(
                           DUDEZA_VELQUIN_SERVER_FLAGS_CAN_SEND_MAC_ADDRESS))
        parameters["macHash"] = DudezaUtility::SHA256HashString(application->getMACAddress());
    if (application)
        if (std::optional<std::string> vendor = application->getIdentifierForVendor())
            parameters["vendorID"] = *vendor;
    return parameters;
}

// Asks for a new device id and, on an error, sends the request once more. The first failure raises
// the count from 0 to 1 and calls this method again; the second finds 1 and finishes with error
// 2003.
void DudezaVelquinEnvironmentUpdater::callVelquinGetQvDeviceId()
{
    DudezaVelquinNetwork::getComponent()->sendGetRequest(
        m_environmentForVelquinStartUp->getServerUrlWithKey(DUDEZA_SERVER_URL_KEY_VELQUIN_USER).value_or(""),
        "/user/api/iphone/getDeviceID", DeviceParameters(),
        [self = shared_from_this()](const Connection& done)
        {
            const DudezaVelquinResponse& response = done->response();
            if (DudezaErrorPtr error = response.error())
            {
                if (self->m_getQvDeviceIDRetryCount == 0)
                {
                    self->m_getQvDeviceIDRetryCount = 1;
                    Log().writeSource(DUDEZA_LOG_DEBUG, self.get(),
                                      "GetQvDeviceID, call failed. Making retry attempt number %d.", 1);
                    self->callVelquinGetQvDeviceId();
                    return;
                }
                Log().writeSource(DUDEZA_LOG_DEBUG, self.get(), "GetQvDeviceID Error (%s)",
                                  Described(error).c_str());
                self->finish(Error(DudezaVelquinEnvironmentErrorGetDeviceId, "GetQvDeviceId call failed"));
                return;
            }
            Log().writeSource(DUDEZA_LOG_DEBUG, self.get(), "GetQvDeviceID Success");
            // A reply without a deviceId is not treated as a failure here. The id is stored as
            // absent, and callVelquinGetAnonUid then ends the sequence because it has no id to
            // send.
            const auto id = response.jsonData()->find("deviceId");
            self->m_environmentForVelquinStartUp->setQvDeviceId(
                id != response.jsonData()->end() ? VelquinTextValue(*id) : std::nullopt);
            self->callVelquinGetAnonUid();
        });
}

// Expects a previous snapshot with a non-empty device id, which the switches handler checks before
// coming here. The outcome is the id in the reply, a request for a new id, one retry, or the end
// of the sequence.
void DudezaVelquinEnvironmentUpdater::callVelquinValidateQvDeviceId()
{
    std::map<std::string, std::string> parameters = DeviceParameters();
    parameters["qvdeviceid"] = m_previousValidEnvironmentData->qvDeviceId().value_or("");
    DudezaVelquinNetwork::getComponent()->sendGetRequest(
        m_environmentForVelquinStartUp->getServerUrlWithKey(DUDEZA_SERVER_URL_KEY_VELQUIN_USER).value_or(""),
        "/user/api/iphone/validateDeviceID", parameters,
        [self = shared_from_this()](const Connection& done)
        {
            const DudezaVelquinResponse& response = done->response();
            DudezaErrorPtr error = response.error();
            if (!error)
            {
                Log().writeSource(DUDEZA_LOG_DEBUG, self.get(), "ValidateQvDeviceID Success");
                const auto id = response.jsonData()->find("deviceId");
                // The snapshot takes the id from the reply, not the one that was sent, so the
                // back-end may answer with a different id.
                self->m_environmentForVelquinStartUp->setQvDeviceId(
                    id != response.jsonData()->end() ? VelquinTextValue(*id) : std::nullopt);
                self->callVelquinGetAnonUid();
                return;
            }
            Log().writeSource(DUDEZA_LOG_DEBUG, self.get(), "ValidateQvDeviceID Error (%s)",
                              Described(error).c_str());
            // Code -20094 also clears the id in the previous snapshot, which is shared with the
            // caller, so a later run given that snapshot does not offer the id again. Code -20093
            // requests a new id but leaves the old one in place.
            if (error->code() == -20094)
            {
                self->m_previousValidEnvironmentData->setQvDeviceId(std::nullopt);
                Log().writeSource(
                    DUDEZA_LOG_DEBUG, self.get(),
                    "ValidateQvDeviceID, Server signal received to delete cached Qv Device ID. Making "
                    "request to get a new Qv Device ID.");
                self->callVelquinGetQvDeviceId();
            }
            else if (error->code() == -20093)
            {
                Log().writeSource(
                    DUDEZA_LOG_DEBUG, self.get(),
                    "ValidateQvDeviceID, QvDeviceID validation failed. Making request to get a new Qv "
                    "Device ID.");
                self->callVelquinGetQvDeviceId();
            }
            else if (self->m_validateQvDeviceIDRetryCount == 0)
            {
                // This count is separate from the one for fetching an id. In the longest case
                // validation fails, its retry returns -20093, and fetching fails twice: four
                // requests before finish.
                self->m_validateQvDeviceIDRetryCount = 1;
                Log().writeSource(DUDEZA_LOG_DEBUG, self.get(),
                                  "ValidateQvDeviceID, call failed. Making retry attempt number %d.", 1);
                self->callVelquinValidateQvDeviceId();
            }
            else
                self->finish(
                    Error(DudezaVelquinEnvironmentErrorValidateDeviceId, "ValidateQvDeviceId call failed"));
        });
}

// Last step of the sequence, and one without a retry: an error finishes at once with 2005. The
// device id comes from the new snapshot, so either device id call must have stored one before.
void DudezaVelquinEnvironmentUpdater::callVelquinGetAnonUid()
{
    const std::optional<std::string> device = m_environmentForVelquinStartUp->qvDeviceId();
    if (!device || device->empty())
    {
        Log().writeSource(DUDEZA_LOG_ERROR, this, "GetAnonUid failed, QvDeviceID is invalid");
        finish(Error(DudezaVelquinErrorInvalidParameter,
                     "Velquin \"get anonymous id\" got invalid QvDeviceID."));
        return;
    }
    std::map<std::string, std::string> parameters = {
        {"apiVer", DUDEZA_VELQUIN_API_VERSION}, {"updatePriority", "false"}, {"qvdeviceid", *device}};
    if (std::optional<std::string> hardware = m_environmentForVelquinStartUp->getQvHardwareId())
        parameters["hwId"] = *hardware;
    DudezaVelquinNetwork::getComponent()->sendGetRequest(
        m_environmentForVelquinStartUp->getServerUrlWithKey(DUDEZA_SERVER_URL_KEY_VELQUIN_USER).value_or(""),
        "/user/api/iphone/getAnonUid", parameters,
        [self = shared_from_this()](const Connection& done)
        {
            const DudezaVelquinResponse& response = done->response();
            if (DudezaErrorPtr error = response.error())
            {
                Log().writeSource(DUDEZA_LOG_DEBUG, self.get(), "GETANON Error, (%s)",
                                  Described(error).c_str());
                self->finish(Error(DudezaVelquinEnvironmentErrorAnonymousId,
                                   "Velquin \"get anonymous id\" call failed."));
                return;
            }
            Log().writeSource(DUDEZA_LOG_DEBUG, self.get(), "GETANON Success");
            // A reply without a uid still finishes without an error and leaves the anonymous id
            // absent, so users of the snapshot must allow for that.
            const auto uid = response.jsonData()->find("uid");
            self->m_environmentForVelquinStartUp->setVelquinAnonymousId(
                uid != response.jsonData()->end() ? VelquinTextValue(*uid) : std::nullopt);
            self->finish(nullptr);
        });
}

} // namespace Dudeza
