// The scroll view: client handling, touch routing, drag, momentum, rubber band, paging,
// animated scrolls and indicators.
#include "framework/widgets/ScrollWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/util/Touch.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Veze
{
namespace
{

// Shows one child, the client, through its own area and moves it by touch. mScrollOffset is where
// the client's top left corner lies in this widget, so it falls as the content scrolls on.
// CacheDerivedValues turns sizes, insets and mode into the limits, movable axes and page sizes the
// rest relies on. A touch goes first to a widget inside the client and is taken from it once it
// becomes a drag; after release, Update runs StepScrollPhysics for momentum, spring and animated
// targets. A proxy child draws the indicators above the client.
constexpr float kDragThreshold = 4.0f;
// Each physics step advances by this fixed time, however long the real interval between updates
// was.
constexpr float kTickSeconds = 0.01f;
// Velocity factors per step: 200 becomes 195 between the limits and 170 beyond them, so momentum
// dies quickly outside.
constexpr float kDecayInside = 0.975f;
constexpr float kDecayOutside = 0.85f;
// The share of the remaining distance covered per step: 100 away becomes 90, then 81.
constexpr float kSpring = 0.1f;
constexpr float kFlingSpeed = 40.0f;

float& Axis(CGPoint& p, int axis)
{
    return axis == 0 ? p.x : p.y;
}

// The count limits the answer to 0 through count - 1; with no page size or no pages it is 0, which
// also avoids a division by zero.
int FloorPage(float position, float pageSize, int count)
{
    if (pageSize <= 0.0f || count <= 0)
        return 0;
    const int page = static_cast<int>(std::floor(position / pageSize));
    return std::clamp(page, 0, count - 1);
}

} // namespace

void DrawHorizontalStretchableImage(Graphics* g, Image* image, const TRect<int>& rect)
{
    DrawStretchableImage(g, image, rect);
}

// Keeps the image's width, centred in the rectangle, and stretches a single middle row between
// fixed top and bottom caps. An image 10 high has caps of 4 and 5; in a rectangle 50 high the
// middle row fills the other 41. The rectangle has to be at least as high as both caps together.
void DrawVerticalStretchableImage(Graphics* g, Image* image, const TRect<int>& rect)
{
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    const int th = (ih - 1) / 2;
    const int bh = ih - th - 1;
    const int x = rect.mX + (rect.mWidth - iw) / 2;
    g->DrawImage(image, x, rect.mY, TRect<int>(0, 0, iw, th));
    g->DrawImage(image, TRect<int>(x, rect.mY + th, iw, rect.mHeight - th - bh), TRect<int>(0, th, iw, 1));
    g->DrawImage(image, x, rect.mY + rect.mHeight - bh, TRect<int>(0, th + 1, iw, bh));
}

ScrollWidget::ScrollWidget()
{
    Init(nullptr);
}

ScrollWidget::~ScrollWidget()
{
    // The indicator proxy is a child as well, so it is removed along with the client and its
    // pointer is cleared afterwards.
    RemoveAllWidgets(true, true);
    mIndicatorsProxy = nullptr;
}

// Puts the settings back to their defaults. The child pointers are simply cleared, with no child
// removed or deleted, so this belongs before AddWidget and EnableIndicators.
void ScrollWidget::Init(ScrollWidgetListener* listener)
{
    mScrollListener = listener;
    mClient = nullptr;
    mTouchedWidget = nullptr;
    mPageControl = nullptr;
    mIndicatorsProxy = nullptr;
    mIndicatorsImage = nullptr;
    mBackgroundImage = nullptr;
    mFillBackground = false;
    mScrollMode = SCROLL_VERTICAL;
    mScrollInsets = Insets();
    mScrollOffset = CGPoint();
    mScrollVelocity = CGPoint();
    mBounceEnabled = true;
    mPagingEnabled = false;
    mIndicatorsEnabled = false;
    mIndicatorsInsets = Insets();
    mIndicatorsFlashTimer = 0;
    mIndicatorsAlpha = 0.0f;
    mAnimatingScroll = false;
    mDraggingClient = false;
    mClip = true;
}

// Has to run again whenever the size, insets, mode or client size changes, since touches, physics
// and paging read the stored results.
void ScrollWidget::CacheDerivedValues()
{
    const Insets& ins = mScrollInsets;
    if (mClient)
    {
        // The limits are client positions: the minimum shows the far end, the maximum the near
        // end. Width 300, client width 800 and insets of 10 give -510 and 10.
        mMinScroll = CGPointMake(static_cast<float>(mWidth - mClient->mWidth - ins.mRight),
                                 static_cast<float>(mHeight - mClient->mHeight - ins.mBottom));
        mMaxScroll = CGPointMake(static_cast<float>(ins.mLeft), static_cast<float>(ins.mTop));
        // An axis can be dragged when its limits leave room to move and the mode allows it, so
        // content that fits stays still under the finger.
        int axes = 0;
        if (mMinScroll.x < mMaxScroll.x)
            axes |= SCROLL_HORIZONTAL;
        if (mMinScroll.y < mMaxScroll.y)
            axes |= SCROLL_VERTICAL;
        mScrollAxes = mScrollMode & axes;
    }
    else
    {
        mMinScroll = CGPoint();
        mMaxScroll = CGPoint();
        mScrollAxes = 0;
    }
    if (mPagingEnabled)
    {
        mPageSize[0] = static_cast<float>(mWidth - ins.mLeft - ins.mRight);
        mPageSize[1] = static_cast<float>(mHeight - ins.mTop - ins.mBottom);
        mPageCountX = 0;
        mPageCountY = 0;
        // Whole pages count, a partial last one does not: a client 800 wide with pages of 280 has
        // 2 pages.
        if (mClient && mPageSize[0] > 0)
            mPageCountX = static_cast<int>(std::floor(static_cast<float>(mClient->mWidth) / mPageSize[0]));
        if (mClient && mPageSize[1] > 0)
            mPageCountY = static_cast<int>(std::floor(static_cast<float>(mClient->mHeight) / mPageSize[1]));
    }
}

// To be called after the client changes its own size, which this widget does not notice by itself.
void ScrollWidget::ClientSizeChanged()
{
    if (mClient)
        CacheDerivedValues();
}

void ScrollWidget::SetScrollMode(ScrollMode mode)
{
    mScrollMode = mode;
    CacheDerivedValues();
}

void ScrollWidget::AddWidget(Widget* widget)
{
    // There is room for one client: while one is set, another widget is ignored and not added.
    if (mClient)
        return;
    mClient = widget;
    // The manager's hit test never enters the client: touches come through this widget.
    widget->mFlagsMod.mRemoveFlags |= WIDGET_ALLOW_MOUSE;
    widget->Move(static_cast<int>(mScrollOffset.x), static_cast<int>(mScrollOffset.y));
    WidgetContainer::AddWidget(widget);
    CacheDerivedValues();
}

void ScrollWidget::RemoveWidget(Widget* widget)
{
    if (widget == mClient)
    {
        // Both pointers are dropped before the widget leaves, so that later touches and physics
        // steps no longer reach it.
        mClient = nullptr;
        mTouchedWidget = nullptr;
    }
    WidgetContainer::RemoveWidget(widget);
}

void ScrollWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    // The proxy covers the whole view, so it has to follow its size for the indicators to sit at
    // the edges.
    if (mIndicatorsProxy)
        mIndicatorsProxy->Resize(0, 0, width, height);
    CacheDerivedValues();
}

