// Two- and three-component float vectors: board positions, velocities and directions, and
// points carried through a VezeMatrix3.
#pragma once

#include <cmath>

namespace Veze
{

// Does component-wise arithmetic on small float vectors. The plain operators return new values,
// while the compound ones change the object and return it for chaining. Normalize relies on
// Magnitude for its divisor, and VezeVector3 only carries three components, with its products left
// to the matrix class.
class VezeVector2
{
public:
    VezeVector2() : x(0), y(0) {}
    VezeVector2(float ax, float ay) : x(ax), y(ay) {}

    VezeVector2 operator+(const VezeVector2& v) const { return VezeVector2(x + v.x, y + v.y); }
    VezeVector2 operator-(const VezeVector2& v) const { return VezeVector2(x - v.x, y - v.y); }
    VezeVector2& operator+=(const VezeVector2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    VezeVector2& operator-=(const VezeVector2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    VezeVector2 operator*(float s) const { return VezeVector2(x * s, y * s); }
    VezeVector2 operator/(float s) const { return VezeVector2(x / s, y / s); }
    VezeVector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    VezeVector2 operator-() const { return VezeVector2(-x, -y); }
    // Exact, with no tolerance: results that differ by rounding are unequal, and a NaN component
    // makes a vector unequal to itself.
    bool operator==(const VezeVector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const VezeVector2& v) const { return !(*this == v); }

    float Dot(const VezeVector2& v) const { return x * v.x + y * v.y; }
    // Saves the square root when comparing lengths: (3, 4) gives 25, to be held against a squared
    // limit.
    float MagnitudeSquared() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // A zero vector stays as it is.
    VezeVector2 Normalize() const
    {
        // For (3, 4) the length is 5 and the result about (0.6, 0.8).
        const float m = Magnitude();
        return m == 0 ? *this : *this / m;
    }
    // A quarter turn that keeps the length: (3, 4) becomes (-4, 3), whose Dot with the original is
    // 0.
    VezeVector2 Perp() const { return VezeVector2(-y, x); }

    float x;
    float y;
};

class VezeVector3
{
public:
    VezeVector3() : x(0), y(0), z(0) {}
    VezeVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    float x;
    float y;
    float z;
};

} // namespace Veze
