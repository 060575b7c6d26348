// End to end on the headless host over the generated bundle (with a small level of our own added
// beside it) and a fresh player in a temporary home: an adventure opens its first level, whose
// pegs appear one by one in the frames; a tap closes the stage dialog; a tap on the board turns
// the launcher toward it and the fire button fires; typed words reach the board; the level is
// played out by script; and the results, the player's file, the statistics and the high-score
// table on disk hold the win while the adventure has moved on a level.
#include "tests/game/rules/BoardFixture.h"
#include "tests/game/rules/e2e/GameOnBoard.h"

#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ProfileMgr.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/dialogs/EndLevelDialog.h"
#include "game/dialogs/StageDialog.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/DialogIds.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/BoardDialogs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>
#include "tests/support/SourceRoot.h"

namespace Veze::Test
{
namespace
{

constexpr uint32_t kBlack = 0xFF000000;
constexpr float kPi = 3.1415927f;

class LevelAroundEndToEndTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        mScreen.reset();
        mGame.reset();
    }

    // The generated bundle with a levels folder of our own: every entry of the bundle is linked,
    // and "levels/first.dat" holds three goal pegs in a row below the launcher over a field of
    // blue pegs that a falling ball runs through.
    void MakeBundle()
    {
        namespace fs = std::filesystem;
        const fs::path source(Veze::Test::BundleDir());
        const fs::path target(mBundle.Path());
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "levels")
                fs::create_directory_symlink(entry.path(), target / entry.path().filename());
        fs::create_directories(target / "levels");
        if (fs::is_directory(source / "levels"))
            for (const fs::directory_entry& entry : fs::directory_iterator(source / "levels"))
                fs::create_symlink(entry.path(), target / "levels" / entry.path().filename());
        std::vector<PhysObj*> objects;
        for (const float x : {150.0f, 325.0f, 500.0f})
            objects.push_back(FixedPeg(x, 200, ZID_GOAL));
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 15; ++col)
                objects.push_back(FixedPeg(static_cast<float>(45 + col * 40 + (row % 2) * 20),
                                           static_cast<float>(300 + row * 45), ZID_NORMAL));
        objects.push_back(new Line(0, 0, 0, 560));
        objects.push_back(new Line(650, 560, 650, 0));
        const std::vector<uint8_t> bytes = LevelBytes(objects);
        std::ofstream((target / "levels" / "first.dat").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A peg whose type the level fixes.
    static PhysObj* FixedPeg(float x, float y, ZidType type)
    {
        PhysObj* peg = NewPeg(x, y);
        peg->mZidInfo->mVariable = false;
        peg->SetZidType(type);
        return peg;
    }

    // The first level of the adventure in the catalogue, with its stage dialog, in a stage of five.
    static void AddFirstLevel(DaraduvovApp& app)
    {
        SmartPtr<StageInfo> stage = new StageInfo();
        SmartPtr<LevelInfo> level = new LevelInfo();
        level->mLevelName = "first";
        level->mDialogHeader = L"The First Stage";
        level->mDialogText = L"Clear the orange pegs!";
        level->mAceScore = 100000;
        stage->mLevels.push_back(level);
        // The stage's other four levels: winning the first moves on within the stage.
        for (int i = 1; i < 5; ++i)
            stage->mLevels.push_back(SmartPtr<LevelInfo>(new LevelInfo()));
        app.Stages().mStages.assign(1, stage);
        app.Stages().mLevelMap["first"] = level;
    }

    void TapAt(const Board& board, const PhysObj& obj)
    {
        const TRect<int> play = board.GetScreenPlayRect();
        mGame->Tap(Coords::Landscape, board.mX + play.mX + static_cast<int>(BoardToScreen(obj.GetXPos())),
                   board.mY + play.mY + static_cast<int>(BoardToScreen(obj.GetYPos())));
    }

    void TapFire(const Board& board)
    {
        mGame->Tap(Coords::Landscape, board.mX + BOARD_FIRE_BUTTON_X + 20,
                   board.mY + BOARD_FIRE_BUTTON_Y + 20);
    }

    // The pegs that show in the last frame.
    // Notes the pegs drawn over by the interface before any peg shows; those are left out of
    // the counts below.
    void NoteCoveredPegs(const Board& board)
    {
        mCovered.clear();
        for (const SmartPtr<PhysObj>& peg : board.mLogicMgr->mPegs)
            mCovered.push_back(ObjectPixel(*mGame, board, *peg.get()) != kBlack);
    }

    // How many of the uncovered pegs the frame shows.
    int ShownCount(const Board& board)
    {
        int shown = 0;
        size_t i = 0;
        for (const SmartPtr<PhysObj>& peg : board.mLogicMgr->mPegs)
            shown += !mCovered[i++] && ObjectPixel(*mGame, board, *peg.get()) != kBlack ? 1 : 0;
        return shown;
    }

    // How many of the first n pegs in level order are uncovered.
    int Uncovered(size_t n) const
    {
        return static_cast<int>(std::count(mCovered.begin(), mCovered.begin() + static_cast<long>(n), false));
    }

    TempDir mBundle{"e2e-bundle"};
    TempDir mHome{"e2e-home"};
    std::unique_ptr<GameDriver> mGame;
    std::unique_ptr<BoardOnScreen> mScreen;
    std::vector<bool> mCovered;
};