// Page size and counts are worked out by CacheDerivedValues while this flag is on, so enable
// paging before the resize or client that is to fill them in.
void ScrollWidget::EnablePaging(bool on)
{
    mPagingEnabled = on;
}

// A null image turns the indicators off and deletes the proxy; a second image replaces the first
// and keeps the proxy.
void ScrollWidget::EnableIndicators(Image* image)
{
    mIndicatorsImage = image;
    mIndicatorsEnabled = image != nullptr;
    if (mIndicatorsEnabled && mIndicatorsProxy == nullptr)
    {
        mIndicatorsProxy = new ProxyWidget(this);
        // The proxy lies over the client, so it must not take part in mouse hits, and its highest
        // z-order keeps it in front.
        mIndicatorsProxy->mMouseVisible = false;
        mIndicatorsProxy->mZOrder = 0x7FFFFFFF;
        mIndicatorsProxy->Resize(0, 0, mWidth, mHeight);
        // The base method is called directly because this class's AddWidget would treat the proxy
        // as the client, or refuse it when there is one.
        WidgetContainer::AddWidget(mIndicatorsProxy);
    }
    else if (!mIndicatorsEnabled && mIndicatorsProxy)
    {
        WidgetContainer::RemoveWidget(mIndicatorsProxy);
        delete mIndicatorsProxy;
        mIndicatorsProxy = nullptr;
    }
}

