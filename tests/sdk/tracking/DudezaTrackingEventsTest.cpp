// The records of the two telemetry implementations and the standard events of the life cycle:
// sessions and steps, held records, custom parameter slots, the launch and resume records of the
// server-to-server service, the start window and its precedence, the session time, the facade
// and the cross-promotion tags.
#include "tests/sdk/tracking/TrackingFixture.h"

#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "sdk/core/DudezaApplicationLifeCycle.h"
#include "sdk/core/DudezaUtility.h"
#include "sdk/storage/DudezaPersistence.h"
#include "sdk/tracking/DudezaTargetedCrossPromotion.h"
#include "sdk/tracking/DudezaTrackingFacts.h"
#include "tests/support/KeyedArchiveWriter.h"

#include <set>

namespace Dudeza::Test
{
namespace
{

using nlohmann::json;

class TrackingEventsTest : public TrackingFixture
{
protected:
    void SetUp() override
    {
        TrackingFixture::SetUp();
        Veze::GetPreferences().SetString(DUDEZA_TARGETED_CROSS_PROMOTION_KEY, "");
    }

    // Every record of an implementation: queued batches first, then the open batch.
    static json AllRecords(const DudezaTrackingBase& tracking)
    {
        json records = json::array();
        for (const DudezaTrackingSessionPtr& batch : tracking.sessionsToPost())
            for (const json& record : batch->events().value_or(json::array()))
                records.push_back(record);
        for (const json& record : OpenRecords(tracking))
            records.push_back(record);
        return records;
    }

    static std::vector<std::string> Codes(const json& records)
    {
        std::vector<std::string> codes;
        for (const json& record : records)
            codes.push_back(record["eventType"]);
        return codes;
    }

    void SetBundleVersion(const std::string& version)
    {
        json info = json::parse(Veze::Test::ReadFile(mBundle.File("Info.json")));
        info["CFBundleVersion"] = version;
        Veze::Test::WriteFile(mBundle.File("Info.json"), info.dump());
    }

    static std::shared_ptr<DudezaTrackingEventWrangler> Wrangler()
    {
        return std::dynamic_pointer_cast<DudezaTrackingEventWrangler>(
            DudezaBase::getComponent(DUDEZA_TRACKING_EVENT_WRANGLER_COMPONENT_ID));
    }

    static void Log(const std::string& type, const std::optional<json>& parameters = std::nullopt)
    {
        DudezaTracking::getComponent()->logEvent(type, parameters);
    }
};

TEST_F(TrackingEventsTest, RecordsAreNumberedWithinSessionsAndHeldOutsideThem)
{
    // The session id begins with the time: a still clock.
    SetVelquinClock([this] { return mWall.load(); });
    Launch();
    Log(DUDEZA_VELQUIN_TRACKING_CUSTOM, json{{"eventType", 2412}, {"keyType01", "15"}, {"keyValue01", "a"}});
    Log(DUDEZA_VELQUIN_TRACKING_CUSTOM, json{{"eventType", 2413}});
    EXPECT_EQ(Velquin()->pendingEventCount(), 2u);
    EXPECT_EQ(AllRecords(*Velquin()).size(), 0u);

    // The launch's start event: the held records first, then the start, in one new session.
    Advance(0.25);
    json records = AllRecords(*Velquin());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Codes(records), (std::vector<std::string>{"2412", "2413", "10002"}));
    std::string utc = DudezaUtility::getUTCDateStringFormat(static_cast<std::time_t>(VelquinNow()));
    std::erase(utc, '_');
    const std::string session = records[0]["session"];
    ASSERT_EQ(session.size(), 24u);
    EXPECT_EQ(session.substr(0, 14), utc);
    EXPECT_EQ(session.find_first_not_of("0123456789"), std::string::npos);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(records[i]["session"], session);
        EXPECT_EQ(records[i]["step"], std::to_string(i + 1));
    }
    EXPECT_EQ(records[0]["eventKeyType01"], "15");
    EXPECT_EQ(records[0]["eventValue01"], "a");

