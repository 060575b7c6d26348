// The network worker and its connections against the loopback HTTPS server: the memory limit,
// downloads, HTTP errors, the own timeout timer on the injectable clock, cancellation at
// clean-up, and the request records and URL helpers.
#include "tests/sdk/network/NetworkFixture.h"

#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

namespace Dudeza::Test
{
namespace
{

using Veze::Test::SdkHttpReply;

// Drives the network worker from the test thread and judges each request by the connection handle
// that the send returns. A test sets its replies by path, launches the SDK and then sends; the
// fixture records what reached the server, so a test can also show that a request was never made.
// Completion callbacks can run on the worker, so what they touch is atomic or is read only after a
// wait. Timeouts follow the fixture's mNow, not real time. The plain TEST cases at the end call
// the helpers directly and need no server.
class DudezaNetworkTest : public NetworkFixture
{
protected:
    // Sends and waits for the one completion.
    DudezaConnectionPtr Fetch(std::shared_ptr<DudezaHttpRequest> request)
    {
        // The callback only counts, and the result is read from the handle after wait(). An error
        // completes the request as well, so Fetch also returns for requests that are meant to
        // fail.
        DudezaConnectionPtr handle =
            Network().sendRequest(request, [this](const DudezaConnectionPtr&) { ++mCompletions; });
        handle->wait();
        return handle;
    }

