// The finale, style shots and the free-ball bucket: slow motion and its glide, the look-ahead,
// the finale's start and ball bonus, the zoom, style-shot placement, points and texts, the
// bucket's catches, fever buckets, plain and linked holes, the bucket's travel and the spooky
// wrap-around.
#include "tests/game/rules/BoardFixture.h"

#include "framework/graphics/Graphics.h"
#include "game/board/CollisionMgr.h"
#include "game/board/Hole.h"
#include "game/board/Mover.h"
#include "game/data/TrophyMgr.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/MarqueeWidget.h"
#include "game/rules/InterfaceMgr.h"

#include <cmath>

namespace Veze::Test
{
namespace
{

// Does nothing; only its address matters. A test installs it as the collision callback to see
// whether the look-ahead replaced the callback or returned before simulating.
void SentinelNotify(PhysObj*, PhysObj*) {}

// Builds small levels and drives the rules directly, often one update at a time, then reads the
// results from the log of played sounds, the effects and the floating texts. The helpers only
// collect or count, so a test that compares several cases has to clear those lists between them.
class FinaleTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // Each sound gets an id of its own, because CountPlayed tells sounds apart by id alone.
        // This comes after the base SetUp so that the numbers given here stand.
        int id = 200;
        for (int* sound : {&SOUND_SIGH, &SOUND_SLOWMO, &SOUND_FIREWORKS1, &SOUND_FIREWORKS2,
                           &SOUND_SCORECOUNTER, &SOUND_FREEBALL, &SOUND_SKILLSHOT, &SOUND_RAINBOW,
                           &SOUND_SPOOKYBALL2, &SOUND_SPOOKYBALL3, &SOUND_SPOOKYBALL4})
            *sound = id++;
    }
    void TearDown() override
    {
        // Some tests point mTrophy at a local variable, which is gone by now. It is cleared before
        // the base class takes the board down.
        mBoard->mTrophy = nullptr;
        BoardFixture::TearDown();
    }

    // Loads a level of OBJECTS over the test's base level and begins the first turn.
    void StartLevel(std::vector<PhysObj*> objects, bool movingBucket = true)
    {
        ASSERT_TRUE(WriteBaseLevel((mDir / "levels").string(), movingBucket));
        // Vertical walls at x 0 and x 650 close the sides of each level, so the callers list only
        // the pegs they need.
        objects.push_back(new Line(0, 0, 0, 560));
        objects.push_back(new Line(650, 560, 650, 0));
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile("finale", LevelBytes(objects))));
        // The pegs appear at the level start; the turn begins with them all shown.
        Logic().SpeedTransition();
        Logic().BeginTurn(false);
    }

    // A ball in play at (x, y) moving by (vx, vy).
    Ball* AddBall(float x, float y, float vx, float vy, int slot = 0)
    {
        Ball* ball = new Ball(false);
        ball->SetPos(x, y);
        ball->SetVelocity(vx, vy);
        mBoard->AddObj(ball);
        // The slot is set once the ball is on the board, so the caller's number is the one that
        // stays.
        ball->mSlotId = slot;
        return ball;
    }

    // Returns the first object with the id, or null. A negative subId accepts any sub-id. The cast
    // is not checked, so T must be the real type of the object with that id.
    template <class T> T* FindById(const std::string& id, int subId = -1)
    {
        for (const SmartPtr<PhysObj>& obj : mBoard->mObjects)
            if (obj->mId == id && (subId < 0 || obj->mSubId == subId))
                return static_cast<T*>(obj.get());
        return nullptr;
    }

    int CountPlayed(int soundId)
    {
        int n = 0;
        for (const PlayedSound& s : PlayedSounds())
            n += s.mId == soundId ? 1 : 0;
        return n;
    }

    int CountEffects(EffectType type)
    {
        std::vector<Effect*> found;
        mBoard->mEffectMgr->GetEffectsByType(found, type);
        return static_cast<int>(found.size());
    }

    // The pointers lead into the manager's own list and in its order, so they must not be used
    // after Clear or after their text is erased.
    std::vector<FloatingText*> Texts()
    {
        std::vector<FloatingText*> texts;
        for (FloatingText& t : mBoard->mFloatingTextMgr->mTexts)
            texts.push_back(&t);
        return texts;
    }

    // Compares whole source lines, so a text that merely contains the words is not found.
    FloatingText* TextWith(const std::string& source)
    {
        for (FloatingText* t : Texts())
            for (const std::string& line : t->mSourceLines)
                if (line == source)
                    return t;
        return nullptr;
    }

    // Runs the managers for one tick (the rules, then effects, sounds and texts).
    void TickMgrs(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            mBoard->UpdateMgrs();
    }
};

// ---- slow motion

TEST_F(FinaleTest, SlowMotionTakesFullStepsByItsAccumulator)
{
    struct Case
    {
        int mSpeed;
        std::vector<int> mFullTicks;
    };
    // Each tick adds the speed to a counter, and reaching 1000 gives a full step and takes 1000
    // off. At 300 the counter reads 1200 at tick 4 (200 left), 1100 at tick 7 (100 left), 1000 at
    // tick 10 and 1200 at tick 14.
    for (const Case& c : {Case{250, {4, 8, 12}}, Case{100, {10, 20}}, Case{300, {4, 7, 10, 14}}})
    {
        mBoard->SetSlowMo(true, c.mSpeed);
        std::vector<int> full;
        for (int tick = 1; tick <= c.mFullTicks.back(); ++tick)
        {
            mBoard->UpdateSlowMo();
            if (!mBoard->mSlowMoSkipTick)
                full.push_back(tick);
        }
        EXPECT_EQ(full, c.mFullTicks) << c.mSpeed;
        EXPECT_TRUE(mBoard->mSlowMo);
    }
}

// A switch leaves nothing of the slow motion before it: a replay slowed by a held finger stays
// slow until the finger lets go, and does not zoom onto the ball.
TEST_F(FinaleTest, EverySwitchStartsSlowMotionAfresh)
{
    // Fills each field a switch has to reset: a hold, the zoom flag, a skipped tick and a counter
    // of 3 * 100 = 300.
    mBoard->SetSlowMo(true, 100);
    mBoard->mSlowMoHoldTicks = 5;
    mBoard->mFeverZoom = true;
    for (int tick = 0; tick < 3; ++tick)
        mBoard->UpdateSlowMo();
    ASSERT_TRUE(mBoard->mSlowMoSkipTick);
    ASSERT_EQ(mBoard->mSlowMoAccum, 300);

    for (const bool on : {false, true})
    {
        mBoard->SetSlowMo(on, 250);
        EXPECT_EQ(mBoard->mSlowMo, on);
        EXPECT_EQ(mBoard->mSlowMoHoldTicks, 0) << on;
        EXPECT_FALSE(mBoard->mSlowMoSkipTick) << on;
        EXPECT_EQ(mBoard->mSlowMoAccum, 0) << on;
        EXPECT_FALSE(mBoard->mFeverZoom) << on;
    }
    // With no hold set, the slow motion has no end of its own, however long it runs.
    for (int tick = 0; tick < 1000; ++tick)
        mBoard->UpdateSlowMo();
    EXPECT_TRUE(mBoard->mSlowMo);
    EXPECT_EQ(mBoard->mSlowMoSpeed, 250);

    // The speed-up begins in the tick the hold runs out.
    mBoard->mSlowMoHoldTicks = 1;
    mBoard->UpdateSlowMo();
    EXPECT_TRUE(mBoard->mSlowMoEnding);
    // The first step of 20 is taken in that same tick: 250 + 20 = 270.
    EXPECT_EQ(mBoard->mSlowMoSpeed, 270);
}

