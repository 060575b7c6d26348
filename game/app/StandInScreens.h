// Stand-ins for the loading screen and the main menu until the real screens exist: plain pages
// that let the start-up run end to end. The loading page shows the loading thread's progress and,
// once it is complete, a continue button that opens the main menu; the menu page starts the menu
// music. The application makes its pages only through these two factories.
#pragma once

namespace Veze
{

class DaraduvovApp;
class Widget;

// The loading page: owned by the caller, who adds it to the widget manager.
Widget* CreateLoadingScreen(DaraduvovApp* app);
// The main-menu page: owned by the caller, who adds it to the widget manager.
Widget* CreateMainMenu(DaraduvovApp* app);

// The continue button's place on the loading page, in the page's coordinates.
constexpr int kStandInContinueX = 412;
constexpr int kStandInContinueY = 600;
constexpr int kStandInContinueWidth = 200;
constexpr int kStandInContinueHeight = 80;
// The progress bar's place on the loading page.
constexpr int kStandInBarX = 212;
constexpr int kStandInBarY = 500;
constexpr int kStandInBarWidth = 600;
constexpr int kStandInBarHeight = 24;

} // namespace Veze
