// The SDK's network component: worker thread, connections and status detection.
#include "sdk/network/DudezaNetwork.h"

#include "framework/platform/NotificationCenter.h"
#include "framework/platform/RunLoop.h"
#include "framework/util/StringUtil.h"
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaInfo.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/network/DudezaNetworkReachability.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Dudeza
{
namespace
{

using Json = nlohmann::json;

// The back-end operator's server signature: its replies are logged as they come.
constexpr const char* kServerSignature = "Velquin-Backend";
constexpr const char* kRedacted = "<redacted>";

// A lower threshold lets more through; the log methods ask this before they build their long
// texts.
bool Verbose()
{
    return Log().thresholdLevel() <= DUDEZA_LOG_VERBOSE;
}

// Header names are compared without regard to case, since servers spell them differently; the
// first match in map order wins.
std::optional<std::string> FindHeader(const HttpHeaders& headers, const std::string& name)
{
    const std::string wanted = Veze::StringToLower(name);
    for (const auto& [key, value] : headers)
        if (Veze::StringToLower(key) == wanted)
            return value;
    return std::nullopt;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char* text = nullptr;
    const int length = vasprintf(&text, format, args);
    va_end(args);
    // vasprintf sizes the buffer itself, so long URLs and bodies are not cut; a negative length
    // means it failed and gives an empty text.
    std::string out = length >= 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
    std::free(text);
    return out;
}

DudezaErrorPtr SdkError(int64_t code, std::optional<std::string> reason)
{
    return DudezaError::errorWithErrorCode(code, std::move(reason));
}

DudezaErrorPtr TransportError(CURLcode code)
{
    return std::make_shared<DudezaError>(nullptr, "CurlError", static_cast<int64_t>(code),
                                         std::string(curl_easy_strerror(code)));
}

DudezaErrorPtr FileError(const std::string& reason)
{
    return std::make_shared<DudezaError>(nullptr, "FileError", static_cast<int64_t>(errno), reason);
}

// The words match anywhere in the key, so "access_token" counts as secret, while "aut" must be the
// whole key, so "author" does not.
bool IsSecretKey(const std::string& key)
{
    const std::string lower = Veze::StringToLower(key);
    for (const char* word : {"secret", "token", "password", "passcode"})
        if (lower.find(word) != std::string::npos)
            return true;
    return lower == "aut";
}

void RedactJson(Json& value)
{
    if (value.is_object())
    {
        for (auto& [key, element] : value.items())
        {
            if (IsSecretKey(key) && !element.is_structured())
                element = kRedacted;
            else
                RedactJson(element);
        }
    }
    else if (value.is_array())
        for (Json& element : value)
            RedactJson(element);
}

// libcurl hands over its bytes as size times count and takes any other returned number as a
// failure: a 0 from OnHeaderLine or OnBody therefore aborts the transfer.
size_t HeaderThunk(char* data, size_t size, size_t count, void* user)
{
    return static_cast<DudezaNetworkConnection*>(user)->OnHeaderLine(data, size * count);
}

size_t BodyThunk(char* data, size_t size, size_t count, void* user)
{
    return static_cast<DudezaNetworkConnection*>(user)->OnBody(data, size * count);
}

bool IsLoopbackAddress(const sockaddr* address)
{
    // The address is in network order; after ntohl its top byte tells the network, so 0x7F000001
    // shifted by 24 bits leaves 127. An address that is neither IPv4 nor IPv6 does not count as
    // loopback.
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    if (address->sa_family == AF_INET6)
        return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    return false;
}

// Opens the socket of a connection; refuses one to another machine over plain http after a
// redirect.
curl_socket_t OpenSocketThunk(void* easy, curlsocktype purpose, curl_sockaddr* address)
{
    long redirects = 0;
    char* url = nullptr;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_REDIRECT_COUNT, &redirects);
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_EFFECTIVE_URL, &url);
    // Five characters are enough to tell the schemes apart: "https" has an "s" where plain http
    // has its colon.
    const bool plain = url != nullptr && Veze::StringToLower(std::string(url).substr(0, 5)) == "http:";
    if (purpose == CURLSOCKTYPE_IPCXN && redirects > 0 && plain && !IsLoopbackAddress(&address->addr))
    {
        DudezaLog::getComponent().writeTitle(DUDEZA_LOG_WARN, "Network",
                                             "Refused a redirect to plain http off this machine: %s", url);
        // libcurl takes this value as a failed connect, so the transfer ends with an error that
        // OnTransferDone reports.
        return CURL_SOCKET_BAD;
    }
    // SOCK_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// The global set-up of libcurl has to happen once, before the first worker creates its transfers
// handle; run() sees to that.
std::once_flag gCurlInit;
std::mutex gLoggingIdLock;
int gNextLoggingId = 100;

} // namespace

// One worker thread's own state: its transfers handle, its stop flag, its run loop and the
// transfers in the handle. The thread holds it, and the component while the worker is its
// own; a worker stopped from its own thread (a completion callback's cleanup) runs its loop to
// the end with it, and the handle goes with the last holder.
struct DudezaNetworkWorker
{
    DudezaNetworkWorker() : mMulti(curl_multi_init()) {}
    ~DudezaNetworkWorker() { curl_multi_cleanup(mMulti); }
    // A copy would clean up the same transfers handle twice.
    DudezaNetworkWorker(const DudezaNetworkWorker&) = delete;
    DudezaNetworkWorker& operator=(const DudezaNetworkWorker&) = delete;

    // The run loop, while the worker serves it.
    std::shared_ptr<Veze::RunLoop> Loop() const
    {
        std::lock_guard lock(mLoopLock);
        return mLoop;
    }
    void SetLoop(std::shared_ptr<Veze::RunLoop> loop)
    {
        std::lock_guard lock(mLoopLock);
        mLoop = std::move(loop);
    }

    // Handles are added, driven and removed on the worker thread only; other threads may do no
    // more than wake it with curl_multi_wakeup, which libcurl allows from any thread.
    CURLM* const mMulti;
    // Set by exitEvent from another thread and read by mainWork before each round.
    std::atomic<bool> mCancelled{false};
    // Worker thread only: the transfers in the handle.
    std::vector<std::shared_ptr<DudezaNetworkConnection>> mActive;

private:
    // Guards the loop pointer, which the worker sets and clears while senders on other threads
    // read it.
    mutable std::mutex mLoopLock;
    std::shared_ptr<Veze::RunLoop> mLoop;
};

// ---- Facade ----

std::shared_ptr<DudezaNetwork> DudezaNetwork::getComponent()
{
    // Gives null when what is registered under the id is not a network component.
    return std::dynamic_pointer_cast<DudezaNetwork>(DudezaBase::getComponent(DUDEZA_NETWORK_COMPONENT_ID));
}

// ---- Connection ----

DudezaNetworkConnection::DudezaNetworkConnection(std::weak_ptr<DudezaNetworkImpl> manager,
                                                 std::shared_ptr<DudezaHttpRequest> request)
    : m_request(std::move(request)), m_manager(std::move(manager)), m_loggingId(NextLoggingId())
{
}

// Only the file is closed here. The libcurl handle must already be gone through DropTransfer,
// which is why the worker's active list holds the connection until then.
DudezaNetworkConnection::~DudezaNetworkConnection()
{
    CloseFile();
}

std::string DudezaNetworkConnection::NextLoggingId()
{
    std::lock_guard lock(gLoggingIdLock);
    const int id = gNextLoggingId;
    // Ids run from 100 to 1000 and then start again at 100, so an id marks a connection in nearby
    // log lines but is not unique for the whole run.
    gNextLoggingId = id >= 1000 ? 100 : id + 1;
    return std::to_string(id);
}