TEST_F(FinaleTest, MissedFinaleSighsOnceOnTheWayBackToFullSpeed)
{
    Logic().mFeverCheckArmed = true;
    mBoard->SetSlowMo(true, 100);
    mBoard->mSlowMoHoldTicks = 100;
    std::vector<int> sighSpeeds;
    // The hold takes 100 ticks and the climb from 100 to 1000 in steps of 20 takes about 45, so
    // 200 ticks are enough and still stop a loop that would never end.
    for (int tick = 0; tick < 200 && mBoard->mSlowMo; ++tick)
    {
        const int before = CountPlayed(SOUND_SIGH);
        mBoard->UpdateSlowMo();
        if (CountPlayed(SOUND_SIGH) != before)
            sighSpeeds.push_back(mBoard->mSlowMoSpeed);
    }
    ASSERT_EQ(sighSpeeds.size(), 1u);
    // The sigh belongs to the tick in which the speed first reaches 900. With steps of 20 that
    // speed lies between 900 and 919.
    EXPECT_GE(sighSpeeds[0], 900);
    EXPECT_LE(sighSpeeds[0], 919);
    EXPECT_FALSE(mBoard->mSlowMo);
    EXPECT_EQ(mBoard->mSlowMoSpeed, 250);
    ASSERT_NE(Logic().mSighSound, nullptr);
    // Not armed (the finale began): no sigh.
    Logic().KillSighSound();
    Logic().mFeverCheckArmed = false;
    // From 880 a single step reaches 900, the speed at which the armed case sighed, so silence
    // here is due to the flag alone.
    mBoard->SetSlowMo(true, 880);
    mBoard->mSlowMoEnding = true;
    mBoard->UpdateSlowMo();
    EXPECT_EQ(Logic().mSighSound, nullptr);
}

// ---- the look-ahead

TEST_F(FinaleTest, LookAheadSeesTheLastGoalPegOnlyWithinFourSteps)
{
    StartLevel({NewPeg(325, 300), NewPeg(100, 300)});
    // The pegs are told apart by their x position, so the test does not depend on the order in
    // which the level stores them.
    PhysObj* near = nullptr;
    for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
        if (peg->GetXPos() == 325)
            near = peg.get();
    ASSERT_NE(near, nullptr);
    Logic().mPowerType[0] = POWERUP_GUIDE;

    // Two goal pegs left: false, and nothing is simulated.
    Logic().mGoalPegs.clear();
    Logic().mOtherPegs.clear();
    for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
        Logic().mGoalPegs.insert(peg);
    Ball* ball = AddBall(325, 280, 0, 3);
    // If the look-ahead had begun to simulate, it could have put its own callback in place.
    // Finding this one afterwards shows that it gave up on the peg count.
    PhysObj::mNotifyCollisionFunc = &SentinelNotify;
    EXPECT_FALSE(mBoard->CheckForFever(ball));
    EXPECT_EQ(PhysObj::mNotifyCollisionFunc, &SentinelNotify);

    Logic().mGoalPegs.clear();
    Logic().mGoalPegs.insert(SmartPtr<PhysObj>(near));
    struct Case
    {
        float mY, mVy;
        bool mHit;
    };
    // The ball 30 above the peg's centre hits it; from 100 above it is still short when the
    // look-ahead stops. The ball at 560 is already below the peg and moves away.
    for (const Case& c : {Case{270, 3, true}, Case{200, 3, false}, Case{560, 5, false}})
    {
        ball->SetPos(325, c.mY);
        ball->SetVelocity(0, c.mVy);
        const int hits = Logic().mShotPegsHit;
        EXPECT_EQ(mBoard->CheckForFever(ball), c.mHit) << c.mY;
        // The real board is untouched.
        EXPECT_EQ(ball->mY, c.mY);
        // The look-ahead runs the ball forward, so position, speed, the peg's hit flag, the hit
        // counter and the collision list must all read as before. A trace left here would change
        // the real shot.
        EXPECT_EQ(ball->mVelY, c.mVy);
        EXPECT_FALSE(near->mZidInfo->mHit);
        EXPECT_EQ(Logic().mShotPegsHit, hits);
        EXPECT_TRUE(mBoard->mCollisionMgr->mCollisions.empty());
    }
}

TEST_F(FinaleTest, SpaceBlastDecidesWhenItsGreenPegReachesEveryGoalPeg)
{
    StartLevel({NewPeg(325, 300), NewPeg(400, 300), NewPeg(200, 300)});
    std::vector<SmartPtr<PhysObj>> pegs(Logic().mPegs.begin(), Logic().mPegs.end());
    Logic().mGoalPegs.clear();
    Logic().mOtherPegs.clear();
    PhysObj* green = nullptr;
    for (const SmartPtr<PhysObj>& peg : pegs)
    {
        // The peg in the middle carries the power and moves to the other pegs; its two neighbours
        // are the goal pegs. The ball can only hit the middle one, so the answer depends on the
        // blast.
        if (peg->GetXPos() == 325)
        {
            peg->SetZidType(ZID_POWERUP);
            Logic().mOtherPegs.insert(peg);
            green = peg.get();
        }
        else
        {
            Logic().mGoalPegs.insert(peg);
        }
    }
    Logic().mPowerType[0] = POWERUP_SPACEBLAST;
    Ball* ball = AddBall(325, 270, 0, 3);
    // The goal peg at 200 is 125 away: out of reach.
    EXPECT_FALSE(mBoard->CheckExploderForFever(green));
    EXPECT_FALSE(mBoard->CheckForFever(ball));
    // What remains is the peg at 400, which is 75 away and within reach. The loop runs over the
    // copy, so erasing from mGoalPegs does not disturb it.
    for (const SmartPtr<PhysObj>& peg : pegs)
        if (peg->GetXPos() == 200)
            Logic().mGoalPegs.erase(peg);
    EXPECT_TRUE(mBoard->CheckExploderForFever(green));
    EXPECT_TRUE(mBoard->CheckForFever(ball));
}