// The client sits on whole pixels while mScrollOffset keeps its fraction, so slow movement adds up
// over several steps instead of being lost.
void ScrollWidget::MoveClientToOffset()
{
    if (mClient)
        mClient->Move(static_cast<int>(mScrollOffset.x), static_cast<int>(mScrollOffset.y));
}

// An animated call just records the target, and StepScrollPhysics carries the client there over
// the following updates. An immediate call moves the client now and ends any momentum. The offset
// is not limited here.
void ScrollWidget::SetScrollOffset(const CGPoint& offset, bool animated)
{
    if (animated)
    {
        mScrollTarget = offset;
        mAnimatingScroll = true;
        return;
    }
    mScrollOffset = offset;
    mScrollVelocity = CGPoint();
    MoveClientToOffset();
}

void ScrollWidget::ScrollToMin(bool animated)
{
    SetScrollOffset(
        CGPointMake(static_cast<float>(mScrollInsets.mLeft), static_cast<float>(mScrollInsets.mTop)),
        animated);
}

// The rectangle is in client coordinates. The scroll is the smallest that shows it, and nothing
// happens while a finger is down.
void ScrollWidget::ScrollRectIntoView(const TRect<int>& r, bool animated)
{
    if (mIsDown)
        return;
    // The lower bound keeps the left edge in view, the upper one the right edge. With width 300,
    // limits -510 and 10, and a rectangle at 400 that is 100 wide, they are -400 and -200, so
    // offset 0 becomes -200. For a rectangle wider than the view the upper bound is applied last
    // and wins.
    const float ax = std::max(std::min(0.0f, mMinScroll.x), static_cast<float>(-r.mX));
    const float bx = std::min(mMaxScroll.x, static_cast<float>(mWidth - (r.mX + r.mWidth)));
    const float ay = std::max(std::min(0.0f, mMinScroll.y), static_cast<float>(-r.mY));
    const float by = std::min(mMaxScroll.y, static_cast<float>(mHeight - (r.mY + r.mHeight)));
    const CGPoint target =
        CGPointMake(std::min(bx, std::max(ax, mScrollOffset.x)), std::min(by, std::max(ay, mScrollOffset.y)));
    SetScrollOffset(target, animated);
}

void ScrollWidget::SetPage(int pageX, int pageY, bool animated)
{
    if (!mPagingEnabled)
        return;
    // Page numbers out of range are pulled to the nearest page, which SnapToPage relies on when a
    // fling leaves the first or last one.
    mCurPageX = mPageCountX > 0 ? std::clamp(pageX, 0, mPageCountX - 1) : 0;
    mCurPageY = mPageCountY > 0 ? std::clamp(pageY, 0, mPageCountY - 1) : 0;
    // With inset 10 and page size 280, page 1 puts the client at -270.
    SetScrollOffset(
        CGPointMake(static_cast<float>(mScrollInsets.mLeft) - static_cast<float>(mCurPageX) * mPageSize[0],
                    static_cast<float>(mScrollInsets.mTop) - static_cast<float>(mCurPageY) * mPageSize[1]),
        animated);
}

void ScrollWidget::SnapToPage()
{
    const float insets[2] = {static_cast<float>(mScrollInsets.mLeft), static_cast<float>(mScrollInsets.mTop)};
    const int counts[2] = {mPageCountX, mPageCountY};
    int pages[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis)
    {
        const float offset = Axis(mScrollOffset, axis);
        const float velocity = Axis(mScrollVelocity, axis);
        // The page under the middle of the view is the nearest. With inset 10, page size 280 and
        // offset -100 the middle is 250, page 0, which would rest at 10. A velocity below -40 then
        // makes it page 1. At offset -180 the middle is 330, already page 1, and the same fling
        // adds nothing.
        const float middle = insets[axis] + mPageSize[axis] / 2 - offset;
        int page = FloorPage(middle, mPageSize[axis], counts[axis]);
        const float snapped = insets[axis] - static_cast<float>(page) * mPageSize[axis];
        // A fling moves one page onward from the nearest one.
        if (velocity > kFlingSpeed && snapped < offset)
            --page;
        else if (velocity < -kFlingSpeed && offset < snapped)
            ++page;
        pages[axis] = page;
    }
    SetPage(pages[0], pages[1], true);
}

