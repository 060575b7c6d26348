// The widget tree's container: ordered children, reordering, hit test and the passes.
#include "framework/widgets/WidgetContainer.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Veze
{

namespace
{

// Passes a notice about the on-screen keyboard's rectangle on to every child, in order.
template <typename Children>
void PassKeyboardNotice(const Children& children, void (WidgetContainer::*notice)(TRect<int>&),
                        TRect<int>& rect)
{
    for (Widget* child : children)
        (child->*notice)(rect);
}

} // namespace

WidgetContainer::~WidgetContainer() = default;

TRect<int> WidgetContainer::GetRect()
{
    return TRect<int>(mX, mY, mWidth, mHeight);
}

bool WidgetContainer::Intersects(WidgetContainer* other)
{
    return GetRect().Intersects(other->GetRect());
}

// The starting point only decides where the widget lands among children of the same mZOrder. With
// keys 0, 0, 5 and a new widget of key 0, a search from begin() stops at the first 0 and inserts
// before it, while one from end() walks back past the 5 and inserts between the second 0 and the
// 5.
void WidgetContainer::InsertWidgetHelper(WidgetList::iterator where, Widget* widget)
{
    const int z = widget->mZOrder;
    auto it = where;
    while (it != mWidgets.end() && (*it)->mZOrder < z)
        ++it;
    if (it != mWidgets.end() && (*it)->mZOrder == z)
    {
        mWidgets.insert(it, widget);
        return;
    }
    if (it != mWidgets.end() && it == mWidgets.begin())
    {
        mWidgets.insert(it, widget);
        return;
    }
    // Walk back past the higher keys; among equal keys the new widget goes in front.
    while (it != mWidgets.begin())
    {
        auto previous = std::prev(it);
        if ((*previous)->mZOrder <= z)
            break;
        it = previous;
    }
    mWidgets.insert(it, widget);
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (HasWidget(widget))
        return;
    InsertWidgetHelper(mWidgets.end(), widget);
    // Both links are set before AddedToManager so that the hook can rely on them. RehupMouse comes
    // last because the new widget may now cover the spot under the pointer.
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager)
    {
        widget->AddedToManager(mWidgetManager);
        widget->MarkDirtyFull();
        mWidgetManager->RehupMouse();
    }
    MarkDirty();
}

void WidgetContainer::EraseEntry(WidgetList::iterator entry)
{
    // Erasing from a std::list invalidates only iterators to the erased entry, so only the child
    // being updated needs care. If B of A, B, C removes itself, the iterator moves to C and the
    // flag keeps the pass from advancing again and skipping C. Outside a pass the iterator is at
    // end() and cannot match.
    if (entry == mUpdateIterator)
    {
        ++mUpdateIterator;
        mUpdateIteratorMoved = true;
    }
    mWidgets.erase(entry);
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    auto entry = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (entry == mWidgets.end())
        return;
    widget->WidgetRemovedHelper();
    widget->mParent = nullptr;
    // The helper may have changed the list (a dialog takes its buttons along): look again.
    entry = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (entry != mWidgets.end())
        EraseEntry(entry);
}

bool WidgetContainer::HasWidget(Widget* widget)
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

// Takes the first child afresh each round, because removing one may take others out too. A child
// is deleted last: it has to be detached before its destructor runs and is still needed for
// emptying its subtree.
void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive)
{
    while (!mWidgets.empty())
    {
        Widget* child = mWidgets.front();
        RemoveWidget(child);
        if (recursive)
            child->RemoveAllWidgets(doDelete, recursive);
        if (doDelete)
            delete child;
    }
}

// Walks the tree parent first, so a parent counts as below its descendants, and a widget compared
// with itself gives true. The caller must pass found as false: it is only ever set to true here,
// and after each subtree it tells a real answer from a miss.
bool WidgetContainer::IsBelowHelper(Widget* a, Widget* b, bool* found)
{
    for (Widget* child : mWidgets)
    {
        if (child == a)
        {
            *found = true;
            return true;
        }
        if (child == b)
        {
            *found = true;
            return false;
        }
        const bool below = child->IsBelowHelper(a, b, found);
        if (*found)
            return below;
    }
    return false;
}

