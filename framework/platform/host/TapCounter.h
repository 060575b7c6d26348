// Tap counts of a touch screen's fingers, as the platform gives them to its touches: a finger
// that comes down again soon after a tap and close to it continues the run of taps (2 for a
// double tap), and every event of that touch carries the count. A touch that drags away from
// where it came down is no tap and ends the run.
#pragma once

#include <map>

namespace Veze
{

class TapCounter
{
public:
    // The longest pause between a tap's end and the next touch's start, in seconds.
    static constexpr double kMaxInterval = 0.5;
    // How far from the last tap (and from its own start) a touch may be, in window pixels.
    static constexpr float kMaxDistance = 32.0f;

    // A finger came down at (x, y) at TIME (seconds); returns its tap count.
    int Began(long finger, float x, float y, double time);
    // The finger moved; returns its tap count.
    int Moved(long finger, float x, float y);
    // The finger went up at TIME; returns its tap count.
    int Ended(long finger, float x, float y, double time);

private:
    struct Touch
    {
        float mStartX = 0.0f;
        float mStartY = 0.0f;
        int mCount = 1;
        bool mTap = true;
    };
    static bool Near(float x0, float y0, float x1, float y1);

    std::map<long, Touch> mTouches;
    // The last tap that ended: where, when and its count; none while mLastCount is 0.
    float mLastX = 0.0f;
    float mLastY = 0.0f;
    double mLastTime = 0.0;
    int mLastCount = 0;
};

} // namespace Veze
