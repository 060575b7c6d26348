// The root of the widget tree: passes, touch dispatch, hover, capture, focus, modal layers and
// deferred overlays.
#include "framework/widgets/WidgetManager.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetHost.h"

#include <iterator>

namespace Veze
{

WidgetManager::WidgetManager(WidgetHost* app) : mApp(app)
{
    // The root is its own manager, so AddWidget hands this pointer to the children like any
    // attached container. By default, widgets below a modal one lose touches and focus only.
    mWidgetManager = this;
    mDefaultBelowModalFlagsMod.mRemoveFlags = WIDGET_ALLOW_MOUSE | WIDGET_ALLOW_FOCUS;
}

WidgetManager::~WidgetManager()
{
    FreeResources();
}

void WidgetManager::Resize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

bool WidgetManager::UpdateFrame()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    ++mUpdateCnt;
    // Marking the tick as done keeps UpdateAll from calling the manager's own Update, which in the
    // container's version would add one to the very mUpdateCnt the children compare against.
    mLastManagerUpdateCnt = mUpdateCnt;
    UpdateAll(&flags);
    return true;
}

bool WidgetManager::DrawScreen()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    mMinDeferredPriority = 0x7FFFFFFF;
    mDeferredOverlays.clear();
    Graphics screen;
    mCurrentGraphics = &screen;
    const Graphics base(screen);
    const bool is3D = mApp == nullptr || mApp->Is3DAccelerated();
    for (Widget* widget : mWidgets)
    {
        if (widget == mBaseModalWidget)
            flags.mIsOver = true;
        if (!widget->mVisible)
            continue;
        Graphics copy(base);
        copy.SetFastStretch(!is3D);
        copy.SetLinearBlend(is3D);
        copy.Translate(widget->mX, widget->mY);
        widget->DrawAll(&flags, &copy);
    }
    // Draws the overlays still queued. It has to run while mCurrentGraphics is set, because it
    // draws through it; the pointer is cleared afterwards since it refers to a local.
    FlushDeferredOverlayWidgets(0x7FFFFFFF);
    mCurrentGraphics = nullptr;
    return true;
}

void WidgetManager::DrawWidgetsTo(Graphics* g)
{
    mCurrentGraphics = g;
    ModalFlags flags;
    InitModalFlags(&flags);
    for (Widget* widget : mWidgets)
    {
        if (!widget->mVisible)
            continue;
        Graphics copy(*g);
        copy.SetFastStretch(true);
        copy.Translate(widget->mX, widget->mY);
        widget->DrawAll(&flags, &copy);
    }
    mCurrentGraphics = nullptr;
}

// Changes the touch in place, so it may run only once per event and after the screen position has
// been read. A touch at (120, 80) on a widget at (100, 50) becomes (20, 30).
void WidgetManager::ToWidgetCoordinates(_Touch* touch, Widget* widget)
{
    const TPoint<int> abs = widget->GetAbsPos();
    touch->mLocation.x -= static_cast<float>(abs.mX);
    touch->mLocation.y -= static_cast<float>(abs.mY);
    touch->mPreviousLocation.x -= static_cast<float>(abs.mX);
    touch->mPreviousLocation.y -= static_cast<float>(abs.mY);
}

// Hover is brought up to date first, so MouseEnter comes before TouchBegan. A widget that already
// holds the capture gets the touch wherever it lands. The capture is recorded before the handlers
// run, so one that disables the widget can still drop it.
void WidgetManager::TouchBegan(_Touch* touch)
{
    mHeldButtons |= 1;
    const int x = static_cast<int>(touch->mLocation.x);
    const int y = static_cast<int>(touch->mLocation.y);
    MousePosition(x, y);
    Widget* target = mDownWidget ? mDownWidget : GetWidgetAt(x, y);
    if (target)
        ToWidgetCoordinates(touch, target);
    mDownButtons |= 1;
    mDownWidget = target;
    if (target == nullptr)
        return;
    if (target->WantsFocus())
        SetFocus(target);
    target->mIsDown = true;
    target->TouchBegan(touch);
}

