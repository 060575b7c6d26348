// The rules: clearing, the skip tick, aiming and firing, a whole level played on the real
// physics, zid hits and their sounds, scoring, the zid set-up and the end of the level.
#include "tests/game/rules/BoardFixture.h"

#include "game/board/Line.h"
#include "game/board/Poly.h"
#include "game/board/ZidInfo.h"
#include "game/data/GameStats.h"
#include "game/data/StageMgr.h"
#include "game/data/StatsMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/DudezaMgr.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TelemetryRecorder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

namespace Veze::Test
{
namespace
{

// Radians in one degree. The board holds its angles in radians, so the tests multiply by this
// going in and divide by it coming out to compare in degrees.
constexpr float kDeg = 3.1415927f / 180.0f;

// The outcomes of the end-of-level reports, in order.
std::vector<std::string> ReportedOutcomes(const TelemetryRecorder& telemetry)
{
    std::vector<std::string> outcomes;
    // The outcome is the third parameter of a level-end event. An event with another number of
    // parameters gives "?", so a malformed report shows up as a failed comparison and not as a
    // read past the end.
    for (const TelemetryRecorder::Event& event : telemetry.Events(DudezaMgr::EVENT_LEVEL_END))
        outcomes.push_back(event.mParams.size() == 3 ? event.mParams[2].second : "?");
    return outcomes;
}

// Steps shared by the tests below, built on the board of BoardFixture. A test either plays through
// StartLevel and PlayShot, which run real ticks, or puts the logic into the shot state by hand,
// adds a ball and calls ZidHit directly. The second way leaves the order of the hits to the test
// and needs no flight of the ball.
class RulesTest : public BoardFixture
{
protected:
    // Loads a level of pegs, shows them all at once (as a tap during the level start does) and
    // starts the first turn.
    void StartLevel(int rows = 6, int cols = 8)
    {
        // The file name is also the level's name, so the tests that look up stage data or
        // statistics use the key "_field". A failed ASSERT leaves only this helper; the calling
        // test goes on.
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(rows, cols)))));
        Logic().SpeedTransition();
        Logic().BeginTurn(false);
    }

    // Plays one shot from the aiming state until the next turn or the level's end.
    void PlayShot()
    {
        ASSERT_TRUE(TickUntil(LOGIC_AIMING, 100));
        // The launcher must be loaded first: a press during loading is dropped and the wait for
        // LOGIC_SHOT below would then fail.
        WaitForLoadedLauncher();
        Fire();
        ASSERT_TRUE(TickUntil(LOGIC_SHOT, 20));
        // Two states end a shot: aiming again, or the level done. Reaching the limit of 20000
        // ticks is not reported here, so a caller that depends on the end checks mState itself.
        for (int i = 0; i < 20000 && Logic().mState != LOGIC_AIMING && Logic().mState != LOGIC_LEVELDONE; ++i)
            Tick();
    }

    // A ball in flight in the level's fever, no style shot counted yet: the pegs' hits of a last
    // shot.
    Ball* BallInTheFever()
    {
        // Expects a level that StartLevel has already loaded. The fever is switched on by hand, so
        // the hits that follow are judged as those of a finale although many pegs still stand.
        Logic().SetState(LOGIC_SHOT);
        Logic().mStyleShotCounts.assign(NUM_STYLESHOTS, 0);
        Logic().mFever = true;
        Ball* ball = new Ball(false);
        mBoard->AddObj(ball);
        return ball;
    }

    void WaitForLoadedLauncher()
    {
        // Gives up silently after 100 ticks. It returns at once, without ticking, when the
        // launcher is already loaded.
        for (int i = 0; i < 100 && Logic().mGunLoadState != 0; ++i)
            Tick();
    }

    std::vector<int> PegSounds()
    {
        // Takes the id of each recorded sound in playing order, with no filter by kind, so an
        // exact comparison with this list also fails on an extra sound.
        std::vector<int> ids;
        for (const PlayedSound& sound : PlayedSounds())
            ids.push_back(sound.mId);
        return ids;
    }
};

TEST_F(RulesTest, SkipTickMovesTheLauncherButNotTheStateTicks)
{
    StartLevel();
    const int ticks = Logic().mStateTicks;
    // An aim away from 270 degrees gives the launcher somewhere to turn during the single update.
    Logic().SetGunAngle(200 * kDeg);
    mBoard->mSlowMoSkipTick = true;
    Logic().Update();
    EXPECT_EQ(Logic().mStateTicks, ticks);
    // Any turn away from 270 degrees is enough; the launcher need not have reached the aim of 200
    // within one update.
    EXPECT_NE(mBoard->mGun->mAngle, 270 * kDeg);
}

TEST_F(RulesTest, ClearKeepingPegsKeepsTheZidSetsButNotTheShot)
{
    StartLevel();
    const size_t pegs = Logic().mPegs.size();
    const size_t goals = Logic().mGoalPegs.size();
    // The peg is now in the hit list as well as in mPegs, so the check below can tell clearing the
    // shot's list from removing the peg itself.
    Logic().mHitPegs.push_back(Logic().mPegs.front());
    Logic().mClicks.push_back({1, false, false});
    Logic().mScore[0] = 700;
    // The first argument resets the score, the second keeps the pegs. With the score kept, the 700
    // points also become the score at the level's start, from which the next level's gain is
    // counted.
    Logic().Clear(false, true);
    EXPECT_EQ(Logic().mPegs.size(), pegs);
    EXPECT_EQ(Logic().mGoalPegs.size(), goals);
    EXPECT_TRUE(Logic().mHitPegs.empty());
    EXPECT_TRUE(Logic().mClicks.empty());
    EXPECT_EQ(Logic().mScore[0], 700);
    EXPECT_EQ(Logic().mScoreAtLevelStart[0], 700);
    Logic().Clear(true, false);
    EXPECT_TRUE(Logic().mPegs.empty());
    EXPECT_EQ(Logic().mScore[0], 0);
}

