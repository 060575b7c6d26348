// Saved games: the board record read into a fresh board and written again, a restored game that
// plays on like the one that was saved, the gates of older records, the saved-game file, whether
// a game is worth saving, the game id, and records that must not be read.
#include "tests/game/rules/SaveFixture.h"

#include "framework/app/VezeAppBase.h"
#include "framework/data/Buffer.h"
#include "framework/data/DataReaderException.h"
#include "framework/util/MTRand.h"
#include "framework/util/Touch.h"
#include "game/board/Gun.h"
#include "game/board/Mover.h"
#include "game/board/Poly.h"
#include "game/data/PlayerFiles.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/SlotMachineDialog.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/SavedGameHeader.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

namespace Veze::Test
{
namespace
{

class SaveGameTest : public SaveFixture
{
protected:
    void TearDown() override
    {
        // The board the application showed goes with its screens.
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
        SaveFixture::TearDown();
    }

    // The continue question answered "continue" for the saved game BYTES of MODE: the
    // application shows a board of its own and reads the game into it. That board, or null.
    Board* ContinueOnTheApplicationsBoard(GameMode mode, const std::vector<uint8_t>& bytes)
    {
        mApp.mGameMode = mode;
        mApp.mSavedGameData.SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
        mApp.FinishContinueDialog(true);
        return dynamic_cast<Board*>(mApp.mBoard);
    }

    // Puts the board into the named situation.
    void Reach(const std::string& situation)
    {
        if (situation == "duel")
        {
            mApp.mGameMode = GAMEMODE_DUEL;
            ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(6, 8)))));
            Logic().mDuel = true;
            Logic().mPlayerName[1] = "Other";
            Logic().BeginTurn(false);
            PlayScript({260});
            Logic().mScore[1] = 1234;
            return;
        }
        StartLevel();
        if (situation == "aiming")
        {
            WaitForLoadedLauncher();
            return;
        }
        FireAt(265);
        // Mid-shot: the ball is in the air; lit pegs: it has hit some.
        for (int i = 0; i < 400 && (situation == "lit pegs" ? Logic().mHitPegs.size() < 3 : i < 20); ++i)
            Tick();
        ASSERT_EQ(Logic().mState, LOGIC_SHOT);
        if (situation == "lit pegs")
        {
            ASSERT_GE(Logic().mHitPegs.size(), 3u);
        }
    }
};

TEST_F(SaveGameTest, RecordReadIntoAFreshBoardWritesTheSameBytes)
{
    for (const std::string situation : {"aiming", "mid-shot", "lit pegs", "duel"})
    {
        SCOPED_TRACE(situation);
        NewBoard();
        Reach(situation);
        const std::vector<uint8_t> first = Record(*mBoard);
        NewBoard();
        ASSERT_NO_THROW(Read(first));
        EXPECT_EQ(Record(*mBoard), first);
        EXPECT_FALSE(mBoard->mObjects.empty());
    }
}

// The application reads a saved game's opening alone, through the layout the board writes.
TEST_F(SaveGameTest, TheHeaderReadAloneIsWhatTheBoardWrote)
{
    Reach("duel");
    const std::vector<uint8_t> record = Record(*mBoard);
    Buffer buffer;
    buffer.SetData(record.data(), static_cast<int32_t>(record.size()));
    SavedGameHeader header;
    ASSERT_EQ(ReadSavedGameHeader(buffer, header), "");
    EXPECT_EQ(header.mLevelName, mBoard->GetLevelName());
    EXPECT_EQ(header.mShots, Logic().mStats[0].mNumShots);
    EXPECT_EQ(header.mScore[0], Logic().mScore[0]);
    EXPECT_EQ(header.mBallsLeft, Logic().mBallsLeft[0]);
    EXPECT_TRUE(header.mTwoPlayers);
    EXPECT_EQ(header.mScore[1], 1234);
    EXPECT_EQ(header.mPlayerName[0], Logic().mPlayerName[0]);
    EXPECT_EQ(header.mPlayerName[1], "Other");
}

TEST_F(SaveGameTest, RestoredGamePlaysOnToTheSameScoreAndPegs)
{
    const std::vector<float> script = {250, 280, 300, 240, 270};
    StartLevel();
    FireAt(262);
    Tick(30);
    const std::vector<uint8_t> saved = Record(*mBoard);
    const MTRand generator = gCommonMTRand;
    PlayScript(script);
    const auto uninterrupted = Outcome();
    EXPECT_GT(uninterrupted.first, 0);

    NewBoard();
    ASSERT_TRUE(LoadGame(saved));
    gCommonMTRand = generator;
    PlayScript(script);
    EXPECT_EQ(Outcome(), uninterrupted);
}

