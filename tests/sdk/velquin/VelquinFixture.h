// The back-end client against the loopback HTTPS server: every request is recorded (method,
// path with query, headers, body) and answered by path, the query left out. The network
// component's probes are answered but not recorded.
#pragma once

#include "framework/platform/host/NativeServices.h"
#include "sdk/velquin/DudezaEnvironmentData.h"
#include "sdk/velquin/DudezaVelquinEnvironmentUpdater.h"
#include "sdk/velquin/DudezaVelquinNetwork.h"
#include "tests/sdk/network/NetworkFixture.h"

#include <atomic>
#include <filesystem>
#include <memory>

namespace Dudeza::Test
{

class VelquinFixture : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // Every test starts as a first install: no SDK stores and no predecessor files.
        for (const std::string& folder : {Veze::GetDocumentsDir(), Veze::GetCachesDir()})
        {
            std::filesystem::remove_all(folder + "Dudeza");
            for (const char* file : {"anonymousId", "mtxprods", "tholmCache"})
                std::filesystem::remove(folder + file);
        }
        mServer.SetHandler([this](const Veze::Test::SdkHttpRequest& request) { return Answer(request); });
    }

    void TearDown() override
    {
        // The server outlives this part of the fixture: its requests go back to the base's replies.
        mServer.SetHandler([this](const Veze::Test::SdkHttpRequest& request) { return Reply(request); });
        SetVelquinClock({});
        NetworkFixture::TearDown();
    }

    // Names the server as the director of the "stage" configuration and scripts a successful
    // handshake: every back-end server is the same loopback server.
    void ConfigureBackend()
    {
        nlohmann::json info = {
            {"DudezaConfiguration", "stage"},
            {"CFBundleIdentifier", "org.daraduvov.test"},
            {DUDEZA_INFO_KEY_PROBE_URLS, {mServer.Url("/probe1"), mServer.Url("/probe2")}},
            {DUDEZA_INFO_KEY_TRUSTED_CA_FILE, mServer.CAFile()},
            {DUDEZA_INFO_KEY_VELQUIN_DIRECTOR_URLS, {{"stage", mServer.Url("")}}},
        };
        Veze::Test::WriteFile(mBundle.File("Info.json"), info.dump());
        SetVelquinClock([this] { return mWall.load(); });
        const nlohmann::json servers = {{{"key", "velquin.director"}, {"value", mServer.Url("")}},
                                        {{"key", "velquin.user"}, {"value", mServer.Url("")}}};
        SetJson(kDirection, {{"resultCode", 0},
                             {"sellId", 1234},
                             {"hwId", "hw1"},
                             {"clientSecret", kSecret},
                             {"serverData", servers}});
        SetJson(kSwitches, {{"switchPair", {{{"switchName", "sendMacAddress"}, {"switchOn", "0"}}}}});
        SetJson(kGetDevice, {{"deviceId", "dev1"}});
        SetJson(kValidate, {{"deviceId", "dev1"}});
        SetJson(kAnonymous, {{"uid", 123456}});
    }

    void SetJson(const std::string& path, const nlohmann::json& reply)
    {
        SetReply(path, Veze::Test::SdkHttpReply{200, {}, reply.dump()});
    }

    // The recorded requests of one path.
    std::vector<Veze::Test::SdkHttpRequest> Requests(const std::string& path)
    {
        std::vector<Veze::Test::SdkHttpRequest> found;
        for (const auto& request : Recorded())
            if (request.mPath.substr(0, request.mPath.find('?')) == path)
                found.push_back(request);
        return found;
    }

    static constexpr const char* kSecret = "s3cr3t-of-the-directory";
    static constexpr const char* kDirection = "/director/api/iphone/getDirectionByBundle";
    static constexpr const char* kSwitches = "/director/api/core/getSwitchesBasedOnSellId";
    static constexpr const char* kGetDevice = "/user/api/iphone/getDeviceID";
    static constexpr const char* kValidate = "/user/api/iphone/validateDeviceID";
    static constexpr const char* kAnonymous = "/user/api/iphone/getAnonUid";

    Veze::Test::SdkHttpReply Answer(const Veze::Test::SdkHttpRequest& request)
    {
        std::lock_guard lock(mRepliesLock);
        const std::string path = request.mPath.substr(0, request.mPath.find('?'));
        // The network component's own probes are not the client's.
        if (path.rfind("/probe", 0) != 0)
            mRecorded.push_back(request);
        const auto found = mReplies.find(path);
        return found != mReplies.end() ? found->second
                                       : Veze::Test::SdkHttpReply{200, {}, R"({"resultCode":0})"};
    }

    std::vector<Veze::Test::SdkHttpRequest> Recorded()
    {
        std::lock_guard lock(mRepliesLock);
        return mRecorded;
    }

    static DudezaVelquinNetworkImpl& Client()
    {
        auto client =
            std::dynamic_pointer_cast<DudezaVelquinNetworkImpl>(DudezaVelquinNetwork::getComponent());
        EXPECT_NE(client, nullptr);
        return *client;
    }

    // Sends a GET to the server and waits for its completion.
    DudezaVelquinConnectionPtr Get(const std::string& path, const VelquinParameters& parameters = {})
    {
        std::atomic<bool> done{false};
        auto handle = Client().sendGetRequest(mServer.Url(""), path, parameters,
                                              [&](const DudezaVelquinConnectionPtr&) { done = true; });
        WaitUntil([&] { return done.load(); });
        return handle;
    }

    std::vector<Veze::Test::SdkHttpRequest> mRecorded;
    // The wall clock of the SDK's time stamps.
    std::atomic<double> mWall{1.7e9};
};

} // namespace Dudeza::Test