bool WidgetContainer::IsBelow(Widget* a, Widget* b)
{
    bool found = false;
    return IsBelowHelper(a, b, &found);
}

void WidgetContainer::BringToFront(Widget* widget)
{
    auto entry = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (entry == mWidgets.end())
        return;
    // The entry is moved without RemoveWidget and AddWidget, so the parent and manager links stay
    // and their hooks do not run. The widget rises only within its own mZOrder: a key 0 among 0,
    // 0, 5 stays behind the 5.
    EraseEntry(entry);
    InsertWidgetHelper(mWidgets.end(), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::BringToBack(Widget* widget)
{
    auto entry = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (entry == mWidgets.end())
        return;
    EraseEntry(entry);
    InsertWidgetHelper(mWidgets.begin(), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutBehind(Widget* widget, Widget* other)
{
    auto entry = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (entry == mWidgets.end())
        return;
    EraseEntry(entry);
    // When other is not a child, or is the widget itself, the search gives end() and the widget
    // lands in front of its equals.
    InsertWidgetHelper(std::find(mWidgets.begin(), mWidgets.end(), other), widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutInfront(Widget* widget, Widget* other)
{
    auto entry = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (entry == mWidgets.end())
        return;
    EraseEntry(entry);
    auto where = std::find(mWidgets.begin(), mWidgets.end(), other);
    // The slot after other is wanted, and end() must not be incremented. With A, B, C of equal
    // key, putting C in front of A starts at B and gives A, C, B.
    if (where != mWidgets.end())
        ++where;
    InsertWidgetHelper(where, widget);
    widget->OrderInManagerChanged();
}

TPoint<int> WidgetContainer::GetAbsPos()
{
    if (mParent == nullptr)
        return TPoint<int>(mX, mY);
    return TPoint<int>(mX, mY) + mParent->GetAbsPos();
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        child->mWidgetManager = manager;
        child->AddedToManager(manager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        // DisableWidget goes first so that the manager drops hover, capture and focus while the
        // child's mWidgetManager link still stands; the link is cut only after the child's subtree
        // has been handled.
        manager->DisableWidget(child);
        child->RemovedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
}

void WidgetContainer::Update()
{
    ++mUpdateCnt;
}

void WidgetContainer::UpdateAll(ModalFlags* flags)
{
    AutoModalFlags guard(flags, mFlagsMod);
    if (flags->GetFlags() & WIDGET_MARK_DIRTY)
        MarkDirty();
    if (mWidgetManager == nullptr)
        return;
    // The tick number allows one Update per manager tick, even when a child brought to the front
    // during the pass is reached a second time.
    if ((flags->GetFlags() & WIDGET_UPDATE) && mLastManagerUpdateCnt != mWidgetManager->mUpdateCnt)
    {
        mLastManagerUpdateCnt = mWidgetManager->mUpdateCnt;
        Update();
        // A widget may leave the tree from its own update (a dialog that has slid off).
        if (mWidgetManager == nullptr)
            return;
    }
    // Children may remove themselves or others, or reorder the list, from inside their update:
    // removal steps mUpdateIterator on and marks it moved.
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end())
    {
        mUpdateIteratorMoved = false;
        Widget* child = *mUpdateIterator;
        if (child == mWidgetManager->mBaseModalWidget)
            flags->mIsOver = true;
        child->UpdateAll(flags);
        if (!mUpdateIteratorMoved)
            ++mUpdateIterator;
    }
    mUpdateIteratorMoved = true;
}

// Has no tick guard, unlike UpdateAll. Both passes share mUpdateIterator, so neither may be
// started on a container while the other is walking it.
void WidgetContainer::UpdateFAll(ModalFlags* flags, float fraction)
{
    AutoModalFlags guard(flags, mFlagsMod);
    if (flags->GetFlags() & WIDGET_UPDATE)
        UpdateF(fraction);
    // Nothing drives the fractional pass on a detached tree: its children are left alone.
    if (mWidgetManager == nullptr)
        return;
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end())
    {
        mUpdateIteratorMoved = false;
        Widget* child = *mUpdateIterator;
        if (child == mWidgetManager->mBaseModalWidget)
            flags->mIsOver = true;
        child->UpdateFAll(flags, fraction);
        if (!mUpdateIteratorMoved)
            ++mUpdateIterator;
    }
    mUpdateIteratorMoved = true;
}

void WidgetContainer::DrawAll(ModalFlags* flags, Graphics* g)
{
    // Overlays queued with a lower priority than this container must lie under it, so they are
    // drawn first. With overlays at 1 and 3 and an mPriority of 2, the first is drawn now and the
    // second keeps waiting.
    if (mWidgetManager && mWidgetManager->mMinDeferredPriority < mPriority)
        mWidgetManager->FlushDeferredOverlayWidgets(mPriority);
    AutoModalFlags guard(flags, mFlagsMod);
    if (mClip && (flags->GetFlags() & WIDGET_CLIP))
        g->ClipRect(0, 0, mWidth, mHeight);
    if (mWidgets.empty())
    {
        if (flags->GetFlags() & WIDGET_DRAW)
            Draw(g);
        return;
    }
    if (flags->GetFlags() & WIDGET_DRAW)
    {
        // The children's copies are made from g after Draw, so state that Draw changed is put back
        // first; without children nothing here needs it.
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (Widget* child : mWidgets)
    {
        if (!child->mVisible)
            continue;
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget)
            flags->mIsOver = true;
        Graphics copy(*g);
        copy.Translate(child->mX, child->mY);
        child->DrawAll(flags, &copy);
    }
}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    for (Widget* child : mWidgets)
        child->SysColorChangedAll();
}

void WidgetContainer::InterfaceOrientationChanged(UI_ORIENTATION orientation)
{
    for (Widget* child : mWidgets)
        child->InterfaceOrientationChanged(orientation);
}

void WidgetContainer::KeyboardWillShow(TRect<int>& rect)
{
    PassKeyboardNotice(mWidgets, &WidgetContainer::KeyboardWillShow, rect);
}

void WidgetContainer::KeyboardDidShow(TRect<int>& rect)
{
    PassKeyboardNotice(mWidgets, &WidgetContainer::KeyboardDidShow, rect);
}

void WidgetContainer::KeyboardWillHide(TRect<int>& rect)
{
    PassKeyboardNotice(mWidgets, &WidgetContainer::KeyboardWillHide, rect);
}

void WidgetContainer::KeyboardDidHide(TRect<int>& rect)
{
    PassKeyboardNotice(mWidgets, &WidgetContainer::KeyboardDidHide, rect);
}

// Walks the children in reverse, front-most first, and searches a child's subtree before the
// child, since descendants lie in front of it. The descent does not depend on the child's
// rectangle or mMouseVisible, so a descendant sticking out can still be hit. outX and outY are
// written only on a hit, relative to the widget hit.
Widget* WidgetContainer::GetWidgetAtHelper(int x, int y, int flags, bool* found, int* outX, int* outY)
{
    ModFlags(flags, mFlagsMod);
    bool belowModal = false;
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it)
    {
        Widget* child = *it;
        int childFlags = GetModFlags(flags, child->mFlagsMod);
        // In this reverse walk the children that come after the modal widget lie behind it, so
        // they get the restrictions for widgets below it.
        if (belowModal && mWidgetManager)
            ModFlags(childFlags, mWidgetManager->mBelowModalFlagsMod);
        if ((childFlags & WIDGET_ALLOW_MOUSE) && child->mVisible)
        {
            bool foundInside = false;
            Widget* inside =
                child->GetWidgetAtHelper(x - child->mX, y - child->mY, childFlags, &foundInside, outX, outY);
            if (inside != nullptr || foundInside)
            {
                *found = true;
                return inside;
            }
            if (child->mMouseVisible && child->GetInsetRect().Contains(x, y))
            {
                *found = true;
                // When the child refuses the point, the loop goes on to the siblings behind it,
                // and running out of children sets found back to false.
                if (child->IsPointVisible(x - child->mX, y - child->mY))
                {
                    if (outX)
                        *outX = x - child->mX;
                    if (outY)
                        *outY = y - child->mY;
                    return child;
                }
            }
        }
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget)
            belowModal = true;
    }
    *found = false;
    return nullptr;
}

} // namespace Veze