// The continue question's answer, on the board the application shows. A quick play saved while
// aiming comes back with its ball loaded and the replay button offered: once the tube's doors
// have turned, they show the dial, and a drag on the dial turns the launcher. An adventure saved
// before its first shot starts afresh: neither the button nor the dial until its first ball is
// loaded.
TEST_F(SaveGameTest, AGameSavedWhileAimingResumesWithTheDial)
{
    {
        SCOPED_TRACE("an adventure saved before its first shot");
        mApp.mGameMode = GAMEMODE_ADVENTURE;
        StartLevel();
        mBoard->mGameMode = GAMEMODE_ADVENTURE;
        WaitForLoadedLauncher();
        Board* board = ContinueOnTheApplicationsBoard(GAMEMODE_ADVENTURE, Record(*mBoard));
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->GetLevelName(), mBoard->GetLevelName()) << "the saved game was read";
        EXPECT_EQ(board->mReplayButtonState, 0);
        const LogicMgr& logic = *board->mLogicMgr;
        for (int i = 0; i < 2000 && !(logic.mState == LOGIC_AIMING && logic.mGunLoadState == 0); ++i)
        {
            board->Update();
            if (board->mReplayButtonState == 0)
                EXPECT_NE(board->mInterfaceMgr->mShownCtrlMode, 1) << i;
        }
        EXPECT_EQ(logic.mState, LOGIC_AIMING) << "the level starts afresh";
    }

    NewBoard();
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    Reach("aiming");
    const std::vector<uint8_t> saved = Record(*mBoard);
    Board* board = ContinueOnTheApplicationsBoard(GAMEMODE_QUICKPLAY, saved);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->mReplayButtonState, 1) << "offered before the first tick";
    const InterfaceMgr& tube = *board->mInterfaceMgr;
    int ticks = 0;
    do
    {
        board->Update();
    } while (++ticks < 200 && (tube.mCoverCounter >= 0 || tube.mShownCtrlMode != board->mReplayButtonState));
    ASSERT_LT(ticks, 200) << "the doors come to rest";
    EXPECT_EQ(tube.mShownCtrlMode, 1) << "the dial, not the balls";

    const TRect<int>& dial = board->mDialObj->mRect;
    auto touch = [&](int y)
    {
        _Touch at;
        at.mLocation.x = at.mPreviousLocation.x = static_cast<float>(dial.mX + dial.mWidth / 2);
        at.mLocation.y = at.mPreviousLocation.y = static_cast<float>(y);
        at.mTapCount = 1;
        return at;
    };
    const float before = board->mLogicMgr->mAimAngle;
    _Touch begin = touch(dial.mY + dial.mHeight / 2);
    _Touch moved = touch(dial.mY + dial.mHeight / 2 - 20);
    board->TouchBegan(&begin);
    board->TouchMoved(&moved);
    board->TouchEnded(&moved);
    EXPECT_NEAR(board->mLogicMgr->mAimAngle - before, 20 * 0.1f * kSaveDeg, 1e-4f);
}

// The lucky-spin wheel is part of the record: a game saved mid-spin opens the wheel again over a
// board that stands still, and the wheel stops where the first one would have and pays out.
TEST_F(SaveGameTest, AGameSavedMidSpinResumesTheSpin)
{
    StartLevel();
    FireAt(262);
    Tick(5);
    ASSERT_FALSE(mBoard->mBalls.empty());
    mBoard->DoSlotMachineDialog(mBoard->mBalls.front().get(), Logic().mPegs.begin()->get());
    ASSERT_TRUE(mBoard->IsSlotMachineDialogShown());
    for (int i = 0; i < SlotMachineDialog::kStartDelay + 20; ++i)
        mBoard->mSlotMachineDialog->Update();
    ASSERT_GT(static_cast<SlotMachineDialog&>(*mBoard->mSlotMachineDialog).mSpeed, 0.0f);
    const std::vector<uint8_t> saved = Record(*mBoard);
    mBoard->mSlotMachineDialog->MouseDown(0, 0, 1);
    const int result = Logic().GetSlotMachineResult();
    ASSERT_NE(result, -1);

    NewBoard();
    ASSERT_NO_THROW(Read(saved));
    auto& wheel = static_cast<SlotMachineDialog&>(*mBoard->mSlotMachineDialog);
    EXPECT_EQ(wheel.mWidgetManager, mManager.get());
    EXPECT_EQ(Record(*mBoard), saved);
    const float ballX = mBoard->mBalls.front()->mX;
    Tick(3);
    EXPECT_EQ(mBoard->mBalls.front()->mX, ballX) << "the board waits for the wheel";
    EXPECT_FALSE(mBoard->mFireEnabled);
    wheel.MouseDown(0, 0, 1);
    EXPECT_EQ(Logic().GetSlotMachineResult(), result);
    for (int i = 0; i <= SlotMachineDialog::kDoneAtCount && mBoard->IsSlotMachineDialogShown(); ++i)
        wheel.Update();
    EXPECT_FALSE(mBoard->IsSlotMachineDialogShown());
    if (result == 1)
    {
        EXPECT_GT(Logic().mHatCharges[0], 0);
    }
    else if (result == 2)
    {
        EXPECT_GT(Logic().mTriplerCharges[0], 0);
    }
    Tick(3);
    EXPECT_NE(mBoard->mBalls.front()->mX, ballX) << "the board plays on";
}

