// The root of the widget tree: holds the top-level widgets front to back, updates and draws them,
// and receives the application's touches, keyboard and orientation events.
#pragma once

#include "framework/app/Touch.h"
#include "framework/graphics/TRect.h"

#include <vector>

namespace Veze
{

class VezeAppBase;
class Widget;

class WidgetManager
{
public:
    explicit WidgetManager(VezeAppBase* app);
    virtual ~WidgetManager();
    WidgetManager(const WidgetManager&) = delete;
    WidgetManager& operator=(const WidgetManager&) = delete;

    void Resize(int width, int height);
    // Updates every widget of the tree once (one tick).
    void UpdateFrame();
    bool DrawScreen();
    // Adds the widget in front of the others.
    void AddWidget(Widget* widget);
    void RemoveWidget(Widget* widget);
    bool HasWidget(const Widget* widget) const;
    void MarkAllDirty();

    void InterfaceOrientationChanged(UI_ORIENTATION orientation);
    void KeyboardWillShow(TRect<int>& rect);
    void KeyboardDidShow(TRect<int>& rect);
    void KeyboardWillHide(TRect<int>& rect);
    void KeyboardDidHide(TRect<int>& rect);

    void TouchBegan(_Touch* touch);
    void TouchMoved(_Touch* touch);
    void TouchEnded(_Touch* touch);
    void TouchesCanceled();

    // Starts and ends a modal layer whose base is the widget.
    void AddBaseModal(Widget* widget);
    void RemoveBaseModal(Widget* widget);
    bool IsModalBase(const Widget* widget) const;

    VezeAppBase* mApp;
    int mWidth = 0;
    int mHeight = 0;
    bool mDirty = false;
    std::vector<Widget*> mWidgets;
    std::vector<Widget*> mModalBases;
};

} // namespace Veze
