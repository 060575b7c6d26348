// The interface around the board: counted scores and shot meter, the fever meter's chase and
// flares, the tube window's cover, the ball tube, the score-pod texts and the save record.
#include "tests/game/rules/BoardFixture.h"

#include "framework/data/DataSync.h"
#include "game/board/Gun.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/SoundMgr.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"

#include <climits>
#include <utility>

namespace Veze::Test
{
namespace
{

// Drives the board's InterfaceMgr directly: a test sets fields on the rules (Logic()), the board
// or the app, calls Update() a known number of times and reads the manager's fields back. Most
// expectations are exact tick counts, so changing a step size or a timer length in the manager
// moves them. State carries over inside a test, and later checks often start from the values that
// earlier ones left. Players and trophies are locals whose addresses the app or board holds, so
// those pointers go back to null before the test returns. The save tests pass the same manager
// through SyncState at chosen versions and compare what comes back.
class InterfaceMgrTest : public BoardFixture
{
protected:
    InterfaceMgr& Ui() { return *mBoard->mInterfaceMgr; }

    void UiTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            Ui().Update();
    }

    // Leaves COUNT goal pegs on the board (the fever meter lights the other 25 - COUNT).
    void SetGoalPegsLeft(int count)
    {
        // Clearing first makes a repeated call replace the goal pegs instead of adding to them. A
        // count of 20 leaves 25 - 20 = 5 lights lit.
        Logic().mGoalPegs.clear();
        for (int i = 0; i < count; ++i)
            Logic().mGoalPegs.insert(SmartPtr<PhysObj>(NewPeg(static_cast<float>(10 * i), 0)));
    }

