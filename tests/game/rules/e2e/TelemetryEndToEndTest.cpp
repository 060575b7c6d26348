// End to end on the headless host over the generated bundle: with a bundle whose information list
// names the loopback back-end, the SDK's handshake runs, a level played to its end reports its six
// events and the tracking service receives them in one post, in order, after the launch record;
// with tracking turned off only the opt-out arrives; and the generated bundle itself, which names
// no server, sends nothing anywhere.
#include "tests/game/rules/BoardFixture.h"
#include "tests/game/rules/e2e/GameOnBoard.h"

#include "framework/platform/host/NetworkInterfaces.h"
#include "game/kit/LayoutConstants.h"
#include "game/rules/DudezaMgr.h"
#include "sdk/core/DudezaBase.h"
#include "sdk/core/DudezaLog.h"
#include "sdk/network/DudezaNetwork.h"
#include "sdk/tracking/DudezaTracking.h"
#include "sdk/tracking/DudezaTrackingBase.h"
#include "sdk/velquin/DudezaVelquinEnvironment.h"
#include "sdk/velquin/DudezaVelquinEnvironmentUpdater.h"
#include "tests/support/SdkHttpsServer.h"
#include "tests/support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "tests/support/SourceRoot.h"
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace Veze::Test
{
namespace
{

using nlohmann::json;

constexpr const char* kLogEvent = "/tracking/api/core/logEvent";

class TelemetryEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedBundle = GetHostServices().mBundleDir;
        // A machine on a wired network with a default route.
        SetNetworkFactsSource(
            []
            {
                NetworkInterface wired;
                wired.mName = "eth0";
                wired.mIPv4 = 0x0A000002u;
                wired.mHardwareAddress = std::array<uint8_t, 6>{0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
                wired.mUp = true;
                NetworkFacts facts;
                facts.mInterfaces.push_back(wired);
                facts.mDefaultRouteInterface = "eth0";
                return std::optional<NetworkFacts>(facts);
            });
    }

    void TearDown() override
    {
        mScreen.reset();
        mGame.reset();
        // A fresh core, as a process holds one from before `main`, for what runs next.
        Dudeza::DudezaBaseCore::injectMock(Dudeza::DudezaBaseCore::create());
        GetHostServices().mBundleDir = mSavedBundle;
        SetNetworkFactsSource({});
    }

    // The generated bundle with an information list of our own that names the loopback server as
    // the back-end's director (and its certificate authority and probe addresses).
    void MakeBundle()
    {
        namespace fs = std::filesystem;
        const fs::path source(Veze::Test::BundleDir());
        const fs::path target(mBundle.Path());
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "Info.json")
                fs::create_symlink(entry.path(), target / entry.path().filename());
        json info = json::object();
        if (std::ifstream existing(source / "Info.json"); existing)
            info = json::parse(existing, nullptr, false);
        info["DudezaConfiguration"] = "stage";
        info["CFBundleIdentifier"] = "org.daraduvov.test";
        info["CFBundleVersion"] = "1.0";
        info[Dudeza::DUDEZA_INFO_KEY_PROBE_URLS] = {mServer.Url("/probe1"), mServer.Url("/probe2")};
        info[Dudeza::DUDEZA_INFO_KEY_TRUSTED_CA_FILE] = mServer.CAFile();
        info[Dudeza::DUDEZA_INFO_KEY_VELQUIN_DIRECTOR_URLS] = {{"stage", mServer.Url("")}};
        std::ofstream((target / "Info.json").string()) << info.dump();
    }

    // Starts the game over BUNDLE with a core of the test's own, made before the launch as the
    // program's is before main; a board on the screen holds a level of two rows of pegs.
    Board* OpenLevel(const std::string& bundle)
    {
        GetHostServices().mBundleDir = bundle + "/";
        Dudeza::DudezaBaseCore::injectMock(Dudeza::DudezaBaseCore::create());
        GameDriverOptions options;
        options.mBundleDir = bundle;
        options.mHome = mHome.Path();
        options.mWallClock = 1700000000;
        mGame = std::make_unique<GameDriver>(options);
        EXPECT_TRUE(mGame->Start()) << "no headless display";
        if (!mGame->IsRunning())
            return nullptr;
        LoadGamePictures(*mGame);
        DaraduvovApp& app = mGame->App();
        app.mGameMode = GAMEMODE_QUICKPLAY;
        mScreen = std::make_unique<BoardOnScreen>(*app.mWidgetManager, app);
        Board* board = mScreen->mBoard.get();
        gCommonMTRand.SRand(20261214);
        std::vector<PhysObj*> objects;
        for (int col = 0; col < 15; ++col)
            objects.push_back(NewPeg(static_cast<float>(45 + col * 40), 250));
        objects.push_back(new Line(0, 0, 0, 560));
        objects.push_back(new Line(650, 560, 650, 0));
        const std::vector<uint8_t> bytes = LevelBytes(objects);
        const std::string path = mLevels.Path() + "/_telemetry.dat";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(board->LoadLevel(path));
        board->mGameMode = GAMEMODE_QUICKPLAY;
        board->mLogicMgr->mBallsLeft[0] = 2;
        board->mLogicMgr->SpeedTransition();
        board->mLogicMgr->BeginTurn(false);
        return board;
    }

    // Runs game ticks until the condition holds, giving the SDK's network thread and the server
    // time to answer between them.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            mGame->Ticks(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Fires until the balls run out and the level ends.
    void PlayOut(Board& board)
    {
        LogicMgr& logic = *board.mLogicMgr;
        for (int shot = 0; shot < 10 && logic.mState != LOGIC_LEVELDONE; ++shot)
        {
            ASSERT_TRUE(mGame->RunUntil(
                [&] {
                    return logic.mState == LOGIC_LEVELDONE ||
                           (logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0);
                },
                3000));
            if (logic.mState == LOGIC_LEVELDONE)
                break;
            mGame->Tap(Coords::Landscape, board.mX + BOARD_FIRE_BUTTON_X + 20,
                       board.mY + BOARD_FIRE_BUTTON_Y + 20);
            ASSERT_TRUE(mGame->RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20));
            ASSERT_TRUE(mGame->RunUntil([&] { return logic.mState != LOGIC_SHOT; }, 20000));
        }
        ASSERT_TRUE(mGame->RunUntil([&] { return logic.mState == LOGIC_LEVELDONE; }, 3000));
    }

    SdkHttpReply Answer(const SdkHttpRequest& request)
    {
        const std::string path = request.mPath.substr(0, request.mPath.find('?'));
        std::lock_guard lock(mLock);
        if (path.rfind("/probe", 0) != 0)
            mRequests.push_back(request);
        if (path == "/director/api/iphone/getDirectionByBundle")
        {
            const json direction = {{"resultCode", 0},
                                    {"sellId", 1234},
                                    {"hwId", "hw1"},
                                    {"clientSecret", "secret-of-the-test-directory"},
                                    {"serverData", Servers()}};
            return {200, {}, direction.dump()};
        }
        if (path == "/director/api/core/getSwitchesBasedOnSellId")
            return {
                200, {}, R"({"resultCode":0,"switchPair":[{"switchName":"sendMacAddress","switchOn":"0"}]})"};
        if (path == "/user/api/iphone/getDeviceID")
            return {200, {}, R"({"resultCode":0,"deviceId":"dev1"})"};
        if (path == "/user/api/iphone/getAnonUid")
            return {200, {}, R"({"resultCode":0,"uid":123456})"};
        return {200, {}, R"({"resultCode":0})"};
    }

    json Servers() const
    {
        json servers = json::array();
        for (const char* key : {"velquin.director", "velquin.user", "velquin.tracking", "velquin.s2s"})
            servers.push_back({{"key", key}, {"value", mServer.Url("")}});
        return servers;
    }

    // The records posted to the tracking service, in order.
    json TrackingRecords()
    {
        std::lock_guard lock(mLock);
        json records = json::array();
        for (const SdkHttpRequest& request : mRequests)
            if (request.mPath.substr(0, request.mPath.find('?')) == kLogEvent)
            {
                // Held by name: a loop over a member of the parsed temporary would outlive it.
                const json body = json::parse(request.mBody);
                for (const json& record : body["events"])
                    records.push_back(record);
            }
        return records;
    }

    static std::vector<std::string> Codes(const json& records)
    {
        std::vector<std::string> codes;
        for (const json& record : records)
            codes.push_back(record["eventType"]);
        return codes;
    }

    static bool PostInFlight()
    {
        for (const char* id :
             {Dudeza::DUDEZA_TRACKING_VELQUIN_COMPONENT_ID, Dudeza::DUDEZA_TRACKING_S2S_COMPONENT_ID})
            if (auto tracking = std::dynamic_pointer_cast<Dudeza::DudezaTrackingBase>(
                    Dudeza::DudezaBase::getComponent(id));
                tracking && tracking->isRequestInProgress())
                return true;
        return false;
    }

    static bool HasData()
    {
        auto environment = Dudeza::DudezaVelquinEnvironment::getComponent();
        return environment && environment->isDataAvailable();
    }

    std::mutex mLock;
    std::vector<SdkHttpRequest> mRequests;
    SdkHttpsServer mServer{[this](const SdkHttpRequest& request) { return Answer(request); }};
    TempDir mBundle{"e2e-bundle"};
    TempDir mHome{"e2e-home"};
    TempDir mLevels{"e2e-levels"};
    std::string mSavedBundle;
    std::unique_ptr<GameDriver> mGame;
    std::unique_ptr<BoardOnScreen> mScreen;
};

