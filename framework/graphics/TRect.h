// Rectangles and points over a coordinate type: TRect<int> for screen areas, TRect<double> for
// the float bounds of board shapes.
#pragma once

#include <algorithm>

namespace Veze
{

template <typename T> class TPoint
{
public:
    TPoint() : mX(0), mY(0) {}
    TPoint(T x, T y) : mX(x), mY(y) {}

    TPoint operator+(const TPoint& o) const { return TPoint(mX + o.mX, mY + o.mY); }
    TPoint operator-(const TPoint& o) const { return TPoint(mX - o.mX, mY - o.mY); }

    T mX;
    T mY;
};

// Covers the half-open ranges [mX, mX + mWidth) and [mY, mY + mHeight).
template <typename T> class TRect
{
public:
    TRect() : mX(0), mY(0), mWidth(0), mHeight(0) {}
    TRect(T x, T y, T w, T h) : mX(x), mY(y), mWidth(w), mHeight(h) {}

    // Rectangles that only touch do not intersect.
    bool Intersects(const TRect& o) const
    {
        return o.mX + o.mWidth > mX && o.mY + o.mHeight > mY && o.mX < mX + mWidth && o.mY < mY + mHeight;
    }

    // A zero width or height is a valid result (rectangles that touch); disjoint ones give
    // (0, 0, 0, 0).
    TRect Intersection(const TRect& o) const
    {
        const T left = std::max(mX, o.mX);
        const T right = std::min(mX + mWidth, o.mX + o.mWidth);
        const T top = std::max(mY, o.mY);
        const T bottom = std::min(mY + mHeight, o.mY + o.mHeight);
        if (right - left >= 0 && bottom - top >= 0)
            return TRect(left, top, right - left, bottom - top);
        return TRect();
    }

    bool Contains(T x, T y) const { return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight; }
    bool Contains(const TPoint<T>& p) const { return Contains(p.mX, p.mY); }

    // Grows the rectangle by dx on the left and right and dy on the top and bottom, in place.
    TRect Inflate(T dx, T dy)
    {
        mX -= dx;
        mWidth += 2 * dx;
        mY -= dy;
        mHeight += 2 * dy;
        return *this;
    }

    void Offset(T dx, T dy)
    {
        mX += dx;
        mY += dy;
    }

    T mX;
    T mY;
    T mWidth;
    T mHeight;
};

} // namespace Veze