std::string DudezaNetworkConnection::description() const
{
    return Format("<DudezaNetworkConnection: %p, url: %s>", static_cast<const void*>(this),
                  m_request->url().c_str());
}

// The callback is handed out as a copy, so it runs without mCallbackLock held and may itself set
// or replace callbacks on this connection.
DudezaConnectionCallback DudezaNetworkConnection::headerCallback() const
{
    std::lock_guard lock(mCallbackLock);
    return m_headerCallback;
}

void DudezaNetworkConnection::setHeaderCallback(DudezaConnectionCallback callback)
{
    std::lock_guard lock(mCallbackLock);
    m_headerCallback = std::move(callback);
}

DudezaConnectionCallback DudezaNetworkConnection::progressCallback() const
{
    std::lock_guard lock(mCallbackLock);
    return m_progressCallback;
}

void DudezaNetworkConnection::setProgressCallback(DudezaConnectionCallback callback)
{
    std::lock_guard lock(mCallbackLock);
    m_progressCallback = std::move(callback);
}

DudezaConnectionCallback DudezaNetworkConnection::completionCallback() const
{
    std::lock_guard lock(mCallbackLock);
    return m_completionCallback;
}

void DudezaNetworkConnection::setCompletionCallback(DudezaConnectionCallback callback)
{
    std::lock_guard lock(mCallbackLock);
    m_completionCallback = std::move(callback);
}

// Waits for the end of the completion callback, not just for the completed response. Calling it
// from that callback would block for good, and so would calling it on the worker thread, which has
// to finish the transfer.
void DudezaNetworkConnection::wait()
{
    std::unique_lock lock(m_completionLock);
    m_completion.wait(lock, [this] { return mCallbackDone; });
}

// May be called from any thread. The completion callback runs on the calling thread before this
// returns, unless the connection had finished already; the worker drops the transfer afterwards.
void DudezaNetworkConnection::cancel()
{
    error(SdkError(DudezaNetworkErrorCancelled, std::nullopt));
}

// A suspended transfer is not paused but ended as cancelled; the component's resume() does not
// start it again.
void DudezaNetworkConnection::suspend()
{
    cancel();
}

void DudezaNetworkConnection::onTimeout()
{
    error(SdkError(DudezaNetworkErrorTimeout, std::string("Network request timeout")));
}

void DudezaNetworkConnection::error(DudezaErrorPtr failure)
{
    // The transfer itself is dropped on the worker, which alone touches the transport.
    mDropRequested = true;
    // The flag is set first and the worker woken last: woken before the flag was set, the worker
    // could find nothing to drop and go back to its poll.
    finishWithError(std::move(failure));
    if (const std::shared_ptr<DudezaNetworkImpl> manager = m_manager.lock())
        manager->Wake();
}

// Decides who finishes the connection: the first caller gets true, later ones false, so completion
// runs once. Taking mStateLock means that code which checks mFinished and then writes the response
// under that lock cannot be overtaken in between.
bool DudezaNetworkConnection::Claim()
{
    std::lock_guard lock(mStateLock);
    return !mFinished.exchange(true);
}

// Does not ask for the transfer to be dropped. It is called directly for connections that were not
// given to the worker and from OnTransferDone, which has set the flag already; to stop a running
// transfer use error(). The failure must not be null, as both log lines read it.
void DudezaNetworkConnection::finishWithError(DudezaErrorPtr failure)
{
    if (!Claim())
    {
        Log().writeSource(DUDEZA_LOG_INFO, this, "Finished connection %s skipped an error %s",
                          description().c_str(), failure->description().c_str());
        return;
    }
    Log().writeSource(DUDEZA_LOG_WARN, this, "Running connection %s failed for error %s",
                      description().c_str(), failure->description().c_str());
    {
        // Stored before Complete(), so the completion callback and the log find the error in the
        // response.
        std::lock_guard lock(mStateLock);
        m_response.setError(std::move(failure));
    }
    Complete();
}

// Ends the connection as a success. If a cancel or timeout was faster, this does nothing.
void DudezaNetworkConnection::finish()
{
    if (Claim())
        Complete();
}

// The common end of success and failure, entered only by the caller whose Claim() succeeded. It
// runs on that caller's thread, which may be the worker or whichever thread cancelled.
void DudezaNetworkConnection::Complete()
{
    {
        // The timer goes first, so that it does not fire for a connection that is done;
        // runOnRunLoop sets both fields under the same lock.
        std::lock_guard lock(mStateLock);
        if (mLoop && m_timeoutTimer != 0)
            mLoop->InvalidateTimer(m_timeoutTimer);
        m_timeoutTimer = 0;
    }
    // The response reads as completed before the callback runs: the callback may hand it to
    // another thread, which must not find it still running. Waiters go on once the callback is done.
    {
        std::lock_guard lock(m_completionLock);
        m_response.setIsCompleted(true);
    }
    logCommunication();
    // shared_from_this needs a connection owned by a shared_ptr, so a connection must not be
    // finished while it is being constructed.
    if (const DudezaConnectionCallback callback = completionCallback())
        callback(shared_from_this());
    {
        // Changed under the lock the waiters use: otherwise a waiter could test the flag, miss the
        // notification and sleep on.
        std::lock_guard lock(m_completionLock);
        mCallbackDone = true;
    }
    m_completion.notify_all();
    // Comes last so that the component's queue still holds a queued connection while its callback
    // runs and its waiters are released.
    if (const std::shared_ptr<DudezaNetworkImpl> manager = m_manager.lock())
        manager->removeConnection(this);
}

