// The single-line text field: while it has the focus the platform's shared text field is placed
// over it and does the editing, the widget mirrors and vets every change through its
// EditListener; otherwise it draws the text itself.
#pragma once

#include "framework/widgets/EditFieldBridge.h"
#include "framework/widgets/Widget.h"

#include <memory>

namespace Veze
{

class Font;

// Background, outline, text, and two more the widget does not use.
extern int gEditWidgetColors[5][3];

class EditListener
{
public:
    virtual ~EditListener() = default;

    // Editing ended through the platform field, with the final text.
    virtual void EditWidgetText(int id, const VezeString& text) {}
    virtual bool AllowChar(int id, wchar_t c) { return true; }
    virtual bool AllowText(int id, const VezeString& text) { return true; }
    virtual bool ShouldClear() { return true; }
};

class EditWidget : public Widget, public EditManagerDelegate
{
public:
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    virtual void SetFont(Font* font);
    virtual void SetText(const VezeString& text);
    void EditingEnded() override;
    bool ShouldChangeCharacters(int start, int length, const wchar_t* replacement) override;
    bool ShouldClear() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::Resize;
    void Resize(int x, int y, int width, int height) override;
    bool WantsFocus() override;
    void GotFocus() override;
    void LostFocus() override;

    // The text as shown: the password character once per character, when one is set.
    const VezeString& GetDisplayString();

    int mId;
    VezeString mString;
    VezeString mPasswordDisplayString;
    std::unique_ptr<Font> mFont;
    // May be null: every change is then allowed.
    EditListener* mEditListener;
    // 0 or less: no limit.
    int mMaxChars = -1;
    wchar_t mPasswordChar = 0;
    bool mEditing = false;
    bool mReturnKeyAlwaysEnabled = false;
    KEYBOARD_TYPE mKeyboardType = KEYBOARD_TYPE(0);
    AUTO_CAPITALIZATION_TYPE mAutoCapitalizationType = AUTO_CAPITALIZATION_TYPE(0);
    EDIT_BORDER_STYLE mBorderStyle = EDIT_BORDER_STYLE(0);
    RETURN_KEY_TYPE mReturnKeyType = RETURN_KEY_TYPE(0);
    TRect<int> mFieldBounds;
};

} // namespace Veze
