// The back-end client against the loopback HTTPS server: every request is recorded (method,
// path with query, headers, body) and answered by path, the query left out. The network
// component's probes are answered but not recorded.
#pragma once

#include "framework/platform/host/NativeServices.h"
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
            std::filesystem::remove(folder + "anonymousId");
        }
        mServer.SetHandler([this](const Veze::Test::SdkHttpRequest& request) { return Answer(request); });
    }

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
};

} // namespace Dudeza::Test