    // Atomic because callbacks on the worker add to it while the test thread reads it. It sums
    // over all Fetch calls of one test.
    std::atomic<int> mCompletions{0};
};

TEST_F(DudezaNetworkTest, NoNetworkFailsBeforeTheSendReturns)
{
    DudezaNetworkImpl& network = Launch();
    // The probe's callback ends the first pass before its connection leaves the queue.
    WaitUntil([&] { return network.QueueSize() == 0; });
    // The interfaces still read as reachable here; only the status is forced, so the send has to
    // be refused on the status alone.
    network.setStatus(DUDEZA_NETWORK_NONE);
    DudezaErrorPtr failure;
    auto handle = network.sendGetRequest(mServer.Url("/ok"), [&](const DudezaConnectionPtr& done)
                                         { failure = done->response().error(); });
    // Nothing waits before this read. The callback must have run inside sendGetRequest, which is
    // also why failure can be a plain local captured by reference.
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->code(), DudezaNetworkErrorNoNetwork);
    EXPECT_NE(failure->reason()->find("DUDEZA_NETWORK_NONE"), std::string::npos);
    EXPECT_TRUE(handle->response().isCompleted());
    // The refused request must not stay behind in the worker's queue, where it could complete a
    // second time.
    EXPECT_EQ(network.QueueSize(), 0u);
}

TEST_F(DudezaNetworkTest, BodiesInMemoryStopAtOneMebibyte)
{
    // 1048576 is 1024 * 1024. A body of exactly this size must pass, and one more byte must fail.
    const std::string limit(1048576, 'a');
    SetReply("/exact", SdkHttpReply{200, {}, limit});
    SetReply("/over", SdkHttpReply{200, {}, limit + "b"});
    // Differs from /over only in the fourth field: the length is not announced, so the limit can
    // be noticed only while the body arrives.
    SetReply("/unannounced", SdkHttpReply{200, {}, limit + "b", false});
    Launch();

    auto exact = Fetch(DudezaHttpRequest::requestWithURL(mServer.Url("/exact")));
    EXPECT_EQ(exact->response().error(), nullptr);
    EXPECT_EQ(exact->response().data()->size(), limit.size());
    EXPECT_EQ(exact->response().expectedContentLength(), 1048576);

    // Both ways to the limit must end in the same error code: the length known in advance, and the
    // byte count reached during the transfer.
    for (const char* path : {"/over", "/unannounced"})
    {
        auto over = Fetch(DudezaHttpRequest::requestWithURL(mServer.Url(path)));
        ASSERT_NE(over->response().error(), nullptr) << path;
        EXPECT_EQ(over->response().error()->code(), DudezaNetworkErrorOversize) << path;
    }
    // A HEAD reply that announces more fails too, though no body follows it.
    auto head = DudezaHttpRequest::requestWithURL(mServer.Url("/over"));
    // Replies are picked by path alone, so the HEAD request meets the same /over reply as the GET
    // before it.
    head->setMethod(DudezaHttpMethodHead);
    auto headed = Fetch(head);
    ASSERT_NE(headed->response().error(), nullptr);
    EXPECT_EQ(headed->response().error()->code(), DudezaNetworkErrorOversize);

    auto request = DudezaHttpRequest::requestWithURL(mServer.Url("/over"));
    const std::string target = mBundle.File("downloads/big.bin");
    // A target file takes the body out of memory, so the limit does not apply: the same 1048577
    // bytes that failed above now succeed.
    request->setTargetFilePath(target);
    auto download = Fetch(request);
    EXPECT_EQ(download->response().error(), nullptr);
    EXPECT_EQ(Veze::Test::ReadFile(target), limit + "b");
    EXPECT_TRUE(download->response().lastModified().has_value());
    // The temporary file is gone.
    const std::string temp = DudezaApplicationEnvironment::getComponent()->getTempPath();
    // is_empty throws when the folder does not exist, so this also needs the temporary folder
    // itself to be still there.
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    // One completion for each Fetch, failed or not: /exact, /over, /unannounced, the HEAD request
    // and the download make 5.
    EXPECT_EQ(mCompletions.load(), 5);
}

TEST_F(DudezaNetworkTest, HttpErrorsKeepTheBody)
{
    SetReply("/missing", SdkHttpReply{404, {{"Content-Type", "text/plain"}}, "not here"});
    Launch();
    auto handle = Fetch(DudezaHttpRequest::requestWithURL(mServer.Url("/missing")));
    ASSERT_NE(handle->response().error(), nullptr);
    // An HTTP error has a domain of its own and carries the status as its code, unlike transport
    // failures, which the tests below find under "CurlError".
    EXPECT_EQ(handle->response().error()->domain(), DUDEZA_HTTP_ERROR_DOMAIN);
    EXPECT_EQ(handle->response().error()->code(), 404);
    EXPECT_EQ(handle->response().statusCode(), 404);
    // The body is read although error() is set: a caller may need the server's explanation of a
    // 404.
    const Bytes& body = *handle->response().data();
    EXPECT_EQ(std::string(body.begin(), body.end()), "not here");
}

TEST_F(DudezaNetworkTest, OwnTimerEndsASilentRequestAfterItsTimeoutAndAFifth)
{
    // With both flags true the server takes the request but leaves it unanswered, so only the
    // client can end it.
    SetReply("/silent", SdkHttpReply{200, {}, "", true, true});
    DudezaNetworkImpl& network = Launch();
    auto request = DudezaHttpRequest::requestWithURL(mServer.Url("/silent"));
    request->setMethod(DudezaHttpMethodPost);
    request->setData({'{', '}'});
    // The transport reports a longer timeout than the one asked for, so the SDK's own timer runs.
    request->systemRequest().mTimeoutInterval = 240.0;
    DudezaErrorPtr failure;
    std::atomic<int> calls{0};
    auto silent = network.sendRequest(request,
                                      [&](const DudezaConnectionPtr& done)
                                      {
                                          failure = done->response().error();
                                          ++calls;
                                      });
    // Once the server has recorded the request the transfer is under way. The clock moves only
    // when the test moves it, so sent is still the time at which the request went out.
    WaitUntil([&] { return CountPath("POST /silent") == 1; });
    const double sent = mNow;

    // The timeout is the default 30.0 s and the timer allows 0.2 s more. At 30.1 s the timeout has
    // passed but the limit of 30.2 s has not, so the request must still be open.
    mNow = sent + 30.1;
    // A request that completes after the worker has seen the clock at 30.1 s.
    Fetch(DudezaHttpRequest::requestWithURL(mServer.Url("/ok")));
    EXPECT_FALSE(silent->response().isCompleted());

    // The clock lands on the limit itself, not past it, and that must be enough for the timer to
    // fire.
    mNow = sent + (30.0 + 0.2);
    silent->wait();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->code(), DudezaNetworkErrorTimeout);
    EXPECT_EQ(*failure->reason(), "Network request timeout");
    // Cancelling a request that has already timed out must not call the callback again, so calls
    // stays at 1.
    silent->cancel();
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(DudezaNetworkTest, CleanupCancelsEveryQueuedTransferOnce)
{
    SetReply("/hang", SdkHttpReply{200, {}, "", true, true});
    DudezaNetworkImpl& network = Launch();
    std::atomic<int> cancelled{0};
    std::atomic<int> calls{0};
    std::vector<DudezaConnectionPtr> handles;
    for (int i = 0; i < 3; ++i)
        handles.push_back(network.sendGetRequest(mServer.Url("/hang"),
                                                 [&](const DudezaConnectionPtr& done)
                                                 {
                                                     ++calls;
                                                     // A completion without an error, or with another
                                                     // one, adds to calls but not to cancelled. The two
                                                     // counts together show that each transfer ended once
                                                     // and for the right reason.
                                                     if (done->response().error() &&
                                                         done->response().error()->code() ==
                                                             DudezaNetworkErrorCancelled)
                                                         ++cancelled;
                                                 }));
    // All three requests must have reached the server, so that the cleanup meets running transfers
    // and not ones still waiting to start.
    WaitUntil([&] { return CountPath("GET /hang") == 3; });

    // Called from the test thread, cleanup() returns after the callbacks have run, so the counts
    // below are read without a wait.
    network.cleanup();
    EXPECT_EQ(cancelled.load(), 3);
    EXPECT_FALSE(network.WorkerRunning());
    EXPECT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_UNKNOWN);
    EXPECT_EQ(network.QueueSize(), 0u);
    // The handles outlive the cleanup. Cancelling them now must do nothing, or calls would rise to
    // 6.
    for (const DudezaConnectionPtr& handle : handles)
        handle->cancel();
    EXPECT_EQ(calls.load(), 3);
}