void WidgetManager::TouchMoved(_Touch* touch)
{
    mPointerIn = true;
    mLastMouseX = static_cast<int>(touch->mLocation.x);
    mLastMouseY = static_cast<int>(touch->mLocation.y);
    Widget* captured = mDownWidget;
    if (captured == nullptr)
        return;
    Widget* hit = GetWidgetAt(mLastMouseX, mLastMouseY);
    ToWidgetCoordinates(touch, captured);
    captured->TouchMoved(touch);
    // The handler may have dropped the capture (a widget disabled or removed meanwhile).
    if (mDownWidget != captured)
        return;
    // While a widget is captured, hover only tells whether the finger is on it: sliding off a
    // pressed button sends MouseLeave, sliding back sends MouseEnter, and no other widget is
    // entered.
    if (hit == captured && mOverWidget == nullptr)
    {
        mOverWidget = captured;
        MouseEnter(captured);
    }
    else if (hit != captured && mOverWidget != nullptr)
    {
        Widget* over = mOverWidget;
        mOverWidget = nullptr;
        MouseLeave(over);
    }
}

void WidgetManager::TouchEnded(_Touch* touch)
{
    mHeldButtons &= ~1u;
    Widget* widget = mDownWidget;
    if (widget && (mDownButtons & 1))
    {
        mDownButtons &= ~1u;
        // The capture is released before the handler runs, so a modal layer opened from TouchEnded
        // does not find the widget still pressed and send it a MouseUp as well.
        if (mDownButtons == 0)
            mDownWidget = nullptr;
        ToWidgetCoordinates(touch, widget);
        widget->mIsDown = false;
        widget->TouchEnded(touch);
    }
    else
    {
        mDownButtons &= ~1u;
    }
    MousePosition(-1, -1);
}

void WidgetManager::MousePosition(int x, int y)
{
    const int oldX = mLastMouseX;
    const int oldY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int localX = 0;
    int localY = 0;
    Widget* widget = GetWidgetAt(x, y, &localX, &localY);
    if (widget == mOverWidget)
    {
        if ((oldX != x || oldY != y) && widget)
            widget->MouseMove(localX, localY);
        return;
    }
    Widget* old = mOverWidget;
    // Cleared before MouseLeave so that a handler which changes the tree, and so comes back here
    // through RehupMouse, does not make the old widget leave twice.
    mOverWidget = nullptr;
    if (old)
        MouseLeave(old);
    mOverWidget = widget;
    if (widget)
    {
        MouseEnter(widget);
        widget->MouseMove(localX, localY);
    }
}

// Re-evaluates hover after the tree has changed under a resting pointer. During a capture the
// pressed widget can only lose hover here; TouchMoved gives it back.
void WidgetManager::RehupMouse()
{
    if (mDownWidget)
    {
        if (mOverWidget && GetWidgetAt(mLastMouseX, mLastMouseY) != mDownWidget)
        {
            Widget* over = mOverWidget;
            mOverWidget = nullptr;
            MouseLeave(over);
        }
    }
    else if (mPointerIn)
    {
        MousePosition(mLastMouseX, mLastMouseY);
    }
}

void WidgetManager::MouseEnter(Widget* widget)
{
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mFingerOnHover)
        widget->ShowFinger(true);
}

void WidgetManager::MouseLeave(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mFingerOnHover)
        widget->ShowFinger(false);
}

// Ends a press that is being taken away from a widget: each set bit sends one MouseUp, so 5 sends
// click counts 1 and then 3. Callers clear mDownWidget and mDownButtons first, so a later
// TouchEnded finds no capture.
void WidgetManager::DoMouseUps(Widget* widget, unsigned buttons)
{
    static const int kClickCounts[3] = {1, -1, 3};
    for (int i = 0; i < 3; ++i)
    {
        if ((buttons & (1u << i)) == 0)
            continue;
        widget->mIsDown = false;
        widget->MouseUp(mLastMouseX - widget->mX, mLastMouseY - widget->mY, kClickCounts[i]);
    }
}

