// Listener interfaces through which buttons, check boxes, sliders and dialogs report to their
// owners by integer id, and the pointer position that stands for no finger on the screen.
#pragma once

#include "framework/graphics/TRect.h"

namespace Veze
{

// Where the widget manager puts the pointer while no finger is down.
inline const TPoint<int> NO_TOUCH_MOUSE_POS(-1, -1);

class ButtonListener
{
public:
    virtual ~ButtonListener() = default;

    virtual void ButtonPress(int id) {}
    virtual void ButtonPress(int id, int clickCount) { ButtonPress(id); }
    // The click: released while the finger is over the button.
    virtual void ButtonDepress(int id) {}
    // Every update tick while held with the finger over it.
    virtual void ButtonDownTick(int id) {}
    virtual void ButtonMouseEnter(int id) {}
    virtual void ButtonMouseLeave(int id) {}
    virtual void ButtonMouseMove(int id, int x, int y) {}
};

class CheckboxListener
{
public:
    virtual ~CheckboxListener() = default;

    virtual void CheckboxChecked(int id, bool checked) {}
};

class SliderListener
{
public:
    virtual ~SliderListener() = default;

    // value lies in 0.0 .. 1.0.
    virtual void SliderVal(int id, double value) {}
};

class DialogListener
{
public:
    virtual ~DialogListener() = default;

    virtual void DialogButtonPress(int dialogId, int buttonId) {}
    virtual void DialogButtonDepress(int dialogId, int buttonId) {}
};

} // namespace Veze
