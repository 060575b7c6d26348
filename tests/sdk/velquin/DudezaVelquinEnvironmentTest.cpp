// The start-up handshake against the scripted back-end on the loopback server, and the
// environment component around it: first start, restore by age, rate limit, suspend.
#include "sdk/velquin/DudezaVelquinEnvironmentImpl.h"
#include "sdk/velquin/DudezaVelquinIdManager.h"
#include "tests/sdk/velquin/VelquinFixture.h"

namespace Dudeza::Test
{
namespace
{

using Veze::Test::SdkHttpReply;

// Records the environment's four notifications as short texts in the order posted, so a test can
// compare a whole start-up with a list and wait on the number of finished sequences.
class EnvironmentTest : public VelquinFixture
{
protected:
    // The observers are added before a test launches the core, or the first start's notifications
    // would be missed.
    void SetUp() override
    {
        VelquinFixture::SetUp();
        ConfigureBackend();
        for (const char* name : {DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_STARTED,
                                 DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_DATA_CHANGED,
                                 DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_APP_VERSION_CHECK_FINISHED,
                                 DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED})
            mObservers.push_back(Veze::NotificationCenter::Default().AddObserver(
                name,
                [this](const Veze::Notification& notification)
                {
                    // Keeps what follows the last dot of the name. A name without a dot stays
                    // whole, since npos + 1 wraps to 0.
                    std::string entry = notification.mName.substr(notification.mName.rfind('.') + 1);
                    if (notification.mName ==
                        DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED)
                    {
                        // The outcome becomes part of the entry: "startup_requests_finished 1" on
                        // success, "startup_requests_finished 0 error" on failure.
                        entry += " " + Veze::UserInfoString(notification.mUserInfo, "result");
                        if (notification.mUserInfo.count("error"))
                            entry += " error";
                    }
                    // Posted() takes the same lock, so a notification from another thread can't
                    // grow the list while it is being copied.
                    std::lock_guard lock(mPostedLock);
                    mPosted.push_back(entry);
                }));
    }

    // The observers hold this fixture's pointer, so they go before the base class takes the rest
    // down.
    void TearDown() override
    {
        for (uint64_t observer : mObservers)
            Veze::NotificationCenter::Default().RemoveObserver(observer);
        VelquinFixture::TearDown();
    }

    // Returns a copy, which the caller can walk without holding the lock while more entries
    // arrive.
    std::vector<std::string> Posted()
    {
        std::lock_guard lock(mPostedLock);
        return mPosted;
    }

    size_t Finished()
    {
        const auto posted = Posted();
        // Matches by prefix because the result follows the name. The list isn't cleared during a
        // test, so this is a total over its launches so far.
        return std::count_if(posted.begin(), posted.end(),
                             [](const std::string& entry)
                             { return entry.rfind("startup_requests_finished", 0) == 0; });
    }

    static DudezaVelquinEnvironmentImpl& Environment()
    {
        // Looked up afresh at each call, so that after another Launch() a test reaches the
        // component registered then.
        auto environment =
            std::dynamic_pointer_cast<DudezaVelquinEnvironmentImpl>(DudezaVelquinEnvironment::getComponent());
        EXPECT_NE(environment, nullptr);
        return *environment;
    }

    // Launches a core and waits until its start-up sequence (if any) has ended.
    void StartAndSettle(size_t finished)
    {
        Launch();
        // The argument is the total since the test began, not the number for this launch. A launch
        // expected to restore its data passes the old total, and the second condition still waits
        // for an update that is running.
        WaitUntil([&] { return Finished() >= finished && !Environment().isUpdateInProgress(); });
    }

    // Runs one sequence by itself and waits for its result.
    DudezaErrorPtr RunUpdater(std::shared_ptr<DudezaEnvironmentDataContainer> previous)
    {
        auto updater = std::make_shared<DudezaVelquinEnvironmentUpdater>(DudezaConfigurationStage);
        std::atomic<bool> done{false};
        DudezaErrorPtr result;
        // The callback refers to locals of this method, so the wait below has to end before the
        // method returns.
        updater->startVelquinStartupSequence(std::move(previous),
                                             [&](const DudezaErrorPtr& error)
                                             {
                                                 // The result is stored before the flag: the waiting
                                                 // thread reads it as soon as done is true.
                                                 result = error;
                                                 done = true;
                                             });
        WaitUntil([&] { return done.load(); });
        // Kept in the fixture because the updater is released on return. It is set after a failed
        // run too.
        mLastSnapshot = updater->environmentDataContainer();
        return result;
    }