TEST_F(TelemetryEndToEndTest, AFinishedLevelReachesTheTrackingServiceAsSixEvents)
{
    MakeBundle();
    Board* board = OpenLevel(mBundle.Path());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(RunUntil(HasData)) << "the handshake with the loopback back-end";
    // The launch record goes out first.
    ASSERT_TRUE(RunUntil([&] { return !TrackingRecords().empty(); }));
    EXPECT_EQ(TrackingRecords()[0]["eventType"], "10002") << "a first launch";

    ASSERT_NO_FATAL_FAILURE(PlayOut(*board));
    const std::vector<std::string> level = {"2412", "2413", "2414", "2410", "2411", "2437"};
    ASSERT_TRUE(RunUntil([&] { return TrackingRecords().size() >= 1 + level.size(); }));
    const json records = TrackingRecords();
    const std::vector<std::string> codes = Codes(records);
    EXPECT_EQ(std::vector<std::string>(codes.begin() + 1, codes.begin() + 7), level);
    const std::string gameId = std::to_string(static_cast<uint64_t>(board->GameID()));
    for (size_t i = 1; i <= level.size(); ++i)
    {
        EXPECT_EQ(records[i]["eventKeyType01"], "15") << codes[i];
        EXPECT_EQ(records[i]["eventValue01"], gameId) << codes[i];
        EXPECT_TRUE(records[i].contains("eventValue03")) << codes[i];
        EXPECT_FALSE(records[i].contains("eventValue04")) << codes[i];
        EXPECT_EQ(records[i]["session"], records[0]["session"]) << codes[i];
    }
    EXPECT_EQ(records[1]["eventValue03"], "2") << "the level was lost";
    EXPECT_EQ(records[2]["eventValue03"], "Quick Play");
    EXPECT_EQ(records[3]["eventKeyType02"], "14") << "the score's key type";
}

