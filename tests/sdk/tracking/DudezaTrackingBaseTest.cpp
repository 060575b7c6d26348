// Batching and posting of telemetry: batches archived and read back, nothing kept while tracking
// is off, the post interval from the environment, the doubling retry delay, the network check
// and the opt-out when tracking is turned off.
#include "tests/sdk/tracking/TrackingFixture.h"

#include "sdk/storage/DudezaPersistence.h"
#include "sdk/tracking/DudezaTrackingBaseSessionObject.h"

namespace Dudeza::Test
{
namespace
{

using nlohmann::json;

TEST(TrackingBatch, ArchivedBatchReadsBackEqual)
{
    DudezaTrackingBaseSessionObject batch;
    batch.setSessionData(json{{"sellId", "1234"}, {"uid", "u"}});
    batch.appendEvents(
        json::array({{{"eventType", "10004"}}, {{"eventType", "2412"}, {"eventValue01", "7"}}}));
    batch.setRepostCount(3);
    const auto read = DudezaTrackingBaseSessionObject::initWithCoder(batch.encodeWithCoder());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->sessionData(), batch.sessionData());
    EXPECT_EQ(read->events(), batch.events());
    EXPECT_EQ(read->repostCount(), 3);

    const auto withoutEvents = DudezaTrackingBaseSessionObject::initWithCoder(json{{"m_repostCount", 1}});
    ASSERT_NE(withoutEvents, nullptr);
    EXPECT_EQ(withoutEvents->countOfEvents(), 0u);
    EXPECT_FALSE(withoutEvents->sessionData().has_value());
    EXPECT_EQ(DudezaTrackingBaseSessionObject::initWithCoder(json::array()), nullptr);
}

TEST_F(TrackingFixture, AnEventLoggedWhileDisabledLeavesNoTrace)
{
    Launch();
    auto tracking = DudezaTracking::getComponent();
    ASSERT_NE(tracking, nullptr);
    tracking->setEnable(false);
    EXPECT_FALSE(tracking->enable());
    // (The opt-out, logged while still on, waits for a session in memory.)
    const size_t held = Velquin()->pendingEventCount();
    tracking->logEvent(DUDEZA_EVENT_SESSION_START, std::nullopt);
    tracking->logEvent(DUDEZA_VELQUIN_TRACKING_CUSTOM, json{{"eventType", 2412}, {"keyType01", "15"}});
    for (const std::shared_ptr<DudezaTrackingBase>& impl :
         std::vector<std::shared_ptr<DudezaTrackingBase>>{Velquin(), S2S()})
    {
        EXPECT_EQ(impl->currentSessionObject()->countOfEvents(), 0u) << impl->name();
        EXPECT_TRUE(impl->sessionsToPost().empty()) << impl->name();
    }
    EXPECT_EQ(Velquin()->pendingEventCount(), held);

    // To the background: the stores are written, without a record.
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    auto cache = DudezaPersistenceService::getPersistenceForDudezaComponent(
        DUDEZA_TRACKING_VELQUIN_COMPONENT_ID, DudezaPersistenceStorageCache);
    ASSERT_NE(cache, nullptr);
    const auto open = cache->getValue("currentSessionObjectVelquinImpl");
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->at("m_events"), json::array());
    EXPECT_FALSE(cache->getValue("queuedSessionObjectsVelquinImpl").has_value());
    auto document = DudezaPersistenceService::getPersistenceForDudezaComponent(
        DUDEZA_TRACKING_VELQUIN_COMPONENT_ID, DudezaPersistenceStorageDocument);
    EXPECT_EQ(document->getValue("trackingEnabledFlag"), json(false));
}

