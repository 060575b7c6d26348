// The characters' powers: counts and their switching at turn starts, texts of a power zid, the
// space blast, the flower power, the time bomb, the flippers (corners, moves, the computer's use)
// and the lucky spin's prizes and offer.
#include "tests/game/rules/BoardFixture.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/board/Mover.h"
#include "game/board/Poly.h"
#include "game/board/ZidInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/rules/CharacterMgr.h"

#include <algorithm>

namespace Veze::Test
{
namespace
{

// Runs the powers on small levels built in the test. A test loads its pegs with StartLevel, may
// give them types with SetTypes, calls the rules directly and then reads the counts, texts and
// sounds left behind. StartLevel has to come first, because Peg, SetTypes and PowerTexts look at
// the board as it stands.
class PowersTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        int id = 300;
        for (int* sound : {&SOUND_EXPLODE, &SOUND_POWERUP_03_SPACEBLAST, &SOUND_POWERUP_06_FLOWERPOWER,
                           &SOUND_POWERUP_00_GUIDE, &SOUND_FLIPPERUP, &SOUND_FLIPPERDOWN, &SOUND_FREEBALL,
                           &SOUND_AAH, &SOUND_TING, &SOUND_POWERUP_07_LUCKYSPIN, &SOUND_POWERUP_01_MULTIBALL,
                           &SOUND_POWERUP_LIGHTNING_HIT, &SOUND_PEGSPARK})
            *sound = id++;
    }
    void TearDown() override
    {
        // A test may point mCurPlayer at a PlayerInfo on its own stack. That object is gone once
        // the test body ends, so the pointer is cleared before the base class tears down.
        mApp.mCurPlayer = nullptr;
        BoardFixture::TearDown();
    }

    // Adds a wall on either side, writes the level to a file and loads it back. The pegs on the
    // board are thus not the objects passed in, and tests reach them through Peg. SpeedTransition
    // ends the reveal at once and BeginTurn starts a turn, so a test sets the counts it needs
    // after this call.
    void StartLevel(std::vector<PhysObj*> objects)
    {
        objects.push_back(new Line(0, 0, 0, 560));
        objects.push_back(new Line(650, 560, 650, 0));
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile("powers", LevelBytes(objects))));
        Logic().SpeedTransition();
        Logic().BeginTurn(false);
    }

    // Gives the pegs of the level, in list order, the types of TYPES (the rest become normal).
    void SetTypes(const std::vector<ZidType>& types)
    {
        LogicMgr& logic = Logic();
        // Both sets are emptied first, since a peg sorted earlier could otherwise stand in both.
        // With {ZID_GOAL, ZID_GOAL, ZID_NORMAL} on four pegs, the first two go to mGoalPegs and
        // the third and fourth to mOtherPegs.
        logic.mGoalPegs.clear();
        logic.mOtherPegs.clear();
        size_t i = 0;
        for (const SmartPtr<PhysObj>& peg : logic.mPegs)
        {
            const ZidType type = i < types.size() ? types[i] : ZID_NORMAL;
            peg->SetZidType(type);
            (type == ZID_GOAL ? logic.mGoalPegs : logic.mOtherPegs).insert(peg);
            ++i;
        }
    }
    PhysObj* Peg(size_t index)
    {
        auto it = Logic().mPegs.begin();
        std::advance(it, static_cast<long>(index));
        return it->get();
    }
    Ball* AddBall(float x, float y)
    {
        Ball* ball = new Ball(false);
        ball->SetPos(x, y);
        mBoard->AddObj(ball);
        return ball;
    }
    // The default pitch of 1000 stands for no filter; another value counts the plays at exactly
    // that pitch.
    int CountPlayed(int soundId, double pitch = 1000)
    {
        int n = 0;
        for (const PlayedSound& s : PlayedSounds())
            n += s.mId == soundId && (pitch == 1000 || s.mPitch == pitch) ? 1 : 0;
        return n;
    }
    std::vector<FloatingText*> PowerTexts()
    {
        std::vector<FloatingText*> texts;
        for (FloatingText& t : mBoard->mFloatingTextMgr->mTexts)
            if (t.mColor == 0x88FF88)
                texts.push_back(&t);
        return texts;
    }
};

// ---- counts and turn starts

