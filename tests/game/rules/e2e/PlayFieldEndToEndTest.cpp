// End to end on the headless host over the generated bundle: the running game gets a board, a
// small level written with the board objects' own records is loaded, the first turn begins, a tap
// on the fire button shoots, and the pegs the ball hits light on the real physics and clear after
// the shot, as the frames read back show; a held right arrow turns the launcher; shots go on until
// the balls run out and the level ends with the player's statistics written; one seed with one
// script plays the same game twice; the interface around the field shows its skin, lights and
// meter, loads the launcher from its tube and counts the score up; a shot replays on screen as it
// was seen, the live game comes back, and a saved game read into a new board plays on to the same
// score; and a won level shows the finale's blast and the cleared ribbon, which a tap sends off,
// with the same effects for the same seed.
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/rules/BoardFixture.h"
#include "tests/game/rules/e2e/GameOnBoard.h"

#include "framework/data/Buffer.h"
#include "framework/resources/ResourceManager.h"
#include "framework/util/MTRand.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/Widget.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StatsMgr.h"
#include "game/dialogs/ReplayDialog.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace Veze::Test
{
namespace
{

constexpr uint32_t kBlack = 0xFF000000;

class PlayFieldEndToEndTest : public ::testing::Test
{
protected:
    void TearDown() override { CloseGame(); }

    // The level: two rows of pegs across the field under the launcher, walls at the sides.
    std::string WriteLevel()
    {
        std::vector<PhysObj*> objects;
        for (int col = 0; col < 15; ++col)
        {
            objects.push_back(NewPeg(static_cast<float>(45 + col * 40), 250));
            objects.push_back(NewPeg(static_cast<float>(65 + col * 40), 330));
        }
        objects.push_back(new Line(0, 0, 0, 560));
        objects.push_back(new Line(650, 560, 650, 0));
        const std::vector<uint8_t> bytes = LevelBytes(objects);
        const std::string path = mLevels.Path() + "/_play.dat";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Starts the game on a fresh home, loads the game's pictures, puts a board on the screen
    // with the level loaded (its game mode and ball count as given) and begins the first turn.
    Board* OpenLevel(GameMode mode = GAMEMODE_NONE, int balls = 0)
    {
        CloseGame();
        mHome = std::make_unique<TempDir>("e2e-home");
        mGame = StartGameForBoard(mHome->Path());
        GameDriver& game = *mGame;
        if (!game.IsRunning())
            return nullptr;
        DaraduvovApp& app = game.App();
        app.mGameMode = mode;
        mScreen = std::make_unique<BoardOnScreen>(*app.mWidgetManager, app);
        Board* board = mScreen->mBoard.get();
        // The level's set-up and the shots draw from the global generator: a fixed seed makes
        // two runs of one script the same game.
        gCommonMTRand.SRand(20261214);
        EXPECT_TRUE(board->LoadLevel(WriteLevel()));
        board->mGameMode = mode;
        LogicMgr& logic = *board->mLogicMgr;
        EXPECT_EQ(logic.mPegs.size(), 30u);
        if (balls > 0)
            logic.mBallsLeft[0] = balls;
        // The pegs appear at the level start; the first turn begins with them all shown.
        logic.SpeedTransition();
        logic.BeginTurn(false);
        return board;
    }

    // The board leaves the screen before the game goes.
    void CloseGame()
    {
        mScreen.reset();
        mGame.reset();
    }

    void TapFire(const Board& board)
    {
        mGame->Tap(Coords::Landscape, board.mX + BOARD_FIRE_BUTTON_X + 20,
                   board.mY + BOARD_FIRE_BUTTON_Y + 20);
    }

    // The landscape pixels of a square around the launcher.
    std::vector<uint32_t> LauncherPixels(const Board& board)
    {
        const TRect<int> play = board.GetScreenPlayRect();
        const int cx = board.mX + play.mX + static_cast<int>(BoardToScreen(board.mGun->GetXPos()));
        const int cy = board.mY + play.mY + static_cast<int>(BoardToScreen(board.mGun->GetYPos()));
        std::vector<uint32_t> pixels;
        for (int y = cy - 40; y <= cy + 60; y += 2)
        {
            for (int x = cx - 50; x <= cx + 50; x += 2)
                pixels.push_back(mGame->Pixel(Coords::Landscape, x, y));
        }
        return pixels;
    }

    // Ready to aim: the turn has begun and the ball is loaded.
    static bool Ready(const LogicMgr& logic)
    {
        return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0;
    }

    // The statistics files below the home folder and their contents.
    std::map<std::string, std::string> StatsFiles() const
    {
        std::map<std::string, std::string> files;
        std::error_code error;
        WaitForPlayerFiles();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(mHome->Path(), error))
        {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.rfind("stat_", 0) == 0 && entry.path().extension() == ".dat")
            {
                std::ifstream in(entry.path(), std::ios::binary);
                files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        return files;
    }

    TempDir mLevels{"e2e-levels"};
    std::unique_ptr<TempDir> mHome;
    std::unique_ptr<GameDriver> mGame;
    std::unique_ptr<BoardOnScreen> mScreen;
};

TEST_F(PlayFieldEndToEndTest, AShotLightsPegsThatClearAfterIt)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel());
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0; }, 300));

    std::map<PhysObj*, uint32_t> unlit;
    for (const SmartPtr<PhysObj>& peg : logic.mPegs)
    {
        unlit[peg.get()] = ObjectPixel(game, *board, *peg.get());
        EXPECT_NE(unlit[peg.get()], kBlack)
            << "a peg where the level puts it: " << peg->GetXPos() << ", " << peg->GetYPos();
    }

    TapFire(*board);
    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20)) << "the fire button shoots";
    ASSERT_TRUE(game.RunUntil([&] { return !logic.mHitPegs.empty(); }, 2000)) << "the ball hits a peg";
    const SmartPtr<PhysObj> lit = logic.mHitPegs.front();
    const uint32_t litPixel = ObjectPixel(game, *board, *lit.get());
    EXPECT_NE(litPixel, kBlack);
    EXPECT_NE(litPixel, unlit[lit.get()]) << "a lit peg changes its look";

    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_AIMING || logic.mState == LOGIC_LEVELDONE; },
                              20000));
    game.Ticks(100);
    EXPECT_TRUE(logic.mHitPegs.empty()) << "the lit pegs clear after the shot";
    EXPECT_EQ(ObjectPixel(game, *board, *lit.get()), kBlack) << "a cleared peg is gone";
    EXPECT_GT(logic.mScore[0], 0);
}