// A wheel that no spin could leave (a speed past the start speed would keep a tap's run to the
// stop going for ever) makes the saved game damaged, and the log says why, as for a record cut
// short; so does a float that is no number within the board's limit wherever the record holds
// it (an object's place or its path's centre, a point of a shape's outline, a ball's speed, the
// wheel's speed, the place of the wheel's peg, which only the wheel holds and which is read after
// the board's objects), and a count past what the game can hold (the spring under the ball
// stack, which the stack's place multiplies; the slow motion's speed, which each tick adds; the
// hit pegs' removal, which each tick counts down; the pegs a shot hit and the scores, which each
// hit multiplies and adds). None of the record's objects reaches the board
// (the game then tells the player the saved game is damaged).
TEST_F(SaveGameTest, ADamagedRecordIsNotReadAndTheLogSaysWhy)
{
    StartLevel();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto record = [this] { return Record(*mBoard); };
    const std::vector<uint8_t> pegAtNoPlace = WrittenWith(NewObjectAtNoPlace(false), record);
    const std::vector<uint8_t> exitAtNoPlace = WrittenWith(NewObjectAtNoPlace(true), record);
    const std::vector<uint8_t> pathAtNoPlace = WrittenWith(NewPegOnAPathAround(200, 100, nan), record);
    const std::vector<uint8_t> pointAtNoPlace = WrittenWith(NewBlockWithAPointAt(200, 300, nan), record);
    // Each number finite, their sum not.
    const std::vector<uint8_t> pointPastTheLimit = WrittenWith(NewBlockWithAPointAt(3e38f, 300, 3e38f), record);
    InterfaceMgr& stack = *mBoard->mInterfaceMgr;
    const int springLevel = stack.mSpringLevel;
    stack.mSpringLevel = 1584163937;
    const std::vector<uint8_t> springPastItsMost = record();
    stack.mSpringLevel = InterfaceMgr::kMaxSpringBalls;
    const std::vector<uint8_t> springAtItsMost = record();
    stack.mSpringLevel = springLevel;
    // Each tick adds the slow motion's speed to its sum.
    const int slowMoSpeed = mBoard->mSlowMoSpeed;
    mBoard->mSlowMoSpeed = 1380343628;
    const std::vector<uint8_t> slowMotionPastItsMost = record();
    mBoard->mSlowMoSpeed = slowMoSpeed;
    // Counted down a tick at a time.
    ASSERT_EQ(Logic().mRemovePegsTimer, 0);
    Logic().mRemovePegsTimer = INT_MIN;
    const std::vector<uint8_t> removalPastItsMost = record();
    Logic().mRemovePegsTimer = 0;
    // Each hit of a shot adds its points times the pegs the shot hit before it.
    ASSERT_EQ(Logic().mShotPegsHit, 0);
    Logic().mShotPegsHit = 33554432;
    const std::vector<uint8_t> shotPegsPastItsMost = record();
    Logic().mShotPegsHit = 0;
    ASSERT_EQ(Logic().mScore[0], 0);
    Logic().mScore[0] = INT_MAX;
    const std::vector<uint8_t> scorePastItsMost = record();
    Logic().mScore[0] = 0;
    FireAt(262);
    Tick(5);
    ASSERT_FALSE(mBoard->mBalls.empty());
    Ball& ball = *mBoard->mBalls.front().get();
    const float velX = ball.mVelX;
    ball.mVelX = nan;
    const std::vector<uint8_t> ballSpeedNoNumber = record();
    // Finite, but a few ticks' steps from infinity.
    ball.mVelX = 2 * Board::kMaxRecordFloat;
    const std::vector<uint8_t> ballSpeedPastTheLimit = record();
    ball.mVelX = velX;
    auto& wheel = [this]() -> SlotMachineDialog&
    {
        mBoard->DoSlotMachineDialog(mBoard->mBalls.front().get(), Logic().mPegs.begin()->get());
        return static_cast<SlotMachineDialog&>(*mBoard->mSlotMachineDialog);
    }();
    wheel.mSpeed = 2 * SlotMachineDialog::kStartSpeed;
    const std::vector<uint8_t> spoiled = record();
    wheel.mSpeed = std::numeric_limits<float>::infinity();
    const std::vector<uint8_t> wheelNoNumber = record();
    // The wheel's peg stands on no list: the wheel's record holds the peg's own.
    wheel.Init(mBoard->mBalls.front().get(), NewPeg(nan, 100));
    const std::vector<uint8_t> wheelPegAtNoPlace = record();
    wheel.Init(mBoard->mBalls.front().get(), Logic().mPegs.begin()->get());
    const std::vector<uint8_t> whole = record();
    const std::string noNumber = "Saved game not read: a float of the record is no number within its limit\n";
    const std::string pastItsRange = "Saved game not read: a count of the record out of its range\n";
    const struct
    {
        const char* mWhat;
        std::vector<uint8_t> mBytes;
        std::string mLine;
        bool mPlacesNothing;
    } cases[] = {
        {"wheel", spoiled, "Saved game not read: Lucky Spin: speed out of range\n", false},
        {"wheel's speed", wheelNoNumber, noNumber, false},
        {"cut", std::vector<uint8_t>(whole.begin(), whole.end() - 3),
         "Saved game not read: the record ends before its fields do\n", false},
        {"peg", pegAtNoPlace, noNumber, true},
        {"exit", exitAtNoPlace, noNumber, true},
        {"path's centre", pathAtNoPlace, noNumber, true},
        {"shape's point", pointAtNoPlace, noNumber, true},
        {"shape's point past the limit", pointPastTheLimit, noNumber, true},
        {"ball's speed", ballSpeedNoNumber, noNumber, true},
        {"ball's speed past the limit", ballSpeedPastTheLimit, noNumber, true},
        {"wheel's peg", wheelPegAtNoPlace, noNumber, false},
        {"spring", springPastItsMost, pastItsRange, true},
        {"slow motion", slowMotionPastItsMost, pastItsRange, true},
        {"pegs' removal", removalPastItsMost, pastItsRange, true},
        {"shot's pegs", shotPegsPastItsMost, pastItsRange, true},
        {"score", scorePastItsMost, pastItsRange, true},
    };
    for (const auto& c : cases)
    {
        NewBoard();
        ASSERT_TRUE(mBoard->mObjects.empty()) << c.mWhat;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(LoadGame(c.mBytes)) << c.mWhat;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.mLine) << c.mWhat;
        if (c.mPlacesNothing)
        {
            EXPECT_TRUE(mBoard->mObjects.empty()) << c.mWhat;
        }
    }
    // The spring at its most, and the record whole, still load.
    for (const std::vector<uint8_t>* bytes : {&springAtItsMost, &whole})
    {
        NewBoard();
        ASSERT_TRUE(mBoard->mObjects.empty());
        EXPECT_TRUE(LoadGame(*bytes));
        EXPECT_FALSE(mBoard->mObjects.empty());
    }
}

