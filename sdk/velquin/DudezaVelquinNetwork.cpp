/*
 * Sends JSON requests over the general network component and turns each HTTP reply into parsed
 * JSON or an error. A request takes its headers when it is built; its URL and body are made when
 * its connection starts, which then hands it to the network, parses the reply and calls the
 * completion. The GET and POST helpers start at once, while sendRequest queues connections until
 * the environment data is available. The observer registered by restore empties that queue when
 * the environment start-up ends, starting or failing what waits there. The client also holds the
 * session id that each new request copies into its headers.
 */
#include "sdk/velquin/DudezaVelquinNetwork.h"

#include "framework/platform/NotificationCenter.h"
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/network/DudezaNetwork.h"
#include "sdk/velquin/DudezaEnvironmentData.h"
#include "sdk/velquin/DudezaVelquinEnvironment.h"
#include "sdk/velquin/DudezaVelquinIdManager.h"

#include <algorithm>
#include <cctype>

namespace Dudeza
{
namespace
{

using Json = nlohmann::json;

// Folds an empty text into nullopt, so that callers test for one kind of missing value.
std::optional<std::string> ValidText(const std::optional<std::string>& text)
{
    return text && !text->empty() ? text : std::nullopt;
}

// Answers from one of two sources: a response made here when nothing was sent, or the one inside
// the network handle. Until either is set there is no HTTP response, so isCompleted is false and
// error is null.
class DudezaVelquinResponseImpl final : public DudezaVelquinResponse
{
public:
    // The raw pointer is owned by m_ownResponse or by the network handle, so it must not outlive
    // this object.
    const DudezaHttpResponse* httpResponse() const override
    {
        std::lock_guard lock(mLock);
        if (m_ownResponse)
            return m_ownResponse.get();
        return m_handle ? &m_handle->response() : nullptr;
    }
    bool isCompleted() const override
    {
        const DudezaHttpResponse* response = httpResponse();
        return response && response->isCompleted();
    }
    DudezaErrorPtr error() const override
    {
        std::lock_guard lock(mLock);
        // An error found while parsing comes before the transport's own. The two do not compete,
        // because parseData stops early when the transport has failed.
        if (m_error)
            return m_error;
        // The choice made in httpResponse is repeated here because that method takes mLock too,
        // and locking a std::mutex twice on one thread would deadlock.
        const DudezaHttpResponse* response = m_ownResponse ? m_ownResponse.get()
                                             : m_handle    ? &m_handle->response()
                                                           : nullptr;
        return response ? response->error() : nullptr;
    }
    // Holds no value until parseData has accepted a JSON object, which happens before the
    // completion is called.
    const std::optional<Json>& jsonData() const override { return m_jsonData; }

    void referTo(DudezaConnectionPtr handle)
    {
        std::lock_guard lock(mLock);
        m_handle = std::move(handle);
    }
    // Builds a finished response that carries only the error, so a request that never reached the
    // network looks to its caller like any other completed one.
    void failBeforeSending(DudezaErrorPtr error)
    {
        auto response = std::make_shared<DudezaHttpResponseImpl>();
        response->setError(std::move(error));
        response->setIsCompleted(true);
        std::lock_guard lock(mLock);
        m_ownResponse = std::move(response);
    }

