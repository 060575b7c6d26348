// The root of the widget tree and the only door into it: the application drives its update and
// draw passes and hands it the touches, which it turns into the widgets' mouse-style calls while
// tracking the hovered, captured and focused widget, the stack of modal layers and the overlays
// widgets want drawn after the normal pass.
#pragma once

#include "framework/util/Touch.h"
#include "framework/widgets/FlagsMod.h"
#include "framework/widgets/WidgetContainer.h"

#include <list>
#include <utility>
#include <vector>

namespace Veze
{

enum KeyCode : int;
class Graphics;
class ModalFlags;
class WidgetHost;
class Widget;

// What a modal layer replaced, restored when the layer goes.
class PreModalInfo
{
public:
    Widget* mModalWidget = nullptr;
    Widget* mPrevBaseModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    FlagsMod mPrevBelowModalFlagsMod;
};

class WidgetManager : public WidgetContainer
{
public:
    explicit WidgetManager(WidgetHost* app);
    // Neither removes nor deletes the top-level widgets.
    ~WidgetManager() override;

    void Resize(int width, int height);
    bool UpdateFrame();
    bool DrawScreen();
    // Draws the tree into another target, as for a transition picture.
    void DrawWidgetsTo(Graphics* g);

    // Touches in logical screen coordinates; each record is rewritten in place into the
    // coordinates of the widget that receives it.
    void TouchBegan(_Touch* touch);
    void TouchMoved(_Touch* touch);
    void TouchEnded(_Touch* touch);
    void TouchesCanceled() {}
    // A key goes down or up: it is marked held in mKeyDown while down, and the focused widget hears it.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // A typed character the text field did not take: the focused widget hears it.
    void KeyChar(wchar_t c);
    // The mouse wheel turned: the focused widget hears it.
    void MouseWheel(int delta);

    void AddBaseModal(Widget* widget);
    void AddBaseModal(Widget* widget, const FlagsMod& belowFlagsMod);
    // Only the top layer can be removed.
    void RemoveBaseModal(Widget* widget);
    void SetBaseModal(Widget* widget, const FlagsMod& belowFlagsMod);
    // Whether the widget is the current base modal widget.
    bool IsModalBase(const Widget* widget) const { return widget != nullptr && widget == mBaseModalWidget; }
    void FreeResources() {}

    void SetFocus(Widget* widget) override;
    void DisableWidget(Widget* widget) override;

    // Null when nothing touchable is there or what is there is disabled.
    Widget* GetWidgetAt(int x, int y, int* outX = nullptr, int* outY = nullptr);
    Widget* GetAnyWidgetAt(int x, int y, int* outX = nullptr, int* outY = nullptr);
    void MousePosition(int x, int y);
    void RehupMouse();
    void MouseEnter(Widget* widget);
    void MouseLeave(Widget* widget);
    // Bits 0, 1, 2: left, right, middle.
    void DoMouseUps(Widget* widget, unsigned buttons);
    int GetWidgetFlags();
    void InitModalFlags(ModalFlags* flags);
    void DeferOverlay(Widget* widget, int priority);
    void FlushDeferredOverlayWidgets(int maxPriority);
    bool IsRightButtonDown() const { return (mHeldButtons & 2) != 0; }

    Graphics* mCurrentGraphics = nullptr;
    WidgetHost* mApp;
    std::vector<std::pair<Widget*, int>> mDeferredOverlays;
    int mMinDeferredPriority = 0x7FFFFFFF;
    bool mAppHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagsMod mLostFocusFlagsMod;
    FlagsMod mBelowModalFlagsMod;
    FlagsMod mDefaultBelowModalFlagsMod;
    std::list<PreModalInfo> mModalStack;
    bool mPointerIn = false;
    int mLastMouseX = -1;
    int mLastMouseY = -1;
    unsigned mDownButtons = 0;
    unsigned mHeldButtons = 0;
    bool mKeyDown[255] = {};
    int mWidgetFlags = 0x3D;

private:
    // Marks a key held or released; true when its code fits the table and a widget has the focus.
    bool SetKeyHeld(KeyCode key, bool held);
    // Rewrites the touch's two locations from screen into the widget's coordinates.
    static void ToWidgetCoordinates(_Touch* touch, Widget* widget);
};

} // namespace Veze
