// The SDK's network component: every HTTP transfer runs on one worker thread of its own, which
// serves a run loop (queued calls and timers) and a libcurl multi handle. Each transfer is one
// connection: its own timeout timer, a 1 MiB limit on bodies kept in memory (announced or not),
// download into a file through a unique temporary file, a verbose log of the exchange with the
// session and user ids and any secret redacted, and completion by callback (exactly once) or by
// a blocking wait. Transfers start only while the network status (detected by the same
// component from the host's reachability flags and probe requests) reads OK.
#pragma once

#include "sdk/core/DudezaComponent.h"
#include "sdk/core/DudezaError.h"
#include "sdk/network/DudezaHttp.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Veze
{
class RunLoop;
}

namespace Dudeza
{

class DudezaNetworkImpl;
class DudezaNetworkReachability;
struct DudezaNetworkWorker;

inline constexpr const char* DUDEZA_NETWORK_COMPONENT_ID = "com.daraduvov.dudeza.network";
inline constexpr const char* DUDEZA_HTTP_ERROR_DOMAIN = "HttpError";
inline constexpr const char* DUDEZA_NOTIFICATION_NETWORK_STATUS_CHANGE =
    "dudeza.notification.networkStatusChange";
// Settings of the bundle's information list: the two probe endpoints and a CA file trusted
// besides the system's.
inline constexpr const char* DUDEZA_INFO_KEY_PROBE_URLS = "DudezaNetworkProbeURLs";
inline constexpr const char* DUDEZA_INFO_KEY_TRUSTED_CA_FILE = "DudezaTrustedCAFile";

inline constexpr int64_t DUDEZA_MAX_MEMORY_BODY = 1048576;
inline constexpr int64_t DUDEZA_MAX_DOWNLOAD_BODY = 256LL * 1024 * 1024;
inline constexpr size_t DUDEZA_DOWNLOAD_CHUNK = 65536;

enum DudezaNetworkErrorCode : int
{
    DudezaNetworkErrorFileHandle = 100,
    DudezaNetworkErrorUnsupportedConnection = 1001,
    DudezaNetworkErrorNoNetwork = 1002,
    DudezaNetworkErrorOversize = 1004,
    DudezaNetworkErrorCancelled = 1005,
    DudezaNetworkErrorTimeout = 1007,
};

class DudezaNetworkConnectionHandle;
using DudezaConnectionPtr = std::shared_ptr<DudezaNetworkConnectionHandle>;
using DudezaConnectionCallback = std::function<void(const DudezaConnectionPtr&)>;

class DudezaNetworkConnectionHandle
{
public:
    virtual ~DudezaNetworkConnectionHandle() = default;
    // Blocks until the transfer is over; never from the connection's own completion callback.
    virtual void wait() = 0;
    virtual void cancel() = 0;
    virtual std::shared_ptr<DudezaHttpRequest> request() const = 0;
    virtual const DudezaHttpResponseImpl& response() const = 0;
    virtual DudezaConnectionCallback headerCallback() const = 0;
    virtual void setHeaderCallback(DudezaConnectionCallback callback) = 0;
    virtual DudezaConnectionCallback progressCallback() const = 0;
    virtual void setProgressCallback(DudezaConnectionCallback callback) = 0;
    virtual DudezaConnectionCallback completionCallback() const = 0;
    virtual void setCompletionCallback(DudezaConnectionCallback callback) = 0;
};

class DudezaNetwork : public DudezaComponent
{
public:
    // The component registered under the network id; null when there is none.
    static std::shared_ptr<DudezaNetwork> getComponent();