// ---- the finale

TEST_F(FinaleTest, FeverStartsOnceRaisesTheBucketsAndSendsTheBucketAway)
{
    StartLevel({NewPeg(325, 300)});
    Logic().mFeverCheckArmed = true;
    Logic().DoFever();
    EXPECT_TRUE(Logic().mFever);
    EXPECT_EQ(mApp.mCurMusicTrack, 0);
    EXPECT_TRUE(mBoard->mSlowMo);
    EXPECT_EQ(mBoard->mSlowMoSpeed, 100);
    // The finale starts at a tenth of full speed and climbs to half of it. The step of 1 replaces
    // the 20 of an ordinary return and makes the glide slow.
    EXPECT_EQ(mBoard->mSlowMoTargetSpeed, 500);
    EXPECT_EQ(mBoard->mSlowMoSpeedStep, 1);
    // The banner's twelve letters.
    EXPECT_EQ(CountEffects(EffectType::ExtremeFever), 12);
    for (int sub = 1; sub <= 5; ++sub)
    {
        const Hole* fever = FindById<Hole>("fever", sub);
        ASSERT_NE(fever, nullptr);
        EXPECT_TRUE(fever->IsCollidable() && fever->IsVisible()) << sub;
    }
    const Hole* bucket = FindById<Hole>("freeball");
    ASSERT_NE(bucket, nullptr);
    // The bucket object stays in the level but no longer catches; its mover gets new values to
    // carry it off.
    EXPECT_FALSE(bucket->IsCollidable());
    EXPECT_EQ(bucket->mMover->mType, -11);
    EXPECT_EQ(bucket->mMover->mRadius, 100);
    EXPECT_EQ(bucket->mMover->mTime, 20);

    // The glide climbs by one thousandth per tick.
    mBoard->UpdateSlowMo();
    EXPECT_EQ(mBoard->mSlowMoSpeed, 101);

    // Both values differ from what a start of the finale sets, track 0 and speed 100. If the
    // second call began the finale again, they would be overwritten.
    mApp.mCurMusicTrack = 5;
    mBoard->mSlowMoSpeed = 700;
    Logic().DoFever();
    EXPECT_EQ(mApp.mCurMusicTrack, 5);
    EXPECT_EQ(mBoard->mSlowMoSpeed, 700);
    EXPECT_EQ(CountEffects(EffectType::ExtremeFever), 12) << "one banner";
    // The bucket stays away at the next turn.
    Logic().ActivateFreeBall(true);
    EXPECT_FALSE(bucket->IsCollidable());
}

TEST_F(FinaleTest, TheBallsTrailOfSparksIsMadeATickOldWithSquaresOfOnePixel)
{
    StartLevel({NewPeg(325, 300)});
    for (const bool zen : {false, true})
    {
        mBoard->mEffectMgr->Clear();
        // The velocity (3, 4) is 5 long. Together with the 30 already travelled that makes the 35
        // units of path.
        Ball* ball = AddBall(300, 200, 3, 4);
        // 10 units a step: 35 units of path leave three trail points.
        ball->mTrailDist = 30;
        Logic().AddFeverSparks(ball, zen);
        std::vector<Effect*> trails, sparks;
        mBoard->mEffectMgr->GetEffectsByType(trails, EffectType::FeverTrail);
        mBoard->mEffectMgr->GetEffectsByType(sparks, EffectType::FeverSpark);
        ASSERT_EQ(trails.size(), 3u) << zen;
        for (const Effect* trail : trails)
            EXPECT_EQ(trail->mUpdateCnt, -1) << zen;
        // The lower limit is checked only without zen; with zen the number of sparks is left open.
        if (!zen)
            ASSERT_GE(sparks.size(), 3u) << "at least one spark sits on each trail point";
        for (const Effect* spark : sparks)
        {
            EXPECT_EQ(spark->mUpdateCnt, -1) << zen;
            EXPECT_EQ(spark->mSize, 1) << zen;
            EXPECT_EQ(spark->mGravity, 0) << zen;
            EXPECT_EQ(spark->mParam == 0, !zen) << "rainbow squares only without zen";
        }
        // Takes the ball away again, so the next round begins without it.
        mBoard->RemoveObj(ball);
    }
}

TEST_F(FinaleTest, FinaleTurnsEachBallLeftIntoBonusPoints)
{
    struct Case
    {
        const char* mName;
        bool mDuel;
        bool mFixedChallenge;
        int mBonus;
        int mConverted;
    };
    // A single game pays 10,000 for each ball left and a duel half of that. A challenge with a
    // fixed number of balls pays nothing and keeps all three.
    for (const Case& c : {Case{"single", false, false, 10000, 3}, Case{"duel", true, false, 5000, 3},
                          Case{"fixed-ball challenge", false, true, 10000, 0}})
    {
        SCOPED_TRACE(c.mName);
        TrophyInfo trophy;
        trophy.mBalls = 8;
        trophy.mLevels = {"a", "b"};
        // The trophy lives only as long as this round. The next round sets the pointer afresh, and
        // TearDown clears it after the last.
        mBoard->mTrophy = c.mFixedChallenge ? &trophy : nullptr;
        mBoard->mFloatingTextMgr->Clear();
        mBoard->mEffectMgr->Clear();
        // The counter sounds of the case before would otherwise be mixed into the pitches checked
        // at the end.
        static_cast<RecordingSounds&>(*mApp.mSoundManager).mLog.clear();
        LogicMgr& logic = Logic();
        logic.mDuel = c.mDuel;
        logic.mFever = true;
        logic.mGoalHitThisShot = true;
        logic.mHitPegs.clear();
        logic.mCurPlayer = 0;
        logic.mBallsLeft[0] = 3;
        // The rules and the ball tube keep separate counts, so both are set to 3. The check after
        // the loop reads the tube's.
        mBoard->mInterfaceMgr->SetNumBalls(3);
        logic.mShotScore = 1500;
        logic.mBonusDisplayed = 0;
        logic.mBonusTextTicks = 0;
        logic.SetState(LOGIC_POSTSHOT);

        std::vector<int> stepTicks;
        int score = logic.mShotScore;
        // Ends when the rules leave the post-shot state; the limit of 600 stops a run that never
        // does.
        for (int tick = 1; tick < 600 && logic.mState == LOGIC_POSTSHOT; ++tick)
        {
            TickMgrs();
            if (logic.mShotScore != score)
            {
                // Each change must be exactly one bonus, so two balls converted in the same tick
                // would fail. Over the single game the score goes from 1,500 to 31,500.
                EXPECT_EQ(logic.mShotScore - score, c.mBonus);
                score = logic.mShotScore;
                stepTicks.push_back(tick);
            }
        }
        ASSERT_EQ(static_cast<int>(stepTicks.size()), c.mConverted);
        EXPECT_EQ(mBoard->mInterfaceMgr->GetNumBalls(), 3 - c.mConverted);
        // A pause of 10 ticks between conversions.
        for (size_t i = 1; i < stepTicks.size(); ++i)
            EXPECT_EQ(stepTicks[i] - stepTicks[i - 1], 11);
        if (c.mConverted == 0)
            continue;
        // Rising texts from the ball tube, and the counter sound a step higher each time.
        int rising = 0;
        const std::string bonusText = c.mDuel ? "+5,000" : "+10,000";
        // The tube's bottom is in screen units; taking off the top of the play area gives the
        // board units the texts use.
        const float tubeY = static_cast<float>(mBoard->mInterfaceMgr->GetBallBottom() - mBoard->mPlayRect.mY);
        for (FloatingText* t : Texts())
        {
            // Text, upward speed and place are checked together, so that another text with the
            // same amount is not counted.
            if (t->mSourceLines == std::vector<std::string>{bonusText} && t->mVelY == -1 && t->mY < tubeY)
                ++rising;
        }
        EXPECT_EQ(rising, c.mConverted);
        std::vector<double> pitches;
        // Plays without a pitch are left out; each conversion is told by its rising pitch.
        for (const PlayedSound& s : PlayedSounds())
            if (s.mId == SOUND_SCORECOUNTER && s.mPitch != 0)
                pitches.push_back(s.mPitch);
        EXPECT_EQ(pitches, (std::vector<double>{1, 2, 3}));
    }
}