// Sets up the libcurl transfer and hands it to the worker's handle; mainWork then drives it.
// Worker thread only. A connection cancelled while it was queued is left alone, its callback
// having been claimed already.
void DudezaNetworkConnection::runOnRunLoop(const std::shared_ptr<Veze::RunLoop>& loop, void* multi)
{
    if (mFinished)
        return;
    logRequest();
    const DudezaUrlRequest& system = m_request->systemRequest();
    CURL* easy = curl_easy_init();
    if (easy == nullptr)
    {
        error(TransportError(CURLE_FAILED_INIT));
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, system.mUrl.c_str());
    // mainWork reads this pointer back when the transfer is done. It is a bare pointer, so the
    // active list must keep the connection alive as long as the handle exists.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    // Without this libcurl may use signals for its timeouts, which does not work in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Keeps a URL or a redirect from reaching the other protocols libcurl may support, such as
    // local files.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A sixth redirect ends the transfer with an error of libcurl.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // A redirect may lead to plain http only on this machine.
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, OpenSocketThunk);
    // The thunk gets the handle as its first argument and reads the redirect count and the current
    // URL from it.
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, easy);
    // Peers are always verified; a CA of the settings is trusted besides the system's.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host that was asked for, not merely that
    // it has a valid chain.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const std::shared_ptr<DudezaNetworkImpl> manager = m_manager.lock();
        manager && !manager->TrustedCAFile().empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, manager->TrustedCAFile().c_str());
    // The platform timeout is one of inactivity, as the transfer goes on while bytes arrive.
    const long seconds = std::max(1L, static_cast<long>(std::ceil(system.mTimeoutInterval)));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
    // Less than one byte a second for the given time counts as a stall. libcurl then ends the
    // transfer with the same timeout code as for a slow connect.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, HeaderThunk);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, BodyThunk);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Tells libcurl that no body will follow; with a custom method name alone it would wait for
    // the announced bytes.
    if (system.mMethod == "HEAD")
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    else if (system.mMethod != "GET" || !system.mBody.empty())
    {
        if (system.mMethod != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, system.mMethod.c_str());
        if (system.mMethod == "POST" || !system.mBody.empty())
        {
            // The size is given because a body may contain zero bytes, at which libcurl would stop
            // counting. It keeps only the pointer to the data, so the request's body must not
            // change while the transfer runs.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(system.mBody.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, system.mBody.data());
        }
    }
    curl_slist* headers = nullptr;
    // A header without a value is still sent: "Name;" is how the transfer library writes it
    // (a bare "Name:" would remove the header instead).
    for (const auto& [name, value] : system.mHeaders)
        headers = curl_slist_append(headers, (value.empty() ? name + ";" : name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before a body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy the list; it is kept here until DropTransfer has cleaned up the
    // handle.
    mHeaderList = headers;
    m_connection = easy;
    curl_multi_add_handle(static_cast<CURLM*>(multi), easy);

    // The transfer may be cancelled from another thread meanwhile, and Complete() reads the loop
    // and the timer under this lock.
    std::lock_guard lock(mStateLock);
    mLoop = loop;
    // setTimeout keeps both values equal, and then the inactivity limit is enough. They differ
    // when the system request was changed by itself: with a timeout of 5 and an interval of 30, a
    // timer ends the whole transfer after 5.2 seconds however steadily bytes arrive.
    if (m_request->timeout() != system.mTimeoutInterval)
    {
        // Held weakly, so a timer that is still pending does not keep a finished connection alive.
        std::weak_ptr<DudezaNetworkConnection> weak = weak_from_this();
        m_timeoutTimer = loop->ScheduleTimer(
            m_request->timeout() + 0.2, false,
            [weak]
            {
                if (const std::shared_ptr<DudezaNetworkConnection> connection = weak.lock())
                    connection->onTimeout();
            });
    }
}

// Releases all that the transfer holds. Worker thread only, and not from within a libcurl
// callback, as the handle is destroyed here. It also works for a connection whose transfer was not
// started, since the handle and the header list are then null.
void DudezaNetworkConnection::DropTransfer(void* multi)
{
    if (m_connection != nullptr)
    {
        // The handle has to leave the transfers handle before it is cleaned up.
        curl_multi_remove_handle(static_cast<CURLM*>(multi), static_cast<CURL*>(m_connection));
        curl_easy_cleanup(static_cast<CURL*>(m_connection));
        m_connection = nullptr;
    }
    curl_slist_free_all(static_cast<curl_slist*>(mHeaderList));
    mHeaderList = nullptr;
    CloseFile();
    // Still set when the download did not reach its target: the temporary file is removed.
    // CompleteDownload clears it once the file is in place.
    if (mDownloading)
    {
        std::error_code ignored;
        std::filesystem::remove(mTempPath, ignored);
        mDownloading = false;
    }
}

// Clears the pointer, so that DropTransfer and the destructor can both call it.
void DudezaNetworkConnection::CloseFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    mFileOpen = false;
}

// Gets one header line at a time and gathers a head in mPendingHead until the blank line that ends
// it. Returning less than the length stops the transfer.
size_t DudezaNetworkConnection::OnHeaderLine(const char* data, size_t length)
{
    if (mFinished)
        return 0;
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0)
    {
        // Each status line begins a new head, so headers of an interim reply or a redirect do not
        // mix with those of the final one.
        mPendingHead = DudezaUrlResponse();
        const size_t blank = line.find(' ');
        // For "HTTP/1.1 200 OK" the blank is at 8 and atoi reads 200, stopping at the next blank.
        // A line without a blank gives status 0.
        mPendingHead.mStatusCode = blank == std::string::npos ? 0 : std::atoi(line.c_str() + blank + 1);
        return length;
    }
    if (!line.empty())
    {
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
        {
            std::string value = line.substr(colon + 1);
            // Drops the blanks after the colon; with nothing but blanks the search finds no
            // position and the whole value is erased.
            value.erase(0, value.find_first_not_of(" \t"));
            // A name that comes twice in the same spelling keeps its last value.
            mPendingHead.mHeaders[line.substr(0, colon)] = value;
        }
        return length;
    }
    // The end of a head: an interim or a followed redirect is not the reply.
    const int status = mPendingHead.mStatusCode;
    if (status >= 100 && status < 200)
        return length;
    // Only with a Location does libcurl go on to another head; a 304, for example, comes without
    // one and is taken as the reply.
    if (status >= 300 && status < 400 && FindHeader(mPendingHead.mHeaders, "Location"))
        return length;
    ProcessHead();
    // ProcessHead may have finished the connection, as for an oversize body or a file that is
    // kept. The 0 then makes libcurl report a write error, which OnTransferDone ignores because
    // the connection is finished.
    return mFinished ? 0 : length;
}

// Publishes the final head and decides where the body goes: into memory, into a temporary file or
// nowhere. It runs on the worker before the first body bytes and may finish the connection itself.
void DudezaNetworkConnection::ProcessHead()
{
    // Tells OnTransferDone that the head has been handled, so the header callback does not run a
    // second time.
    mHeadDone = true;
    char* effective = nullptr;
    // This is the URL after all redirects, which may differ from the one requested.
    curl_easy_getinfo(static_cast<CURL*>(m_connection), CURLINFO_EFFECTIVE_URL, &effective);
    mPendingHead.mUrl = effective != nullptr ? effective : m_request->url();
    mPendingHead.mExpectedContentLength = -1;
    if (const std::optional<std::string> length = FindHeader(mPendingHead.mHeaders, "Content-Length"))
    {
        char* end = nullptr;
        const long long parsed = std::strtoll(length->c_str(), &end, 10);
        // The whole value must be a number of at least 0. With "12x", "-5" or an empty text the
        // length stays -1, unknown, and only the running count in OnBody limits the body.
        if (end != length->c_str() && *end == '\0' && parsed >= 0)
            mPendingHead.mExpectedContentLength = parsed;
    }
    const int status = mPendingHead.mStatusCode;
    const int64_t expected = mPendingHead.mExpectedContentLength;
    {
        std::lock_guard lock(mStateLock);
        // A connection cancelled in the meantime has given its response to the callback; its head
        // must not change any more.
        if (mFinished)
            return;
        m_response.setSystemResponse(mPendingHead);
    }
    if (status != 200)
        Log().writeSource(DUDEZA_LOG_ERROR, this, "Request %s is responded with http status %d and url %s",
                          description().c_str(), status, mPendingHead.mUrl.c_str());
    const std::optional<std::string>& target = m_request->targetFilePath();
    const bool toFile = target && !target->empty();
    const bool bodyComes = m_request->systemRequest().mMethod != "HEAD";
    // A reply announcing more than memory holds fails, a HEAD reply too, though no body follows.
    if (expected > DUDEZA_MAX_MEMORY_BODY && !toFile)
    {
        error(
            SdkError(DudezaNetworkErrorOversize,
                     Format("Request %s is oversize, please provide a local file path to download it as file",
                            description().c_str())));
        return;
    }
    // A HEAD reply may announce a larger file, because nothing of it will be transferred.
    if (bodyComes && expected > DUDEZA_MAX_DOWNLOAD_BODY)
    {
        error(SdkError(DudezaNetworkErrorOversize,
                       Format("Request %s exceeds the download size limit", description().c_str())));
        return;
    }
    {
        std::lock_guard lock(mStateLock);
        m_response.setDownloadedContentLength(0);
        Bytes buffer;
        // The server's number only sizes the first allocation: an unknown length of -1 becomes 0,
        // and a large download is capped at the memory limit. The buffer is set even when nothing
        // follows, so an empty body reads as present but empty.
        buffer.reserve(static_cast<size_t>(std::clamp<int64_t>(expected, 0, DUDEZA_MAX_MEMORY_BODY)));
        m_response.setData(std::move(buffer));
    }
    // Runs on the worker once the head is published but before an existing file is looked at, so
    // the callback can still cancel; the check of mFinished below serves that case.
    if (const DudezaConnectionCallback callback = headerCallback())
        callback(shared_from_this());
    // The body of any status but 200 is kept in memory even when a target file is given, so an
    // error page does not replace the file.
    if (!toFile || status != 200 || mFinished)
        return;

    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // A missing or unreadable date counts as now, so the policy of keeping a newer file then holds
    // only for one whose time is not before this moment.
    const int64_t lastModified =
        ParseLastModified(FindHeader(mPendingHead.mHeaders, "Last-Modified").value_or(std::string()), now);
    {
        std::lock_guard lock(mStateLock);
        m_response.setLastModified(lastModified);
    }
    std::error_code failure;
    if (std::filesystem::exists(*target, failure))
    {
        const int policy = m_request->overwritePolicy();
        struct stat info
        {
        };
        const bool known = ::stat(target->c_str(), &info) == 0;
        // A file of the same age is kept too: with a reply dated 900, a file time of 900 or 1000
        // keeps the file and 899 does not.
        const bool newer =
            known && (policy & DUDEZA_OVERWRITE_KEEP_NEWER) != 0 && info.st_mtime >= lastModified;
        // An unknown length is -1 and matches no file size, so this policy then does not apply.
        const bool sameSize = known && (policy & DUDEZA_OVERWRITE_KEEP_SAME_SIZE) != 0 &&
                              expected == static_cast<int64_t>(info.st_size);
        if (newer || sameSize)
        {
            // The file that is there counts as the result: the connection ends as a success
            // without a body, and the worker drops the transfer.
            mDropRequested = true;
            finish();
            return;
        }
    }
    if (!StartDownload())
        error(SdkError(DudezaNetworkErrorFileHandle,
                       Format("Cannot create file handle for file %s", target->c_str())));
}

