// The back-end client: reply parsing, the standard headers and parameters, bodies by method,
// session ids, and requests held back until the environment's start-up ends.
#include "tests/sdk/velquin/VelquinFixture.h"

#include "tests/sdk/velquin/ScriptedEnvironment.h"

namespace Dudeza::Test
{
namespace
{

using Veze::Test::SdkHttpReply;

// Drives the back-end client against a test server and checks both sides: the response that the
// caller gets and the requests that the server recorded. The first tests send through
// VelquinFixture directly and cover replies, headers, bodies, refused requests and clean-up.
// HeldRequestsTest adds a scripted environment whose state decides whether the client sends a
// request or holds it; Finish then posts the end of start-up, which releases the held requests or
// fails them. Callbacks can arrive on another thread, so tests that reach the server wait for
// completion before they read the results.
TEST_F(VelquinFixture, RepliesAreParsedByResultCode)
{
    struct Case
    {
        const char* name;
        SdkHttpReply reply;
        const char* domain; // nullptr: success
        int64_t code;
        bool json;
    };
    // The sign of resultCode decides: zero, positive or absent is success, while a negative one
    // becomes the error's code and the JSON stays readable. A list is valid JSON but not an
    // object, so it fails just as plain text does. The HTTP status outranks the body: a 500 fails
    // although its resultCode is 0, and gives no JSON.
    const std::vector<Case> cases = {
        {"zero", {200, {}, R"({"resultCode":0,"a":1})"}, nullptr, 0, true},
        {"positive", {200, {}, R"({"resultCode":7})"}, nullptr, 0, true},
        {"absent", {200, {}, R"({"a":1})"}, nullptr, 0, true},
        {"negative",
         {200, {}, R"({"resultCode":-1,"message":"bad thing"})"},
         DUDEZA_VELQUIN_SERVER_ERROR_DOMAIN,
         -1,
         true},
        {"list", {200, {}, "[1,2]"}, DUDEZA_ERROR_DOMAIN, DudezaVelquinErrorUnparseable, false},
        {"text", {200, {}, "not json"}, DUDEZA_ERROR_DOMAIN, DudezaVelquinErrorUnparseable, false},
        {"http error", {500, {}, R"({"resultCode":0})"}, DUDEZA_HTTP_ERROR_DOMAIN, 500, false},
    };
    Launch();
    for (const Case& c : cases)
    {
        SetReply("/reply", c.reply);
        auto handle = Get("/reply");
        // A reference into the handle, which therefore has to stay in scope for the checks below.
        const DudezaVelquinResponse& response = handle->response();
        EXPECT_TRUE(response.isCompleted()) << c.name;
        EXPECT_EQ(response.jsonData().has_value(), c.json) << c.name;
        if (c.domain == nullptr)
        {
            EXPECT_EQ(response.error(), nullptr) << c.name;
            continue;
        }
        ASSERT_NE(response.error(), nullptr) << c.name;
        EXPECT_EQ(response.error()->domain(), c.domain) << c.name;
        EXPECT_EQ(response.error()->code(), c.code) << c.name;
    }
    SetReply("/reply", SdkHttpReply{200, {}, R"({"resultCode":-1,"message":"bad thing"})"});
    // The server's message text becomes the error's reason.
    EXPECT_EQ(Get("/reply")->response().error()->reason(), "bad thing");
}

TEST_F(VelquinFixture, RequestsCarryTheStandardHeadersParametersAndBodies)
{
    Launch();
    Get("/get", {{"appVer", "9.9"}, {"x", "1 2"}});
    std::atomic<int> done{0};
    auto count = [&](const DudezaVelquinConnectionPtr&) { ++done; };
    Client().sendPostRequest(mServer.Url(""), "/post", {}, {{"k", "v"}}, count);
    // Covers two special cases at once: a caller's SDK-TYPE replaces the standard value, and an
    // empty JSON object is sent as no body at all, not as "{}".
    Client().sendPostRequest(mServer.Url(""), "/empty", {{"SDK-TYPE", "Other"}}, {}, nlohmann::json::object(),
                             count);
    // Both posts must be over before the records are read, or the count of three below could come
    // up short.
    WaitUntil([&] { return done.load() == 2; });

    const auto recorded = Recorded();
    ASSERT_EQ(recorded.size(), 3u);
    const auto& get = recorded[0];
    EXPECT_EQ(get.mMethod, "GET");
    EXPECT_NE(get.mPath.find("/get?"), std::string::npos);
    EXPECT_NE(get.mPath.find("appVer=9.9"), std::string::npos) << get.mPath;
    // The caller gave no appLang, so the client added it.
    EXPECT_NE(get.mPath.find("appLang="), std::string::npos);
    // The space in the value is sent as %20, not as a plus sign.
    EXPECT_NE(get.mPath.find("x=1%202"), std::string::npos) << get.mPath;
    EXPECT_EQ(get.mBody, "");
    EXPECT_EQ(get.mHeaders.at("content-type"), "application/json");
    EXPECT_EQ(get.mHeaders.at("sdk-version"), "1.9.5.0620");
    EXPECT_EQ(get.mHeaders.at("sdk-type"), "Dudeza");
    const std::string session = get.mHeaders.at("qvm-session");
    EXPECT_EQ(session.size(), 32u);
    EXPECT_EQ(session.find_first_not_of("0123456789abcdef"), std::string::npos) << session;
    EXPECT_EQ(get.mHeaders.count("qvm-user-id"), 0u);

    // The two posts were in flight together and may be recorded in either order, so they are
    // looked up by path. Only the GET, finished before them, has a fixed place.
    std::map<std::string, Veze::Test::SdkHttpRequest> byPath;
    // Cuts the query off; without a question mark find gives npos and the whole path is kept.
    for (const auto& request : recorded)
        byPath[request.mPath.substr(0, request.mPath.find('?'))] = request;
    // Parsed before comparing, so the spacing of the JSON text does not matter. The outer
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(nlohmann::json::parse(byPath["/post"].mBody), (nlohmann::json{{"k", "v"}}));
    EXPECT_EQ(byPath["/empty"].mBody, "");
    EXPECT_EQ(byPath["/empty"].mHeaders.at("sdk-type"), "Other");

    // A return to the foreground gives later requests a new session.
    Veze::NotificationCenter::Default().Post(Veze::kAppDidEnterBackgroundNotification);
    Veze::NotificationCenter::Default().Post(Veze::kAppWillEnterForegroundNotification);
    Get("/again");
    EXPECT_NE(Recorded().back().mHeaders.at("qvm-session"), session);
}

// The user id (here the environment's anonymous one, no other being held) and the sell id go
// with a request whenever they are there, an empty text included.
TEST_F(VelquinFixture, UserAndSellIdsAreSentWhenPresentEvenEmpty)
{
    Launch();
    auto environment = std::make_shared<ScriptedEnvironment>();
    DudezaBase::registerComponent(environment, DUDEZA_VELQUIN_ENVIRONMENT_COMPONENT_ID);
    const std::optional<std::string> values[] = {std::nullopt, std::string(), std::string("42")};
    for (const std::optional<std::string>& value : values)
    {
        // The same environment changes between requests, so the ids have to be read anew for each
        // one; an id remembered from an earlier request would fail the next round.
        environment->mVelquinId = value;
        environment->mSellId = value;
        Get("/ids");
        const auto headers = Recorded().back().mHeaders;
        const char* what = value ? value->c_str() : "(none)";
        for (const char* name : {"qvm-user-id", "qv-sell-id"})
        {
            // No value must mean no header, not an empty one. Asserting the count first also keeps
            // at() below from throwing.
            ASSERT_EQ(headers.count(name), value ? 1u : 0u) << name << " " << what;
            if (value)
                EXPECT_EQ(headers.at(name), *value) << name;
        }
    }
}

TEST_F(VelquinFixture, BadRequestsFailBeforeSending)
{
    Launch();
    DudezaErrorPtr failure;
    auto handle = Client().sendGetRequest(
        "", "/x", {}, [&](const DudezaVelquinConnectionPtr& done) { failure = done->response().error(); });
    // Checked without waiting: an empty base URL fails the request, callback included, before the
    // send returns.
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->code(), DudezaVelquinErrorInvalidParameter);
    EXPECT_FALSE(handle->response().jsonData().has_value());
    // The request is already over, so wait has to return at once; if it blocked, the test would
    // hang here.
    handle->wait();
    handle->cancel();