    // After the session end (stamped with the old session) a custom event waits for the next start.
    Log(DUDEZA_EVENT_SESSION_END);
    Log(DUDEZA_VELQUIN_TRACKING_CUSTOM, json{{"eventType", 2414}});
    records = AllRecords(*Velquin());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3]["eventType"], "20003");
    EXPECT_EQ(records[3]["session"], session);
    EXPECT_EQ(records[3]["step"], "4");
    EXPECT_EQ(Velquin()->pendingEventCount(), 1u);
    EXPECT_FALSE(Velquin()->sessionId().has_value());

    // A custom session start (10012) opens a new session with the held record first.
    Log(DUDEZA_VELQUIN_TRACKING_CUSTOM, json{{"eventType", 10012}});
    records = AllRecords(*Velquin());
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[4]["eventType"], "2414");
    EXPECT_EQ(records[4]["step"], "1");
    EXPECT_EQ(records[5]["eventType"], "10012");
    EXPECT_NE(records[5]["session"], session);
}

TEST_F(TrackingEventsTest, CustomParameterSlots)
{
    Launch();
    Log(DUDEZA_EVENT_SESSION_START);
    struct Case
    {
        const char* name;
        json parameters;
        json expected; // the record's slot entries
        const char* errorLine;
        int errorCount;
    };
    const std::vector<Case> cases = {
        {"slots 1 and 3",
         {{"eventType", 7},
          {"keyType01", "15"},
          {"keyValue01", "a"},
          {"keyType03", "14"},
          {"keyValue03", "c"}},
         {{"eventKeyType01", "15"},
          {"eventValue01", "a"},
          {"eventKeyType02", "0"},
          {"eventValue02", ""},
          {"eventKeyType03", "14"},
          {"eventValue03", "c"}},
         "for parameter number 2",
         2},
        {"slot 11",
         {{"eventType", 7}, {"keyType011", "15"}, {"keyValue011", "x"}},
         json::object(),
         "Error: Custom parameter number 11 is out of range of 1-10",
         2},
        {"value without type",
         {{"eventType", 7}, {"keyValue01", "v"}},
         {{"eventKeyType01", "0"}, {"eventValue01", "v"}},
         "No corresponding keyType entry for parameter number 1",
         1},
    };
    for (const Case& c : cases)
    {
        const int before = CountConsole(c.errorLine);
        Log(DUDEZA_VELQUIN_TRACKING_CUSTOM, c.parameters);
        json record = AllRecords(*Velquin()).back();
        EXPECT_EQ(record["eventType"], "7") << c.name;
        for (const char* key : {"eventType", "timestamp", "session", "step"})
            record.erase(key);
        EXPECT_EQ(record, c.expected) << c.name;
        EXPECT_EQ(CountConsole(c.errorLine) - before, c.errorCount) << c.name;
    }
}

