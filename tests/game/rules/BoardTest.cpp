// The play field: a fresh board, its buttons, the clearing of the image cache, the tick's
// sub-steps and start delay, the ball pass, and the object list's slots, hats and lookups.
#include "tests/game/rules/BoardFixture.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/board/Hole.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/LightningOrb.h"
#include "game/kit/ImageMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/MarqueeWidget.h"
#include "game/kit/ZozuvaButton.h"
#include "tests/framework/app/CountedImage.h"

namespace Veze::Test
{
namespace
{

// Puts a fixture-built board into a chosen state by SetState or through its fields, runs Tick,
// UpdateObjects or a single call, and reads the result from the board and its rules. Objects are
// made with new and handed to AddObj; an added ball stands both in mObjects and in mBalls, a hat
// made by SetHat in mObjects alone, so removals are checked against both lists. Where a test needs
// another picture or shake size, it swaps the global and puts it back.
class PlayFieldTest : public BoardFixture
{
};

TEST_F(PlayFieldTest, FreshBoardIsEmptyWithTheLauncherAtTheTop)
{
    const Board& b = *mBoard;
    EXPECT_TRUE(b.mObjects.empty());
    EXPECT_TRUE(b.mBalls.empty());
    // The launcher is placed from the play area's corner: 325 is half the area's width of 650, and
    // 75 + 325 = 400 is the aim's starting x.
    EXPECT_FLOAT_EQ(b.mGun->mCenterX, 325);
    EXPECT_FLOAT_EQ(b.mGun->mCenterY, 30);
    EXPECT_EQ(b.mSlowMoSpeed, 250);
    EXPECT_EQ(b.mSlowMoSpeedStep, 20);
    EXPECT_TRUE(b.mZoomEnabled);
    EXPECT_TRUE(b.mSaveEnabled);
    EXPECT_TRUE(b.mMarqueeResetPending);
    EXPECT_EQ(b.mPlayRect.mX, 75);
    EXPECT_EQ(b.mPlayRect.mWidth, 650);
    EXPECT_EQ(Logic().mState, LOGIC_NONE);
    EXPECT_EQ(Logic().mAimX, 400);
    EXPECT_EQ(Logic().mAimY, 300);
    EXPECT_EQ(Logic().mSlotResult1, -1);
    EXPECT_EQ(Logic().mPowerType[0], POWERUP_GUIDE);
    EXPECT_EQ(Logic().mPlayerName[1], "Player2");
}

// The fire button and the score pods stand wholly on the screen; the menu button 8 pixels left of
// the screen's edge, where its picture is clear. A click on a pod stops at the pod.
TEST_F(PlayFieldTest, TheBoardsButtonsAndPodsStandWhereTheLayoutPutsThem)
{
    ASSERT_FALSE(mBoard->mWidgets.empty());
    for (const Widget* child : mBoard->mWidgets)
    {
        if (child == mBoard->mOptionsButton)
            continue;
        SCOPED_TRACE(testing::Message() << "child at " << child->mX << ", " << child->mY);
        EXPECT_GE(child->mX, 0);
        EXPECT_GE(child->mY, 0);
        EXPECT_LE(child->mX + child->mWidth, SCREEN_WIDTH);
        EXPECT_LE(child->mY + child->mHeight, SCREEN_HEIGHT);
    }
    EXPECT_EQ(mBoard->mOptionsButton->mX, BOARD_MENU_BUTTON_X);
    EXPECT_EQ(mBoard->mOptionsButton->mY, BOARD_MENU_BUTTON_Y);
    ASSERT_NE(mBoard->mWidgetManager, nullptr);
    // The manager looks up a widget by screen position, so the board's corner is added to the
    // pod's own place, plus half its size to hit the middle.
    const TPoint<int> at = mBoard->GetAbsPos();
    for (Widget* pod :
         {static_cast<Widget*>(mBoard->mLeftMarquee), static_cast<Widget*>(mBoard->mRightMarquee)})
        EXPECT_EQ(mBoard->mWidgetManager->GetWidgetAt(at.mX + pod->mX + pod->mWidth / 2,
                                                      at.mY + pod->mY + pod->mHeight / 2),
                  pod);
}

// The fire button is an embedded button: it clicks as it goes down, and its picture holds its
// face above and its pressed face below.
TEST_F(PlayFieldTest, TheFireButtonClicksAndShowsTheHalvesOfItsPicture)
{
    Image fire;
    fire.mWidth = 96;
    fire.mHeight = 96;
    fire.mNumRows = 2;
    Image* const saved = IMAGE_INT_FIRE;
    // The button takes its picture while the board is built, so the global must be swapped before
    // the new board and can go back right after it.
    IMAGE_INT_FIRE = &fire;
    // The old board leaves the manager and is destroyed before the new one is built; a plain
    // assignment would destroy it only after the new one exists.
    mManager->RemoveWidget(mBoard.get());
    mBoard.reset();
    mBoard = std::make_unique<Board>(BoardRoles::Of(mApp));
    mManager->AddWidget(mBoard.get());
    IMAGE_INT_FIRE = saved;

    const auto* button = dynamic_cast<ZozuvaButton*>(mBoard->mFireButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mId, 2);
    EXPECT_EQ(button->mClickSound, SOUND_BUTTON1);
    EXPECT_EQ(button->mComponentImage, &fire);
    EXPECT_EQ(button->mWidth, 96);
    EXPECT_EQ(button->mHeight, 48);
    const auto cel = [](const TRect<int>& r) { return std::vector<int>{r.mX, r.mY, r.mWidth, r.mHeight}; };
    EXPECT_EQ(cel(button->mNormalRect), (std::vector<int>{0, 0, 96, 48}));
    EXPECT_EQ(cel(button->mDownRect), (std::vector<int>{0, 48, 96, 48}));
    // The picture is a local of this test while the board belongs to the fixture and outlives it,
    // so the button must let go of both pointers before the test returns.
    mBoard->mFireButton->mButtonImage = nullptr;
    static_cast<ZozuvaButton*>(mBoard->mFireButton)->mComponentImage = nullptr;
}

// Clearing the board for a level empties the application's image cache of the last level's
// pictures, but keeps the one read ahead for the level to come.
TEST_F(PlayFieldTest, ClearingEmptiesTheImageCacheButForThePictureReadAhead)
{
    ImageMgr& images = *GetImageMgr();
    int deleted = 0;
    images.mImageMap["levels/one.png"] = new CountedImage(&deleted);
    images.mImageMap["levels/two.png"] = new CountedImage(&deleted);
    ASSERT_NE(images.ReadAhead("levels/two.png"), nullptr);
    mBoard->Clear(false);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(images.mImageMap.count("levels/two.png"), 1u);
    EXPECT_EQ(mBoard->GetBackgroundImage(), nullptr);
    // Once the picture has been asked for, the next clear deletes it too, and the count goes from
    // 1 to 2.
    images.GetImage("levels/two.png", nullptr, false);
    mBoard->Clear(true);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(images.mImageMap.empty());
}

// The board is the application's board view, adds the objects' bubbles to its effects with
// their delay, and answers the effects' lightning rod from its rules, which reset it with the
// level.
TEST_F(PlayFieldTest, ServesTheApplicationTheEffectsAndTheLightningRod)
{
    EXPECT_EQ(GetBoardView(), mBoard.get());
    mBoard->Move(112, 8);
    EXPECT_EQ(ScreenToBoardX(200), 88);
    EXPECT_EQ(ScreenToBoardY(20), 12);

    static_cast<BoardObjectHost&>(*mBoard).AddBubble(100, 200, 5);
    std::vector<Effect*> bubbles;
    mBoard->mEffectMgr->GetEffectsByType(bubbles, EffectType::Bubble);
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0]->mUpdateCnt, -5);
    EXPECT_FLOAT_EQ(bubbles[0]->mX, 100);

