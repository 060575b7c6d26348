// An SDK launched against the loopback HTTPS server: the bundle's information list names the
// server's probe endpoints and its certificate authority, the host reports a reachable network,
// and replies are picked by path.
#pragma once

#include "framework/platform/NotificationCenter.h"
#include "framework/platform/host/NetworkInterfaces.h"
#include "sdk/core/DudezaApplicationEnvironment.h"
#include "sdk/network/DudezaNetwork.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/SdkHttpsServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <thread>

namespace Dudeza::Test
{

// Builds a launched SDK whose whole network is under the test's control. Interface facts come from
// mFacts, and server replies from a map that Reply reads on the server's side under a lock. SetUp
// writes the information list before any core exists, Launch creates the core and waits for
// detection, and tests then steer it through SetReply, mFacts and the clock. WaitUntil joins the
// threads, pumping the main loop while the worker and server make progress.
inline Veze::NetworkFacts ReachableFacts()
{
    Veze::NetworkFacts facts;
    Veze::NetworkInterface wired;
    wired.mName = "eth0";
    wired.mIPv4 = 0x0A000002u;
    // The 0x02 in the first byte marks a locally administered address, so it belongs to no maker's
    // real hardware.
    wired.mHardwareAddress = std::array<uint8_t, 6>{0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    wired.mUp = true;
    facts.mInterfaces.push_back(wired);
    // Must be the same name as wired.mName, since the route refers to its interface by name.
    facts.mDefaultRouteInterface = "eth0";
    return facts;
}

class NetworkFixture : public SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        // mFacts is read on each call, so a test changes the network just by assigning to it.
        Veze::SetNetworkFactsSource([this] { return mFacts; });
        WriteInfo();
    }

    void TearDown() override
    {
        DudezaBaseCore::injectMock(nullptr);
        // The source holds this and must be cleared before the fixture is destroyed.
        Veze::SetNetworkFactsSource({});
        SdkFixture::TearDown();
    }

    void WriteInfo()
    {
        nlohmann::json info = {
            {"DudezaConfiguration", "stage"},
            {"CFBundleIdentifier", "org.daraduvov.test"},
            {DUDEZA_INFO_KEY_PROBE_URLS, {mServer.Url("/probe1"), mServer.Url("/probe2")}},
            {DUDEZA_INFO_KEY_TRUSTED_CA_FILE, mServer.CAFile()},
        };
        Veze::Test::WriteFile(mBundle.File("Info.json"), info.dump());
    }

    // A new core, launched; waits for the first detection pass to end.
    DudezaNetworkImpl& Launch()
    {
        NewCore();
        Veze::NotificationCenter::Default().Post(Veze::kAppDidFinishLaunchingNotification);
        DudezaNetworkImpl& network = Network();
        WaitUntil([&] { return !network.Detecting(); });
        return network;
    }

    static DudezaNetworkImpl& Network()
    {
        // Looked up on each call, because Launch may have replaced the core since the last one.
        auto* network =
            dynamic_cast<DudezaNetworkImpl*>(DudezaBase::getComponent(DUDEZA_NETWORK_COMPONENT_ID).get());
        EXPECT_NE(network, nullptr);
        return *network;
    }

    Veze::Test::SdkHttpReply Reply(const Veze::Test::SdkHttpRequest& request)
    {
        std::lock_guard lock(mRepliesLock);
        // Every request is recorded, also one without a set reply, under its method and path, as
        // in "HEAD /probe1". The reply itself is looked up by path alone.
        mPaths.push_back(request.mMethod + " " + request.mPath);
        const auto found = mReplies.find(request.mPath);
        return found != mReplies.end() ? found->second : Veze::Test::SdkHttpReply{200, {}, "ok"};
    }

    void SetReply(const std::string& path, Veze::Test::SdkHttpReply reply)
    {
        std::lock_guard lock(mRepliesLock);
        mReplies[path] = std::move(reply);
    }

    int CountPath(const std::string& methodAndPath)
    {
        std::lock_guard lock(mRepliesLock);
        return static_cast<int>(std::count(mPaths.begin(), mPaths.end(), methodAndPath));
    }

    // Waits for work on the worker and the server; the main run loop is pumped meanwhile.
    template <typename Condition> static void WaitUntil(Condition condition)
    {
        // Real time, not mNow: the injected clock stands still while a test waits, so it could
        // never end the wait.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition())
        {
            // A failed ASSERT leaves only this function; the test goes on and its own checks then
            // fail as well.
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the condition never held";
            Veze::RunLoop::Main().RunDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::optional<Veze::NetworkFacts> mFacts = ReachableFacts();
    std::mutex mRepliesLock;
    std::map<std::string, Veze::Test::SdkHttpReply> mReplies;
    std::vector<std::string> mPaths;
    // Declared last and so destroyed first: the lock, map and list that Reply uses still exist
    // while the server shuts down.
    Veze::Test::SdkHttpsServer mServer{[this](const Veze::Test::SdkHttpRequest& request)
                                       { return Reply(request); }};
};

} // namespace Dudeza::Test