TEST_F(SaveGameTest, OlderRecordsTakeTheirDefaults)
{
    StartLevel();
    mApp.mGameMode = GAMEMODE_DUEL;
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    mBoard->mSlowMoSpeed = 700;
    mBoard->mSlowMoAccum = 300;

    Read(Record(*mBoard, 13));
    EXPECT_EQ(mBoard->mSlowMoSpeed, 250);
    EXPECT_EQ(mBoard->mSlowMoAccum, 0);

    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    Read(Record(*mBoard, 18));
    EXPECT_EQ(mBoard->mGameMode, GAMEMODE_DUEL);
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    Read(Record(*mBoard, 19));
    EXPECT_EQ(mBoard->mGameMode, GAMEMODE_QUICKPLAY);

    // From 85 the three zoom and ace bits share one byte, the last before the two longs of 87.
    mBoard->mZoomSlow = true;
    mBoard->mZoomedIn = false;
    mBoard->mLevelWasAced = true;
    const std::vector<uint8_t> current = Record(*mBoard);
    EXPECT_EQ(current[current.size() - 9], 0x05);
    const std::vector<uint8_t> v85 = Record(*mBoard, 85);
    EXPECT_EQ(v85.back(), 0x05);
    const std::vector<uint8_t> v84 = Record(*mBoard, 84);
    EXPECT_EQ(v84.back(), 0x01);
}

TEST_F(SaveGameTest, OlderRulesRecordsTakeTheirDefaults)
{
    StartLevel();
    LogicMgr& logic = Logic();
    auto readBack = [&](int version, const std::function<void()>& beforeRead)
    {
        const std::vector<uint8_t> bytes = Record(*mBoard, version);
        beforeRead();
        Read(bytes);
    };

    // 37: no bonus group: its values become 0, its flags keep theirs.
    logic.mBonusDisplayed = 5;
    logic.mFeverStartTick = 7;
    logic.mLevelCleared = false;
    readBack(37, [&] { logic.mLevelCleared = true; });
    EXPECT_EQ(logic.mBonusDisplayed, 0);
    EXPECT_EQ(logic.mFeverStartTick, 0);
    EXPECT_TRUE(logic.mLevelCleared);

    // 45: no second lucky-spin slot; the power hits follow the power-hit flag.
    logic.mSlotResult2 = 4;
    logic.mPowerZidHit = true;
    logic.mShotPowerHits = 3;
    readBack(45, [] {});
    EXPECT_EQ(logic.mSlotResult2, -1);
    EXPECT_EQ(logic.mShotPowerHits, 1);

    // 84: 14 power counts; the rod stays reset; the style counts keep their values.
    logic.mPowerCount[13][0] = 6;
    logic.mPowerCount[14][0] = 9;
    logic.mLightningOrb->mState = LightningOrb::STATE_UP;
    readBack(84,
             [&]
             {
                 logic.mPowerCount[13][0] = 0;
                 logic.mPowerCount[14][0] = 3;
                 logic.mStyleShotCounts[2] = 11;
             });
    EXPECT_EQ(logic.mPowerCount[13][0], 6);
    EXPECT_EQ(logic.mPowerCount[14][0], 3);
    EXPECT_EQ(logic.mLightningOrb->mState, LightningOrb::STATE_REST);
    EXPECT_EQ(logic.mStyleShotCounts[2], 11);

    // The narrow fields keep their low bits only.
    logic.mPegsGone = 70000;
    logic.mTriplerCharges[0] = 300;
    logic.mHatCharges[1] = 257;
    readBack(0, [] {});
    EXPECT_EQ(logic.mPegsGone, 70000 & 0xFFFF);
    EXPECT_EQ(logic.mTriplerCharges[0], 300 & 0xFF);
    EXPECT_EQ(logic.mHatCharges[1], 1);
}

// A clear presence bit reads as 0: a replay put into a live game keeps no stale finale or Zen
// values. The fields the record does not carry keep theirs.
TEST_F(SaveGameTest, AbsentValuesReadAsZeroAndUncarriedFieldsKeepTheirs)
{
    StartLevel();
    LogicMgr& logic = Logic();
    const std::vector<uint8_t> bytes = Record(*mBoard);
    logic.mBonusDisplayed = 9;
    logic.mBonusTextTicks = 9;
    logic.mFeverStartTick = 9;
    logic.mZenAngle = 1.5f;
    logic.mAimX = 123;
    logic.mOtherPlayerAngle = 2.5f;
    logic.mWearHat = true;
    // A record taken while aiming holds no last shot: the launcher keeps its own.
    ASSERT_EQ(mBoard->mGun->mShotSpeed, 0);
    mBoard->mGun->mShotX = 77;
    mBoard->mGun->mShotSpeed = 3;
    Read(bytes);
    EXPECT_EQ(mBoard->mGun->mShotX, 77);
    EXPECT_EQ(mBoard->mGun->mShotSpeed, 3);
    EXPECT_EQ(logic.mBonusDisplayed, 0);
    EXPECT_EQ(logic.mBonusTextTicks, 0);
    EXPECT_EQ(logic.mFeverStartTick, 0);
    EXPECT_EQ(logic.mZenAngle, 0.0f);
    EXPECT_EQ(logic.mAimX, 123);
    EXPECT_EQ(logic.mOtherPlayerAngle, 2.5f);
    EXPECT_TRUE(logic.mWearHat);
}