// The indicator follows the horizontal page alone.
void ScrollWidget::NotifyPageControl()
{
    if (mPagingEnabled && mPageControl)
        mPageControl->SetCurrentPage(mCurPageX);
}

// Finds who gets the touch and rewrites the touch in place into that widget's coordinates, so
// callers must save the original position first. The client must not be null.
Widget* ScrollWidget::GetClientWidgetAt(_Touch* touch)
{
    const float clientX = touch->mLocation.x - static_cast<float>(mClient->mX);
    const float clientY = touch->mLocation.y - static_cast<float>(mClient->mY);
    const int cx = static_cast<int>(clientX);
    const int cy = static_cast<int>(clientY);
    // With no manager to ask, the flags are all of the WIDGET_ ones except WIDGET_MARK_DIRTY.
    const int baseFlags = mWidgetManager ? mWidgetManager->GetWidgetFlags() : 0x3D;
    const int flags = baseFlags | WIDGET_ALLOW_MOUSE;
    Widget* answer = nullptr;
    float localX = 0.0f;
    float localY = 0.0f;
    if (mTouchedWidget == nullptr)
    {
        int outX = 0;
        int outY = 0;
        bool found = false;
        const int removed = mClient->mFlagsMod.mRemoveFlags;
        // AddWidget bars the client from mouse hits; the bar is lifted for this one search and put
        // back right after it.
        mClient->mFlagsMod.mRemoveFlags &= ~WIDGET_ALLOW_MOUSE;
        answer = mClient->GetWidgetAtHelper(cx, cy, flags, &found, &outX, &outY);
        mClient->mFlagsMod.mRemoveFlags = removed;
        localX = static_cast<float>(outX);
        localY = static_cast<float>(outY);
    }
    else
    {
        answer = mTouchedWidget;
        const TPoint<int> diff = GetAbsPos() - mTouchedWidget->GetAbsPos();
        localX = touch->mLocation.x + static_cast<float>(diff.mX);
        localY = touch->mLocation.y + static_cast<float>(diff.mY);
    }
    // A miss or a disabled widget hands the touch to the client itself, in the client's
    // coordinates.
    if (answer == nullptr || answer->mDisabled)
    {
        answer = mClient;
        localX = static_cast<float>(cx);
        localY = static_cast<float>(cy);
    }
    // The previous location moves by the same amount, so the distance between the two stays what
    // it was.
    const float dx = localX - touch->mLocation.x;
    const float dy = localY - touch->mLocation.y;
    touch->mLocation.x = localX;
    touch->mLocation.y = localY;
    touch->mPreviousLocation.x += dx;
    touch->mPreviousLocation.y += dy;
    return answer;
}

// Shifts both locations by the gap between the two widgets: a view at 10 and a touched widget at
// 50 turn 100 into 60. Needs a touched widget.
void ScrollWidget::ToTouchedWidget(_Touch* touch)
{
    const TPoint<int> diff = GetAbsPos() - mTouchedWidget->GetAbsPos();
    touch->mLocation.x += static_cast<float>(diff.mX);
    touch->mLocation.y += static_cast<float>(diff.mY);
    touch->mPreviousLocation.x += static_cast<float>(diff.mX);
    touch->mPreviousLocation.y += static_cast<float>(diff.mY);
}

void ScrollWidget::TouchBegan(_Touch* touch)
{
    if (mClient == nullptr)
        return;
    if (mAnimatingScroll)
    {
        if (mScrollListener)
            mScrollListener->ScrollTargetInterrupted(this);
        NotifyPageControl();
    }
    // Saved before GetClientWidgetAt rewrites the touch, because later moves are measured in this
    // widget's coordinates.
    mTouchStart = CGPointMake(touch->mLocation.x, touch->mLocation.y);
    mTouchStartOffset = CGPointMake(static_cast<float>(mClient->mX), static_cast<float>(mClient->mY));
    // The drag starts from where the client really stands, in whole pixels, so it does not jump
    // when the finger takes hold.
    mScrollOffset = mTouchStartOffset;
    mLastTouchTime = touch->mTimestamp;
    mDraggingClient = false;
    mAnimatingScroll = false;
    mTouchedWidget = GetClientWidgetAt(touch);
    mTouchedWidget->mIsDown = true;
    mTouchedWidget->mIsOver = true;
    mTouchedWidget->TouchBegan(touch);
}

