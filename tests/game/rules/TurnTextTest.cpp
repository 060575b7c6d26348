// The texts around a turn: the turn text by balls and duel, the one-time tips, the powers' turn
// notices and the corner display.
#include "tests/game/rules/LevelFixture.h"

namespace Veze::Test
{
namespace
{

// Each test starts on a freshly loaded peg field with its transition already sped through. The
// tests then mostly write the turn's state straight into Logic() and call the text function
// themselves, so a case needs no play to reach it.
class TurnTextTest : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs on a board without a level.
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(2, 4)))));
        Logic().SpeedTransition();
    }

    // The turn text shown at the start of a turn with BALLS balls, empty when none.
    std::string TurnTextWith(int balls)
    {
        // The helper is called several times in one test, so the old texts and id go first. An id
        // still 0 after the call is how "no text" is recognised.
        mBoard->mFloatingTextMgr->Clear();
        Logic().mTurnTextId = 0;
        Logic().mBallsLeft[Logic().mCurPlayer] = balls;
        Logic().DoBeginTurnText();
        return Logic().mTurnTextId != 0 ? TextOf(Logic().mTurnTextId) : std::string();
    }
};

// In single play the text begins at 3 balls, and 1 and 0 balls read the same. A duel has a text
// even at 5 balls and puts the player's name in it.
TEST_F(TurnTextTest, TheTurnTextFollowsTheBallsAndTheDuel)
{
    struct Case
    {
        bool mDuel;
        int mBalls;
        const char* mText;
    };
    // The percent sign is deliberate: were the name used as a printf format, its "% A" would be
    // read as a conversion.
    Logic().mPlayerName[0] = "100% Ada";
    for (const Case& c :
         {Case{false, 5, ""}, Case{false, 4, ""}, Case{false, 3, "3 Balls Left"},
          Case{false, 2, "2 Balls Left"}, Case{false, 1, "Last Ball!"}, Case{false, 0, "Last Ball!"},
          Case{true, 1, "100% Ada's Last Ball!"}, Case{true, 5, "100% Ada's Turn"}})
    {
        Logic().mDuel = c.mDuel;
        EXPECT_EQ(TurnTextWith(c.mBalls), c.mText) << c.mDuel << " " << c.mBalls;
    }
}

// The wait is read from the text's update counter, which starts at 0 before any shot and at -80
// after one. Two balls are used because a count of 4 or more gives no text to look up.
TEST_F(TurnTextTest, TheSinglePlayerTurnTextWaitsAfterTheFirstShot)
{
    Logic().mStats[0].mNumShots = 0;
    TurnTextWith(2);
    EXPECT_EQ(mBoard->mFloatingTextMgr->GetTextById(Logic().mTurnTextId)->mUpdateCnt, 0);
    Logic().mStats[0].mNumShots = 1;
    TurnTextWith(2);
    EXPECT_EQ(mBoard->mFloatingTextMgr->GetTextById(Logic().mTurnTextId)->mUpdateCnt, -80);
}

TEST_F(TurnTextTest, FourBallsLeftShowTheirTipOncePerProfile)
{
    Logic().mBallsLeft[0] = 4;
    mPlayer.mTipsSeen = 0;
    Logic().DoBeginTurnTip(-1);
    ASSERT_NE(Logic().mTurnTextId, 0);
    EXPECT_EQ(TextOf(Logic().mTurnTextId), "You have ^00FF00^4 balls left!^oldclr^");
    EXPECT_TRUE(mPlayer.IsTipSet(3));
    // Clearing the id lets the second call prove itself. The ball count is still 4, so only the
    // seen bit can hold the tip back.
    Logic().mTurnTextId = 0;
    Logic().DoBeginTurnTip(-1);
    EXPECT_EQ(Logic().mTurnTextId, 0) << "seen once, never again";
}

TEST_F(TurnTextTest, TheFirstTipThatHoldsIsChosenAndOnlyItIsMarkedSeen)
{
    // Bit 0 is already seen, so the free ball's tip is passed over though its flag is up, and the
    // extra ball's, bit 1, is next.
    mPlayer.mTipsSeen = 1u << 0;
    Logic().mTipFreeBall = true;
    Logic().mTipExtraBall = true;
    Logic().mTotalMiss = true;
    Logic().DoBeginTurnTip(-1);
    EXPECT_TRUE(mPlayer.IsTipSet(1));
    EXPECT_FALSE(mPlayer.IsTipSet(2)) << "a later candidate stays unseen";

    // After tip 2 a total miss below progress 10 shows tip 8's text through mask bit 7, and a
    // tapped miss once more through bit 8.
    mPlayer.mTipsSeen = (1u << 0) | (1u << 1) | (1u << 2);
    // With these flags down and 9 balls instead of 4, the earlier tips no longer apply. mTotalMiss
    // must still be true from above, as the loop does not set it.
    Logic().mTipFreeBall = Logic().mTipExtraBall = false;
    Logic().mBallsLeft[0] = 9;
    for (int round = 0; round < 2; ++round)
    {
        Logic().mTurnTextId = 0;
        Logic().mTapMiss = round == 1;
        Logic().DoBeginTurnTip(-1);
        ASSERT_NE(Logic().mTurnTextId, 0) << round;
        EXPECT_EQ(TextOf(Logic().mTurnTextId).rfind("Use your ", 0), 0u);
        EXPECT_EQ(mBoard->mFloatingTextMgr->GetTextById(Logic().mTurnTextId)->mDuration, 1500);
    }
    EXPECT_TRUE(mPlayer.IsTipSet(7));
    EXPECT_TRUE(mPlayer.IsTipSet(8));
}

