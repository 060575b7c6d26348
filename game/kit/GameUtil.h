// Small helpers of the game code: range limits, angle units, squares and distances, moduli that
// never go negative, and the height of the physical display that board drawing scales by.
#pragma once

#include <cmath>

namespace Veze
{

// The height of the physical display in pixels, set at start; a board coordinate c is drawn at
// the pixel c x gPhysicalDisplayHeight / 600.
extern int gPhysicalDisplayHeight;

// The pixel of board coordinate C on the physical display, in single precision.
inline float BoardToScreen(float c)
{
    return c * static_cast<float>(gPhysicalDisplayHeight) / 600.0f;
}

inline int ClampRange(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

inline float ClampRange(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

inline float DegToRad(float degrees)
{
    return degrees * 3.1415927f / 180.0f;
}

inline float RadToDeg(float radians)
{
    return radians * 180.0f / 3.1415927f;
}

template <typename T> inline T square(T x)
{
    return x * x;
}

inline float dist(float x1, float y1, float x2, float y2)
{
    return std::sqrt(square(x2 - x1) + square(y2 - y1));
}

// a mod b in 0 .. b - 1 also for a negative a (a negative multiple of b gives 0). b must be at
// least 1.
inline int IntMod(int a, int b)
{
    if (a >= 0)
        return a % b;
    const int r = (-a) % b;
    return r == 0 ? 0 : b - r;
}

// x mod y for a positive y; a negative x gives y - fmod(-x, y), so a negative multiple of y gives
// y rather than 0.
inline float FloatMod(float x, float y)
{
    return x < 0 ? y - std::fmod(-x, y) : std::fmod(x, y);
}

} // namespace Veze