TEST_F(PlayFieldEndToEndTest, ARightArrowHoldTurnsTheLauncherAndTheBallsRunOutToTheLevelsEnd)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(GAMEMODE_ADVENTURE, 3));
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(game.RunUntil([&] { return Ready(logic); }, 300));

    const float angle = board->mGun->mAngle;
    const std::vector<uint32_t> launcher = LauncherPixels(*board);
    game.HoldKey(KEYCODE_RIGHT, 20);
    const float turned = board->mGun->mAngle;
    EXPECT_NE(turned, angle) << "the held right arrow turns the launcher";
    EXPECT_NE(LauncherPixels(*board), launcher) << "the frame shows the launcher turned";
    game.Ticks(10);
    EXPECT_EQ(board->mGun->mAngle, turned) << "the released arrow leaves the launcher still";

    const std::map<std::string, std::string> statsBefore = StatsFiles();
    const int gamesBefore = game.App().Stats().mNumGames;
    int shots = 0;
    while (shots < 15)
    {
        ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_LEVELDONE || Ready(logic); }, 3000));
        if (logic.mState == LOGIC_LEVELDONE)
            break;
        TapFire(*board);
        ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20)) << "shot " << shots;
        ++shots;
        ASSERT_TRUE(game.RunUntil([&] { return logic.mState != LOGIC_SHOT; }, 20000)) << "shot " << shots;
    }
    EXPECT_EQ(logic.mState, LOGIC_LEVELDONE) << "the balls run out and the level ends";
    EXPECT_EQ(logic.mBallsLeft[0], 0);
    EXPECT_GE(shots, 3);
    EXPECT_GT(logic.mScore[0], 0);
    EXPECT_EQ(game.App().Stats().mNumGames, gamesBefore + 1);
    const std::map<std::string, std::string> statsAfter = StatsFiles();
    ASSERT_EQ(statsAfter.size(), 1u) << "the player's statistics file";
    EXPECT_NE(statsAfter, statsBefore) << "the level's statistics are written to the player's file";
}

TEST_F(PlayFieldEndToEndTest, OneSeedAndScriptPlayTheSameGameTwice)
{
    struct Run
    {
        std::vector<int> mScores;
        std::vector<int> mClearing;
        std::vector<std::pair<float, float>> mTrack;
    };
    const auto play = [&](Run* run)
    {
        Board* board = nullptr;
        ASSERT_NO_FATAL_FAILURE(board = OpenLevel(GAMEMODE_NONE, 2));
        ASSERT_NE(board, nullptr);
        GameDriver& game = *mGame;
        LogicMgr& logic = *board->mLogicMgr;
        std::map<const PhysObj*, int> index;
        for (const SmartPtr<PhysObj>& peg : logic.mPegs)
            index.emplace(peg.get(), static_cast<int>(index.size()));
        std::vector<const PhysObj*> lit;
        // Called before every tick: the balls' places and the pegs that left the lit list since.
        const auto record = [&]
        {
            for (const SmartPtr<Ball>& ball : board->mBalls)
                run->mTrack.emplace_back(ball->GetXPos(), ball->GetYPos());
            std::set<const PhysObj*> still;
            for (const SmartPtr<PhysObj>& peg : logic.mHitPegs)
                still.insert(peg.get());
            for (const PhysObj* peg : lit)
            {
                if (still.count(peg) == 0)
                    run->mClearing.push_back(index[peg]);
            }
            lit.clear();
            for (const SmartPtr<PhysObj>& peg : logic.mHitPegs)
                lit.push_back(peg.get());
        };
        for (int shot = 0; shot < 2; ++shot)
        {
            ASSERT_TRUE(game.RunUntil([&] { return record(), Ready(logic); }, 3000));
            game.HoldKey(KEYCODE_RIGHT, 5 + shot * 10);
            TapFire(*board);
            ASSERT_TRUE(game.RunUntil([&] { return record(), logic.mState == LOGIC_SHOT; }, 20));
            ASSERT_TRUE(game.RunUntil([&] { return record(), logic.mState != LOGIC_SHOT; }, 20000));
            ASSERT_TRUE(game.RunUntil([&] { return record(), logic.mHitPegs.empty(); }, 3000));
            run->mScores.push_back(logic.mScore[0]);
        }
        CloseGame();
    };
    Run first;
    Run second;
    ASSERT_NO_FATAL_FAILURE(play(&first));
    ASSERT_NO_FATAL_FAILURE(play(&second));
    EXPECT_GT(first.mScores.back(), 0);
    EXPECT_FALSE(first.mClearing.empty());
    EXPECT_EQ(first.mScores, second.mScores);
    EXPECT_EQ(first.mClearing, second.mClearing);
    EXPECT_EQ(first.mTrack.size(), second.mTrack.size());
    EXPECT_TRUE(first.mTrack == second.mTrack) << "the balls run the same tracks";
}