// A completion callback runs on the worker: a cleanup there cannot wait for the worker, which
// ends its loop with its own transfers handle once the callback returns, beside the next worker.
TEST_F(DudezaNetworkTest, ACleanupFromACompletionCallbackLetsTheWorkerEndBesideTheNextOne)
{
    DudezaNetworkImpl& network = Launch();
    std::atomic<bool> cleaned{false};
    network.sendGetRequest(mServer.Url("/first"),
                           [&](const DudezaConnectionPtr&)
                           {
                               // Runs on the worker itself, so waiting for the worker to end here
                               // would be waiting for its own return.
                               network.cleanup();
                               cleaned = true;
                           });
    WaitUntil([&] { return cleaned.load(); });
    // The old thread may still be on its way out of the callback, but the network must already
    // count as stopped, or setup() below could not start a new worker.
    EXPECT_FALSE(network.WorkerRunning());
    EXPECT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_UNKNOWN);

    // Starts again on the same network object, without a new core, so anything the first worker
    // left behind would show up here.
    network.setup();
    WaitUntil([&] { return !network.Detecting(); });
    ASSERT_EQ(network.getNetworkStatus(), DUDEZA_NETWORK_OK);
    // Paths without a set reply answer 200 "ok". The second request shows that the new worker goes
    // on serving after its first completion.
    for (const char* path : {"/second", "/third"})
    {
        auto handle = Fetch(DudezaHttpRequest::requestWithURL(mServer.Url(path)));
        EXPECT_EQ(handle->response().error(), nullptr) << path;
        EXPECT_EQ(handle->response().statusCode(), 200) << path;
    }
}