    virtual DudezaConnectionPtr sendGetRequest(const std::string& url,
                                               DudezaConnectionCallback completion) = 0;
    virtual DudezaConnectionPtr sendPostRequest(const std::string& url, Bytes body,
                                                DudezaConnectionCallback completion) = 0;
    virtual DudezaConnectionPtr sendDeleteRequest(const std::string& url,
                                                  DudezaConnectionCallback completion) = 0;
    virtual DudezaConnectionPtr sendRequest(std::shared_ptr<DudezaHttpRequest> request,
                                            DudezaConnectionCallback completion) = 0;
    virtual void forceRedetectNetworkStatus() = 0;
    virtual DudezaNetworkStatus getNetworkStatus() const = 0;
    virtual bool isNetworkWifi() const = 0;
};

// One transfer. Its transport events arrive on the worker; cancel may come from any thread, and
// whichever failure or success comes first completes it.
class DudezaNetworkConnection : public DudezaNetworkConnectionHandle,
                                public DudezaLogSource,
                                public std::enable_shared_from_this<DudezaNetworkConnection>
{
public:
    DudezaNetworkConnection(std::weak_ptr<DudezaNetworkImpl> manager,
                            std::shared_ptr<DudezaHttpRequest> request);
    ~DudezaNetworkConnection() override;

    void wait() override;
    void cancel() override;
    std::shared_ptr<DudezaHttpRequest> request() const override { return m_request; }
    const DudezaHttpResponseImpl& response() const override { return m_response; }
    DudezaConnectionCallback headerCallback() const override;
    void setHeaderCallback(DudezaConnectionCallback callback) override;
    DudezaConnectionCallback progressCallback() const override;
    void setProgressCallback(DudezaConnectionCallback callback) override;
    DudezaConnectionCallback completionCallback() const override;
    void setCompletionCallback(DudezaConnectionCallback callback) override;

    std::string getLogSourceTitle() const override { return "Network"; }
    std::string description() const;
    const std::string& loggingId() const { return m_loggingId; }

    // A plain connection cancels itself; a background one goes on.
    virtual void suspend();
    // Fails the connection (its transfer is dropped) unless it completed already.
    void finishWithError(DudezaErrorPtr error);

    // Worker side.
    void runOnRunLoop(const std::shared_ptr<Veze::RunLoop>& loop, void* multi);
    bool DropRequested() const { return mDropRequested.load(); }
    void DropTransfer(void* multi);
    size_t OnHeaderLine(const char* data, size_t length);
    size_t OnBody(const char* data, size_t length);
    void OnTransferDone(int curlCode);

    // The next logging id: 100, 101, ..., 1000, then 100 again.
    static std::string NextLoggingId();
    // A Last-Modified header as seconds since the epoch; `now` when it is short or unreadable.
    static int64_t ParseLastModified(const std::string& header, int64_t now);
    // Pretty-prints JSON text; the text itself when its brackets do not match.
    static std::string beautifyJSONString(const std::string& text);
    // Headers and body texts as the verbose log shows them: ids and secrets replaced.
    static std::string RedactHeader(const std::string& name, const std::string& value);
    static std::string RedactBody(const std::string& body);

private:
    void onTimeout();
    void error(DudezaErrorPtr error);
    void finish();
    // True for the one caller that completes the connection.
    bool Claim();
    void Complete();
    void ProcessHead();
    bool StartDownload();
    bool CompleteDownload(std::string* failure);
    bool FlushBuffer();
    void CloseFile();
    void logRequest() const;
    void logCommunication() const;
    std::string RequestLines(bool prettyUnlessForeignType) const;

    std::shared_ptr<DudezaHttpRequest> m_request;
    DudezaHttpResponseImpl m_response;
    mutable std::mutex mCallbackLock;
    DudezaConnectionCallback m_headerCallback;
    DudezaConnectionCallback m_progressCallback;
    DudezaConnectionCallback m_completionCallback;
    std::weak_ptr<DudezaNetworkImpl> m_manager;

    // Transport state, worker only.
    void* m_connection = nullptr;
    void* mHeaderList = nullptr;
    std::shared_ptr<Veze::RunLoop> mLoop;
    uint64_t m_timeoutTimer = 0;
    std::FILE* m_file = nullptr;
    std::string mTempPath;
    DudezaUrlResponse mPendingHead;
    bool mHeadDone = false;
    bool mDownloading = false;
    // A download file is open (read by the communication log on any thread).
    std::atomic<bool> mFileOpen{false};

    // Guards the response while the worker fills it and another thread may fail the connection.
    mutable std::mutex mStateLock;
    std::atomic<bool> mFinished{false};
    std::atomic<bool> mDropRequested{false};
    std::mutex m_completionLock;
    std::condition_variable m_completion;
    // The completion callback has run (guarded by m_completionLock); wait() waits for it.
    bool mCallbackDone = false;
    std::string m_loggingId;
};

class DudezaBackgroundNetworkConnection final : public DudezaNetworkConnection
{
public:
    using DudezaNetworkConnection::DudezaNetworkConnection;
    // Goes on in the background (this host has no background tasks to open).
    void suspend() override {}
};

class DudezaNetworkImpl final : public DudezaNetwork,
                                public DudezaLogSource,
                                public std::enable_shared_from_this<DudezaNetworkImpl>
{
public:
    DudezaNetworkImpl();
    ~DudezaNetworkImpl() override;

    std::string getComponentId() const override { return DUDEZA_NETWORK_COMPONENT_ID; }
    std::string getLogSourceTitle() const override { return "Network"; }
    void setup() override;
    void suspend() override;
    void resume() override;
    void cleanup() override;

    DudezaConnectionPtr sendGetRequest(const std::string& url, DudezaConnectionCallback completion) override;
    DudezaConnectionPtr sendPostRequest(const std::string& url, Bytes body,
                                        DudezaConnectionCallback completion) override;
    DudezaConnectionPtr sendDeleteRequest(const std::string& url,
                                          DudezaConnectionCallback completion) override;
    DudezaConnectionPtr sendRequest(std::shared_ptr<DudezaHttpRequest> request,
                                    DudezaConnectionCallback completion) override;
    void forceRedetectNetworkStatus() override { detect(); }
    DudezaNetworkStatus getNetworkStatus() const override { return m_status.load(); }
    DudezaNetworkStatus status() const { return m_status.load(); }
    bool isNetworkWifi() const override;

    // Starts the worker unless it runs.
    void run();
    // Wakes the worker to serve its run loop and transfers.
    void Wake();
    void removeConnection(DudezaNetworkConnection* connection);
    bool WorkerRunning() const;
    size_t QueueSize() const;
    // The trusted CA file of the settings ("" for the system's only).
    const std::string& TrustedCAFile() const { return mTrustedCA; }

    // Status detection.
    void initialDetect();
    void detect();
    void setStatus(DudezaNetworkStatus status);
    bool PingScheduled() const;
    bool Detecting() const { return m_detecting.load(); }

private:
    void mainWork(DudezaNetworkWorker& worker);
    void exitEvent();
    void StartOnWorker(const std::shared_ptr<DudezaNetworkConnection>& connection);
    void StopWorker();
    void ReadSettings();
    void verifyReachability(const std::string& url, double timeout);
    void onReachabilityVerification(const DudezaConnectionPtr& connection);
    void onNetworkReachabilityChange();
    void startPing();
    void stopPing();
    void onTimer();

    mutable std::recursive_mutex mLock;
    std::deque<std::shared_ptr<DudezaNetworkConnection>> m_queue;
    std::thread m_masterThread;
    // Guards mWorker: the state of the running worker, shared with its thread.
    mutable std::mutex m_exitLock;
    std::shared_ptr<DudezaNetworkWorker> mWorker;
    bool m_quiting = false;

    std::atomic<DudezaNetworkStatus> m_status{DUDEZA_NETWORK_UNKNOWN};
    std::unique_ptr<DudezaNetworkReachability> m_reachability;
    std::atomic<uint64_t> m_timer{0};
    std::atomic<bool> m_detecting{false};
    std::atomic<int> m_networkDetectionState{0};
    uint64_t mReachabilityObserver = 0;
    std::vector<std::string> mProbeURLs;
    std::string mTrustedCA;
};

} // namespace Dudeza