// The interface drawn from the generated bundle: the skin of the character in play is loaded and
// bound alone, and the frame shows the lit fever lights, the fever's additive glow and the shot
// meter's fill.
TEST_F(PlayFieldEndToEndTest, TheInterfaceShowsItsSkinLightsGlowAndMeter)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel());
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    DaraduvovApp& app = game.App();
    ResourceManager& resources = *app.mResourceManager;
    InterfaceMgr& ui = *board->mInterfaceMgr;
    LogicMgr& logic = *board->mLogicMgr;
    ASSERT_TRUE(game.RunUntil([&] { return Ready(logic); }, 300));

    EXPECT_EQ(ui.mSkinGroup, "IP") << "the level's set-up loads the skin of character 0";
    EXPECT_TRUE(resources.IsGroupLoaded("IP"));
    EXPECT_NE(IMAGE_IP_BALLOFRAME, nullptr);
    EXPECT_EQ(ui.mSkinImageIds[1], static_cast<int>(IMAGE_IP_BALLOFRAME_ID));
    EXPECT_EQ(ui.mSkinImageIds[6], static_cast<int>(RESOURCE_ID_MAX)) << "no wheel frame in the skins";
    for (int character : {3, 7})
    {
        app.Characters().SetCurCharacter(character);
        ui.UpdateInterfaceColor();
        int loaded = 0;
        for (const char* group :
             {"IP", "IP_1", "IP_2", "IP_3", "IP_4", "IP_5", "IP_6", "IP_7", "IP_8", "IP_9", "IP_10"})
            loaded += resources.IsGroupLoaded(group) ? 1 : 0;
        EXPECT_EQ(loaded, 1) << "one skin at a time, character " << character;
        EXPECT_EQ(ui.mSkinGroup, "IP_" + std::to_string(character));
    }

    // Hold the tube window on the ball tube and the meters.
    board->mReplayButtonState = 0;
    ui.mShownCtrlMode = 0;
    const auto strip = [&](int x, int top, int bottom)
    {
        std::vector<uint32_t> pixels;
        for (int y = top; y < bottom; ++y)
            pixels.push_back(game.Pixel(Coords::Landscape, board->mX + x, board->mY + y));
        return pixels;
    };
    const auto brightness = [](const std::vector<uint32_t>& pixels)
    {
        long sum = 0;
        for (uint32_t p : pixels)
            sum += Red(p) + Green(p) + Blue(p);
        return sum;
    };
    ASSERT_NE(IMAGE_INT_FEVERMETER, nullptr);
    const int lightX = INTERFACE_MGR_FEVER_LIGHTS_X + IMAGE_INT_FEVERMETER->GetWidth() / 2;
    const int lightsTop = INTERFACE_MGR_FEVER_LIGHTS_Y - 25 * IMAGE_INT_FEVERMETER->GetHeight();

    const auto goalPegsLeft = [&](int n)
    {
        logic.mGoalPegs.clear();
        for (const SmartPtr<PhysObj>& peg : logic.mPegs)
            if (static_cast<int>(logic.mGoalPegs.size()) < n)
                logic.mGoalPegs.insert(peg);
    };
    goalPegsLeft(25);
    game.Frame();
    const std::vector<uint32_t> unlit = strip(lightX, lightsTop, INTERFACE_MGR_FEVER_LIGHTS_Y);
    goalPegsLeft(3);
    game.Frame();
    const std::vector<uint32_t> lit = strip(lightX, lightsTop, INTERFACE_MGR_FEVER_LIGHTS_Y);
    EXPECT_NE(lit, unlit) << "22 lights lit";
    ui.DoFever();
    ui.mFeverTimer = 50;
    for (int& glow : ui.mFeverLightGlow)
        glow = 20;
    game.Frame();
    EXPECT_GT(brightness(strip(lightX, lightsTop, INTERFACE_MGR_FEVER_LIGHTS_Y)), brightness(lit))
        << "the fever's glow adds light";
    ui.mFeverTimer = 0;

    ASSERT_NE(IMAGE_INT_FREEBALLMETER, nullptr);
    const int meterTop = INTERFACE_MGR_FREE_BALL_MTR_Y;
    const int h = IMAGE_INT_FREEBALLMETER->GetCelHeight();
    const int meterX = INTERFACE_MGR_SHOT_MTR_CLIPL_X + IMAGE_INT_FREEBALLMETER->GetCelWidth() / 2;
    ui.mShotMeterShown = ui.mShotMeterTarget = 0;
    game.Frame();
    const std::vector<uint32_t> empty = strip(meterX, meterTop, meterTop + h);
    ui.mShotMeterShown = ui.mShotMeterTarget = 12500;
    game.Frame();
    const std::vector<uint32_t> half = strip(meterX, meterTop, meterTop + h);
    const int fill = 12500 * h / 25000;
    const int cap = IMAGE_INT_FREEBALLMETERTOP != nullptr ? IMAGE_INT_FREEBALLMETERTOP->GetCelHeight() : 0;
    int changed = 0;
    for (int row = 0; row < h; ++row)
    {
        if (half[static_cast<size_t>(row)] == empty[static_cast<size_t>(row)])
            continue;
        ++changed;
        EXPECT_GE(row, h - fill - cap) << "nothing drawn above the fill and its cap";
    }
    EXPECT_GE(changed, fill - 2) << "the lower half fills";
}

// In a duel the frames wear the colours of the player on turn, each turn; when the other player
// has no balls left the turn stays with the shooter and so do the colours.
TEST_F(PlayFieldEndToEndTest, ADuelsFramesWearTheColoursOfThePlayerOnTurn)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(GAMEMODE_DUEL));
    ASSERT_NE(board, nullptr);
    DaraduvovApp& app = mGame->App();
    InterfaceMgr& ui = *board->mInterfaceMgr;
    LogicMgr& logic = *board->mLogicMgr;
    logic.mDuel = true;
    logic.mCharacter[0] = 3;
    logic.mCharacter[1] = 7;
    logic.mBallsLeft[0] = logic.mBallsLeft[1] = 5;
    logic.mCurPlayer = 0;
    app.Characters().SetCurCharacter(3);
    ui.UpdateInterfaceColor();
    ASSERT_EQ(ui.mSkinGroup, "IP_3");

    const struct
    {
        int mOtherBalls;
        int mPlayer;
        const char* mSkin;
    } turns[] = {{5, 1, "IP_7"}, {5, 0, "IP_3"}, {0, 0, "IP_3"}};
    for (const auto& t : turns)
    {
        logic.mBallsLeft[1 - logic.mCurPlayer] = t.mOtherBalls;
        logic.BeginTurn(true);
        ASSERT_EQ(logic.mState, LOGIC_AIMING);
        EXPECT_EQ(logic.mCurPlayer, t.mPlayer);
        EXPECT_EQ(app.Characters().GetCurCharacter(), logic.mCharacter[t.mPlayer]);
        EXPECT_EQ(ui.mSkinGroup, t.mSkin) << "turn of player " << t.mPlayer;
    }
}

