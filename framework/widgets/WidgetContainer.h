// The base of the widget tree: an ordered list of children that is also the z-order (first is
// back-most), the container's rectangle, reordering, the front-to-back hit test, the
// back-to-front update and draw passes and the notifications that travel down the tree.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/util/Touch.h"
#include "framework/widgets/FlagsMod.h"

#include <list>

namespace Veze
{

class Graphics;
class ModalFlags;
class Widget;
class WidgetManager;

class WidgetContainer
{
public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer() = default;
    // Neither removes nor deletes the children: their owners do.
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual TRect<int> GetRect();
    virtual bool Intersects(WidgetContainer* other);
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    virtual void DisableWidget(Widget* widget) {}
    virtual void RemoveAllWidgets(bool doDelete, bool recursive);
    virtual void SetFocus(Widget* widget) {}
    // True when a depth-first walk from here meets a before b.
    virtual bool IsBelow(Widget* a, Widget* b);
    virtual void MarkAllDirty() {}
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* other);
    virtual void PutInfront(Widget* widget, Widget* other);
    // Screen position of the top-left corner.
    virtual TPoint<int> GetAbsPos();
    // The tree is redrawn whole every frame, so dirty marks record nothing.
    virtual void MarkDirty() {}
    virtual void MarkDirtyFull() {}
    virtual void MarkDirtyFull(WidgetContainer* container) {}
    virtual void MarkDirty(WidgetContainer* container) {}
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlags* flags);
    virtual void UpdateF(float fraction) {}
    virtual void UpdateFAll(ModalFlags* flags, float fraction);
    virtual void Draw(Graphics* g) {}
    virtual void DrawAll(ModalFlags* flags, Graphics* g);
    virtual void SysColorChangedAll();
    virtual void SysColorChanged() {}
    virtual void InterfaceOrientationChanged(UI_ORIENTATION orientation);
    virtual void KeyboardWillShow(TRect<int>& rect);
    virtual void KeyboardDidShow(TRect<int>& rect);
    virtual void KeyboardWillHide(TRect<int>& rect);
    virtual void KeyboardDidHide(TRect<int>& rect);

    // Inserts keeping the list ordered by mZOrder, searching from where.
    void InsertWidgetHelper(WidgetList::iterator where, Widget* widget);
    // The front-most touchable widget under (x, y) in this container's coordinates; found tells
    // whether the point hit a widget at all (one whose IsPointVisible refused counts too).
    Widget* GetWidgetAtHelper(int x, int y, int flags, bool* found, int* outX, int* outY);
    bool IsBelowHelper(Widget* a, Widget* b, bool* found);

    WidgetList mWidgets;
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
    bool mUpdateIteratorMoved = false;
    WidgetList::iterator mUpdateIterator = mWidgets.end();
    int mLastManagerUpdateCnt = 0;
    int mUpdateCnt = 0;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mClip = true;
    FlagsMod mFlagsMod;
    int mPriority = 0;
    int mZOrder = 0;

private:
    // Takes widget's entry out of the list, stepping a running update pass past it.
    void EraseEntry(WidgetList::iterator entry);
};

} // namespace Veze