TEST_F(SaveGameTest, UnknownChallengeFailsTheLoad)
{
    StartLevel();
    // The application's challenge catalogue holds one challenge for this test.
    TrophyMgr& trophies = mApp.Trophies();
    const auto catalogue = trophies.mTrophyMap;
    SmartPtr<TrophyInfo> known = new TrophyInfo();
    known->mId = 12;
    trophies.mTrophyMap.clear();
    trophies.mTrophyMap[12] = known;
    SmartPtr<TrophyInfo> unknown = new TrophyInfo();
    unknown->mId = 77;
    mBoard->mTrophy = unknown.get();
    const std::vector<uint8_t> bytes = Record(*mBoard);
    mBoard->mTrophy = known.get();
    const std::vector<uint8_t> good = Record(*mBoard);

    NewBoard();
    try
    {
        Read(bytes);
        ADD_FAILURE() << "read";
    }
    catch (const DataReaderException& e)
    {
        EXPECT_EQ(e.GetMessage(), L"Trophy not found: 77");
    }
    NewBoard();
    EXPECT_FALSE(LoadGame(bytes));
    NewBoard();
    EXPECT_TRUE(LoadGame(good));
    EXPECT_EQ(mBoard->mTrophy, known.get());
    mBoard->mTrophy = nullptr;
    trophies.mTrophyMap = catalogue;
}

TEST_F(SaveGameTest, AdventureSavedBeforeItsFirstShotRestartsAfterOneResumes)
{
    mApp.mGameMode = GAMEMODE_ADVENTURE;
    StartLevel();
    mBoard->mGameMode = GAMEMODE_ADVENTURE;
    WaitForLoadedLauncher();
    mBoard->mLevelPlays = 4;
    Logic().mScore[0] = 500;
    const std::vector<uint8_t> fresh = Record(*mBoard);
    NewBoard();
    ASSERT_TRUE(LoadGame(fresh));
    EXPECT_EQ(mBoard->mLevelPlays, 1);
    EXPECT_EQ(Logic().mScore[0], 0);
    EXPECT_EQ(mBoard->mGun->mBall, nullptr);
    EXPECT_EQ(mBoard->mReplayButtonState, 0) << "as on a new level, until its first ball is loaded";

    NewBoard();
    StartLevel();
    mBoard->mGameMode = GAMEMODE_ADVENTURE;
    PlayScript({265});
    WaitForLoadedLauncher();
    const int score = Logic().mScore[0];
    const std::vector<uint8_t> played = Record(*mBoard);
    NewBoard();
    ASSERT_TRUE(LoadGame(played));
    EXPECT_EQ(Logic().mScore[0], score);
    EXPECT_EQ(Logic().mState, LOGIC_AIMING);
    EXPECT_EQ(mBoard->mReplayButtonState, 1);
    EXPECT_EQ(Record(*mBoard), played);
}

TEST_F(SaveGameTest, SaveGoesToThePlayersFileForTheModeAndLoadsBack)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    StartLevel();
    PlayScript({265});
    WaitForLoadedLauncher();
    struct Case
    {
        GameMode mMode;
        int mPack;
        const char* mFile;
    };
    for (const Case& c :
         {Case{GAMEMODE_ADVENTURE, 0, "stage3.sav"}, Case{GAMEMODE_ADVENTURE_VOVOZE, 1, "stagevovoze3.sav"},
          Case{GAMEMODE_QUICKPLAY, 0, "arcade3.sav"}, Case{GAMEMODE_DUEL, 0, "duel3.sav"},
          Case{GAMEMODE_CHALLENGE, 0, "trophy3.sav"}, Case{GAMEMODE_CHALLENGE, 1, "trophyvovoze3.sav"}})
    {
        mBoard->mGameMode = c.mMode;
        DaraduvovApp::mGameLevelPack = c.mPack;
        mBoard->mTipPending = true;
        mBoard->SaveGame();
        EXPECT_FALSE(mBoard->mTipPending);
        std::ifstream file(mHome.File(std::string("documents/userdata/") + c.mFile), std::ios::binary);
        EXPECT_TRUE(file.good()) << c.mFile;
    }
    DaraduvovApp::mGameLevelPack = 0;
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    ASSERT_TRUE(mBoard->WriteSavedGame());
    const std::string path = mPlayer.GetSavedGameName(GAMEMODE_QUICKPLAY, 0);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadPlayerFile(path, bytes) == PlayerFileRead::Loaded);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), Record(*mBoard));

    // Other modes have no saved game; nothing is written without a player.
    mBoard->mGameMode = GAMEMODE_SCREENSAVER;
    EXPECT_FALSE(mBoard->WriteSavedGame());
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    mApp.mCurPlayer = nullptr;
    EXPECT_FALSE(mBoard->WriteSavedGame());
}