// The covers shut over the fast-forward and replay spots at the top corners and leave the FEVER
// and BALLS badges below them whole.
TEST_F(PlayFieldEndToEndTest, TheButtonCoversLeaveTheBadgesWhole)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel());
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    InterfaceMgr& ui = *board->mInterfaceMgr;
    ASSERT_TRUE(game.RunUntil([&] { return Ready(*board->mLogicMgr); }, 300));
    ASSERT_NE(IMAGE_IP_FEVERMETER_BADGE, nullptr);
    ASSERT_NE(IMAGE_IP_BALLOTRON_BADGE, nullptr);
    const int badgeW = IMAGE_IP_FEVERMETER_BADGE->GetWidth();
    const int badgeH = IMAGE_IP_FEVERMETER_BADGE->GetHeight();
    const auto area = [&](int x, int y, int w, int h)
    { return game.LandscapePixels(board->mX + x, board->mY + y, w, h); };
    const auto badges = [&]
    {
        std::vector<uint32_t> pixels = area(0, INTERFACE_BALLOTRON_BADGE_OFFSET_Y + 20, badgeW, badgeH);
        const std::vector<uint32_t> right =
            area(BOARD_W - badgeW, INTERFACE_FEVERMETER_BADGE_OFFSET_Y + 20, badgeW, badgeH);
        pixels.insert(pixels.end(), right.begin(), right.end());
        return pixels;
    };
    const int coverX = BOARD_FFWD_RECT_COVER_OFFSET_X + board->mFastForwardRect.mX;
    const int coverY = BOARD_FFWD_RECT_COVER_OFFSET_Y + board->mFastForwardRect.mY;
    const auto covers = [&]
    {
        std::vector<uint32_t> pixels = area(coverX, coverY, 40, 30);
        const std::vector<uint32_t> right =
            area(INTERFACE_MGR_BTN_COVER_X, INTERFACE_MGR_BTN_COVER_Y, 40, 30);
        pixels.insert(pixels.end(), right.begin(), right.end());
        return pixels;
    };

    ui.mReplayCoverLevel = 0;
    ui.mFfwdCoverLevel = 0;
    game.Frame();
    const std::vector<uint32_t> open = badges();
    const std::vector<uint32_t> bare = covers();
    ui.mReplayCoverLevel = 10;
    ui.mFfwdCoverLevel = 10;
    game.Frame();
    EXPECT_NE(covers(), bare) << "both covers are drawn";
    EXPECT_EQ(badges(), open) << "no cover reaches the badges";
}

// While the computer plays the player's turns no turn tip comes up, in the aiming nor in the
// computer's shot; the player's own turn with the same tip due shows it.
TEST_F(PlayFieldEndToEndTest, TheComputerPlayingForThePlayerShowsNoTurnTip)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(GAMEMODE_NONE, 4));
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    DaraduvovApp& app = game.App();
    app.mCurPlayer = app.Profiles().AddProfile("Tester");
    ASSERT_NE(app.mCurPlayer, nullptr);
    LogicMgr& logic = *board->mLogicMgr;
    const auto tipShown = [&]
    {
        for (const FloatingText& text : board->mFloatingTextMgr->mTexts)
            if (text.mBackShade)
                return true;
        return false;
    };

    bool shot = false;
    bool tip = false;
    // As the scripted autoplay does: the computer is asked once a frame.
    for (int tick = 0; tick < 3000 && !(shot && logic.mState == LOGIC_AIMING); ++tick)
    {
        board->PlayComputerTurn();
        game.TicksWithoutFrame(1);
        shot = shot || logic.mState == LOGIC_SHOT;
        tip = tip || tipShown();
    }
    ASSERT_TRUE(shot) << "the computer took the shot";
    EXPECT_FALSE(tip);
    EXPECT_FALSE(app.mCurPlayer->IsTipSet(3)) << "the four-balls tip stays unseen";

    // Three balls are left after the shot; with four the player's turn brings the tip.
    logic.mBallsLeft[0] = 4;
    logic.BeginTurn(false);
    EXPECT_TRUE(game.RunUntil(tipShown, 1000)) << "the player's own turn shows the tip";
}

// A shot from the tube: the ball leaves the tube for the launcher, the shown score counts up to
// the real one after the shot, and a save and load in the middle of the count resumes it.
TEST_F(PlayFieldEndToEndTest, TheTubeLoadsTheLauncherAndTheScoreCountsUp)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(GAMEMODE_NONE, 6));
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    LogicMgr& logic = *board->mLogicMgr;
    InterfaceMgr& ui = *board->mInterfaceMgr;
    ASSERT_TRUE(game.RunUntil([&] { return logic.mGunLoadState == 1; }, 300));
    const size_t tube = ui.mBalls.size();
    ASSERT_TRUE(game.RunUntil([&] { return Ready(logic); }, 300));
    EXPECT_EQ(ui.mBalls.size(), tube - 1) << "the top ball went to the launcher";
    EXPECT_EQ(ui.GetTopBallY(), static_cast<int>(ui.mBalls.back().mY));

    TapFire(*board);
    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20));
    ASSERT_TRUE(game.RunUntil(
        [&] { return logic.mScore[0] > 0 && ui.mShownScore[0] > 0 && ui.mShownScore[0] < logic.mScore[0]; },
        20000))
        << "the score counts up";
    std::vector<uint8_t> saved;
    {
        DataWriter writer;
        writer.OpenMemory(64);
        DataSync sync(writer);
        sync.SetVersion(87);
        ui.SyncState(sync);
        saved.assign(writer.GetDataPtr(), writer.GetDataPtr() + writer.GetDataLen());
    }
    const std::vector<InterfaceMgr::BallInfo> balls = ui.mBalls;
    const int shown = ui.mShownScore[0];
    ui.Clear();
    {
        DataReader reader;
        reader.OpenMemory(saved.data(), static_cast<uint32_t>(saved.size()), false);
        DataSync sync(reader);
        sync.SetVersion(87);
        ui.SyncState(sync);
        EXPECT_EQ(reader.GetBytesLeft(), 0u);
    }
    EXPECT_EQ(ui.mShownScore[0], shown);
    ASSERT_EQ(ui.mBalls.size(), balls.size());
    for (size_t i = 0; i < balls.size(); ++i)
        EXPECT_EQ(ui.mBalls[i].mVelY, balls[i].mVelY) << "the tube's speeds, ball " << i;
    ASSERT_TRUE(game.RunUntil([&] { return ui.IsScoreAccurate() && logic.mState == LOGIC_AIMING; }, 20000));
    EXPECT_EQ(ui.mShownScore[0], logic.mScore[0]);
}

