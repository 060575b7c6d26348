// The computer opponent's shot search: the aiming arc, the candidate angles, the simulated ball's
// pricing and filter, the phases of a search, its determinism, the Zen shot and the hidden helper.
#include "tests/game/rules/SaveFixture.h"

#include "framework/graphics/Graphics.h"
#include "game/board/ZidInfo.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"

#include <algorithm>
#include <cmath>

namespace Veze::Test
{
namespace
{

constexpr float kPi = 3.14159265f;

class AIMgrTest : public SaveFixture
{
protected:
    AIMgr& AI() { return *mBoard->mAIMgr; }

    // Gives the first GOALS pegs the goal type, the next POWERS the power type, the rest normal.
    void SetTypes(size_t goals, size_t powers = 0)
    {
        LogicMgr& logic = Logic();
        logic.mGoalPegs.clear();
        logic.mOtherPegs.clear();
        size_t i = 0;
        for (const SmartPtr<PhysObj>& peg : logic.mPegs)
        {
            const ZidType type = i < goals ? ZID_GOAL : i < goals + powers ? ZID_POWERUP : ZID_NORMAL;
            peg->SetZidType(type);
            (type == ZID_GOAL ? logic.mGoalPegs : logic.mOtherPegs).insert(peg);
            ++i;
        }
    }

    // Starts a search as the given caller would and returns its candidate angles.
    std::vector<float> Candidates(int skill, int mode = AIMgr::kComputer, float angle = 4.0f)
    {
        AIMgr::mSkillLevel = skill;
        AI().BeginThinking(false, angle, mode, -1);
        return AI().mCandidates;
    }

    // Runs the search to its end; the number of Update calls it took.
    int RunSearch(int limit = 3000)
    {
        int calls = 0;
        while (AI().mThinking && calls < limit)
        {
            AI().Update();
            ++calls;
        }
        return calls;
    }

