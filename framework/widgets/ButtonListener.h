// Listener interfaces through which buttons and dialogs report to their owners by integer id.
#pragma once

namespace Veze
{

class ButtonListener
{
public:
    virtual ~ButtonListener() = default;

    virtual void ButtonPress(int id) {}
    virtual void ButtonPress(int id, int clickCount) { ButtonPress(id); }
    virtual void ButtonDepress(int id) {}
    virtual void ButtonDownTick(int id) {}
    virtual void ButtonMouseEnter(int id) {}
    virtual void ButtonMouseLeave(int id) {}
    virtual void ButtonMouseMove(int id, int x, int y) {}
};

class DialogListener
{
public:
    virtual ~DialogListener() = default;

    virtual void DialogButtonPress(int dialogId, int buttonId) = 0;
    virtual void DialogButtonDepress(int dialogId, int buttonId) = 0;
};

} // namespace Veze