TEST_F(RulesTest, AimIsKeptOutOfTheUpperRange)
{
    struct Case
    {
        float mIn, mOut;
    };
    // Angles strictly between 4.5 and 175.5 degrees go to the nearer edge, and the edges
    // themselves stay. The middle, 90, goes to 4.5 while 91 goes to 175.5. Full turns are taken
    // out first: -90 becomes 270, and 450 becomes 90 and so 4.5.
    for (const Case& c : {Case{90, 4.5f}, Case{91, 175.5f}, Case{4.5f, 4.5f}, Case{175.5f, 175.5f},
                          Case{-90, 270}, Case{450, 4.5f}})
    {
        Logic().SetGunAngle(c.mIn * kDeg);
        EXPECT_NEAR(Logic().mAimAngle / kDeg, c.mOut, 1e-3) << c.mIn;
    }
}

TEST_F(RulesTest, DialTurnsByTenthDegreesAndHoldsTouchAimOff)
{
    StartLevel();
    Logic().SetGunAngle(270 * kDeg);
    // Five steps of a tenth of a degree take the aim from 270 to 270.5.
    Logic().MouseWheel(5);
    EXPECT_NEAR(Logic().mAimAngle / kDeg, 270.5f, 1e-3);
    EXPECT_EQ(Logic().mWheelHoldOff, 30);
    // The hold-off is still at 30 here, so the touch must leave the aim alone. The same touch is
    // repeated after 30 ticks, when the hold-off has run out, and then counts.
    Logic().MouseMove(100, 700);
    EXPECT_FALSE(Logic().mAimChanged);
    Tick(30);
    Logic().MouseMove(100, 700);
    EXPECT_TRUE(Logic().mAimChanged);
}

TEST_F(RulesTest, PressFiresEightTicksLaterAndASecondPressIsDropped)
{
    StartLevel();
    ASSERT_TRUE(TickUntil(LOGIC_AIMING, 5));
    // This press comes while the launcher is still loading. It must not be remembered: the
    // countdown stays at 0 after the tick.
    Fire();
    Tick();
    EXPECT_EQ(Logic().mCockTicks, 0);
    WaitForLoadedLauncher();
    Fire();
    Tick();
    // The tick that takes the press sets the countdown to 8. The seven ticks in the loop bring it
    // to 1, and the one after the loop fires.
    EXPECT_EQ(Logic().mCockTicks, 8);
    for (int i = 0; i < 7; ++i)
    {
        // Pressing again on each tick shows that a running countdown is not restarted; otherwise
        // the ball would not leave on the eighth tick.
        Fire();
        Tick();
        EXPECT_EQ(Logic().mState, LOGIC_AIMING) << i;
    }
    Tick();
    EXPECT_EQ(Logic().mState, LOGIC_SHOT);
    EXPECT_EQ(mBoard->mBalls.size(), 1u);
    EXPECT_EQ(Logic().mBallsLeft[0], 9);
    EXPECT_EQ(Logic().mStats[0].mNumShots, 1);
    // The next level loaded on the same board counts its own shots from none.
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(2, 4)))));
    EXPECT_EQ(Logic().mStats[0].mNumShots, 0);
}

TEST_F(RulesTest, NoBallsEndsTheLevelAtTheFirstTurn)
{
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(2, 4)))));
    // Set after the load, because loading a level sets the ball count itself.
    Logic().mBallsLeft[0] = 0;
    Logic().BeginTurn(false);
    EXPECT_EQ(Logic().mState, LOGIC_LEVELDONE);
}

TEST_F(RulesTest, LevelPlaysToItsEndOnTheRealPhysics)
{
    // The application and the board each hold a game mode. Both are set before the level loads, so
    // that the load and the end of the level see the same mode.
    mApp.mGameMode = GAMEMODE_CHALLENGE;
    mBoard->mGameMode = GAMEMODE_CHALLENGE;
    StartLevel();
    const size_t pegs = Logic().mPegs.size();
    // Six rows of eight pegs. The 25 goal zids are chosen among these 48.
    ASSERT_EQ(pegs, 48u);
    EXPECT_EQ(Logic().mGoalPegs.size(), 25u);
    PlayShot();
    EXPECT_GT(Logic().mScore[0], 0);
    EXPECT_EQ(Logic().mBallsLeft[0], 9);
    int cleared = 0;
    // A peg counts as cleared when it was hit and no longer collides. A peg that is lit but still
    // standing in the way would not count.
    for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
        cleared += peg->mZidInfo->mHit && !peg->mCollidable ? 1 : 0;
    EXPECT_GT(cleared, 0);
    EXPECT_TRUE(Logic().mHitPegs.empty());
    // Created only after the first shot, so it hears the later shots and the single report at the
    // level's end.
    TelemetryRecorder telemetry;
    for (int shot = 0; shot < 40 && Logic().mState != LOGIC_LEVELDONE; ++shot)
    {
        // The aims run through 250, 257, 264, 271, 278 and 285 degrees and start over, so that the
        // shots reach different parts of the field. If 40 shots do not finish the level, the state
        // check after the loop fails.
        Logic().SetGunAngle((250 + 7 * (shot % 6)) * kDeg);
        PlayShot();
    }
    EXPECT_EQ(Logic().mState, LOGIC_LEVELDONE);
    EXPECT_EQ(ReportedOutcomes(telemetry), std::vector<std::string>{"1"});
}

TEST_F(RulesTest, SameSeedPlaysTheSameShot)
{
    auto run = [this]
    {
        // Seeded before the level is loaded, not just before the shot, so that random choices made
        // while setting up the pegs repeat as well.
        gCommonMTRand.SRand(99);
        StartLevel();
        PlayShot();
        std::vector<int> order;
        // One entry for each peg, its sort id if hit and -1 if not. The comparison of the two runs
        // therefore also needs both loads to number the pegs alike.
        for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
            order.push_back(peg->mZidInfo->mHit ? peg->mSortId : -1);
        // The ball's track, bit for bit.
        std::vector<float> track;
        for (const LogicMgr::BallPosInfo& pos : Logic().mBallPositions)
            track.insert(track.end(), {static_cast<float>(pos.mFrame), pos.mX, pos.mY});
        // Three values are stored for each recorded position, so this asks for more than 100
        // positions. Without it two empty tracks would compare equal.
        EXPECT_GT(track.size(), 300u);
        return std::make_tuple(Logic().mScore[0], order, track);
    };
    const auto first = run();
    const auto second = run();
    // An exact comparison of floats on purpose: the smallest drift in the physics between the runs
    // must fail.
    EXPECT_EQ(first, second);
    EXPECT_GT(std::get<0>(first), 0);
}