void ScrollWidget::TouchMoved(_Touch* touch)
{
    const float dx = touch->mLocation.x - mTouchStart.x;
    const float dy = touch->mLocation.y - mTouchStart.y;
    if (mClient && !mDraggingClient)
    {
        // A move of exactly 4 is still a tap, and movement along an axis that cannot scroll does
        // not count.
        const bool dragX = (mScrollAxes & SCROLL_HORIZONTAL) && std::fabs(dx) > kDragThreshold;
        const bool dragY = (mScrollAxes & SCROLL_VERTICAL) && std::fabs(dy) > kDragThreshold;
        if (dragX || dragY)
        {
            mDraggingClient = true;
            if (mTouchedWidget)
            {
                Widget* touched = mTouchedWidget;
                // Once a drag starts, the touched widget is told that its touch is over, so
                // releasing the finger does not press it. The pointer is cleared first, so nothing
                // done during the call finds it still set.
                mTouchedWidget = nullptr;
                touched->TouchesCanceled();
                touched->mIsDown = false;
            }
        }
    }
    if (!mDraggingClient && mTouchedWidget)
    {
        Widget* touched = mTouchedWidget;
        const TPoint<int> diff = GetAbsPos() - touched->GetAbsPos();
        // The test needs the point in the coordinates of the touched widget's parent, hence the
        // added mX and mY. It has to come before ToTouchedWidget changes the touch.
        const int px = static_cast<int>(touch->mLocation.x) + diff.mX + touched->mX;
        const int py = static_cast<int>(touch->mLocation.y) + diff.mY + touched->mY;
        const bool inside = touched->GetInsetRect().Contains(px, py);
        if (inside && !touched->mIsOver)
        {
            // Both callbacks see mIsOver true: it is set before MouseEnter and cleared after
            // MouseLeave.
            touched->mIsOver = true;
            touched->MouseEnter();
        }
        else if (!inside && touched->mIsOver)
        {
            touched->MouseLeave();
            touched->mIsOver = false;
        }
        ToTouchedWidget(touch);
        touched->TouchMoved(touch);
    }
    else if (mDraggingClient)
    {
        TouchMotion(touch);
    }
}

void ScrollWidget::TouchMotion(_Touch* touch)
{
    const CGPoint location = CGPointMake(touch->mLocation.x, touch->mLocation.y);
    CGPoint offset = mScrollOffset;
    for (int axis = 0; axis < 2; ++axis)
    {
        // Axis 0 is horizontal and axis 1 vertical, so the scroll mode bits have to keep that
        // order.
        if ((mScrollAxes & (1 << axis)) == 0)
            continue;
        const float lo = Axis(mMinScroll, axis);
        const float hi = Axis(mMaxScroll, axis);
        float& velocity = Axis(mScrollVelocity, axis);
        // Measured from the start of the touch and not from the last move, so the rounding of
        // single moves does not build up.
        float p =
            Axis(mTouchStartOffset, axis) + ((axis == 0 ? location.x : location.y) - Axis(mTouchStart, axis));
        if (p < lo)
        {
            // Beyond a limit the client follows at half the distance: with the limit at -510, a
            // finger position of -530 gives -520. Without bounce it stops at the limit.
            p = mBounceEnabled ? p + (lo - p) * 0.5f : lo;
            velocity = 0.0f;
        }
        else if (p > hi)
        {
            p = mBounceEnabled ? p + (hi - p) * 0.5f : hi;
            velocity = 0.0f;
        }
        else
        {
            const double dt = touch->mTimestamp - mLastTouchTime;
            if (dt > 0)
            {
                // mScrollOffset still holds the previous position here, as it is replaced after
                // the loop. The new speed is weighted by the time it covers: 10 in 0.02 is 500, at
                // weight 0.2, which lifts a velocity of 0 to 100. From 0.1 upward the old velocity
                // no longer counts.
                const double v = (p - Axis(mScrollOffset, axis)) / dt;
                const double w = std::min(1.0, dt / static_cast<double>(0.1f));
                velocity = static_cast<float>(w * v + (1 - w) * velocity);
            }
        }
        Axis(offset, axis) = p;
    }
    mScrollOffset = offset;
    mLastTouchTime = touch->mTimestamp;
    MoveClientToOffset();
}