TEST_F(SaveGameTest, FailedSaveIsReportedAndKeepsTheOldFile)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    StartLevel();
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    ASSERT_TRUE(mBoard->WriteSavedGame());
    const std::string path = mPlayer.GetSavedGameName(GAMEMODE_QUICKPLAY, 0);
    std::vector<unsigned char> before;
    ASSERT_TRUE(ReadPlayerFile(path, before) == PlayerFileRead::Loaded);
    Logic().mScore[0] = 4242;
    if (::geteuid() != 0)
    {
        // The folder cannot take a new file.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::filesystem::permissions(folder,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const bool written = mBoard->WriteSavedGame();
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        EXPECT_FALSE(written);
        std::vector<unsigned char> after;
        ASSERT_TRUE(ReadPlayerFile(path, after) == PlayerFileRead::Loaded);
        EXPECT_EQ(after, before);
    }
    // A folder in the file's place cannot be replaced, not even by the super-user.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/inside");
    EXPECT_FALSE(mBoard->WriteSavedGame());
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
}

TEST_F(SaveGameTest, GameIsWorthSavingByModeAndScore)
{
    StartLevel();
    struct Case
    {
        GameMode mMode;
        int mScore0, mScore1, mChallengeLevel;
        LogicState mState;
        int mEndMode;
        bool mTrophy, mPlayer, mNeed;
    };
    const Case cases[] = {
        {GAMEMODE_QUICKPLAY, 0, 0, 0, LOGIC_AIMING, 1, false, true, false},
        {GAMEMODE_QUICKPLAY, 10, 0, 0, LOGIC_AIMING, 1, false, true, true},
        {GAMEMODE_DUEL, 0, 0, 0, LOGIC_AIMING, 1, false, true, false},
        {GAMEMODE_DUEL, 0, 5, 0, LOGIC_AIMING, 1, false, true, true},
        {GAMEMODE_ADVENTURE, 0, 0, 0, LOGIC_AIMING, 1, false, true, true},
        {GAMEMODE_ADVENTURE_VOVOZE, 0, 0, 0, LOGIC_AIMING, 1, false, false, false},
        {GAMEMODE_CHALLENGE, 0, 0, 0, LOGIC_AIMING, 1, false, true, false},
        {GAMEMODE_CHALLENGE, 0, 0, 1, LOGIC_AIMING, 1, false, true, true},
        {GAMEMODE_SCREENSAVER, 10, 0, 0, LOGIC_AIMING, 1, false, true, false},
        {GAMEMODE_ADVENTURE, 10, 0, 0, LOGIC_LEVELDONE, 0, false, true, false},
        {GAMEMODE_CHALLENGE, 10, 0, 0, LOGIC_LEVELDONE, 0, true, true, true},
        {GAMEMODE_CHALLENGE, 10, 0, 0, LOGIC_LEVELDONE, 3, true, false, true},
        {GAMEMODE_CHALLENGE, 10, 0, 0, LOGIC_LEVELDONE, 5, true, true, true},
        {GAMEMODE_CHALLENGE, 10, 0, 0, LOGIC_LEVELDONE, 2, true, true, false},
        {GAMEMODE_CHALLENGE, 10, 0, 0, LOGIC_LEVELDONE, 6, true, true, false},
        {GAMEMODE_CHALLENGE, 10, 0, 0, LOGIC_LEVELDONE, 0, false, true, false},
    };
    TrophyInfo trophy;
    for (const Case& c : cases)
    {
        mBoard->mGameMode = c.mMode;
        Logic().mScore[0] = c.mScore0;
        Logic().mScore[1] = c.mScore1;
        mBoard->mChallengeLevel = c.mChallengeLevel;
        Logic().mState = c.mState;
        mBoard->mEndLevelMode = c.mEndMode;
        mBoard->mTrophy = c.mTrophy ? &trophy : nullptr;
        mApp.mCurPlayer = c.mPlayer ? &mPlayer : nullptr;
        EXPECT_EQ(mBoard->NeedSaveGame(), c.mNeed) << c.mMode << " " << c.mState << " " << c.mEndMode;
    }
    mBoard->mTrophy = nullptr;
    mApp.mCurPlayer = &mPlayer;
    mBoard->mGameMode = GAMEMODE_ADVENTURE;
    Logic().mState = LOGIC_AIMING;
    mBoard->mSaveEnabled = false;
    EXPECT_FALSE(mBoard->NeedSaveGame());
}

// The saved game a board wrote follows its game: a new attempt writes the fresh game over the
// one that is over when there is a game to keep, and erases it when not; leaving with nothing
// to keep erases only the board's own saved game.
TEST_F(SaveGameTest, TheSavedGameFollowsTheBoardsAttempts)
{
    const auto shotsSaved = [&](GameMode mode) -> int
    {
        std::vector<unsigned char> bytes;
        if (ReadPlayerFile(mPlayer.GetSavedGameName(mode, 0), bytes) != PlayerFileRead::Loaded)
            return -1;
        Buffer buffer;
        buffer.SetData(bytes.data(), static_cast<int32_t>(bytes.size()));
        SavedGameHeader header;
        return ReadSavedGameHeader(buffer, header).empty() ? header.mShots : -1;
    };
    struct Case
    {
        GameMode mMode;
        int mAfterReset; // shots in the saved game after the reset; -1: none
    };
    for (const Case c : {Case{GAMEMODE_ADVENTURE, 0}, Case{GAMEMODE_QUICKPLAY, -1}})
    {
        SCOPED_TRACE(c.mMode);
        NewBoard();
        mApp.mGameMode = c.mMode;
        StartLevel();
        mBoard->mGameMode = c.mMode;
        PlayScript({265});
        ASSERT_GT(Logic().mScore[0], 0);
        mBoard->SaveGame();
        ASSERT_EQ(shotsSaved(c.mMode), 1);
        mBoard->Reset();
        EXPECT_EQ(shotsSaved(c.mMode), c.mAfterReset) << "the attempt that is over is gone";
    }

    // Leaving: a board that wrote nothing leaves another game of its mode alone.
    NewBoard();
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    StartLevel();
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    PlayScript({265});
    mBoard->SaveGame();
    NewBoard();
    StartLevel();
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    mBoard->LeaveSavedGame();
    EXPECT_EQ(shotsSaved(GAMEMODE_QUICKPLAY), 1);
    mBoard->TakeSavedGame(mPlayer.GetSavedGameName(GAMEMODE_QUICKPLAY, 0));
    mBoard->LeaveSavedGame();
    EXPECT_EQ(shotsSaved(GAMEMODE_QUICKPLAY), -1) << "the game it came from, with nothing to keep";
}

