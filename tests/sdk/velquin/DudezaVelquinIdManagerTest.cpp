// The back-end user ids: taking the anonymous id from the environment, change notifications,
// login and logout by authenticator, and the predecessor's anonymous id.
#include "sdk/velquin/DudezaVelquinIdManagerImpl.h"
#include "tests/sdk/velquin/ScriptedEnvironment.h"
#include "tests/sdk/velquin/VelquinFixture.h"

#include "sdk/storage/DudezaPersistence.h"
#include "tests/support/KeyedArchiveWriter.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <sys/stat.h>

namespace Dudeza::Test
{
namespace
{

// Checks the id manager against an environment whose anonymous id the test sets. SetUp subscribes
// to both change notifications before Start launches the SDK, so changes announced during the
// manager's start are recorded too. UpdateFinished then sets the environment's id and posts the
// end of start-up, on which the manager takes the id. Outcomes are read from the manager's
// getters, the recorded notifications, the persistent stores and the console. The suites derived
// from this one prepare what the manager finds on starting: an earlier run's login, or the
// predecessor's files.
class IdManagerTest : public VelquinFixture
{
protected:
    void SetUp() override
    {
        VelquinFixture::SetUp();
        for (const char* name : {DUDEZA_VELQUIN_ID_MANAGER_NOTIFICATION_ANONYMOUS_VELQUIN_ID_CHANGED,
                                 DUDEZA_VELQUIN_ID_MANAGER_NOTIFICATION_VELQUIN_ID_CHANGED})
            mObservers.push_back(Veze::NotificationCenter::Default().AddObserver(
                name,
                [this](const Veze::Notification& notification)
                {
                    // Keeps the part of the name after its last dot, then the two ids, so a change
                    // from 111 to 222 reads "velquin_id_changed 111>222". A name without a dot is
                    // kept whole, because npos + 1 wraps to 0.
                    mPosted.push_back(notification.mName.substr(notification.mName.rfind('.') + 1) + " " +
                                      Veze::UserInfoString(notification.mUserInfo, "previousVelquinId") +
                                      ">" + Veze::UserInfoString(notification.mUserInfo, "currentVelquinId"));
                }));
    }

    void TearDown() override
    {
        // The observers capture this, so one left registered would write into a destroyed fixture
        // when a later test posts.
        for (uint64_t observer : mObservers)
            Veze::NotificationCenter::Default().RemoveObserver(observer);
        VelquinFixture::TearDown();
    }

    DudezaVelquinIdManagerImpl& Start()
    {
        Launch();
        // Registered before the manager is fetched, so that a lookup of the environment by this id
        // finds the scripted one.
        DudezaBase::registerComponent(mEnvironment, DUDEZA_VELQUIN_ENVIRONMENT_COMPONENT_ID);
        auto ids =
            std::dynamic_pointer_cast<DudezaVelquinIdManagerImpl>(DudezaVelquinIdManager::getComponent());
        EXPECT_NE(ids, nullptr);
        // The local shared pointer ends here, so the reference is good only while the SDK itself
        // holds the manager.
        return *ids;
    }

    // Nothing as the id stands for an update that brought none; the posted result is "1" even
    // then. The id is set before the post because the manager takes it during the post: the tests
    // check the outcome without waiting.
    void UpdateFinished(const std::optional<std::string>& anonymous)
    {
        mEnvironment->mVelquinId = anonymous;
        Veze::NotificationCenter::Default().Post(
            DUDEZA_VELQUIN_ENVIRONMENT_NOTIFICATION_STARTUP_REQUESTS_FINISHED,
            {{DUDEZA_DICTIONARY_KEY_RESULT_BOOLEAN, std::string("1")}});
    }

    static std::optional<std::string> StoredAnonymousId()
    {
        // Asks the persistence service and not the manager, so an id held just in the manager's
        // memory does not pass for a stored one.
        return DudezaPersistenceService::getPersistenceForDudezaComponent(
                   DUDEZA_VELQUIN_ID_MANAGER_ANONYMOUS_STORE, DudezaPersistenceStorageDocument)
            ->getStringValue("anonymousId");
    }

