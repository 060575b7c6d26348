// End to end on the headless host: the game, whose bundle names the loopback back-end as its
// director, runs the SDK's start-up handshake on the network thread once it is launched and
// stores the environment snapshot; the next start restores that snapshot and calls nothing.
#include "framework/platform/NotificationCenter.h"
#include "framework/platform/host/HostServices.h"
#include "game/app/DaraduvovApp.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/network/DudezaNetwork.h"
#include "sdk/velquin/DudezaEnvironmentData.h"
#include "sdk/velquin/DudezaVelquinEnvironment.h"
#include "sdk/velquin/DudezaVelquinIdManager.h"
#include "tests/sdk/network/NetworkFixture.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StandInBundle.h"
#include "tests/support/TempDir.h"
#include "tests/support/VelquinBackendStub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace Dudeza::Test
{
namespace
{

namespace fs = std::filesystem;

class VelquinEndToEndTest : public testing::Test
{
protected:
    VelquinEndToEndTest()
    {
        // Loopback only, whatever proxy the machine names.
        setenv("no_proxy", "127.0.0.1", 1);
        // The generated bundle with an information list of the test's own.
        const std::string bundle = Veze::Test::EndToEndBundle(mFallback.Path());
        for (const fs::directory_entry& item : fs::directory_iterator(bundle))
            if (item.path().filename() != "Info.json")
                fs::create_symlink(fs::absolute(item.path()), fs::path(mBundle.Path()) / item.path().filename());
        nlohmann::json info = mBackend.Info();
        info["CFBundleIdentifier"] = "org.daraduvov.test";
        Veze::Test::WriteFile(mBundle.File("Info.json"), info.dump());

        Veze::SetNetworkFactsSource([] { return ReachableFacts(); });
        SetVelquinClock([] { return 1.7e9; });
        mObserver = Veze::NotificationCenter::Default().AddObserver(
            DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED,
            [this](const Veze::Notification& notification)
            {
                std::lock_guard lock(mLock);
                mFinished.push_back(Veze::UserInfoString(notification.mUserInfo, DUDEZA_DICTIONARY_KEY_RESULT_BOOLEAN));
                mFinishedOnMainThread = mFinishedOnMainThread || std::this_thread::get_id() == mMainThread;
            });
    }

    ~VelquinEndToEndTest() override
    {
        Veze::NotificationCenter::Default().RemoveObserver(mObserver);
        DudezaBaseCore::injectMock(nullptr);
        DudezaBaseCore::revive();
        SetVelquinClock({});
        Veze::SetNetworkFactsSource({});
        Veze::GetHostServices().mBundleDir = mSavedBundle;
    }

    Veze::Test::GameDriverOptions Options() const
    {
        Veze::Test::GameDriverOptions options;
        options.mBundleDir = mBundle.Path();
        options.mHome = mHome.Path();
        return options;
    }

    // Launches the game with a core of the test's own, made once the driver has named the
    // bundle, as the program's is made from its bundle before main.
    void Launch(Veze::Test::GameDriver& game)
    {
        // The core reads its configuration from the bundle's information list when it is made.
        Veze::GetHostServices().mBundleDir = mBundle.Path() + "/";
        DudezaBaseCore::injectMock(DudezaBaseCore::create());
        ASSERT_TRUE(game.Start()) << "no headless display";
        game.WaitForLoadingThread();
        ASSERT_TRUE(game.RunUntil([&] { return game.App().GetLoadingThreadProgress() >= 1.0; }, 5));
        game.Ticks(1);
        ASSERT_EQ(DudezaBaseCore::getInstance()->state(), BaseCoreState::AppLaunched);
    }

    // Runs the game until CONDITION holds: the SDK's network thread and the server work in real
    // time, so the frames go on until then (at most 30 s).
    static bool RunFor(Veze::Test::GameDriver& game, const std::function<bool()>& condition)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            game.Ticks(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static bool NetworkUsable()
    {
        const std::shared_ptr<DudezaNetwork> network = DudezaNetwork::getComponent();
        return network && network->getNetworkStatus() == DUDEZA_NETWORK_OK;
    }

    int Calls(const std::string& path)
    {
        const std::vector<std::string> requests = mBackend.Requests();
        return static_cast<int>(std::count(requests.begin(), requests.end(), path));
    }

    std::vector<std::string> Finished()
    {
        std::lock_guard lock(mLock);
        return mFinished;
    }

    const std::string mSavedBundle = Veze::GetHostServices().mBundleDir;
    Veze::Test::TempDir mFallback{"bundle"};
    Veze::Test::TempDir mBundle{"overlay"};
    Veze::Test::TempDir mHome{"home"};
    Veze::Test::VelquinBackendStub mBackend;
    uint64_t mObserver = 0;
    std::mutex mLock;
    std::vector<std::string> mFinished;
    bool mFinishedOnMainThread = false;
    const std::thread::id mMainThread = std::this_thread::get_id();
};

TEST_F(VelquinEndToEndTest, TheFirstStartShakesHandsAndTheNextRestoresTheSnapshot)
{
    using Stub = Veze::Test::VelquinBackendStub;
    {
        Veze::Test::GameDriver game(Options());
        Launch(game);
        // The handshake runs on the SDK's network thread while the game goes on drawing.
        ASSERT_TRUE(RunFor(game, [&] { return !Finished().empty(); }));
        EXPECT_EQ(Finished(), std::vector<std::string>{DUDEZA_DICTIONARY_VALUE_RESULT_SUCCESS});
        EXPECT_FALSE(mFinishedOnMainThread);
        for (const char* path : {Stub::kDirection, Stub::kSwitches, Stub::kGetDevice, Stub::kAnonymous})
            EXPECT_EQ(Calls(path), 1) << path;
        EXPECT_EQ(Calls(Stub::kValidate), 0);
        EXPECT_EQ(DudezaVelquinEnvironment::getComponent()->getVelquinId(), Stub::kAnonymousId);
        EXPECT_EQ(DudezaVelquinIdManager::getComponent()->getVelquinId(), Stub::kAnonymousId);
        game.Quit();
    }
    const size_t calls = mBackend.Requests().size();

    Veze::Test::GameDriver game(Options());
    Launch(game);
    EXPECT_EQ(DudezaVelquinEnvironment::getComponent()->getVelquinId(), Stub::kAnonymousId);
    EXPECT_EQ(DudezaVelquinIdManager::getComponent()->getVelquinId(), Stub::kAnonymousId);
    // Once the network is usable an environment without a fresh snapshot would start its update.
    ASSERT_TRUE(RunFor(game, NetworkUsable));
    game.Ticks(10);
    EXPECT_EQ(mBackend.Requests().size(), calls);
    EXPECT_EQ(Finished().size(), 1u);
}

} // namespace
} // namespace Dudeza::Test