// What comes between a turn of the dial and its end.
enum class Between
{
    Nothing,     // the run every other row is compared with
    FocusLoss,   // the window loses the focus and gets it back
    LeaveGameNo, // "Leave Game?" asked and answered Cancel
    RestartNo,   // the question of a new level asked and answered Cancel
};

// A flick on the dial of the tube's window (dragged and let go while moving) leaves the launcher
// coasting; a finger kept on the dial turns it as it moves. A focus loss (which pauses the board
// and keeps the game) or the question of leaving or of a new level answered Cancel (each asked of
// a game worth keeping) comes in between: the coast goes on where it stood and the launcher ends
// where the run with nothing in between ends it; a held dial is still held where the finger holds
// it, and after a focus loss the finger turns it on as in that run.
TEST_F(PlayFieldEndToEndTest, ADialsCoastAndHoldGoOnAcrossAFocusLossAndTheQuestionsAnsweredNo)
{
    // The launcher's angle a tick after the flick (or with the finger on the dial) and once the
    // dial is done; NaNs when the dial could not be turned.
    const auto turn = [&](bool held, Between between)
    {
        const std::pair<float, float> none{std::nanf(""), std::nanf("")};
        CloseGame();
        mHome = std::make_unique<TempDir>("e2e-home");
        mGame = StartGameForBoard(mHome->Path());
        GameDriver& game = *mGame;
        if (!game.IsRunning())
            return none;
        DaraduvovApp& app = game.App();
        app.mCurPlayer = app.Profiles().AddProfile("Ann");
        app.SetLevelPack(0);
        app.mGameMode = GAMEMODE_QUICKPLAY;
        app.ShowBoard({});
        auto* board = dynamic_cast<Board*>(app.mBoard);
        gCommonMTRand.SRand(20261214);
        if (app.mCurPlayer == nullptr || board == nullptr || !board->LoadLevel(WriteLevel()))
            return none;
        board->mGameMode = GAMEMODE_QUICKPLAY;
        LogicMgr& logic = *board->mLogicMgr;
        logic.SpeedTransition();
        logic.BeginTurn(false);
        // A shot taken that scored: leaving or a new level asks first.
        logic.mStats[0].mNumShots = 1;
        logic.mScore[0] = 1000;
        if (!game.RunUntil(
                [&] { return Ready(logic) && board->mX == 0 && board->mInterfaceMgr->mShownCtrlMode == 1; },
                300))
            return none;
        const TRect<int>& dial = board->mDialObj->mRect;
        const int x = board->mX + dial.mX + dial.mWidth / 2;
        const int y = board->mY + dial.mY + dial.mHeight / 2;
        if (held)
        {
            game.FingerDown(Coords::Landscape, x, y + 20);
            game.FingerMove(Coords::Landscape, x, y);
            game.Ticks(1);
            if (!board->mDialObj->mHeld)
                return none;
        }
        else
        {
            game.Drag(Coords::Landscape, x, y + 20, x, y - 20, 4);
            game.Ticks(1);
            if (board->mDialObj->mHeld || board->mDialObj->mSpin < 4)
                return none;
        }
        const float turned = board->mGun->mAngle;
        const int fingerAt = board->mDialObj->mLastY;
        // A question asked and answered Cancel once it has come to rest. With a finger held on
        // the dial, the board takes every touch: the questions are asked and answered as their
        // buttons would.
        const auto askAndCancel = [&](int id, const std::function<void()>& ask)
        {
            EXPECT_EQ(app.GetDialog(id), nullptr);
            ask();
            EXPECT_NE(app.GetDialog(id), nullptr) << "the question is asked";
            game.Ticks(60);
            app.DialogButtonDepress(id, Dialog::ID_NO);
            EXPECT_TRUE(game.RunUntil([&] { return app.GetDialog(id) == nullptr; }, 120))
                << "the question goes";
            EXPECT_EQ(app.mBoard, board) << "the game stays";
        };
        switch (between)
        {
        case Between::Nothing:
            break;
        case Between::FocusLoss:
            game.LoseFocus();
            EXPECT_GT(board->mPauseCount, 0) << "the focus loss pauses the board";
            game.Ticks(50);
            game.GainFocus();
            EXPECT_EQ(board->mPauseCount, 0);
            break;
        case Between::LeaveGameNo:
            askAndCancel(DaraduvovApp::kConfirmMainMenuDialogId, [&] { app.DoConfirmMainMenuDialog(); });
            break;
        case Between::RestartNo:
            askAndCancel(DaraduvovApp::kConfirmRestartLevelDialogId,
                         [&] { app.DoConfirmRestartLevelDialog(-1); });
            break;
        }
        if (held)
        {
            EXPECT_TRUE(board->mDialObj->mHeld) << "the dial is still held";
            EXPECT_EQ(board->mDialObj->mLastY, fingerAt) << "where the finger holds it";
            // A question takes the touches while it is up, the one on the dial too: the finger
            // turns the dial on only where nothing came up over the board.
            if (between == Between::Nothing || between == Between::FocusLoss)
                game.FingerMove(Coords::Landscape, x, y - 20);
            game.FingerUp(Coords::Landscape, x, y - 20);
        }
        game.Ticks(200);
        if (!board->mDialObj->mHeld)
            EXPECT_EQ(board->mDialObj->mSpin, 0) << "the coast has run out";
        return std::pair<float, float>{turned, board->mGun->mAngle};
    };
    for (const bool held : {false, true})
    {
        SCOPED_TRACE(held ? "a finger held on the dial" : "a flick left to coast");
        const auto [turned, ended] = turn(held, Between::Nothing);
        ASSERT_FALSE(std::isnan(ended)) << "no headless display, or the dial took no turn";
        EXPECT_GT(std::fabs(ended - turned), 0.02f) << "the launcher turns on after the first turn";
        for (const Between between : {Between::FocusLoss, Between::LeaveGameNo, Between::RestartNo})
        {
            SCOPED_TRACE(between == Between::FocusLoss     ? "a focus loss"
                         : between == Between::LeaveGameNo ? "\"Leave Game?\" answered Cancel"
                                                           : "a new level's question answered Cancel");
            const auto [turnedToo, endedToo] = turn(held, between);
            ASSERT_FALSE(std::isnan(endedToo));
            EXPECT_FLOAT_EQ(turnedToo, turned);
            // A held dial under a question stays where the finger left it.
            EXPECT_FLOAT_EQ(endedToo, held && between != Between::FocusLoss ? turned : ended);
        }
    }
}

