// Network status detection: the host's reachability flags set the status at once, probes to the
// two endpoints correct it, and failing probes on a reachable network repeat every minute.
#include "sdk/network/DudezaNetworkReachability.h"
#include "tests/sdk/network/NetworkFixture.h"

namespace Dudeza::Test
{
namespace
{

using Veze::Test::SdkHttpReply;

// Feeds the SDK two sources of network state, the host's interface facts and the answers of the
// probe endpoints, and watches which status results. A test sets facts and replies first, because
// detection starts with the launch notification. Later passes are set off by moving mNow and
// running the main loop, where the repeat and poll timers are due. Probe answers arrive on other
// threads, so tests wait for a condition before reading the status.
class DudezaReachabilityTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        mObserver = Veze::NotificationCenter::Default().AddObserver(
            DUDEZA_NOTIFICATION_NETWORK_STATUS_CHANGE, [this](const Veze::Notification&) { ++mStatusPosts; });
    }

    void TearDown() override
    {
        // The observer's lambda holds this, so it must be gone before the fixture is. It is
        // removed ahead of the base TearDown, so nothing posted there is counted.
        Veze::NotificationCenter::Default().RemoveObserver(mObserver);
        NetworkFixture::TearDown();
    }

    // Makes both endpoints answer 503. Call it before the launch, or the first detection pass may
    // still get the default 200.
    void FailProbes()
    {
        SetReply("/probe1", SdkHttpReply{503, {}, ""});
        SetReply("/probe2", SdkHttpReply{503, {}, ""});
    }

    uint64_t mObserver = 0;
    std::atomic<int> mStatusPosts{0};
};

TEST_F(DudezaReachabilityTest, ReachableReadsOkBeforeAnyProbeAnswers)
{
    // The first probe is never answered, so detection stays open. That is why this test does not
    // use Launch(), which would wait for detection to end.
    SetReply("/probe1", SdkHttpReply{200, {}, "", true, true});
    NewCore();
    Veze::NotificationCenter::Default().Post(Veze::kAppDidFinishLaunchingNotification);
    DudezaNetworkImpl& network = Network();
    EXPECT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_OK);
    EXPECT_TRUE(network.Detecting());
    // The only interface is the wired one, so this tells "not cellular" rather than a wireless
    // link.
    EXPECT_TRUE(network.isNetworkWifi());
}

TEST_F(DudezaReachabilityTest, FailingProbesOnAReachableNetworkGiveDeadAndRepeatEveryMinute)
{
    FailProbes();
    DudezaNetworkImpl& network = Launch();
    EXPECT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_DEAD);
    // The pass asks the endpoints one after the other: the second is tried because the first
    // failed, and each is asked once.
    EXPECT_EQ(CountPath("HEAD /probe1"), 1);
    EXPECT_EQ(CountPath("HEAD /probe2"), 1);
    EXPECT_TRUE(network.PingScheduled());

    // The repeat timer is due after 60 s on the injected clock and runs only when the main loop is
    // pumped.
    mNow += 60.0;
    Veze::RunLoop::Main().RunDue();
    WaitUntil([&] { return CountPath("HEAD /probe1") == 2; });

    SetReply("/probe1", SdkHttpReply{200, {}, ""});
    mNow += 60.0;
    Veze::RunLoop::Main().RunDue();
    // The status is published before the minute's probing stops: wait for both.
    WaitUntil([&] { return network.getNetworkStatus() == DUDEZA_NETWORK_OK && !network.PingScheduled(); });
    EXPECT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_OK);
    EXPECT_FALSE(network.PingScheduled());
}

TEST_F(DudezaReachabilityTest, UnreachableReadsNoneAndAFailedProbeStartsNoProbing)
{
    // No interfaces and no default route, so the host reports nothing reachable.
    mFacts = Veze::NetworkFacts{};
    FailProbes();
    NewCore();
    Veze::NotificationCenter::Default().Post(Veze::kAppDidFinishLaunchingNotification);
    DudezaNetworkImpl& network = Network();
    EXPECT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_NONE);
    WaitUntil([&] { return !network.Detecting(); });
    EXPECT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_NONE);
    // On an unreachable network one failed probe ends the pass: the second address is not tried
    // and no repeat is scheduled.
    EXPECT_EQ(CountPath("HEAD /probe2"), 0);
    EXPECT_FALSE(network.PingScheduled());
    EXPECT_FALSE(network.isNetworkWifi());

    // The network comes up: the notifier sees the flags change and a new pass succeeds.
    SetReply("/probe1", SdkHttpReply{200, {}, ""});
    mFacts = ReachableFacts();
    // The changed facts are noticed only when the poll timer reads them again, so the clock moves
    // by one poll interval.
    mNow += DUDEZA_REACHABILITY_POLL_INTERVAL;
    Veze::RunLoop::Main().RunDue();
    WaitUntil([&] { return network.getNetworkStatus() == DUDEZA_NETWORK_OK; });
}