TEST_F(TrackingFixture, ThePostIntervalComesFromTheEnvironment)
{
    struct Case
    {
        int telemetryFreq;
        double interval;
    };
    for (const Case c : {Case{7, 7.0}, Case{-1, 1.0}, Case{0, 0.0}})
    {
        for (const std::string& folder : {Veze::GetDocumentsDir(), Veze::GetCachesDir()})
            std::filesystem::remove_all(folder + "Dudeza");
        ConfigureTracking(c.telemetryFreq);
        // First from the environment's notification, then from its stored data at restore.
        LaunchAndSettle();
        WaitUntil([&] { return Velquin()->postInterval() == c.interval; });
        Launch();
        EXPECT_EQ(Velquin()->postInterval(), c.interval) << c.telemetryFreq;
        EXPECT_EQ(S2S()->postInterval(), c.interval) << c.telemetryFreq;
    }
    // With interval 0 every converted event starts its post at once, without a timer.
    const size_t before = Requests(kLogEvent).size();
    DudezaTracking::getComponent()->logEvent(DUDEZA_EVENT_SESSION_START, std::nullopt);
    WaitUntil([&] { return Requests(kLogEvent).size() == before + 1 && !Velquin()->isRequestInProgress(); });
    DudezaTracking::getComponent()->logEvent(DUDEZA_VELQUIN_TRACKING_CUSTOM, json{{"eventType", 2412}});
    WaitUntil([&] { return Requests(kLogEvent).size() == before + 2; });
}

TEST_F(TrackingFixture, FailingPostsAreRetriedAfterADoublingDelay)
{
    ConfigureTracking();
    SetReply(kLogEvent, Veze::Test::SdkHttpReply{500, {}, "{}"});
    LaunchAndSettle();
    Advance(0.25); // the launch's start event leaves its window
    Advance(0.1);  // and its post is due
    std::vector<double> delays;
    for (int attempt = 0; attempt < 11; ++attempt)
    {
        WaitUntil([&] { return Requests(kLogEvent).size() == static_cast<size_t>(attempt + 1); });
        WaitUntil([&] { return !Velquin()->isRequestInProgress() && Velquin()->hasPostTimer(); });
        delays.push_back(Velquin()->lastPostTimerInterval());
        if (attempt == 10)
            SetJson(kLogEvent, {{"resultCode", 0}}); // the next post succeeds
        Advance(delays.back());
    }
    EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300}));
    // The batch was never dropped; each post counted it.
    const auto bodies = Bodies(kLogEvent);
    ASSERT_GE(bodies.size(), 3u);
    for (const json& record : bodies[2]["events"])
        EXPECT_EQ(record["repostCount"], "2");
    EXPECT_EQ(bodies[0]["events"][0]["repostCount"], "0");

    // The first success resets the delay.
    WaitUntil([&] { return Requests(kLogEvent).size() == 12 && !Velquin()->isRequestInProgress(); });
    EXPECT_EQ(Velquin()->postRetryDelay(), 1.0);
    EXPECT_TRUE(Velquin()->sessionsToPost().empty());
}

TEST_F(TrackingFixture, WithoutAUsableNetworkThePostIsCheckedAgainAfterFiveSeconds)
{
    ConfigureTracking();
    // No interface and no probe endpoint: the loopback server's probes would answer otherwise.
    mFacts = std::nullopt;
    json info = json::parse(Veze::Test::ReadFile(mBundle.File("Info.json")));
    info.erase(DUDEZA_INFO_KEY_PROBE_URLS);
    Veze::Test::WriteFile(mBundle.File("Info.json"), info.dump());
    Launch();
    ASSERT_NE(Network().getNetworkStatus(), DUDEZA_NETWORK_OK);
    Advance(0.25);
    Advance(0.1);
    EXPECT_EQ(Velquin()->lastPostTimerInterval(), 5.0);
    EXPECT_TRUE(Velquin()->hasPostTimer());
    EXPECT_EQ(Requests(kLogEvent).size(), 0u);
    EXPECT_EQ(Velquin()->currentSessionObject()->countOfEvents() + Velquin()->sessionsToPost().size(), 1u);
}