// Opens the temporary file that the body is written to until it is complete, so a broken transfer
// leaves the target as it was. False leaves no file open.
bool DudezaNetworkConnection::StartDownload()
{
    DudezaApplicationEnvironment* environment = DudezaApplicationEnvironment::getComponent();
    if (environment == nullptr)
        return false;
    std::error_code ignored;
    // A failure here is not looked at, as mkstemp then fails in the missing directory.
    std::filesystem::create_directories(environment->getTempPath(), ignored);
    // A unique, new file: two downloads to one name never share a temporary file.
    const std::string name = std::filesystem::path(*m_request->targetFilePath()).filename().string();
    std::string pattern = environment->getTempPath() + "/" + name + ".XXXXXX";
    // mkstemp creates the file and writes the name it chose into the pattern, which is why the
    // pattern is a changeable string and becomes mTempPath below.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    m_file = fdopen(fd, "wb");
    if (m_file == nullptr)
    {
        // fdopen takes over the descriptor only when it succeeds; after a failure it has to be
        // closed by hand.
        close(fd);
        std::filesystem::remove(pattern, ignored);
        return false;
    }
    mTempPath = pattern;
    mDownloading = true;
    mFileOpen = true;
    return true;
}

// Writes the gathered bytes to the temporary file and empties the buffer, which keeps its memory
// for the next chunk. The caller holds mStateLock and, when there are bytes, has the file open. A
// short write counts as failure.
bool DudezaNetworkConnection::FlushBuffer()
{
    std::optional<Bytes>& buffer = m_response.mutableData();
    if (!buffer || buffer->empty())
        return true;
    const bool written = std::fwrite(buffer->data(), 1, buffer->size(), m_file) == buffer->size();
    buffer->clear();
    return written;
}

// Gathers the body. Without a download all of it stays in memory up to the memory limit; with one
// the buffer is flushed whenever it reaches the chunk size. The limits are checked against the
// bytes really received, as the announced length may be missing or wrong.
size_t DudezaNetworkConnection::OnBody(const char* data, size_t length)
{
    // The failure is carried out of the block because error() takes mStateLock again through
    // Claim() and also runs the completion callback.
    std::optional<DudezaErrorPtr> failure;
    {
        std::lock_guard lock(mStateLock);
        if (mFinished)
            return 0;
        std::optional<Bytes>& buffer = m_response.mutableData();
        if (!buffer)
            buffer = Bytes();
        buffer->insert(buffer->end(), data, data + length);
        const int64_t downloaded = m_response.downloadedContentLength() + static_cast<int64_t>(length);
        m_response.setDownloadedContentLength(downloaded);
        if (!mDownloading && downloaded > DUDEZA_MAX_MEMORY_BODY)
            failure = SdkError(
                DudezaNetworkErrorOversize,
                Format("Request %s is oversize, please provide a local file path to download it as file",
                       description().c_str()));
        else if (mDownloading && downloaded > DUDEZA_MAX_DOWNLOAD_BODY)
            failure = SdkError(DudezaNetworkErrorOversize,
                               Format("Request %s exceeds the download size limit", description().c_str()));
        else if (mDownloading && buffer->size() >= DUDEZA_DOWNLOAD_CHUNK && !FlushBuffer())
            failure = FileError("Cannot write file " + mTempPath);
    }
    if (failure)
    {
        error(*failure);
        return 0;
    }
    if (const DudezaConnectionCallback callback = progressCallback())
        callback(shared_from_this());
    return length;
}

// Moves a finished download to its target. On false mDownloading stays set, so DropTransfer
// removes the temporary file.
bool DudezaNetworkConnection::CompleteDownload(std::string* failure)
{
    namespace fs = std::filesystem;
    bool flushed = false;
    {
        std::lock_guard lock(mStateLock);
        flushed = FlushBuffer();
    }
    // The call stands left of "&&" so that it is made even after an earlier failure; the fclose
    // below must happen in any case, and an error that shows only at closing, such as a full disk,
    // still counts.
    flushed = std::fflush(m_file) == 0 && flushed;
    flushed = std::fclose(m_file) == 0 && flushed;
    // fclose releases the stream even when it reports an error, so the pointer must not reach
    // CloseFile again.
    m_file = nullptr;
    mFileOpen = false;
    if (!flushed)
    {
        *failure = "Cannot write file " + mTempPath;
        return false;
    }
    const fs::path target(*m_request->targetFilePath());
    std::error_code error;
    if (fs::exists(target, error))
        fs::remove(target, error);
    else if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    if (!error)
    {
        // Within one file system a rename moves the file in one step, without copying its bytes.
        fs::rename(mTempPath, target, error);
        if (error)
        {
            // Another file system: copy, then drop the temporary file.
            error.clear();
            fs::copy_file(mTempPath, target, fs::copy_options::overwrite_existing, error);
        }
    }
    if (error)
    {
        *failure = error.message();
        return false;
    }
    std::error_code ignored;
    // After a rename nothing is left under this name and the call does nothing; after a copy it
    // removes the source.
    fs::remove(mTempPath, ignored);
    mDownloading = false;
    return true;
}

