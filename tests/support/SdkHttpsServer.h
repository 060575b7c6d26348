// A loopback HTTPS server for the SDK's network tests: it listens on 127.0.0.1 at a free port,
// with a certificate signed by a certificate authority made for this server alone (its PEM file
// is what the SDK is told to trust), and answers each request from a handler: any status,
// headers and body, a length announced or not, or no answer at all until the server stops.
#pragma once

#include "tests/support/TempDir.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Veze::Test
{

struct SdkHttpRequest
{
    std::string mMethod;
    std::string mPath;
    std::map<std::string, std::string> mHeaders;
    std::string mBody;
};

struct SdkHttpReply
{
    int mStatus = 200;
    std::vector<std::pair<std::string, std::string>> mHeaders;
    std::string mBody;
    // Whether a Content-Length is sent; without one the body ends when the connection closes.
    bool mAnnounceLength = true;
    // Never answers; the connection stays open until the server stops.
    bool mNeverAnswer = false;
};

class SdkHttpsServer
{
public:
    using Handler = std::function<SdkHttpReply(const SdkHttpRequest&)>;

    explicit SdkHttpsServer(Handler handler);
    ~SdkHttpsServer();
    SdkHttpsServer(const SdkHttpsServer&) = delete;
    SdkHttpsServer& operator=(const SdkHttpsServer&) = delete;

    // "https://127.0.0.1:PORT" followed by the path.
    std::string Url(const std::string& path) const;
    const std::string& CAFile() const { return mCAFile; }
    int Port() const { return mPort; }
    int RequestCount() const { return mRequests.load(); }
    // Answers with HANDLER from now on; returns once no request is being answered by the one
    // before, so the object behind that one may go.
    void SetHandler(Handler handler);

private:
    void AcceptLoop();
    void Serve(int socket);
    SdkHttpReply Answer(const SdkHttpRequest& request);

    TempDir mDir{"https"};
    std::string mCAFile;
    void* mContext = nullptr;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mRequests{0};
    std::mutex mMutex;
    std::condition_variable mStopped;
    Handler mHandler;
    int mAnswering = 0; // requests in a handler now, under mMutex
    std::condition_variable mAnswered;
    std::thread mAcceptor;
    std::vector<std::thread> mWorkers;
};

} // namespace Veze::Test