Widget* WidgetManager::GetAnyWidgetAt(int x, int y, int* outX, int* outY)
{
    bool found = false;
    return GetWidgetAtHelper(x, y, GetWidgetFlags(), &found, outX, outY);
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* outX, int* outY)
{
    Widget* widget = GetAnyWidgetAt(x, y, outX, outY);
    // A disabled widget still blocks the point: the answer is null, not the widget behind it.
    if (widget && widget->mDisabled)
        return nullptr;
    return widget;
}

int WidgetManager::GetWidgetFlags()
{
    return mAppHasFocus ? mWidgetFlags : GetModFlags(mWidgetFlags, mLostFocusFlagsMod);
}

void WidgetManager::InitModalFlags(ModalFlags* flags)
{
    // Without a modal widget the whole pass counts as over; with one, it starts as under until the
    // walk reaches that widget.
    flags->mIsOver = mBaseModalWidget == nullptr;
    flags->mOverFlags = GetWidgetFlags();
    flags->mUnderFlags = GetModFlags(flags->mOverFlags, mBelowModalFlagsMod);
}

bool WidgetManager::SetKeyHeld(KeyCode key, bool held)
{
    // Key codes outside the table, and zero, are neither recorded nor forwarded. A valid key is
    // recorded even when no widget has focus to receive it.
    if (key <= 0 || key >= static_cast<int>(std::size(mKeyDown)))
        return false;
    mKeyDown[key] = held;
    return mFocusWidget != nullptr;
}

void WidgetManager::KeyChar(wchar_t c)
{
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyChar(c);
}

void WidgetManager::MouseWheel(int delta)
{
    if (mFocusWidget != nullptr)
        mFocusWidget->MouseWheel(delta);
}

void WidgetManager::KeyDown(KeyCode key)
{
    if (SetKeyHeld(key, true))
        mFocusWidget->KeyDown(key);
}

void WidgetManager::KeyUp(KeyCode key)
{
    if (SetKeyHeld(key, false))
        mFocusWidget->KeyUp(key);
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
    // A detached widget or one of another manager clears the focus instead. While the application
    // lacks focus, the widget is recorded without a GotFocus call.
    if (widget && widget->mWidgetManager == this)
    {
        mFocusWidget = widget;
        if (mAppHasFocus)
            widget->GotFocus();
    }
    else
    {
        mFocusWidget = nullptr;
    }
}