    // A simulated ball of the board's search with the zid state of PEG.
    SmartPtr<AIBall> NewBall(int goalsLeft)
    {
        AIBall::mAIMgr = &AI();
        SmartPtr<AIBall> ball(new AIBall());
        ball->mGoalPegsLeft = goalsLeft;
        return ball;
    }
};

TEST_F(AIMgrTest, AnglesAreKeptInTheAimingArcAndAZidIsAimedAboveItsPlace)
{
    StartLevel(2, 2);
    struct Case
    {
        float mIn;
        float mOut;
    };
    for (const Case& c : {Case{kPi / 2, 0.0785398f}, Case{5.0f, -1.2831853f}, Case{kPi, kPi}})
        EXPECT_NEAR(AI().KeepAngleInRange(c.mIn), c.mOut, 1e-5) << c.mIn;

    ASSERT_FLOAT_EQ(mBoard->mGun->GetXPos(), 325);
    ASSERT_FLOAT_EQ(mBoard->mGun->GetYPos(), 30);
    SmartPtr<PhysObj> zid(NewPeg(425, 230));
    EXPECT_NEAR(AI().GetAngleForZid(zid.get()), -1.0770116f, 1e-5);
    zid->SetPos(125, 330);
    EXPECT_NEAR(AI().GetAngleForZid(zid.get()), 4.0250139f, 1e-5);
}

TEST_F(AIMgrTest, CandidateListsFollowTheGoalPegsTheSkillAndThePower)
{
    StartLevel(4, 6);
    // One goal zid left and one power zid: its angle three times, then +-0.01 ... +-0.04, the
    // power zid and the sweep.
    SetTypes(1, 1);
    std::vector<float> angles = Candidates(0);
    ASSERT_EQ(angles.size(), 11u + 1 + 30);
    const float a = AI().GetAngleForZid(Logic().mGoalPegs.begin()->get());
    EXPECT_EQ(angles[0], a);
    EXPECT_EQ(angles[1], a);
    EXPECT_EQ(angles[2], a);
    for (int j = 1; j <= 4; ++j)
    {
        EXPECT_NEAR(angles[1 + 2 * j], a - 0.01f * static_cast<float>(j), 1e-6);
        EXPECT_NEAR(angles[2 + 2 * j], a + 0.01f * static_cast<float>(j), 1e-6);
    }
    AI().Clear();

    // Twelve goal pegs at skill 0: the sweep alone, 6.3 degrees apart from the right limit to the
    // left, each moved back by up to 6 whole degrees and on by less than one.
    SetTypes(12);
    angles = Candidates(0);
    ASSERT_EQ(angles.size(), 30u);
    for (size_t i = 0; i < angles.size(); ++i)
    {
        const float base = 4.5f - 6.3f * static_cast<float>(i);
        float deg = angles[i] * 180 / kPi;
        while (deg > base + 180)
            deg -= 360;
        while (deg <= base - 180)
            deg += 360;
        EXPECT_GT(deg - base, -7.0f) << i;
        EXPECT_LE(deg - base, 1.0f) << i;
    }
    AI().Clear();

    // Easy with four goal pegs: no sweep, the four goal angles only.
    SetTypes(4);
    EXPECT_EQ(Candidates(-1).size(), 4u);
    AI().Clear();

    // Chainlightning: the 15 highest of 24 unhit pegs, one angle each (all reachable here); with
    // 5 unhit pegs five angles each.
    Logic().mPowerCount[POWERUP_CHAINLIGHTNING][0] = 1;
    SetTypes(3);
    EXPECT_EQ(Candidates(0).size(), 15u);
    AI().Clear();
    int hit = 0;
    for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
        peg->mZidInfo->mHit = hit++ >= 5;
    EXPECT_EQ(Candidates(0).size(), 25u);
    AI().Clear();
    for (const SmartPtr<PhysObj>& peg : Logic().mPegs)
        peg->mZidInfo->mHit = false;
    Logic().mPowerCount[POWERUP_CHAINLIGHTNING][0] = 0;

    // A Zen shot: 241 angles 0.001 apart around the aim; a hidden helper 7 for a player new to
    // the first stage, 5 later.
    angles = Candidates(10, AIMgr::kZen, 4.0f);
    ASSERT_EQ(angles.size(), 241u);
    EXPECT_NEAR(angles[120], 4.0f, 1e-6);
    EXPECT_NEAR(angles[240] - angles[0], 0.24f, 1e-4);
    AI().Clear();
    mPlayer.mLastStageStage[0] = 0;
    mPlayer.mLastStageLevel[0] = 3;
    EXPECT_EQ(Candidates(10, AIMgr::kHiddenHelper).size(), 7u);
    AI().Clear();
    mPlayer.mLastStageLevel[0] = 4;
    EXPECT_EQ(Candidates(10, AIMgr::kHiddenHelper).size(), 5u);
}

TEST_F(AIMgrTest, ABallPricesNewHitsOnceAndTheLastGoalOfAComputerDuelIsWorthFiftyThousand)
{
    StartLevel(2, 3);
    SetTypes(1, 1);
    LogicMgr& logic = Logic();
    logic.mComputer[0] = true;
    logic.mDuel = true;
    ASSERT_EQ(logic.mClearAllPegs, false);
    ASSERT_EQ(logic.CalcScoreMult(1), 10);
    PhysObj* goal = logic.mGoalPegs.begin()->get();
    AIMgr::mSkillLevel = 0;
    SmartPtr<AIBall> ball = NewBall(1);
    AIBall::mThinkCount = 7;
    ball->NotifyCollision(goal);
    // 100 x 1.5 = 150; 10 x 150 / 3 = 500; 10 x 500 / 4 = 1250; x 4 in a duel; x 10.
    EXPECT_EQ(ball->mZidPoints, 50000);
    EXPECT_EQ(ball->mScore, 50000);
    EXPECT_EQ(ball->mGoalPegsLeft, 0);
    EXPECT_EQ(ball->mFirstGoalFrame, 7);
    // The same zid again counts in the zid frames only.
    AIBall::mThinkCount = 9;
    ball->NotifyCollision(goal);
    EXPECT_EQ(ball->mHitMap.size(), 1u);
    EXPECT_EQ(ball->mScore, 50000);
    EXPECT_EQ(ball->mZidFrames[0], 7);
    EXPECT_EQ(ball->mZidFrames[1], 9);

    // A helper search (the player is not the computer): a power zid is worth 50, undiminished.
    logic.mComputer[0] = false;
    logic.mDuel = false;
    PhysObj* power = nullptr;
    for (const SmartPtr<PhysObj>& peg : logic.mOtherPegs)
        if (peg->mZidInfo->mType == ZID_POWERUP)
            power = peg.get();
    ASSERT_NE(power, nullptr);
    SmartPtr<AIBall> helper = NewBall(3);
    helper->NotifyCollision(power);
    EXPECT_EQ(helper->mZidPoints, 50 * logic.CalcScoreMult(3));
}

TEST_F(AIMgrTest, ACrumblingZidScoresOnceAndStaysSolidUntil97FramesAfterItsThirdHit)
{
    StartLevel(1, 2);
    SetTypes(0);
    PhysObj* zid = Logic().mPegs.front().get();
    zid->mZidInfo->mCrumble = true;
    SmartPtr<AIBall> ball = NewBall(5);
    for (int frame = 10; frame <= 13; ++frame)
    {
        AIBall::mThinkCount = frame;
        ball->NotifyCollision(zid);
    }
    EXPECT_EQ(ball->mZidPoints, 10 * Logic().CalcScoreMult(5));
    EXPECT_EQ(ball->mHitMap.at(zid->mZidInfo.get()), 12);
    for (const auto& [frame, solid] : {std::pair{12 + 96, true}, std::pair{12 + 97, false}})
    {
        AIBall::mThinkCount = frame;
        EXPECT_EQ(ball->IsCollidableWith(zid), solid) << frame;
    }
}

TEST_F(AIMgrTest, AComputerSearchSimulatesThenAimsAndFiresAfterItsTurnDelay)
{
    StartLevel(4, 6);
    SetTypes(3);
    Logic().mComputer[0] = true;
    AI().mTurnDelay = 100;
    AI().mFramesPerUpdate = 1;
    AIMgr::mSkillLevel = 0;
    AI().BeginThinking(false, 0, AIMgr::kComputer, -1);
    EXPECT_EQ(AI().mFrameBudget, 500);
    EXPECT_FALSE(AI().mBalls.empty());

    // The eye sweeps while the balls fly, turning at 650 and at 0.
    AI().mEyePos = VezeVector2(648, 400);
    AI().mEyeDir = 1;
    AI().Update();
    AI().Update();
    EXPECT_FLOAT_EQ(AI().mEyePos.x, 645);
    EXPECT_EQ(AI().mEyeDir, -1);
    AI().mEyePos.x = 3;
    AI().Update();
    EXPECT_FLOAT_EQ(AI().mEyePos.x, 0);
    EXPECT_EQ(AI().mEyeDir, 1);
    EXPECT_EQ(AI().mFrameCounter, 3);
    VezeVector2 eye;
    EXPECT_FALSE(AI().GetEyePos(eye));

    while (AI().mFrameCounter < 500)
        AI().Update();
    EXPECT_TRUE(AI().mThinking);
    // A slow-motion skip tick does not advance the aiming phase.
    mBoard->mSlowMoSkipTick = true;
    AI().Update();
    EXPECT_EQ(AI().mFrameCounter, 500);
    mBoard->mSlowMoSkipTick = false;
    AI().Update();
    EXPECT_EQ(AI().mFrameCounter, 501);
    EXPECT_TRUE(AI().GetEyePos(eye));
    while (AI().mFrameCounter < 599)
        AI().Update();
    EXPECT_TRUE(AI().mThinking);
    EXPECT_FALSE(Logic().mFiring);
    AI().Update();
    EXPECT_FALSE(AI().mThinking);
    EXPECT_TRUE(Logic().mFiring);
    EXPECT_FLOAT_EQ(mBoard->mGun->mAngle, AI().mChosenAngle);
    EXPECT_FLOAT_EQ(Logic().mAimAngle, AI().mChosenAngle);
}

TEST_F(AIMgrTest, AHiddenHelperSearchTakesFourTicksAndATimeBombDoublesTheBudget)
{
    StartLevel(3, 4);
    SetTypes(3);
    Logic().mAimAngle = 4.5f;
    AIMgr::mSkillLevel = 10;
    AI().mTurnDelay = 0;
    AI().mFramesPerUpdate = 75;
    AI().BeginThinking(false, 4.5f, AIMgr::kHiddenHelper, 8);
    EXPECT_EQ(AI().mFrameBudget, 250);
    EXPECT_EQ(RunSearch(), 4);
    EXPECT_LE(std::fabs(Logic().mAimAngle - 4.5f), 0.0031f);

    AI().Clear();
    Logic().mPowerCount[POWERUP_TIMEBOMB][0] = 1;
    AIMgr::mSkillLevel = 0;
    AI().BeginThinking(false, 0, AIMgr::kComputer, -1);
    EXPECT_EQ(AI().mFrameBudget, 1000);
}

// The evaluation of hand-made flights: a tie keeps the earlier candidate.
TEST_F(AIMgrTest, ATieBetweenTwoCandidatesKeepsTheEarlierOne)
{
    StartLevel(2, 2);
    SetTypes(2);
    AIMgr::mSkillLevel = 10;
    AI().mMode = AIMgr::kZen;
    for (float angle : {4.1f, 4.2f, 4.3f})
    {
        SmartPtr<AIBall> ball = NewBall(2);
        ball->mLaunchAngle = angle;
        ball->mScore = angle < 4.15f ? 100 : 300;
        AI().mBalls.push_back(ball);
    }
    AI().Evaluate();
    ASSERT_NE(AI().mBest, nullptr);
    EXPECT_FLOAT_EQ(AI().mBest->mLaunchAngle, 4.2f);
    EXPECT_FLOAT_EQ(AI().mChosenAngle, 4.2f);
}

// The search's copies of a board holding holes that let balls out by a new hole naming itself, one
// of them changing when hit (so every ball gets its own copy): each search lets its copies go at
// the next, and the board's end the last (the leak checker tells).
TEST_F(AIMgrTest, CopiesOfHolesLeavingByAHoleNamingItselfGoWithTheirSearch)
{
    std::vector<PhysObj*> objects = PegField(3, 4);
    objects.push_back(NewHoleLeavingByALoop(100, 450, 550, 450));
    PhysObj* changing = NewHoleLeavingByALoop(550, 450, 100, 450);
    changing->mLogic = "changes";
    objects.push_back(changing);
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_loops", LevelBytes(objects))));
    Logic().BeginTurn(false);
    SetTypes(3);
    AIMgr::mSkillLevel = 10;
    AI().mTurnDelay = 0;
    AI().mFramesPerUpdate = 75;
    for (int search = 0; search < 2; ++search)
    {
        AI().BeginThinking(false, 4.5f, AIMgr::kHiddenHelper, 8);
        EXPECT_NE(FindHoleLeavingByALoop(AI().mStillObjects), nullptr);
        ASSERT_FALSE(AI().mBalls.empty());
        const std::vector<SmartPtr<PhysObj>>& own = AI().mBalls.front()->mOwnObjects;
        EXPECT_NE(FindHoleLeavingByALoop(std::list<SmartPtr<PhysObj>>(own.begin(), own.end())), nullptr);
        RunSearch();
    }
}

// An object whose record reads back as a hole that runs out of bytes.
class BadRecordObj : public PhysObj
{
public:
    int GetClass() const override { return CLASS_HOLE; }
};

TEST_F(AIMgrTest, ACopyThatFailsToReadEndsOnTheDefaultAngleAfterTheFullBudget)
{
    StartLevel(2, 3);
    SetTypes(3);
    mBoard->mObjects.push_back(SmartPtr<PhysObj>(new BadRecordObj()));
    AI().mTurnDelay = 0;
    AIMgr::mSkillLevel = 0;
    AI().BeginThinking(false, 0, AIMgr::kComputer, -1);
    mBoard->mObjects.pop_back();
    EXPECT_TRUE(AI().mBalls.empty());
    EXPECT_TRUE(AI().mCopiedObjects.empty());
    EXPECT_EQ(RunSearch(), 500);
    const float expected = AI().CalcDefAngle();
    EXPECT_FLOAT_EQ(AI().mChosenAngle, expected);
    EXPECT_EQ(AI().mBest, nullptr);
}

TEST_F(AIMgrTest, ASeededSearchRepeatsItselfAndLeavesTheBoardRecordAsItWas)
{
    StartLevel(5, 7);
    SetTypes(6, 1);
    Logic().mComputer[0] = true;
    WaitForLoadedLauncher();
    const std::vector<uint8_t> before = Record(*mBoard);
    struct Outcome
    {
        std::vector<float> mAngles;
        std::vector<int> mScores;
        float mChosen;
        std::vector<uint8_t> mRecordAfterFlights;
    };
    const auto search = [&] {
        gCommonMTRand.SRand(99);
        AI().mTurnDelay = 0;
        AIMgr::mSkillLevel = 1;
        AI().BeginThinking(false, 0, AIMgr::kComputer, -1);
        Outcome out;
        while (AI().mFrameCounter < AI().mFrameBudget - 1)
            AI().Update();
        out.mRecordAfterFlights = Record(*mBoard);
        RunSearch();
        out.mAngles = AI().mCandidates;
        for (const SmartPtr<AIBall>& ball : AI().mBalls)
            out.mScores.push_back(ball->mScore);
        out.mChosen = AI().mChosenAngle;
        AI().Clear();
        return out;
    };
    const Outcome first = search();
    EXPECT_EQ(first.mRecordAfterFlights, before);
    EXPECT_TRUE(std::any_of(first.mScores.begin(), first.mScores.end(), [](int s) { return s > 0; }));

    // Again on the board read back from its record, and on a new board that reads it.
    Read(before);
    const Outcome second = search();
    NewBoard();
    Read(before);
    const Outcome loaded = search();
    for (const Outcome* other : {&second, &loaded})
    {
        EXPECT_EQ(first.mAngles, other->mAngles);
        EXPECT_EQ(first.mScores, other->mScores);
        EXPECT_EQ(first.mChosen, other->mChosen);
    }
}

TEST(ZenResultText, ComparesTheFoundShotWithTheShotAtTheAim)
{
    struct Case
    {
        bool mHasUnchanged;
        int mUnchangedScore, mUnchangedPoints, mUnchangedLeft;
        bool mHasBest;
        int mBestScore, mBestPoints, mBestLeft;
        const char* mText;
    };
    const Case cases[] = {
        {true, 100, 120, 3, true, 200, 150, 2, "30% More Zen!"},
        {true, 100, 100, 3, true, 200, 700, 2, "MAXIMUM ZEN ACHIEVED!!"},
        {true, 100, 0, 3, true, 200, 150, 2, "Zen Achieved!"},
        {true, 500, 300, 0, true, 900, 600, 0, "No Improvement!"},
        {true, 300, 300, 3, true, 300, 300, 3, "No Improvement!"},
        {true, 300, 300, 3, false, 0, 0, 0, "No Improvement!"},
        {false, 0, 0, 0, true, 300, 300, 3, "Zen Achieved!"},
    };
    for (const Case& c : cases)
    {
        SmartPtr<AIBall> unchanged(new AIBall());
        unchanged->mScore = c.mUnchangedScore;
        unchanged->mZidPoints = c.mUnchangedPoints;
        unchanged->mGoalPegsLeft = c.mUnchangedLeft;
        SmartPtr<AIBall> best(new AIBall());
        best->mScore = c.mBestScore;
        best->mZidPoints = c.mBestPoints;
        best->mGoalPegsLeft = c.mBestLeft;
        EXPECT_EQ(LogicMgr::ZenResultText(nullptr, c.mHasUnchanged ? unchanged.get() : nullptr,
                                          c.mHasBest ? best.get() : nullptr, false),
                  c.mText)
            << c.mText;
    }
}

TEST_F(AIMgrTest, AZenShotDivinesSearchesAndWithNothingToGainFiresAtTheAim)
{
    // Nothing to hit: every candidate scores nothing.
    ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_empty", LevelBytes({new Line(0, 0, 0, 560)}))));
    Logic().BeginTurn(false);
    WaitForLoadedLauncher();
    Logic().mPowerCount[POWERUP_ZENBALL][0] = 1;
    Logic().SetGunAngle(4.4f);
    const float aim = Logic().mAimAngle;
    Fire();
    ASSERT_TRUE(TickUntil(LOGIC_ZENSHOT, 20));
    Tick();
    const auto texts = [&] {
        std::vector<std::string> all;
        for (FloatingText& t : mBoard->mFloatingTextMgr->mTexts)
            for (const std::string& line : t.mSourceLines)
                all.push_back(line);
        return all;
    };
    std::vector<std::string> shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Divining Best Shot..."), shown.end());
    ASSERT_TRUE(TickUntil(LOGIC_SHOT, 800));
    shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "No Improvement!"), shown.end());
    EXPECT_FLOAT_EQ(mBoard->mGun->mShotAngle, aim);
    EXPECT_EQ(AI().mUnchangedBall->mScore, 0);
}

