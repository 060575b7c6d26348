// A single download over libcurl.
#include "services/content/CachedConnection.h"

#include "framework/util/Log.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace DynamicContent
{
namespace
{

// As many redirects in a row as one download follows.
constexpr int kMaxRedirects = 10;

// Downloads one https URL into a temporary file and renames it to the cache path on success. Fetch
// drives libcurl and passes a Transfer to WriteBody, which writes each chunk, counts it against
// the size limit and, for an index, also keeps it in memory. Redirects are taken one at a time in
// Fetch, so each target can be compared with the origin of the first URL before it is requested.
// The delegate hears the outcome on the calling thread, after the file is in place or removed.
struct Transfer
{
    FILE* mFile = nullptr;
    // Null unless the body is also wanted in memory.
    std::string* mBody = nullptr;
    uint64_t mWritten = 0;
    uint64_t mLimit = 0;
    bool mWriteFailed = false;
};

// Tests the limit before writing: with a limit of 100 and 90 bytes written, a chunk of 10 is
// accepted and a chunk of 11 aborts the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Returning less than was handed over makes libcurl abort the transfer.
    if (transfer->mWritten + bytes > transfer->mLimit || fwrite(data, 1, bytes, transfer->mFile) != bytes)
    {
        transfer->mWriteFailed = true;
        return 0;
    }
    transfer->mWritten += bytes;
    if (transfer->mBody != nullptr)
        transfer->mBody->append(data, bytes);
    return bytes;
}

// A nonzero return makes libcurl abort, so perform reports an error and the download fails.
int CheckCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// The scheme, host and port of an https URL ("" when it is none), host in lower case.
std::string HttpsOrigin(const std::string& url)
{
    CURLU* parsed = curl_url();
    std::string origin;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (parsed != nullptr && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK &&
        std::string(scheme) == "https")
    {
        origin = std::string(host) + ":" + port;
        for (char& c : origin)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Both curl_free and curl_url_cleanup accept null, so parts never reached need no test.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return origin;
}

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Forgets what a redirect's answer wrote: the next answer is the body.
bool RestartBody(Transfer* transfer)
{
    transfer->mWritten = 0;
    if (transfer->mBody != nullptr)
        transfer->mBody->clear();
    // Flushing first keeps buffered bytes from landing in the file after the cut; the seek is
    // needed because ftruncate leaves the position where it was, and the next write would leave a
    // gap of zeros.
    return fflush(transfer->mFile) == 0 && ftruncate(fileno(transfer->mFile), 0) == 0 &&
           fseek(transfer->mFile, 0, SEEK_SET) == 0;
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CachedConnection::CachedConnection(const std::string& url, const std::string& cachePath, bool isContents,
                                   CachedConnectionDelegate* delegate, const ContentUpdateSettings& settings)
    : mDelegate(delegate), mCachePath(cachePath), mURL(url), mContents(isContents), mSettings(settings)
{
}

void CachedConnection::makeSynchronousRequest()
{
    std::string body;
    if (Fetch(&body))
    {
        // Set before the callback, so the delegate already sees isFresh as true.
        mFresh = true;
        mDelegate->connectionDidFinish(*this, body);
    }
    else
        mDelegate->connectionDidFail(*this);
}

bool CachedConnection::Fetch(std::string* body)
{
    InitCurlOnce();
    std::string partial = mCachePath + ".part-XXXXXX";
    // Replaces the X's in place, so partial then holds the real name. Being in the destination's
    // directory, the file can be renamed without a copy.
    const int fd = mkstemp(partial.data());
    if (fd < 0)
        return false;
    Transfer transfer;
    transfer.mFile = fdopen(fd, "wb");
    transfer.mBody = mContents ? body : nullptr;
    transfer.mLimit = mSettings.mMaxDownloadSize;
    CURL* curl = transfer.mFile != nullptr ? curl_easy_init() : nullptr;
    bool ok = false;
    if (curl != nullptr)
    {
        curl_easy_setopt(curl, CURLOPT_URL, mURL.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!mSettings.mTrustedCAFile.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, mSettings.mTrustedCAFile.c_str());
        // Libcurl must not follow redirects itself, or the origin check in the loop below would be
        // bypassed.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps libcurl from using signals for timeouts, which matters when downloads run on
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, mSettings.mTimeoutSeconds);
        // Gives up when the speed stays below 1 byte per second for the timeout; a slow but moving
        // download has no total time limit.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, mSettings.mTimeoutSeconds);
        // Refuses a size announced as too large up front; WriteBody counts the bytes that really
        // arrive.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(mSettings.mMaxDownloadSize));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        if (mSettings.mCancel != nullptr)
        {
            // Without this libcurl does not call the progress function, and cancelling would have
            // no effect.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, mSettings.mCancel);
        }
        // Redirects are followed as the platform follows them, but only to the same https host
        // and port, and at most kMaxRedirects times; a redirect elsewhere fails the download.
        const std::string origin = HttpsOrigin(mURL);
        CURLcode result = CURLE_OK;
        long status = 0;
        for (int redirects = 0;; ++redirects)
        {
            result = curl_easy_perform(curl);
            status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            if (result != CURLE_OK || !IsRedirect(status))
                break;
            char* location = nullptr;
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
            // Copied at once, because the location string belongs to the curl handle.
            const std::string next = location != nullptr ? location : "";
            // The counter is 0 at the first redirect, so ten are followed and the eleventh is
            // refused.
            if (redirects >= kMaxRedirects || next.empty() || origin.empty() || HttpsOrigin(next) != origin)
            {
                Veze::Log(Veze::LogLevel::Error, "content",
                          "Download failed: " + mURL + ": a redirect not followed, to " + next);
                // The transfer itself succeeded, so a failing status is what makes the result
                // below false.
                status = 400;
                break;
            }
            if (!RestartBody(&transfer))
            {
                transfer.mWriteFailed = true;
                break;
            }
            curl_easy_setopt(curl, CURLOPT_URL, next.c_str());
        }
        curl_easy_cleanup(curl);
        // An HTTP error such as 404 still yields CURLE_OK here, hence the separate status test.
        ok = result == CURLE_OK && status < 400 && !transfer.mWriteFailed;
        if (result != CURLE_OK)
            Veze::Log(Veze::LogLevel::Error, "content",
                      "Download failed: " + mURL + ": " + curl_easy_strerror(result));
    }
    if (transfer.mFile != nullptr)
        ok = (fclose(transfer.mFile) == 0) && ok;
    else
        close(fd);
    if (ok && rename(partial.c_str(), mCachePath.c_str()) == 0)
        return true;
    // Also reached when the rename fails; a file already at the destination stays as it was.
    unlink(partial.c_str());
    return false;
}

} // namespace DynamicContent