TEST_F(RulesTest, ShotScoreIsThePegPointsTimesThePegCount)
{
    StartLevel();
    Logic().SetState(LOGIC_SHOT);
    Ball* ball = new Ball(false);
    mBoard->AddObj(ball);
    int sum = 0;
    int n = 0;
    for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
    {
        if (n == 13)
            break;
        // Read before the hit, because hitting a goal zid takes it out of mGoalPegs and the count
        // of goals left decides the multiplier.
        const int mult = Logic().CalcScoreMult(static_cast<int>(Logic().mGoalPegs.size()));
        sum +=
            mult * (peg->mZidInfo->mType == ZID_GOAL ? 100 : (peg->mZidInfo->mType == ZID_SCORE ? 500 : 10));
        Logic().ZidHit(ball, peg.get(), false);
        // The second hit on a lit peg must add neither points nor a count nor, as the 13 sounds
        // below show, a peg sound.
        Logic().ZidHit(ball, peg.get(), false);
        ++n;
        // The whole sum is multiplied again at each new peg. At multiplier 1, a peg of 10 points
        // and then one of 100 give 10 * 1 = 10 and then 110 * 2 = 220. Style points are taken off,
        // since they are not part of this product.
        EXPECT_EQ(Logic().mShotScore - Logic().mShotStyleScore, sum * n) << n;
    }
    std::vector<PlayedSound> hits;
    for (const PlayedSound& sound : PlayedSounds())
        if (sound.mId == SOUND_PEGHIT || sound.mId == SOUND_PEGHIT_HIGH || sound.mId == SOUND_PEGHIT2)
            hits.push_back(sound);
    ASSERT_EQ(hits.size(), 13u);
    // Indices count from 0, so these are the eleventh and twelfth hits. The rising pitch passes
    // from one sound to the next there: -1 on the normal sound is followed by -12 on the high one.
    EXPECT_EQ(hits[10].mId, SOUND_PEGHIT);
    EXPECT_EQ(hits[10].mPitch, -1);
    EXPECT_EQ(hits[11].mId, SOUND_PEGHIT_HIGH);
    EXPECT_EQ(hits[11].mPitch, -12);
}

TEST_F(RulesTest, OrangeAttackComesWithTheTenthGoalOfTwentyFive)
{
    StartLevel();
    Logic().SetState(LOGIC_SHOT);
    Ball* ball = new Ball(false);
    ball->SetPos(240, 310);
    mBoard->AddObj(ball);
    // A copy, because each hit removes its peg from mGoalPegs and would upset a walk over the set
    // itself. The smart pointers also keep the pegs alive.
    std::vector<SmartPtr<PhysObj>> goals(Logic().mGoalPegs.begin(), Logic().mGoalPegs.end());
    for (int i = 0; i < 10; ++i)
    {
        // Checked before each hit, so a title that comes with the ninth goal or earlier fails, as
        // does one that comes twice.
        EXPECT_EQ(Logic().mStyleShotCounts[STYLESHOT_ORANGEATTACK], 0) << i;
        Logic().ZidHit(ball, goals[static_cast<size_t>(i)].get(), true);
    }
    EXPECT_EQ(Logic().mStyleShotCounts[STYLESHOT_ORANGEATTACK], 1);
    // Its title shows at the ball, as the other titles of a zid hit do.
    const FloatingText* title = nullptr;
    for (const FloatingText& text : mBoard->mFloatingTextMgr->mTexts)
        if (text.mSourceLines == std::vector<std::string>{"Orange Attack!"})
            title = &text;
    // Stops the test here if no such title exists, as the next lines read through the pointer.
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->mX, 240);
    EXPECT_FLOAT_EQ(title->mY, 310);
}

TEST_F(RulesTest, AnAllClearInTheFinaleSpellsTheBannerAgainWithItsFirstLine)
{
    // Real hits of the first ball are recorded, and a goal zid among two records makes the
    // all-clear a Cool Clear, which holds the banner back longer; powers' hits are not recorded.
    for (const bool real : {false, true})
    {
        StartLevel();
        Ball* ball = BallInTheFever();
        // Copied so that the hits can change the logic's own lists during the loop.
        const std::vector<SmartPtr<PhysObj>> pegs(Logic().mPegs.begin(), Logic().mPegs.end());
        std::vector<Effect*> letters;
        for (const SmartPtr<PhysObj>& peg : pegs)
        {
            letters.clear();
            mBoard->mEffectMgr->GetEffectsByType(letters, EffectType::ExtremeFever);
            EXPECT_TRUE(letters.empty()) << "not before the last zid";
            // The last argument marks a power's hit, so it is the opposite of real.
            Logic().ZidHit(ball, peg.get(), !real);
        }
        EXPECT_EQ(Logic().mStyleShotCounts[STYLESHOT_COOLCLEAR], real ? 1 : 0);
        letters.clear();
        mBoard->mEffectMgr->GetEffectsByType(letters, EffectType::ExtremeFever);
        // One effect for each letter: 5 for ultra, 7 for extreme and 5 for fever make 17.
        ASSERT_EQ(letters.size(), 17u) << "ultra, extreme, fever";
        // The update counts start below zero, which delays a letter by that many ticks. The
        // largest count belongs to the letter that shows first: after 30 ticks for a Cool Clear,
        // otherwise after 10.
        int start = -1000;
        for (const Effect* letter : letters)
            start = std::max(start, letter->mUpdateCnt);
        EXPECT_EQ(start, real ? -30 : -10);
    }
}