TEST_F(TrackingEventsTest, ServerToServerRecordsLaunchesAndResumes)
{
    ConfigureTracking();
    LaunchAndSettle();
    Advance(0.25);
    // The launch record goes out 0.1 s later.
    EXPECT_TRUE(Requests(kPostEvents).empty());
    EXPECT_EQ(S2S()->lastPostTimerInterval(), 0.1);
    Advance(0.1);
    WaitUntil([&] { return Requests(kPostEvents).size() == 1 && !S2S()->isRequestInProgress(); });
    json body = Bodies(kPostEvents)[0];
    ASSERT_EQ(body["adEvents"].size(), 1u);
    json launch = body["adEvents"][0];
    EXPECT_EQ(launch["eventType"], "101");
    EXPECT_EQ(launch["eventName"], "Launch");
    EXPECT_EQ(launch["eventKeyType01"], "0");
    EXPECT_EQ(launch["eventValue02"], "");
    EXPECT_FALSE(launch.contains("repostCount"));
    EXPECT_EQ(body["velquinId"], "123456");
    EXPECT_EQ(body["sellId"], "1234");
    EXPECT_EQ(body["tesmerUser"], "N");
    EXPECT_FALSE(body.contains("fbAttrId"));
    EXPECT_NE(Requests(kPostEvents)[0].mPath.find("apiVer=1.0.0"), std::string::npos);

    // The next launch of the same version (the background saved the stores), then a resume
    // brought by a push notification.
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    Launch();
    Advance(0.25);
    Advance(0.1);
    WaitUntil([&] { return Requests(kPostEvents).size() == 2 && !S2S()->isRequestInProgress(); });
    EXPECT_EQ(Bodies(kPostEvents)[1]["adEvents"][0]["eventType"], "102");
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    Veze::NotificationCenter::Default().Post(Veze::kAppWillEnterForegroundNotification);
    DudezaApplicationLifeCycle::getComponent()->notifyPushNotificationReceived({{"messageId", "m7"}});
    Advance(0.25);
    Advance(0.1);
    WaitUntil([&] { return Requests(kPostEvents).size() == 3 && !S2S()->isRequestInProgress(); });
    launch = Bodies(kPostEvents)[2]["adEvents"][0];
    EXPECT_EQ(launch["eventType"], "103");
    EXPECT_EQ(launch["eventName"], "NotificationResume");
    // The back-end telemetry saw the same resume, with its message id.
    json velquin = AllRecords(*Velquin());
    for (const json& posted : Bodies(kLogEvent))
        for (const json& record : posted["events"])
            velquin.push_back(record);
    bool resumed = false;
    for (const json& record : velquin)
        resumed = resumed || (record["eventType"] == "10007" && record["eventValue02"] == "m7");
    EXPECT_TRUE(resumed);

    std::set<std::string> transactions;
    size_t count = 0;
    for (const json& posted : Bodies(kPostEvents))
        for (const json& record : posted["adEvents"])
        {
            transactions.insert(record["transactionId"].get<std::string>());
            ++count;
        }
    EXPECT_EQ(transactions.size(), count);
}

// A first install whose back-end did not answer closes its launch batch with an empty id; the batch
// goes out with it once the back-end answers, and the queue behind it is not held up.
TEST_F(TrackingEventsTest, AServerToServerBatchWithoutAUserIdGoesOutWithAnEmptyOne)
{
    ConfigureTracking();
    SetJson(kDirection, {{"resultCode", -1}});
    Launch();
    WaitUntil(
        [&]
        {
            auto environment = DudezaVelquinEnvironment::getComponent();
            return !Requests(kDirection).empty() && environment && !environment->isUpdateInProgress();
        });
    Advance(0.25);
    Advance(0.1);
    EXPECT_TRUE(Requests(kPostEvents).empty()) << "no back-end data yet";
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);

    // The next start gets its id: the stored batch goes first, with the empty id, then its own.
    ConfigureTracking();
    LaunchAndSettle();
    Advance(0.25);
    Advance(0.1);
    WaitUntil([&] { return Requests(kPostEvents).size() == 2 && !S2S()->isRequestInProgress(); });
    const std::vector<json> bodies = Bodies(kPostEvents);
    EXPECT_EQ(bodies[0]["velquinId"], "");
    EXPECT_EQ(bodies[0]["adEvents"][0]["eventType"], "101");
    EXPECT_EQ(bodies[1]["velquinId"], "123456");
}