// Called by mainWork when libcurl reports a transfer as done; maps its result and the HTTP status
// to success or an error.
void DudezaNetworkConnection::OnTransferDone(int curlCode)
{
    // Set before any return, so the sweep that follows in mainWork drops the handle whichever way
    // this ends.
    mDropRequested = true;
    if (mFinished)
        return;
    const auto code = static_cast<CURLcode>(curlCode);
    // Covers the slow connect and the stalled transfer alike. The libcurl error is kept as the
    // cause under the SDK's own timeout code.
    if (code == CURLE_OPERATION_TIMEDOUT)
    {
        finishWithError(DudezaError::errorWithErrorCause(TransportError(code), DudezaNetworkErrorTimeout,
                                                         std::string("Network request timeout")));
        return;
    }
    if (code != CURLE_OK)
    {
        finishWithError(TransportError(code));
        return;
    }
    // No head was taken as the reply while the lines came in, so what has been gathered is
    // published now and the header callback still gets its call.
    if (!mHeadDone)
        ProcessHead();
    // ProcessHead, or the header callback it runs, may have finished the connection.
    if (mFinished)
        return;
    std::string failure;
    // The file is in its place before the completion callback runs, so the callback can open the
    // target.
    if (mDownloading && !CompleteDownload(&failure))
    {
        finishWithError(FileError(failure));
        return;
    }
    const int status = m_response.statusCode();
    // Only 200 is a success. Other statuses, 204 and 206 among them, end with an error that has
    // the status as its code, while head and body stay readable in the response.
    if (status == 200)
        finish();
    else
        finishWithError(std::make_shared<DudezaError>(
            nullptr, DUDEZA_HTTP_ERROR_DOMAIN, status,
            Format("Request %s is responded with http status %d and url %s", description().c_str(), status,
                   m_response.url().value_or(std::string()).c_str())));
}

// Reads a date such as "Sun, 06 Nov 1994 08:49:37 GMT" as seconds since the epoch. Whatever cannot
// be read gives NOW, so callers need no case for failure.
int64_t DudezaNetworkConnection::ParseLastModified(const std::string& header, int64_t now)
{
    if (header.size() < 5)
        return now;
    struct Zone
    {
        const char* mName;
        int mHours;
    };
    static const Zone kZones[] = {{"GMT", 0},  {"UTC", 0},  {"EST", -5}, {"EDT", -4}, {"CST", -6},
                                  {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}};
    // The last three characters are taken as the zone. An offset such as "+0000" is therefore
    // split in two, and the "+0" left in the stamp makes the result NOW.
    const std::string zone = header.substr(header.size() - 3);
    const std::string stamp = header.substr(0, header.size() - 3);
    std::tm time{};
    const char* end = strptime(stamp.c_str(), "%a, %d %b %Y %H:%M:%S", &time);
    if (end == nullptr)
        return now;
    for (; *end != '\0'; ++end)
        if (*end != ' ')
            return now;
    for (const Zone& known : kZones)
        if (zone == known.mName)
            return static_cast<int64_t>(timegm(&time)) - known.mHours * 3600;
    // An unknown zone name reads as the machine's own zone.
    time.tm_isdst = -1;
    // mktime reads the fields in the machine's zone; with the flag at -1 it works out itself
    // whether summer time applied on that date.
    const time_t local = mktime(&time);
    return local == static_cast<time_t>(-1) ? now : static_cast<int64_t>(local);
}

// ---- Communication log ----

std::string DudezaNetworkConnection::beautifyJSONString(const std::string& text)
{
    std::string out;
    std::string open;
    auto tabs = [](size_t count) { return std::string(count, '\t'); };
    for (char c : text)
    {
        if (c == '{' || c == '[')
        {
            open.push_back(c);
            out += c;
            out += "\n" + tabs(open.size());
        }
        else if (c == ',')
        {
            out += ",\n" + tabs(open.size());
        }
        else if (c == '}' || c == ']')
        {
            // A bracket that closes nothing, or the wrong kind, means the text is not in order; it
            // is then given back unchanged instead of half indented.
            if (open.empty() || open.back() != (c == '}' ? '{' : '['))
                return text;
            open.pop_back();
            out += "\n" + tabs(open.size());
            out += c;
        }
        else
            out += c;
    }
    return out;
}

std::string DudezaNetworkConnection::RedactHeader(const std::string& name, const std::string& value)
{
    const std::string lower = Veze::StringToLower(name);
    return lower == "qvm-session" || lower == "qvm-user-id" ? kRedacted : value;
}

std::string DudezaNetworkConnection::RedactBody(const std::string& body)
{
    // Parsed with the depth bound of all outside JSON: the walk below recurses. A body that
    // opens as JSON but does not read whole (too deep, or cut) is not shown at all: its secrets
    // could not be found.
    std::optional<Json> parsed = DudezaUtility::convertJSONStringToObject(body);
    // A lone value such as 42 parses too but has no keys, so it goes on to the form reading and
    // comes out as it is.
    if (parsed && parsed->is_structured())
    {
        RedactJson(*parsed);
        // The text is written anew from the parsed object, so spacing and key order in the log may
        // differ from the bytes sent.
        return parsed->dump();
    }
    const size_t first = body.find_first_not_of(" \t\r\n");
    if (!parsed && first != std::string::npos && (body[first] == '{' || body[first] == '['))
        return "<body not shown: not whole JSON>";
    // A form body: "key=value" pairs.
    std::string out;
    size_t at = 0;
    // The bound includes the size itself, so that a body ending in "&" still has its last, empty
    // pair and keeps the sign.
    while (at <= body.size())
    {
        // Without another "&" find gives the largest size, and the minimum turns that into the end
        // of the body.
        const size_t end = std::min(body.find('&', at), body.size());
        const std::string pair = body.substr(at, end - at);
        const size_t equals = pair.find('=');
        if (!out.empty() || at > 0)
            out += '&';
        // "token=abc&x=1" becomes "token=<redacted>&x=1": the key and its "=" stay and only the
        // value is replaced.
        out += equals != std::string::npos && IsSecretKey(pair.substr(0, equals))
                   ? pair.substr(0, equals + 1) + kRedacted
                   : pair;
        at = end + 1;
    }
    return out;
}

// Shared by the log lines at the start and at the end. The flag chooses when a body is indented:
// set, a missing type or one that contains a JSON type is enough; not set, the type must be
// exactly a JSON type, so "application/json; charset=utf-8" is left flat.
std::string DudezaNetworkConnection::RequestLines(bool prettyUnlessForeignType) const
{
    std::string text =
        Format("REQUEST: %s %s\n", m_request->systemRequest().mMethod.c_str(), m_request->url().c_str());
    for (const auto& [name, value] : m_request->headers())
        text += Format("REQ HEADER: %s VALUE: %s\n", name.c_str(), RedactHeader(name, value).c_str());
    if (!m_request->data().empty())
    {
        const std::string body = RedactBody(std::string(m_request->data().begin(), m_request->data().end()));
        const std::optional<std::string> type = FindHeader(m_request->headers(), "Content-Type");
        bool pretty = false;
        if (prettyUnlessForeignType)
            pretty = !type || type->find("application/json") != std::string::npos ||
                     type->find("text/json") != std::string::npos;
        else
            pretty = type && (*type == "application/json" || *type == "text/json");
        text += Format("REQ BODY: \n%s\n", (pretty ? beautifyJSONString(body) : body).c_str());
    }
    return text;
}

void DudezaNetworkConnection::logRequest() const
{
    // Redacting and formatting a body is costly, so nothing is built when the line would be
    // dropped anyway.
    if (!Verbose())
        return;
    std::string text = Format("\n>>>> CONNECTION ID %s BEGIN >>>>>>>>>>>>>>>\n", m_loggingId.c_str());
    text += RequestLines(false);
    text += std::string(44, '<');
    Log().writeSource(DUDEZA_LOG_VERBOSE, this, "%s", text.c_str());
}