// A board read at its results has put the level's statistics into the totals already: playing
// the level again does not add them a second time.
TEST_F(SaveGameTest, ABoardReadAtItsResultsHasCountedItsStatistics)
{
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    StartLevel();
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    PlayScript({265, 270, 275});
    const int shots = Logic().mStats[0].mNumShots;
    ASSERT_GT(shots, 0);
    for (const LogicState state : {LOGIC_AIMING, LOGIC_LEVELDONE})
    {
        SCOPED_TRACE(state);
        Logic().mState = state;
        const std::vector<uint8_t> saved = Record(*mBoard);
        NewBoard();
        ASSERT_TRUE(LoadGame(saved));
        const int before = mPlayer.mTotalStats.mNumShots;
        mBoard->Reset();
        EXPECT_EQ(mPlayer.mTotalStats.mNumShots, before + (state == LOGIC_LEVELDONE ? 0 : shots));
        NewBoard();
        StartLevel();
        mBoard->mGameMode = GAMEMODE_QUICKPLAY;
        PlayScript({265, 270, 275});
        ASSERT_EQ(Logic().mStats[0].mNumShots, shots);
    }
}

TEST_F(SaveGameTest, GameIdJoinsPlayerModeAndAttempt)
{
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    mBoard->mLevelAttempts = 1;
    EXPECT_EQ(mBoard->GameID(), 12885032961);
    mApp.mCurPlayer = nullptr;
    EXPECT_EQ(mBoard->GameID(), (int64_t{2} << 16) + 1);
    EXPECT_FALSE(mBoard->HasShot());
    Logic().mStats[0].mNumShots = 1;
    EXPECT_TRUE(mBoard->HasShot());
    EXPECT_FALSE(mBoard->Cheated());
}

// Records that would reach outside the level folder or index past a table fail to read.
TEST_F(SaveGameTest, RecordsOutsideTheirRangesFailCleanly)
{
    StartLevel();
    const std::vector<uint8_t> good = Record(*mBoard);
    // The level name sits after the version, the flag and five longs.
    const size_t nameAt = 4 + 1 + 5 * 4;
    ASSERT_EQ(std::string(good.begin() + nameAt + 2, good.begin() + nameAt + 8), "_field");
    auto withName = [&](const std::string& name)
    {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + nameAt);
        bytes.push_back(static_cast<uint8_t>(name.size()));
        bytes.push_back(0);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.insert(bytes.end(), good.begin() + nameAt + 8, good.end());
        return bytes;
    };
    for (const std::string name : {"../x", "a/b", "..", "a\\b"})
    {
        NewBoard();
        EXPECT_FALSE(LoadGame(withName(name))) << name;
    }
    NewBoard();
    EXPECT_TRUE(LoadGame(withName("other")));
    EXPECT_EQ(mBoard->GetLevelName(), "other");

    // A background picture stays under the levels folder; its path moves to this resolution.
    struct Picture
    {
        std::string mPath;
        bool mRead;
        std::string mMovedTo;
    };
    const std::string savedPrefix = VezeAppBase::mResPathPrefix;
    VezeAppBase::mResPathPrefix = "1024x768/";
    for (const Picture& p : {Picture{"levels/480x320/back.png", true, "levels/1024x768/back.png"},
                             Picture{"levels/1024x768/back.png", true, "levels/1024x768/back.png"},
                             Picture{"../back.png", false, ""}, Picture{"/tmp/back.png", false, ""},
                             Picture{"levels/../../back.png", false, ""}})
    {
        NewBoard();
        StartLevel();
        SmartPtr<Poly> back = new Poly();
        back->mImageName = p.mPath;
        back->mBackground = true;
        back->InitFromRect(0, 0, 10, 10);
        mBoard->AddObj(back.get());
        const std::vector<uint8_t> bytes = Record(*mBoard);
        NewBoard();
        EXPECT_EQ(LoadGame(bytes), p.mRead) << p.mPath;
        if (p.mRead)
        {
            EXPECT_EQ(mBoard->mObjects.back()->mImageName, p.mMovedTo);
        }
    }
    VezeAppBase::mResPathPrefix = savedPrefix;

    // Versions above the current one, and cut records.
    std::vector<uint8_t> newer = good;
    newer[0] = 88;
    NewBoard();
    EXPECT_FALSE(LoadGame(newer));
    for (size_t cut : {size_t{3}, good.size() / 2, good.size() - 1})
    {
        NewBoard();
        EXPECT_FALSE(LoadGame(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut))));
    }
}