// The registrars enter the tracking components into the program's first core alone: a core made
// again after the first was destroyed holds the built-ins only.
TEST_F(TrackingEventsTest, ARevivedCoreHoldsTheBuiltInsAlone)
{
    ASSERT_NE(NewCore().componentManager().getComponent(DUDEZA_TRACKING_S2S_COMPONENT_ID), nullptr);
    DudezaBaseCore::injectMock(nullptr);
    DudezaBaseCore::revive();
    DudezaComponentManager& revived = DudezaBaseCore::getInstance()->componentManager();
    EXPECT_NE(revived.getComponent(DUDEZA_APPLICATION_LIFECYCLE_COMPONENT_ID), nullptr);
    for (const auto& [componentId, className] : BaseInternal::Registrations())
        EXPECT_EQ(revived.getComponent(componentId), nullptr) << className;
    EXPECT_TRUE(revived.getComponentList("com.daraduvov.dudeza.trackingimpl.").empty());
}

TEST_F(TrackingEventsTest, LaunchEventsFollowTheStoredVersion)
{
    struct Step
    {
        const char* version;
        const char* expected;
    };
    for (const Step& step : {Step{"1.0", "10002"}, Step{"1.0", "10000"}, Step{"1.1", "10003"}})
    {
        SetBundleVersion(step.version);
        Launch();
        Advance(0.25);
        const json records = AllRecords(*Velquin());
        ASSERT_FALSE(records.empty()) << step.version;
        EXPECT_EQ(records.back()["eventType"], step.expected) << step.version;
        auto store = DudezaPersistenceService::getPersistenceForDudezaComponent(
            DUDEZA_TRACKING_EVENT_WRANGLER_COMPONENT_ID, DudezaPersistenceStorageCache);
        EXPECT_EQ(store->getStringValue("applicationBundleVersion"), step.version);
        // The background saves the stores for the next launch.
        Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    }
}

// An update from the predecessor SDK: its user record carries the opt-out, the age gate and the
// version it ran under, so the first launch counts as an upgrade.
TEST_F(TrackingEventsTest, ThePredecessorsUserRecordIsCarriedOver)
{
    const std::string path = Veze::GetDocumentsDir() + "mtxprods";
    struct Case
    {
        bool optedOut;
        const char* ageGate;
        const char* version;
        const char* expected;
    };
    for (const Case& c : {Case{true, "2001-04", "3.2", nullptr}, Case{false, "", "3.2", "10003"},
                          Case{false, "", "", "10002"}})
    {
        Veze::Test::KeyedArchiveWriter w;
        Veze::Test::WriteFile(path,
                              [&]
                              {
                                  const std::vector<uint8_t> bytes = w.Finish(w.List({w.Instance(
                                      "CoreUserInfo", {{"userLoggingDisabled", w.Number(c.optedOut ? 1 : 0)},
                                                       {"ageGateDateOfBirthYearMonth", w.Text(c.ageGate)},
                                                       {"appVersion", w.Text(c.version)}})}));
                                  return std::string(bytes.begin(), bytes.end());
                              }());
        // Each case is a first start of this SDK.
        DudezaBaseCore::injectMock(nullptr);
        for (const std::string& folder : {Veze::GetDocumentsDir(), Veze::GetCachesDir()})
            std::filesystem::remove_all(folder + "Dudeza");
        Launch();
        Advance(0.25);
        EXPECT_EQ(Velquin()->enable(), !c.optedOut) << c.version;
        EXPECT_EQ(S2S()->enable(), !c.optedOut) << c.version;
        if (c.optedOut)
        {
            EXPECT_TRUE(AllRecords(*Velquin()).empty());
            EXPECT_EQ(Velquin()->customSessionData().value("ageGateDob", ""), c.ageGate);
        }
        else
        {
            const json records = AllRecords(*Velquin());
            ASSERT_FALSE(records.empty()) << c.version;
            EXPECT_EQ(records.back()["eventType"], c.expected) << c.version;
            EXPECT_FALSE(Velquin()->customSessionData().contains("ageGateDob"));
        }
    }
    std::filesystem::remove(path);
}

