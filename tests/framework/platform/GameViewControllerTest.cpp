// The root view controller's rotation answers and rotations, and the movie controller's answers
// in its own orientation numbering.
#include "framework/platform/GameViewController.h"
#include "framework/platform/AppController.h"
#include "framework/platform/EAGLView.h"
#include "framework/platform/host/headless/HeadlessHost.h"
#include "tests/framework/app/TestApp.h"

#include <gtest/gtest.h>

namespace Veze
{
namespace
{

// Would turn to every orientation but landscape 3; the movie's ends are counted.
class TurningApp : public Veze::Test::TestApp
{
public:
    using TestApp::TestApp;
    bool ShouldAutorotateToInterfaceOrientation(UI_ORIENTATION orientation) override
    {
        return orientation != UI_ORIENTATION_LANDSCAPE_LEFT;
    }
    void MoviePlayerPlaybackDidFinish() override { ++mMovieEnds; }

    int mMovieEnds = 0;
};

class GameViewControllerTest : public testing::Test
{
protected:
    GameViewControllerTest() : mShell(mHost, AppEntryPoints{}), mController(mHost)
    {
        // The members, the application among them, are already built when this body runs.
        Veze::Test::ResetHost();
        mShell.applicationDidFinishLaunching();
    }

    HeadlessHost mHost;
    AppController mShell;
    GameViewController mController;
    Veze::Test::TempDir mDir{"viewcontroller"};
    // Declared after mDir because its initialiser asks that folder for the preferences path.
    TurningApp mApp{mDir.File("prefs")};
};

TEST_F(GameViewControllerTest, PortraitIsRefusedAndLandscapeAsksTheApplication)
{
    // The application would accept 1 and 2, so these refusals come from the controller itself. For
    // 3 and 4 the answer is the application's: no to 3, yes to 4.
    EXPECT_FALSE(mController.shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(mController.shouldAutorotateToInterfaceOrientation(2));
    EXPECT_FALSE(mController.shouldAutorotateToInterfaceOrientation(3));
    EXPECT_TRUE(mController.shouldAutorotateToInterfaceOrientation(4));
    EXPECT_TRUE(mController.prefersStatusBarHidden());
    // The movie numbers the landscapes the other way round.
    MovieViewController movie;
    // The movie's 3 becomes the application's 4, which it accepts, and the movie's 4 becomes 3,
    // which it refuses.
    EXPECT_TRUE(movie.shouldAutorotateToInterfaceOrientation(3));
    EXPECT_FALSE(movie.shouldAutorotateToInterfaceOrientation(4));
    // Indexed by the incoming orientation: 3 and 4 swap, 0 to 2 stay, and 5, outside the known
    // values, becomes 0.
    const int mapped[] = {0, 1, 2, 4, 3, 0};
    for (int o = 0; o <= 5; ++o)
        EXPECT_EQ(InterfaceOrientationToUIOrientation(o), mapped[o]) << o;
}

TEST_F(GameViewControllerTest, TheViewFillsTheScreenWithLockedBounds)
{
    GameView* view = mController.view();
    ASSERT_NE(view, nullptr);
    // The view is made once; asking again returns the same object.
    EXPECT_EQ(mController.view(), view);
    EXPECT_FLOAT_EQ(view->bounds().width, 768);
    EXPECT_FLOAT_EQ(view->bounds().height, 1024);
    EXPECT_TRUE(view->autoresizesSurface());
    // The view comes with its bounds locked, so this call must change nothing.
    view->setBounds(ViewRect{0, 0, 10, 10});
    EXPECT_FLOAT_EQ(view->bounds().width, 768);
}

TEST_F(GameViewControllerTest, RotationsStartFromTheLastOrientationAndOnlyOnChange)
{
    // Before the shell has its interpolator, the first rotation only records the orientation.
    mController.willRotateToInterfaceOrientation(3, 10.0);
    EXPECT_EQ(mController.mToOrientation, 3);
    EXPECT_EQ(mShell.mNewOrientation, 3);
    EXPECT_FALSE(mShell.mIsRotating);

    mShell.mRotationInterpolator = std::make_unique<KeyInterpolator<float>>();
    // The interpolator exists now, so the missing rotation can only come from the orientation
    // being the same 3 as before.
    mController.willRotateToInterfaceOrientation(3, 0.5);
    EXPECT_FALSE(mShell.mIsRotating);

    // The turn starts from the 3 recorded by the earlier calls; the controller is not told the old
    // orientation.
    mController.willRotateToInterfaceOrientation(4, 0.5);
    EXPECT_EQ(mController.mToOrientation, 4);
    EXPECT_EQ(mShell.mNewOrientation, 4);
    EXPECT_TRUE(mShell.mIsRotating);
    // From 3 to 4: 90 degrees at the start, -90 at 300 ms whatever the duration asked.
    EXPECT_FLOAT_EQ((*mShell.mRotationInterpolator)(0), 90);
    EXPECT_FLOAT_EQ((*mShell.mRotationInterpolator)(300), -90);
    EXPECT_EQ(mShell.mRotationInterpolator->LastTick(), 300);
}

TEST_F(GameViewControllerTest, TheMovieViewGoingAwayEndsThePlayback)
{
    mShell.newMoviePlayer("intro.m4v");
    // This temporary controller is never handed the shell or the player, so it has to reach the
    // running movie by itself. Its view disappearing counts as the end of playback: the player is
    // released, the application hears it once and the frame loop runs again.
    MovieViewController().viewDidDisappear(false);
    EXPECT_EQ(mShell.mMoviePlayer, nullptr);
    EXPECT_EQ(mApp.mMovieEnds, 1);
    EXPECT_TRUE(mShell.mIsAnimating);
}

} // namespace
} // namespace Veze