TEST_F(FinaleTest, TheFinaleTotalCountsUpAndStopsWhenItsTextIsGone)
{
    LogicMgr& logic = Logic();
    logic.mFever = true;
    logic.mShotScore = 12345;
    // With no ball left there is nothing to convert, so the score stays put while the total counts
    // up.
    mBoard->mInterfaceMgr->SetNumBalls(0);
    logic.SetState(LOGIC_POSTSHOT);
    logic.mStateTicks = 120;
    logic.AddFeverScoreText();
    ASSERT_NE(logic.mShotTotalTextId, 0);
    logic.mStateTicks = 121;
    EXPECT_TRUE(logic.UpdateFeverScoreText());
    EXPECT_EQ(logic.mBonusDisplayed, 1000); // steps of 1000 above a gap of 10000
    for (int i = 0; i < 100 && logic.mBonusDisplayed < logic.mShotScore; ++i)
        logic.UpdateFeverScoreText();
    // The count lands on the score itself and does not pass it, although 12,345 is no multiple of
    // the step.
    EXPECT_EQ(logic.mBonusDisplayed, 12345);
    EXPECT_FALSE(logic.UpdateFeverScoreText());

    // The higher score opens a new gap to count. The false below can then only mean that the text
    // is gone, not that the count had finished.
    logic.mShotScore = 50000;
    mBoard->mFloatingTextMgr->EraseText(logic.mShotTotalTextId);
    EXPECT_FALSE(logic.UpdateFeverScoreText());
}

// ---- the zoom

TEST_F(FinaleTest, ZoomFollowsTheBallPushedDownBelowTheMiddle)
{
    Ball* ball = AddBall(100, 0, 0, 0);
    struct Case
    {
        float mBallY, mZoomY;
    };
    // From 360 the centre moves 40 down, from 460 it moves 140 down, and from 550 it stops at 610,
    // short of the same 140. Sideways the ball at 100 gives a centre of 175.
    for (const Case& c : {Case{460, 600}, Case{360, 400}, Case{550, 610}})
    {
        ball->SetPos(100, c.mBallY);
        mBoard->UpdateZoom();
        EXPECT_FLOAT_EQ(mBoard->mZoomY, c.mZoomY) << c.mBallY;
        EXPECT_FLOAT_EQ(mBoard->mZoomX, 175);
    }
}

TEST_F(FinaleTest, DoubleTapZoomCentreIsPushedDownOnce)
{
    mBoard->mZoomTouchX = 384;
    mBoard->mZoomTouchY = 640; // 500 board units
    mBoard->BeginGorvelZoom();
    EXPECT_FLOAT_EQ(mBoard->mZoomY, 600);
    // The centre is pushed from 500 to 600 when the zoom begins. Adding the push at each update
    // would have moved it on, so two updates make the mistake visible.
    mBoard->UpdateZoom();
    mBoard->UpdateZoom();
    EXPECT_FLOAT_EQ(mBoard->mZoomY, 600);
}

TEST_F(FinaleTest, FeverZoomGrowsToFullAndNeverDrawsWhenDisabled)
{
    mBoard->SetSlowMo(true, 100);
    mBoard->mFeverZoom = true;
    mBoard->mZoomSlow = true;
    int ticks = 0;
    // The loop ends when the zoom has grown fully and clears its flag. The limit of 60 is a little
    // above the 50 ticks expected.
    for (; ticks < 60 && mBoard->mFeverZoom; ++ticks)
        mBoard->UpdateZoom();
    EXPECT_NEAR(ticks, 50, 1);
    EXPECT_FLOAT_EQ(mBoard->mZoom, 1.0f);
    EXPECT_EQ(mBoard->mZoomHoldTicks, 10);
    EXPECT_FALSE(mBoard->mFeverZoom);
    EXPECT_EQ(mBoard->mZoomUiTicks, 20);
    EXPECT_TRUE(mBoard->DoZoom(nullptr));
    // When DoZoom returns true it has left a transform on the stack, which the caller must pop
    // after drawing. Without this the transform would stay on for later drawing.
    Graphics::PopTransform();
    EXPECT_TRUE(ZidInfo::mFullSized);
    // The score pods do not magnify: they hide while the board draws zoomed.
    EXPECT_FALSE(mBoard->mLeftMarquee->mVisible);
    EXPECT_FALSE(mBoard->mRightMarquee->mVisible);
    // What the board objects and effects see of it (bricks, the banner's letters).
    const BoardObjectHost& host = *mBoard;
    EXPECT_FLOAT_EQ(host.GetMagnification(), 1.0f);
    EXPECT_TRUE(host.IsMagnificationEnabled());

    mBoard->ClearZoom();
    // Disabling stops only the drawing: the zoom value still grows, while the interface stays
    // usable and the shared full-size flag and the score pods go back to normal.
    mBoard->mZoomEnabled = false;
    mBoard->mFeverZoom = true;
    mBoard->UpdateZoom();
    EXPECT_GT(mBoard->mZoom, 0);
    EXPECT_EQ(mBoard->mZoomUiTicks, 0);
    EXPECT_FALSE(mBoard->DoZoom(nullptr));
    EXPECT_FALSE(ZidInfo::mFullSized);
    EXPECT_FALSE(host.IsMagnificationEnabled());
    EXPECT_TRUE(mBoard->mLeftMarquee->mVisible);
    EXPECT_TRUE(mBoard->mRightMarquee->mVisible);
}