TEST_F(DudezaNetworkTest, KeepsATargetFileNewerThanTheReply)
{
    // The reply is dated 1994 and the target file is written during the test, so the file is the
    // newer of the two.
    SetReply("/file", SdkHttpReply{200, {{"Last-Modified", "Tue, 15 Nov 1994 08:12:31 GMT"}}, "new"});
    Launch();
    const std::string target = mBundle.File("kept.txt");
    Veze::Test::WriteFile(target, "old");
    auto request = DudezaHttpRequest::requestWithURL(mServer.Url("/file"));
    request->setTargetFilePath(target);
    request->setOverwritePolicy(DUDEZA_OVERWRITE_KEEP_NEWER);
    auto handle = Fetch(request);
    EXPECT_EQ(handle->response().error(), nullptr);
    EXPECT_EQ(Veze::Test::ReadFile(target), "old");
    // The header's date in seconds since 1970. It is reported even when the body was not put in
    // place.
    EXPECT_EQ(*handle->response().lastModified(), 784887151);

    // The same request is sent again with only the policy changed. 0 is the default and overwrites
    // whatever the dates say.
    request->setOverwritePolicy(0);
    Fetch(request);
    EXPECT_EQ(Veze::Test::ReadFile(target), "new");
}

TEST_F(DudezaNetworkTest, PeersAreAlwaysVerified)
{
    // Without the test authority in the settings the server's certificate is not trusted.
    Veze::Test::WriteFile(mBundle.File("Info.json"),
                          nlohmann::json({{DUDEZA_INFO_KEY_PROBE_URLS, {mServer.Url("/probe1")}}}).dump());
    DudezaNetworkImpl& network = Launch();
    // The probe uses the same untrusted server, so it fails as well and detection cannot reach OK.
    EXPECT_NE(network.getNetworkStatus(), DUDEZA_NETWORK_OK);
    // Without this the request would be refused for the status, as in the no-network test, and no
    // certificate would ever be checked.
    network.setStatus(DUDEZA_NETWORK_OK);
    auto handle = Fetch(DudezaHttpRequest::requestWithURL(mServer.Url("/ok")));
    ASSERT_NE(handle->response().error(), nullptr);
    EXPECT_EQ(handle->response().error()->domain(), "CurlError");
    // The connection fails in the handshake, before any request is sent, so the server has
    // recorded nothing for this path.
    EXPECT_EQ(CountPath("GET /ok"), 0);
}

// An https request is never led to plain http on another machine; on this one it may be.
TEST_F(DudezaNetworkTest, RedirectsLeaveHttpsOnlyForThisMachine)
{
    const char* refused = "Refused a redirect to plain http off this machine";
    // The target lies in an address range reserved for documentation, so no real machine is
    // contacted even if the redirect were followed.
    SetReply("/away", SdkHttpReply{302, {{"Location", "http://192.0.2.1:9/x"}}, ""});
    SetReply("/home", SdkHttpReply{302, {{"Location", "http://127.0.0.1:1/x"}}, ""});
    // A redirect from https to https, here back to the same server, is the ordinary case and must
    // be followed.
    SetReply("/secure", SdkHttpReply{302, {{"Location", mServer.Url("/ok")}}, ""});
    Launch();

    auto away = Fetch(DudezaHttpRequest::requestWithURL(mServer.Url("/away")));
    ASSERT_NE(away->response().error(), nullptr);
    EXPECT_EQ(away->response().error()->domain(), "CurlError");
    EXPECT_EQ(CountConsole(refused), 1);

    // Nothing listens there, but the connection is tried.
    auto home = Fetch(DudezaHttpRequest::requestWithURL(mServer.Url("/home")));
    EXPECT_NE(home->response().error(), nullptr);
    // The count covers the whole test, so 1 means that /home added no refusal: its error comes
    // from the failed connection, not from the redirect rule.
    EXPECT_EQ(CountConsole(refused), 1);

    auto secure = Fetch(DudezaHttpRequest::requestWithURL(mServer.Url("/secure")));
    EXPECT_EQ(secure->response().error(), nullptr);
    EXPECT_EQ(CountPath("GET /ok"), 1);
}