// A duel's last peg ends the duel but clears no level: no Cool Clear, whatever the shot.
TEST_F(RulesTest, ADuelsLastPegMakesNoCoolClear)
{
    StartLevel();
    Logic().mDuel = true;
    Ball* ball = BallInTheFever();
    const std::vector<SmartPtr<PhysObj>> pegs(Logic().mPegs.begin(), Logic().mPegs.end());
    // A Cool Clear looks at two recorded hits, so with fewer pegs its absence would prove nothing
    // about the duel.
    ASSERT_GE(pegs.size(), 2u);
    for (const SmartPtr<PhysObj>& peg : pegs)
        Logic().ZidHit(ball, peg.get(), false);
    // Shows that the duel really reached its last peg; the two checks below would also hold with
    // pegs still standing.
    EXPECT_TRUE(Logic().mGoalPegs.empty() && Logic().mOtherPegs.empty()) << "every peg was hit";
    EXPECT_EQ(Logic().mStyleShotCounts[STYLESHOT_COOLCLEAR], 0);
    EXPECT_FALSE(Logic().mLevelCleared);
}

// The blue ribbon's full clear counts the bricks as well as the round pegs: with every round peg
// lit and one brick still standing the level is not cleared, and lighting the brick clears it.
TEST_F(RulesTest, AFullClearWaitsForTheLastBrick)
{
    auto* brick = new Poly();
    // Turning the brick into a zid is what makes it count: the rules then list it in mPegs beside
    // the round pegs.
    brick->InitFromRect(300, 400, 60, 16);
    brick->SetIsZid(true);
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_brick", LevelBytes({NewPeg(200, 200), NewPeg(260, 200), brick}))));
    Logic().SpeedTransition();
    Logic().BeginTurn(false);
    Logic().SetState(LOGIC_SHOT);
    Ball* ball = new Ball(false);
    mBoard->AddObj(ball);
    // The level was written to a file and read back, so the zids on the board are new objects and
    // the pointer brick is not among them. They are told apart by their type instead.
    std::vector<SmartPtr<PhysObj>> rounds, bricks;
    for (const SmartPtr<PhysObj>& zid : Logic().mPegs)
        (dynamic_cast<Poly*>(zid.get()) != nullptr ? bricks : rounds).push_back(zid);
    ASSERT_EQ(rounds.size(), 2u);
    ASSERT_EQ(bricks.size(), 1u);
    ASSERT_FALSE(Logic().mLevelCleared);
    for (const SmartPtr<PhysObj>& peg : rounds)
        Logic().ZidHit(ball, peg.get(), false);
    EXPECT_FALSE(Logic().mLevelCleared) << "a brick still stands";
    Logic().ZidHit(ball, bricks.front().get(), false);
    EXPECT_TRUE(Logic().mLevelCleared);
}

TEST_F(RulesTest, ANewBoardForgetsWhatTheLastBoardLeftButKeepsTheLastDuelsStarterAndStyleShot)
{
    // As a board left mid-shot in its finale leaves the shared state: the computer's skill and
    // its search, a kiss off a line still pending, a collision listener of a board that is gone,
    // the slow motion, the full-sized pegs, the wrap-around count. The next board plays its shots
    // as a first one; duel starters and stacked style texts carry on across boards.
    int goneBoard = 0;
    // Each value here differs from what a new board should hold, so a reset that is left out shows
    // in the checks below.
    AIMgr::mSkillLevel = 10;
    AIBall::mThinkCount = 7;
    AIBall::mAIMgr = mBoard->mAIMgr;
    AIBall::mHadPowerup = true;
    Line::mAllowKissCollision = true;
    PhysObj::mNotifyCollisionData = &goneBoard;
    PhysObj::mSlowMoPending = true;
    PhysObj::mFastLoad = true;
    PhysObj::mGravity = 0.2f;
    PhysObj::mCurSortId = 1245;
    ZidInfo::mFullSized = true;
    LogicMgr::mSpookyCollisions = 4;
    LogicMgr::mLastCurPlayer = 1;
    LogicMgr::mLastCurPlayerCount = 2;
    LogicMgr::mLastStyleX = 100;
    // The manager must let go of the board before it is destroyed, or it would keep a pointer to a
    // widget that no longer exists.
    mManager->RemoveWidget(mBoard.get());
    mBoard.reset();
    mBoard = std::make_unique<Board>(BoardRoles::Of(mApp));
    mManager->AddWidget(mBoard.get());
    EXPECT_EQ(AIMgr::mSkillLevel, 0);
    EXPECT_EQ(AIBall::mThinkCount, 0);
    EXPECT_EQ(AIBall::mAIMgr, nullptr);
    EXPECT_FALSE(AIBall::mHadPowerup);
    EXPECT_FALSE(Line::mAllowKissCollision);
    EXPECT_EQ(PhysObj::mNotifyCollisionData, nullptr);
    EXPECT_FALSE(PhysObj::mSlowMoPending);
    EXPECT_FALSE(PhysObj::mFastLoad);
    EXPECT_EQ(PhysObj::mGravity, PhysObj::mDefaultGravity);
    // Only an upper bound: the count must have started over, but the exact number the new board
    // leaves it at does not matter here.
    EXPECT_LT(PhysObj::mCurSortId, 1245);
    EXPECT_FALSE(ZidInfo::mFullSized);
    EXPECT_EQ(LogicMgr::mSpookyCollisions, 0);
    EXPECT_EQ(LogicMgr::mLastCurPlayer, 1);
    EXPECT_EQ(LogicMgr::mLastCurPlayerCount, 2);
    EXPECT_EQ(LogicMgr::mLastStyleX, 100);
}

