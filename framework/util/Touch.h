// Interface orientations and the touch record that the platform shell hands to the application.
#pragma once

namespace Veze
{

// The platform's interface-orientation numbers, passed on unchanged by the shell.
enum UI_ORIENTATION : int
{
    UI_ORIENTATION_PORTRAIT = 1,
    UI_ORIENTATION_PORTRAIT_UPSIDE_DOWN = 2,
    UI_ORIENTATION_LANDSCAPE_LEFT = 3,
    UI_ORIENTATION_LANDSCAPE_RIGHT = 4,
};

struct TouchPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

enum TouchPhase
{
    TOUCH_PHASE_BEGAN = 0,
    TOUCH_PHASE_MOVED = 1,
    TOUCH_PHASE_STATIONARY = 2,
    TOUCH_PHASE_ENDED = 3,
    TOUCH_PHASE_CANCELLED = 4,
};

// One touch: locations are in the view's frame when the shell fills the record and in the
// logical frame once the application has mapped it.
struct _Touch
{
    void* mTouch = nullptr;
    void* mEvent = nullptr;
    TouchPoint mLocation;
    TouchPoint mPreviousLocation;
    int mTapCount = 0;
    double mTimestamp = 0.0;
    int mPhase = TOUCH_PHASE_BEGAN;
};

} // namespace Veze