    LightningOrb* orb = static_cast<BoardObjectHost&>(*mBoard).GetLightningOrb();
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb, Logic().mLightningOrb.get());
    EXPECT_EQ(orb->mOwner, &Logic());
    // Raised by hand so that the clear has something to undo. The orb is read through the same
    // pointer afterwards, so the reset must happen in place.
    orb->mState = LightningOrb::STATE_UP;
    mBoard->Clear(false);
    EXPECT_EQ(orb->mState, LightningOrb::STATE_REST);
    EXPECT_TRUE(mBoard->mEffectMgr->GetEffectByType(EffectType::Bubble) == nullptr);

    EXPECT_EQ(mBoard->GetHeldBall(), mBoard->mGun->mBall.get());
    EXPECT_TRUE(mBoard->GetFreeBalls().empty());
}

TEST_F(PlayFieldTest, StartDelayHoldsTheBoardStill)
{
    mBoard->mStartDelayTicks = 30;
    // Each tick takes one off the delay, and the tick that brings it to 0 still does not step the
    // board; the 31st is the first to count a frame.
    Tick(30);
    EXPECT_EQ(mBoard->mStartDelayTicks, 0);
    EXPECT_EQ(mBoard->mFrameCount, 0);
    Tick();
    EXPECT_EQ(mBoard->mFrameCount, 1);
}