TEST_F(RulesTest, LongSlidesMakeTheCharacterComment)
{
    StartLevel();
    Logic().SetState(LOGIC_SHOT);
    Ball* ball = new Ball(false);
    mBoard->AddObj(ball);
    std::vector<SmartPtr<PhysObj>> pegs(Logic().mOtherPegs.begin(), Logic().mOtherPegs.end());
    // The slide count the hit reaches and the shot's random value: a comment at the 16th zid one
    // time in five, always at the 20th.
    const struct
    {
        int mSlides;
        int mRand;
        bool mComment;
    } cases[] = {{16, 19, true},  {16, 115, true}, {16, 20, false}, {20, 99, true},
                 {12, 99, false}, {15, 0, false},  {17, 0, false},  {21, 0, false}};
    size_t next = 0;
    for (const auto& c : cases)
    {
        // Cleared for each case, since a comment made by an earlier case would otherwise still be
        // set.
        Logic().mPelkoShown = false;
        Logic().mShotRand1 = c.mRand;
        ball->mStreakTicks = 20;
        // One short of the wanted count, as the hit itself adds one: 15 becomes 16.
        ball->mStreakCount = c.mSlides - 1;
        // Each case takes a peg not hit before, because a lit peg's second hit does not count.
        // at() throws if the level has fewer such pegs than there are cases.
        Logic().ZidHit(ball, pegs.at(next++).get(), false);
        EXPECT_EQ(ball->mStreakCount, c.mSlides);
        EXPECT_EQ(Logic().mPelkoShown, c.mComment) << c.mSlides << " " << c.mRand;
    }
}

TEST_F(RulesTest, LitPegsClearFiftyTicksAfterTheShotThenInSteps)
{
    StartLevel(6, 8);
    Logic().SetState(LOGIC_SHOT);
    Ball* ball = new Ball(false);
    mBoard->AddObj(ball);
    int lit = 0;
    // Lights 45 of the 48 pegs and leaves three standing, so the shot does not end with a cleared
    // field.
    for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
        if (lit++ < 45)
            Logic().ZidHit(ball, peg.get(), true);
    Logic().FinishShot();
    EXPECT_EQ(Logic().mRemovePegsTimer, 50);
    std::vector<int> gaps;
    int last = 0;
    // The loop counts the timer down itself in place of the board's ticks, and RemoveHitPegs sets
    // it again for the next peg. With 50 ticks, five gaps of 4 and 39 of 5, the last peg goes at
    // tick 265, well inside the limit of 400.
    for (int t = 1; t < 400 && !Logic().mHitPegs.empty(); ++t)
    {
        const size_t before = Logic().mHitPegs.size();
        if (--Logic().mRemovePegsTimer == 0)
            Logic().RemoveHitPegs();
        if (Logic().mHitPegs.size() != before)
        {
            gaps.push_back(t - last);
            last = t;
        }
    }
    // As many gaps as lit pegs: they leave one at a time, never two in one step.
    ASSERT_EQ(gaps.size(), 45u);
    EXPECT_EQ(gaps[0], 50);
    for (size_t i = 1; i <= 5; ++i)
        EXPECT_EQ(gaps[i], 4) << i;
    EXPECT_EQ(gaps[6], 5);
    EXPECT_EQ(gaps[44], 5);
}

TEST_F(RulesTest, ShotIsForcedToStopAt1500TicksThenEvery1000)
{
    StartLevel();
    Logic().SetState(LOGIC_SHOT);
    Ball* ball = new Ball(false);
    // A held ball stays on the board, so the shot goes on and only the tick limit can act.
    ball->mHeld = true;
    mBoard->AddObj(ball);
    Logic().mShotTicks = 1499;
    Logic().UpdateShot();
    EXPECT_EQ(Logic().mShotTicks, KILLBALL_TIME3);
    // The forced stop sets the count back to KILLBALL_TIME3 instead of 0. After 999 more updates
    // it stands at 1499, so it was set back to 500, and the next stop follows 1000 ticks after the
    // last.
    for (int i = 0; i < 999; ++i)
        Logic().UpdateShot();
    EXPECT_EQ(Logic().mShotTicks, 1499);
    Logic().UpdateShot();
    EXPECT_EQ(Logic().mShotTicks, KILLBALL_TIME3);
}

TEST_F(RulesTest, CoinFlipPaysBySecondShotRandom)
{
    struct Case
    {
        int mRand;
        int mBalls;
        bool mPays;
    };
    // Up to 60 pays with balls left, and up to 80 when none are left. Only the remainder of 100
    // counts, so 160 pays as 60 does.
    for (const Case& c : {Case{60, 3, true}, Case{61, 3, false}, Case{61, 0, true}, Case{80, 0, true},
                          Case{81, 0, false}, Case{160, 3, true}})
    {
        Logic().mShotRand2 = c.mRand;
        Logic().mBallsLeft[0] = c.mBalls;
        EXPECT_EQ(Logic().GetTotalMissIsFreeBall(), c.mPays) << c.mRand << " " << c.mBalls;
    }
}

TEST_F(RulesTest, DuelPenaltyTakesAQuarterRoundedToFive)
{
    Logic().mDuel = true;
    // The quarter is rounded down to a multiple of 5: 99 / 4 is 24, which becomes 20 and leaves
    // 79. Rounding to the nearest would leave 74. The shot's own 500 points are not added either,
    // as the score of 0 stays 0.
    for (const auto& [score, after] : {std::pair{99, 79}, std::pair{0, 0}, std::pair{1000, 750}})
    {
        Logic().mScore[0] = score;
        Logic().SetState(LOGIC_POSTSHOT);
        Logic().mGoalHitThisShot = false;
        Logic().mShotScore = 500;
        Logic().UpdatePostShot();
        EXPECT_EQ(Logic().mScore[0], after) << score;
        EXPECT_EQ(Logic().mState, LOGIC_NEXTTURN);
    }
}

TEST_F(RulesTest, ScoreMultiplierAndMusicIntensitySteps)
{
    struct Case
    {
        int mGoals, mMult, mIntensity;
    };
    // The rows stand on both sides of each step: 3 and 4, 6 and 7, 10 and 11, 15 and 16, 20 and
    // 21. The multiplier has one step more than the music, as 0 goals give 100 and 3 give 10 at
    // the same intensity of 6.
    for (const Case& c :
         {Case{0, 100, 6}, Case{3, 10, 6}, Case{4, 5, 5}, Case{6, 5, 5}, Case{7, 3, 4}, Case{10, 3, 4},
          Case{11, 2, 3}, Case{15, 2, 3}, Case{16, 1, 2}, Case{20, 1, 2}, Case{21, 1, 1}})
    {
        EXPECT_EQ(Logic().CalcScoreMult(c.mGoals), c.mMult) << c.mGoals;
        EXPECT_EQ(LogicMgr::CalcMusicIntensity(c.mGoals), c.mIntensity) << c.mGoals;
    }
    // When all pegs must be cleared, having no goals left is not the end, so the multiplier stays
    // at 10 and does not jump to 100.
    Logic().mClearAllPegs = true;
    EXPECT_EQ(Logic().CalcScoreMult(0), 10);
}

