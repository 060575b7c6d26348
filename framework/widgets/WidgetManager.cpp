// The root of the widget tree.
#include "framework/widgets/WidgetManager.h"

#include "framework/widgets/Widget.h"

#include <algorithm>

namespace Veze
{

WidgetManager::WidgetManager(VezeAppBase* app) : mApp(app) {}

WidgetManager::~WidgetManager() = default;

void WidgetManager::Resize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

void WidgetManager::UpdateFrame()
{
    for (Widget* widget : mWidgets)
        widget->Update();
}

bool WidgetManager::DrawScreen()
{
    const bool drew = mDirty;
    mDirty = false;
    return drew;
}

void WidgetManager::AddWidget(Widget* widget)
{
    RemoveWidget(widget);
    mWidgets.push_back(widget);
}

void WidgetManager::RemoveWidget(Widget* widget)
{
    std::erase(mWidgets, widget);
}

bool WidgetManager::HasWidget(const Widget* widget) const
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetManager::MarkAllDirty()
{
    mDirty = true;
}

void WidgetManager::InterfaceOrientationChanged(UI_ORIENTATION orientation) {}
void WidgetManager::KeyboardWillShow(TRect<int>& rect) {}
void WidgetManager::KeyboardDidShow(TRect<int>& rect) {}
void WidgetManager::KeyboardWillHide(TRect<int>& rect) {}
void WidgetManager::KeyboardDidHide(TRect<int>& rect) {}
void WidgetManager::TouchBegan(_Touch* touch) {}
void WidgetManager::TouchMoved(_Touch* touch) {}
void WidgetManager::TouchEnded(_Touch* touch) {}
void WidgetManager::TouchesCanceled() {}

void WidgetManager::AddBaseModal(Widget* widget)
{
    mModalBases.push_back(widget);
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    std::erase(mModalBases, widget);
}

bool WidgetManager::IsModalBase(const Widget* widget) const
{
    return std::find(mModalBases.begin(), mModalBases.end(), widget) != mModalBases.end();
}

} // namespace Veze
