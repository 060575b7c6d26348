/*
 * Plays the back-end by looking up each request's path in a table of JSON replies. The constructor
 * fills the table with a successful handshake, SetJson replaces entries, and Info supplies the
 * settings that lead the SDK here. Answer runs for each request the server receives, and one lock
 * guards the replies and the recorded paths it shares with the test's calls.
 */
#include "tests/support/VelquinBackendStub.h"

namespace Veze::Test
{

VelquinBackendStub::VelquinBackendStub()
    : mServer([this](const SdkHttpRequest& request) { return Answer(request); })
{
    // Both server entries point back to this server, so the calls that follow the directory reply
    // arrive here too.
    const nlohmann::json servers = {{{"key", "velquin.director"}, {"value", mServer.Url("")}},
                                    {{"key", "velquin.user"}, {"value", mServer.Url("")}}};
    mReplies[kDirection] = nlohmann::json{{"resultCode", 0},
                                          {"sellId", 1234},
                                          {"hwId", "hw1"},
                                          {"clientSecret", "stub-directory-secret"},
                                          {"serverData", servers}}
                               .dump();
    mReplies[kSwitches] =
        nlohmann::json{{"switchPair", {{{"switchName", "sendMacAddress"}, {"switchOn", "0"}}}}}.dump();
    mReplies[kGetDevice] = nlohmann::json{{"deviceId", "dev1"}}.dump();
    mReplies[kValidate] = nlohmann::json{{"deviceId", "dev1"}}.dump();
    // The uid is sent as a JSON number, 123456, not as a string.
    mReplies[kAnonymous] = nlohmann::json{{"uid", std::stoll(kAnonymousId)}}.dump();
}

nlohmann::json VelquinBackendStub::Info() const
{
    return {
        {"DudezaConfiguration", "stage"},
        {"DudezaNetworkProbeURLs", {mServer.Url("/probe1"), mServer.Url("/probe2")}},
        {"DudezaTrustedCAFile", mServer.CAFile()},
        {"DudezaVelquinDirectorURLs", {{"stage", mServer.Url("")}}},
    };
}

void VelquinBackendStub::SetJson(const std::string& path, const std::string& json)
{
    std::lock_guard lock(mLock);
    mReplies[path] = json;
}

std::vector<std::string> VelquinBackendStub::Requests()
{
    std::lock_guard lock(mLock);
    return mRequests;
}

SdkHttpReply VelquinBackendStub::Answer(const SdkHttpRequest& request)
{
    std::lock_guard lock(mLock);
    // Without a query, find gives npos and substr keeps the whole path.
    const std::string path = request.mPath.substr(0, request.mPath.find('?'));
    if (path.rfind("/probe", 0) == 0)
        return SdkHttpReply{200, {}, "ok"};
    mRequests.push_back(path);
    const auto found = mReplies.find(path);
    // A path with no scripted reply still gets status 200 and a zero resultCode, and it has
    // already been recorded.
    return SdkHttpReply{200, {}, found != mReplies.end() ? found->second : R"({"resultCode":0})"};
}

} // namespace Veze::Test
