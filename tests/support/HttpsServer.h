// A loopback HTTPS file server for tests of downloads, over the loopback HTTPS server: it serves
// the files it is given at their paths (the query is ignored), answers 404 for any other path,
// and records the paths requested. Clients trust it through the CA file it writes.
#pragma once

#include "tests/support/SdkHttpsServer.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Veze::Test
{

class HttpsServer
{
public:
    HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Serves BODY at the absolute PATH ("/Gorvel/latest.txt").
    void SetFile(const std::string& path, const std::string& body);
    void RemoveFile(const std::string& path);
    // A request for PATH is answered with STATUS and "Location: LOCATION", with a body of its own.
    void Redirect(const std::string& path, const std::string& location, int status = 302);
    // A request for PATH gets no answer until the server stops (a stalled transfer).
    void Stall(const std::string& path);
    // "https://127.0.0.1:<port>".
    std::string Origin() const { return mServer.Url(""); }
    int Port() const { return mServer.Port(); }
    // The PEM file of the authority that signed the server certificate.
    const std::string& CAFile() const { return mServer.CAFile(); }
    // The paths requested so far, in order.
    std::vector<std::string> Requests();

private:
    SdkHttpReply Answer(const SdkHttpRequest& request);

    std::mutex mLock;
    std::map<std::string, std::string> mFiles;
    std::map<std::string, std::pair<int, std::string>> mRedirects;
    std::set<std::string> mStalled;
    std::vector<std::string> mRequests;
    // Last: it stops (and joins its threads) before the files it serves go.
    SdkHttpsServer mServer;
};

} // namespace Veze::Test