void DudezaNetworkConnection::logCommunication() const
{
    if (!Verbose())
        return;
    // Held while the response is read, so the caller must not hold it; Complete() has released it
    // by the time it logs.
    std::lock_guard lock(mStateLock);
    std::string text = Format("\n>>>> CONNECTION ID %s FINISHED >>>>>>>>\n", m_loggingId.c_str());
    text += ">>>> REQUEST >>>>>>>>>>>>>>>>>>>>>>>>\n";
    text += RequestLines(true);
    text += "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n";
    text += ">>>> RESPONSE >>>>>>>>>>>>>>>>>>>>>>>\n";
    text += Format("RESP URL: %s\n", m_response.url().value_or("(null)").c_str());
    text += Format("RESP STATUS: %d\n", m_response.statusCode());
    const HttpHeaders headers = m_response.headers();
    for (const auto& [name, value] : headers)
        text += Format("RESP HEADER: %s VALUE: %s\n", name.c_str(), RedactHeader(name, value).c_str());
    if (m_response.error())
        text += Format("RESP ERROR: %s\n", m_response.error()->description().c_str());
    if (mFileOpen)
        text += Format("RESP FILE: %s\n", m_request->targetFilePath().value_or("").c_str());
    else if (m_response.data() && !m_response.data()->empty())
    {
        const std::string body =
            RedactBody(std::string(m_response.data()->begin(), m_response.data()->end()));
        const std::optional<std::string> type = FindHeader(headers, "Content-Type");
        const std::optional<std::string> server = FindHeader(headers, "Server");
        const bool jsonType = !type || type->find("application/json") != std::string::npos ||
                              type->find("text/json") != std::string::npos;
        // A reply is indented only when it names a server other than the back end's own; without a
        // Server header it stays as it came.
        const bool pretty = jsonType && server && server->find(kServerSignature) == std::string::npos;
        text += Format("RESP DATA:\n%s\n", (pretty ? beautifyJSONString(body) : body).c_str());
    }
    text += "<<<< CONNECTION FINISHED <<<<<<<<<<<<<<<";
    Log().writeSource(DUDEZA_LOG_VERBOSE, this, "%s", text.c_str());
}

// ---- Component: transfers ----

DudezaNetworkImpl::DudezaNetworkImpl()
    : m_reachability(DudezaNetworkReachability::reachabilityForInternetConnection())
{
}

// The ping timer and the observer are removed before the worker is stopped, because both call back
// through a plain pointer to this component.
DudezaNetworkImpl::~DudezaNetworkImpl()
{
    stopPing();
    if (mReachabilityObserver != 0)
        Veze::NotificationCenter::Default().RemoveObserver(mReachabilityObserver);
    StopWorker();
}

void DudezaNetworkImpl::ReadSettings()
{
    // Emptied first, so a repeated setup() replaces the addresses instead of adding to them.
    mProbeURLs.clear();
    const std::optional<Json> probes = InfoDictionaryValue(DUDEZA_INFO_KEY_PROBE_URLS);
    if (probes && probes->is_array())
        for (const Json& url : *probes)
            if (url.is_string())
                mProbeURLs.push_back(url.get<std::string>());
    // Two addresses, the missing ones empty: an empty one is never probed.
    mProbeURLs.resize(2);
    const std::optional<Json> ca = InfoDictionaryValue(DUDEZA_INFO_KEY_TRUSTED_CA_FILE);
    // An empty path leaves libcurl with its default certificates.
    mTrustedCA = ca && ca->is_string() ? ca->get<std::string>() : std::string();
}

DudezaConnectionPtr DudezaNetworkImpl::sendGetRequest(const std::string& url,
                                                      DudezaConnectionCallback completion)
{
    return sendRequest(DudezaHttpRequest::requestWithURL(url), std::move(completion));
}

DudezaConnectionPtr DudezaNetworkImpl::sendPostRequest(const std::string& url, Bytes body,
                                                       DudezaConnectionCallback completion)
{
    std::shared_ptr<DudezaHttpRequest> request = DudezaHttpRequest::requestWithURL(url);
    request->setMethod(DudezaHttpMethodPost);
    request->setData(std::move(body));
    return sendRequest(request, std::move(completion));
}

DudezaConnectionPtr DudezaNetworkImpl::sendDeleteRequest(const std::string& url,
                                                         DudezaConnectionCallback completion)
{
    std::shared_ptr<DudezaHttpRequest> request = DudezaHttpRequest::requestWithURL(url);
    request->setMethod(DudezaHttpMethodDelete);
    return sendRequest(request, std::move(completion));
}

DudezaConnectionPtr DudezaNetworkImpl::sendRequest(std::shared_ptr<DudezaHttpRequest> request,
                                                   DudezaConnectionCallback completion)
{
    std::shared_ptr<DudezaNetworkConnection> connection =
        request->runInBackground()
            ? std::make_shared<DudezaBackgroundNetworkConnection>(weak_from_this(), std::move(request))
            : std::make_shared<DudezaNetworkConnection>(weak_from_this(), std::move(request));
    // Set before anything can finish the connection, as both refusals below call it.
    connection->setCompletionCallback(std::move(completion));
    const DudezaNetworkStatus status = m_status.load();
    // A refused request calls back on the caller's thread before this method returns, and it does
    // not enter the queue. The probes do not come through here, otherwise a lost network could not
    // be noticed as back.
    if (status != DUDEZA_NETWORK_OK)
    {
        connection->finishWithError(SdkError(
            DudezaNetworkErrorNoNetwork, "No network connection, network status " +
                                             DudezaNetworkHelpers::stringFromDudezaNetworkStatus(status)));
        return connection;
    }
    {
        // The check and the queueing share one lock with cleanup(): a request is either in the
        // queue when cleanup cancels it or is refused below.
        std::lock_guard lock(mLock);
        if (!m_quiting)
        {
            m_queue.push_back(connection);
            StartOnWorker(connection);
            return connection;
        }
    }
    // Sent while the clean-up cancels the queue (a cancelled request's callback sending its
    // next one): it is cancelled at once like the queued ones. Left unqueued and unfinished it
    // would never call back, a wait on it would never return, and a callback that holds the
    // caller's own handle would keep both alive for good.
    connection->finishWithError(SdkError(DudezaNetworkErrorCancelled, std::nullopt));
    return connection;
}

// The caller holds mLock. mainWork publishes its loop and starts the queue under the same lock, so
// each queued connection is started from one side only: here when the loop is up, there when it is
// not.
void DudezaNetworkImpl::StartOnWorker(const std::shared_ptr<DudezaNetworkConnection>& connection)
{
    std::shared_ptr<DudezaNetworkWorker> worker;
    {
        std::lock_guard exitLock(m_exitLock);
        worker = mWorker;
    }
    std::shared_ptr<Veze::RunLoop> loop = worker ? worker->Loop() : nullptr;
    // Without a run loop the worker starts the queue when it comes up.
    if (!loop)
        return;
    std::weak_ptr<DudezaNetworkConnection> weak = connection;
    // The call holds its run loop and worker weakly: a call the loop never runs must keep neither
    // alive.
    std::weak_ptr<Veze::RunLoop> weakLoop = loop;
    std::weak_ptr<DudezaNetworkWorker> weakWorker = worker;
    loop->Perform(
        [weak, weakLoop, weakWorker]
        {
            const std::shared_ptr<Veze::RunLoop> current = weakLoop.lock();
            const std::shared_ptr<DudezaNetworkWorker> on = weakWorker.lock();
            // A connection cancelled between the call and its turn on the worker is not started at
            // all.
            if (const std::shared_ptr<DudezaNetworkConnection> started = weak.lock();
                current && on && started && !started->DropRequested())
            {
                // Entered before the start, because libcurl gets only bare pointers to the
                // connection, and so that a start that fails at once is still swept up.
                on->mActive.push_back(started);
                started->runOnRunLoop(current, on->mMulti);
            }
        });
    // The worker may be asleep in its poll for up to a second and would start the transfer only
    // afterwards.
    curl_multi_wakeup(worker->mMulti);
}