void ScrollWidget::TouchEnded(_Touch* touch)
{
    // Without a drag this was a tap: the touched widget gets the end of the touch while its
    // mIsDown is still true.
    if (!mDraggingClient)
    {
        if (mTouchedWidget)
        {
            Widget* touched = mTouchedWidget;
            ToTouchedWidget(touch);
            touched->TouchEnded(touch);
            touched->mIsDown = false;
            mTouchedWidget = nullptr;
        }
        return;
    }
    // The last position must be taken in first, because SnapToPage reads the offset and velocity
    // it leaves.
    TouchMotion(touch);
    mDraggingClient = false;
    if (mPagingEnabled)
        SnapToPage();
}

void ScrollWidget::TouchesCanceled()
{
    // During a drag the touched widget has already had its cancel, so it is not told twice. No
    // page snap follows here.
    if (mClient && mTouchedWidget && !mDraggingClient)
    {
        Widget* touched = mTouchedWidget;
        mTouchedWidget = nullptr;
        touched->TouchesCanceled();
        touched->mIsDown = false;
    }
    mDraggingClient = false;
}

void ScrollWidget::StepScrollPhysics()
{
    // One step of free movement, run while no finger is down. The lower limit is held at 0 or
    // less, so a client smaller than the view is not pushed to its far edge.
    CGPoint lo = CGPointMake(std::min(0.0f, mMinScroll.x), std::min(0.0f, mMinScroll.y));
    CGPoint hi = mMaxScroll;
    if (mAnimatingScroll)
    {
        // The spring approaches the target without quite reaching it, so a distance under 0.01
        // counts as arrival. The flag is cleared before the listener is called, so the listener
        // can start another animated scroll.
        if (CGVectorNorm(CGPointSubtract(mScrollTarget, mScrollOffset)) < 0.01f)
        {
            mScrollOffset = mScrollTarget;
            mAnimatingScroll = false;
            if (mScrollListener)
                mScrollListener->ScrollTargetReached(this);
            NotifyPageControl();
        }
        else
        {
            // Both limits become the target, so the spring below does the animation. Every
            // position then counts as outside, which makes leftover momentum fade at the faster
            // rate.
            lo = mScrollTarget;
            hi = mScrollTarget;
        }
    }
    if (CGVectorNorm(mScrollVelocity) < 0.0001f)
    {
        mScrollVelocity = CGPoint();
    }
    else
    {
        for (int axis = 0; axis < 2; ++axis)
        {
            float& offset = Axis(mScrollOffset, axis);
            float& velocity = Axis(mScrollVelocity, axis);
            const bool outside = offset < Axis(lo, axis) || offset >= Axis(hi, axis);
            // The offset moves with the old velocity before it decays: at 200 it moves by 2.
            offset += velocity * kTickSeconds;
            velocity *= outside ? kDecayOutside : kDecayInside;
        }
    }
    for (int axis = 0; axis < 2; ++axis)
    {
        float& offset = Axis(mScrollOffset, axis);
        const float low = Axis(lo, axis);
        const float high = Axis(hi, axis);
        // Without bounce a limit stops the client dead, but not during an animation, where both
        // limits are the target and the client would jump there in one step.
        const bool hardStop = !mBounceEnabled && !mAnimatingScroll;
        if (offset < low)
        {
            if (hardStop)
            {
                offset = low;
                Axis(mScrollVelocity, axis) = 0.0f;
            }
            else
            {
                offset += (low - offset) * kSpring;
            }
        }
        else if (offset > high)
        {
            if (hardStop)
            {
                offset = high;
                Axis(mScrollVelocity, axis) = 0.0f;
            }
            else
            {
                offset += (high - offset) * kSpring;
            }
        }
    }
    MoveClientToOffset();
    if (mIndicatorsFlashTimer > 0)
        --mIndicatorsFlashTimer;
}