TEST_F(PlayFieldEndToEndTest, AShotReplaysAsSeenAndASavedGamePlaysOnInANewBoard)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(GAMEMODE_QUICKPLAY, 4));
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    DaraduvovApp& app = game.App();
    if (app.mCurPlayer == nullptr)
        app.mCurPlayer = app.Profiles().AddProfile("Tester");
    ASSERT_NE(app.mCurPlayer, nullptr);
    LogicMgr* logic = board->mLogicMgr;
    ASSERT_TRUE(game.RunUntil([&] { return Ready(*logic); }, 300));

    // The play area below the replay marks, on a coarse grid, after each tick of the shot.
    using Frames = std::map<int, std::vector<uint32_t>>;
    const auto sample = [&](Frames& frames)
    {
        const TRect<int> play = board->GetScreenPlayRect();
        std::vector<uint32_t>& pixels = frames[logic->mStateTicks];
        pixels.clear();
        // One read of the area a frame: a read of one pixel waits for the renderer each time.
        const int left = board->mX + play.mX;
        const int top = board->mY + play.mY + 80;
        const int height = play.mHeight - 80;
        const std::vector<uint32_t> area = game.LandscapePixels(left, top, play.mWidth, height);
        for (int y = 0; y < height; y += 12)
            for (int x = 0; x < play.mWidth; x += 12)
                pixels.push_back(area[size_t(y) * size_t(play.mWidth) + size_t(x)]);
    };
    TapFire(*board);
    ASSERT_TRUE(game.RunUntil([&] { return logic->mState == LOGIC_SHOT; }, 20));
    // The cannon blast of the firing comes after the shot's sync point, so the replay has none:
    // frames are compared once its smoke and flecks are gone.
    Frames live;
    while (logic->mState == LOGIC_SHOT)
    {
        game.Ticks(1);
        EffectMgr& effects = *board->mEffectMgr;
        if (logic->mState == LOGIC_SHOT && effects.GetEffectByType(EffectType::Smoke) == nullptr &&
            effects.GetEffectByType(EffectType::Fleck) == nullptr)
            sample(live);
    }
    ASSERT_GT(live.size(), 50u);
    ASSERT_TRUE(game.RunUntil([&] { return Ready(*logic); }, 3000));
    const int liveScore = logic->mScore[0];

    board->ButtonDepress(1);
    ASSERT_TRUE(logic->mReplayRunning) << "the replay button plays the shot again";
    Frames replayed;
    ASSERT_TRUE(
        game.RunUntil([&] { return board->mReplaySkipTicks == 0 && logic->mState == LOGIC_SHOT; }, 100));
    for (int tick = 0; tick < 20000 && logic->mState == LOGIC_SHOT; ++tick)
    {
        game.Ticks(1);
        if (logic->mState == LOGIC_SHOT)
            sample(replayed);
    }
    int compared = 0;
    for (const auto& [tick, pixels] : replayed)
    {
        const auto seen = live.find(tick);
        if (seen == live.end())
            continue;
        ++compared;
        EXPECT_TRUE(pixels == seen->second) << "the replay's frame at tick " << tick;
    }
    EXPECT_GT(compared, 50);

    // The replay bar stands at the board's right edge and the interface draws its buttons in the
    // tube's window; a tap on its done button gives the live game back, which plays on.
    auto& bar = static_cast<ReplayDialog&>(*board->mReplayDialog);
    ASSERT_EQ(bar.mWidgetManager, app.mWidgetManager.get());
    ASSERT_TRUE(
        game.RunUntil([&] { return board->mInterfaceMgr->mShownCtrlMode == 2 && !bar.IsScrolling(); }, 300));
    const ZozuvaButton& done = *bar.mButtons[ReplayDialog::kStopId];
    const int doneX = bar.mX + done.mX;
    const int doneY = bar.mY + done.mY;
    const auto doneArea = [&]
    {
        game.Frame();
        std::vector<uint32_t> pixels;
        for (int y = doneY; y < doneY + done.mHeight; y += 3)
            for (int x = doneX; x < doneX + done.mWidth; x += 3)
                pixels.push_back(game.Pixel(Coords::Landscape, x, y));
        return pixels;
    };
    const std::vector<uint32_t> withBar = doneArea();
    game.Tap(Coords::Landscape, doneX + done.mWidth / 2, doneY + done.mHeight / 2);
    EXPECT_EQ(bar.mWidgetManager, nullptr) << "the done button takes the bar away";
    EXPECT_FALSE(logic->mReplayRunning);
    EXPECT_EQ(board->mReplayButtonState, 1);
    ASSERT_TRUE(game.RunUntil([&] { return board->mInterfaceMgr->mShownCtrlMode != 2; }, 300));
    const std::vector<uint32_t> withoutBar = doneArea();
    int changed = 0;
    for (size_t i = 0; i < withBar.size(); ++i)
        changed += withBar[i] != withoutBar[i] ? 1 : 0;
    EXPECT_GT(changed, static_cast<int>(withBar.size()) / 8) << "the done button was drawn where it is";
    EXPECT_EQ(logic->mScore[0], liveScore);
    ASSERT_TRUE(game.RunUntil([&] { return Ready(*logic); }, 300));

    // Saved, the board gone, a new board loaded from the file: the same script scores the same.
    board->SaveGame();
    const std::string saved = app.mCurPlayer->GetSavedGameName(GAMEMODE_QUICKPLAY, 0);
    Buffer bytes;
    WaitForPlayerFiles();
    ASSERT_TRUE(VezeAppBase::ReadBufferFromFile(saved, &bytes, false)) << saved;
    const MTRand generator = gCommonMTRand;
    const auto playOn = [&]
    {
        for (int shot = 0; shot < 3 && logic->mState != LOGIC_LEVELDONE; ++shot)
        {
            EXPECT_TRUE(
                game.RunUntil([&] { return logic->mState == LOGIC_LEVELDONE || Ready(*logic); }, 3000));
            if (logic->mState == LOGIC_LEVELDONE)
                break;
            game.HoldKey(KEYCODE_RIGHT, 4 + 6 * shot);
            TapFire(*board);
            EXPECT_TRUE(game.RunUntil([&] { return logic->mState == LOGIC_SHOT; }, 20));
            EXPECT_TRUE(game.RunUntil([&] { return logic->mState != LOGIC_SHOT; }, 20000));
        }
        EXPECT_TRUE(game.RunUntil([&] { return logic->mState == LOGIC_LEVELDONE || Ready(*logic); }, 3000));
        return logic->mScore[0];
    };
    const int uninterrupted = playOn();
    EXPECT_GT(uninterrupted, liveScore);

    mScreen.reset();
    mScreen = std::make_unique<BoardOnScreen>(*app.mWidgetManager, app);
    board = mScreen->mBoard.get();
    logic = board->mLogicMgr;
    // Resumed as the application resumes a saved game.
    board->OfferReplayButton();
    ASSERT_TRUE(board->LoadGame(bytes));
    gCommonMTRand = generator;
    EXPECT_EQ(playOn(), uninterrupted);
}

} // namespace
} // namespace Veze::Test

