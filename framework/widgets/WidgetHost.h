// What the widget manager and the dialogs ask of the application they belong to. The application
// object implements it and hands itself to its widget manager; a dialog reaches it through the
// manager that holds it.
#pragma once

#include "framework/widgets/ButtonListener.h"

namespace Veze
{

class Dialog;
class Widget;

class WidgetHost : public DialogListener
{
public:
    // Whether drawing goes through the 3-D renderer (widgets then draw without clipping passes).
    virtual bool Is3DAccelerated() const = 0;
    // Runs one pass of the application's frame loop; false once the application is closing.
    virtual bool UpdateApp() = 0;
    // Removes and deletes the dialog with this id; false when there is none.
    virtual bool KillDialog(int id) = 0;
    // Drops the dialog's registration (its id and its modal layer) and leaves the widget in the
    // tree; nothing when another dialog holds its id.
    virtual void ReleaseDialog(Dialog* dialog) = 0;
    // Deletes the widget at the end of the current tick (it may still be on the call stack).
    virtual void SafeDeleteWidget(Widget* widget) = 0;
};

} // namespace Veze