// ---- style shots

TEST_F(FinaleTest, StyleShotsAtOneSpotStackUpAndTowardTheMiddle)
{
    struct Case
    {
        float mX;
        float mSecondX, mThirdX;
    };
    // Titles left of the middle move right and those on the right move left, 50 at a time. At the
    // middle, 325, they go right.
    for (const Case& c : {Case{300, 350, 400}, Case{325, 375, 425}, Case{400, 350, 300}})
    {
        mBoard->mFloatingTextMgr->Clear();
        // A gap of 100 ticks keeps the stack of the case before from being continued.
        Logic().mStateTicks += 100;
        std::vector<float> xs;
        std::vector<float> ys;
        for (int i = 0; i < 3; ++i)
        {
            Logic().DoStyleShot(STYLESHOT_SKILLSHOT, c.mX, 300, nullptr);
            // Each of these shots adds a title and then its score line, so the newest title is the
            // last text but one.
            FloatingText* title = Texts()[Texts().size() - 2];
            xs.push_back(title->mX);
            ys.push_back(title->mY);
            // Five ticks between the shots stay well under the 20 at which a new stack begins.
            Logic().mStateTicks += 5;
        }
        EXPECT_EQ(xs, (std::vector<float>{c.mX, c.mSecondX, c.mThirdX})) << c.mX;
        EXPECT_EQ(ys, (std::vector<float>{300, 250, 200}));
    }
}

TEST_F(FinaleTest, StyleShotsLaterOrFartherAwayStartANewStack)
{
    struct Case
    {
        int mTicks;
        float mDx, mDy;
    };
    // The limits are exclusive: 20 ticks, or 20 units in one direction, already start a new stack,
    // while 19 ticks with 19.9 units both ways still join the old one.
    for (const Case& c : {Case{20, 0, 0}, Case{5, 20, 0}, Case{5, 0, -20}, Case{19, 19.9f, 19.9f}})
    {
        mBoard->mFloatingTextMgr->Clear();
        Logic().mStateTicks += 100;
        Logic().DoStyleShot(STYLESHOT_SKILLSHOT, 200, 300, nullptr);
        Logic().mStateTicks += c.mTicks;
        Logic().DoStyleShot(STYLESHOT_SKILLSHOT, 200 + c.mDx, 300 + c.mDy, nullptr);
        // The texts run title, line, title, line, so index 2 is the second shot's title.
        const FloatingText* title = Texts()[2];
        const bool stacked = c.mTicks < 20 && std::abs(c.mDx) < 20 && std::abs(c.mDy) < 20;
        EXPECT_FLOAT_EQ(title->mY, 300 + c.mDy - (stacked ? 50 : 0))
            << c.mTicks << " " << c.mDx << " " << c.mDy;
    }
}

TEST_F(FinaleTest, StyleShotTextsPointsAndCounts)
{
    LogicMgr& logic = Logic();
    // The counters must have a place for each style shot before one is counted.
    logic.mStyleShotCounts.assign(NUM_STYLESHOTS, 0);
    logic.DoStyleShot(STYLESHOT_LONGSHOT, 200, 300, nullptr);
    ASSERT_EQ(Texts().size(), 2u);
    const FloatingText& title = *Texts()[0];
    const FloatingText& line = *Texts()[1];
    EXPECT_EQ(title.mSourceLines, (std::vector<std::string>{"Long Shot!"}));
    EXPECT_EQ(title.mFontId, 8);
    EXPECT_EQ(title.mUpdateCnt, 0);
    EXPECT_EQ(title.mDuration, 200);
    EXPECT_EQ(title.mLayer, 2);
    EXPECT_EQ(line.mFontId, 6);
    // The score line starts 15 ticks behind its title, which begins at 0.
    EXPECT_EQ(line.mUpdateCnt, -15);
    EXPECT_EQ(line.mY, title.mY + static_cast<float>(LOGICMGR_STYLESHOT_SCORE_OFFSET_Y));
    EXPECT_EQ(logic.mShotStyleScore, 25000);
    EXPECT_EQ(logic.mStats[0].mStyleShotCount[STYLESHOT_LONGSHOT], 1);
    EXPECT_EQ(logic.mStyleShotCounts[STYLESHOT_LONGSHOT], 1);
    EXPECT_EQ(CountPlayed(SOUND_SKILLSHOT), 2);

    // A spinning feat lives longer and turns.
    mBoard->mFloatingTextMgr->Clear();
    logic.DoStyleShot(STYLESHOT_ORANGEATTACK, 200, 300, nullptr);
    EXPECT_EQ(Texts()[0]->mDuration, 250);
    EXPECT_FLOAT_EQ(Texts()[0]->mSpin, 0.3f);

    // No points (a duel-only feat in single play): the title alone.
    mBoard->mFloatingTextMgr->Clear();
    // Keeps the points earned so far, so both shots below can be shown to add nothing.
    const int style = logic.mShotStyleScore;
    logic.DoStyleShot(STYLESHOT_MEGASHOT, 200, 300, nullptr);
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_EQ(logic.mShotStyleScore, style);

    // The duel bonus key handed in directly: nothing shown, paid or counted.
    mBoard->mFloatingTextMgr->Clear();
    logic.mDuel = true;
    logic.DoStyleShot(STYLESHOT_DUELSHOTBONUS, 200, 300, nullptr);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(logic.mShotStyleScore, style);
    EXPECT_EQ(logic.mStats[0].mStyleShotCount[STYLESHOT_DUELSHOTBONUS], 0);
}

TEST_F(FinaleTest, SecondPowerTitleFollowsThePowerType)
{
    struct Case
    {
        PowerupType mType;
        const char* mTitle;
    };
    // The title depends on the power of the current player. The third power has no title of its
    // own.
    for (const Case& c : {Case{POWERUP_FLIPPERS, "Flip Out!"}, Case{POWERUP_CHAINLIGHTNING, "Power Surge!"},
                          Case{POWERUP_NUDGE, nullptr}})
    {
        mBoard->mFloatingTextMgr->Clear();
        Logic().mStateTicks += 100;
        Logic().mPowerType[0] = c.mType;
        Logic().DoStyleShot(STYLESHOT_DOUBLEPOWERUP, 200, 300, nullptr);
        // Without a title the score line shows alone.
        ASSERT_EQ(Texts().size(), c.mTitle != nullptr ? 2u : 1u) << c.mType;
        if (c.mTitle != nullptr)
        {
            EXPECT_EQ(Texts()[0]->mSourceLines, (std::vector<std::string>{c.mTitle}));
        }
        EXPECT_EQ(Texts().back()->mFontId, 6);
    }
}