    std::vector<uint64_t> mObservers;
    std::mutex mPostedLock;
    std::vector<std::string> mPosted;
    std::shared_ptr<DudezaEnvironmentDataContainer> mLastSnapshot;
};

TEST_F(EnvironmentTest, FirstStartRunsTheHandshakeAndTheNextStartRestoresIt)
{
    StartAndSettle(1);
    // The data change and the version check are announced before the finish, so a listener for the
    // finish finds the new data in place.
    EXPECT_EQ(Posted(),
              (std::vector<std::string>{"startup_requests_started", "startup_environment_data_changed",
                                        "app_version_check_finished", "startup_requests_finished 1"}));
    ASSERT_EQ(Requests(kDirection).size(), 1u);
    const std::string direction = Requests(kDirection)[0].mPath;
    for (const char* part :
         {"bundleId=org.daraduvov.test", "serverEnvironment=stage", "sdkVer=1.9.5.0620", "apiVer=1.0.0"})
        EXPECT_NE(direction.find(part), std::string::npos) << part;
    EXPECT_EQ(Requests(kSwitches).size(), 1u);
    ASSERT_EQ(Requests(kGetDevice).size(), 1u);
    // A first start has no device id to validate, so it asks for a new one.
    EXPECT_EQ(Requests(kValidate).size(), 0u);
    // The switches turned the MAC address hash off.
    EXPECT_EQ(Requests(kGetDevice)[0].mPath.find("macHash"), std::string::npos);
    // The steps feed one another: the hardware id goes into the device request, and the device id
    // that comes back goes into the anonymous one. They can't be reordered or run side by side.
    EXPECT_NE(Requests(kGetDevice)[0].mPath.find("hwId=hw1"), std::string::npos);
    EXPECT_NE(Requests(kAnonymous)[0].mPath.find("qvdeviceid=dev1"), std::string::npos);

    DudezaVelquinEnvironmentImpl& environment = Environment();
    EXPECT_TRUE(environment.isDataAvailable());
    EXPECT_EQ(environment.getSellId(), "1234");
    EXPECT_EQ(environment.getQvDeviceId(), "dev1");
    EXPECT_EQ(environment.getVelquinId(), "123456");
    EXPECT_EQ(DudezaVelquinIdManager::getComponent()->getVelquinId(), "123456");
    // Later requests carry the ids.
    Get("/later");
    // The last recorded request is the one just made, so these headers were added to an ordinary
    // call outside the handshake.
    EXPECT_EQ(Recorded().back().mHeaders.at("qvm-user-id"), "123456");
    EXPECT_EQ(Recorded().back().mHeaders.at("qv-sell-id"), "1234");

    // A restart 299 s later restores the snapshot and calls nothing.
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    // The stored snapshot keeps the directory's secret out of sight.
    for (const std::string& folder : {Veze::GetCachesDir(), Veze::GetDocumentsDir()})
    {
        // Entering the background has written the snapshot by now. The whole of both folders is
        // searched, so the check doesn't depend on the file's name or place.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            if (!entry.is_regular_file())
                continue;
            EXPECT_EQ(Veze::Test::ReadFile(entry.path().string()).find(kSecret), std::string::npos)
                << entry.path();
        }
    }
    const size_t calls = Recorded().size();
    mWall = mWall.load() + 299.0;
    // The total stays at 1 because a restored start runs no sequence; waiting for 2 would not end.
    StartAndSettle(1);
    EXPECT_EQ(Recorded().size(), calls);
    EXPECT_EQ(Environment().getSellId(), "1234");
    // The secret comes back although its plain text is in none of the files.
    EXPECT_EQ(Environment().getKastrelClientSecret(), kSecret);