    // Turns the body into m_jsonData or m_error. It runs once the network is done and before the
    // completion, and leaves both fields alone when the transport already reported an error.
    void parseData()
    {
        const DudezaHttpResponse* response = httpResponse();
        if (!response || response->error())
            return;
        const std::optional<Bytes>& data = response->data();
        const std::string text = data ? std::string(data->begin(), data->end()) : std::string();
        std::optional<Json> parsed = DudezaUtility::convertJSONStringToObject(text);
        // The top level must be an object: a valid JSON array such as [1,2] is refused as
        // unparseable too.
        if (!parsed || !parsed->is_object())
        {
            m_error = DudezaError::errorWithErrorCode(DudezaVelquinErrorUnparseable,
                                                      "Unparseable velquin json response " + text);
            return;
        }
        m_jsonData = std::move(parsed);
        const auto found = m_jsonData->find("resultCode");
        // A missing or non-integer resultCode counts as 0, and 0 or more means success. With
        // resultCode -7 an error with code -7 is made in the server error domain.
        const int64_t code = found != m_jsonData->end() ? VelquinIntegerValue(*found).value_or(0) : 0;
        if (code < 0)
        {
            // m_jsonData stays set beside the error, so the caller can still read the rest of a
            // refused reply. A message that is not a string is kept as its JSON text, for example
            // {"a":1}.
            const auto message = m_jsonData->find("message");
            std::optional<std::string> reason;
            if (message != m_jsonData->end())
                reason = message->is_string() ? message->get<std::string>() : message->dump();
            m_error =
                std::make_shared<DudezaError>(nullptr, DUDEZA_VELQUIN_SERVER_ERROR_DOMAIN, code, reason);
        }
    }

private:
    mutable std::mutex mLock;
    DudezaConnectionPtr m_handle;
    std::shared_ptr<DudezaHttpResponseImpl> m_ownResponse;
    DudezaErrorPtr m_error;
    std::optional<Json> m_jsonData;
};

// Ties one request to one network handle and to the caller's callbacks. It must be owned by a
// shared_ptr before start is called, since start uses shared_from_this.
class DudezaVelquinNetworkConnection final
    : public DudezaVelquinNetworkConnectionHandle,
      public std::enable_shared_from_this<DudezaVelquinNetworkConnection>
{
public:
    DudezaVelquinNetworkConnection(DudezaVelquinRequestPtr request, DudezaVelquinCallback completion)
        : m_request(std::move(request)), m_completionCallback(std::move(completion))
    {
    }

    // Without a network handle, as when the connection is still queued or failed before sending,
    // this returns at once.
    void wait() override
    {
        if (DudezaConnectionPtr handle = Handle())
            handle->wait();
    }
    void cancel() override
    {
        if (DudezaConnectionPtr handle = Handle())
            handle->cancel();
    }
    DudezaVelquinRequestPtr request() const override { return m_request; }
    const DudezaVelquinResponse& response() const override { return m_response; }
    DudezaVelquinCallback headerCallback() const override { return Read(m_headerCallback); }
    // The callback is stored first and then passed on. Before sending there is no handle to pass
    // it to, so start repeats the update once there is one.
    void setHeaderCallback(DudezaVelquinCallback callback) override
    {
        Write(m_headerCallback, std::move(callback));
        updateNetworkHeaderHandler();
    }
    DudezaVelquinCallback progressCallback() const override { return Read(m_progressCallback); }
    void setProgressCallback(DudezaVelquinCallback callback) override
    {
        Write(m_progressCallback, std::move(callback));
        updateNetworkProgressHandler();
    }
    DudezaVelquinCallback completionCallback() const override { return Read(m_completionCallback); }
    // Nothing has to be passed to the network here, because Complete reads this field at the
    // moment the request ends.
    void setCompletionCallback(DudezaVelquinCallback callback) override
    {
        Write(m_completionCallback, std::move(callback));
    }

    // Validates, sends, then attaches the callbacks. Both early failures go through
    // errorPriorToSend, so the completion runs before start returns, and a caller of the send
    // helpers may see it before it has the returned handle.
    void start()
    {
        if (DudezaErrorPtr failure = m_request->validateRequest())
        {
            errorPriorToSend(failure);
            return;
        }
        std::shared_ptr<DudezaNetwork> network = DudezaNetwork::getComponent();
        if (!network)
        {
            errorPriorToSend(
                DudezaError::errorWithErrorCode(DudezaNetworkErrorNoNetwork, "No network component."));
            return;
        }
        // The completion may run before the send returns (no network): it takes the handle then.
        DudezaConnectionPtr handle = network->sendRequest(
            m_request->httpRequest(), [self = shared_from_this()](const DudezaConnectionPtr& done)
            { self->onNetworkCompletion(done); });
        {
            std::lock_guard lock(mLock);
            if (!m_networkHandle)
            {
                m_networkHandle = handle;
                // The response's lock is taken inside the connection's. The response never calls
                // back into the connection, so this order cannot be reversed; keep it that way.
                m_response.referTo(handle);
            }
        }
        updateNetworkHeaderHandler();
        updateNetworkProgressHandler();
    }

    void errorPriorToSend(DudezaErrorPtr error)
    {
        m_response.failBeforeSending(std::move(error));
        Complete();
    }

private:
    DudezaConnectionPtr Handle() const
    {
        std::lock_guard lock(mLock);
        return m_networkHandle;
    }

    void onNetworkCompletion(const DudezaConnectionPtr& done)
    {
        {
            std::lock_guard lock(mLock);
            // Normally start has stored the handle already. When the completion comes first, the
            // handle must be stored here, or parseData would find no response to read.
            if (!m_networkHandle)
            {
                m_networkHandle = done;
                m_response.referTo(done);
            }
        }
        m_response.parseData();
        // The completion given to the network holds this connection strongly and the connection
        // holds the handle, so the callbacks are cleared to keep the two from owning each other
        // for good.
        done->setHeaderCallback({});
        done->setProgressCallback({});
        done->setCompletionCallback({});
        Complete();
    }

    void Complete()
    {
        // The callback is copied under the lock and called outside it, so it may set callbacks or
        // read the handle on this connection without a deadlock.
        DudezaVelquinCallback completion = completionCallback();
        if (completion)
            completion(shared_from_this());
    }

    DudezaVelquinCallback Read(const DudezaVelquinCallback& field) const
    {
        std::lock_guard lock(mLock);
        return field;
    }
    void Write(DudezaVelquinCallback& field, DudezaVelquinCallback callback)
    {
        std::lock_guard lock(mLock);
        field = std::move(callback);
    }

    void updateNetworkHeaderHandler()
    {
        Forward(&DudezaVelquinNetworkConnection::m_headerCallback,
                &DudezaNetworkConnectionHandle::setHeaderCallback);
    }
    void updateNetworkProgressHandler()
    {
        Forward(&DudezaVelquinNetworkConnection::m_progressCallback,
                &DudezaNetworkConnectionHandle::setProgressCallback);
    }

    // Once sent, the network handle's callback calls this connection's one, or is cleared with it.
    void Forward(DudezaVelquinCallback DudezaVelquinNetworkConnection::*field,
                 void (DudezaNetworkConnectionHandle::*set)(DudezaConnectionCallback))
    {
        DudezaConnectionPtr handle = Handle();
        if (!handle)
            return;
        // Read takes the lock only while it copies the field, so no lock is held during the calls
        // into the network handle.
        if (!Read(this->*field))
        {
            ((*handle).*set)({});
            return;
        }
        // The handle gets a weak reference, so a header or progress callback does not keep the
        // connection alive. The field is read again at each event, so a callback replaced later is
        // the one that runs.
        std::weak_ptr<DudezaVelquinNetworkConnection> weak = weak_from_this();
        ((*handle).*set)(
            [weak, field](const DudezaConnectionPtr&)
            {
                if (auto self = weak.lock())
                    if (DudezaVelquinCallback callback = self->Read((*self).*field))
                        callback(self);
            });
    }

    // Guards the network handle and the three callbacks. m_request is set by the constructor and
    // not reassigned, so it is read without the lock.
    mutable std::mutex mLock;
    DudezaConnectionPtr m_networkHandle;
    DudezaVelquinRequestPtr m_request;
    DudezaVelquinResponseImpl m_response;
    DudezaVelquinCallback m_headerCallback;
    DudezaVelquinCallback m_progressCallback;
    DudezaVelquinCallback m_completionCallback;
};

// The unchecked cast relies on the pending list holding only objects of this class, which is what
// sendRequest puts there.
std::shared_ptr<DudezaVelquinNetworkConnection> Connection(const DudezaVelquinConnectionPtr& handle)
{
    return std::static_pointer_cast<DudezaVelquinNetworkConnection>(handle);
}

} // namespace

// ---- Request ----

DudezaVelquinRequest::DudezaVelquinRequest(std::string api, DudezaHttpMethod method,
                                           DudezaVelquinPrepareCallback prepare)
    : m_httpRequest(std::make_shared<DudezaHttpRequest>()), m_api(std::move(api)),
      m_prepareRequestCallback(std::move(prepare))
{
    m_httpRequest->setMethod(method);
    HttpHeaders headers = {
        {"Content-Type", "application/json"},
        {"SDK-VERSION", DUDEZA_RELEASE_VERSION},
        {"SDK-TYPE", DUDEZA_ID},
    };
    // The cast to the implementation gives access to sessionId. The id is copied now, so a request
    // built before a resume keeps the earlier one. Without an id the error is logged and the
    // request is still built, only without that header.
    auto client = std::dynamic_pointer_cast<DudezaVelquinNetworkImpl>(DudezaVelquinNetwork::getComponent());
    if (std::optional<std::string> session = client ? client->sessionId() : std::nullopt)
        headers["QVM-SESSION"] = *session;
    else
        Log().writeTitle(DUDEZA_LOG_ERROR, "VelquinRequest", "Velquin Network session ID is nil");
    // The user and sell ids go whenever there is one, an empty text included.
    if (auto ids = DudezaVelquinIdManager::getComponent())
        if (std::optional<std::string> user = ids->getVelquinId())
            headers["QVM-USER-ID"] = *user;
    if (auto environment = DudezaVelquinEnvironment::getComponent())
        if (std::optional<std::string> sell = environment->getSellId())
            headers["QV-SELL-ID"] = *sell;
    m_httpRequest->setHeaders(std::move(headers));
}

// Runs at the start of each connection, not when the request is built, so a queued request picks
// up environment values that arrived while it waited. Null means the request is ready to send.
DudezaErrorPtr DudezaVelquinRequest::validateRequest()
{
    // The prepare callback goes first because it receives the request and may still change the
    // address, parameters or body that are checked and used below. Returning false cancels the
    // request.
    if (m_prepareRequestCallback && !m_prepareRequestCallback(*this))
        return DudezaError::errorWithErrorCode(DudezaVelquinErrorCancelledInPreparing,
                                               "VelquinRequest get cancelled in preparing");
    // Back-end calls go only over TLS (plain HTTP only to this machine).
    if (m_baseUrl.empty() || m_api.empty() || !IsAllowedBackendUrl(m_baseUrl))
        return DudezaError::errorWithErrorCode(DudezaVelquinErrorInvalidParameter,
                                               "Invalid velquin request parameter (" + m_baseUrl + ", " +
                                                   m_api + ") to build http request url");
    Json parameters = Json::object();
    if (DudezaApplicationEnvironment* application = DudezaApplicationEnvironment::getComponent())
    {
        if (std::optional<std::string> version = application->getApplicationVersion())
            parameters["appVer"] = *version;
        parameters["appLang"] = application->getApplicationLanguageCode();
    }
    if (auto environment = DudezaVelquinEnvironment::getComponent())
        if (std::optional<std::string> hardware = ValidText(environment->getQvHardwareId()))
            parameters["hwId"] = *hardware;
    // The request's own parameters are written last, so one named appVer replaces the
    // application's value set above.
    for (const auto& [key, value] : m_urlParameters)
        parameters[key] = value;
    m_httpRequest->setUrl(DudezaNetworkHelpers::generateURL(m_baseUrl + m_api, &parameters).value_or(""));
    const DudezaHttpMethod verb = method();
    // Only a POST or PUT with a non-empty JSON object carries a body. In the other cases the data
    // is cleared, so nothing set earlier on the HTTP request is sent.
    if ((verb == DudezaHttpMethodPost || verb == DudezaHttpMethodPut) && m_jsonData.is_object() &&
        !m_jsonData.empty())
    {
        const std::string body = DudezaUtility::convertObjectToJSONString(m_jsonData).value_or("");
        m_httpRequest->setData(Bytes(body.begin(), body.end()));
    }
    else
        m_httpRequest->setData({});
    return nullptr;
}

// Compares the start of the text exactly, case included, so a scheme in capitals is refused.
bool DudezaVelquinRequest::IsAllowedBackendUrl(const std::string& url)
{
    // The https prefix is 8 characters long, so the size must be above 8: the bare prefix with
    // nothing after it is refused.
    if (url.rfind("https://", 0) == 0)
        return url.size() > 8;
    for (const char* loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"})
    {
        // The character after the host must end the text or be a colon or slash. So localhost:8080
        // passes, while a host named localhostx is refused because an x follows the prefix.
        const std::string prefix = loopback;
        if (url.rfind(prefix, 0) == 0 &&
            (url.size() == prefix.size() || url[prefix.size()] == ':' || url[prefix.size()] == '/'))
            return true;
    }
    return false;
}

// ---- Client ----

std::shared_ptr<DudezaVelquinNetwork> DudezaVelquinNetwork::getComponent()
{
    return std::dynamic_pointer_cast<DudezaVelquinNetwork>(
        DudezaBase::getComponent(DUDEZA_VELQUIN_NETWORK_COMPONENT_ID));
}

DudezaVelquinNetworkImpl::~DudezaVelquinNetworkImpl()
{
    StopObserving();
}

void DudezaVelquinNetworkImpl::setup()
{
    std::lock_guard lock(mLock);
    m_pendingRequests.clear();
    generateSessionId();
}

void DudezaVelquinNetworkImpl::restore()
{
    auto environment = DudezaVelquinEnvironment::getComponent();
    std::lock_guard lock(mLock);
    // A non-zero mObserver means an observer is already registered, and a second one would handle
    // each notification twice. With the data already available sendRequest starts connections
    // directly, so there is no queue to wait for.
    if (mObserver != 0 || (environment && environment->isDataAvailable()))
        return;
    // The weak reference keeps the notification centre from prolonging this object's life; a
    // notification that comes after its end is ignored.
    std::weak_ptr<DudezaVelquinNetworkImpl> weak = weak_from_this();
    mObserver = Veze::NotificationCenter::Default().AddObserver(
        DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED,
        [weak](const Veze::Notification& notification)
        {
            auto self = weak.lock();
            if (!self)
                return;
            DudezaErrorPtr error;
            // The error is optional. The pointer form of any_cast gives null for a value of
            // another type instead of throwing, so error then stays null.
            const auto found = notification.mUserInfo.find(DUDEZA_DICTIONARY_KEY_ERROR_OBJECT);
            if (found != notification.mUserInfo.end())
                if (const auto* held = std::any_cast<DudezaErrorPtr>(&found->second))
                    error = *held;
            self->onEnvironmentNotification(
                Veze::UserInfoString(notification.mUserInfo, DUDEZA_DICTIONARY_KEY_RESULT_BOOLEAN), error);
        });
}

// Every resume begins a new session id, which requests built from then on carry.
void DudezaVelquinNetworkImpl::resume()
{
    std::lock_guard lock(mLock);
    generateSessionId();
}

void DudezaVelquinNetworkImpl::cleanup()
{
    StopObserving();
    std::lock_guard lock(mLock);
    m_pendingRequests.clear();
}

// Called by both cleanup and the destructor. The swap leaves 0 behind, so a second call does
// nothing and a later restore can register again.
void DudezaVelquinNetworkImpl::StopObserving()
{
    uint64_t observer = 0;
    {
        std::lock_guard lock(mLock);
        std::swap(observer, mObserver);
    }
    // The observer is removed after the lock is released, since a notification being delivered
    // takes the same lock in its handler.
    if (observer != 0)
        Veze::NotificationCenter::Default().RemoveObserver(observer);
}

// The caller must hold mLock, as setup and resume do, because m_sessionId is written here without
// locking.
void DudezaVelquinNetworkImpl::generateSessionId()
{
    std::optional<std::string> uuid = DudezaUtility::RandomUUID();
    if (!uuid)
    {
        // The old id is dropped rather than kept, so requests built now go without a session
        // header.
        m_sessionId.reset();
        return;
    }
    std::string id;
    // Removes the dashes and lowers the letters: a piece such as A1B2-C3D4 becomes a1b2c3d4. The
    // cast to unsigned char is needed because tolower is undefined for negative values.
    for (char c : *uuid)
        if (c != '-')
            id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    m_sessionId = id;
}

std::optional<std::string> DudezaVelquinNetworkImpl::sessionId() const
{
    std::lock_guard lock(mLock);
    return m_sessionId;
}

size_t DudezaVelquinNetworkImpl::PendingCount() const
{
    std::lock_guard lock(mLock);
    return m_pendingRequests.size();
}

// Sends at once without looking at the environment's state, unlike sendRequest.
DudezaVelquinConnectionPtr DudezaVelquinNetworkImpl::sendGetRequest(const std::string& baseUrl,
                                                                    const std::string& api,
                                                                    const VelquinParameters& urlParameters,
                                                                    DudezaVelquinCallback completion)
{
    auto request = std::make_shared<DudezaVelquinRequest>(api, DudezaHttpMethodGet, nullptr);
    request->setBaseUrl(baseUrl);
    request->setUrlParameters(urlParameters);
    auto connection = std::make_shared<DudezaVelquinNetworkConnection>(request, std::move(completion));
    connection->start();
    return connection;
}

DudezaVelquinConnectionPtr DudezaVelquinNetworkImpl::sendPostRequest(const std::string& baseUrl,
                                                                     const std::string& api,
                                                                     const VelquinParameters& urlParameters,
                                                                     const nlohmann::json& jsonPostData,
                                                                     DudezaVelquinCallback completion)
{
    return sendPostRequest(baseUrl, api, HttpHeaders(), urlParameters, jsonPostData, std::move(completion));
}

DudezaVelquinConnectionPtr DudezaVelquinNetworkImpl::sendPostRequest(const std::string& baseUrl,
                                                                     const std::string& api,
                                                                     const HttpHeaders& additionalHeaders,
                                                                     const VelquinParameters& urlParameters,
                                                                     const nlohmann::json& jsonPostData,
                                                                     DudezaVelquinCallback completion)
{
    auto request = std::make_shared<DudezaVelquinRequest>(api, DudezaHttpMethodPost, nullptr);
    request->setBaseUrl(baseUrl);
    request->setUrlParameters(urlParameters);
    request->setJsonData(jsonPostData);
    // The constructor has already filled in the standard headers, so they are read back and
    // extended. An additional header under the same key replaces the standard one, Content-Type
    // for example.
    HttpHeaders headers = request->httpRequest()->headers();
    for (const auto& [name, value] : additionalHeaders)
        headers[name] = value;
    request->httpRequest()->setHeaders(std::move(headers));
    auto connection = std::make_shared<DudezaVelquinNetworkConnection>(request, std::move(completion));
    connection->start();
    return connection;
}

// Starts the connection if the environment data is available, queues it if an update is running,
// and otherwise asks for an update and queues it unless that fails at once.
void DudezaVelquinNetworkImpl::sendRequest(DudezaVelquinRequestPtr request, DudezaVelquinCallback completion)
{
    auto connection =
        std::make_shared<DudezaVelquinNetworkConnection>(std::move(request), std::move(completion));
    auto environment = DudezaVelquinEnvironment::getComponent();
    // A unique_lock is used so that it can be released before start or errorPriorToSend, both of
    // which may run the caller's completion. On the queueing paths it stays held until the
    // connection is in the list, so a start-up ending on another thread cannot empty the list in
    // between.
    std::unique_lock lock(mLock);
    if (environment && environment->isDataAvailable())
    {
        lock.unlock();
        connection->start();
        return;
    }
    if (environment && environment->isUpdateInProgress())
    {
        m_pendingRequests.push_back(connection);
        return;
    }
    // A null result means the update was accepted, and the connection then waits for its end in
    // the queue.
    DudezaErrorPtr failure = environment ? environment->checkAndInitiateVelquinEnvironmentUpdate()
                                         : DudezaError::errorWithErrorCode(DudezaVelquinErrorStartupFailed,
                                                                           "No Velquin environment.");
    if (failure)
    {
        lock.unlock();
        connection->errorPriorToSend(failure);
        return;
    }
    m_pendingRequests.push_back(connection);
}

void DudezaVelquinNetworkImpl::onEnvironmentNotification(const std::string& result,
                                                         const DudezaErrorPtr& error)
{
    std::lock_guard lock(mLock);
    std::vector<DudezaVelquinConnectionPtr> pending;
    // The swap empties the member before anything is started, so the loop walks a list of its own
    // that later additions to the queue cannot disturb.
    pending.swap(m_pendingRequests);
    // Only the failure value fails the queue. With another result the connections are started,
    // even if an error object came along.
    const bool failed = result == DUDEZA_DICTIONARY_VALUE_RESULT_FAILURE;
    // A failed start-up without an error object still fails its requests with an error.
    DudezaErrorPtr failure = error ? error
                                   : DudezaError::errorWithErrorCode(DudezaVelquinErrorStartupFailed,
                                                                     "Velquin environment start-up failed.");
    for (const DudezaVelquinConnectionPtr& handle : pending)
    {
        // All the failed connections share the one error object, and each completion runs inside
        // this loop, in the order of queueing.
        if (failed)
            Connection(handle)->errorPriorToSend(failure);
        else
            Connection(handle)->start();
    }
}

} // namespace Dudeza
