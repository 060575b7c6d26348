// The back-end's directory and user calls on the loopback HTTPS server, for end-to-end runs: each
// call of the start-up handshake is answered with scripted JSON of our own (a successful handshake
// unless a test replaces a reply) and recorded; the SDK's network probes are answered but not
// recorded.
#pragma once

#include "tests/support/SdkHttpsServer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Veze::Test
{

class VelquinBackendStub
{
public:
    static constexpr const char* kDirection = "/director/api/iphone/getDirectionByBundle";
    static constexpr const char* kSwitches = "/director/api/core/getSwitchesBasedOnSellId";
    static constexpr const char* kGetDevice = "/user/api/iphone/getDeviceID";
    static constexpr const char* kValidate = "/user/api/iphone/validateDeviceID";
    static constexpr const char* kAnonymous = "/user/api/iphone/getAnonUid";
    // The anonymous user id the scripted handshake hands out.
    static constexpr const char* kAnonymousId = "123456";

    VelquinBackendStub();

    // The information list entries that name this server as the director of the "stage"
    // configuration, its probes and its certificate authority.
    nlohmann::json Info() const;
    // Replaces the reply of PATH (without query) with this JSON text.
    void SetJson(const std::string& path, const std::string& json);
    // The recorded paths (query left out), in order of arrival.
    std::vector<std::string> Requests();

private:
    SdkHttpReply Answer(const SdkHttpRequest& request);

    std::mutex mLock;
    std::map<std::string, std::string> mReplies;
    std::vector<std::string> mRequests;
    SdkHttpsServer mServer;
};

} // namespace Veze::Test
