// End to end on the headless host over the generated bundle: the running game gets a board, a
// small level written with the board objects' own records is loaded, the first turn begins, a tap
// on the fire button shoots, and the pegs the ball hits light on the real physics and clear after
// the shot, as the frames read back show; a held right arrow turns the launcher; shots go on until
// the balls run out and the level ends with the player's statistics written; one seed with one
// script plays the same game twice; and a won level shows the finale's blast and the cleared
// ribbon, which a tap sends off, with the same effects for the same seed.
#include "tests/game/rules/BoardFixture.h"

#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Widget.h"
#include "game/app/LayoutConstants.h"
#include "game/app/ResourceBinding.h"
#include "game/app/ResourceIds.h"
#include "game/data/StatsMgr.h"
#include "game/effects/EffectMgr.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

#include <cmath>
#include <filesystem>
#include <fstream>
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
    void SetUp() override { ResetBoardStatics(); }
    void TearDown() override
    {
        CloseGame();
        ResetBoardStatics();
    }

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

    // The landscape pixel of the centre of a board object.
    static uint32_t ObjectPixel(GameDriver& game, const Board& board, const PhysObj& obj)
    {
        const TRect<int> play = board.GetScreenPlayRect();
        const int x = board.mX + play.mX + static_cast<int>(BoardToScreen(obj.GetXPos()));
        const int y = board.mY + play.mY + 1 + static_cast<int>(BoardToScreen(obj.GetYPos()));
        return game.Pixel(Coords::Landscape, x, y);
    }

    // Starts the game on a fresh home, loads the game's pictures, puts a board on the screen
    // with the level loaded (its game mode and ball count as given) and begins the first turn.
    Board* OpenLevel(GameMode mode = GAMEMODE_NONE, int balls = 0)
    {
        CloseGame();
        mHome = std::make_unique<TempDir>("e2e-home");
        GameDriverOptions options;
        options.mBundleDir = DARADUVOV_BUNDLE_DIR;
        options.mHome = mHome->Path();
        options.mWallClock = 1700000000;
        mGame = std::make_unique<GameDriver>(options);
        GameDriver& game = *mGame;
        EXPECT_TRUE(game.Start()) << "no headless display";
        if (!game.IsRunning())
            return nullptr;
        game.WaitForLoadingThread();
        EXPECT_TRUE(game.RunUntil([&] { return game.App().GetLoadingThreadProgress() >= 1.0; }, 5));
        game.Ticks(1);
        EXPECT_FALSE(game.App().mLoadingFailed);

        RegisterPhysicsClasses();
        DaraduvovApp& app = game.App();
        // The game's and the interface's pictures load with the screen that starts a game.
        for (const char* group : {"Game", "IP", "Dialog"})
        {
            EXPECT_TRUE(app.mResourceManager->LoadResources(group)) << group;
            // The loading screen has unpacked the dialog pictures already: unpacking again would
            // make a second set.
            const bool unpacked = std::string(group) == "Dialog" && IMAGE_DLG_RIGHT_ARROW_BUTTON != nullptr;
            EXPECT_TRUE(ExtractResourcesByName(app.mResourceManager.get(), group, !unpacked)) << group;
        }
        EXPECT_NE(IMAGE_BALLPEG1, nullptr);
        EXPECT_NE(IMAGE_INT_FIRE, nullptr);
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

    struct BoardOnScreen
    {
        BoardOnScreen(WidgetManager& manager, DaraduvovApp& app) : mManager(manager), mBoard(new Board(&app))
        {
            mManager.AddWidget(mBoard.get());
        }
        ~BoardOnScreen() { mManager.RemoveWidget(mBoard.get()); }
        WidgetManager& mManager;
        std::unique_ptr<Board> mBoard;
    };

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
    const int gamesBefore = game.App().mStatsMgr->mNumGames;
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
    EXPECT_EQ(game.App().mStatsMgr->mNumGames, gamesBefore + 1);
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
        ResetBoardStatics();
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
        ResetBoardStatics();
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

    // The coin stopped on heads: its face, and the highlight's cel while it blinks.
    effects.Clear();
    const int sx = static_cast<int>(BoardToScreen(325));
    const int sy = static_cast<int>(BoardToScreen(280) + static_cast<float>(EFFECT_MGR_COIN_OFFSET_Y));
    const int coinX = board->mX + play.mX + sx;
    const int coinY = board->mY + play.mY + 1 + sy;
    const int hiX = board->mX + play.mX + sx - IMAGE_COINHEADS->GetWidth() / 2 + EFFECT_MGR_COIN_X +
                    IMAGE_COINHILIGHT->GetCelWidth() / 2;
    const int hiY = board->mY + play.mY + 1 + sy - IMAGE_COINHEADS->GetHeight() / 2 + EFFECT_MGR_COIN_Y +
                    IMAGE_COINHILIGHT->GetCelHeight() / 2;
    game.Frame();
    const uint32_t bareCoin = pixel(coinX, coinY);
    const uint32_t bareHighlight = pixel(hiX, hiY);
    Effect* coin = effects.AddCoinFlip(325, 280, true);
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
