// The loading screen: the bar driven by the clock and held back until the loading completes, the
// phrases, the ways out of the screen, and the ball with its trail of sparks.
#include "game/screens/LoadingScreen.h"

#include "framework/widgets/WidgetManager.h"
#include "game/dialogs/NewUserDialog.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "tests/game/kit/SoundRecorders.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Veze
{
namespace
{

// Checks the loading screen by moving an emulated clock by hand and reading the screen's members
// afterwards. A Tick advances the clock and then runs one update, so expected values follow from
// tick counts, at 10 ms a tick unless a test passes another step. Tests steer the screen through
// fields of the fixture's mApp, such as the loading flag, the player or the replay name. The two
// math tests need no screen, and the last two tests call the ball and spark steps directly,
// without the clock.
class LoadingScreenTest : public Test::ScreensFixture
{
protected:
    LoadingScreenTest()
    {
        // The start is static and outlives a single screen, so it is reset before the screen is
        // built; otherwise a test could begin with the start left by an earlier one.
        LoadingScreen::ResetTickStart();
        AdvanceMilliseconds(1);
        mScreen = std::make_unique<LoadingScreen>(mApp, mApp, mApp, mApp, mApp, mApp, mApp.Position(),
                                                  mApp.Settings());
    }
    ~LoadingScreenTest() override { mScreen.reset(); }

    // One update tick, MS milliseconds after the last.
    void Tick(double ms = 10.0)
    {
        AdvanceMilliseconds(ms);
        mScreen->Update();
    }

    std::unique_ptr<LoadingScreen> mScreen;
};

TEST(LoadingScreenMathTest, Solve2EqLeavesItsOutputsAloneWithoutASolution)
{
    float x = 7.0f;
    float y = 8.0f;
    // The arguments are a, b, c of two equations a*x + b*y = c. Here the determinant is 1*4 - 2*2
    // = 0, and doubling the first equation gives 6 on the right, not 5, so no solution exists.
    EXPECT_FALSE(Solve2Eq(1.0f, 2.0f, 3.0f, 2.0f, 4.0f, 5.0f, x, y));
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 8.0f);
    // The logo's path: through (0, 490), (50, 80) and (70, 140).
    ASSERT_TRUE(Solve2Eq(2500.0f, 50.0f, 80.0f - 490.0f, 4900.0f, 70.0f, 140.0f - 490.0f, x, y));
    // The path is x*t*t + y*t + 490, with 490 moved to the right sides: 2500*0.16 - 50*16.2 = -410
    // and 4900*0.16 - 70*16.2 = -350.
    EXPECT_NEAR(x, 0.16f, 1e-5f);
    EXPECT_NEAR(y, -16.2f, 1e-4f);
}

TEST(LoadingScreenMathTest, PhrasesExistOnlyForTheirIndices)
{
    EXPECT_EQ(GetPhrase(nullptr, 0), L"Arranging the pegs...");
    EXPECT_EQ(GetPhrase(nullptr, 26), L"Bathing in sunshine...");
    EXPECT_EQ(GetPhrase(nullptr, 27), L"");
    EXPECT_EQ(GetPhrase(nullptr, -1), L"");
}

TEST_F(LoadingScreenTest, LoadingDoneEarlyFillsTheBarWithinTwentyFiveTicks)
{
    Tick(0);
    for (int i = 0; i < 20; ++i)
        Tick();
    EXPECT_NEAR(mScreen->mProgress, 200.0f / 9885.0f, 1e-4f) << "the bar follows the clock";
    EXPECT_FALSE(mScreen->mPlayButton->mVisible);

    testing::internal::CaptureStdout();
    mApp.mLoadingThreadCompleted = true;
    int ticks = 0;
    // The limit of 100 ticks turns a bar that never fills into a failed check instead of an
    // endless loop.
    while (mScreen->mProgress < 1.0f && ticks < 100)
    {
        Tick();
        ++ticks;
    }
    // By the clock alone the bar would need about 969 more ticks, (9885 - 200) / 10, so filling
    // within 25 shows that the completed loading speeds it up.
    EXPECT_LE(ticks, 25);
    EXPECT_EQ(mScreen->mLitLights, 25);
    // The tick that fills the bar already counts as the first loaded one, which is why 30 more
    // ticks give 31 below.
    EXPECT_EQ(mScreen->mLoadedTicks, 1);
    EXPECT_TRUE(mScreen->mPlayButton->mVisible);
    for (int i = 0; i < 30; ++i)
        Tick();
    const std::string output = testing::internal::GetCapturedStdout();
    // Equal first and last positions mean the text was printed at most once. They are also equal
    // when it is missing, so the next check is needed too.
    EXPECT_EQ(output.find("ELAPSED = "), output.rfind("ELAPSED = ")) << output;
    EXPECT_NE(output.find("ELAPSED = "), std::string::npos);
    EXPECT_EQ(mScreen->mLoadedTicks, 31);
}

TEST_F(LoadingScreenTest, WithoutTheLoadingTheBarWaitsAtTwentyFourLights)
{
    Tick(0);
    for (int i = 0; i < 40; ++i)
        Tick(500);
    // 40 ticks of 500 ms make 20000 ms, about twice the 9885 ms of a full bar, so only the
    // unfinished loading holds it here.
    EXPECT_FLOAT_EQ(mScreen->mProgress, 0.9999f);
    EXPECT_EQ(mScreen->mLitLights, 24);
    EXPECT_EQ(mScreen->mLoadedTicks, 0);
    EXPECT_FALSE(mScreen->mPlayButton->mVisible);
    const float shown = mScreen->mProgress;
    // A restarted clock counts as no time at all: the bar never goes back.
    Win32Emulation::SetGenesis();
    Tick();
    EXPECT_EQ(mScreen->mProgress, shown);
}

TEST_F(LoadingScreenTest, PhrasesChangeEveryThreeSecondsInAFixedOrder)
{
    std::vector<int> order(mScreen->mPhraseOrder, mScreen->mPhraseOrder + LoadingScreen::kNumPhrases);
    // Sorting a copy keeps the real order for the checks below; a sorted 0, 1, 2 and so on proves
    // that no phrase is missing or repeated.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < LoadingScreen::kNumPhrases; ++i)
        EXPECT_EQ(sorted[i], i);
    EXPECT_EQ(mScreen->mPhrase, GetPhrase(&mApp, order[0]));

    // 299 ticks are 2990 ms, just short of the change; the next tick reaches 3000 ms.
    for (int i = 0; i < 299; ++i)
        Tick();
    EXPECT_EQ(mScreen->mPhraseIndex, 0);
    Tick();
    EXPECT_EQ(mScreen->mPhraseIndex, 1);
    EXPECT_EQ(mScreen->mPhrase, GetPhrase(&mApp, order[1]));
    // With the 300 ticks above this makes 27 * 300, one full round of the phrases, so the index
    // wraps to 0.
    for (int i = 0; i < 26 * 300; ++i)
        Tick();
    EXPECT_EQ(mScreen->mPhraseIndex, 0) << "the same order again after 27 phrases";
    EXPECT_EQ(mScreen->mPhrase, GetPhrase(&mApp, order[0]));

    // The order is the same on every start, whatever seeds the program's random numbers.
    std::srand(1);
    srandom(99);
    LoadingScreen second(mApp, mApp, mApp, mApp, mApp, mApp, mApp.Position(), mApp.Settings());
    EXPECT_TRUE(std::equal(order.begin(), order.end(), second.mPhraseOrder));
}

TEST_F(LoadingScreenTest, ATouchBeforeTheBarIsFullDoesNothing)
{
    Tick(0);
    mScreen->MouseDown(10, 10, 1);
    EXPECT_EQ(mApp.GetDialog(DaraduvovApp::kCreateUserDialogId), nullptr);
    EXPECT_EQ(mApp.mMainMenu, nullptr);
}

TEST_F(LoadingScreenTest, LeavingWithoutAPlayerOpensTheCertificate)
{
    mApp.mLoadingThreadCompleted = true;
    for (int i = 0; i < 30; ++i)
        Tick();
    ASSERT_TRUE(mScreen->mPlayButton->mVisible);
    // The same touch that does nothing before the bar is full now leaves the screen.
    mScreen->MouseDown(10, 10, 1);
    EXPECT_NE(dynamic_cast<NewUserDialog*>(mApp.GetDialog(DaraduvovApp::kCreateUserDialogId)), nullptr);
    EXPECT_TRUE(mScreen->mPlayButton->mDisabled);
    EXPECT_EQ(mApp.mMainMenu, nullptr);
}

// A first start hears the opening tune once, not looped, through PLAY NOW and the name form, and
// after it ends: the menu track starts with the main menu, once.
TEST_F(LoadingScreenTest, TheOpeningPlaysOnceAndTheMenuTrackWaitsForTheMenu)
{
    for (const bool player : {false, true})
    {
        SCOPED_TRACE(player ? "a player" : "no player yet");
        auto* music = new Veze::Test::RecordingMusic;
        // The app's pointer takes ownership; the raw pointer stays usable until the next pass
        // replaces the recorder.
        mApp.mMusicInterface.reset(music);
        // Both passes share one app, so the music state left by the first is cleared before the
        // second.
        mApp.mCurMusicTrack = -1;
        mApp.mMenuMusicOn = false;
        mApp.mCurPlayer = player ? AddPlayer("Ann") : nullptr;
        // The tracks started, in order (the stops between them aside).
        const auto plays = [music]
        {
            std::vector<std::string> started;
            for (const std::string& entry : music->mLog)
                if (entry.rfind("play", 0) == 0)
                    started.push_back(entry);
            return started;
        };
        LoadingScreen::ResetTickStart();
        mScreen = std::make_unique<LoadingScreen>(mApp, mApp, mApp, mApp, mApp, mApp, mApp.Position(),
                                                  mApp.Settings());
        mApp.mLoadingThreadCompleted = true;
        testing::internal::CaptureStdout();
        Tick();
        // The recorder's playing track is set by hand: 2 while the tune runs, and -1 later, once
        // it has ended.
        music->mPlayingId = 2;
        for (int i = 0; i < 30; ++i)
            Tick();
        ASSERT_TRUE(mScreen->mPlayButton->mVisible);
        const std::vector<std::string> opening{"play 2"};
        EXPECT_EQ(plays(), opening);

        mScreen->ButtonDepress(0);
        if (!player)
        {
            ASSERT_NE(mApp.GetDialog(DaraduvovApp::kCreateUserDialogId), nullptr);
            // The tune ends while the form waits for a name; the screen and the form run on.
            music->mPlayingId = -1;
            for (int i = 0; i < 1500; ++i)
            {
                Tick();
                mApp.mWidgetManager->UpdateFrame();
            }
            EXPECT_EQ(plays(), opening) << "no menu track before the menu";
            EXPECT_EQ(mApp.mMainMenu, nullptr);
            // The player is added and the menu opened directly, in place of completing the form.
            mApp.mCurPlayer = AddPlayer("Bo");
            mApp.ShowMainMenu();
        }
        testing::internal::GetCapturedStdout();
        ASSERT_NE(mApp.mMainMenu, nullptr);
        const std::vector<std::string> menu{"play 2", "play 13 loop"};
        EXPECT_EQ(plays(), menu);
        mApp.ShowMainMenu();
        EXPECT_EQ(plays(), menu) << "the menu shown again keeps its track";
        // The menu and the form are removed before the next pass, which could otherwise meet the
        // first pass's menu and succeed because of it.
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
        mApp.KillDialog(DaraduvovApp::kCreateUserDialogId);
    }
}

TEST_F(LoadingScreenTest, AFailedRestoreLeadsToTheMenuAndTheUpdateCheck)
{
    mApp.mCurPlayer = AddPlayer("Ann");
    // Starting from 2 lets the check below tell a count lowered by one from a count cleared to 0.
    mApp.mCurPlayer->mUpdateNoticeCount = 2;
    mApp.mRestoreLocation = 1;
    mApp.mLoadingThreadCompleted = true;
    for (int i = 0; i < 30; ++i)
        Tick();
    testing::internal::CaptureStdout();
    mScreen->ButtonDepress(0);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(mApp.mMainMenu, nullptr);
    EXPECT_EQ(mApp.mCurPlayer->mUpdateNoticeCount, 1) << "the check found nothing newer";
}

TEST_F(LoadingScreenTest, AReplayNameStartsTheReplayAndKeepsTheButtonHidden)
{
    mApp.mReplayFileName = "Replay1001.gvr";
    mApp.mLoadingThreadCompleted = true;
    for (int i = 0; i < 30; ++i)
        Tick();
    // This shows that the bar did fill, so the hidden button is not merely waiting for the
    // loading.
    EXPECT_GT(mScreen->mLoadedTicks, 0);
    EXPECT_FALSE(mScreen->mPlayButton->mVisible);
}

TEST_F(LoadingScreenTest, TheBallStartsAfterTickFourteenHundredOrOnTheKeyB)
{
    mApp.mLoadingThreadCompleted = true;
    for (int i = 0; i < 1400; ++i)
        Tick();
    EXPECT_EQ(mScreen->mBallState, LoadingScreen::kBallIdle);
    Tick();
    EXPECT_EQ(mScreen->mBallState, LoadingScreen::kBallFalling);

    // This screen has had no ticks, so only the key can start its ball.
    LoadingScreen other(mApp, mApp, mApp, mApp, mApp, mApp, mApp.Position(), mApp.Settings());
    other.KeyChar(L'a');
    EXPECT_EQ(other.mBallState, LoadingScreen::kBallIdle);
    other.KeyChar(L'b');
    EXPECT_EQ(other.mBallState, LoadingScreen::kBallFalling);
}

TEST_F(LoadingScreenTest, TheBallBouncesOnceAndLeavesWithABoundedTrail)
{
    // The sound id is a global, so it is put back at the end for later tests. The checks in
    // between are EXPECTs, which do not leave the test early and skip that.
    const int savedSound = SOUND_PEGHIT_LOW;
    SOUND_PEGHIT_LOW = 7;
    mScreen->DoBallBounce();
    int bounceTick = 0;
    int goneTick = 0;
    size_t mostSparks = 0;
    for (int tick = 1; tick <= 200 && goneTick == 0; ++tick)
    {
        // The state is taken before the update so that the one tick in which the fall turns into
        // the bounce can be recognised.
        const int before = mScreen->mBallState;
        mScreen->UpdateBall();
        mScreen->UpdateParticles();
        mostSparks = std::max(mostSparks, mScreen->mParticles.size());
        if (before == LoadingScreen::kBallFalling && mScreen->mBallState == LoadingScreen::kBallBounced)
        {
            bounceTick = tick;
            EXPECT_NEAR(mScreen->mBallPos.x, 403.0f, 0.5f);
        }
        if (mScreen->mBallState == LoadingScreen::kBallGone)
        {
            goneTick = tick;
            EXPECT_NEAR(mScreen->mBallPos.x, 862.0f, 0.5f);
        }
    }
    EXPECT_EQ(bounceTick, 44);
    // From the bounce to the exit are 102 ticks; at 4.5 a tick the ball moves 459, from 403 to
    // 862.
    EXPECT_EQ(goneTick, 146);
    // This matches 42 batches of 16 sparks alive at once: a batch survives 42 updates and is
    // removed by the next, as the following test shows.
    EXPECT_EQ(mostSparks, 672u);
    EXPECT_EQ(mApp.mSamples, std::vector<int>{7}) << "one bounce, one sound";
    // No new sparks come without UpdateBall, and 50 updates outlast the 43 that the youngest need
    // to vanish.
    for (int i = 0; i < 50; ++i)
        mScreen->UpdateParticles();
    EXPECT_TRUE(mScreen->mParticles.empty());
    SOUND_PEGHIT_LOW = savedSound;
}

TEST_F(LoadingScreenTest, ASparkFadesBySixUntilItIsRemoved)
{
    mScreen->mBallPos = VezeVector2(300.0f, 100.0f);
    mScreen->mBallVel = VezeVector2(4.5f, 1.0f);
    mScreen->SpawnParticles();
    ASSERT_EQ(mScreen->mParticles.size(), 16u);
    EXPECT_EQ(mScreen->mParticles[0].mAlpha, 255);
    for (int step = 1; step <= 42; ++step)
    {
        mScreen->UpdateParticles();
        ASSERT_EQ(mScreen->mParticles.size(), 16u) << step;
        EXPECT_EQ(mScreen->mParticles[0].mAlpha, 255 - 6 * step);
    }
    // After 42 steps 255 - 252 = 3 is left; another 6 would take it below zero, so the next update
    // removes the sparks.
    EXPECT_EQ(mScreen->mParticles[0].mAlpha, 3);
    mScreen->UpdateParticles();
    EXPECT_TRUE(mScreen->mParticles.empty());
}

} // namespace
} // namespace Veze
