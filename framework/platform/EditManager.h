// The shared text field's manager: places the one text field of the shell over a logical
// rectangle, turned for the interface orientation, sets and reads its text and settings, and
// passes the field's callbacks to the widget that edits.
#pragma once

#include "framework/widgets/EditFieldBridge.h"

#include <string>

namespace Veze
{

class EditManager
{
public:
    // The longest text GetText returns, in characters.
    static constexpr int kMaxTextLength = 255;

    static EditManager& GetManager();
    // The manager as the bridge edit fields talk to; the shell hands it to them as it starts.
    static EditFieldBridge& Bridge();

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