TEST_F(PlayFieldTest, FastForwardRunsEightSubStepsWhileAimingAndOneInAShot)
{
    mBoard->mFastForward = true;
    Logic().SetState(LOGIC_AIMING);
    Tick();
    EXPECT_EQ(mBoard->mLastSubSteps, 8);
    Logic().SetState(LOGIC_SHOT);
    Tick();
    EXPECT_EQ(mBoard->mLastSubSteps, 1);
    mBoard->mSpeedUpShots = true;
    // The state is set anew because the tick before may have moved the rules on. With
    // mSpeedUpShots a shot runs 4 sub-steps where fast forward alone gave 1.
    Logic().SetState(LOGIC_SHOT);
    Tick();
    EXPECT_EQ(mBoard->mLastSubSteps, 4);
}

TEST_F(PlayFieldTest, PausedBoardDoesNotStepTheRules)
{
    Logic().SetState(LOGIC_AIMING);
    mBoard->Pause(true);
    Tick(3);
    EXPECT_EQ(Logic().mStateTicks, 0);
    EXPECT_EQ(mBoard->mPauseDim, 3);
    mBoard->Pause(false);
    // One unpause more than there were pauses: the count stops at 0 rather than going to -1, which
    // would use up the next pause.
    mBoard->Pause(false);
    EXPECT_EQ(mBoard->mPauseCount, 0);
    Tick();
    EXPECT_EQ(Logic().mStateTicks, 1);
}

TEST_F(PlayFieldTest, BallMoreThanTenOutsideThePlayAreaIsRemoved)
{
    struct Case
    {
        float mX, mY;
        bool mRemoved;
    };
    // The pairs bracket the limits: on the left a ball stays at -15.5 and goes at -16.5, at the
    // bottom it stays at 575 and goes at 577.
    for (const Case& c : {Case{325, 575, false}, Case{325, 577, true}, Case{-15.5f, 300, false},
                          Case{-16.5f, 300, true}, Case{667.5f, 300, true}})
    {
        Ball* ball = new Ball(false);
        ball->SetAbsPos(c.mX, c.mY);
        mBoard->AddObj(ball);
        // Without gravity the ball is not pulled down during the pass, which could carry it over a
        // bottom limit less than 2 units away.
        PhysObj::mGravity = 0;
        Logic().SetState(LOGIC_SHOT);
        mBoard->UpdateObjects(false);
        EXPECT_EQ(mBoard->mBalls.empty(), c.mRemoved) << c.mX << "," << c.mY;
        mBoard->KillAllBalls();
    }
}

TEST_F(PlayFieldTest, ThirdBallKeepsItsSlotAndHatsStayOutOfTheBallList)
{
    Ball* a = new Ball(false);
    Ball* b = new Ball(false);
    Ball* c = new Ball(false);
    c->mSlotId = 7;
    mBoard->AddObj(a);
    mBoard->AddObj(b);
    mBoard->AddObj(c);
    EXPECT_EQ(a->mSlotId, 0);
    EXPECT_EQ(b->mSlotId, 1);
    // Slots 0 and 1 are the ones given out; with both taken, c keeps the 7 it came with.
    EXPECT_EQ(c->mSlotId, 7);
    mBoard->RemoveObj(a);
    EXPECT_EQ(b->mSlotId, 1);
    Ball* d = new Ball(false);
    mBoard->AddObj(d);
    EXPECT_EQ(d->mSlotId, 0);

    Ball* hatted = new Ball(false);
    mBoard->AddObj(hatted);
    hatted->SetHat(true, true);
    // This reference keeps the hat alive past its removal, so it can still be looked up below.
    const SmartPtr<Ball> hat = hatted->mHatBall;
    ASSERT_NE(hat, nullptr);
    EXPECT_NE(mBoard->FindObj(hat.get(), false), mBoard->mObjects.end());
    EXPECT_EQ(std::count(mBoard->mBalls.begin(), mBoard->mBalls.end(), hat), 0);

    mBoard->RemoveObj(hatted);
    EXPECT_EQ(mBoard->FindObj(hat.get(), false), mBoard->mObjects.end());
    std::vector<Effect*> hats;
    mBoard->mEffectMgr->GetEffectsByType(hats, EffectType::Hat);
    EXPECT_EQ(hats.size(), 1u);
    EXPECT_EQ(hats[0]->mVariant, 1);
    EXPECT_EQ(hats[0]->mDuration, 0) << "the hat falls until it is below the board, not for a set life";
}