TEST_F(RulesTest, BigShotEarnsThreeBallsInOrderAndScoreStopsAtZero)
{
    Logic().mGoalPegs.insert(NewPeg(1, 1));
    Logic().mShotScore = 20000;
    Logic().mBallsLeft[0] = 2;
    // A single step from 20000 to 130000 passes all three scores that earn a ball. Each must be
    // paid, taking the balls from 2 to 5, with its own sound in rising order.
    Logic().IncShotScore(110000);
    EXPECT_EQ(Logic().mBallsLeft[0], 5);
    EXPECT_EQ(PegSounds(), (std::vector<int>{SOUND_EXTRABALL, SOUND_EXTRABALL + 1, SOUND_EXTRABALL + 2}));
    EXPECT_EQ(Logic().mStats[0].mScoreFreeBalls[2], 1);
    EXPECT_TRUE(Logic().mExtraBallThisShot);

    Logic().mScore[0] = 300;
    // The board keeps its own copy of the first player's points, so both are set and both must
    // stop at 0 when 500 is taken from 300.
    mBoard->mPlayerOnePoints = 300;
    Logic().IncScore(-500, false);
    EXPECT_EQ(Logic().mScore[0], 0);
    EXPECT_EQ(mBoard->mPlayerOnePoints, 0);
    Logic().IncNumBalls(-9, 0, false);
    EXPECT_EQ(Logic().mBallsLeft[0], 0);
}

TEST_F(RulesTest, GoalPegsAreChosenFromTheVariablePegs)
{
    struct Case
    {
        int mFixedGoals, mVariable, mGoals;
    };
    // Goals set in the level count towards the 25: with 3 fixed ones only 22 of the 30 variable
    // pegs are chosen. With 20 variable pegs all of them become goals.
    for (const Case& c : {Case{0, 40, 25}, Case{0, 20, 20}, Case{3, 30, 25}})
    {
        std::vector<PhysObj*> objects;
        for (int i = 0; i < c.mFixedGoals + c.mVariable; ++i)
        {
            // Ten pegs to a row, 50 apart, with rows 60 apart, so that no two share a place.
            PhysObj* peg =
                NewPeg(static_cast<float>(50 + (i % 10) * 50), static_cast<float>(100 + (i / 10) * 60));
            if (i < c.mFixedGoals)
            {
                peg->mZidInfo->mVariable = false;
                peg->mZidInfo->mType = ZID_GOAL;
            }
            objects.push_back(peg);
        }
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_goals", LevelBytes(objects))));
        EXPECT_EQ(Logic().mGoalPegs.size(), static_cast<size_t>(c.mGoals));
        int fixedGoals = 0;
        for (const SmartPtr<PhysObj>& peg : Logic().mGoalPegs)
            fixedGoals += peg->mZidInfo->mVariable ? 0 : 1;
        // The pegs fixed as goals must all still be goals; the total alone would also be right if
        // others had taken their place.
        EXPECT_EQ(fixedGoals, c.mFixedGoals);
    }
}

TEST_F(RulesTest, PowerPegsSitHighAndApart)
{
    StartLevel(8, 10);
    std::vector<PhysObj*> power;
    for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
        if (peg->mZidInfo->mType == ZID_POWERUP)
            power.push_back(peg.get());
    ASSERT_EQ(power.size(), 2u);
    for (PhysObj* peg : power)
        EXPECT_LT(peg->GetYPos(), 350);
    const float dx = power[0]->GetXPos() - power[1]->GetXPos();
    const float dy = power[0]->GetYPos() - power[1]->GetYPos();
    // Compares squares to save the root: 22500 is a distance of 150.
    EXPECT_GE(dx * dx + dy * dy, 22500);
}

TEST_F(RulesTest, LevelEndRules)
{
    Logic().mDuel = true;
    // A tie in a duel is not a win for the first player.
    Logic().mScore[0] = Logic().mScore[1] = 500;
    EXPECT_FALSE(Logic().BeatLevel());
    Logic().mDuel = false;
    for (const auto& [plays, bonus] :
         {std::pair{1, 100000}, std::pair{2, 50000}, std::pair{3, 25000}, std::pair{4, 0}})
    {
        Logic().mAdventurePlays = plays;
        EXPECT_EQ(Logic().GetAdventureLevelReplayBonus(), bonus);
    }
    Logic().mClearAllPegs = true;
    // When all pegs must be cleared, an ordinary peg counts as one still to hit, so the goals left
    // are 1 although mGoalPegs is empty.
    Logic().mOtherPegs.insert(NewPeg(1, 1));
    EXPECT_FALSE(Logic().BeatLevel());
    EXPECT_EQ(Logic().GetGoalPegsLeft(), 1);
}

TEST_F(RulesTest, AFireballsFlamePuffsEachStartAtTheirOwnTurn)
{
    StartLevel();
    Logic().SetState(LOGIC_SHOT);
    Ball* ball = new Ball(false);
    ball->mFireball = true;
    ball->SetAbsPos(320, 100);
    mBoard->AddObj(ball);
    // Each update with a burning ball adds one puff, so 12 updates make 12.
    for (int i = 0; i < 12; ++i)
        Logic().UpdateShotBalls();
    std::vector<Effect*> puffs;
    mBoard->mEffectMgr->GetEffectsByType(puffs, EffectType::FireballFire);
    ASSERT_EQ(puffs.size(), 12u);
    std::set<int> turns;
    for (const Effect* puff : puffs)
    {
        EXPECT_EQ(puff->mDuration, 60);
        // For this effect mSize holds the start angle in whole degrees, so 360 itself is out of
        // range.
        EXPECT_TRUE(puff->mSize >= 0 && puff->mSize < 360) << puff->mSize;
        turns.insert(puff->mSize);
    }
    // More than 6 different angles among 12, not 12, since random angles may repeat.
    EXPECT_GT(turns.size(), 6u) << "the drawing turns each puff by its start angle";
}

