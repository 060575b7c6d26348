// The touch scroll view: shows one larger child, the client, through its own rectangle and moves
// it under the finger, with momentum after release, a rubber band past the edges, optional paging,
// animated scrolls and indicators that flash while the content moves. Touches for widgets inside
// the client reach them through the scroll view until the touch turns into a drag.
#pragma once

#include "framework/graphics/Insets.h"
#include "framework/widgets/ProxyWidget.h"

namespace Veze
{

struct CGPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

inline CGPoint CGPointMake(float x, float y)
{
    return CGPoint{x, y};
}

inline CGPoint CGPointSubtract(const CGPoint& a, const CGPoint& b)
{
    return CGPoint{a.x - b.x, a.y - b.y};
}

inline void CGPointTranslate(CGPoint& p, float dx, float dy)
{
    p.x += dx;
    p.y += dy;
}

inline CGPoint CGPointAddScaled(const CGPoint& a, const CGPoint& b, float s)
{
    return CGPoint{a.x + b.x * s, a.y + b.y * s};
}

inline CGPoint CGPointMultiply(const CGPoint& a, const CGPoint& b)
{
    return CGPoint{a.x * b.x, a.y * b.y};
}

// The squared length.
inline float CGVectorNorm(const CGPoint& v)
{
    return v.x * v.x + v.y * v.y;
}

// Draws image stretched across rect: caps at their size, the middle column (or row) stretched.
void DrawHorizontalStretchableImage(Graphics* g, Image* image, const TRect<int>& rect);
void DrawVerticalStretchableImage(Graphics* g, Image* image, const TRect<int>& rect);

class ScrollWidget;

class ScrollWidgetListener
{
public:
    virtual ~ScrollWidgetListener() = default;

    virtual void ScrollTargetReached(ScrollWidget* scrollWidget) {}
    virtual void ScrollTargetInterrupted(ScrollWidget* scrollWidget) {}
};

class ScrollWidget : public Widget, public ProxyWidgetListener
{
public:
    enum ScrollMode : int
    {
        SCROLL_DISABLED = 0,
        SCROLL_HORIZONTAL = 1,
        SCROLL_VERTICAL = 2,
        SCROLL_BOTH = 3,
    };

    static constexpr int SCROLL_INDICATORS_FLASH_TICKS = 100;

    ScrollWidget();
    // Removes and deletes every child: the client with its subtree and the indicator proxy.
    ~ScrollWidget() override;

    void Init(ScrollWidgetListener* listener);
    // The first widget added becomes the client; later ones are ignored while it stays.
    void AddWidget(Widget* widget) override;
    void RemoveWidget(Widget* widget) override;
    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    void TouchBegan(_Touch* touch) override;
    void TouchMoved(_Touch* touch) override;
    void TouchEnded(_Touch* touch) override;
    void TouchesCanceled() override;
    void DrawProxyWidget(Graphics* g, ProxyWidget* proxy) override;

    void CacheDerivedValues();
    // The owner calls it after resizing the client.
    void ClientSizeChanged();
    void SetScrollMode(ScrollMode mode);
    void ScrollToMin(bool animated);
    void SetScrollOffset(const CGPoint& offset, bool animated);
    // r in client coordinates.
    void ScrollRectIntoView(const TRect<int>& r, bool animated);
    // Before the client is added or the widget sized.
    void EnablePaging(bool on);
    // Null removes the indicators.
    void EnableIndicators(Image* image);
    void SetPage(int pageX, int pageY, bool animated);
    void SnapToPage();
    // The widget inside the client that gets the touch; rewrites the touch into its coordinates.
    Widget* GetClientWidgetAt(_Touch* touch);
    void TouchMotion(_Touch* touch);

    ScrollWidgetListener* mScrollListener = nullptr;
    Widget* mClient = nullptr;
    Widget* mTouchedWidget = nullptr;
    PageControl* mPageControl = nullptr;
    ProxyWidget* mIndicatorsProxy = nullptr;
    Image* mIndicatorsImage = nullptr;
    Image* mBackgroundImage = nullptr;
    bool mFillBackground = false;
    ScrollMode mScrollMode = SCROLL_VERTICAL;
    Insets mScrollInsets;
    CGPoint mScrollTarget;
    CGPoint mScrollOffset;
    CGPoint mScrollVelocity;
    CGPoint mTouchStart;
    CGPoint mTouchStartOffset;
    bool mBounceEnabled = true;
    bool mPagingEnabled = false;
    bool mIndicatorsEnabled = false;
    Insets mIndicatorsInsets;
    int mIndicatorsFlashTimer = 0;
    float mIndicatorsAlpha = 0.0f;
    int mCurPageX = 0;
    int mCurPageY = 0;
    bool mAnimatingScroll = false;
    bool mDraggingClient = false;
    double mLastTouchTime = 0.0;
    CGPoint mMinScroll;
    CGPoint mMaxScroll;
    float mPageSize[2] = {0.0f, 0.0f};
    int mScrollAxes = 0;
    int mPageCountX = 0;
    int mPageCountY = 0;

private:
    void MoveClientToOffset();
    // Moves the touch from the scroll widget's coordinates into the held widget's.
    void ToTouchedWidget(_Touch* touch);
    void StepScrollPhysics();
    void NotifyPageControl();
};

} // namespace Veze