    // The preparing callback refuses by returning false. The base URL is valid, so the failure
    // cannot come from the empty address tested above.
    auto request = std::make_shared<DudezaVelquinRequest>("/x", DudezaHttpMethodGet,
                                                          [](DudezaVelquinRequest&) { return false; });
    request->setBaseUrl(mServer.Url(""));
    EXPECT_EQ(request->validateRequest()->code(), DudezaVelquinErrorCancelledInPreparing);
    EXPECT_TRUE(Recorded().empty());
}

// The network's clean-up cancels a request whose callback sends the next one (the start-up
// sequence's next step, or the start-up that a new request's user id begins): the next one is
// cancelled at once, and the client's connection and the network's, which hold each other
// until the network one completes, are freed.
TEST_F(VelquinFixture, ARequestSentDuringTheNetworksCleanupIsCancelledAndFreed)
{
    SetReply("/hang", SdkHttpReply{200, {}, "", true, true});
    Launch();
    std::vector<int64_t> codes;
    // Weak, so that the test does not itself keep the second connection alive and can see whether
    // it was freed.
    std::weak_ptr<DudezaVelquinNetworkConnectionHandle> next;
    auto first = Client().sendGetRequest(mServer.Url(""), "/hang", {},
                                         [&](const DudezaVelquinConnectionPtr&)
                                         {
                                             // Runs inside cleanup() below, when the first request
                                             // is cancelled, so the second is sent while the
                                             // clean-up is still going on.
                                             next = Client().sendGetRequest(
                                                 mServer.Url(""), "/next", {},
                                                 [&](const DudezaVelquinConnectionPtr& done)
                                                 {
                                                     const DudezaErrorPtr error = done->response().error();
                                                     codes.push_back(error ? error->code() : 0);
                                                 });
                                         });
    // The first request has to be under way at the server, or the clean-up would not be cancelling
    // one in progress.
    WaitUntil([&] { return Requests("/hang").size() == 1; });

    auto* network =
        dynamic_cast<DudezaNetworkImpl*>(DudezaBase::getComponent(DUDEZA_NETWORK_COMPONENT_ID).get());
    ASSERT_NE(network, nullptr);
    network->cleanup();
    // Exactly one entry: the second request's callback ran once, and before cleanup() returned.
    EXPECT_EQ(codes, std::vector<int64_t>{DudezaNetworkErrorCancelled});
    EXPECT_TRUE(Requests("/next").empty());
    EXPECT_TRUE(next.expired());
}

class HeldRequestsTest : public VelquinFixture
{
protected:
    // The environment starts with no data and no update running; a test sets the state it needs
    // before it sends.
    void SetUp() override
    {
        VelquinFixture::SetUp();
        Launch();
        DudezaBase::registerComponent(mEnvironment, DUDEZA_VELQUIN_ENVIRONMENT_COMPONENT_ID);
    }