TEST_F(TrackingFixture, TurningTrackingOffPostsTheOptOutAndEmptiesTheQueues)
{
    ConfigureTracking();
    LaunchAndSettle();
    Advance(0.25);
    Advance(0.1);
    WaitUntil([&] { return Requests(kLogEvent).size() == 1 && !Velquin()->isRequestInProgress(); });
    auto tracking = DudezaTracking::getComponent();
    tracking->logEvent(DUDEZA_VELQUIN_TRACKING_CUSTOM, json{{"eventType", 2412}});
    tracking->setEnable(false);
    EXPECT_FALSE(tracking->enable());
    WaitUntil([&] { return Requests(kLogEvent).size() == 2; });
    const json events = Bodies(kLogEvent)[1]["events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["eventType"], "2412");
    EXPECT_EQ(events[1]["eventType"], "30024");
    for (const std::shared_ptr<DudezaTrackingBase>& impl :
         std::vector<std::shared_ptr<DudezaTrackingBase>>{Velquin(), S2S()})
    {
        EXPECT_FALSE(impl->enable()) << impl->name();
        EXPECT_EQ(impl->currentSessionObject()->countOfEvents(), 0u) << impl->name();
        EXPECT_TRUE(impl->sessionsToPost().empty()) << impl->name();
        EXPECT_FALSE(impl->hasPostTimer()) << impl->name();
    }
    // On again: an empty open batch.
    tracking->setEnable(true);
    EXPECT_TRUE(tracking->enable());
    EXPECT_EQ(Velquin()->currentSessionObject()->countOfEvents(), 0u);
}

TEST_F(TrackingFixture, BatchesThatCannotBePostedAreKeptUpToABound)
{
    Launch(); // no back-end: the environment never has data
    auto tracking = DudezaTracking::getComponent();
    for (int session = 0; session < 70; ++session)
    {
        tracking->logEvent(DUDEZA_EVENT_SESSION_START, std::nullopt);
        tracking->logEvent(DUDEZA_VELQUIN_TRACKING_CUSTOM,
                           json{{"eventType", 2412}, {"keyValue01", "kept-" + std::to_string(session)}});
        tracking->logEvent(DUDEZA_EVENT_SESSION_END, std::nullopt);
    }
    const auto queue = Velquin()->sessionsToPost();
    ASSERT_EQ(queue.size(), DUDEZA_TRACKING_MAX_QUEUED_BATCHES);
    // The newest are kept.
    EXPECT_EQ(queue.back()->events()->at(1)["eventValue01"], "kept-69");
    EXPECT_TRUE(Requests(kLogEvent).empty());

    // Kept on disk sealed, in files only their user reads: batches carry the user's ids.
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    int files = 0;
    for (const std::string& folder : {Veze::GetCachesDir(), Veze::GetDocumentsDir()})
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder + "Dudeza"))
        {
            if (!entry.is_regular_file())
                continue;
            ++files;
            EXPECT_EQ(Veze::Test::ReadFile(entry.path().string()).find("kept-69"), std::string::npos)
                << entry.path();
            EXPECT_EQ(entry.status().permissions(), std::filesystem::perms(0600)) << entry.path();
        }
    }
    EXPECT_GT(files, 0);
}

// A core that is replaced (a test's, or one made anew) leaves no post or save on the main run
// loop that would run into the next core's files and server; its batches are written first.
TEST_F(TrackingFixture, AReplacedCoreLeavesNothingRunningAndKeepsItsBatches)
{
    Launch();
    auto tracking = DudezaTracking::getComponent();
    tracking->logEvent(DUDEZA_EVENT_SESSION_START, std::nullopt);
    tracking->logEvent(DUDEZA_VELQUIN_TRACKING_CUSTOM, json{{"eventType", 2412}, {"keyValue01", "last"}});
    ASSERT_LT(Veze::RunLoop::Main().NextFireTime(), std::numeric_limits<double>::max());

    DudezaBaseCore::injectMock(nullptr);
    EXPECT_EQ(Veze::RunLoop::Main().NextFireTime(), std::numeric_limits<double>::max());

    Launch();
    const auto open = OpenRecords(*Velquin());
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open.back()["eventValue01"], "last");
}

} // namespace
} // namespace Dudeza::Test