// An address that is not configured is never probed: without any, the interfaces alone give the
// status; with only the first, its failure goes straight to the minute's probing.
TEST_F(DudezaReachabilityTest, OnlyConfiguredAddressesAreProbed)
{
    Veze::Test::WriteFile(mBundle.File("Info.json"), "{}");
    DudezaNetworkImpl& quiet = Launch();
    EXPECT_EQ(quiet.getNetworkStatus(), DUDEZA_NETWORK_OK);
    EXPECT_FALSE(quiet.PingScheduled());
    // Two minutes would be enough for two repeats, so an empty queue here shows that none was ever
    // planned.
    mNow += 120.0;
    Veze::RunLoop::Main().RunDue();
    EXPECT_EQ(quiet.QueueSize(), 0u);
    EXPECT_EQ(CountConsole("CurlError"), 0);

    FailProbes();
    Veze::Test::WriteFile(mBundle.File("Info.json"),
                          nlohmann::json({{DUDEZA_INFO_KEY_PROBE_URLS, {mServer.Url("/probe1")}},
                                          {DUDEZA_INFO_KEY_TRUSTED_CA_FILE, mServer.CAFile()}})
                              .dump());
    // Makes a new core from the new list; quiet is not used after this.
    DudezaNetworkImpl& network = Launch();
    EXPECT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_DEAD);
    EXPECT_TRUE(network.PingScheduled());
    EXPECT_EQ(CountPath("HEAD /probe1"), 1);
    EXPECT_EQ(CountConsole("CurlError"), 0);
}

TEST_F(DudezaReachabilityTest, OnlyANewStatusIsPosted)
{
    DudezaNetworkImpl& network = Launch();
    ASSERT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_OK);
    // The launch has already posted at least once on its way to OK, so the test compares with this
    // count and not with zero.
    const int before = mStatusPosts;
    {
        // The worker may write to the console at any time, so it is cleared under its lock. The
        // count below then covers only the two setStatus calls.
        std::lock_guard lock(mConsoleLock);
        mConsole.clear();
    }
    network.setStatus(DUDEZA_NETWORK_OK);
    // Setting the same status again is logged but not posted, so observers hear only of real
    // changes.
    EXPECT_EQ(mStatusPosts.load(), before);
    EXPECT_EQ(CountConsole("Status change DUDEZA_NETWORK_OK -> DUDEZA_NETWORK_OK"), 1);
    network.setStatus(DUDEZA_NETWORK_DEAD);
    EXPECT_EQ(mStatusPosts.load(), before + 1);
}

TEST(DudezaNetworkReachability, StatusFromFlags)
{
    using namespace Veze;
    struct Case
    {
        uint32_t flags;
        bool localWifi;
        int status;
    };
    // A needed connection counts as none (0) unless it comes up on demand or on traffic. If it
    // also needs the user's intervention the result is 1, otherwise 2. For local Wi-Fi, reachable
    // alone gives 0 and the direct flag is needed for 2. These numbers are not the DUDEZA_NETWORK
    // values, where 2 is DEAD.
    const Case cases[] = {
        {0, false, 0},
        {kReachabilityReachable, false, 2},
        {kReachabilityReachable | kReachabilityIsCellular, false, 2},
        {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnDemand, false,
         2},
        {kReachabilityReachable | kReachabilityConnectionRequired | kReachabilityConnectionOnTraffic |
             kReachabilityInterventionRequired | kReachabilityIsCellular,
         false, 1},
        {kReachabilityReachable | kReachabilityConnectionRequired, false, 0},
        {kReachabilityReachable, true, 0},
        {kReachabilityReachable | kReachabilityIsDirect, true, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DudezaNetworkReachability::StatusFromFlags(c.flags, c.localWifi), c.status) << c.flags;
    // An address that cannot be parsed and an empty host name give null, so callers must check
    // before use.
    EXPECT_EQ(DudezaNetworkReachability::createReachabilityWithAddress("not an address", false), nullptr);
    EXPECT_EQ(DudezaNetworkReachability::reachabilityWithHostName(""), nullptr);
    EXPECT_NE(DudezaNetworkReachability::reachabilityForLocalWiFi(), nullptr);
}

} // namespace
} // namespace Dudeza::Test
