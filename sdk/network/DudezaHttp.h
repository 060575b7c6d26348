// What one HTTP transfer of the SDK sends and gets back: the request record (URL, method,
// headers, body, timeout, optional target file), the response record the network component
// fills, the network status values, and the query-string and URL helpers of the network facade.
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/core/DudezaError.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Dudeza
{

enum DudezaHttpMethod : int
{
    DudezaHttpMethodGet = 0,
    DudezaHttpMethodHead = 1,
    DudezaHttpMethodPost = 2,
    DudezaHttpMethodPut = 3,
    DudezaHttpMethodDelete = 4,
};

enum DudezaNetworkStatus : int
{
    DUDEZA_NETWORK_UNKNOWN = 0,
    DUDEZA_NETWORK_NONE = 1,
    DUDEZA_NETWORK_DEAD = 2,
    DUDEZA_NETWORK_OK = 3,
};

// Overwrite policy bits of a download into a file.
inline constexpr int DUDEZA_OVERWRITE_KEEP_NEWER = 2;
inline constexpr int DUDEZA_OVERWRITE_KEEP_SAME_SIZE = 4;

using HttpHeaders = std::map<std::string, std::string>;
using Bytes = std::vector<uint8_t>;

// The platform's side of a request: what the transport reads.
struct DudezaUrlRequest
{
    std::string mUrl;
    std::string mMethod = "GET";
    HttpHeaders mHeaders;
    Bytes mBody;
    // The timeout the transport applies itself, in seconds without progress.
    double mTimeoutInterval = 30.0;
    // Requests ignore locally cached data; this transport keeps no cache.
    bool mIgnoreLocalCache = true;
};

class DudezaHttpRequest final : public DudezaLogSource
{
public:
    DudezaHttpRequest() = default;
    explicit DudezaHttpRequest(const std::string& url);
    static std::shared_ptr<DudezaHttpRequest> requestWithURL(const std::string& url);

    std::string getLogSourceTitle() const override { return "Network"; }

    const std::string& url() const { return m_systemRequest.mUrl; }
    void setUrl(const std::string& url) { m_systemRequest.mUrl = url; }
    // An unknown method text reads as GET, with a fatal log line.
    DudezaHttpMethod method() const;
    // A value outside 0..4 is refused with a fatal log line.
    void setMethod(int method);
    const Bytes& data() const { return m_systemRequest.mBody; }
    void setData(Bytes data) { m_systemRequest.mBody = std::move(data); }
    const HttpHeaders& headers() const { return m_systemRequest.mHeaders; }
    void setHeaders(HttpHeaders headers) { m_systemRequest.mHeaders = std::move(headers); }
    double timeout() const { return m_timeout; }
    // Also sets the platform request's timeout interval.
    void setTimeout(double seconds);
    const std::optional<std::string>& targetFilePath() const { return m_targetFilePath; }
    void setTargetFilePath(std::optional<std::string> path) { m_targetFilePath = std::move(path); }
    int overwritePolicy() const { return m_overwritePolicy; }
    void setOverwritePolicy(int policy) { m_overwritePolicy = policy; }
    bool runInBackground() const { return m_runInBackground; }
    void setRunInBackground(bool background) { m_runInBackground = background; }
    DudezaUrlRequest& systemRequest() { return m_systemRequest; }
    const DudezaUrlRequest& systemRequest() const { return m_systemRequest; }
    void setSystemRequest(DudezaUrlRequest request) { m_systemRequest = std::move(request); }

    static const char* MethodName(int method);

private:
    DudezaUrlRequest m_systemRequest;
    double m_timeout = 30.0;
    std::optional<std::string> m_targetFilePath;
    int m_overwritePolicy = 0;
    bool m_runInBackground = false;
};

// The platform's side of a reply: its head.
struct DudezaUrlResponse
{
    std::string mUrl;
    int mStatusCode = 0;
    HttpHeaders mHeaders;
    int64_t mExpectedContentLength = -1;
};

class DudezaHttpResponse
{
public:
    virtual ~DudezaHttpResponse() = default;
    virtual bool isCompleted() const = 0;
    virtual std::optional<std::string> url() const = 0;
    virtual int statusCode() const = 0;
    virtual HttpHeaders headers() const = 0;
    virtual int64_t expectedContentLength() const = 0;
    virtual int64_t downloadedContentLength() const = 0;
    // Seconds since the epoch.
    virtual std::optional<int64_t> lastModified() const = 0;
    virtual const std::optional<Bytes>& data() const = 0;
    virtual DudezaErrorPtr error() const = 0;
};

class DudezaHttpResponseImpl final : public DudezaHttpResponse
{
public:
    bool isCompleted() const override { return m_isCompleted; }
    std::optional<std::string> url() const override;
    int statusCode() const override { return m_systemResponse ? m_systemResponse->mStatusCode : 0; }
    HttpHeaders headers() const override;
    int64_t expectedContentLength() const override;
    int64_t downloadedContentLength() const override { return m_downloadedContentLength; }
    std::optional<int64_t> lastModified() const override { return m_lastModified; }
    const std::optional<Bytes>& data() const override { return m_data; }
    DudezaErrorPtr error() const override { return m_error; }

    const std::optional<DudezaUrlResponse>& systemResponse() const { return m_systemResponse; }
    void setSystemResponse(std::optional<DudezaUrlResponse> response)
    {
        m_systemResponse = std::move(response);
    }
    void setIsCompleted(bool completed) { m_isCompleted = completed; }
    void setDownloadedContentLength(int64_t length) { m_downloadedContentLength = length; }
    void setLastModified(std::optional<int64_t> time) { m_lastModified = time; }
    void setData(std::optional<Bytes> data) { m_data = std::move(data); }
    std::optional<Bytes>& mutableData() { return m_data; }
    void setError(DudezaErrorPtr error) { m_error = std::move(error); }

private:
    std::optional<DudezaUrlResponse> m_systemResponse;
    bool m_isCompleted = false;
    int64_t m_downloadedContentLength = 0;
    std::optional<int64_t> m_lastModified;
    std::optional<Bytes> m_data;
    DudezaErrorPtr m_error;
};

// The class-level helpers of the network facade.
class DudezaNetworkHelpers
{
public:
    // "key=value" pairs joined by "&" in key order; values fully percent-encoded; a list gives one
    // pair per element, the key repeated.
    static std::string generateParameterString(const nlohmann::json& parameters);
    // The base, "?" and the query with parameters (also empty ones); the base alone without.
    static std::optional<std::string> generateURL(const std::string& base, const nlohmann::json* parameters);
    // "url", "base_url", and with a query "params" and, when there is one, "anchor".
    static std::optional<nlohmann::json> parseURL(const std::optional<std::string>& url);
    static nlohmann::json parseParameterString(const std::string& query);
    static std::string stringFromDudezaNetworkStatus(int status);
    static std::string PercentEncode(const std::string& text);
    static std::string PercentDecode(const std::string& text);
};

} // namespace Dudeza
