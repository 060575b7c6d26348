// A rectangle of the screen that updates, draws itself and receives touches.
#pragma once

namespace Veze
{

class Widget
{
public:
    Widget() = default;
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // One update tick.
    virtual void Update() {}
    virtual void Resize(int x, int y, int width, int height)
    {
        mX = x;
        mY = y;
        mWidth = width;
        mHeight = height;
    }

    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace Veze