// Only a score above the ace score aces the level, for its ribbon and for the aced levels alike: a
// tie with the ace score is as far from an ace as a score just below it.
TEST_F(RulesTest, OnlyAScoreAboveTheAceScoreAcesTheLevel)
{
    struct Row
    {
        int mScore;
        bool mAced;
    };
    const Row rows[] = {{999, false}, {1000, false}, {1001, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "score " << row.mScore);
        StageMgr& stages = mApp.Stages();
        SmartPtr<LevelInfo> info = new LevelInfo();
        info->mAceScore = 1000;
        // Put in before StartLevel, under the name of the file it loads, so that the level finds
        // its ace score.
        stages.mLevelMap["_field"] = info;
        StartLevel(1, 2);
        PlayerInfo player;
        // Declared after the player, so it is destroyed first and the application does not keep a
        // pointer to a player that is gone.
        const ScopedValue<PlayerInfo*> current(mApp.mCurPlayer, &player);
        ASSERT_TRUE(player.GetmAcedLevelSet().empty());
        // With both sets empty nothing is left to hit and the level counts as won; the rows then
        // differ by their score alone.
        Logic().mGoalPegs.clear();
        Logic().mOtherPegs.clear();
        Logic().mScore[0] = row.mScore;
        ASSERT_EQ(mBoard->mEffectMgr->GetEffectByType(EffectType::Ribbon), nullptr);
        Logic().DoLevelDone();
        EXPECT_EQ(Logic().mState, LOGIC_LEVELDONE);
        const Effect* ribbon = mBoard->mEffectMgr->GetEffectByType(EffectType::Ribbon);
        EXPECT_EQ(ribbon != nullptr && ribbon->mVariant == 1, row.mAced) << "the aced ribbon";
        // The ribbon comes from DoLevelDone and the aced levels from this call. The two compare
        // the score separately, so each is checked at the tie.
        mBoard->CheckAcedAccomplishment();
        EXPECT_EQ(player.GetmAcedLevelSet().count("_field"), row.mAced ? 1u : 0u) << "the aced levels";
    }
}

} // namespace
} // namespace Veze::Test

namespace Veze::Test
{
namespace
{

TEST_F(RulesTest, ReplayedPressIsPlayedWhenTheShotReachesItsTick)
{
    StartLevel();
    Logic().SetState(LOGIC_SHOT);
    Ball* held = new Ball(false);
    // The held ball keeps the shot running, so the state's ticks can reach the recorded press.
    held->mHeld = true;
    mBoard->AddObj(held);
    Logic().mReplayRunning = true;
    Logic().mClicks.push_back({5, false, false});
    int playedAt = -1;
    for (int i = 0; i < 10 && playedAt < 0; ++i)
    {
        Logic().Update();
        if (Logic().mFireHeld)
            playedAt = Logic().mStateTicks;
    }
    // The press recorded for tick 5 is seen with the count at 6, since the update that plays it
    // also moves the count on.
    EXPECT_EQ(playedAt, 6);
    EXPECT_TRUE(Logic().mClicks.empty());
}

TEST_F(RulesTest, DuelTurnsSwapShootersAndTheirAngles)
{
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(2, 4)))));
    Logic().mDuel = true;
    Logic().mCurPlayer = 0;
    Logic().mBallsLeft[0] = Logic().mBallsLeft[1] = 3;
    // The waiting player's aim is 250 and the launcher stands at 290. The turn swaps them, so each
    // player finds the launcher as they left it.
    Logic().mOtherPlayerAngle = 250 * kDeg;
    mBoard->mGun->SetAngle(290 * kDeg, true);
    Logic().BeginTurn(true);
    EXPECT_EQ(Logic().mCurPlayer, 1);
    EXPECT_NEAR(Logic().mOtherPlayerAngle / kDeg, 290, 1e-3);
    EXPECT_NEAR(Logic().mAimAngle / kDeg, 250, 1e-3);

    // The first player has no balls left, so the turn does not pass over and the second player
    // shoots again.
    Logic().mBallsLeft[0] = 0;
    Logic().BeginTurn(true);
    EXPECT_EQ(Logic().mCurPlayer, 1);
}

TEST_F(RulesTest, AvoidSidesKeepsTextsInside)
{
    // A text 80 wide reaches 40 to each side of its position. Moved to 90 it starts at 50, and
    // moved to 610 it ends at 650; a text already between these stays.
    for (const auto& [x, after] :
         {std::pair{5.0f, 90.0f}, std::pair{690.0f, 610.0f}, std::pair{300.0f, 300.0f}})
    {
        FloatingText* t = Logic().AddStandardText("wide", x, 100, -1);
        // Set by hand, so the result does not depend on the width the font gives the word.
        t->mTextWidth = 80;
        Logic().AvoidSides(t);
        EXPECT_FLOAT_EQ(t->mX, after) << x;
    }
}

TEST_F(RulesTest, ChallengeModifiersApplyOncePerSetUp)
{
    TrophyInfo trophy;
    trophy.mGravityMod = 2.0f;
    trophy.mProjSpeedMod = 1.5f;
    trophy.mNumOrange = 4;
    trophy.mBalls = 3;
    mBoard->mTrophy = &trophy;
    mBoard->mLevelAttempts = 1;
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(2, 4)))));
    EXPECT_FLOAT_EQ(PhysObj::mGravity, 2 * PhysObj::mDefaultGravity);
    EXPECT_FLOAT_EQ(mBoard->mGun->mSpeed, 6.0f);
    EXPECT_EQ(Logic().mGoalPegs.size(), 4u);
    EXPECT_EQ(Logic().mBallsLeft[0], 3);
    // The second load must start from the default values. Changing the already changed ones again
    // would give four times the gravity and a speed of 9.
    ASSERT_TRUE(mBoard->LoadLevel(mBoard->mLevelName));
    EXPECT_FLOAT_EQ(PhysObj::mGravity, 2 * PhysObj::mDefaultGravity);
    EXPECT_FLOAT_EQ(mBoard->mGun->mSpeed, 6.0f);
    // The trophy lives on this test's stack while the board outlives the test body, so the pointer
    // is taken back.
    mBoard->mTrophy = nullptr;
}