    // The chase light as drawn: hidden while its timer pauses.
    int ShownChaseLight() { return Ui().mFeverChaseTimer < 0 ? -1 : Ui().mFeverChaseLight; }
};

// ---- the counted score

TEST_F(InterfaceMgrTest, AShownScoreCountsUpInStepsThatShrinkWithTheGap)
{
    // With no level name the pods are composed again every tick, so the flag stays up once set.
    mBoard->mGameMode = GAMEMODE_ADVENTURE;
    Logic().mScore[0] = 250000;
    // The step depends on the gap still to close: 5000 a tick while it is above 100000, then 1000,
    // 200 from a gap of 10000, 100 from 1000 and 10 from 100. So 30 ticks give 150000, and tick 31
    // adds just 1000 because the gap is then exactly 100000. The last 100 points take ten ticks,
    // from 174 to 184.
    const std::pair<int, int> checkpoints[] = {{30, 150000},  {31, 151000},  {120, 240000},
                                               {165, 249000}, {174, 249900}, {184, 250000}};
    int ticks = 0;
    for (const auto& [at, shown] : checkpoints)
    {
        // Lowering the flag before each stretch shows whether that stretch raised it. It has to
        // stay down through the partial counts and come up in the one that reaches 250000.
        Ui().mMarqueesDirty = false;
        UiTicks(at - ticks);
        ticks = at;
        EXPECT_EQ(Ui().mShownScore[0], shown) << "after tick " << at;
        EXPECT_EQ(Ui().mMarqueesDirty, shown == 250000) << "after tick " << at;
    }
    EXPECT_TRUE(Ui().IsScoreAccurate());
}

TEST_F(InterfaceMgrTest, ScoreStepsAtLevelEndAndDownwards)
{
    // Once the level is done the count takes 5000 a tick whatever the gap: 5000, 10000, then
    // 12345, where a full step would overshoot. In play a gap of 12345 would move by 1000.
    Logic().mState = LOGIC_LEVELDONE;
    Logic().mScore[0] = 12345;
    Ui().Update();
    EXPECT_EQ(Ui().mShownScore[0], 5000);
    UiTicks(2);
    EXPECT_EQ(Ui().mShownScore[0], 12345) << "clamped to the real score";

    Logic().mState = LOGIC_AIMING;
    Logic().mScore[1] = 0;
    // Player 1's shown score stands above the real one, so it counts down, by 6000 in the first
    // tick. Player 0 already shows its real score and does not disturb the check.
    Ui().mShownScore[1] = 200000;
    Ui().Update();
    EXPECT_EQ(Ui().mShownScore[1], 194000);
}

TEST_F(InterfaceMgrTest, AScoreDelayFreezesTheShownScoresForTheLongestDelayAsked)
{
    Logic().mScore[0] = 1000;
    Ui().AddScoreUpdateDelay(30);
    // The shorter request must neither replace the 30 nor add to it. Thirty ticks pass with
    // nothing shown, and the 31st takes the usual step of 100 for a gap of 1000.
    Ui().AddScoreUpdateDelay(10);
    UiTicks(30);
    EXPECT_EQ(Ui().mShownScore[0], 0);
    Ui().Update();
    EXPECT_EQ(Ui().mShownScore[0], 100);
}

TEST_F(InterfaceMgrTest, TheHighScoreFollowsTheShownScoreOnlyWhenThereIsOne)
{
    PlayerInfo player;
    player.mName = "Ana";
    mApp.mCurPlayer = &player;
    // A high score of 0 means that there is no table to beat, so a shown score of 500 leaves it at
    // 0. With 400 to beat, the same 500 takes over both the score and the player's name, except in
    // the screensaver mode.
    Ui().mShownScore[0] = 500;
    Ui().CheckHighScoreSync();
    EXPECT_EQ(Ui().mHighScore, 0);

    Ui().mHighScore = 400;
    Ui().mHighScoreName = "Bo";
    mBoard->mGameMode = GAMEMODE_SCREENSAVER;
    Ui().CheckHighScoreSync();
    EXPECT_EQ(Ui().mHighScore, 400);
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    Ui().CheckHighScoreSync();
    EXPECT_EQ(Ui().mHighScore, 500);
    EXPECT_EQ(Ui().mHighScoreName, "Ana");
    // The player is a local of this test, so the app must drop the pointer before it goes out of
    // scope.
    mApp.mCurPlayer = nullptr;
}

// ---- the shot meter

TEST_F(InterfaceMgrTest, AThresholdCrossedShowsAtOnceAndTheRestIsCounted)
{
    Logic().mState = LOGIC_SHOT;
    Ui().mShotMeterShown = Ui().mShotMeterTarget = 20000;
    // Going from 20000 to 80000 passes the 75000 threshold, so the first tick jumps straight there
    // and lights the free ball. The remaining 5000 is counted in steps of 200 down to a gap of
    // 1000, then 100, then 10. The peak takes the full 80000 at once, ahead of the shown value.
    Logic().mShotScore = 80000;
    Ui().Update();
    EXPECT_EQ(Ui().mShotMeterShown, 75000);
    EXPECT_TRUE(Ui().mFreeBallLit);
    EXPECT_EQ(Ui().mShotMeterPeak, 80000);
    UiTicks(20);
    EXPECT_EQ(Ui().mShotMeterShown, 79000);
    UiTicks(9);
    EXPECT_EQ(Ui().mShotMeterShown, 79900);
    UiTicks(9);
    EXPECT_EQ(Ui().mShotMeterShown, 79990);
    Ui().Update();
    EXPECT_EQ(Ui().mShotMeterShown, 80000);
}

TEST_F(InterfaceMgrTest, AfterTheShotTheMeterFallsToZeroAndClearsItsLights)
{
    Logic().mState = LOGIC_POSTSHOT;
    Ui().mShotMeterShown = Ui().mShotMeterTarget = 125000;
    Ui().mShotMeterPeak = 125000;
    Ui().mFreeBallLit = true;
    Ui().EndShot();
    // The fall has its own steps: 6000 a tick above 100000 (125000 to 95000 in five), 1000 down to
    // 25000, then 200. After 124 of those small steps 200 is left, and the lights stay on until
    // the tick that reaches 0.
    UiTicks(5);
    EXPECT_EQ(Ui().mShotMeterShown, 95000);
    UiTicks(70);
    EXPECT_EQ(Ui().mShotMeterShown, 25000);
    UiTicks(124);
    EXPECT_EQ(Ui().mShotMeterShown, 200);
    EXPECT_TRUE(Ui().mFreeBallLit);
    Ui().Update();
    EXPECT_EQ(Ui().mShotMeterShown, 0);
    EXPECT_FALSE(Ui().mFreeBallLit);
    EXPECT_EQ(Ui().mShotMeterPeak, 0);
}

TEST_F(InterfaceMgrTest, TheIndicatorKeepsThePeakUntilItEnds)
{
    Ui().mShotMeterShown = 200;
    Ui().mShotMeterPeak = 80000;
    // The blink timer starts at 1 and rises by one a tick, so 1 + 397 ticks bring it to 399 and
    // the next one ends it. The meter reaches 0 on the first of these ticks, but clearing the peak
    // has to wait for the timer, or the indicator would lose its colour.
    Ui().DoShotMeterBlink();
    Ui().Update();
    EXPECT_EQ(Ui().mShotMeterShown, 0);
    EXPECT_EQ(Ui().mShotMeterPeak, 80000) << "the indicator still shows its colour";
    UiTicks(397);
    EXPECT_EQ(Ui().mFreeBallTimer, 399);
    Ui().Update();
    EXPECT_EQ(Ui().mFreeBallTimer, 0);
    EXPECT_EQ(Ui().mShotMeterPeak, 0);
}

// ---- the fever meter

TEST_F(InterfaceMgrTest, TheChaseLightClimbsToTheLitLightsThenPauses)
{
    SetGoalPegsLeft(20);
    // Five lights are lit now and three were lit at the shot, so the chase has two lights to
    // climb, indices 3 and 4.
    Ui().mFeverLitAtShot = 3;
    std::vector<int> shown;
    for (int tick = 1; tick <= 109; ++tick)
    {
        Ui().Update();
        shown.push_back(ShownChaseLight());
    }
    // The expected light by tick: hidden for 1 to 9, light 3 for 10 to 19, light 4 for 20 to 29,
    // then hidden for a pause of 30 ticks. The cycle repeats every 50 ticks, which puts light 3
    // back at tick 60 and light 4 at tick 70.
    auto expected = [](int tick)
    {
        if (tick < 10 || (tick >= 30 && tick < 60) || tick >= 80)
            return -1;
        return (tick >= 20 && tick < 30) || (tick >= 70 && tick < 80) ? 4 : 3;
    };
    for (int tick = 1; tick <= 109; ++tick)
        ASSERT_EQ(shown[static_cast<size_t>(tick - 1)], expected(tick)) << "tick " << tick;

    // With as many lights lit at the shot as there are now, the chase has no range to climb and
    // its light stays at -1.
    Ui().mFeverLitAtShot = 5;
    Ui().mFeverChaseTimer = 0;
    UiTicks(20);
    EXPECT_EQ(Ui().mFeverChaseLight, -1);
}

TEST_F(InterfaceMgrTest, FeverFlaresEverySixthLightAndMovesUp)
{
    Ui().DoFever();
    // The timer reads 50 after 49 ticks, so DoFever starts it at 1. The flaring group moves up one
    // light in ten ticks: at 50 it is the lights with index 5 modulo 6, at 60 those with index 0
    // modulo 6, light 24 included.
    UiTicks(49);
    ASSERT_EQ(Ui().mFeverTimer, 50);
    for (int i : {5, 11, 17, 23})
        EXPECT_EQ(Ui().mFeverLightGlow[i], 20) << i;
    EXPECT_LT(Ui().mFeverLightGlow[4], 20);
    UiTicks(10);
    for (int i : {0, 6, 12, 18, 24})
        EXPECT_EQ(Ui().mFeverLightGlow[i], 20) << i;
    EXPECT_EQ(Ui().mFeverLightGlow[5], 19) << "fading since its last flare";
}

TEST_F(InterfaceMgrTest, TheAfterShotBlinkStartsOnlyInAShot)
{
    // Outside a shot the call leaves the timer at 0. BeginShot records the five lit lights, and
    // after it the same call starts the timer at 1, which runs to 179 and drops to 0 on the tick
    // after.
    Ui().DoFeverBlink();
    EXPECT_EQ(Ui().mFeverBlinkTimer, 0);
    SetGoalPegsLeft(20);
    Ui().BeginShot();
    EXPECT_EQ(Ui().mFeverLitAtShot, 5);
    Ui().DoFeverBlink();
    EXPECT_EQ(Ui().mFeverBlinkLevel, 5);
    UiTicks(178);
    EXPECT_EQ(Ui().mFeverBlinkTimer, 179);
    Ui().Update();
    EXPECT_EQ(Ui().mFeverBlinkTimer, 0);
}

// ---- the tube window

// The window shows what the board's control mode asks for: the dial once the ball is loaded, the
// balls when the player fires, the replay controls with the replay bar. Each change takes 16 steps
// of the doors, 5 ticks apart, the content changing while they are shut.
TEST_F(InterfaceMgrTest, TheWindowFollowsTheControlModeThroughTheDoors)
{
    ASSERT_EQ(Ui().mShownCtrlMode, 0);
    // Each mode differs from the one before it, starting from the 0 already shown, so each pass
    // makes the doors run a full cycle.
    for (const int mode : {1, 0, 2, 1})
    {
        SCOPED_TRACE(mode);
        mBoard->mReplayButtonState = mode;
        int swappedAt = 0;
        int openAt = 0;
        for (int tick = 1; tick <= 100 && openAt == 0; ++tick)
        {
            Ui().Update();
            if (swappedAt == 0 && Ui().mShownCtrlMode == mode)
                swappedAt = tick;
            // The counter is still -1 in the first ticks, before the doors start to move, so the
            // test for open doors has to skip them. Without that, openAt would be taken at tick 1.
            if (tick > 5 && Ui().mCoverCounter == -1)
                openAt = tick;
        }
        EXPECT_EQ(swappedAt, 40) << "1 to start, 6 closing, 1 to swap";
        EXPECT_EQ(openAt - swappedAt, 40);
        EXPECT_EQ(Ui().mCoverState, 0);
    }

    // A change while the doors open waits until they have opened.
    mBoard->mReplayButtonState = 0;
    // After 50 ticks the swap to mode 0, at tick 40, is past and the doors are opening again,
    // which is cover state 3. The new request for mode 2 then has to wait, and needs its own 40
    // ticks to the swap once the doors are open.
    UiTicks(50);
    ASSERT_EQ(Ui().mCoverState, 3);
    mBoard->mReplayButtonState = 2;
    while (Ui().mCoverState == 3)
        Ui().Update();
    EXPECT_EQ(Ui().mShownCtrlMode, 0);
    EXPECT_EQ(Ui().mCoverCounter, -1);
    UiTicks(40);
    EXPECT_EQ(Ui().mShownCtrlMode, 2);
}

// Both corners open while aiming and during fever; the replay corner also once the level is done,
// where the speed-up corner shuts; the replay controls hold the replay corner where it is.
TEST_F(InterfaceMgrTest, TheButtonCoversFollowTheRulesState)
{
    Logic().mState = LOGIC_AIMING;
    // Cover levels move by one a tick, falling as a corner opens and rising as it shuts. The
    // checks below build on each other, so each expected value is the last one plus or minus the
    // ticks run since.
    UiTicks(4);
    EXPECT_EQ(Ui().mFfwdCoverLevel, 6);
    EXPECT_EQ(Ui().mReplayCoverLevel, 6);
    mBoard->mReplayButtonState = 2;
    UiTicks(2);
    EXPECT_EQ(Ui().mReplayCoverLevel, 6) << "held while the replay controls show";
    EXPECT_EQ(Ui().mFfwdCoverLevel, 4);
    mBoard->mReplayButtonState = 0;
    Logic().mState = LOGIC_SHOT;
    UiTicks(2);
    EXPECT_EQ(Ui().mFfwdCoverLevel, 6);
    EXPECT_EQ(Ui().mReplayCoverLevel, 8);
    Logic().mState = LOGIC_LEVELDONE;
    UiTicks(2);
    EXPECT_EQ(Ui().mFfwdCoverLevel, 8);
    EXPECT_EQ(Ui().mReplayCoverLevel, 6);
    Logic().mState = LOGIC_SHOT;
    Logic().mFever = true;
    // Fever would open both corners, but a non-zero zoom count overrides it and the speed-up cover
    // goes on shutting, from 8 to 10. With the count back at 0 the same fever state opens it
    // again.
    mBoard->mZoomUiTicks = 5;
    UiTicks(2);
    EXPECT_EQ(Ui().mFfwdCoverLevel, 10) << "not while the board is magnified";
    mBoard->mZoomUiTicks = 0;
    UiTicks(2);
    EXPECT_EQ(Ui().mFfwdCoverLevel, 8);
    EXPECT_EQ(Ui().mReplayCoverLevel, 6);
}

TEST_F(InterfaceMgrTest, TheDialSpinsDownAndFollowsTheLauncher)
{
    mBoard->mDialObj->mLastY = 50;
    Ui().Update();
    EXPECT_EQ(mBoard->mDialObj->mLastY, -1) << "no touch while the dial is hidden";

    // Setting both the shown and the requested mode to 1 puts the dial in the window with no door
    // movement pending.
    Ui().mShownCtrlMode = mBoard->mReplayButtonState = 1;
    struct Case
    {
        float mDegrees;
        int mOffset;
    };
    // The gun's angle is in radians, hence the conversion, while the dial's is a whole-number
    // offset. 30 and -20 degrees give -60 and -40, both negative and twice the size of the angle,
    // and 160 gives 400.
    for (const Case& c : {Case{30, -60}, Case{160, 400}, Case{0, 0}, Case{-20, -40}})
    {
        mBoard->mGun->mAngle = c.mDegrees * 3.1415927f / 180.0f;
        Ui().Update();
        EXPECT_EQ(mBoard->mDialObj->mAngle, c.mOffset) << c.mDegrees;
    }

    Logic().mState = LOGIC_AIMING;
    const float aim = Logic().mAimAngle;
    mBoard->mDialObj->mSpin = 100;
    Ui().Update();
    EXPECT_EQ(mBoard->mDialObj->mSpin, 94);
    EXPECT_NE(Logic().mAimAngle, aim) << "a spinning dial turns the launcher";
    // The dial as shown: the window puts it away again otherwise.
    for (int i = 0; i < 200 && mBoard->mDialObj->mSpin != 0; ++i)
    {
        Ui().mShownCtrlMode = 1;
        Ui().Update();
    }
    EXPECT_EQ(mBoard->mDialObj->mSpin, 0) << "the spin runs down";
}

TEST_F(InterfaceMgrTest, TheLevelsTopScoreComesFromItsTable)
{
    // The table is keyed by the bare level name: "levels/cave.dat" has to be cut down to "cave" to
    // find it. The first entry supplies the top score and its name.
    HighScoreList& list = mApp.HighScores().GetScoreMap()["cave"];
    list.push_back({"Eve", 320000, false});
    list.push_back({"Fay", 100000, false});
    mBoard->mLevelName = "levels/cave.dat";
    Ui().UpdateHighScore(true);
    EXPECT_EQ(Ui().mHighScore, 320000);
    EXPECT_EQ(Ui().mHighScoreName, "Eve");
    mBoard->mLevelName.clear();
    Ui().UpdateHighScore(false);
    EXPECT_EQ(Ui().mHighScore, 0) << "no level, no table";
    EXPECT_EQ(Ui().mHighScoreName, "");
}

TEST_F(InterfaceMgrTest, TheSkinStageIsTheLevelsStageWithinThePack)
{
    PlayerInfo player;
    player.mFirstStage = 0;
    player.mLastStage = 10;
    mApp.mCurPlayer = &player;
    SmartPtr<LevelInfo> level(new LevelInfo());
    mApp.Stages().mLevelMap["cave"] = level;
    mBoard->mLevelName = "levels/cave.dat";
    CharacterMgr& characters = mApp.Characters();
    // The skin stage is held between the pack's first stage and the one before mLastStage: with 0
    // and 10, stages 10 and 12 both give 9, and -3 gives 0.
    for (const auto& [stage, skin] : std::vector<std::pair<int, int>>{{4, 4}, {10, 9}, {12, 9}, {-3, 0}})
    {
        // The map holds the same LevelInfo as this pointer, so the new stage number is what
        // SyncStageNum finds.
        level->mStageNum = stage;
        // The -1 is a marker: it is overwritten with the app's orientation if the launcher head is
        // made again, and survives if it is not.
        characters.mShooterOrientation = -1;
        Ui().SyncStageNum();
        EXPECT_EQ(Ui().mSkinStage, skin) << stage;
        // The launcher head is made again only for a new skin stage (12 gives 9 again).
        EXPECT_EQ(characters.mShooterOrientation, stage == 12 ? -1 : static_cast<int>(mApp.mOrientation))
            << stage;
    }
    mBoard->mLevelName = "levels/elsewhere.dat";
    Ui().SyncStageNum();
    EXPECT_EQ(Ui().mSkinStage, 0) << "a level outside the catalogue takes the pack's first stage";
    mApp.Stages().mLevelMap.clear();
    mApp.mCurPlayer = nullptr;
}

// ---- the ball tube

TEST_F(InterfaceMgrTest, SetNumBallsStacksTheBallsAtRestOnTheSpring)
{
    // Ball 0 is the lowest and each ball sits 18 above the one before, so the top of 20 is at 455
    // - 18 * 19 = 113. The spring stops at level 15 although there are 20 balls, which puts the
    // bottom at 410 + 3 * 15 = 455.
    Ui().SetNumBalls(20);
    ASSERT_EQ(Ui().mBalls.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Ui().mBalls[static_cast<size_t>(i)].mY, 455 - 18 * i) << i;
    EXPECT_EQ(Ui().mSpringLevel, 15);
    EXPECT_TRUE(Ui().mBallsSettled);
    EXPECT_EQ(Ui().GetTopBallY(), 113);
    // Part-way through a gun load the bottom of the stack is pushed down, here by 10 from 455 to
    // 465.
    Ui().mGunLoadTimer = 25;
    EXPECT_EQ(Ui().GetBallBottom(), 465);

    Ui().SetNumBalls(0);
    EXPECT_TRUE(Ui().mBalls.empty());
    EXPECT_EQ(Ui().GetTopBallY(), -1);
    Logic().mGunLoadState = 1;
    Ui().LoadGun();
    EXPECT_EQ(Logic().mGunLoadState, 2) << "an empty tube delivers at once";
}

TEST_F(InterfaceMgrTest, BallsAddedAtTheTopSoundWhenTheyLand)
{
    struct Case
    {
        int mBefore;
        int mAdded;
        int mDelay; // -1: no sound
    };
    for (const Case& c : {Case{5, 1, 40}, Case{20, 1, -1}, Case{5, 3, -1}, Case{0, 2, 64}})
    {
        mBoard->mSoundMgr->mPendingSounds.clear();
        // Pending sounds are keyed by step, so with the current step at 0 the key can be compared
        // with the expected delay directly.
        mBoard->mSoundMgr->mStep = 0;
        Ui().SetNumBalls(c.mBefore);
        Ui().AddTopBalls(c.mAdded);
        EXPECT_FALSE(Ui().mBallsSettled);
        ASSERT_EQ(Ui().mBalls.size(), static_cast<size_t>(c.mBefore + c.mAdded));
        // The first added ball enters at height 100 and each further one 18 higher, so with three
        // added the last is at 100 - 36 = 64.
        EXPECT_EQ(Ui().mBalls.back().mY, 100 - 18 * (c.mAdded - 1));
        if (c.mDelay < 0)
        {
            EXPECT_TRUE(mBoard->mSoundMgr->mPendingSounds.empty()) << c.mBefore << "+" << c.mAdded;
            continue;
        }
        ASSERT_EQ(mBoard->mSoundMgr->mPendingSounds.size(), 1u) << c.mBefore << "+" << c.mAdded;
        EXPECT_EQ(mBoard->mSoundMgr->mPendingSounds.begin()->first, c.mDelay);
        EXPECT_EQ(mBoard->mSoundMgr->mPendingSounds.begin()->second.mSoundId, SOUND_ADD_BALL);
    }
}

TEST_F(InterfaceMgrTest, DroppedBallsComeToRestOnTheStack)
{
    Ui().SetNumBalls(5);
    Ui().AddTopBalls(2);
    int ticks = 0;
    // The limit of 600 ticks turns balls that fail to settle into a failed assertion instead of an
    // endless loop.
    while (!Ui().mBallsSettled && ticks < 600)
    {
        Ui().Update();
        ++ticks;
    }
    ASSERT_TRUE(Ui().mBallsSettled) << "still moving after 600 ticks";
    EXPECT_EQ(Ui().mSpringLevel, 7);
    const int bottom = Ui().GetBallBottom();
    EXPECT_EQ(bottom, 410 + 21);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(Ui().mBalls[static_cast<size_t>(i)].mY, bottom - 18 * i, 0.5f) << i;
}

TEST_F(InterfaceMgrTest, ABottomBallWaitsForItsDelayAndPushesAnEarlierOneIn)
{
    Ui().SetNumBalls(3);
    // A single bottom ball can be pending. The first call just stores it, the second pushes it
    // into the tube and starts its own delay of 50, and that ball enters on the 50th tick.
    Ui().AddBottomBall(50);
    EXPECT_EQ(Ui().mBalls.size(), 3u);
    Ui().AddBottomBall(50);
    EXPECT_EQ(Ui().mBalls.size(), 4u) << "the pending ball is added by the second call";
    EXPECT_EQ(Ui().mPendingBottomBallDelay, 50);
    UiTicks(49);
    EXPECT_EQ(Ui().mBalls.size(), 4u);
    Ui().Update();
    EXPECT_EQ(Ui().mBalls.size(), 5u);
}

TEST_F(InterfaceMgrTest, LoadingShootsTheTopBallOutAndReportsTheDelivery)
{
    Ui().SetNumBalls(30);
    // The tube shows at most 25 balls, and with more than that GetTopBallY gives -1, as it does
    // for an empty tube.
    EXPECT_EQ(Ui().GetNumVisibleBalls(), 25);
    EXPECT_EQ(Ui().GetTopBallY(), -1);
    const float hidden = Ui().mBalls[27].mY;
    Logic().mGunLoadState = 1;
    Ui().LoadGun();
    int ticks = 0;
    while (Logic().mGunLoadState != 2 && ticks < 100)
    {
        Ui().Update();
        ++ticks;
    }
    EXPECT_LE(ticks, 61);
    EXPECT_GE(ticks, 20);
    ASSERT_EQ(Ui().mBalls.size(), 29u);
    // Index 24 is the highest visible place. After the delivery the ball there is placed at height
    // 130 with no speed, ready to drop onto the stack.
    EXPECT_EQ(Ui().mBalls[24].mY, 130);
    EXPECT_EQ(Ui().mBalls[24].mVelY, 0);
    EXPECT_EQ(Ui().mBalls[27].mY, hidden) << "balls beyond the 25th do not move";
    EXPECT_EQ(Ui().mGunLoadTimer, 0);
}

TEST_F(InterfaceMgrTest, ASettledTubeHoldsItsBallsEvenWithSpeeds)
{
    Ui().SetNumBalls(4);
    const float y = Ui().mBalls[2].mY;
    // While the tube counts as settled, ball speeds are ignored. Code that sets a ball moving
    // therefore has to clear mBallsSettled too, or the ball stays where it is.
    Ui().mBalls[2].mVelY = 3;
    UiTicks(5);
    EXPECT_EQ(Ui().mBalls[2].mY, y);
}

// ---- the score pods

TEST_F(InterfaceMgrTest, AdventurePodsCountTheStageWithinThePack)
{
    PlayerInfo player;
    player.mFirstStage = 11;
    mApp.mCurPlayer = &player;
    mBoard->mGameMode = GAMEMODE_ADVENTURE_VOVOZE;
    mBoard->mLevelName = "levels/cave.dat";
    // Stage numbers count from 1 and the pack's first stage from 0, so stage 12 in a pack that
    // starts at 11 is shown as 12 - 11 = 1.
    Ui().mStageNum = 12;
    Ui().mLevelNum = 3;
    Ui().mShownScore[0] = 12345;
    Ui().mAdventureScore = 900000;
    const InterfaceMgr::PodTexts pods = Ui().ComposePodTexts();
    EXPECT_EQ(pods.mLeft, L"Stage: 1-3\n12,345");
    EXPECT_EQ(pods.mRight, L"Total Score\n900,000") << "a level outside the catalogue";
    EXPECT_TRUE(pods.mDone);

    mBoard->mLevelName.clear();
    Ui().mMarqueesDirty = true;
    Ui().UpdateMarquees();
    EXPECT_TRUE(Ui().mMarqueesDirty) << "composed again once the level has a name";
    mApp.mCurPlayer = nullptr;
}

// The next level of an adventure takes its stage and level at once; the pods count from the last
// level's score to the new one, and are composed again when the count lands.
TEST_F(InterfaceMgrTest, ANewLevelsPodsCountToItsScore)
{
    mBoard->mGameMode = GAMEMODE_ADVENTURE;
    mBoard->mLevelName = "levels/cave.dat";
    Ui().mShownScore[0] = 198250;
    Ui().mMarqueesDirty = false;
    // The app counts stages and levels from 0 and the pods from 1, so 0 and 1 become "1-2".
    mApp.mCurStage = 0;
    mApp.mCurLevel = 1;
    Logic().mScore[0] = 0;
    Ui().InitLevel();
    EXPECT_EQ(Ui().mStageNum, 1);
    EXPECT_EQ(Ui().mLevelNum, 2);
    EXPECT_EQ(Ui().mShownScore[0], 198250);
    // InitLevel leaves the flag down on purpose of the count: the shown score is still the last
    // level's, and reaching the new one is what asks for new pod texts.
    EXPECT_FALSE(Ui().mMarqueesDirty);
    Ui().Update();
    EXPECT_EQ(Ui().mShownScore[0], 198250 - 6000);
    for (int i = 0; i < 1000 && Ui().mShownScore[0] != 0; ++i)
        Ui().Update();
    EXPECT_EQ(Ui().mShownScore[0], 0);
    EXPECT_EQ(Ui().ComposePodTexts().mLeft, L"Stage: 1-2\n0");
}

TEST_F(InterfaceMgrTest, DuelAndChallengePodsShowProgressAndLives)
{
    TrophyInfo trophy;
    trophy.mLevels = {"a", "b", "c", "d", "e"};
    trophy.mLives = 0;
    mBoard->mTrophy = &trophy;
    // The challenge level counts from 0, so 1 of five levels reads "2/5".
    mBoard->mChallengeLevel = 1;
    Logic().mDuel = true;
    Logic().mBallsLeft[0] = 7;
    Logic().mBallsLeft[1] = 9;
    Logic().mPlayerName[1] = "Cy";
    Ui().mShownScore[0] = 1500;
    Ui().mShownScore[1] = 20;
    InterfaceMgr::PodTexts pods = Ui().ComposePodTexts();
    EXPECT_EQ(pods.mLeft, L"Chal. 2/5\nBalls 7\n1,500");
    EXPECT_EQ(pods.mRight, L"Cy\nBalls 9\n20");

    Logic().mDuel = false;
    mBoard->mGameMode = GAMEMODE_CHALLENGE;
    trophy.mLives = 3;
    // One try left reads "Last Life" in place of a number.
    mBoard->mChallengeTriesLeft = 1;
    trophy.mLevels = {"a"};
    trophy.mSmallDesc = L"Clear it";
    pods = Ui().ComposePodTexts();
    EXPECT_EQ(pods.mLeft, L"Challenge Score\n1,500\nLast Life");
    EXPECT_EQ(pods.mRight, L"Challenge\nClear it");
    // The trophy lives on this test's stack, so the board must let go of it before the test
    // returns.
    mBoard->mTrophy = nullptr;
}

TEST_F(InterfaceMgrTest, QuickPlayPodsShowTheTopScoreWhenThereIsOne)
{
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    mBoard->mLevelName = "levels/cave.dat";
    Ui().mShownScore[0] = 10;
    InterfaceMgr::PodTexts pods = Ui().ComposePodTexts();
    EXPECT_EQ(pods.mLeft, L"Quick Play\n10");
    EXPECT_FALSE(pods.mSetRight) << "no table: the right pod keeps its text";
    EXPECT_TRUE(pods.mDone);

    Ui().mHighScore = 250000;
    Ui().mHighScoreName = "Dee";
    pods = Ui().ComposePodTexts();
    EXPECT_EQ(pods.mRight, L"Top Score\nDee\n250,000") << "no ace line for a level outside the catalogue";
}

// ---- the save record

TEST_F(InterfaceMgrTest, TheSaveRecordOfAFreshInterface)
{
    // The first argument is the save version. The size and the opening bytes pin the layout, so a
    // field added to or removed from the record at this version fails here. At version 4 the
    // interface writes no bytes.
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& sync) { Ui().SyncState(sync); });
    ASSERT_EQ(bytes.size(), 111u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5),
              (std::vector<uint8_t>{0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(WriteBytes(4, [&](DataSync& sync) { Ui().SyncState(sync); }).empty());
}

TEST_F(InterfaceMgrTest, ASavedInterfaceResumesItsMotion)
{
    Ui().SetNumBalls(6);
    Ui().AddTopBalls(1);
    // Saving after a few ticks catches a ball in mid-fall and a score part-way through its count,
    // so the restored values can't be mistaken for those of a tube at rest.
    UiTicks(7);
    Logic().mScore[0] = 50000;
    UiTicks(3);
    Ui().mShotMeterShown = 3000;
    Ui().mShotMeterPeak = 40000;
    Ui().mFeverLightGlow[3] = 9;
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& sync) { Ui().SyncState(sync); });
    const std::vector<InterfaceMgr::BallInfo> balls = Ui().mBalls;
    const int shown = Ui().mShownScore[0];

    Ui().Clear();
    Ui().mMarqueesDirty = false;
    EXPECT_EQ(ReadBytes(bytes, 87, [&](DataSync& sync) { Ui().SyncState(sync); }), 0u);
    ASSERT_EQ(Ui().mBalls.size(), balls.size());
    for (size_t i = 0; i < balls.size(); ++i)
    {
        EXPECT_EQ(Ui().mBalls[i].mY, balls[i].mY) << i;
        EXPECT_EQ(Ui().mBalls[i].mVelY, balls[i].mVelY) << i;
    }
    EXPECT_EQ(Ui().mShownScore[0], shown);
    EXPECT_EQ(Ui().mShotMeterPeak, 40000);
    // The light glow is not part of the record: it was 9 when saved and stays at the 0 that Clear
    // left.
    EXPECT_EQ(Ui().mFeverLightGlow[3], 0);
    EXPECT_FALSE(Ui().mBallsSettled);
    EXPECT_TRUE(Ui().mMarqueesDirty);

    // Before version 54 the peak was not kept: the shown meter stands in.
    const std::vector<uint8_t> old = WriteBytes(53, [&](DataSync& sync) { Ui().SyncState(sync); });
    // The peak's four bytes are the whole difference in size between versions 53 and 87.
    EXPECT_EQ(old.size() + 4, bytes.size());
    // Zeroing the peak first means that the 3000 can only come from reading the old record, where
    // the shown meter was 3000.
    Ui().mShotMeterPeak = 0;
    EXPECT_EQ(ReadBytes(old, 53, [&](DataSync& sync) { Ui().SyncState(sync); }), 0u);
    EXPECT_EQ(Ui().mShotMeterPeak, 3000);
}

// A damaged record's meter values are bounded: the meter's steps never overflow.
TEST_F(InterfaceMgrTest, ADamagedRecordsMeterStaysBounded)
{
    // The extremes are written as they stand, so the limits have to be applied on reading. Between
    // 0 and 1 << 30 the difference of two meter values fits an int, while INT_MAX - INT_MIN would
    // overflow.
    Ui().mShotMeterShown = INT_MIN;
    Ui().mShotMeterTarget = INT_MAX;
    Ui().mShotMeterPeak = INT_MIN;
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& sync) { Ui().SyncState(sync); });
    Ui().Clear();
    EXPECT_EQ(ReadBytes(bytes, 87, [&](DataSync& sync) { Ui().SyncState(sync); }), 0u);
    for (const int meter : {Ui().mShotMeterShown, Ui().mShotMeterTarget, Ui().mShotMeterPeak})
        EXPECT_TRUE(meter >= 0 && meter <= 1 << 30) << meter;
    // Runs the meter's steps from the bounded values, since reading the record does no stepping
    // itself.
    UiTicks(3);
}

} // namespace
} // namespace Veze::Test