TEST_F(LevelAroundEndToEndTest, AnAdventureLevelIsStartedPlayedAndRecorded)
{
    MakeBundle();
    GameDriverOptions options;
    options.mBundleDir = mBundle.Path();
    options.mHome = mHome.Path();
    options.mWallClock = 1700000000;
    mGame = std::make_unique<GameDriver>(options);
    GameDriver& game = *mGame;
    ASSERT_TRUE(game.Start()) << "no headless display";
    LoadGamePictures(game);
    DaraduvovApp& app = game.App();
    PlayerInfo* player = app.Profiles().AddProfile("Tess");
    ASSERT_NE(player, nullptr);
    app.mCurPlayer = player;
    AddFirstLevel(app);
    app.mCurStage = 0;
    app.mCurLevel = 0;
    app.mGameMode = GAMEMODE_ADVENTURE;
    gCommonMTRand.SRand(20261214);

    // The adventure opens its first level: the pegs appear one per tick.
    // The board takes the loading screen's place, as the screen flow does.
    app.CleanupScreen(app.mLoadingScreen);
    // The level picker fills a new level's table from its ace score before a board opens (the
    // interface would otherwise fill it with the defaults of a level without one).
    ASSERT_NE(app.HighScores().GetScores("first", false, 100000), nullptr);
    app.mLoadingScreen = nullptr;
    mScreen = std::make_unique<BoardOnScreen>(*app.mWidgetManager, app);
    Board& board = *mScreen->mBoard;
    board.Reset();
    LogicMgr& logic = *board.mLogicMgr;
    ASSERT_EQ(logic.mPegs.size(), 78u);
    ASSERT_EQ(logic.mGoalPegs.size(), 3u);
    ASSERT_EQ(logic.mState, LOGIC_INITLEVEL);
    game.Frame();
    for (const SmartPtr<PhysObj>& peg : logic.mPegs)
        ASSERT_FALSE(peg->mVisible);
    NoteCoveredPegs(board);
    ASSERT_GE(Uncovered(78), 50) << "most of the field is open";
    game.Ticks(1);
    EXPECT_EQ(ShownCount(board), Uncovered(1));
    EXPECT_TRUE(ObjectPixel(game, board, *logic.mPegs.front().get()) != kBlack)
        << "the first peg in level order";
    game.Ticks(9);
    EXPECT_EQ(ShownCount(board), Uncovered(10));
    game.Ticks(68);
    EXPECT_EQ(ShownCount(board), Uncovered(78));

    // The stage dialog opens over the board; the first stage's first level shows its help page
    // first: a tap on "Next" turns to the story page, a tap on "Ok" closes it and the turn begins.
    ASSERT_TRUE(game.RunUntil([&] { return app.GetDialog(DialogId::kStage) != nullptr; }, 10));
    auto* dialog = dynamic_cast<StageDialog*>(app.GetDialog(DialogId::kStage));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !dialog->IsScrolling(); }, 300));
    game.Ticks(100);
    EXPECT_EQ(logic.mState, LOGIC_CHARACTERDIALOG) << "the level waits for the dialog";
    EXPECT_EQ(dialog->mHelpPagesLeft, 1);
    const Widget& button = *dialog->mYesButton;
    game.Tap(Coords::Landscape, button.mX + button.mWidth / 2, button.mY + button.mHeight / 2);
    ASSERT_TRUE(game.RunUntil([&] { return button.mVisible; }, 100)) << "the story page slides in";
    EXPECT_EQ(dialog->mHelpPagesLeft, 0);
    game.Tap(Coords::Landscape, button.mX + button.mWidth / 2, button.mY + button.mHeight / 2);
    EXPECT_EQ(app.GetDialog(DialogId::kStage), nullptr) << "the tap closes the stage dialog";
    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0; }, 300));

    // Typed words reach the board through the host's text input.
    const bool zoom = board.mZoomEnabled;
    game.Type("PyXe");
    EXPECT_NE(board.mZoomEnabled, zoom);
    bool message = false;
    for (const FloatingText& text : board.mFloatingTextMgr->mTexts)
        message = message || (!text.mSourceLines.empty() && text.mSourceLines[0].find("Zoom") == 0);
    EXPECT_TRUE(message) << "the word's message floats over the launcher";

    // A tap on the left peg turns the launcher down and to the left.
    TapAt(board, *logic.mPegs.front().get());
    game.Ticks(30);
    EXPECT_GT(board.mGun->mAngle, kPi);
    EXPECT_LT(board.mGun->mAngle, 1.5f * kPi);

    // The level is played out: each shot aims at a goal peg left and the fire button fires.
    for (int shot = 0; shot < 10 && logic.mState != LOGIC_LEVELDONE; ++shot)
    {
        ASSERT_TRUE(game.RunUntil(
            [&] {
                return logic.mState == LOGIC_LEVELDONE ||
                       (logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0);
            },
            3000));
        if (logic.mState == LOGIC_LEVELDONE)
            break;
        ASSERT_FALSE(logic.mGoalPegs.empty());
        TapAt(board, *logic.mGoalPegs.begin()->get());
        game.Ticks(30);
        TapFire(board);
        ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_SHOT; }, 20)) << "the fire button fires";
        ASSERT_TRUE(game.RunUntil([&] { return logic.mState != LOGIC_SHOT; }, 20000));
    }
    ASSERT_TRUE(game.RunUntil([&] { return logic.mState == LOGIC_LEVELDONE; }, 3000));
    EXPECT_TRUE(logic.BeatLevel());
    // The results follow the end reward, which a tap cuts short.
    game.Ticks(20);
    if (logic.mEndRewardShowing)
        TapAt(board, *logic.mPegs.back().get());
    ASSERT_TRUE(game.RunUntil([&] { return board.mEndLevelDialogShown; }, 1000));
    EXPECT_EQ(board.mEndLevelMode, 0) << "the results show an adventure level won";
    EXPECT_EQ(static_cast<EndLevelDialog&>(*board.mEndLevelDialog).mMode, END_MODE_ADVENTURE_WON);
    EXPECT_EQ(board.mEndLevelDialog->mWidgetManager, app.mWidgetManager.get()) << "over the board";
    EXPECT_TRUE(board.mAdventureAdvanced);
    EXPECT_EQ(app.mCurLevel, 1) << "the adventure has moved on a level";
    const int score = logic.mScore[0];
    ASSERT_GT(score, 100000) << "the shots through the blue field pass the ace score";

    // On disk: the player's file, the statistics and the level's high scores.
    PlayerInfo stored;
    stored.mId = player->mId;
    stored.LoadDetails();
    EXPECT_EQ(stored.GetmMaxLevel(), 1);
    EXPECT_GE(stored.GetmAdventureScore(), score);
    EXPECT_GT(stored.mTotalStats.mNumShots, 0);
    EXPECT_EQ(stored.GetmAcedLevelSet().count("first"), 1u) << "the score reached the ace score";
    WaitForPlayerFiles();
    EXPECT_TRUE(std::filesystem::exists(app.Stats().GetDefaultPath()));
    HighScoreMgr scores;
    ASSERT_TRUE(scores.Load());
    bool entered = false;
    for (const HighScoreEntry& entry : *scores.GetScores("first", false, -1))
        entered = entered || (entry.mName == "Tess" && entry.mScore == score);
    EXPECT_TRUE(entered) << "the level's high-score table holds the player's score";
}

} // namespace
} // namespace Veze::Test
