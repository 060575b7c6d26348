// A child widget that hands its drawing back to a listener, and the page indicator a scroll view
// can keep in step.
#pragma once

#include "framework/widgets/Widget.h"

namespace Veze
{

class ProxyWidget;

class ProxyWidgetListener
{
public:
    virtual ~ProxyWidgetListener() = default;

    virtual void DrawProxyWidget(Graphics* g, ProxyWidget* proxy) = 0;
};

class ProxyWidget : public Widget
{
public:
    explicit ProxyWidget(ProxyWidgetListener* listener) : mListener(listener) {}

    void Draw(Graphics* g) override
    {
        if (mListener)
            mListener->DrawProxyWidget(g, this);
    }

    ProxyWidgetListener* mListener;
};

// Stores the current page; its look belongs to a subclass.
class PageControl : public Widget
{
public:
    void SetCurrentPage(int page)
    {
        mCurrentPage = page;
        MarkDirtyFull();
    }

    int mCurrentPage = 0;
};

} // namespace Veze