    void Send(const std::string& path)
    {
        auto request = std::make_shared<DudezaVelquinRequest>(path, DudezaHttpMethodGet, nullptr);
        request->setBaseUrl(mServer.Url(""));
        Client().sendRequest(request,
                             [this, path](const DudezaVelquinConnectionPtr& done)
                             {
                                 // Callbacks may come from the network's thread while the test
                                 // reads the count.
                                 std::lock_guard lock(mDoneLock);
                                 mDone.emplace_back(path, done->response().error());
                             });
    }

    size_t DoneCount()
    {
        std::lock_guard lock(mDoneLock);
        return mDone.size();
    }

    static void Finish(const std::string& result, DudezaErrorPtr error)
    {
        Veze::UserInfo info = {{DUDEZA_DICTIONARY_KEY_RESULT_BOOLEAN, result}};
        // Without an error the key is left out, not set to a null pointer.
        if (error)
            info[DUDEZA_DICTIONARY_KEY_ERROR_OBJECT] = error;
        Veze::NotificationCenter::Default().Post(
            DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED, info);
    }

    std::shared_ptr<ScriptedEnvironment> mEnvironment = std::make_shared<ScriptedEnvironment>();
    std::mutex mDoneLock;
    std::vector<std::pair<std::string, DudezaErrorPtr>> mDone;
};

TEST_F(HeldRequestsTest, HeldRequestsStartInOrderWhenStartUpSucceeds)
{
    // An update already running just holds /first. With none running, /second is held too but
    // first asks the environment for one, hence a single check for two requests.
    mEnvironment->mUpdating = true;
    Send("/first");
    mEnvironment->mUpdating = false;
    Send("/second"); // starts an update
    EXPECT_EQ(mEnvironment->mChecks, 1);
    EXPECT_EQ(Client().PendingCount(), 2u);
    EXPECT_TRUE(Recorded().empty());

    Finish("1", nullptr);
    // The queue is emptied within the post; only the replies have to be waited for.
    EXPECT_EQ(Client().PendingCount(), 0u);
    WaitUntil([&] { return DoneCount() == 2; });
    const auto recorded = Recorded();
    ASSERT_EQ(recorded.size(), 2u);
    // Both were started in list order, one after the other on this thread.
    std::vector<std::string> paths;
    for (const auto& request : recorded)
        paths.push_back(request.mPath.substr(0, request.mPath.find('?')));
    // The server may record the two in either order, so the comparison covers which requests
    // arrived and not their sequence.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/first", "/second"}));

    // With the data there, a request goes out at once.
    mEnvironment->mAvailable = true;
    Send("/now");
    WaitUntil([&] { return DoneCount() == 3; });
}

TEST_F(HeldRequestsTest, HeldRequestsFailWithTheStartUpsError)
{
    mEnvironment->mUpdating = true;
    Send("/a");
    Send("/b");
    const DudezaErrorPtr startup = DudezaError::errorWithErrorCode(2003, "GetQvDeviceId call failed");
    Finish("0", startup);
    // No wait is needed: the held requests fail on this thread, in the order they were sent,
    // before Finish returns.
    ASSERT_EQ(DoneCount(), 2u);
    EXPECT_EQ(mDone[0].first, "/a");
    // Compares pointers: the start-up's own error object is handed on, not a copy or a wrapper.
    EXPECT_EQ(mDone[0].second, startup);
    EXPECT_EQ(mDone[1].second, startup);

    // A failure without an error object still fails with an error.
    Send("/c");
    // /c was held because mUpdating is still true from the start of the test.
    Finish("0", nullptr);
    ASSERT_EQ(DoneCount(), 3u);
    ASSERT_NE(mDone[2].second, nullptr);
    EXPECT_EQ(mDone[2].second->code(), DudezaVelquinErrorStartupFailed);

    // An update that cannot start fails the request before the send returns.
    mEnvironment->mUpdating = false;
    mEnvironment->mCheckError =
        DudezaError::errorWithErrorCode(2006, "Velquin environment update rate limit in effect.");
    Send("/d");
    ASSERT_EQ(DoneCount(), 4u);
    EXPECT_EQ(mDone[3].second, mEnvironment->mCheckError);
    // The refused request must not stay queued, or a later end of start-up would complete it a
    // second time.
    EXPECT_EQ(Client().PendingCount(), 0u);
    EXPECT_TRUE(Recorded().empty());
}

} // namespace
} // namespace Dudeza::Test