// Drops the manager's hover, capture, focus and base modal pointers to the widget, clearing each
// before its callback so that a handler sees the new state. mModalStack is left as it is;
// RemoveBaseModal unwinds the entry of a layer that lost its widget this way.
void WidgetManager::DisableWidget(Widget* widget)
{
    if (widget == mOverWidget)
    {
        mOverWidget = nullptr;
        MouseLeave(widget);
    }
    if (widget == mDownWidget)
    {
        mDownWidget = nullptr;
        const unsigned buttons = mDownButtons;
        mDownButtons = 0;
        DoMouseUps(widget, buttons);
    }
    if (widget == mFocusWidget)
    {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::SetBaseModal(Widget* widget, const FlagsMod& belowFlagsMod)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = belowFlagsMod;
    // Widgets now under the modal layer must not keep an interaction they could no longer start,
    // so hover ends, a press is finished with MouseUp and, below, focus is taken away.
    if (belowFlagsMod.mRemoveFlags & WIDGET_ALLOW_MOUSE)
    {
        if (mOverWidget && IsBelow(mOverWidget, widget))
        {
            Widget* over = mOverWidget;
            mOverWidget = nullptr;
            MouseLeave(over);
        }
        if (mDownWidget && IsBelow(mDownWidget, widget))
        {
            Widget* down = mDownWidget;
            mDownWidget = nullptr;
            const unsigned buttons = mDownButtons;
            mDownButtons = 0;
            DoMouseUps(down, buttons);
        }
    }
    if ((belowFlagsMod.mRemoveFlags & WIDGET_ALLOW_FOCUS) && mFocusWidget && IsBelow(mFocusWidget, widget))
    {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        focus->LostFocus();
    }
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    AddBaseModal(widget, mDefaultBelowModalFlagsMod);
}

void WidgetManager::AddBaseModal(Widget* widget, const FlagsMod& belowFlagsMod)
{
    // The state is saved before SetBaseModal, which may clear the focus that has to be restored
    // later.
    PreModalInfo info;
    info.mModalWidget = widget;
    info.mPrevBaseModalWidget = mBaseModalWidget;
    info.mPrevFocusWidget = mFocusWidget;
    info.mPrevBelowModalFlagsMod = mBelowModalFlagsMod;
    mModalStack.push_back(info);
    SetBaseModal(widget, belowFlagsMod);
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    bool first = true;
    while (!mModalStack.empty())
    {
        const PreModalInfo info = mModalStack.back();
        // Only the top layer can be removed by name; for any other widget nothing changes. Further
        // rounds skip this test.
        if (first && info.mModalWidget != widget)
            return;
        first = false;
        // A saved null above the bottom entry means that the layer beneath had already lost its
        // widget, so it is unwound too. If A opens, leaves the tree and B opens, both entries hold
        // null: removing B pops B with two entries left, goes on, and pops A as the last, which
        // brings back the flags from before A.
        const bool last = !(info.mPrevBaseModalWidget == nullptr && mModalStack.size() > 1);
        SetBaseModal(info.mPrevBaseModalWidget, info.mPrevBelowModalFlagsMod);
        if (mFocusWidget == nullptr)
        {
            mFocusWidget = info.mPrevFocusWidget;
            if (mFocusWidget)
                mFocusWidget->GotFocus();
        }
        mModalStack.pop_back();
        if (last)
            break;
    }
}

void WidgetManager::DeferOverlay(Widget* widget, int priority)
{
    mDeferredOverlays.emplace_back(widget, priority);
    if (priority < mMinDeferredPriority)
        mMinDeferredPriority = priority;
}

// Each round draws the entries at the lowest queued priority, in queue order, and finds the next
// lowest. With priorities 5, 2, 5 and a maxPriority of 5, the first round draws the 2, finds 5 and
// stops, as the limit is exclusive; the final flush of the frame draws both 5s. Without a current
// graphics the entries due are dropped undrawn.
void WidgetManager::FlushDeferredOverlayWidgets(int maxPriority)
{
    for (;;)
    {
        int smallestLeft = 0x7FFFFFFF;
        // Indexing, not iterators: an overlay may queue another while it draws.
        for (size_t i = 0; i < mDeferredOverlays.size(); ++i)
        {
            Widget* widget = mDeferredOverlays[i].first;
            const int priority = mDeferredOverlays[i].second;
            if (widget == nullptr)
                continue;
            if (priority == mMinDeferredPriority)
            {
                if (mCurrentGraphics)
                {
                    Graphics copy(*mCurrentGraphics);
                    copy.Translate(widget->mX, widget->mY);
                    copy.SetFastStretch(!copy.Is3D());
                    copy.SetLinearBlend(copy.Is3D());
                    widget->DrawOverlay(&copy, priority);
                }
                // Blanked, not erased, so that the indexes of this loop stay valid and later
                // rounds skip the entry.
                mDeferredOverlays[i].first = nullptr;
            }
            else if (priority < smallestLeft)
            {
                smallestLeft = priority;
            }
        }
        mMinDeferredPriority = smallestLeft;
        if (smallestLeft == 0x7FFFFFFF)
        {
            mDeferredOverlays.clear();
            return;
        }
        if (smallestLeft >= maxPriority)
            return;
    }
}

} // namespace Veze