    // 301 s: an update, which validates the device id it has.
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    // 299 + 2 = 301 s since the first handshake. The restore at 299 s must not renew the
    // snapshot's age, or it would be 2 s old here and no update would run.
    mWall = mWall.load() + 2.0;
    StartAndSettle(2);
    // The count of device requests is still the 1 from the first start: a valid id is kept, not
    // replaced.
    EXPECT_EQ(Requests(kValidate).size(), 1u);
    EXPECT_EQ(Requests(kGetDevice).size(), 1u);
}

TEST_F(EnvironmentTest, HandshakeFailures)
{
    // A normal start comes first and is left to end, so its requests don't mix with the counts
    // taken below.
    StartAndSettle(1);
    auto previous = std::make_shared<DudezaEnvironmentDataContainer>();
    // Having a device id is what makes the sequence validate instead of asking for a new one; the
    // cases choose between the two with withPrevious.
    previous->setQvDeviceId("old");

    // A code of 0 stands for success with a null error. The last two fields are the requests this
    // case adds, not totals.
    struct Case
    {
        const char* name;
        std::function<void()> script;
        bool withPrevious;
        int64_t code;
        size_t getDevice;
        size_t validate;
    };
    // Director code -70002 becomes 2001, while -1 is passed on as it is. A failing device or
    // validate request is tried twice before 2003 or 2004. Code -20093 isn't a failure: one
    // validation is followed by one request for a new id, and the sequence succeeds.
    const std::vector<Case> cases = {
        {"unavailable",
         [&] {
             SetJson(kDirection, {{"resultCode", -70002}});
         },
         false, 2001, 0, 0},
        {"server error",
         [&] {
             SetJson(kDirection, {{"resultCode", -1}, {"message", "no"}});
         },
         false, -1, 0, 0},
        {"get device twice",
         [&] {
             SetJson(kGetDevice, {{"resultCode", -5}});
         },
         false, 2003, 2, 0},
        {"validate twice",
         [&] {
             SetJson(kValidate, {{"resultCode", -5}});
         },
         true, 2004, 0, 2},
        {"validation failed",
         [&] {
             SetJson(kValidate, {{"resultCode", -20093}});
         },
         true, 0, 1, 1},
        {"anonymous id",
         [&] {
             SetJson(kAnonymous, {{"resultCode", -5}});
         },
         false, 2005, 1, 0},
    };
    for (const Case& c : cases)
    {
        // Resets the replies so that the script of the case before doesn't carry over; the case
        // then replaces just the reply it is about.
        ConfigureBackend();
        c.script();
        // The server's record grows through the whole test, so the counts before the run are
        // subtracted afterwards.
        const size_t getDevice = Requests(kGetDevice).size();
        const size_t validate = Requests(kValidate).size();
        const DudezaErrorPtr error = RunUpdater(c.withPrevious ? previous : nullptr);
        if (c.code == 0)
            EXPECT_EQ(error, nullptr) << c.name;
        else
        {
            ASSERT_NE(error, nullptr) << c.name;
            EXPECT_EQ(error->code(), c.code) << c.name;
        }
        EXPECT_EQ(Requests(kGetDevice).size() - getDevice, c.getDevice) << c.name;
        EXPECT_EQ(Requests(kValidate).size() - validate, c.validate) << c.name;
    }

    // The server asks to forget the device id: the previous snapshot loses it, then a new one.
    ConfigureBackend();
    // Comes after the table because the updater changes the previous snapshot in place; without
    // its device id it could no longer drive the validate cases.
    SetJson(kValidate, {{"resultCode", -20094}});
    EXPECT_EQ(RunUpdater(previous), nullptr);
    EXPECT_EQ(previous->qvDeviceId(), std::nullopt);
    EXPECT_EQ(mLastSnapshot->qvDeviceId(), "dev1");

    // No network: nothing is sent.
    Network().setStatus(DUDEZA_NETWORK_NONE);
    const size_t before = Recorded().size();
    // The error is reported through the same callback as a server failure, so a caller needs no
    // separate path for being offline.
    EXPECT_EQ(RunUpdater(nullptr)->code(), 1003);
    EXPECT_EQ(Recorded().size(), before);
}

TEST_F(EnvironmentTest, UnavailableDirectorRateLimitsOnDemandUpdates)
{
    SetJson(kDirection, {{"resultCode", -70002}});
    const double start = mWall.load();
    StartAndSettle(1);
    EXPECT_EQ(Posted().back(), "startup_requests_finished 0 error");
    DudezaVelquinEnvironmentImpl& environment = Environment();
    // The limit includes its end: an update is still refused at exactly 60.0 s and goes through at
    // 60.01 s. The test's clock stands still between steps, which makes so narrow a check
    // possible.
    for (double after : {1.0, 30.0, 60.0})
    {
        mWall = start + after;
        const DudezaErrorPtr blocked = environment.checkAndInitiateVelquinEnvironmentUpdate();
        ASSERT_NE(blocked, nullptr) << after;
        EXPECT_EQ(blocked->code(), 2006);
        EXPECT_EQ(blocked->reason(), "Velquin environment update rate limit in effect.");
        // Reading a value while nothing is available also tries to start an update, so the getter
        // has to obey the limit too. The single director request counted below shows that it does.
        EXPECT_EQ(environment.getSellId(), std::nullopt);
    }
    EXPECT_EQ(Requests(kDirection).size(), 1u);
    mWall = start + 60.01;
    // The working replies must be back before the getter runs, since the getter itself sends the
    // next director request.
    ConfigureBackend();
    EXPECT_EQ(environment.getSellId(), std::nullopt); // starts an update
    WaitUntil([&] { return Finished() == 2 && !environment.isUpdateInProgress(); });
    EXPECT_EQ(environment.getSellId(), "1234");

    // A failure other than an unavailable or silent director sets no limit.
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    // Entering the background has just stored good data. Without removing it, the next launch
    // would restore the snapshot and the failing device request would not be reached.
    std::filesystem::remove_all(Veze::GetCachesDir() + "Dudeza");
    SetJson(kGetDevice, {{"resultCode", -5}});
    StartAndSettle(3);
    // Null means the update was let through, though the clock hasn't moved since the failure. The
    // device reply is unchanged, so this run ends as finish number 4.
    EXPECT_EQ(Environment().checkAndInitiateVelquinEnvironmentUpdate(), nullptr);
    WaitUntil([&] { return Finished() == 4 && !Environment().isUpdateInProgress(); });

    // A return to the foreground clears the limit and, with nothing cached, updates at once.
    SetJson(kDirection, {{"resultCode", -70002}});
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    Veze::NotificationCenter::Default().Post(Veze::kAppWillEnterForegroundNotification);
    WaitUntil([&] { return Finished() == 5 && !Environment().isUpdateInProgress(); });
    // The director has just been unavailable again, so the limit is in force. That sets up the
    // next step, which has to lift it.
    EXPECT_NE(Environment().checkAndInitiateVelquinEnvironmentUpdate(), nullptr);
    const size_t directions = Requests(kDirection).size();
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    Veze::NotificationCenter::Default().Post(Veze::kAppWillEnterForegroundNotification);
    WaitUntil([&] { return Finished() == 6 && !Environment().isUpdateInProgress(); });
    // One more director request with the clock unmoved: the return to the foreground lifted the
    // limit, not the passing of time.
    EXPECT_EQ(Requests(kDirection).size(), directions + 1);
}

TEST_F(EnvironmentTest, SuspendDiscardsTheRunningUpdate)
{
    SetReply(kAnonymous, SdkHttpReply{200, {}, "", true, true});
    Launch();
    // Waits until the sequence has reached the anonymous request, so the suspend hits an update
    // that already holds a director reply and a device id.
    WaitUntil([&] { return Requests(kAnonymous).size() == 1; });
    // Going to the background drops the update; its late end is reported as a failure.
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    WaitUntil([&] { return Finished() == 1; });
    const auto posted = Posted();
    EXPECT_EQ(posted[0], "startup_requests_started");
    // Exactly one failed finish: the dropped update must neither stay silent, which would leave
    // listeners waiting, nor report its end twice.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "startup_requests_finished 0 error"), 1)
        << ::testing::PrintToString(posted);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "startup_environment_data_changed"), 0);
    // What the earlier steps had gathered isn't published, so a half-finished update doesn't count
    // as available data.
    EXPECT_FALSE(Environment().isDataAvailable());
}

} // namespace
} // namespace Dudeza::Test