TEST_F(PowersTest, AGuideZidAddsFourTurnsThenThreeAndTheLastTurnSwitchesItOff)
{
    StartLevel({NewPeg(200, 200), NewPeg(300, 200)});
    LogicMgr& logic = Logic();
    logic.mPowerType[0] = POWERUP_GUIDE;
    Ball* ball = AddBall(100, 100);
    // POWERUP_NONE makes DoPowerup fall back on the player's own mPowerType, the guide here. The
    // first zid takes the count from 0 to 4, the second from 4 to 7.
    logic.DoPowerup(ball, Peg(0), POWERUP_NONE, false);
    EXPECT_EQ(logic.CurPowerCount(POWERUP_GUIDE), 4);
    EXPECT_TRUE(mBoard->mGun->mDoBouncyGuide);
    logic.DoPowerup(ball, Peg(1), POWERUP_NONE, false);
    EXPECT_EQ(logic.CurPowerCount(POWERUP_GUIDE), 7);

    logic.mPowerCount[POWERUP_GUIDE][0] = 1;
    logic.ActivatePowerups();
    EXPECT_EQ(logic.CurPowerCount(POWERUP_GUIDE), 0);
    EXPECT_FALSE(mBoard->mGun->mDoBouncyGuide);
}

TEST_F(PowersTest, TheCheatPowerAndSpinChargesComeBackAtEachTurnStart)
{
    StartLevel({NewPeg(200, 200)});
    LogicMgr& logic = Logic();
    logic.mCheatPowerType[0] = POWERUP_NUDGE;
    logic.mHatCharges[0] = 1;
    logic.mTriplerCharges[0] = 2;
    // A turn start sets the cheat power's count to 999 and moves one charge of each spin prize
    // into the turn: the hat goes from 1 to 0, the tripler from 2 to 1. With 99 stored further
    // down, the nudge is not refilled and drops from 999 to 998.
    logic.ActivatePowerups();
    EXPECT_EQ(logic.CurPowerCount(POWERUP_NUDGE), 999);
    EXPECT_EQ(logic.mNudgeTicks, 100);
    EXPECT_TRUE(logic.mHatThisTurn);
    EXPECT_TRUE(logic.mTriplerPending);
    EXPECT_EQ(logic.mHatCharges[0], 0);
    EXPECT_EQ(logic.mTriplerCharges[0], 1);

    // A stored power number out of range is left alone.
    logic.mCheatPowerType[0] = 99;
    logic.ActivatePowerups();
    EXPECT_EQ(logic.CurPowerCount(POWERUP_NUDGE), 998);
}

// The style shot is counted on the second power zid of the shot and not again on the third. The
// second text alone is raised, by 40 from 300 to 260. An mUpdateCnt of -35 holds a text back for
// 35 ticks before it shows.
TEST_F(PowersTest, TwoPowerZidsInOneShotGiveOneDoublePowerupWithTheTextRaised)
{
    StartLevel({NewPeg(200, 300), NewPeg(300, 300), NewPeg(400, 300), NewPeg(500, 100)});
    SetTypes({ZID_POWERUP, ZID_POWERUP, ZID_POWERUP, ZID_GOAL});
    LogicMgr& logic = Logic();
    logic.mPowerType[0] = POWERUP_GUIDE;
    Ball* ball = AddBall(100, 100);
    logic.ZidHit(ball, Peg(0), true);
    EXPECT_EQ(logic.mStyleShotCounts[STYLESHOT_DOUBLEPOWERUP], 0);
    logic.ZidHit(ball, Peg(1), true);
    logic.ZidHit(ball, Peg(2), true);
    EXPECT_EQ(logic.mStyleShotCounts[STYLESHOT_DOUBLEPOWERUP], 1);
    const std::vector<FloatingText*> texts = PowerTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FLOAT_EQ(texts[0]->mY, 300);
    EXPECT_FLOAT_EQ(texts[1]->mY, 260);
    EXPECT_FLOAT_EQ(texts[2]->mY, 300);
    EXPECT_EQ(texts[0]->mUpdateCnt, -35);
    EXPECT_EQ(texts[0]->mDuration, 150);
}