TEST_F(RulesTest, QuickPlayRecordsTheLevelInThePlayersStatistics)
{
    StatsMgr& stats = mApp.Stats();
    stats.mName = "tester";
    mApp.mGameMode = GAMEMODE_QUICKPLAY;
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    TelemetryRecorder telemetry;
    StartLevel(1, 3);
    // Scores are recorded in whole thousands, rounded down: 12999 gives 12, and the 999 of the
    // lost game gives 0.
    Logic().mScore[0] = 12999;
    Logic().mGoalPegs.clear();
    Logic().mOtherPegs.clear();
    Logic().mLevelStats.mBallsLeftAtGoals[0] = 4;
    Logic().DoLevelDone();
    // A reference, not a copy: the checks after the second game read the same record with that
    // game added.
    const LevelStats& record = stats.GetStatsForLevel("_field");
    EXPECT_EQ(record.mWins, 1);
    EXPECT_EQ(record.mWinScore, 12);
    EXPECT_EQ(record.mBallsLeftAtGoals[0], 4);
    EXPECT_EQ(stats.mNumGames, 1);
    EXPECT_EQ(ReportedOutcomes(telemetry), std::vector<std::string>{"1"});
    EXPECT_TRUE(std::filesystem::exists(stats.GetDefaultPath()));

    // The pegs are left standing this time, so the level is lost with its 3 goals remaining.
    StartLevel(1, 3);
    Logic().mScore[0] = 999;
    Logic().mLevelStats.mBallsLeftAtGoals[1] = 4;
    Logic().DoLevelDone();
    EXPECT_EQ(record.mLosses, 1);
    EXPECT_EQ(record.mLossScore, 0);
    EXPECT_EQ(record.mGoalPegsLeft, 3);
    // The 4 was set for this game, but a lost game does not add its balls left to the record.
    EXPECT_EQ(record.mBallsLeftAtGoals[1], 0);
    EXPECT_EQ(ReportedOutcomes(telemetry), (std::vector<std::string>{"1", "2"}));
}

TEST_F(RulesTest, DuelRecordsNoStatisticsButReportsTheLevel)
{
    StatsMgr& stats = mApp.Stats();
    mBoard->mGameMode = GAMEMODE_DUEL;
    StartLevel(1, 3);
    TelemetryRecorder telemetry;
    Logic().DoLevelDone();
    EXPECT_EQ(ReportedOutcomes(telemetry), std::vector<std::string>{"1"});
    EXPECT_EQ(stats.mNumGames, 0);
    EXPECT_TRUE(stats.mLevelStats.empty());
}

TEST_F(RulesTest, TheEndOfALevelReportsSixEventsOfThreeValues)
{
    // The current level is the second of the first stage.
    SmartPtr<StageInfo> stage = new StageInfo();
    for (int index = 0; index < 2; ++index)
    {
        SmartPtr<LevelInfo> level = new LevelInfo();
        // Level numbers count from 0 within the stage, so mCurLevel 1 below is the second level.
        level->mLevelNum = index;
        level->mLevelName = "_field";
        stage->mLevels.push_back(level);
    }
    mApp.Stages().mStages.assign(1, stage);
    mApp.mCurStage = 0;
    mApp.mCurLevel = 1;
    mBoard->mGameMode = GAMEMODE_DUEL;
    StartLevel(1, 3);
    Logic().mScore[0] = 5000;
    Logic().mScore[1] = 9000;
    Logic().mScoreAtLevelStart[0] = 1000;
    mBoard->mZoomCount = 1;
    TelemetryRecorder telemetry;
    Logic().DoLevelDone();

    const std::vector<TelemetryRecorder::Event> events = telemetry.Events();
    ASSERT_EQ(events.size(), 6u);
    // The reports must come in this order, which is not the order of their ids.
    const std::vector<int> ids = {2412, 2413, 2414, 2410, 2411, 2437};
    const std::string game = std::to_string(static_cast<uint64_t>(mBoard->GameID()));
    using Param = std::pair<std::string, std::string>;
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(events[i].mType, "VELQUINTRACKING::CUSTOM");
        EXPECT_EQ(events[i].mId, ids[i]);
        ASSERT_EQ(events[i].mParams.size(), 3u) << ids[i];
        EXPECT_EQ(events[i].mParams[0], (Param{"15", game})) << ids[i];
    }
    // The level key joins stage and level, both counted from 1: 1 * 256 + 2 = 258 for the second
    // level of the first stage.
    EXPECT_EQ(events[0].mParams[1], (Param{"15", "258"}));
    EXPECT_EQ(events[0].mParams[2], (Param{"15", "1"}));
    EXPECT_EQ(events[1].mParams[2], (Param{"15", "Duel"}));
    // Only the first player's values.
    const int score = Logic().mScore[0];
    EXPECT_EQ(events[2].mParams[1], (Param{"14", std::to_string(score)}));
    EXPECT_EQ(events[3].mParams[1], (Param{"15", "-1"})) << "a duel records no level statistics";
    EXPECT_EQ(events[5].mParams[1], (Param{"15", "1"})) << "the close-up view was used";
    EXPECT_EQ(events[5].mParams[2], (Param{"15", std::to_string(score - Logic().mScoreAtLevelStart[0])}));

    // Without a current level the level key is 0.
    mApp.Stages().mStages.clear();
    StartLevel(1, 3);
    Logic().DoLevelDone();
    // The recorder still holds the first report, so the new one is the second, at index 1.
    ASSERT_EQ(telemetry.Events(DudezaMgr::EVENT_LEVEL_END).size(), 2u);
    EXPECT_EQ(telemetry.Events(DudezaMgr::EVENT_LEVEL_END)[1].mParams[1].second, "0");
}

} // namespace
} // namespace Veze::Test
