// Rectangles and points over a coordinate type: (x, y, width, height) and (x, y).
#pragma once

namespace Veze
{

template <typename T> class TPoint
{
public:
    TPoint() = default;
    TPoint(T x, T y) : mX(x), mY(y) {}

    T mX{};
    T mY{};
};

template <typename T> class TRect
{
public:
    TRect() = default;
    TRect(T x, T y, T width, T height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    bool operator==(const TRect&) const = default;

    T mX{};
    T mY{};
    T mWidth{};
    T mHeight{};
};

} // namespace Veze