    std::shared_ptr<ScriptedEnvironment> mEnvironment = std::make_shared<ScriptedEnvironment>();
    std::vector<uint64_t> mObservers;
    std::vector<std::string> mPosted;
};

TEST_F(IdManagerTest, IdsFollowTheEnvironmentsUpdates)
{
    DudezaVelquinIdManagerImpl& ids = Start();
    EXPECT_EQ(ids.currentVelquinId(), std::nullopt);

    // The first id arrives without a change notification.
    UpdateFinished("111");
    EXPECT_EQ(ids.anonymousVelquinId(), "111");
    EXPECT_EQ(ids.getVelquinId(), "111");
    EXPECT_TRUE(mPosted.empty());
    EXPECT_EQ(StoredAnonymousId(), "111");

    // A failed update answers nothing: the ids stay.
    UpdateFinished(std::nullopt);
    EXPECT_EQ(ids.getVelquinId(), "111");
    // The logged refusal shows that the manager handled the update and kept 111, and did not
    // merely miss the notification.
    EXPECT_EQ(CountConsole("Attempt to set invalid anonymous Velquin ID over existing ID, 111"), 1);

    UpdateFinished("222");
    // With nobody logged in the effective id follows the anonymous one, so one update announces
    // both, the anonymous id first. Comparing the whole list also proves that the failed update
    // before it announced nothing.
    EXPECT_EQ(mPosted, (std::vector<std::string>{"anonymous_velquin_id_changed 111>222",
                                                 "velquin_id_changed 111>222"}));
    EXPECT_EQ(ids.getVelquinId(), "222");
}

TEST_F(IdManagerTest, LoginAndLogoutByAuthenticator)
{
    DudezaVelquinIdManagerImpl& ids = Start();
    UpdateFinished("100");

    // One login or logout call with its expected outcome. The steps share one manager, so a row
    // depends on the login state that the rows before it leave, and reordering them changes the
    // expected codes.
    struct Step
    {
        bool login;
        std::optional<std::string> id;
        std::optional<std::string> authenticator;
        int code; // 0: success
        const char* reason;
    };
    // The first three logins are refused and must leave nobody logged in, which the fourth row's
    // "Already logged out." confirms. The fifth logs in as 123, and the rest run against that
    // login. Its authenticator contains %s so that a reason which used it as a format string, and
    // not as plain text, would not match.
    const Step steps[] = {
        {true, "abc", "fb", 5002, "Velquin ID must be numeric digits."},
        {true, "", "fb", 5002, "Velquin ID must be numeric digits."},
        {true, "123", "", 5003, "Authenticator string required for login API."},
        {false, std::nullopt, "fb", 5001, "Already logged out."},
        {true, "123", "f%sb", 0, nullptr},
        {true, "456", "gc", 5001, "Already logged in with authenticator, f%sb"},
        {false, std::nullopt, std::nullopt, 5003, "Authenticator string required for logout API."},
        {false, std::nullopt, "gc", 5000,
         "Logout must be performed by the same authenticator that logged in, f%sb"},
    };
    for (const Step& step : steps)
    {
        const DudezaErrorPtr error = step.login ? ids.loginWithVelquinId(step.id, step.authenticator)
                                                : ids.logoutFromAuthenticator(step.authenticator);
        if (step.code == 0)
        {
            EXPECT_EQ(error, nullptr);
            continue;
        }
        ASSERT_NE(error, nullptr) << step.reason;
        EXPECT_EQ(error->domain(), DUDEZA_VELQUIN_ID_MANAGER_ERROR_DOMAIN);
        EXPECT_EQ(error->code(), step.code) << step.reason;
        EXPECT_EQ(error->reason(), step.reason);
    }
    // The refused login as 456 and the two refused logouts left the login of 123 untouched.
    EXPECT_EQ(ids.getVelquinId(), "123");
    // While logged in a new anonymous id changes only the anonymous id.
    UpdateFinished("200");
    EXPECT_EQ(ids.getVelquinId(), "123");

    EXPECT_EQ(ids.logoutFromAuthenticator("f%sb"), nullptr);
    // Logout falls back to the newest anonymous id, 200, which arrived during the login, and not
    // to the 100 known when it began.
    EXPECT_EQ(ids.getVelquinId(), "200");
    EXPECT_EQ(ids.authenticatorIdentifier(), std::nullopt);
    EXPECT_EQ(mPosted.back(), "velquin_id_changed 123>200");
}

// A signed-in user stays signed in across a cold start: the next run's manager restores the login
// id with its authenticator, keeps both stored and announces no change, whether or not an
// anonymous id was stored beside them.
class IdRestartTest : public IdManagerTest, public testing::WithParamInterface<bool>
{
};

TEST_P(IdRestartTest, ALoggedInUserStaysLoggedInAfterAColdStart)
{
    const bool anonymousStored = GetParam();
    {
        DudezaVelquinIdManagerImpl& ids = Start();
        if (anonymousStored)
            UpdateFinished("100");
        ASSERT_EQ(ids.loginWithVelquinId("123", "fb"), nullptr);
        // Ends the first run, so that the Start below has to recover the login from storage.
        ids.cleanup();
    }
    // Drops what the first run announced, so the emptiness check below speaks for the restart
    // alone.
    mPosted.clear();

    DudezaVelquinIdManagerImpl& ids = Start();
    EXPECT_EQ(ids.currentVelquinId(), "123");
    EXPECT_EQ(ids.authenticatorIdentifier(), "fb");
    EXPECT_EQ(ids.anonymousVelquinId(), anonymousStored ? std::optional<std::string>("100") : std::nullopt);
    EXPECT_EQ(ids.getVelquinId(), "123");
    EXPECT_TRUE(mPosted.empty());
    // The login is kept in the manager's own cache store, apart from the anonymous id's document
    // store. Reading it after the restart shows that restoring the login did not erase it.
    const auto main = DudezaPersistenceService::getPersistenceForDudezaComponent(
        DUDEZA_VELQUIN_ID_MANAGER_COMPONENT_ID, DudezaPersistenceStorageCache);
    EXPECT_EQ(main->getStringValue("currentId"), "123");
    EXPECT_EQ(main->getStringValue("authenticator"), "fb");
    // Signed in, the user stays so when a new anonymous id arrives.
    UpdateFinished("300");
    EXPECT_EQ(ids.getVelquinId(), "123");
}

INSTANTIATE_TEST_SUITE_P(AnonymousId, IdRestartTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? std::string("Stored") : std::string("None"); });

TEST_F(IdManagerTest, PredecessorAnonymousIdIsTakenOnce)
{
    // Must be on disk before Start, since the manager has the id by the time it is returned.
    Veze::Test::WriteFile(Veze::GetDocumentsDir() + "anonymousId", "98765");
    DudezaVelquinIdManagerImpl& ids = Start();
    EXPECT_EQ(ids.anonymousVelquinId(), "98765");
    EXPECT_EQ(ids.getVelquinId(), "98765");
    EXPECT_EQ(StoredAnonymousId(), "98765");
    EXPECT_TRUE(mPosted.empty());
    // The id is kept sealed, in a file only its user reads.
    const std::string file = Veze::GetDocumentsDir() + "Dudeza/stage/persistence/[COMPONENT]" +
                             DUDEZA_VELQUIN_ID_MANAGER_ANONYMOUS_STORE + ".dat";
    EXPECT_EQ(Veze::Test::ReadFile(file).find("98765"), std::string::npos);
    // The struct keyword is needed here because stat is also the name of the function called
    // below.
    struct stat info
    {
    };
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves the permission bits, which must be read
    // and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The predecessor's user record holds the id 4242; its cached session (or its absence) tells
// whether that id was anonymous.
struct MigrationCase
{
    const char* what;
    // The cached session file; nothing: no file.
    std::function<std::optional<std::string>()> cache;
    // The expected anonymous id; nothing when the session shows that 4242 belonged to a logged-in
    // user.
    std::optional<std::string> id;
    const char* logged;
};

std::string Bytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Archives a dictionary with just the entries that are given, so a missing token and an empty one
// stay different: Session("4242", "") has an empty encryptedToken, Session("7", std::nullopt) has
// none, and two absent values give an empty dictionary.
std::optional<std::string> Session(const std::optional<std::string>& mobileId,
                                   const std::optional<std::string>& token)
{
    Veze::Test::KeyedArchiveWriter w;
    std::vector<std::pair<std::string, Veze::Test::KeyedArchiveWriter::Ref>> entries;
    if (mobileId)
        entries.emplace_back("qvMobileID", w.Text(*mobileId));
    if (token)
        entries.emplace_back("encryptedToken", w.Text(*token));
    return Bytes(w.Finish(w.Dictionary(entries)));
}

class IdMigrationTest : public IdManagerTest, public testing::WithParamInterface<MigrationCase>
{
};

TEST_P(IdMigrationTest, PredecessorUserRecordGivesTheAnonymousIdUnlessItsUserWasLoggedIn)
{
    const MigrationCase& c = GetParam();
    Veze::Test::KeyedArchiveWriter w;
    const auto info = w.Instance("CoreUserInfo", {{"qvuid", w.Text("4242")}, {"passcode", w.Text("pw")}});
    // The user record is a list with a single CoreUserInfo in it, written before Start so that the
    // manager finds it.
    Veze::Test::WriteFile(Veze::GetDocumentsDir() + "mtxprods", Bytes(w.Finish(w.List({info}))));
    if (const std::optional<std::string> cache = c.cache())
        Veze::Test::WriteFile(Veze::GetCachesDir() + "tholmCache", *cache);

    DudezaVelquinIdManagerImpl& ids = Start();
    EXPECT_EQ(ids.anonymousVelquinId(), c.id) << c.what;
    // For the logged-in case this expects no id at all: the predecessor's login is not carried
    // over as a login here either.
    EXPECT_EQ(ids.getVelquinId(), c.id) << c.what;
    EXPECT_EQ(StoredAnonymousId(), c.id) << c.what;
    EXPECT_EQ(CountConsole(c.logged), 1) << c.what;
    // Expected in every case, so the record is read even when its id is then turned down as not
    // anonymous.
    EXPECT_EQ(CountConsole("Loaded KRUV UserInfo cached Velquin ID, 4242."), 1) << c.what;
    EXPECT_TRUE(mPosted.empty());
}

// Only the non-empty token makes 4242 unusable; a missing, empty, foreign or damaged session
// leaves it anonymous. The tests are named Session0 to Session5 by index, since the descriptions
// contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Sessions, IdMigrationTest,
    testing::Values(
        MigrationCase{"no session", [] { return std::nullopt; }, "4242",
                      "No KRUV Kastrel encrypted token restored. KRUV UserInfo VelquinID is anonymous."},
        MigrationCase{"an empty token", [] { return Session("4242", ""); }, "4242",
                      "KRUV Kastrel encrypted token is empty. User was not logged in."},
        MigrationCase{"a token: the user was logged in", [] { return Session("4242", "tok"); }, std::nullopt,
                      "Non-empty KRUV Kastrel encrypted token restored. KRUV UserInfo Velquin ID is NOT "
                      "anonymous."},
        MigrationCase{"another user's session", [] { return Session("7", std::nullopt); }, "4242",
                      "Restored KRUV UserInfo Velquin ID, 4242, does not match Velquin ID from KRUV cached "
                      "Tesmer data, 7."},
        MigrationCase{"an empty session", [] { return Session(std::nullopt, std::nullopt); }, "4242",
                      "Loaded KRUV tholmCache and unarchived but contents empty."},
        MigrationCase{"a damaged session", [] { return std::string("bplist00 damaged"); }, "4242",
                      "Loaded KRUV tholmCache, but could not unarchive! Exception: "}),
    [](const testing::TestParamInfo<MigrationCase>& info) { return "Session" + std::to_string(info.index); });

TEST_F(IdManagerTest, PredecessorAnonymousIdFileComesBeforeItsUserRecord)
{
    Veze::Test::KeyedArchiveWriter w;
    const auto info = w.Instance("CoreUserInfo", {{"qvuid", w.Text("4242")}});
    Veze::Test::WriteFile(Veze::GetDocumentsDir() + "mtxprods", Bytes(w.Finish(w.List({info}))));
    Veze::Test::WriteFile(Veze::GetDocumentsDir() + "anonymousId", "98765");
    EXPECT_EQ(Start().anonymousVelquinId(), "98765");
    // Taking an id from the record logs lines with this text, as the migration cases show, so a
    // count of zero means that the record was not consulted once the file had given 98765.
    EXPECT_EQ(CountConsole("KRUV UserInfo"), 0);
}

} // namespace
} // namespace Dudeza::Test