// Takes only m_exitLock and not mLock, so it does not have to wait for a thread that holds the
// queue.
void DudezaNetworkImpl::Wake()
{
    std::shared_ptr<DudezaNetworkWorker> worker;
    {
        std::lock_guard exitLock(m_exitLock);
        worker = mWorker;
    }
    if (worker)
        curl_multi_wakeup(worker->mMulti);
}

void DudezaNetworkImpl::run()
{
    std::lock_guard lock(mLock);
    // A joinable thread means the worker is there already; a second call changes nothing.
    if (m_masterThread.joinable())
        return;
    std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto worker = std::make_shared<DudezaNetworkWorker>();
    {
        // The worker is stored before its thread starts, so a request that finds a running loop
        // also finds the worker it belongs to.
        std::lock_guard exitLock(m_exitLock);
        mWorker = worker;
    }
    // The thread's own reference keeps the worker alive after StopWorker has let go of the
    // component's.
    m_masterThread = std::thread([this, worker] { mainWork(*worker); });
}

// Once the queue is started the loop touches only the worker's own state and the connections:
// a worker stopped from its own thread runs on after the component may have gone.
void DudezaNetworkImpl::mainWork(DudezaNetworkWorker& worker)
{
    // The worker's timers follow the main run loop's clock, which tests step.
    auto loop = std::make_shared<Veze::RunLoop>([] { return Veze::RunLoop::Main().Now(); });
    CURLM* const multi = worker.mMulti;
    {
        // Publishing the loop and starting the queue form one step for sendRequest, which holds
        // the same lock. Released in between, a new connection could be started twice.
        std::lock_guard lock(mLock);
        worker.SetLoop(loop);
        for (const std::shared_ptr<DudezaNetworkConnection>& connection : m_queue)
            if (!connection->DropRequested())
            {
                worker.mActive.push_back(connection);
                connection->runOnRunLoop(loop, multi);
            }
    }
    while (!worker.mCancelled)
    {
        // Runs the starts handed over by StartOnWorker and the connections' timeouts before
        // libcurl gets its turn, so a new transfer is driven in the same round.
        loop->RunDue();
        int running = 0;
        // The header and body callbacks of the connections run inside this call.
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            void* owner = nullptr;
            // Reads back the pointer set in runOnRunLoop. No handle is removed within this loop,
            // since removing one would make the message unusable.
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            static_cast<DudezaNetworkConnection*>(owner)->OnTransferDone(message->data.result);
        }
        // Transfers are dropped here, outside every libcurl callback.
        for (auto it = worker.mActive.begin(); it != worker.mActive.end();)
        {
            if ((*it)->DropRequested())
            {
                (*it)->DropTransfer(multi);
                it = worker.mActive.erase(it);
            }
            else
                ++it;
        }
        // One second is the longest sleep; libcurl's own deadline can shorten it, and -1 means it
        // has none. With 350 from libcurl and no timer, the poll waits 350 ms.
        long waitMs = 1000;
        long curlMs = -1;
        curl_multi_timeout(multi, &curlMs);
        if (curlMs >= 0)
            waitMs = std::min(waitMs, curlMs);
        // Timers run on an injectable clock that may jump: look again often while any is set.
        const double next = loop->NextFireTime();
        if (next < 1e300)
            waitMs = std::min(waitMs, std::clamp(static_cast<long>((next - loop->Now()) * 1000.0), 0L, 20L));
        // Returns early when a socket is ready or another thread calls curl_multi_wakeup.
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
    }
    // Transfers that are left are released without a completion call; cleanup() has cancelled the
    // queued ones before it stops the worker.
    for (const std::shared_ptr<DudezaNetworkConnection>& connection : worker.mActive)
        connection->DropTransfer(multi);
    worker.mActive.clear();
    // From here on StartOnWorker finds no loop and hands nothing more to this worker.
    worker.SetLoop(nullptr);
}

void DudezaNetworkImpl::exitEvent()
{
    std::shared_ptr<DudezaNetworkWorker> worker;
    {
        std::lock_guard exitLock(m_exitLock);
        worker = mWorker;
    }
    if (!worker)
        return;
    // The flag comes before the wake-up: the other way round the worker could wake, see no stop
    // and sleep again.
    worker->mCancelled = true;
    curl_multi_wakeup(worker->mMulti);
}