// Where MakeNextTurnString gets true, its number is one below the count afterwards, as the guide's
// 3 beside 4; with false it equals the count, as the 5 of the flippers and the pyramid. The nudge
// changes its count without a text unless the spin gave it, and the shot extender leaves its count
// at 0.
TEST_F(PowersTest, APowerHeldAsTurnsNamesItsTurnsAndAnAtOncePowerOnlyFromTheSpin)
{
    struct Case
    {
        PowerupType mType;
        int mBefore;
        bool mFromSpin;
        std::string mText;
        int mAfter;
    };
    for (const Case& c :
         {Case{POWERUP_GUIDE, 0, false, MakeNextTurnString(nullptr, "Super Guide", 3, true), 4},
          Case{POWERUP_FLIPPERS, 2, false, MakeNextTurnString(nullptr, "Flippers", 5, false), 5},
          Case{POWERUP_PYRAMID, 0, false, MakeNextTurnString(nullptr, "Pyramid", 5, false), 5},
          Case{POWERUP_ZENBALL, 1, false, MakeNextTurnString(nullptr, "ZenBall", 1, true), 2},
          Case{POWERUP_CHAINLIGHTNING, 0, true, MakeNextTurnString(nullptr, "Vazododarod", 1, true), 2},
          Case{POWERUP_NUDGE, 0, false, "", 1}, Case{POWERUP_NUDGE, 0, true, "Nudge!", 1},
          Case{POWERUP_SHOTEXTENDER, 0, true, "ShotExtender!", 0}})
    {
        SCOPED_TRACE(c.mText);
        StartLevel({NewPeg(200, 300), NewPeg(500, 100)});
        SetTypes({ZID_POWERUP, ZID_GOAL});
        LogicMgr& logic = Logic();
        logic.mPowerCount[c.mType][0] = c.mBefore;
        logic.DoPowerup(AddBall(100, 100), Peg(0), c.mType, c.mFromSpin);
        EXPECT_EQ(logic.CurPowerCount(c.mType), c.mAfter);
        const std::vector<FloatingText*> texts = PowerTexts();
        // An empty text in the table stands for no floating text at all, so the comparison of
        // lines is skipped.
        if (c.mText.empty())
        {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        std::string shown;
        for (const std::string& line : texts[0]->mSourceLines)
            shown += (shown.empty() ? "" : "\n") + line;
        EXPECT_EQ(shown, c.mText);
    }
}

TEST_F(PowersTest, InTheFinaleOnlyASpinStartedPowerShowsItsText)
{
    StartLevel({NewPeg(200, 300), NewPeg(300, 300)});
    LogicMgr& logic = Logic();
    logic.mFever = true;
    Ball* ball = AddBall(100, 100);
    logic.DoPowerup(ball, Peg(0), POWERUP_GUIDE, false);
    EXPECT_TRUE(PowerTexts().empty());
    logic.DoPowerup(ball, Peg(1), POWERUP_GUIDE, true);
    EXPECT_EQ(PowerTexts().size(), 1u);
}

// ---- powers that act at once

TEST_F(PowersTest, ASpaceBlastLightingAnotherBlastZidExplodesAgain)
{
    // The first three pegs stand 60 apart. The blast at 200 reaches 260 but not 320, which is 120
    // away; the zid at 260 explodes in its turn and does reach it. The peg at 500 is 240 from the
    // second blast and stays unlit.
    StartLevel({NewPeg(200, 300), NewPeg(260, 300), NewPeg(320, 300), NewPeg(500, 300)});
    SetTypes({ZID_POWERUP, ZID_POWERUP, ZID_NORMAL, ZID_NORMAL});
    LogicMgr& logic = Logic();
    logic.mPowerType[0] = POWERUP_SPACEBLAST;
    Ball* ball = AddBall(100, 100);
    logic.ZidHit(ball, Peg(0), true);
    EXPECT_TRUE(Peg(1)->mZidInfo->mHit);
    EXPECT_TRUE(Peg(2)->mZidInfo->mHit); // within 100 of the second blast only
    EXPECT_FALSE(Peg(3)->mZidInfo->mHit);
    EXPECT_EQ(CountPlayed(SOUND_POWERUP_03_SPACEBLAST), 1);
    EXPECT_EQ(CountPlayed(SOUND_EXPLODE, -24), 1);
    EXPECT_GE(mBoard->mShakeTicks, 50);
    // The depth is shared by the whole class, so it has to be back at 0 once the nested blasts
    // have returned.
    EXPECT_EQ(LogicMgr::ExploderDepth(), 0);
}

TEST_F(PowersTest, FlowerPowerLightsAFifthOfTheGoalPegsNearestFirst)
{
    struct Case
    {
        int mGoals;
        int mLit;
    };
    // A fifth is rounded up: 7 / 5 gives 2, 23 / 5 gives 5, and a single goal peg is still lit.
    for (const Case& c : {Case{7, 2}, Case{23, 5}, Case{1, 1}, Case{0, 0}})
    {
        SCOPED_TRACE(c.mGoals);
        std::vector<PhysObj*> pegs{NewPeg(100, 300)};
        // The pegs run from x 600 down to 160 in steps of 20, towards the power zid at 100, so a
        // higher index means a nearer peg.
        for (int i = 0; i < 23; ++i)
            pegs.push_back(NewPeg(static_cast<float>(600 - i * 20), 400));
        StartLevel(pegs);
        std::vector<ZidType> types{ZID_POWERUP};
        types.resize(static_cast<size_t>(c.mGoals) + 1, ZID_GOAL);
        SetTypes(types);
        LogicMgr& logic = Logic();
        Ball* ball = AddBall(100, 100);
        const size_t before = PlayedSounds().size();
        logic.DoPowerup(ball, Peg(0), POWERUP_FLOWERPOWER, false);
        std::vector<int> lit;
        for (int i = 1; i <= 23; ++i)
            if (Peg(static_cast<size_t>(i))->mZidInfo->mHit)
                lit.push_back(i);
        ASSERT_EQ(static_cast<int>(lit.size()), c.mLit);
        // The goal pegs lie farther from the power zid the lower they are in the list.
        for (size_t k = 0; k < lit.size(); ++k)
        {
            // With 7 goals and 2 lit, the expected indices are 7 - 2 + 1 = 6 and then 7, the last
            // two goal pegs.
            EXPECT_EQ(lit[k], c.mGoals - static_cast<int>(lit.size()) + 1 + static_cast<int>(k));
            EXPECT_TRUE(Peg(static_cast<size_t>(lit[k]))->mZidInfo->mFlower);
        }
        EXPECT_EQ(CountPlayed(SOUND_POWERUP_06_FLOWERPOWER), 1);
        if (c.mGoals == 0)
        {
            EXPECT_EQ(PlayedSounds().size(), before + 1);
        }
        // Effects and recorded sounds outlast a pass, and the check for one power sound per case
        // needs an empty log.
        mBoard->mEffectMgr->Clear();
        static_cast<RecordingSounds&>(*mApp.mSoundManager).mLog.clear();
    }
}

TEST_F(PowersTest, TheTimeBombExplodesTheFirstBallAndDoesNothingWithoutOne)
{
    StartLevel({NewPeg(200, 300), NewPeg(250, 300), NewPeg(400, 300)});
    LogicMgr& logic = Logic();
    logic.DoTimeBomb();
    EXPECT_EQ(CountPlayed(SOUND_EXPLODE), 0);

    // The ball is about 28 from the first peg and 36 from the second, so both are lit, while the
    // third is some 181 away. The blast uses up the ball, so its pointer must not be followed
    // after DoTimeBomb.
    Ball* ball = AddBall(220, 320);
    logic.DoTimeBomb();
    EXPECT_TRUE(Peg(0)->mZidInfo->mHit);
    EXPECT_TRUE(Peg(1)->mZidInfo->mHit);
    EXPECT_FALSE(Peg(2)->mZidInfo->mHit);
    EXPECT_TRUE(mBoard->mBalls.empty());
    EXPECT_EQ(CountPlayed(SOUND_EXPLODE), 1);
    (void)ball;
}

TEST_F(PowersTest, MultiballSendsASecondBallAwayFromTheHittingBall)
{
    StartLevel({NewPeg(200, 300)});
    LogicMgr& logic = Logic();
    // The ball stands to the right of the zid, at 250 against 200, so the extra ball leaves to the
    // left and upwards.
    Ball* ball = AddBall(250, 280);
    logic.DoPowerup(ball, Peg(0), POWERUP_MULTIBALL, false);
    ASSERT_EQ(mBoard->mBalls.size(), 2u);
    const Ball& extra = *mBoard->mBalls.back().get();
    EXPECT_FLOAT_EQ(extra.mVelX, -0.5f);
    EXPECT_FLOAT_EQ(extra.mVelY, -3.0f);
    EXPECT_FALSE(Peg(0)->IsCollidable());
    EXPECT_EQ(CountPlayed(SOUND_POWERUP_01_MULTIBALL), 1);
}

// ---- flippers

TEST_F(PowersTest, TheFlipperCornersTakeZidsByFlagsAndPosition)
{
    // Each corner is a four-sided area whose top edge slopes from y 380 at the wall to 470 at a
    // distance of 110; the right one mirrors the left across a width of 650.
    Poly left;
    Poly right;
    for (const auto& p : {std::pair{0.f, 380.f}, {110.f, 470.f}, {110.f, 600.f}, {0.f, 600.f}})
        left.AddPoint(p.first, p.second);
    left.Close();
    for (const auto& p : {std::pair{650.f, 380.f}, {540.f, 470.f}, {540.f, 600.f}, {650.f, 600.f}})
        right.AddPoint(p.first, p.second);
    right.Close();
    struct Case
    {
        float mX;
        float mY;
        int mFlags;
        bool mOut;
    };
    // At x 50 the slope lies near y 421, so a zid at 400 is taken with its centre still above the
    // edge, while one at 399 is left alone. mFlipperFlags overrules the position: 1 takes a zid at
    // (300, 100), and 2 keeps one deep in the corner.
    for (const Case& c : {Case{50, 400, 0, true}, Case{50, 399, 0, false}, Case{100, 420, 0, false},
                          Case{100, 550, 0, true}, Case{600, 450, 0, true}, Case{560, 420, 0, false},
                          Case{300, 550, 0, false}, Case{300, 100, 1, true}, Case{50, 550, 2, false}})
    {
        SmartPtr<PhysObj> peg(NewPeg(c.mX, c.mY));
        peg->mFlipperFlags = c.mFlags;
        EXPECT_EQ(CheckFlipperOverlap(peg.get(), &left, &right), c.mOut) << c.mX << "," << c.mY;
    }
}

TEST_F(PowersTest, ClearingTheCornersMovesGoalPegsOnceAndEndsWithoutSpares)
{
    StartLevel({NewPeg(30, 500), NewPeg(620, 500), NewPeg(300, 200), NewPeg(350, 200)});
    SetTypes({ZID_GOAL, ZID_GOAL, ZID_NORMAL});
    LogicMgr& logic = Logic();
    Peg(3)->SetActive(false); // a spare peg the level keeps hidden
    Peg(3)->mZidInfo->mVariable = true;
    logic.ClearFlipperSpace();
    EXPECT_FALSE(Peg(0)->mVisible);
    EXPECT_FALSE(Peg(1)->mVisible);
    // Two goal pegs left the corners, and the one normal peg and the one spare take their place.
    EXPECT_EQ(logic.mGoalPegs.size(), 2u);
    // Pegs 2 and 3 were both in mOtherPegs, so an empty set shows that both became goal pegs.
    EXPECT_TRUE(logic.mOtherPegs.empty());
    EXPECT_TRUE(logic.mFlipperSpaceCleared);
}

TEST_F(PowersTest, FlippersRiseFromTheirFrameAndAReleaseAtRestIsSilent)
{
    StartLevel({NewPeg(300, 200)});
    // A flipper here is a peg that is no zid, known by its id and moved by a Mover. Two of the
    // three have no usable movement, one with a time of 0 and one with no mover, and a click must
    // pass over them.
    auto addFlipper = [this](Mover* mover)
    {
        PhysObj* flipper = NewPeg(100, 500);
        flipper->SetIsZid(false);
        flipper->mId = "flipper";
        flipper->mMover = mover;
        mBoard->AddObj(flipper);
        return flipper;
    };
    Mover* mover = new Mover();
    mover->mTime = 40;
    PhysObj* flipper = addFlipper(mover);
    Mover* still = new Mover();
    still->mTime = 0;
    PhysObj* broken = addFlipper(still);
    addFlipper(nullptr);
    LogicMgr& logic = Logic();

    logic.FlipperClick(false);
    EXPECT_EQ(CountPlayed(SOUND_FLIPPERDOWN), 0);

    struct Case
    {
        int mFrame;
        int mStart;
    };
    // The mover's time is 40, so frame 20 is halfway. A press past that point starts from the
    // mirrored frame: 30 becomes 40 - 30 = 10. Frame 75 is first reduced to 75 - 40 = 35 and then
    // becomes 5.
    for (const Case& c : {Case{10, 10}, Case{20, 20}, Case{30, 10}, Case{75, 5}})
    {
        flipper->SetMoveUpdateCnt(c.mFrame);
        logic.FlipperClick(true);
        EXPECT_EQ(flipper->mMoveUpdateCnt, c.mStart) << c.mFrame;
    }
    EXPECT_EQ(broken->mMoveUpdateCnt, 0);
    // Four presses give four sounds though three flippers are on the board: the sound goes with
    // the click and not with the flipper.
    EXPECT_EQ(CountPlayed(SOUND_FLIPPERUP), 4);
    logic.FlipperClick(false);
    EXPECT_EQ(CountPlayed(SOUND_FLIPPERDOWN), 1);
}

TEST_F(PowersTest, TheTypedFlipperWordShowsTheFlippersAndNarrowsTheBucket)
{
    StartLevel({NewPeg(300, 200)});
    PhysObj* flipper = NewPeg(100, 500);
    flipper->SetIsZid(false);
    flipper->mId = "flipper";
    Mover* mover = new Mover();
    mover->mTime = 40;
    flipper->mMover = mover;
    mBoard->AddObj(flipper);
    // The flipper starts hidden, so the first typing of the word has to show it and the second to
    // hide it again; the bucket's target goes to 130 and back to 260 with it.
    flipper->SetActive(false);
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    Logic().SetState(LOGIC_AIMING);
    auto type = [this]
    {
        // The letters arrive in separate calls, so the board has to remember those already typed.
        for (const char c : std::string("brelm"))
            mBoard->KeyChar(static_cast<wchar_t>(c));
    };
    type();
    EXPECT_TRUE(flipper->mVisible);
    EXPECT_EQ(Logic().mBucketTargetRadius, 130);
    type();
    EXPECT_FALSE(flipper->mVisible);
    EXPECT_EQ(Logic().mBucketTargetRadius, 260);
}

TEST_F(PowersTest, TheComputerFlipsOnlyForBallsInTheBandAndRestsBetweenFlips)
{
    StartLevel({NewPeg(300, 200)});
    LogicMgr& logic = Logic();
    logic.mComputer[0] = true;
    logic.mPowerCount[POWERUP_FLIPPERS][0] = 5;
    logic.mState = LOGIC_SHOT;
    // A tick far in the past and a release of -1 say that no flip is recent and none is held, so
    // neither can keep the computer from pressing.
    logic.mAIFlipperTick = -1000;
    logic.mAIFlipperRelease = -1;
    const float px = static_cast<float>(mBoard->mPlayRect.mX);
    const float py = static_cast<float>(mBoard->mPlayRect.mY);
    Ball* ball = AddBall(300 - px, 450 - py); // the middle of the band: never
    ball->SetVelocity(0, 4);
    for (int t = 0; t < 400; ++t)
    {
        // The clock is set by hand and the board does not tick, so the ball stays in place and the
        // computer sees the same situation throughout.
        logic.mStateTicks = t;
        logic.CheckDoFlippers();
    }
    EXPECT_EQ(logic.mAIFlipperTick, -1000);

    ball->SetPos(650 - px, 450 - py);
    std::vector<int> presses;
    std::vector<int> holds;
    for (int t = 0; t < 20000; ++t)
    {
        logic.mStateTicks = t;
        const int before = logic.mAIFlipperRelease;
        logic.CheckDoFlippers();
        // A press is the change of mAIFlipperRelease from negative to a tick number; the distance
        // from now to that tick is how long the flipper is held.
        if (before < 0 && logic.mAIFlipperRelease >= 0)
        {
            presses.push_back(t);
            holds.push_back(logic.mAIFlipperRelease - t);
        }
    }
    ASSERT_GT(presses.size(), 20u);
    int releaseTick = -1000;
    for (size_t i = 0; i < presses.size(); ++i)
    {
        EXPECT_TRUE(holds[i] == 5 || holds[i] == 55 || holds[i] == 105) << holds[i];
        if (i > 0)
        {
            // At least 50 ticks lie between a release and the next press: pressed at 100 and held
            // for 55, the flipper is released at 155 and may rise again from 205.
            EXPECT_GT(presses[i] - (presses[i - 1] + holds[i - 1]), 49);
        }
        releaseTick = presses[i] + holds[i];
    }
    (void)releaseTick;
    EXPECT_TRUE(std::count(holds.begin(), holds.end(), 55) > 0);
}

// ---- chain lightning

class ChainLightningTest : public PowersTest
{
protected:
    // A level of the struck zid at (300, 100), PEGS, and a goal peg far off; the rod at ROD.
    void StartChain(std::vector<PhysObj*> pegs, VezeVector2 rod = VezeVector2(300, 586))
    {
        // The struck zid is put in front, so PEGS keep the indices from 1 on and the goal peg
        // comes last.
        pegs.insert(pegs.begin(), NewPeg(300, 100));
        pegs.push_back(NewPeg(620, 30));
        const size_t n = pegs.size();
        StartLevel(pegs);
        std::vector<ZidType> types(n, ZID_NORMAL);
        types.back() = ZID_GOAL;
        SetTypes(types);
        Logic().mLightningOrb->mX = static_cast<int>(rod.x);
        Logic().mLightningOrb->mY = rod.y;
        mBoard->mShakeTicks = 0;
    }
    // Strikes the first zid with an electrified ball; the pegs then lit, by list index.
    std::vector<int> Strike()
    {
        Ball* ball = AddBall(300, 90);
        ball->SetElectrified(true, 0);
        Logic().ZidHit(ball, Peg(0), true);
        std::vector<int> lit;
        // The struck zid is left out. A peg lit before the strike is reported as well, which the
        // corridor test counts on.
        for (size_t i = 1; i < Logic().mPegs.size(); ++i)
            if (Peg(i)->mZidInfo->mHit)
                lit.push_back(static_cast<int>(i));
        return lit;
    }
};

TEST_F(ChainLightningTest, TwelvePegsInAChainAwardShockItToMe)
{
    for (const int n : {11, 12})
    {
        std::vector<PhysObj*> pegs;
        for (int i = 0; i < n; ++i)
            pegs.push_back(NewPeg(300, static_cast<float>(130 + 30 * i)));
        StartChain(pegs);
        EXPECT_EQ(static_cast<int>(Strike().size()), n);
        EXPECT_EQ(Logic().mStyleShotCounts[STYLESHOT_SHOCKITTOME], n >= 12 ? 1 : 0) << n;
    }
}

TEST_F(ChainLightningTest, BoltsOfThreePegsWaitZeroTenTwentyAndTheRodsThirty)
{
    StartChain({NewPeg(300, 300), NewPeg(300, 150), NewPeg(305, 220)});
    EXPECT_EQ(Strike(), (std::vector<int>{1, 2, 3}));
    std::vector<Effect*> crackles;
    mBoard->mEffectMgr->GetEffectsByType(crackles, EffectType::LightningCrackle);
    std::vector<int> delays;
    // An mUpdateCnt below 0 is the wait until the bolt shows, so its negative is the delay. Bolts
    // may share a delay, hence the sorting and the removal of doubles.
    for (const Effect* e : crackles)
        delays.push_back(-e->mUpdateCnt);
    std::sort(delays.begin(), delays.end());
    delays.erase(std::unique(delays.begin(), delays.end()), delays.end());
    EXPECT_EQ(delays, (std::vector<int>{0, 10, 20, 30}));
}

TEST_F(ChainLightningTest, PegsOffTheCorridorBehindTheZidLitOrHiddenAreNeverTaken)
{
    // Farther than 50 + r from both edges; behind the struck zid; lit; hidden.
    StartChain({NewPeg(380, 300), NewPeg(300, 60), NewPeg(300, 200), NewPeg(300, 250)});
    Peg(3)->mZidInfo->SetHit(true);
    Peg(4)->mVisible = false;
    EXPECT_TRUE(Strike().size() == 1u); // only the lit one stays lit
    EXPECT_FALSE(Peg(1)->mZidInfo->mHit);
    EXPECT_FALSE(Peg(2)->mZidInfo->mHit);
    EXPECT_FALSE(Peg(4)->mZidInfo->mHit);
    EXPECT_EQ(CountPlayed(SOUND_POWERUP_LIGHTNING_HIT), 1);
    EXPECT_GE(mBoard->mShakeTicks, 40);
}

TEST_F(ChainLightningTest, ARodLevelWithOrOnTheZidStillMakesAChain)
{
    // The rod lies level with the zid and to its right, so the peg at 400 is on the way and the
    // one at 200 is behind.
    StartChain({NewPeg(400, 100), NewPeg(200, 100)}, VezeVector2(500, 100));
    EXPECT_EQ(Strike(), (std::vector<int>{1}));
    // Rod and zid share a point here, so there is no direction between them to follow; the strike
    // must still run through to the shake.
    StartChain({NewPeg(400, 100)}, VezeVector2(300, 100));
    Strike();
    EXPECT_GE(mBoard->mShakeTicks, 40);
}

// ---- the lucky spin

TEST_F(PowersTest, TheSpinBooksTheHatTwiceAsThreeChargesAndTheFourthSectionAsTheHat)
{
    StartLevel({NewPeg(300, 200)});
    LogicMgr& logic = Logic();
    // mShotPowerHits chooses where the outcome is kept: mSlotResult1 at 1, mSlotResult2 at 2.
    logic.mShotPowerHits = 1;
    Ball* ball = AddBall(100, 100);
    // Outcome 3 is stored as 1, the hat. Together with the 1 that follows it leaves three charges
    // and the hat on for this turn; FinishSlotMachine then puts it on the ball.
    logic.DoSlotMachineResult(3, ball);
    EXPECT_EQ(logic.mSlotResult1, 1);
    logic.DoSlotMachineResult(1, ball);
    EXPECT_EQ(logic.mHatCharges[0], 3);
    EXPECT_TRUE(logic.mHatThisTurn);
    logic.FinishSlotMachine(ball, Peg(0));
    EXPECT_TRUE(ball->mWearsHat);

    logic.mShotPowerHits = 2;
    logic.DoSlotMachineResult(2, ball);
    EXPECT_EQ(logic.mSlotResult2, 2);
    EXPECT_EQ(logic.mTriplerCharges[0], 1);
    EXPECT_EQ(CountPlayed(SOUND_FREEBALL), 2);
    EXPECT_EQ(CountPlayed(SOUND_AAH), 1);
}

TEST_F(PowersTest, TheSpinOffersAPowerOfTheCharactersMet)
{
    CharacterMgr& characters = mApp.Characters();
    characters.mCharacters.resize(11);
    const PowerupType powers[11] = {POWERUP_LUCKYSPIN,  POWERUP_SPACEBLAST, POWERUP_FLIPPERS,
                                    POWERUP_PYRAMID,    POWERUP_FIREBALL,   POWERUP_NUDGE,
                                    POWERUP_MULTIBALL,  POWERUP_ZENBALL,    POWERUP_TIMEBOMB,
                                    POWERUP_SPOOKYBALL, POWERUP_FLOWERPOWER};
    for (int i = 0; i < 11; ++i)
        characters.mCharacters[static_cast<size_t>(i)].mPowerupType = powers[i];
    LogicMgr& logic = Logic();
    EXPECT_EQ(logic.GetSlotMachinePowerup(), POWERUP_GUIDE); // no player

    PlayerInfo player;
    mApp.mCurPlayer = &player;
    logic.mShotPowerHits = 1;
    struct Case
    {
        int mFirst;
        int mSecond;
        int mRand;
        PowerupType mOffer;
    };
    // A progress of 1 meets just the first character, whose power is the lucky spin itself, so the
    // offer stays the guide; 2 adds the space blast. With 19 in the second edition, a draw of 7
    // gives the time bomb and 8 is back at the space blast, so the number wraps around the list.
    for (const Case& c : {Case{0, 0, 5, POWERUP_GUIDE}, Case{1, 0, 5, POWERUP_GUIDE},
                          Case{2, 0, 5, POWERUP_SPACEBLAST}, Case{0, 19, 7, POWERUP_TIMEBOMB},
                          Case{0, 19, 8, POWERUP_SPACEBLAST}, Case{0, 18, 6, POWERUP_SPACEBLAST}})
    {
        player.mMaxStage[0] = c.mFirst;
        player.mMaxStage[1] = c.mSecond;
        logic.mShotRand2 = c.mRand;
        EXPECT_EQ(logic.GetSlotMachinePowerup(), c.mOffer) << c.mFirst << " " << c.mSecond << " " << c.mRand;
    }
    // With another power for the first character, the same progress of 1 now offers it, which
    // shows that the guide above came from leaving out the spin.
    characters.mCharacters[0].mPowerupType = POWERUP_PYRAMID;
    player.mMaxStage[0] = 1;
    player.mMaxStage[1] = 0;
    EXPECT_EQ(logic.GetSlotMachinePowerup(), POWERUP_PYRAMID);
}

TEST_F(PowersTest, AReplayedSpinPaysTheStoredOutcomeWithoutAWheel)
{
    StartLevel({NewPeg(300, 200)});
    LogicMgr& logic = Logic();
    logic.mShotPowerHits = 1;
    logic.mReplayRunning = true;
    Ball* ball = AddBall(100, 100);
    // -1 means that no outcome was stored, and nothing is paid. A stored 2 pays one tripler charge
    // within the call, still without the wheel's sound.
    logic.mSlotResult1 = -1;
    logic.DoSlotMachine(ball, Peg(0));
    EXPECT_EQ(logic.mHatCharges[0], 0);
    EXPECT_EQ(CountPlayed(SOUND_POWERUP_07_LUCKYSPIN), 0);

    logic.mSlotResult1 = 2;
    logic.DoSlotMachine(ball, Peg(0));
    EXPECT_EQ(logic.mTriplerCharges[0], 1);
    EXPECT_EQ(CountPlayed(SOUND_POWERUP_07_LUCKYSPIN), 0);
}

} // namespace
} // namespace Veze::Test
