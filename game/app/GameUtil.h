// Small helpers of the game code: range limits and angle units, and the height of the physical
// display that board drawing scales by.
#pragma once

namespace Veze
{

// The height of the physical display in pixels, set at start; a board coordinate c is drawn at
// the pixel c x gPhysicalDisplayHeight / 600.
extern int gPhysicalDisplayHeight;

// The one conversion from board units (600 to the display's height) to display pixels; every
// board object draws through it.
inline double BoardToPixel(double board)
{
    return board * gPhysicalDisplayHeight / 600.0;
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