void DudezaNetworkImpl::StopWorker()
{
    std::thread thread;
    {
        std::lock_guard lock(mLock);
        // The thread is moved out under the lock, so of two callers only one stops it and the
        // other finds nothing to join. Waiting for it happens without the lock, because the worker
        // needs mLock to start its queue and to remove finished connections.
        thread = std::move(m_masterThread);
    }
    if (!thread.joinable())
        return;
    // Has to come before the reset below, as it reaches the worker through the member.
    exitEvent();
    {
        std::lock_guard exitLock(m_exitLock);
        mWorker.reset();
    }
    // On its own thread (a completion callback's cleanup) the worker cannot be waited for: it
    // ends its loop once the callback has returned, and its transfers handle goes with it.
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

void DudezaNetworkImpl::removeConnection(DudezaNetworkConnection* connection)
{
    std::lock_guard lock(mLock);
    // While cleaning up the queue is left alone; cleanup() empties it itself at the end.
    if (m_quiting)
        return;
    std::erase_if(m_queue, [connection](const auto& queued) { return queued.get() == connection; });
}

bool DudezaNetworkImpl::WorkerRunning() const
{
    std::lock_guard lock(mLock);
    return m_masterThread.joinable();
}

// Counts waiting and running connections alike, as one leaves the queue only when it has
// completed.
size_t DudezaNetworkImpl::QueueSize() const
{
    std::lock_guard lock(mLock);
    return m_queue.size();
}

void DudezaNetworkImpl::suspend()
{
    std::vector<std::shared_ptr<DudezaNetworkConnection>> queued;
    {
        std::lock_guard lock(mLock);
        if (!m_masterThread.joinable())
            return;
        // Works on a copy: each cancelled connection removes itself from the queue, and its
        // callback runs without this lock held.
        queued.assign(m_queue.begin(), m_queue.end());
    }
    for (const std::shared_ptr<DudezaNetworkConnection>& connection : queued)
        connection->suspend();
}

// Only looks at the network anew; requests cancelled by suspend() have to be sent again by their
// callers.
void DudezaNetworkImpl::resume()
{
    detect();
}

// Cancels what is queued, stops the worker and returns to the state before setup(), which may then
// be called again.
void DudezaNetworkImpl::cleanup()
{
    {
        std::lock_guard lock(mLock);
        // Set before the cancelling: from now on new requests are refused, detection does not
        // start, and a failed probe does not send the next one.
        m_quiting = true;
        stopPing();
        if (m_reachability)
            m_reachability->stopNotifier();
        if (mReachabilityObserver != 0)
            Veze::NotificationCenter::Default().RemoveObserver(mReachabilityObserver);
        mReachabilityObserver = 0;
        m_detecting = false;
        if (m_masterThread.joinable())
        {
            // Cancelled connections stay queued (and are not removed) while quitting.
            const std::vector<std::shared_ptr<DudezaNetworkConnection>> queued(m_queue.begin(),
                                                                               m_queue.end());
            for (const std::shared_ptr<DudezaNetworkConnection>& connection : queued)
                connection->cancel();
        }
    }
    // Called without mLock, which the worker may need before it can reach the end of its loop.
    StopWorker();
    std::lock_guard lock(mLock);
    m_queue.clear();
    setStatus(DUDEZA_NETWORK_UNKNOWN);
    // Cleared last, once the queue is empty and the status is reset, so that a request sent in
    // between is still refused.
    m_quiting = false;
}

// ---- Component: status detection ----

void DudezaNetworkImpl::setup()
{
    // Comes before the detection, which reads the first probe address without checking that the
    // list has one.
    ReadSettings();
    if (!m_detecting && m_status == DUDEZA_NETWORK_UNKNOWN)
        initialDetect();
}

void DudezaNetworkImpl::initialDetect()
{
    // The observer is added once; cleanup() removes it and sets the id to 0, so a later setup adds
    // it again.
    if (mReachabilityObserver == 0)
        mReachabilityObserver = Veze::NotificationCenter::Default().AddObserver(
            DUDEZA_NOTIFICATION_NETWORK_REACHABILITY_CHANGE,
            [this](const Veze::Notification& notification)
            {
                const auto found = notification.mUserInfo.find("object");
                // This form of any_cast gives null for a value of another type instead of
                // throwing, so a foreign notification is passed over.
                const auto* sender = found == notification.mUserInfo.end()
                                         ? nullptr
                                         : std::any_cast<DudezaNetworkReachability*>(&found->second);
                if (sender != nullptr && *sender == m_reachability.get())
                    onNetworkReachabilityChange();
            });
    if (m_reachability)
        m_reachability->startNotifier();
    // The probe may be queued before there is a worker; the worker starts it when it comes up.
    detect();
    run();
}

void DudezaNetworkImpl::detect()
{
    {
        std::lock_guard lock(mLock);
        // One detection runs at a time: the exchange lets the first caller through and sends
        // others away. The quitting flag is tested first, so that a refused call does not leave
        // m_detecting set.
        if (m_quiting || m_detecting.exchange(true))
            return;
    }
    stopPing();
    int reachable = 0;
    if (m_reachability)
    {
        m_reachability->check();
        reachable = m_reachability->status();
    }
    // Gives requests a first answer from the interfaces while the probe is still under way; with
    // an unknown status they would be refused.
    if (m_status == DUDEZA_NETWORK_UNKNOWN)
        setStatus(reachable != 0 ? DUDEZA_NETWORK_OK : DUDEZA_NETWORK_NONE);
    // Without a probe address the interfaces alone tell the status: nothing is sent.
    if (mProbeURLs[0].empty())
    {
        setStatus(reachable != 0 ? DUDEZA_NETWORK_OK : DUDEZA_NETWORK_NONE);
        m_detecting = false;
        return;
    }
    // State 1 means the interfaces look usable and state 2 that they do not; the answer to the
    // probe is judged by it.
    m_networkDetectionState = reachable != 0 ? 1 : 2;
    verifyReachability(mProbeURLs[0], 5.0);
}

// Sends a HEAD request straight into the queue, past the status check of sendRequest, because it
// has to run just when the status is not OK. At the front of the queue it is the first to start
// when the worker comes up.
void DudezaNetworkImpl::verifyReachability(const std::string& url, double timeout)
{
    auto request = DudezaHttpRequest::requestWithURL(url);
    request->setMethod(DudezaHttpMethodHead);
    request->setTimeout(timeout);
    auto connection = std::make_shared<DudezaNetworkConnection>(weak_from_this(), request);
    connection->setCompletionCallback([this](const DudezaConnectionPtr& done)
                                      { onReachabilityVerification(done); });
    std::lock_guard lock(mLock);
    m_queue.push_front(connection);
    StartOnWorker(connection);
}

// Takes the result of a probe one step further. Any success means OK and ends the detection.
// Failures go from state 1 to the second address (state 3) and then to the ping timer (state 4).
void DudezaNetworkImpl::onReachabilityVerification(const DudezaConnectionPtr& connection)
{
    const DudezaErrorPtr failure = connection->response().error();
    if (!failure)
    {
        setStatus(DUDEZA_NETWORK_OK);
        m_detecting = false;
        stopPing();
        return;
    }
    bool quitting = false;
    {
        // Read under the lock, as cleanup() sets it there; a probe cancelled by the clean-up must
        // not send another one.
        std::lock_guard lock(mLock);
        quitting = m_quiting;
    }
    if (quitting)
    {
        m_detecting = false;
        return;
    }
    const int state = m_networkDetectionState;
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "ERROR %s for detection state %d",
                      failure->description().c_str(), state);
    switch (state)
    {
    // The interfaces are up but the first address does not answer. While the second, more patient
    // probe runs, m_detecting stays set, so no other detection begins beside it.
    case 1:
        setStatus(DUDEZA_NETWORK_DEAD);
        m_networkDetectionState = 3;
        if (!mProbeURLs[1].empty())
        {
            verifyReachability(mProbeURLs[1], 40.0);
            break;
        }
        // No second address: as if it failed too.
        startPing();
        m_detecting = false;
        break;
    // Both the interfaces and the probe say there is no network. No ping is started; the next
    // detection comes from a reachability change or resume().
    case 2:
        setStatus(DUDEZA_NETWORK_NONE);
        m_detecting = false;
        break;
    case 3:
        setStatus(DUDEZA_NETWORK_DEAD);
        startPing();
        m_detecting = false;
        break;
    // A failed ping in state 4 leaves the status as it is, and the repeating timer tries again.
    default:
        m_detecting = false;
        break;
    }
}

void DudezaNetworkImpl::onNetworkReachabilityChange()
{
    Log().writeSource(DUDEZA_LOG_DEBUG, this, "Network reachability changed!");
    detect();
}

// Starts the probe that repeats every 60 seconds on the main run loop until a success or a new
// detection stops it.
void DudezaNetworkImpl::startPing()
{
    if (m_timer != 0)
        return;
    m_networkDetectionState = 4;
    const uint64_t timer = Veze::RunLoop::Main().ScheduleTimer(60.0, true, [this] { onTimer(); });
    uint64_t none = 0;
    // Two threads may both have passed the first check. Only the one that still finds 0 keeps its
    // timer, and the other takes its own back, so no timer runs without its id being stored.
    if (!m_timer.compare_exchange_strong(none, timer))
        Veze::RunLoop::Main().InvalidateTimer(timer);
}

void DudezaNetworkImpl::stopPing()
{
    // The exchange hands the id to a single caller, so the timer is invalidated once even if two
    // threads stop it together.
    if (const uint64_t timer = m_timer.exchange(0))
        Veze::RunLoop::Main().InvalidateTimer(timer);
}

bool DudezaNetworkImpl::PingScheduled() const
{
    return m_timer != 0;
}

void DudezaNetworkImpl::onTimer()
{
    verifyReachability(mProbeURLs[0], 40.0);
}

void DudezaNetworkImpl::setStatus(DudezaNetworkStatus status)
{
    const DudezaNetworkStatus old = m_status.load();
    Log().writeSource(DUDEZA_LOG_INFO, this, "Status change %s -> %s",
                      DudezaNetworkHelpers::stringFromDudezaNetworkStatus(old).c_str(),
                      DudezaNetworkHelpers::stringFromDudezaNetworkStatus(status).c_str());
    // The exchange both stores the status and tells whether it changed, so observers hear of real
    // changes only. The value read above serves the log line alone.
    if (m_status.exchange(status) == status)
        return;
    Veze::UserInfo info;
    // The cast matters: the entry holds exactly this pointer type, and a receiver has to ask for
    // the same one.
    info["object"] = static_cast<DudezaNetwork*>(this);
    Veze::NotificationCenter::Default().Post(DUDEZA_NOTIFICATION_NETWORK_STATUS_CHANGE, info);
}

bool DudezaNetworkImpl::isNetworkWifi() const
{
    // Detection takes every value but 0 as reachable; here only 2 counts.
    return m_reachability && m_reachability->status() == 2;
}

} // namespace Dudeza