void ScrollWidget::Update()
{
    Widget::Update();
    if (!mVisible || mDisabled)
        return;
    if (!mIsDown && mClient)
        StepScrollPhysics();
    // A finger on the view keeps the timer full, and it counts down in StepScrollPhysics after
    // release. Until it runs out the indicators fade in over about 20 updates; afterwards they
    // fade out over about 50.
    if (mIsDown)
        mIndicatorsFlashTimer = SCROLL_INDICATORS_FLASH_TICKS;
    if (mIndicatorsFlashTimer > 0 && mIndicatorsAlpha < 1.0f)
        mIndicatorsAlpha = std::min(1.0f, mIndicatorsAlpha + 0.05f);
    else if (mIndicatorsFlashTimer == 0 && mIndicatorsAlpha > 0.0f)
        mIndicatorsAlpha = std::max(0.0f, mIndicatorsAlpha - 0.02f);
}

void ScrollWidget::Draw(Graphics* g)
{
    if (mBackgroundImage)
    {
        g->DrawImage(mBackgroundImage, 0, 0);
    }
    else if (mFillBackground)
    {
        g->SetColor(GetColor(0));
        g->FillRect(0, 0, mWidth, mHeight);
    }
}

void ScrollWidget::DrawProxyWidget(Graphics* g, ProxyWidget* proxy)
{
    const Color color(255, 255, 255, static_cast<int>(mIndicatorsAlpha * 255));
    if (color.mAlpha == 0 || mIndicatorsImage == nullptr || mClient == nullptr)
        return;
    g->SetColor(color);
    g->SetColorizeImages(true);
    const int iw = mIndicatorsImage->GetWidth();
    const int ih = mIndicatorsImage->GetHeight();
    const Insets& ins = mIndicatorsInsets;
    if (mScrollAxes & SCROLL_HORIZONTAL)
    {
        const float ratio = static_cast<float>(mWidth) / static_cast<float>(mClient->mWidth);
        // If the mode also allows vertical scrolling, the corner is left free so that the two
        // indicators do not meet, even when the content is too short to scroll that way.
        const int track = mWidth - ins.mLeft - ins.mRight - ((mScrollMode & SCROLL_VERTICAL) ? iw : 0);
        const int length = static_cast<int>(static_cast<float>(track) * ratio);
        const float lo = std::min(0.0f, static_cast<float>(mWidth - mClient->mWidth - mScrollInsets.mRight));
        const float hi = static_cast<float>(mScrollInsets.mLeft);
        const float f = 1.0f - (mScrollOffset.x - lo) / (hi - lo);
        int start = static_cast<int>(static_cast<float>(track - length) * f);
        int end = start + length;
        // Overshoot pushes the thumb past an end of the track, and cutting it off there makes it
        // shrink while the client is pulled too far, down to the image's own width.
        start = std::max(0, std::min(start, track - iw));
        end = std::max(iw, std::min(end, track));
        DrawHorizontalStretchableImage(
            g, mIndicatorsImage, TRect<int>(ins.mLeft + start, mHeight - ins.mBottom - ih, end - start, ih));
    }
    if (mScrollAxes & SCROLL_VERTICAL)
    {
        const float ratio = static_cast<float>(mHeight) / static_cast<float>(mClient->mHeight);
        // View height 300, client height 800 and no insets give a track of 300 and a thumb of 112.
        // At offset -250, halfway between -500 and 0, it runs from 94 to 206.
        const int track = mHeight - ins.mTop - ins.mBottom - ((mScrollMode & SCROLL_HORIZONTAL) ? ih : 0);
        const int length = static_cast<int>(static_cast<float>(track) * ratio);
        const float lo =
            std::min(0.0f, static_cast<float>(mHeight - mClient->mHeight - mScrollInsets.mBottom));
        const float hi = static_cast<float>(mScrollInsets.mTop);
        const float f = 1.0f - (mScrollOffset.y - lo) / (hi - lo);
        int start = static_cast<int>(static_cast<float>(track - length) * f);
        int end = start + length;
        start = std::max(0, std::min(start, track - ih));
        end = std::max(ih, std::min(end, track));
        DrawVerticalStretchableImage(g, mIndicatorsImage,
                                     TRect<int>(mWidth - ins.mRight - iw, ins.mTop + start, iw, end - start));
    }
}

} // namespace Veze