// The bucket's tip and the shot score's tip speak of the shot that just ended, though the next
// turn's start has cleared that shot's flags before the board is quiet enough for a tip.
TEST_F(TurnTextTest, TheTipAfterAShotSpeaksOfThatShot)
{
    // mTextId less 504 gives both the index into texts and the tip's bit: 505 gives texts[1] and
    // bit 1. In the third case mSeen already holds bit 0, so the score's tip must win.
    const struct
    {
        const char* mName;
        unsigned mSeen;
        bool mCaught;
        bool mOverThreshold;
        int mTextId;
    } cases[] = {
        {"caught in the bucket", 0, true, false, 504},
        {"over 25,000 points", 0, false, true, 505},
        {"both, the bucket's tip seen", 1u << 0, true, true, 505},
    };
    const std::string texts[] = {"You got the ^00FF00^ball in the bucket!", "You got over ^FF00FF^25,000 points"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Reloading gives every case its own board, so the previous case's shot does not carry
        // over.
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(2, 4)))));
        Logic().SpeedTransition();
        Logic().BeginTurn(false);
        mPlayer.mTipsSeen = c.mSeen;
        Logic().mBallsLeft[0] = 8;
        ASSERT_TRUE(TickUntil(LOGIC_AIMING, 100));
        // Aiming can begin before the gun is loaded, so wait for load state 0 before firing.
        for (int i = 0; i < 100 && Logic().mGunLoadState != 0; ++i)
            Tick();
        Fire();
        ASSERT_TRUE(TickUntil(LOGIC_SHOT, 20));
        ASSERT_FALSE(mBoard->mBalls.empty());
        // The catch and the score are reported directly during the live shot, so the outcome does
        // not depend on where the ball flies.
        if (c.mCaught)
            Logic().FreeBallHit(nullptr, mBoard->mBalls.front().get());
        if (c.mOverThreshold)
            Logic().IncShotScore(26000);
        // The shot ends, the next turn starts, and once no text floats the tip comes.
        for (int i = 0; i < 20000 && Logic().mState != LOGIC_AIMING; ++i)
            Tick();
        ASSERT_EQ(Logic().mState, LOGIC_AIMING);
        // The shot's own flags are already down here, so the tip awaited below cannot be drawn
        // from them.
        EXPECT_FALSE(Logic().mFreeBallThisShot);
        EXPECT_FALSE(Logic().mExtraBallThisShot);
        for (int i = 0; i < 5000 && Logic().mTurnTipPending; ++i)
            Tick();
        ASSERT_FALSE(Logic().mTurnTipPending);
        ASSERT_NE(Logic().mTurnTextId, 0);
        EXPECT_EQ(TextOf(Logic().mTurnTextId).rfind(texts[c.mTextId - 504], 0), 0u) << TextOf(Logic().mTurnTextId);
        EXPECT_TRUE(mPlayer.IsTipSet(c.mTextId - 504));
    }
}

// Four balls would otherwise bring up a tip. Each round sets all three conditions afresh, so just
// one blocks it: no player, then a duel, then the computer's turn.
TEST_F(TurnTextTest, NoTipWithoutAPlayerInADuelOrForTheComputer)
{
    Logic().mBallsLeft[0] = 4;
    for (int c = 0; c < 3; ++c)
    {
        mApp.mCurPlayer = c == 0 ? nullptr : &mPlayer;
        Logic().mDuel = c == 1;
        Logic().mComputer[0] = c == 2;
        Logic().DoBeginTurnTip(-1);
        EXPECT_EQ(Logic().mTurnTextId, 0) << c;
    }
    // A blocked tip must not be marked seen either, or the player would never get it.
    EXPECT_EQ(mPlayer.mTipsSeen & (1u << 3), 0u);
}

// Zero or negative turns give no notice, and a single turn reads the same whatever mNext is. From
// two turns up, mNext decides whether "Next" appears.
TEST_F(TurnTextTest, NextTurnNotices)
{
    struct Case
    {
        int mTurns;
        bool mNext;
        const char* mText;
    };
    for (const Case& c : {Case{0, true, ""}, Case{-1, false, ""}, Case{1, true, "Fireball\nNext Turn"},
                          Case{1, false, "Fireball\nNext Turn"}, Case{3, true, "Fireball\nNext 3 Turns"},
                          Case{3, false, "Fireball\n3 Turns"}})
        EXPECT_EQ(MakeNextTurnString(nullptr, "Fireball", c.mTurns, c.mNext), c.mText)
            << c.mTurns << " " << c.mNext;
    EXPECT_EQ(MakeNextTurnString(nullptr, "%d%s", 2, false), "%d%s\n2 Turns") << "a name is never a format";
}

// The pending triple score outranks a ZenBall charge held at the same time. Each later step
// removes the charge on show and recalculates, ending with an empty text and not a stale one.
TEST_F(TurnTextTest, TheCornerShowsTheFirstChargeThatWorksThisTurn)
{
    Logic().mPowerCount[POWERUP_ZENBALL][0] = 1;
    Logic().mTriplerPending = true;
    Logic().CalcCornerDisplay();
    EXPECT_EQ(Logic().mCornerText, "Triple Score");
    Logic().mTriplerPending = false;
    Logic().CalcCornerDisplay();
    EXPECT_EQ(Logic().mCornerText, "ZenBall");
    Logic().mPowerCount[POWERUP_ZENBALL][0] = 0;
    Logic().mHatThisTurn = true;
    Logic().CalcCornerDisplay();
    EXPECT_EQ(Logic().mCornerText, "Magic Hat");
    Logic().mHatThisTurn = false;
    Logic().CalcCornerDisplay();
    EXPECT_TRUE(Logic().mCornerText.empty());
}

} // namespace
} // namespace Veze::Test
