// The back-end client: every call of the SDK to the back-end goes through it. A request carries
// the standard headers (content type, SDK version and type, session, user and sell ids) and the
// standard query parameters (application version and language, hardware id); its reply is parsed
// as a JSON object whose negative "resultCode" becomes a server error. Requests sent through
// `sendRequest` wait until the environment holds its directory data, and start in order (or all
// fail) when the environment's start-up ends.
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/core/DudezaError.h"
#include "sdk/network/DudezaHttp.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Dudeza
{

class DudezaNetworkConnectionHandle;

inline constexpr const char* DUDEZA_VELQUIN_NETWORK_COMPONENT_ID = "com.daraduvov.dudeza.velquinnetwork";
inline constexpr const char* DUDEZA_VELQUIN_SERVER_ERROR_DOMAIN = "VelquinServerError";

enum DudezaVelquinErrorCode : int
{
    DudezaVelquinErrorInvalidParameter = 300,
    DudezaVelquinErrorCancelledInPreparing = 1005,
    DudezaVelquinErrorUnparseable = 1006,
    // Held-back requests whose environment start-up failed without naming an error.
    DudezaVelquinErrorStartupFailed = 2007,
};

using VelquinParameters = std::map<std::string, std::string>;

class DudezaVelquinRequest;
using DudezaVelquinRequestPtr = std::shared_ptr<DudezaVelquinRequest>;
using DudezaVelquinPrepareCallback = std::function<bool(DudezaVelquinRequest&)>;

class DudezaVelquinRequest
{
public:
    // Builds the HTTP request with the method and the standard headers as they are now.
    DudezaVelquinRequest(std::string api, DudezaHttpMethod method, DudezaVelquinPrepareCallback prepare);

    const std::shared_ptr<DudezaHttpRequest>& httpRequest() const { return m_httpRequest; }
    const std::string& baseUrl() const { return m_baseUrl; }
    void setBaseUrl(std::string baseUrl) { m_baseUrl = std::move(baseUrl); }
    const std::string& api() const { return m_api; }
    void setApi(std::string api) { m_api = std::move(api); }
    const VelquinParameters& urlParameters() const { return m_urlParameters; }
    void setUrlParameters(VelquinParameters parameters) { m_urlParameters = std::move(parameters); }
    const nlohmann::json& jsonData() const { return m_jsonData; }
    void setJsonData(nlohmann::json data) { m_jsonData = std::move(data); }
    const DudezaVelquinPrepareCallback& prepareRequestCallback() const { return m_prepareRequestCallback; }
    DudezaHttpMethod method() const { return m_httpRequest->method(); }

    // https, or http to the loopback host only.
    static bool IsAllowedBackendUrl(const std::string& url);

    // Builds the URL (base, path, standard and own parameters) and the body; the failure, if any.
    DudezaErrorPtr validateRequest();

private:
    std::shared_ptr<DudezaHttpRequest> m_httpRequest;
    std::string m_baseUrl;
    std::string m_api;
    VelquinParameters m_urlParameters;
    nlohmann::json m_jsonData = nlohmann::json::object();
    DudezaVelquinPrepareCallback m_prepareRequestCallback;
};

class DudezaVelquinResponse
{
public:
    virtual ~DudezaVelquinResponse() = default;
    // Null before the request was sent.
    virtual const DudezaHttpResponse* httpResponse() const = 0;
    virtual bool isCompleted() const = 0;
    // The reply's own error, else the transfer's.
    virtual DudezaErrorPtr error() const = 0;
    virtual const std::optional<nlohmann::json>& jsonData() const = 0;
};

class DudezaVelquinNetworkConnectionHandle;
using DudezaVelquinConnectionPtr = std::shared_ptr<DudezaVelquinNetworkConnectionHandle>;
using DudezaVelquinCallback = std::function<void(const DudezaVelquinConnectionPtr&)>;

class DudezaVelquinNetworkConnectionHandle
{
public:
    virtual ~DudezaVelquinNetworkConnectionHandle() = default;
    // Both do nothing before the request is sent.
    virtual void wait() = 0;
    virtual void cancel() = 0;
    virtual DudezaVelquinRequestPtr request() const = 0;
    virtual const DudezaVelquinResponse& response() const = 0;
    virtual DudezaVelquinCallback headerCallback() const = 0;
    virtual void setHeaderCallback(DudezaVelquinCallback callback) = 0;
    virtual DudezaVelquinCallback progressCallback() const = 0;
    virtual void setProgressCallback(DudezaVelquinCallback callback) = 0;
    virtual DudezaVelquinCallback completionCallback() const = 0;
    virtual void setCompletionCallback(DudezaVelquinCallback callback) = 0;
};

class DudezaVelquinNetwork : public DudezaComponent
{
public:
    // The registered back-end client; null without an active core.
    static std::shared_ptr<DudezaVelquinNetwork> getComponent();

    std::string getComponentId() const override { return DUDEZA_VELQUIN_NETWORK_COMPONENT_ID; }

    virtual DudezaVelquinConnectionPtr sendGetRequest(const std::string& baseUrl, const std::string& api,
                                                      const VelquinParameters& urlParameters,
                                                      DudezaVelquinCallback completion) = 0;
    virtual DudezaVelquinConnectionPtr sendPostRequest(const std::string& baseUrl, const std::string& api,
                                                       const VelquinParameters& urlParameters,
                                                       const nlohmann::json& jsonPostData,
                                                       DudezaVelquinCallback completion) = 0;
    // The extra headers are laid over the standard ones.
    virtual DudezaVelquinConnectionPtr sendPostRequest(const std::string& baseUrl, const std::string& api,
                                                       const HttpHeaders& additionalHeaders,
                                                       const VelquinParameters& urlParameters,
                                                       const nlohmann::json& jsonPostData,
                                                       DudezaVelquinCallback completion) = 0;
    // Sent once the environment holds its directory data; held back until then.
    virtual void sendRequest(DudezaVelquinRequestPtr request, DudezaVelquinCallback completion) = 0;
};

class DudezaVelquinNetworkImpl final : public DudezaVelquinNetwork,
                                       public DudezaLogSource,
                                       public std::enable_shared_from_this<DudezaVelquinNetworkImpl>
{
public:
    ~DudezaVelquinNetworkImpl() override;

    std::string getLogSourceTitle() const override { return "VelquinNetwork"; }
    void setup() override;
    void restore() override;
    void resume() override;
    void cleanup() override;

    DudezaVelquinConnectionPtr sendGetRequest(const std::string& baseUrl, const std::string& api,
                                              const VelquinParameters& urlParameters,
                                              DudezaVelquinCallback completion) override;
    DudezaVelquinConnectionPtr sendPostRequest(const std::string& baseUrl, const std::string& api,
                                               const VelquinParameters& urlParameters,
                                               const nlohmann::json& jsonPostData,
                                               DudezaVelquinCallback completion) override;
    DudezaVelquinConnectionPtr sendPostRequest(const std::string& baseUrl, const std::string& api,
                                               const HttpHeaders& additionalHeaders,
                                               const VelquinParameters& urlParameters,
                                               const nlohmann::json& jsonPostData,
                                               DudezaVelquinCallback completion) override;
    void sendRequest(DudezaVelquinRequestPtr request, DudezaVelquinCallback completion) override;

    // The session id of requests created now; nothing before `setup`.
    std::optional<std::string> sessionId() const;
    size_t PendingCount() const;

private:
    void generateSessionId();
    void onEnvironmentNotification(const std::string& result, const DudezaErrorPtr& error);
    void StopObserving();

    mutable std::recursive_mutex mLock;
    std::vector<DudezaVelquinConnectionPtr> m_pendingRequests;
    std::optional<std::string> m_sessionId;
    uint64_t mObserver = 0;
};

} // namespace Dudeza