TEST_F(FinaleTest, DuelBucketBonusesRiseWithEachCatch)
{
    LogicMgr& logic = Logic();
    logic.mDuel = true;
    std::vector<int> paid;
    std::vector<int> bonusCounts;
    for (int i = 0; i < 3; ++i)
    {
        // mShotStyleScore adds up over the shot, so the pay for one catch is the difference.
        const int before = logic.mShotStyleScore;
        logic.DoStyleShot(STYLESHOT_DUELSHOT, 200, 300, nullptr);
        paid.push_back(logic.mShotStyleScore - before);
        bonusCounts.push_back(logic.mStats[0].mStyleShotCount[STYLESHOT_DUELSHOTBONUS]);
    }
    EXPECT_EQ(paid, (std::vector<int>{2500, 5000, 7500}));
    // The second catch adds one bonus and the third adds two, so the count goes 0, 1, 3. Each
    // bonus is worth 2,500: the third catch pays 2,500 + 2 * 2,500 = 7,500.
    EXPECT_EQ(bonusCounts, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(logic.mStats[0].mStyleShotCount[STYLESHOT_DUELSHOT], 3);
}

TEST_F(FinaleTest, LongerLongShotsCountForAPlainOneUnlessTheirOwnIsOpen)
{
    struct Case
    {
        StyleShot mShot;
        int mOwnRequired;
        int mLongAfter, mOwnAfter;
    };
    // With nothing open for the longer shot, it takes one off the long shots, 2 to 1. If its own
    // count is open, that goes from 1 to 0 and the long shots keep their 2. A wall shot is no long
    // shot and changes neither.
    for (const Case& c : {Case{STYLESHOT_DOUBLELONGSHOT, 0, 1, 0}, Case{STYLESHOT_DOUBLELONGSHOT, 1, 2, 0},
                          Case{STYLESHOT_EXTRALONGSHOT, 0, 1, 0}, Case{STYLESHOT_WALLSHOT, 0, 2, 0}})
    {
        Logic().mStyleShotsRequired[STYLESHOT_LONGSHOT] = 2;
        Logic().mStyleShotsRequired[c.mShot] = c.mOwnRequired;
        Logic().DoStyleShot(c.mShot, 200, 300, nullptr);
        EXPECT_EQ(Logic().mStyleShotsRequired[STYLESHOT_LONGSHOT], c.mLongAfter) << c.mShot;
        EXPECT_EQ(Logic().mStyleShotsRequired[c.mShot], c.mOwnAfter) << c.mShot;
    }
}

TEST_F(FinaleTest, StylePointsLineIsHiddenAndSkippedForADuelMiss)
{
    LogicMgr& logic = Logic();
    logic.mShotStyleScore = 35000;
    logic.AddStyleScoreText(100, 200);
    const FloatingText* t = mBoard->mFloatingTextMgr->GetTextById(logic.mStyleTextId);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mSourceLines, (std::vector<std::string>{"+35,000 Style Points"}));
    // The count so far below zero keeps the line hidden when it is made.
    EXPECT_EQ(t->mUpdateCnt, -10000);

    // The id is cleared first, so that a new line would show up as a number other than 0.
    logic.mStyleTextId = 0;
    logic.mDuel = true;
    logic.mGoalHitThisShot = false;
    logic.AddStyleScoreText(100, 200);
    EXPECT_EQ(logic.mStyleTextId, 0);
}

// ---- the bucket

class BucketTest : public FinaleTest
{
protected:
    void SetUp() override
    {
        FinaleTest::SetUp();
        // The bucket does not move in this level, so a ball placed at kBucketX, kBucketY is in it
        // without waiting.
        StartLevel({NewPeg(325, 300)}, false);
        mBucket = FindById<Hole>("freeball");
        ASSERT_NE(mBucket, nullptr);
        Logic().mStyleShotCounts.assign(NUM_STYLESHOTS, 0);
        Logic().SetState(LOGIC_SHOT);
    }

    // Catches a ball of SLOT after PEGS pegs were hit in this shot.
    Ball* Catch(int pegs, int slot = 0)
    {
        // The rules read the number of pegs hit to choose the feat, so it is set before HoleHit.
        // The hole is reported directly, without running the physics. The tests ignore the
        // returned ball, which the catch takes off the board.
        Logic().mShotPegsHit = pegs;
        Ball* ball = AddBall(kBucketX, kBucketY, 0, 1, slot);
        Logic().HoleHit(mBucket, ball);
        return ball;
    }

    int Count(StyleShot shot) { return Logic().mStyleShotCounts[shot]; }

    Hole* mBucket = nullptr;
};

TEST_F(BucketTest, SingleZidCatchIsASkillShotWithABallButNoText)
{
    LogicMgr& logic = Logic();
    const int balls = logic.mBallsLeft[0];
    // Taken before the ball is added; the same number afterwards means the bucket removed the
    // ball.
    const size_t onBoard = mBoard->mBalls.size();
    Catch(1);
    EXPECT_EQ(Count(STYLESHOT_SKILLSHOT), 1);
    EXPECT_EQ(TextWith("Free Ball!"), nullptr);
    EXPECT_EQ(logic.mBallsLeft[0], balls + 1);
    EXPECT_TRUE(logic.mFreeBallThisShot);
    EXPECT_EQ(logic.mStats[0].mNumFreeBalls, 1);
    EXPECT_EQ(mBoard->mBalls.size(), onBoard);
    EXPECT_EQ(CountEffects(EffectType::CatcherGlow), 1);

    // A plain catch (no feat) says so.
    logic.mFreeBallThisShot = false;
    Catch(3, 1);
    EXPECT_NE(TextWith("Free Ball!"), nullptr);
    EXPECT_EQ(CountPlayed(SOUND_FREEBALL), 1);
    EXPECT_EQ(logic.mBallsLeft[0], balls + 2);
    // The second catch of the shot: a frenzy.
    Catch(3, 1);
    EXPECT_EQ(Count(STYLESHOT_FREEBALLFRENZY), 1);
}

TEST_F(BucketTest, CatchesInTurnsRunningAreMadSkills)
{
    LogicMgr& logic = Logic();
    std::vector<int> mad;
    std::vector<int> crazy;
    for (int turn = 1; turn <= 20; ++turn)
    {
        // The balls are filled up each turn, so that twenty turns cannot run out of them.
        logic.mBallsLeft[0] = 10;
        logic.BeginTurn(false);
        logic.SetState(LOGIC_SHOT);
        const int m = Count(STYLESHOT_MADSKILLS);
        const int c = Count(STYLESHOT_CRAZYMADSKILLS);
        Catch(2);
        if (Count(STYLESHOT_MADSKILLS) != m)
            mad.push_back(turn);
        if (Count(STYLESHOT_CRAZYMADSKILLS) != c)
            crazy.push_back(turn);
    }
    // The fifth catch running gives the first feat once, and each tenth gives the other. A run of
    // 20 therefore makes one of the first and two of the second.
    EXPECT_EQ(mad, (std::vector<int>{5}));
    EXPECT_EQ(crazy, (std::vector<int>{10, 20}));
    // A turn without a catch breaks the run.
    logic.BeginTurn(false);
    // The first call ends the turn that still had a catch. Only the second ends a turn without
    // one, and that resets the run.
    logic.BeginTurn(false);
    EXPECT_EQ(logic.mCatchStreak, 0);
}

