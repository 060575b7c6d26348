// One start-up sequence against the back-end: the direction call (servers, sell id, settings),
// the switches call, getting or validating the device id and the anonymous-id call, each sent
// from the reply handler of the one before. The answers fill a fresh snapshot; the completion
// runs once, with an error or nothing.
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/core/DudezaError.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Dudeza
{

class DudezaEnvironmentDataContainer;
class DudezaVelquinNetworkConnectionHandle;

// The bundle's information-list setting naming the director endpoint per configuration:
// {"int": URL, "stage": URL, "live": URL}. Without one no start-up call is made.
inline constexpr const char* DUDEZA_INFO_KEY_VELQUIN_DIRECTOR_URLS = "DudezaVelquinDirectorURLs";
inline constexpr const char* DUDEZA_PREFERENCE_CUSTOM_VELQUIN_ENDPOINT =
    "DudezaCustomizedVelquinServerEndpointUrl";
inline constexpr const char* DUDEZA_PREFERENCE_CUSTOM_VELQUIN_ENVIRONMENT =
    "DudezaCustomizedVelquinServerEnvironmentName";
inline constexpr const char* DUDEZA_VELQUIN_API_VERSION = "1.0.0";

enum DudezaVelquinEnvironmentErrorCode : int
{
    DudezaVelquinEnvironmentErrorNoNetwork = 1003,
    DudezaVelquinEnvironmentErrorServerUnavailable = 2001,
    DudezaVelquinEnvironmentErrorDirectionTimedOut = 2002,
    DudezaVelquinEnvironmentErrorGetDeviceId = 2003,
    DudezaVelquinEnvironmentErrorValidateDeviceId = 2004,
    DudezaVelquinEnvironmentErrorAnonymousId = 2005,
    DudezaVelquinEnvironmentErrorNotStarted = 2006,
};

class DudezaVelquinEnvironmentUpdater final
    : public DudezaLogSource,
      public std::enable_shared_from_this<DudezaVelquinEnvironmentUpdater>
{
public:
    using Completion = std::function<void(const DudezaErrorPtr&)>;

    explicit DudezaVelquinEnvironmentUpdater(int32_t configuration);

    std::string getLogSourceTitle() const override { return "VelquinEnvUpdater"; }

    void startVelquinStartupSequence(std::shared_ptr<DudezaEnvironmentDataContainer> previous,
                                     Completion completion);
    const std::shared_ptr<DudezaEnvironmentDataContainer>& environmentDataContainer() const
    {
        return m_environmentForVelquinStartUp;
    }

    // The director's base URL for the configuration; nothing when none is configured or it is
    // neither https nor http to this machine.
    static std::optional<std::string> getVelquinDirectorServerUrl(int32_t configuration);
    static std::string getVelquinServerEnvironmentName(int32_t configuration);

private:
    using Connection = std::shared_ptr<DudezaVelquinNetworkConnectionHandle>;

    void callVelquinGetDirection();
    void onGetDirection(const Connection& done);
    void callVelquinGetSwitches();
    void callVelquinGetQvDeviceId();
    void callVelquinValidateQvDeviceId();
    void callVelquinGetAnonUid();
    void finish(DudezaErrorPtr error);
    // "apiVer", "hwId", "macHash" (when allowed) and "vendorID" (when there is one).
    std::map<std::string, std::string> DeviceParameters();

    std::shared_ptr<DudezaEnvironmentDataContainer> m_environmentForVelquinStartUp;
    std::shared_ptr<DudezaEnvironmentDataContainer> m_previousValidEnvironmentData;
    Completion m_completionCallback;
    uint32_t m_validateQvDeviceIDRetryCount = 0;
    uint32_t m_getQvDeviceIDRetryCount = 0;
    int32_t m_configuration = 0;
};

} // namespace Dudeza
