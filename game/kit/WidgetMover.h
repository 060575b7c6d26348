// The widget mover: slides whole screens and other widgets on and off the screen in seven update
// ticks. A screen that is replaced slides out toward one edge while its successor slides in
// from the opposite edge; a widget that slides out can be removed and deleted when it has left.
// The application advances the mover once per update tick, after the widget tree's update.
#pragma once

#include "framework/graphics/VezeVector.h"

#include <list>

namespace Veze
{

class VezeAppBase;
class Widget;

// The direction of a move. ScrollOn: the widget enters moving this way (SCROLL_LEFT enters from
// the right edge); ScrollOff: it leaves moving this way (SCROLL_LEFT leaves past the left edge).
enum WidgetScroll
{
    SCROLL_NONE = 0,
    SCROLL_LEFT = 1,
    SCROLL_RIGHT = 2,
    SCROLL_DOWN = 3,
    SCROLL_UP = 4,
};

// One widget in motion.
class MovingWidget
{
public:
    static constexpr int kSteps = 7;

    // One step toward mTo; false when the move has ended (and the widget was removed and deleted
    // when the record asked for it).
    bool Update(VezeAppBase* app);

    Widget* mWidget = nullptr;
    int mStepsLeft = 0;
    bool mRemoveWhenDone = false;
    VezeVector2 mFrom;
    VezeVector2 mTo;
    WidgetScroll mScroll = SCROLL_NONE;
};

class WidgetMover
{
public:
    // The application's size gives the screen edges; its widget manager is where removed
    // widgets are taken from.
    explicit WidgetMover(VezeAppBase* app) : mApp(app) {}
    virtual ~WidgetMover() = default;
    WidgetMover(const WidgetMover&) = delete;
    WidgetMover& operator=(const WidgetMover&) = delete;

    // Slides the widget from off-screen to where it stands now; it takes touches at once.
    void ScrollOn(Widget* widget, WidgetScroll scroll);
    // Slides the widget from where it stands to off-screen; meanwhile it is neither updated,
    // touchable nor focusable. With removeWhenDone the mover owns it and deletes it at the end.
    void ScrollOff(Widget* widget, WidgetScroll scroll, bool removeWhenDone);
    // One step of every record, in the order the records were made.
    void Update();
    // Ends everything at once: widgets to be removed are removed and deleted, the others stay
    // where they are.
    void Clear();
    // The mover will remove and delete the widget when its slide ends.
    bool WillRemove(Widget* widget);
    // Forgets the widget's record without touching the widget.
    void RemoveWidget(Widget* widget);
    // The widget's record; with create, a default record is appended when there is none.
    MovingWidget* GetWidgetData(Widget* widget, bool create);

    std::list<MovingWidget> mMovingWidgets;

private:
    VezeAppBase* mApp;
};

} // namespace Veze
