// The platform's one shared text field as the edit fields see it: its settings, the delegate that
// hears the typing, and the bridge the fields talk to. The shell implements the bridge.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/util/StringUtil.h"

namespace Veze
{

// The text field's settings, numbered as the field takes them; 0 is the default of each.
enum KEYBOARD_TYPE : int
{
    KEYBOARD_TYPE_DEFAULT = 0,
};
enum AUTO_CAPITALIZATION_TYPE : int
{
    AUTO_CAPITALIZATION_TYPE_NONE = 0,
};
enum EDIT_BORDER_STYLE : int
{
    EDIT_BORDER_STYLE_NONE = 0,
};
enum RETURN_KEY_TYPE : int
{
    RETURN_KEY_TYPE_DEFAULT = 0,
};

class EditManagerDelegate
{
public:
    virtual void EditingEnded() = 0;
    virtual bool ShouldChangeCharacters(int location, int length, const wchar_t* text) = 0;
    virtual bool ShouldClear() = 0;

protected:
    ~EditManagerDelegate() = default;
};

// What an edit field asks of the platform's one shared text field. The shell hands its field in
// when it starts; another bridge may be installed in its place (tests install a fake). With
// neither, edit fields talk to no field: nothing is shown and no text comes back.
class EditFieldBridge
{
public:
    virtual ~EditFieldBridge() = default;

    // The bridge in use.
    static EditFieldBridge& Get();
    // Not owned; null returns to the shell's field.
    static void Install(EditFieldBridge* bridge);
    // The shell's field, not owned; null when the shell goes.
    static void SetShellField(EditFieldBridge* field);

    virtual void SetBounds(int x, int y, int width, int height, bool resize) = 0;
    virtual void SetText(const VezeString& text) = 0;
    virtual const wchar_t* GetText() = 0;
    virtual int GetTextLength() = 0;
    virtual void SetTextColor(const Color& color) = 0;
    virtual void SetBackgroundColor(const Color& color) = 0;
    virtual void SetDelegate(EditManagerDelegate* delegate) = 0;
    virtual EditManagerDelegate* GetDelegate() = 0;
    virtual void SetEnablesReturnKeyAutomatically(bool on) = 0;
    virtual void SetKeyboardType(KEYBOARD_TYPE type) = 0;
    virtual void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type) = 0;
    virtual void SetBorderStyle(EDIT_BORDER_STYLE style) = 0;
    virtual void SetReturnKeyType(RETURN_KEY_TYPE type) = 0;
    virtual void BeginEditing() = 0;
    virtual void EndEditing() = 0;
    virtual bool RightUIOrientation() = 0;
};

} // namespace Veze
