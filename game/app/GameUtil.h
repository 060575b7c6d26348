// Small helpers of the game code: range limits and angle units, and the height of the physical
// display that board drawing scales by.
#pragma once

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

} // namespace Veze