// A duel's run of catches starts again at every turn, so no duel makes Mad Skillz or Crazy Mad
// Skillz (the help shows no duel points for them).
TEST_F(BucketTest, DuelCatchesInEveryTurnNeverRunIntoMadSkills)
{
    LogicMgr& logic = Logic();
    logic.mDuel = true;
    for (int turn = 1; turn <= 20; ++turn)
    {
        // Both players get balls, whichever of them has the turn.
        logic.mBallsLeft[0] = logic.mBallsLeft[1] = 10;
        logic.BeginTurn(true);
        logic.SetState(LOGIC_SHOT);
        Catch(2);
        EXPECT_EQ(Count(STYLESHOT_DUELSHOT), turn) << "each turn's catch counts in the duel";
    }
    EXPECT_EQ(Count(STYLESHOT_MADSKILLS), 0);
    EXPECT_EQ(Count(STYLESHOT_CRAZYMADSKILLS), 0);
}

TEST_F(BucketTest, DuelCatchesPayBonusesButNoBall)
{
    LogicMgr& logic = Logic();
    logic.mDuel = true;
    const int balls = logic.mBallsLeft[0];
    Catch(1);
    EXPECT_EQ(Count(STYLESHOT_DUELSHOT), 1);
    EXPECT_EQ(Count(STYLESHOT_SKILLSHOT), 1);
    // The catch counts as one for the shot, but the player's balls stay the same in a duel.
    EXPECT_EQ(logic.mBallsLeft[0], balls);
    EXPECT_TRUE(logic.mFreeBallThisShot);
    // A duel shot that hit nothing: no feat, no ball, and it says so.
    logic.mFreeBallThisShot = false;
    Catch(0);
    EXPECT_EQ(Count(STYLESHOT_DUELSHOT), 1);
    EXPECT_NE(TextWith("Total Miss"), nullptr);
    EXPECT_FALSE(logic.mFreeBallThisShot);
}

TEST_F(BucketTest, NoFreeballsGlowsAndAwardsButGivesNothing)
{
    TrophyInfo trophy;
    trophy.mNoFreeballs = true;
    mBoard->mTrophy = &trophy;
    LogicMgr& logic = Logic();
    const int balls = logic.mBallsLeft[0];
    // A marker position: an ordinary free ball would be free to move it, and here it must still
    // read 1 at the end.
    logic.mShotEndTextPos = VezeVector2(1, 2);
    Catch(1);
    EXPECT_EQ(Count(STYLESHOT_SKILLSHOT), 1);
    EXPECT_EQ(CountEffects(EffectType::CatcherGlow), 1);
    EXPECT_EQ(logic.mBallsLeft[0], balls);
    EXPECT_FALSE(logic.mFreeBallThisShot);
    EXPECT_EQ(logic.mStats[0].mNumFreeBalls, 0);
    EXPECT_EQ(TextWith("Free Ball!"), nullptr);
    EXPECT_EQ(logic.mShotEndTextPos.x, 1);
}

TEST_F(BucketTest, PyramidCatchesAddTheirOwnFeat)
{
    LogicMgr& logic = Logic();
    // The pyramid has to be active for the current player. With the bumper flag on the ball the
    // catch is one feat, and the plain ball caught further down gives the other.
    logic.mPowerCount[POWERUP_PYRAMID][0] = 1;
    Ball* ball = AddBall(kBucketX, kBucketY, 0, 1, 1);
    ball->mHitBumperHole = true;
    logic.mShotPegsHit = 3;
    logic.HoleHit(mBucket, ball);
    EXPECT_EQ(Count(STYLESHOT_PYRAMIDSHOT), 1);
    EXPECT_NE(TextWith("Free Ball!"), nullptr);
    Catch(3, 1);
    EXPECT_EQ(Count(STYLESHOT_PYRAMIDEYESHOT), 1);
}

TEST_F(BucketTest, FeverBucketsBurstByTheirWorth)
{
    struct Case
    {
        int mScore;
        bool mDuel;
        int mLevel;
        int* mSound;
    };
    // The burst grows with the bucket's worth and not with the kind of game: 10,000 gives level 0,
    // 25,000 and 50,000 give level 1, and 100,000 gives level 2 with the second sound.
    for (const Case& c :
         {Case{10000, false, 0, &SOUND_FIREWORKS1}, Case{25000, true, 1, &SOUND_FIREWORKS1},
          Case{50000, false, 1, &SOUND_FIREWORKS1}, Case{100000, false, 2, &SOUND_FIREWORKS2}})
    {
        mBoard->mEffectMgr->Clear();
        static_cast<RecordingSounds&>(*mApp.mSoundManager).mLog.clear();
        Logic().mDuel = c.mDuel;
        Hole* fever = FindById<Hole>("fever", 1);
        fever->mScore = c.mScore;
        const int shot = Logic().mShotScore;
        Ball* ball = AddBall(fever->mX, fever->mY, 0, 1);
        Logic().HoleHit(fever, ball);
        EXPECT_EQ(Logic().mShotScore - shot, c.mScore) << c.mScore;
        EXPECT_EQ(CountPlayed(*c.mSound), 1) << c.mScore;
        Effect* ray = mBoard->mEffectMgr->GetEffectByType(EffectType::FeverRay);
        ASSERT_NE(ray, nullptr);
        EXPECT_EQ(ray->mVariant, c.mLevel) << c.mScore;
        // The pointer is only compared with the board's list and not followed, since the ball has
        // been removed.
        EXPECT_EQ(mBoard->FindBall(ball), mBoard->mBalls.end());
    }
}