namespace Veze::Test
{
namespace
{

// What the finale and the rewards left on the board: each effect's kind, layer, place and age.
std::vector<std::tuple<int, int, float, float, int>> EffectList(const EffectMgr& effects)
{
    std::vector<std::tuple<int, int, float, float, int>> out;
    for (const std::list<Effect>& list : effects.mLists)
        for (const Effect& e : list)
            out.emplace_back(static_cast<int>(e.mType), e.mPriority, e.mX, e.mY, e.mUpdateCnt);
    return out;
}

TEST_F(PlayFieldEndToEndTest, AWonLevelShowsTheFinaleAndRibbonsThatATapSendsOff)
{
    const auto play = [&](std::vector<std::tuple<int, int, float, float, int>>* atWin)
    {
        Board* board = nullptr;
        ASSERT_NO_FATAL_FAILURE(board = OpenLevel(GAMEMODE_NONE, 3));
        ASSERT_NE(board, nullptr);
        GameDriver& game = *mGame;
        LogicMgr& logic = *board->mLogicMgr;
        // The script: the peg under the launcher is the level's only goal, the others no longer
        // count, so the first shot wins.
        PhysObj* goal = nullptr;
        for (const SmartPtr<PhysObj>& peg : logic.mPegs)
        {
            if (goal == nullptr ||
                std::fabs(peg->GetXPos() - board->mGun->GetXPos()) <
                    std::fabs(goal->GetXPos() - board->mGun->GetXPos()) ||
                (peg->GetXPos() == goal->GetXPos() && peg->GetYPos() < goal->GetYPos()))
                goal = peg.get();
        }
        ASSERT_NE(goal, nullptr);
        goal->SetZidType(ZID_GOAL);
        logic.mGoalPegs.clear();
        logic.mOtherPegs.clear();
        logic.mGoalPegs.insert(SmartPtr<PhysObj>(goal));

        ASSERT_TRUE(game.RunUntil([&] { return Ready(logic); }, 300));
        TapFire(*board);
        ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20));
        ASSERT_TRUE(game.RunUntil([&] { return logic.mGoalPegs.empty(); }, 3000)) << "the goal is hit";
        EXPECT_GE(EffectList(*board->mEffectMgr).size(), 230u) << "the blast of streaks and crackles";
        ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_LEVELDONE; }, 20000));
        *atWin = EffectList(*board->mEffectMgr);

        // The cleared ribbon pops in after its delay and rests until the tap.
        Effect* ribbon = board->mEffectMgr->GetEffectByType(EffectType::Ribbon);
        ASSERT_NE(ribbon, nullptr);
        EXPECT_EQ(ribbon->mVariant, 0);
        const TRect<int> play = board->GetScreenPlayRect();
        const int rx = board->mX + play.mX + static_cast<int>(BoardToScreen(325));
        const int ry = board->mY + play.mY + static_cast<int>(BoardToScreen(320));
        const uint32_t before = game.Pixel(Coords::Landscape, rx, ry);
        ASSERT_TRUE(game.RunUntil([&] { return ribbon->mUpdateCnt >= 40; }, 400));
        EXPECT_NE(game.Pixel(Coords::Landscape, rx, ry), before) << "the ribbon shows over the board";
        EXPECT_FALSE(board->mLevelWasCleared);

        // The tap to continue, as the board hands a touch of the play field to the rules.
        EXPECT_TRUE(logic.WantTapsAnywhere());
        logic.MouseDown(static_cast<int>(BoardToScreen(325)), static_cast<int>(BoardToScreen(320)), 1, false,
                        false);
        game.Ticks(1);
        Effect* flying = board->mEffectMgr->GetEffectByType(EffectType::Ribbon);
        ASSERT_NE(flying, nullptr);
        EXPECT_EQ(flying->mPriority, 2) << "the tap sends it off over everything";
        EXPECT_GT(flying->mDuration, 0);
        ASSERT_TRUE(game.RunUntil(
            [&] { return board->mEffectMgr->GetEffectByType(EffectType::Ribbon) == nullptr; }, 40));
        EXPECT_TRUE(board->mLevelWasCleared) << "the small ribbon shows";
        CloseGame();
    };
    std::vector<std::tuple<int, int, float, float, int>> first;
    std::vector<std::tuple<int, int, float, float, int>> second;
    ASSERT_NO_FATAL_FAILURE(play(&first));
    ASSERT_NO_FATAL_FAILURE(play(&second));
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "one seed, one effect list";
}