TEST_F(TelemetryEndToEndTest, WithTrackingOffOnlyTheOptOutArrives)
{
    MakeBundle();
    Board* board = OpenLevel(mBundle.Path());
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(RunUntil(HasData));
    // The launch opens the session first (records logged before any session are held back),
    // and its posts are answered: an opt-out while a post is in flight is not sent.
    ASSERT_TRUE(RunUntil([&] { return !TrackingRecords().empty() && !PostInFlight(); }));
    DudezaMgr::EnableTracking(false);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            const std::vector<std::string> codes = Codes(TrackingRecords());
            return !codes.empty() && codes.back() == "30024";
        }));
    const size_t before = TrackingRecords().size();
    ASSERT_NO_FATAL_FAILURE(PlayOut(*board));
    mGame->Ticks(500);
    EXPECT_EQ(TrackingRecords().size(), before);
    for (const std::string& code : Codes(TrackingRecords()))
        EXPECT_TRUE(code == "30024" || code.rfind("100", 0) == 0) << code;
}

// The generated bundle's information list says who the application is, so the SDK starts
// without a fatal or error line.
TEST_F(TelemetryEndToEndTest, TheGeneratedBundleNamesNoServerAndSendsNothing)
{
    std::vector<std::string> faults;
    auto& log = static_cast<Dudeza::DudezaLogImpl&>(Dudeza::DudezaLog::getComponent());
    log.setConsoleSink(
        [&](const std::string& line)
        {
            std::lock_guard lock(mLock);
            if (line.rfind("DDZ_FATAL", 0) == 0 || line.rfind("DDZ_ERROR", 0) == 0)
                faults.push_back(line);
        });
    struct SinkReset
    {
        Dudeza::DudezaLogImpl& mLog;
        ~SinkReset() { mLog.setConsoleSink({}); }
    } reset{log};
    Board* board = OpenLevel(Veze::Test::BundleDir());
    ASSERT_NE(board, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayOut(*board));
    mGame->Ticks(500);
    EXPECT_FALSE(HasData());
    std::lock_guard lock(mLock);
    EXPECT_TRUE(mRequests.empty());
    EXPECT_EQ(mServer.RequestCount(), 0);
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
}

} // namespace
} // namespace Veze::Test