TEST_F(AIMgrTest, TheHiddenHelperHelpsOnlyStrugglingAdventurePlayers)
{
    StartLevel(3, 4);
    SetTypes(3);
    struct Case
    {
        int mStage, mLevel, mReplays, mBalls;
        bool mGuide, mWon;
        bool mHelps;
    };
    const Case cases[] = {
        {0, 0, 0, 6, false, false, true}, {0, 0, 0, 7, false, false, false},
        {2, 1, 3, 1, false, false, true}, {2, 1, 3, 2, false, false, false},
        {0, 0, 0, 6, true, false, false}, {0, 0, 0, 6, false, true, false},
    };
    mBoard->mGameMode = GAMEMODE_ADVENTURE;
    for (const Case& c : cases)
    {
        AI().Clear();
        mApp.mCurStage = c.mStage;
        mApp.mCurLevel = c.mLevel;
        Logic().mAdventurePlays = c.mReplays;
        Logic().mBallsLeft[0] = c.mBalls;
        Logic().mCockTicks = 8;
        mBoard->mGun->mDoBouncyGuide = c.mGuide;
        mPlayer.mAdventureWinCount[0] = mPlayer.mAdventureWinCount[1] = c.mWon ? 1 : 0;
        EXPECT_EQ(Logic().CheckDoStealthHelperShot(), c.mHelps) << c.mStage << " " << c.mBalls;
        EXPECT_EQ(AI().mThinking, c.mHelps);
    }
    mBoard->mGameMode = GAMEMODE_QUICKPLAY;
    mApp.mCurStage = 0;
    EXPECT_FALSE(Logic().CheckDoStealthHelperShot());
}

} // namespace
} // namespace Veze::Test