TEST_F(PlayFieldTest, ObjectListLookups)
{
    PhysObj* stranger = new Ball(false);
    const SmartPtr<PhysObj> keep = stranger;
    mBoard->RemoveObj(stranger);
    EXPECT_TRUE(mBoard->mObjects.empty());

    Hole* levelBucket = new Hole();
    levelBucket->mId = "freeball";
    mBoard->AddObj(levelBucket);
    EXPECT_EQ(mBoard->GetBucket(), nullptr);
    Hole* baseBucket = new Hole();
    baseBucket->mId = "freeball";
    baseBucket->mBaseObj = true;
    mBoard->AddObj(baseBucket);
    EXPECT_EQ(mBoard->GetBucket(), baseBucket);
    EXPECT_EQ(mBoard->FindObj(baseBucket, true), mBoard->mObjects.end());

    Ball* loaded = new Ball(false);
    loaded->mHeld = true;
    mBoard->AddObj(loaded);
    mBoard->AddObj(new Ball(false));
    mBoard->KillAllBalls();
    ASSERT_EQ(mBoard->mBalls.size(), 1u);
    EXPECT_EQ(mBoard->mBalls.front().get(), loaded);
}

TEST_F(PlayFieldTest, ShakeOffsetsComeFromTheBoardsOwnGenerator)
{
    // This has to be the test's first draw: it must equal the one after SRand(1234), so the
    // generator is expected to stand at the start of that series.
    const int before = Rand();
    gCommonMTRand.SRand(1234);
    EXPECT_EQ(Rand(), before);
    gCommonMTRand.SRand(1234);
    const int savedShake = BOARD_SHAKE_LARGE;
    BOARD_SHAKE_LARGE = 10;
    for (int i = 0; i < 200; ++i)
    {
        mBoard->PickShakeOffsets();
        EXPECT_GE(mBoard->mShakeX, -5);
        EXPECT_LE(mBoard->mShakeX, 4);
        EXPECT_GE(mBoard->mShakeY, -5);
        EXPECT_LE(mBoard->mShakeY, 4);
    }
    // With the seed set again before the loop, an unchanged first number shows that the 200 picks
    // drew nothing from the common generator.
    EXPECT_EQ(Rand(), before);
    BOARD_SHAKE_LARGE = savedShake;
}

TEST_F(PlayFieldTest, GuideAtASideWallIsDrawnBeforeTheInterface)
{
    struct Case
    {
        float mX;
        bool mEarly;
    };
    // The guide counts as at a wall below 20 and above 630, which is the area's width of 650 less
    // 20; the limits themselves do not count.
    for (const Case& c : {Case{10, true}, Case{19.9f, true}, Case{20, false}, Case{300, false},
                          Case{630, false}, Case{630.5f, true}})
    {
        mBoard->mGun->mGuideHitPos.x = c.mX;
        EXPECT_EQ(mBoard->IsGuideDrawnEarly(), c.mEarly) << c.mX;
    }
}

TEST_F(PlayFieldTest, BallPassSurvivesABallTakingTheNextBallAlong)
{
    // A level may make one ball in play the hat of another: removing the first takes the
    // second, the next entry of the pass, along.
    Ball* first = new Ball(false);
    first->SetAbsPos(325, 700);
    Ball* second = new Ball(false);
    second->SetAbsPos(325, 100);
    mBoard->AddObj(first);
    mBoard->AddObj(second);
    // Only the first ball is out of the area; the second at y 100 would stay by itself. The link
    // is made after both were added, so the second is a ball of the pass as well as a hat.
    first->mHatBall = second;
    Logic().SetState(LOGIC_SHOT);
    mBoard->UpdateObjects(false);
    EXPECT_TRUE(mBoard->mBalls.empty());
    EXPECT_TRUE(mBoard->mObjects.empty());
}

TEST_F(PlayFieldTest, BallsThatAreEachOthersHatsLeaveTogether)
{
    Ball* self = new Ball(false);
    mBoard->AddObj(self);
    self->mHatBall = self;
    // Removing a ball removes its hat, here the ball itself, so the removal has to end when it
    // comes back to an object already taken out.
    mBoard->RemoveObj(self);
    EXPECT_TRUE(mBoard->mObjects.empty());
    EXPECT_TRUE(mBoard->mBalls.empty());

    Ball* a = new Ball(false);
    Ball* b = new Ball(false);
    mBoard->AddObj(a);
    mBoard->AddObj(b);
    a->mHatBall = b;
    b->mHatBall = a;
    mBoard->RemoveObj(a);
    EXPECT_TRUE(mBoard->mObjects.empty());
    EXPECT_TRUE(mBoard->mBalls.empty());
}

} // namespace
} // namespace Veze::Test