TEST_F(SaveGameTest, RulesValuesOutsideTheirRangesAreRefused)
{
    StartLevel();
    struct Case
    {
        const char* mWhat;
        std::function<void(Board&)> mSpoil;
    };
    const Case cases[] = {
        {"state", [](Board& b) { b.mLogicMgr->mState = static_cast<LogicState>(11); }},
        {"player", [](Board& b) { b.mLogicMgr->mCurPlayer = 2; }},
        {"power type", [](Board& b) { b.mLogicMgr->mPowerType[1] = static_cast<PowerupType>(NUM_POWERUPS); }},
        {"rod state", [](Board& b) { b.mLogicMgr->mLightningOrb->mState = 10; }},
        {"game mode", [](Board& b) { b.mGameMode = static_cast<GameMode>(7); }},
        {"end-level mode",
         [](Board& b)
         {
             b.mLogicMgr->mState = LOGIC_LEVELDONE;
             b.mEndLevelMode = 7;
         }},
        {"zoom ticks",
         [](Board& b)
         {
             b.mZoom = 0.5f;
             b.mZoomUiTicks = 21;
         }},
    };
    for (const Case& c : cases)
    {
        NewBoard();
        StartLevel();
        c.mSpoil(*mBoard);
        const std::vector<uint8_t> bytes = Record(*mBoard);
        Logic().mState = LOGIC_AIMING;
        Logic().mCurPlayer = 0;
        NewBoard();
        EXPECT_FALSE(LoadGame(bytes)) << c.mWhat;
    }

    // The style requirements hold 24 counts; a record that gives another count is refused.
    NewBoard();
    StartLevel();
    for (int i = 0; i < NUM_STYLESHOTS; ++i)
        Logic().mStyleShotsRequired[i] = 1000 + i;
    std::vector<uint8_t> bytes = Record(*mBoard);
    const uint8_t marker[] = {24, 0, 0, 0, 0xE8, 0x03, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(marker), std::end(marker));
    ASSERT_NE(at, bytes.end());
    NewBoard();
    EXPECT_TRUE(LoadGame(bytes));
    *at = 25;
    NewBoard();
    EXPECT_FALSE(LoadGame(bytes));
}

// A peg on a path that rides on itself writes a record that no reader takes back: the saved game
// and a replay's sync point alike are damaged, and nothing read from them is left behind (the
// leak checker tells).
TEST_F(SaveGameTest, APathRidingOnItselfIsADamagedRecord)
{
    StartLevel();
    SmartPtr<Mover> path(new Mover());
    path->mType = 2;
    path->mRadius = 10;
    path->mBaseMover = path;
    Logic().mPegs.front()->mMover = path;
    const std::vector<uint8_t> saved = Record(*mBoard);
    const std::unique_ptr<DataWriter> point(mBoard->GetSyncPoint());
    path->mBaseMover = nullptr;

    NewBoard();
    EXPECT_FALSE(LoadGame(saved));
    NewBoard();
    EXPECT_FALSE(mBoard->SetSyncPoint(point.get(), false));
}

// A board holding a hole that lets balls out by a new hole naming itself: its saved game and a
// replay's sync point read back, and refused past the objects (the rules' record damaged), and
// nothing read is left behind at the boards' end (the leak checker tells).
TEST_F(SaveGameTest, AHoleLeavingByAHoleNamingItselfGoesWithEveryRead)
{
    ASSERT_TRUE(mBoard->LoadLevel(
        WriteFile("_loop", LevelBytes({NewHoleLeavingByALoop(200, 300, 450, 300), NewPeg(300, 100)}))));
    Logic().BeginTurn(false);
    ASSERT_NE(FindHoleLeavingByALoop(mBoard->mObjects), nullptr);
    for (int i = 0; i < NUM_STYLESHOTS; ++i)
        Logic().mStyleShotsRequired[i] = 1000 + i;
    const std::vector<uint8_t> saved = Record(*mBoard);
    const std::unique_ptr<DataWriter> point(mBoard->GetSyncPoint());
    const std::vector<uint8_t> pointBytes(point->GetDataPtr(), point->GetDataPtr() + point->GetDataLen());
    // The count of the style requirements, which the rules' record holds after the objects.
    const auto refuse = [](std::vector<uint8_t> bytes)
    {
        const uint8_t marker[] = {24, 0, 0, 0, 0xE8, 0x03, 0, 0};
        const auto at = std::search(bytes.begin(), bytes.end(), std::begin(marker), std::end(marker));
        EXPECT_NE(at, bytes.end());
        if (at != bytes.end())
            *at = 25;
        return bytes;
    };
    const auto pointOf = [](const std::vector<uint8_t>& bytes)
    {
        auto writer = std::make_unique<DataWriter>();
        writer->OpenMemory(static_cast<uint32_t>(bytes.size()));
        writer->WriteBytes(bytes.data(), bytes.size());
        return writer;
    };

    NewBoard();
    ASSERT_TRUE(LoadGame(saved));
    EXPECT_NE(FindHoleLeavingByALoop(mBoard->mObjects), nullptr);
    NewBoard();
    EXPECT_FALSE(LoadGame(refuse(saved)));
    NewBoard();
    ASSERT_TRUE(mBoard->SetSyncPoint(pointOf(pointBytes).get(), false));
    EXPECT_NE(FindHoleLeavingByALoop(mBoard->mObjects), nullptr);
    NewBoard();
    EXPECT_FALSE(mBoard->SetSyncPoint(pointOf(refuse(pointBytes)).get(), false));
}

} // namespace
} // namespace Veze::Test
