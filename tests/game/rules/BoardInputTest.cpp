// The board's input: touches around a resume and a pause, the dial, the replay corner, the
// double-tap zoom, and the typed words.
#include "tests/game/rules/LevelFixture.h"

#include "framework/util/Touch.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/Gun.h"
#include "game/kit/LayoutConstants.h"
#include "game/rules/InterfaceMgr.h"

namespace Veze::Test
{
namespace
{

// Drives a board through its touch, wheel and key entry points and reads the outcome straight from
// the fields of the board, its dial and the rules. Each test calls Aim before it sends input,
// which loads a level and brings it to the aiming state; Begin, Move and End then pass hand-made
// touches and Type passes characters, while Tick lets an update go by where the order matters.
// Touches go in on a scale of 768 and the aim comes out on one of 600, so a touch at x 300 aims at
// 234.
class BoardInputTest : public LevelFixture
{
protected:
    // A level in the aiming state.
    void Aim(GameMode mode = GAMEMODE_QUICKPLAY)
    {
        mApp.mGameMode = mode;
        mBoard->mGameMode = mode;
        ASSERT_TRUE(mBoard->LoadLevel(WriteFile("_field", LevelBytes(PegField(2, 4)))));
        // Written again after the load, so the turn starts in the requested mode whatever the load
        // left in the field.
        mBoard->mGameMode = mode;
        Logic().SpeedTransition();
        Logic().BeginTurn(false);
        ASSERT_EQ(Logic().mState, LOGIC_AIMING);
        Tick();
    }

    // A negative previousX stands for no sideways move: the previous x is then x itself. The
    // previous y is the current y in either case, so a test cannot give a vertical move through
    // one touch alone.
    static _Touch At(int x, int y, int taps = 1, int previousX = -1)
    {
        _Touch touch;
        touch.mLocation.x = static_cast<float>(x);
        touch.mLocation.y = static_cast<float>(y);
        touch.mPreviousLocation.x = static_cast<float>(previousX < 0 ? x : previousX);
        touch.mPreviousLocation.y = static_cast<float>(y);
        touch.mTapCount = taps;
        return touch;
    }

    void Begin(int x, int y, int taps = 1)
    {
        _Touch touch = At(x, y, taps);
        mBoard->TouchBegan(&touch);
    }
    void Move(int x, int y, int previousX = -1)
    {
        _Touch touch = At(x, y, 1, previousX);
        mBoard->TouchMoved(&touch);
    }
    void End(int x, int y)
    {
        _Touch touch = At(x, y);
        mBoard->TouchEnded(&touch);
    }