TEST_F(PlayFieldEndToEndTest, TheRestingRibbonAndCoinDrawTheBundlesPictures)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(GAMEMODE_NONE, 3));
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    ASSERT_TRUE(game.RunUntil([&] { return Ready(*board->mLogicMgr); }, 300));
    ResourceManager& resources = *game.App().mResourceManager;
    ASSERT_TRUE(resources.LoadResources("Fever"));
    ASSERT_TRUE(ExtractResourcesByName(&resources, "Fever", true));
    ASSERT_NE(IMAGE_BLUERIBBON, nullptr);
    ASSERT_NE(IMAGE_COINHEADS, nullptr);
    ASSERT_NE(IMAGE_COINHILIGHT, nullptr);
    EffectMgr& effects = *board->mEffectMgr;
    const TRect<int> play = board->GetScreenPlayRect();
    const auto screenX = [&](float x) { return board->mX + play.mX + static_cast<int>(BoardToScreen(x)); };
    const auto screenY = [&](float y)
    { return board->mY + play.mY + 1 + static_cast<int>(BoardToScreen(y)); };
    const auto pixel = [&](int x, int y) { return game.Pixel(Coords::Landscape, x, y); };

    // A cleared ribbon at rest, twice its picture's size: its rosette spans 0.84 of the doubled
    // width at 28 pixels below the picture's top.
    game.Ticks(1);
    effects.Clear();
    // No turn text over the pictures.
    board->mFloatingTextMgr->Clear();
    const int cx = screenX(325);
    const int rowY = screenY(320) + 2 * (28 - IMAGE_BLUERIBBON->GetHeight() / 2);
    const int half = static_cast<int>(0.42 * 2 * IMAGE_BLUERIBBON->GetWidth());
    game.Frame();
    const std::vector<uint32_t> bare = {pixel(cx, rowY), pixel(cx - half + 5, rowY),
                                        pixel(cx + half - 5, rowY), pixel(cx - half - 6, rowY),
                                        pixel(cx + half + 6, rowY)};
    Effect* ribbon = effects.AddRibbon(325, 320, 0, 0);
    ribbon->mUpdateCnt = 200;
    game.Frame();
    EXPECT_NE(pixel(cx, rowY), bare[0]);
    EXPECT_NE(pixel(cx - half + 5, rowY), bare[1]) << "inside the doubled rosette";
    EXPECT_NE(pixel(cx + half - 5, rowY), bare[2]);
    EXPECT_EQ(pixel(cx - half - 6, rowY), bare[3]) << "outside it";
    EXPECT_EQ(pixel(cx + half + 6, rowY), bare[4]);

    // The coin stopped on heads: its face, and the highlight's cel while it blinks (high enough
    // that the interface's bottom plate leaves the highlight in sight).
    effects.Clear();
    const float coinBoardY = 180;
    const int sx = static_cast<int>(BoardToScreen(325));
    const int sy = static_cast<int>(BoardToScreen(coinBoardY) + static_cast<float>(EFFECT_MGR_COIN_OFFSET_Y));
    const int coinX = board->mX + play.mX + sx;
    const int coinY = board->mY + play.mY + 1 + sy;
    const int hiX = board->mX + play.mX + sx - IMAGE_COINHEADS->GetWidth() / 2 + EFFECT_MGR_COIN_X +
                    IMAGE_COINHILIGHT->GetCelWidth() / 2;
    const int hiY = board->mY + play.mY + 1 + sy - IMAGE_COINHEADS->GetHeight() / 2 + EFFECT_MGR_COIN_Y +
                    IMAGE_COINHILIGHT->GetCelHeight() / 2;
    game.Frame();
    const uint32_t bareCoin = pixel(coinX, coinY);
    const uint32_t bareHighlight = pixel(hiX, hiY);
    Effect* coin = effects.AddCoinFlip(325, coinBoardY, true);
    coin->mUpdateCnt = 150;
    coin->mSize = -150;
    game.Frame();
    const uint32_t heads = pixel(coinX, coinY);
    EXPECT_NE(heads, bareCoin) << "the heads face";
    EXPECT_NE(pixel(hiX, hiY), bareHighlight) << "the highlight blinks on";
    coin->mUpdateCnt = 165;
    game.Frame();
    EXPECT_EQ(pixel(coinX, coinY), heads);
    EXPECT_EQ(pixel(hiX, hiY), bareHighlight) << "and off";
    coin->mUpdateCnt = 150;
    coin->mColor = 0;
    game.Frame();
    EXPECT_NE(pixel(coinX, coinY), heads) << "tails shows the other face";
}

TEST_F(PlayFieldEndToEndTest, TheBannersSoundsAreHeardAtTheirTicks)
{
    Board* board = nullptr;
    ASSERT_NO_FATAL_FAILURE(board = OpenLevel(GAMEMODE_NONE, 3));
    ASSERT_NE(board, nullptr);
    GameDriver& game = *mGame;
    ASSERT_TRUE(game.RunUntil([&] { return Ready(*board->mLogicMgr); }, 300));
    ASSERT_NE(SOUND_WHISTLE, 0);
    ASSERT_NE(SOUND_WOOSH, 0);
    game.App().StopMusic();
    // The first tick whose mixer output is heard, within LIMIT ticks of the banner's build.
    const auto firstHeard = [&](bool ultra, int limit)
    {
        board->mEffectMgr->Clear();
        game.Ticks(100);
        game.RenderAudio(44100);
        board->mEffectMgr->AddExtremeFever(325, 100, ultra, 10);
        for (int tick = 1; tick <= limit; ++tick)
        {
            game.Ticks(1);
            if (Peak(game.RenderAudio(441), 0) > 0.01f)
                return tick;
        }
        return 0;
    };
    // The first line's whistle as its first letter arrives (at most a tick later out of the
    // mixer); without that line, the whoosh of the second line's outer letter 20 ticks after
    // that line starts.
    const int whistle = firstHeard(true, 40);
    EXPECT_TRUE(whistle == 10 || whistle == 11) << whistle;
    EXPECT_EQ(firstHeard(false, 60), whistle + 20);
}

} // namespace
} // namespace Veze::Test