TEST_F(BucketTest, PlainHolesSwallowAndLinkedHolesPassTheBallOn)
{
    // The holes are held by the test and never put on the board; HoleHit needs only the pointer.
    SmartPtr<Hole> plain = new Hole();
    plain->mScore = 700;
    plain->mId = "trap";
    const int shot = Logic().mShotScore;
    Ball* ball = AddBall(100, 100, 0, 1);
    Logic().HoleHit(plain.get(), ball);
    EXPECT_EQ(Logic().mShotScore, shot + 700);
    EXPECT_EQ(mBoard->FindBall(ball), mBoard->mBalls.end());

    SmartPtr<Hole> exit = new Hole();
    exit->SetPos(500, 100);
    // With an exit the ball stays in play and waits out the hole's delay of 30 ticks. Without one
    // it was taken off the board and the score paid.
    plain->mExitObj = exit.get();
    plain->mOutDelay = 30;
    ball = AddBall(100, 100, 0, 1);
    Logic().HoleHit(plain.get(), ball);
    EXPECT_NE(mBoard->FindBall(ball), mBoard->mBalls.end());
    EXPECT_EQ(ball->mHoleOutTicks, 30);
    EXPECT_EQ(CountEffects(EffectType::BallHole), 1);
    // The exit is declared later and therefore destroyed first, so the link to it is cut before
    // the scope ends.
    plain->mExitObj = nullptr;
}

TEST_F(BucketTest, BucketTravelSlidesOneUnitEverySecondFrame)
{
    Hole* bucket = mBucket;
    bucket->mMover->mRadius = 255;
    bucket->mMover->mTime = 600;
    Logic().mBucketTargetRadius = 260;
    std::vector<int> radii;
    for (int frame = 1; frame <= 12 && Logic().mBucketTargetRadius != 0; ++frame)
    {
        mBoard->mFrameCount = frame;
        Logic().UpdateFreeBallRadius();
        radii.push_back(bucket->mMover->mRadius);
    }
    // The radius grows on odd frames and rests on even ones, so it reaches 260 at frame 9. The
    // target is cleared on the next odd frame, 11, which gives the third 260.
    EXPECT_EQ(radii, (std::vector<int>{256, 256, 257, 257, 258, 258, 259, 259, 260, 260, 260}));
    EXPECT_EQ(Logic().mBucketTargetRadius, 0);
}

TEST_F(BucketTest, SpookyBallComesBackAtTheTopAtSpeedThree)
{
    LogicMgr& logic = Logic();
    // With no active peg near the top there is nothing to steer toward, so the ball keeps its
    // direction and the speed can be checked exactly.
    for (const SmartPtr<PhysObj>& peg : logic.mPegs)
        peg->SetActive(false);
    mBoard->mCollisionMgr->Clear();
    logic.mPowerCount[POWERUP_SPOOKYBALL][0] = 2;
    Ball* ball = AddBall(200, 575, 0.6f, 0.8f);
    ball->mSpooky = true;
    mBoard->mZoom = 0.5f;
    logic.UpdateWrapAroundBall();
    EXPECT_FLOAT_EQ(ball->mY, 10);
    EXPECT_FLOAT_EQ(ball->mX, 200);
    // The speed (0.6, 0.8) is 1 long; stretched to 3 it becomes (1.8, 2.4).
    EXPECT_NEAR(ball->mVelX, 1.8f, 1e-5);
    EXPECT_NEAR(ball->mVelY, 2.4f, 1e-5);
    EXPECT_TRUE(ball->mWrapped);
    EXPECT_TRUE(ball->mSpooky);
    EXPECT_EQ(logic.mPowerCount[POWERUP_SPOOKYBALL][0], 1);
    EXPECT_EQ(mBoard->mZoom, 0);

    // The last wrap ends the power and opens the lid.
    ball->SetPos(200, 575);
    // The count goes from 1 to 0 here, so the ball still comes round once more but is no longer
    // spooky.
    logic.UpdateWrapAroundBall();
    EXPECT_FALSE(ball->mSpooky);
    EXPECT_EQ(logic.mPowerCount[POWERUP_SPOOKYBALL][0], 0);
    EXPECT_EQ(CountPlayed(SOUND_SPOOKYBALL3), 1);
    EXPECT_EQ(CountPlayed(SOUND_SPOOKYBALL4), 1);
}

// A spooky ball that wraps round during the close-up drops the zoom at once; MENU takes touches
// again at the next step.
TEST_F(FinaleTest, MenuTakesTouchesAgainAfterAWrapAroundInTheCloseUp)
{
    StartLevel({NewPeg(345, 60)}, false);
    Ball* ball = AddBall(325, 300, 0, 3);
    mBoard->SetSlowMo(true, 100);
    mBoard->mFeverZoom = true;
    mBoard->mZoomSlow = true;
    // Grows the zoom to its full size first, as a wrap-around outside the close-up would have
    // nothing to drop.
    for (int i = 0; i < 60 && mBoard->mFeverZoom; ++i)
        mBoard->UpdateZoom();
    mBoard->UpdateZoom(); // holding the full close-up
    ASSERT_FLOAT_EQ(mBoard->mZoom, 1.0f);
    ASSERT_FALSE(mBoard->mOptionsButton->mMouseVisible);

    ball->mSpooky = true;
    Logic().mPowerCount[POWERUP_SPOOKYBALL][0] = 2;
    ball->SetPos(325, 575);
    // Wraps the ball directly and skips the check of its height. The zoom falls to 0 in this call,
    // but the button changes only at the next UpdateZoom.
    Logic().DoWrapAround(ball);
    EXPECT_EQ(mBoard->mZoom, 0);
    mBoard->UpdateZoom();
    EXPECT_EQ(mBoard->mZoomUiTicks, 0);
    EXPECT_TRUE(mBoard->mOptionsButton->mMouseVisible);
}

// Sends the same ball round twice, first with the peg unlit and then lit. The lit peg is no
// target, so the second ball keeps falling straight down.
TEST_F(FinaleTest, WrapAroundTurnsTowardAnUnlitPegNearTheTop)
{
    // A peg to the right of the straight path down from the top: only a trial that drifts right
    // touches it.
    StartLevel({NewPeg(345, 60)}, false);
    PhysObj* peg = Logic().mPegs.front().get();
    for (bool lit : {false, true})
    {
        peg->mZidInfo->mHit = lit;
        // Set again in each round, so that neither wrap is the last one and ends the power.
        Logic().mPowerCount[POWERUP_SPOOKYBALL][0] = 3;
        Ball* ball = AddBall(325, 575, 0, 3);
        ball->mSpooky = true;
        Logic().DoWrapAround(ball);
        EXPECT_FLOAT_EQ(ball->mVelY, 3) << lit;
        if (lit)
        {
            EXPECT_FLOAT_EQ(ball->mVelX, 0);
        }
        else
        {
            // The peg lies 20 to the right of the ball's path. The drift has to be clearly to the
            // right, not just above zero.
            EXPECT_GT(ball->mVelX, 0.3f);
        }
        EXPECT_EQ(PhysObj::mNotifyCollisionFunc, &LogicMgr::NotifySpookyCollision);
        // The ball is removed so the second round has only its own ball on the board.
        mBoard->RemoveObj(ball);
    }
}

} // namespace
} // namespace Veze::Test