TEST_F(TrackingEventsTest, TheStartWindowKeepsTheMoreTellingEvent)
{
    Launch();
    auto wrangler = Wrangler();
    ASSERT_NE(wrangler, nullptr);
    struct Case
    {
        const char* pending;
        const char* next;
        bool replaces;
    };
    const std::vector<Case> cases = {
        {DUDEZA_EVENT_APPSTART_NORMAL, DUDEZA_EVENT_SESSION_START, false},
        {DUDEZA_EVENT_APPSTART_NORMAL, DUDEZA_EVENT_APPSTART_AFTERUPGRADE, true},
        {DUDEZA_EVENT_SESSION_START, DUDEZA_EVENT_APPRESUME_FROMPUSH, true},
        {DUDEZA_EVENT_APPSTART_FROMURL, DUDEZA_EVENT_SESSION_START, true},
        {DUDEZA_EVENT_APPSTART_FROMURL, DUDEZA_EVENT_APPRESUME_FROMURL, false},
        {DUDEZA_EVENT_APPSTART_AFTERINSTALL, DUDEZA_EVENT_APPSTART_NORMAL, false},
        {DUDEZA_EVENT_APPSTART_FROMPUSH, DUDEZA_EVENT_APPSTART_FROMURL, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrangler->isPrecedenceHigherForEvent(c.next, c.pending), c.replaces)
            << c.pending << " " << c.next;

    // Through the window: a pending session start replaced by a push resume with its message.
    Advance(0.25);
    wrangler->logPendingEventWithType(DUDEZA_EVENT_SESSION_START, std::nullopt);
    Advance(0.1);
    wrangler->logPendingEventWithType(DUDEZA_EVENT_APPRESUME_FROMPUSH,
                                      json{{DUDEZA_KEY_PN_MESSAGE_ID, "m1"}});
    EXPECT_EQ(wrangler->pendingEventType(), DUDEZA_EVENT_APPRESUME_FROMPUSH);
    Advance(0.15); // the first window ends
    const json last = AllRecords(*Velquin()).back();
    EXPECT_EQ(last["eventType"], "10007");
    EXPECT_EQ(last["eventKeyType02"], "18");
    EXPECT_EQ(last["eventValue02"], "m1");
    EXPECT_FALSE(wrangler->pendingEventType().has_value());
}

// The clean-up drops a pending event with parameters and keeps one without them in its window;
// the tear-down leaves it there too, and its window still ends with its record.
TEST_F(TrackingEventsTest, TheCleanupKeepsAPendingEventWithoutParametersAndTheTeardownLeavesIt)
{
    Launch();
    Advance(0.25);
    auto wrangler = Wrangler();
    ASSERT_NE(wrangler, nullptr);

    wrangler->logPendingEventWithType(DUDEZA_EVENT_APPRESUME_FROMPUSH,
                                      json{{DUDEZA_KEY_PN_MESSAGE_ID, "m1"}});
    wrangler->cleanup();
    EXPECT_FALSE(wrangler->pendingEventType().has_value());
    Advance(0.25);
    EXPECT_EQ(CountConsole("logEvent type(DUDEZASTANDARD::APPRESUME_FROMPUSH)"), 0);

    wrangler->logPendingEventWithType(DUDEZA_EVENT_SESSION_START, std::nullopt);
    wrangler->cleanup();
    wrangler->teardown();
    EXPECT_EQ(wrangler->pendingEventType(), DUDEZA_EVENT_SESSION_START);
    const int before = CountConsole("logEvent type(DUDEZASTANDARD::SESSION_START)");
    Advance(0.25);
    EXPECT_EQ(CountConsole("logEvent type(DUDEZASTANDARD::SESSION_START)"), before + 1);
    EXPECT_FALSE(wrangler->pendingEventType().has_value());
}

TEST_F(TrackingEventsTest, TheBackgroundLogsTheSessionTimeThenItsEnd)
{
    Launch();
    Advance(0.25);
    Advance(90.4);
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    json records = AllRecords(*Velquin());
    ASSERT_GE(records.size(), 3u);
    const size_t n = records.size();
    EXPECT_EQ(records[n - 2]["eventType"], "10005");
    EXPECT_EQ(records[n - 2]["eventKeyType01"], "7");
    EXPECT_EQ(records[n - 2]["eventValue01"], "90");
    EXPECT_EQ(records[n - 1]["eventType"], "20003");

    // A second end without a start in between: no session time.
    const int before = CountConsole("No session start timestamp found");
    Wrangler()->onApplicationBackground();
    EXPECT_EQ(CountConsole("No session start timestamp found"), before + 1);
}

TEST_F(TrackingEventsTest, TheFacadeReachesBothImplementationsAndTellsEventTypes)
{
    EXPECT_EQ(DudezaTracking::getComponent(), nullptr); // no active core yet
    Launch();
    auto tracking = DudezaTracking::getComponent();
    ASSERT_NE(tracking, nullptr);
    ASSERT_EQ(tracking->trackingComponents().size(), 2u);
    EXPECT_EQ(tracking->trackingComponents()[0]->getComponentId(), DUDEZA_TRACKING_VELQUIN_COMPONENT_ID);
    EXPECT_EQ(tracking->trackingComponents()[1]->getComponentId(), DUDEZA_TRACKING_S2S_COMPONENT_ID);
    Log(DUDEZA_EVENT_SESSION_START);
    SdkFixture::Log().setThresholdLevel(DUDEZA_LOG_DEBUG);
    const int disabled = CountConsole("Tracking DISABLED");
    const int optOutRecords = CountConsole("\"eventType\":\"30024\"");
    tracking->setEnable(false);
    EXPECT_FALSE(tracking->enable());
    EXPECT_FALSE(Velquin()->enable());
    EXPECT_FALSE(S2S()->enable());
    // Both implementations turned off, each logging the opt-out while still on: the back-end
    // telemetry made a record of it (the other service has none for it).
    EXPECT_EQ(CountConsole("Tracking DISABLED") - disabled, 2);
    EXPECT_EQ(CountConsole("\"eventType\":\"30024\"") - optOutRecords, 1);

    struct Case
    {
        json a;
        json b;
        bool equal;
    };
    for (const Case& c : {Case{"x", "x", true}, Case{"x", "y", false}, Case{json(), json(), false},
                          Case{"x", json(), false}, Case{1, 1, false}})
        EXPECT_EQ(DudezaTracking::isEventType(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_TRUE(DudezaTracking::isDudezaStandardEvent(DUDEZA_EVENT_SESSION_END));
    EXPECT_FALSE(DudezaTracking::isDudezaStandardEvent("xDUDEZASTANDARD::SESSION_END"));
    EXPECT_FALSE(DudezaTracking::isDudezaStandardEvent(7));
}

TEST_F(TrackingEventsTest, TargetingTagsAreKeptInThePreferences)
{
    Launch();
    auto tags = DudezaTargetedCrossPromotion::getComponent();
    ASSERT_NE(tags, nullptr);
    const auto stored = Veze::GetPreferences().Get(DUDEZA_TARGETED_CROSS_PROMOTION_KEY);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(json::parse(stored->mText), (json{{"SP", "N"}, {"OM", "N"}, {"FB", "N"}, {"OMCURRENT", "N"}}));

    tags->updateTag(3, "Y");
    tags->updateTag(4, "Y");
    tags->updateTag(-1, "Y");
    Launch();
    tags = DudezaTargetedCrossPromotion::getComponent();
    EXPECT_EQ(tags->getTagValue(3), "Y");
    EXPECT_EQ(tags->getTagValue(4), std::nullopt);
    EXPECT_EQ(tags->getTargetingTags().size(), 4u);
    EXPECT_EQ(DudezaTrackingFacts::TesmerUser(), "Y");
    const std::string flag = tags->getTargetingFlag();
    EXPECT_NE(flag.find("OMCURRENT=\"Y\""), std::string::npos);
    EXPECT_EQ(std::count(flag.begin(), flag.end(), '&'), 3);
}

} // namespace
} // namespace Dudeza::Test