    void Type(const std::string& text)
    {
        for (char c : text)
            mBoard->KeyChar(static_cast<wchar_t>(c));
    }
};

TEST_F(BoardInputTest, ATouchInTheUpdateOfTheResumeIsDroppedAndAPausedTouchOnlyResumes)
{
    Aim();
    mBoard->Pause(true);
    Begin(400, 500);
    EXPECT_FALSE(mBoard->IsPaused()) << "the touch resumes";
    // Had the touch aimed, this would read 400 * 600 / 768 = 312; 400 is the aim a fresh board
    // starts with.
    EXPECT_EQ(Logic().mAimX, 400) << "and does not aim";
    Begin(300, 500);
    EXPECT_EQ(Logic().mAimX, 400) << "a touch in the same update as the resume is dropped";
    Tick();
    Begin(300, 500);
    EXPECT_EQ(Logic().mAimX, 300 * 600 / 768);
}

// The finger that resumes is still down: the launcher keeps the angle the wheel gave it, and a
// double tap on the paused board does not zoom.
TEST_F(BoardInputTest, AResumeWithTheFingerDownNeitherAimsNorZooms)
{
    Aim();
    ASSERT_NE(mBoard->mWidgetManager, nullptr);
    WidgetManager& manager = *mBoard->mWidgetManager;
    const TPoint<int> corner = mBoard->GetAbsPos();
    mBoard->MouseWheel(7);
    const float angle = Logic().mAimAngle;
    const int aimX = Logic().mAimX;
    for (const int taps : {1, 2})
    {
        mBoard->Pause(true);
        // The touches go straight to the board, so the manager's own idea of the finger is set by
        // hand: a held button, and a position in screen units, which is the board's corner plus
        // the touch's (300, 500).
        manager.mLastMouseX = corner.mX + 300;
        manager.mLastMouseY = corner.mY + 500;
        manager.mHeldButtons = 1;
        Begin(300, 500, taps);
        EXPECT_FALSE(mBoard->IsPaused()) << taps;
        EXPECT_EQ(Logic().mAimX, aimX) << taps;
        EXPECT_FALSE(mBoard->mZoomedIn) << taps;
        manager.mHeldButtons = 0;
        Tick();
        EXPECT_FLOAT_EQ(Logic().mAimAngle, angle) << taps;
    }
}

TEST_F(BoardInputTest, TheDialTurnsByTheFingersMoveAndCoastsOnlyFromFourUnits)
{
    Aim();
    const TRect<int>& dial = mBoard->mDialObj->mRect;
    const int x = dial.mX + dial.mWidth / 2;
    const int y = dial.mY + dial.mHeight / 2;
    struct Case
    {
        int mMove;
        int mSpinLeft;
    };
    // A move of 3 turns the dial but leaves no spin, 4 is enough to coast, and -6 shows that the
    // limit goes by size while the spin keeps its sign.
    for (const Case& c : {Case{3, 0}, Case{4, 4}, Case{-6, -6}})
    {
        Logic().mWheelHoldOff = 0;
        Tick();
        const float before = Logic().mAimAngle;
        Begin(x, y);
        EXPECT_TRUE(mBoard->mDialObj->mHeld);
        // The touch's previous y equals its current y, so the dial has to work out the move from
        // the y it kept at the press. The lift puts that back to -1, as checked below.
        Move(x, y - c.mMove);
        EXPECT_EQ(mBoard->mDialObj->mSpin, c.mSpinLeft) << c.mMove;
        // Upward is positive, at a tenth of a degree for each unit: 4 units give 0.4 degrees,
        // about 0.00698 radians.
        EXPECT_NEAR(Logic().mAimAngle - before, static_cast<float>(c.mMove) * 0.1f * 0.017453292f, 1e-5f);
        End(x, y - c.mMove);
        EXPECT_FALSE(mBoard->mDialObj->mHeld);
        EXPECT_EQ(mBoard->mDialObj->mLastY, -1);
    }

    // A drag on the field aims at the finger instead.
    Logic().mWheelHoldOff = 0;
    Tick();
    Begin(300, 500);
    Move(320, 480);
    EXPECT_FALSE(mBoard->mDialObj->mHeld);
    EXPECT_EQ(Logic().mAimX, 320 * 600 / 768);
    End(320, 480);

    // Without the fire button (paused, or the lucky spin up) the dial takes no touch.
    mBoard->mFireEnabled = false;
    Begin(x, y);
    EXPECT_FALSE(mBoard->mDialObj->mHeld);
    End(x, y);
}

// Once the ball is loaded the doors turn the tube's window to the dial; firing turns it back to
// the balls left.
TEST_F(BoardInputTest, TheWindowShowsTheDialWhileAimingAndTheBallsInAShot)
{
    Aim();
    InterfaceMgr& ui = *mBoard->mInterfaceMgr;
    // The doors take some ticks to turn, so the wait is bounded: a window that never turns fails
    // the checks below instead of hanging the test.
    for (int i = 0; i < 400 && ui.mShownCtrlMode != 1; ++i)
        Tick();
    ASSERT_EQ(mBoard->mReplayButtonState, 1);
    EXPECT_EQ(ui.mShownCtrlMode, 1);
    ASSERT_TRUE(TickUntil(LOGIC_AIMING, 1));
    Logic().MouseDown(0, 0, 1, false, false);
    EXPECT_EQ(mBoard->mReplayButtonState, 0);
    for (int i = 0; i < 200 && ui.mShownCtrlMode != 0; ++i)
        Tick();
    EXPECT_EQ(ui.mShownCtrlMode, 0);
}

// The other button's press never fires: it only works the corner display out again.
TEST_F(BoardInputTest, TheOtherButtonRecomputesTheCornerDisplayAndIsNotTaken)
{
    Aim();
    Logic().mTriplerPending = true;
    // Emptied first, so the text found afterwards can only come from this press.
    Logic().mCornerText.clear();
    EXPECT_FALSE(Logic().MouseDown(0, 0, -1, false, false));
    EXPECT_EQ(Logic().mCornerText, "Triple Score");
    EXPECT_FALSE(Logic().mFireRequest);
}

// A player on the very first level who presses again during the shot hears every refusal; the
// hint shows once, while its text lasts.
TEST_F(BoardInputTest, EveryPressDuringANewPlayersShotIsRefusedAloud)
{
    const int savedSound = SOUND_COINSPIN_NO;
    SOUND_COINSPIN_NO = 150;
    Aim();
    ASSERT_EQ(mBoard->mProgress.GetMaxLevel(), 0);
    for (int i = 0; i < 100 && Logic().mGunLoadState != 0; ++i)
        Tick();
    Logic().MouseDown(0, 0, 1, false, false);
    Logic().MouseUp(0, 0, 1, false);
    ASSERT_TRUE(TickUntil(LOGIC_SHOT, 20));
    std::vector<int> hints;
    for (int press = 0; press < 3; ++press)
    {
        EXPECT_TRUE(Logic().MouseDown(0, 0, 1, false, false));
        Logic().MouseUp(0, 0, 1, false);
        hints.push_back(Logic().mTurnTextId);
        Tick(6);
        // The next press is only a press during the shot if the shot outlasts these ticks, so the
        // state is checked each time.
        ASSERT_EQ(Logic().mState, LOGIC_SHOT);
    }
    int refusals = 0;
    for (const PlayedSound& sound : PlayedSounds())
        refusals += sound.mId == SOUND_COINSPIN_NO ? 1 : 0;
    EXPECT_EQ(refusals, 3);
    // Three zeros would also be equal, so a hint must be known to be there before the ids are
    // compared.
    ASSERT_NE(hints[0], 0);
    EXPECT_EQ(hints, (std::vector<int>{hints[0], hints[0], hints[0]}));
    EXPECT_EQ(TextOf(hints[0]), "You can only fire ^00FF00^one ball^oldclr^ at a time!^oldclr^");
    SOUND_COINSPIN_NO = savedSound;
}

TEST_F(BoardInputTest, LiftingInTheReplayCornerPressesTheReplayButton)
{
    Aim();
    const TRect<int>& corner = mBoard->mReplayRect;
    mBoard->mFastForward = true;
    Begin(400, 500);
    End(corner.mX + 5, corner.mY + 5);
    EXPECT_EQ(mBoard->mReplaysWatched, 1);
    EXPECT_TRUE(mBoard->mFastForward) << "the replay press leaves the fast forward as it was";
    End(400, 500);
    EXPECT_FALSE(mBoard->mFastForward);
}

TEST_F(BoardInputTest, ADoubleTapWhileAimingZoomsInAndAnotherZoomsOut)
{
    Aim();
    Begin(300, 400, 2);
    EXPECT_TRUE(mBoard->mZoomedIn);
    EXPECT_EQ(mBoard->mZoomCount, 1);
    EXPECT_EQ(mBoard->mZoomTouchX, 300);
    Begin(300, 400, 2);
    EXPECT_FALSE(mBoard->mZoomedIn);

    Logic().mReplayRunning = true;
    Begin(300, 400, 2);
    EXPECT_FALSE(mBoard->mZoomedIn) << "during a replay a double tap only slows the replay";
    EXPECT_TRUE(mBoard->mSlowMo);
    Logic().mReplayRunning = false;
}

TEST_F(BoardInputTest, TypedWordsMatchWithCapitalsAndPausedOnlyTheSpaceBarCounts)
{
    Aim();
    const bool zoom = mBoard->mZoomEnabled;
    Type("PyXe");
    EXPECT_NE(mBoard->mZoomEnabled, zoom);
    EXPECT_EQ(TextOf(mBoard->mFloatingTextMgr->mTexts.back().mId), zoom ? "Zoom Disabled" : "Zoom Enabled");

    Type(" ");
    EXPECT_TRUE(mBoard->IsPaused());
    // If this word were taken, the zoom would flip back to its first value, which the next check
    // rules out.
    Type("pyxe");
    EXPECT_NE(mBoard->mZoomEnabled, zoom) << "no word while paused";
    Type(" ");
    EXPECT_FALSE(mBoard->IsPaused());

    mBoard->mDialogUp = true;
    Type("mirel");
    EXPECT_FALSE(mBoard->mSpeedUpShots) << "a dialog takes the typing";
    mBoard->mDialogUp = false;
    Type("mirel");
    EXPECT_TRUE(mBoard->mSpeedUpShots);
}

TEST_F(BoardInputTest, TheFlipperWordWorksOnlyWhileAimingInQuickPlay)
{
    struct Case
    {
        GameMode mMode;
        bool mAiming;
        int mCount;
    };
    // The rounds share one board and the accepted one comes last: its 1000 could spoil the zeros
    // expected before it, and the second typing after the loop has to find the power switched on.
    for (const Case& c : {Case{GAMEMODE_ADVENTURE, true, 0}, Case{GAMEMODE_QUICKPLAY, false, 0},
                          Case{GAMEMODE_QUICKPLAY, true, 1000}})
    {
        Aim(c.mMode);
        if (!c.mAiming)
            Logic().SetState(LOGIC_SHOT);
        Type("brelm");
        EXPECT_EQ(Logic().mPowerCount[POWERUP_FLIPPERS][0], c.mCount) << c.mMode << " " << c.mAiming;
        EXPECT_EQ(Logic().mCheatPowerType[0], c.mCount != 0 ? POWERUP_FLIPPERS : 0);
    }
    Type("brelm");
    EXPECT_EQ(Logic().mCheatPowerType[0], 0) << "typed again it goes off";
}

TEST_F(BoardInputTest, AHiddenLevelWordDoesNothingInAnAdventure)
{
    Aim(GAMEMODE_ADVENTURE);
    const std::string level = mBoard->mLevelName;
    Type("hobnard");
    EXPECT_FALSE(mBoard->mEasterEggLevel);
    EXPECT_EQ(mBoard->mLevelName, level);

    Aim(GAMEMODE_QUICKPLAY);
    // The level the word brings up, stored under small letters although the word is typed in
    // capitals. Its single peg is what the last check counts to see that this level is on the
    // board.
    WriteFile("hobnard", LevelBytes({NewPeg(200, 200)}));
    Type("HOBNARD");
    EXPECT_TRUE(mBoard->mEasterEggLevel);
    EXPECT_EQ(mBoard->GetLevelName(), "hobnard");
    EXPECT_EQ(Logic().mPegs.size(), 1u);
}

} // namespace
} // namespace Veze::Test
