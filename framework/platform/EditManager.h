// The shared text field's manager: places the one text field of the shell over a logical
// rectangle, turned for the interface orientation, sets and reads its text and settings, and
// passes the field's callbacks to the widget that edits.
#pragma once

#include "framework/graphics/Color.h"

#include <string>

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

class EditManager
{
public:
    // The longest text GetText returns, in characters.
    static constexpr int kMaxTextLength = 255;

    static EditManager& GetManager();

    void SetDelegate(EditManagerDelegate* delegate) { mDelegate = delegate; }
    void BeginEditing();
    void EndEditing();
    void SetBounds(int x, int y, int w, int h, bool setFrame);
    void SetText(const std::wstring& text);
    // The field's text, cut at kMaxTextLength characters; the buffer is overwritten by the next
    // call.
    const wchar_t* GetText();
    int GetTextLength() const;
    void SetTextColor(const Color& color);
    void SetBackgroundColor(const Color& color);
    void SetEnablesReturnKeyAutomatically(bool on);
    void SetKeyboardType(KEYBOARD_TYPE type);
    void SetAutoCapitalizationType(AUTO_CAPITALIZATION_TYPE type);
    void SetBorderStyle(EDIT_BORDER_STYLE style);
    void SetReturnKeyType(RETURN_KEY_TYPE type);
    void EditingEnded();
    bool ShouldChangeCharacters(int location, int length, const wchar_t* text);
    bool ShouldClear();
    bool RightUIOrientation() const;

    EditManagerDelegate* mDelegate = nullptr;
    int mOrientation = 4;

private:
    wchar_t mBuffer[kMaxTextLength + 1] = {};
};

} // namespace Veze
