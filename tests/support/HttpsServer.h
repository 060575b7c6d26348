// A loopback HTTPS server for tests of downloads: listens on 127.0.0.1 at a free port, with a
// certificate authority and a server certificate (for the address 127.0.0.1) made when it
// starts. Clients trust it through the CA file it writes. Serves the files it is given; any
// other path answers 404. Connections are served one after another on one thread.
#pragma once

#include "tests/support/TempDir.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Veze::Test
{

class HttpsServer
{
public:
    HttpsServer();
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Serves BODY at the absolute PATH ("/Gorvel/latest.txt").
    void SetFile(const std::string& path, const std::string& body);
    void RemoveFile(const std::string& path);
    // A request for PATH gets no answer until the server stops (a stalled transfer).
    void Stall(const std::string& path);
    // "https://127.0.0.1:<port>".
    std::string Origin() const;
    int Port() const { return mPort; }
    // The PEM file of the authority that signed the server certificate.
    const std::string& CAFile() const { return mCAFile; }
    // The paths requested so far, in order.
    std::vector<std::string> Requests();

private:
    struct Tls;
    void Serve();
    void HandleConnection(int fd);

    TempDir mDir{"https"};
    std::string mCAFile;
    std::unique_ptr<Tls> mTls;
    int mListenFd = -1;
    int mWakePipe[2] = {-1, -1};
    int mPort = 0;
    std::mutex mLock;
    std::map<std::string, std::string> mFiles;
    std::map<std::string, bool> mStalled;
    std::condition_variable mStopped;
    bool mStopping = false;
    std::vector<std::string> mRequests;
    std::thread mThread;
};

} // namespace Veze::Test