TEST(DudezaNetworkConnection, LastModifiedLoggingIdsAndRedaction)
{
    // The second argument is the value returned when the text cannot be read as a date; here it
    // must not come back.
    EXPECT_EQ(DudezaNetworkConnection::ParseLastModified("Tue, 15 Nov 1994 08:12:31 GMT", 7), 784887151);
    // EST is five hours behind GMT, so 03:12:31 EST is the same moment as 08:12:31 GMT.
    EXPECT_EQ(DudezaNetworkConnection::ParseLastModified("Tue, 15 Nov 1994 03:12:31 EST", 7), 784887151);
    EXPECT_EQ(DudezaNetworkConnection::ParseLastModified("GMT", 7), 7);
    {
        // A zone name it does not know reads as the machine's own zone.
        const char* saved = getenv("TZ");
        // Copied because setenv may invalidate the pointer that getenv returned. Afterwards saved
        // is only compared with null.
        const std::string before = saved != nullptr ? saved : "";
        // In a POSIX TZ value the sign is reversed: XYZ-3 lies three hours ahead of UTC, so
        // 11:12:31 XYZ is 08:12:31 GMT.
        setenv("TZ", "XYZ-3", 1);
        tzset();
        EXPECT_EQ(DudezaNetworkConnection::ParseLastModified("Tue, 15 Nov 1994 11:12:31 XYZ", 7), 784887151);
        // A TZ that was unset is removed again, not left empty, since the two can mean different
        // zones to later tests.
        if (saved != nullptr)
            setenv("TZ", before.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    EXPECT_EQ(DudezaNetworkConnection::ParseLastModified("someday GMT", 7), 7);

    // Ids run up to 1000 and start again at 100.
    std::string id = DudezaNetworkConnection::NextLoggingId();
    // The counter is shared by the whole process, so the first id depends on the requests sent by
    // earlier tests. The loop walks up to 1000 from wherever it stands, and its bound keeps a
    // broken counter from running forever.
    for (int i = 0; i < 1000 && id != "1000"; ++i)
        id = DudezaNetworkConnection::NextLoggingId();
    EXPECT_EQ(id, "1000");
    EXPECT_EQ(DudezaNetworkConnection::NextLoggingId(), "100");
    EXPECT_EQ(DudezaNetworkConnection::NextLoggingId(), "101");

    EXPECT_EQ(DudezaNetworkConnection::RedactHeader("QVM-SESSION", "abc"), "<redacted>");
    EXPECT_EQ(DudezaNetworkConnection::RedactHeader("qvm-user-id", "42"), "<redacted>");
    EXPECT_EQ(DudezaNetworkConnection::RedactHeader("SDK-TYPE", "Dudeza"), "Dudeza");
    // Secrets are found by key at any depth: "aut" inside "n" is hidden too, while the number
    // under "a" stays readable.
    EXPECT_EQ(DudezaNetworkConnection::RedactBody(R"({"a":1,"clientSecret":"s","n":{"aut":"t"}})"),
              R"({"a":1,"clientSecret":"<redacted>","n":{"aut":"<redacted>"}})");
    // A body that is not JSON is treated as form text, where the value after a secret name is
    // hidden pair by pair.
    EXPECT_EQ(DudezaNetworkConnection::RedactBody("user=1&token=xyz"), "user=1&token=<redacted>");
    // A body nesting deeper than any answer may (its walk would recurse 200,000 levels), or cut
    // short, is not shown: no secret in it could be found.
    const std::string deep = std::string(200000, '[') + R"({"token":"x"})" + std::string(200000, ']');
    EXPECT_EQ(DudezaNetworkConnection::RedactBody(deep), "<body not shown: not whole JSON>");
    // The leading blank must not make the cut-off object pass for form text, which would leave the
    // token in view.
    EXPECT_EQ(DudezaNetworkConnection::RedactBody(R"( {"token":"x")"), "<body not shown: not whole JSON>");

    EXPECT_EQ(DudezaNetworkConnection::beautifyJSONString(R"({"a":[1,2]})"),
              "{\n\t\"a\":[\n\t\t1,\n\t\t2\n\t]\n}");
    // Text that does not parse comes back unchanged, so the log still shows what was received.
    EXPECT_EQ(DudezaNetworkConnection::beautifyJSONString("{]"), "{]");
}

TEST(DudezaHttp, RequestDefaultsAndMethods)
{
    DudezaHttpRequest request("https://example.invalid/");
    EXPECT_EQ(request.method(), DudezaHttpMethodGet);
    EXPECT_EQ(request.timeout(), 30.0);
    EXPECT_FALSE(request.targetFilePath().has_value());
    EXPECT_EQ(request.overwritePolicy(), 0);
    EXPECT_FALSE(request.runInBackground());
    // 9 is not one of the methods, and the request must stay a GET.
    request.setMethod(9);
    EXPECT_EQ(request.method(), DudezaHttpMethodGet);
    // A method name put straight into the system request, with no constant here to match, also
    // reads as GET.
    request.systemRequest().mMethod = "PATCH";
    EXPECT_EQ(request.method(), DudezaHttpMethodGet);
    request.setMethod(DudezaHttpMethodDelete);
    EXPECT_EQ(request.systemRequest().mMethod, "DELETE");
}

TEST(DudezaHttp, UrlsAndQueries)
{
    using H = DudezaNetworkHelpers;
    const nlohmann::json empty = nlohmann::json::object();
    // An empty object is not the same as null: it still adds the question mark, while a null
    // pointer leaves the address as it was.
    EXPECT_EQ(*H::generateURL("https://h/p", &empty), "https://h/p?");
    EXPECT_EQ(*H::generateURL("https://h/p", nullptr), "https://h/p");
    EXPECT_FALSE(H::generateURL("no url", nullptr).has_value());
    // "b" holds a list, which becomes one b= pair for each element, with the number 2 written as
    // text.
    const nlohmann::json parameters = {{"a", "x y&z=1"}, {"b", {"1", 2}}};
    EXPECT_EQ(H::generateParameterString(parameters), "a=x%20y%26z%3D1&b=1&b=2");

    const nlohmann::json parsed = H::parseParameterString("a=1&b=&c");
    // A key with nothing after its equals sign and a key without one both give an empty string.
    EXPECT_EQ(parsed, (nlohmann::json{{"a", "1"}, {"b", ""}, {"c", ""}}));
    EXPECT_EQ(H::parseParameterString("a=x%20y%26z")["a"], "x y&z");

    const nlohmann::json url = *H::parseURL(std::string("https://h/p?a=1&b=2#top"));
    EXPECT_EQ(url["base_url"], "https://h/p");
    EXPECT_EQ(url["params"], (nlohmann::json{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(url["anchor"], "top");
    const nlohmann::json plain = *H::parseURL(std::string("https://h/p#top"));
    // Without a query the anchor is not split off and stays part of base_url, unlike the address
    // with a query above.
    EXPECT_EQ(plain["base_url"], "https://h/p#top");
    EXPECT_FALSE(plain.contains("params"));
    EXPECT_FALSE(H::parseURL(std::nullopt).has_value());
    EXPECT_EQ(H::stringFromDudezaNetworkStatus(2), "DUDEZA_NETWORK_DEAD");
    // A number outside the enum gives a fixed text, so logging an unexpected status cannot fail.
    EXPECT_EQ(H::stringFromDudezaNetworkStatus(7), "<unknown enum value>");
}

} // namespace
} // namespace Dudeza::Test
