// Rotation answers of the root and movie view controllers.
#include "framework/platform/GameViewController.h"

#include "framework/platform/AppController.h"
#include "framework/platform/EAGLView.h"
#include "framework/platform/VezeAppBridge.h"

namespace Veze
{

// Answers rotation questions by asking the bridge, and reports a starting rotation to the
// application controller with the orientation being left. The root controller remembers that
// orientation between calls and makes its view on first use; the movie controller keeps no state
// and renumbers orientations before it asks. The angle pairs keep a quarter turn at 90 degrees:
// from 2 to 4 runs 180 to 270, not 180 to -90.
const RotationAngles RotationTab[5][5] = {
    {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {0, 0}},     {{-1, -1}, {0, 0}, {0, 180}, {0, 90}, {0, -90}},
    {{-1, -1}, {180, 0}, {0, 0}, {180, 90}, {180, 270}},  {{-1, -1}, {90, 0}, {90, 180}, {0, 0}, {90, -90}},
    {{-1, -1}, {-90, 0}, {-90, -180}, {-90, 90}, {0, 0}},
};

int InterfaceOrientationToUIOrientation(int orientation)
{
    switch (orientation)
    {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return 0;
    }
}

GameViewController::GameViewController(Host& host) : mHost(host) {}

GameViewController::~GameViewController() = default;

GameView* GameViewController::view()
{
    if (!mView)
        loadView();
    return mView.get();
}

void GameViewController::loadView()
{
    const ViewRect screen = AppController::mainScreenBounds();
    // A repeated call replaces the view and destroys the earlier one, so pointers handed out by
    // view() before it dangle.
    mView = std::make_unique<GameView>(mHost, screen, kEAGLColorFormatRGB565);
    mView->setAutoresizesEAGLSurface(true);
    mView->setLockBounds(true);
}

bool GameViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    // 1 and 2 are refused here without asking the bridge; the movie controller has no such check.
    if (orientation == 1 || orientation == 2)
        return false;
    return VezeAppBridge_ShouldAutorotateToInterfaceOrientation(orientation);
}

bool GameViewController::shouldAutorotate() const
{
    return VezeAppBridge_ShouldAutorotate();
}

int GameViewController::supportedInterfaceOrientations() const
{
    return VezeAppBridge_SupportedInterfaceOrientations();
}

void GameViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    if (gAppController != nullptr)
        gAppController->rotateOrientationFrom(mToOrientation, orientation);
    // Stored after the call above, which still needs the old value: turning to 3 and then to 4
    // passes (0, 3), then (3, 4).
    mToOrientation = orientation;
}

bool MovieViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    return VezeAppBridge_ShouldAutorotateToInterfaceOrientation(
        InterfaceOrientationToUIOrientation(orientation));
}

void MovieViewController::viewDidDisappear(bool animated)
{
    if (gAppController != nullptr)
        gAppController->moviePlayBackDidFinish(false);
}

} // namespace Veze
